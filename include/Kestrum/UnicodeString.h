/// \file
/// Wide text: one 32-bit wchar_t per code point, with a shared body.
#pragma once

#include "Kestrum/StringBase.h"

namespace Kestrum {

/// Wide text, one wchar_t per code point, with a shared body; see Detail::CStringBase.
class CUnicodeString : public Detail::CStringBase<wchar_t, CUnicodeString> {
public:
    using CStringBase::CStringBase;
    /// An empty string; allocates nothing.
    CUnicodeString() noexcept = default;
};

} // namespace Kestrum
