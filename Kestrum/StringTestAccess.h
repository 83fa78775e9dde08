// What the project's tests may read of a string's shared body. Not installed:
// hosts see a string's text, never how it is shared.
#pragma once

#include <atomic>

#include "Kestrum/StringBase.h"

namespace Kestrum {
namespace Detail {

class CStringTestAccess {
public:
    template <class TChar, class TDerived>
    static int ShareCount(const CStringBase<TChar, TDerived>& text) noexcept
    {
        return text.body->IsStatic() ? 0 : text.body->RefCount.load(std::memory_order_relaxed);
    }
};

} // namespace Detail

// How many handles share the string's body (0 for the shared empty body).
template <class TChar, class TDerived>
int ShareCount(const Detail::CStringBase<TChar, TDerived>& text) noexcept
{
    return Detail::CStringTestAccess::ShareCount(text);
}

} // namespace Kestrum
