// Line and row arithmetic that meets the ends of the 64-bit range (a line
// count or a step of INT64_MAX) holds there instead of overflowing.
#pragma once

#include <cstdint>

namespace Torvane {
namespace ConsoleTools {

// a + b, held at INT64_MAX or INT64_MIN when it would overflow.
inline std::int64_t saturatingSum(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? INT64_MAX : INT64_MIN) : sum;
}

} // namespace ConsoleTools
} // namespace Torvane
