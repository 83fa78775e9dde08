// The bytes of control sequences laid out in a buffer, without printf: for
// the terminal layer's cursor moves and colours and for the screen renderer,
// whose frames are mostly such sequences. The sequences themselves are named
// in Torvane/ControlSequences.h.
#pragma once

#include <cstddef>

#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace ConsoleTools {

// The most bytes AppendDecimal writes: a sign and 19 digits.
constexpr std::size_t MaxDecimalLength = 20;

// CSI (ESC [) at `out`; returns the end of what was written.
inline char* AppendIntroducer(char* out) noexcept
{
    static_assert(sizeof ControlSequence::ControlSequenceIntroducer == 3, "CSI is ESC [");
    *out++ = ControlSequence::ControlSequenceIntroducer[0];
    *out++ = ControlSequence::ControlSequenceIntroducer[1];
    return out;
}

// `value` in decimal, "-" first when negative, at `out`; returns the end of
// what was written.
inline char* AppendDecimal(char* out, long long value) noexcept
{
    char digits[MaxDecimalLength];
    int count = 0;
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *out++ = '-';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

} // namespace ConsoleTools
} // namespace Torvane
