// Where a window goes on the screen.

#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

constexpr int BackTitleRows = 2;  // the back title and the line under it

// One dimension of a window: its size asked for, cut to `room`.
int sizeIn(int asked, int content, int room)
{
    const int size = asked > 0 ? asked : (asked == 0 ? content : room);
    return size < 0 ? 0 : (size > room ? room : size);
}

// Where a window of `size` starts in [first, first + room): at `asked` when
// given (moved back until it fits), else centred.
int startIn(int asked, int size, int first, int room)
{
    if (asked < 0) {
        return first + (room - size) / 2;
    }
    const int last = first + room - size;  // the furthest start that still fits
    const int start = asked > last ? last : asked;
    return start < 0 ? 0 : start;
}

} // namespace

CWindowRect PlaceWindow(const CWindowPlacement& placement, const CPoint& content, const CPoint& screen)
{
    const int screenRows = screen.y > 0 ? screen.y : 0;
    const int screenColumns = screen.x > 0 ? screen.x : 0;
    // A given corner may lie over the back title's rows; a centred window does not.
    const int reserved = placement.BackTitle && placement.Row < 0 && screenRows > BackTitleRows ? BackTitleRows : 0;
    const int roomRows = screenRows - reserved;
    CWindowRect window;
    window.Rows = sizeIn(placement.Rows, content.y, roomRows);
    window.Columns = sizeIn(placement.Columns, content.x, screenColumns);
    window.Row = startIn(placement.Row, window.Rows, reserved, roomRows);
    window.Column = startIn(placement.Column, window.Columns, 0, screenColumns);
    return window;
}

CWindowRect WindowInside(const CWindowRect& window)
{
    if (window.Rows < 3 || window.Columns < 3) {
        return CWindowRect{window.Row, window.Column, 0, 0};
    }
    return CWindowRect{window.Row + 1, window.Column + 1, window.Rows - 2, window.Columns - 2};
}

} // namespace ConsoleTools
} // namespace Torvane
