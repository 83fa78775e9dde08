// Wide text: one 32-bit wchar_t per code point, with a shared body.
#pragma once

#include "Kestrum/StringBase.h"

namespace Kestrum {

class CUnicodeString : public Detail::CStringBase<wchar_t, CUnicodeString> {
public:
    using CStringBase::CStringBase;
    CUnicodeString() noexcept = default;
};

} // namespace Kestrum
