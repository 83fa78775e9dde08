// Columns laid out side by side.

#include "ColumnLayout.h"

namespace Torvane {
namespace ConsoleTools {

// Places columns left to right until the next start reaches the width; a negative `first` yields
// an empty result.
Kestrum::CArray<CColumnSlot> LayOutColumns(const Kestrum::CArray<int>& widths, int first, int gap, int width)
{
    Kestrum::CArray<CColumnSlot> slots;
    int start = 0;
    for (int column = first < 0 ? widths.Size() : first; column < widths.Size() && start < width; ++column) {
        CColumnSlot slot;
        slot.Column = column;
        slot.Start = start;
        const int own = widths[column] > 0 ? widths[column] : 0;
        // With widths 10 and 10, gap 2 and width 15, the second starts at 12 and shows 3.
        slot.Width = own < width - start ? own : width - start;
        slots.Add(slot);
        start += own + gap;
    }
    return slots;
}

} // namespace ConsoleTools
} // namespace Torvane
