// A point or a size on the screen.
#pragma once

#include <cstdint>

namespace Kestrum {

struct CPoint {
    std::int32_t x = 0;  // horizontal: column, or number of columns
    std::int32_t y = 0;  // vertical: row, or number of rows

    CPoint() = default;
    CPoint(std::int32_t horizontal, std::int32_t vertical) : x(horizontal), y(vertical) {}

    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
};

} // namespace Kestrum
