/// \file
/// A point or a size on the screen.
#pragma once

#include <cstdint>

namespace Kestrum {

/// A point or a size on the screen, horizontal component first.
struct CPoint {
    std::int32_t x = 0;  ///< horizontal: column, or number of columns
    std::int32_t y = 0;  ///< vertical: row, or number of rows

    /// The point (0, 0).
    CPoint() = default;
    /// The point (`horizontal`, `vertical`).
    CPoint(std::int32_t horizontal, std::int32_t vertical) : x(horizontal), y(vertical) {}

    /// True when both components are equal.
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    /// True when a component differs.
    bool operator!=(const CPoint& other) const { return !(*this == other); }
};

} // namespace Kestrum
