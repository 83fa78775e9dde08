// Columns side by side by display width, as a table or a listing shows
// them: which columns fit a width from a first one on, where each starts and
// how many columns it shows. Pure: the callers draw.
#pragma once

#include "Kestrum/Array.h"

namespace Torvane {
namespace ConsoleTools {

// One column in view.
struct CColumnSlot {
    int Column = 0;  // its index among all
    int Start = 0;   // its first screen column, counted from the left of the width
    int Width = 0;   // the screen columns it shows: its own width, or less when it is the last and cut
};

// The columns from `first` on, `gap` screen columns apart, within `width`
// screen columns: each as wide as `widths` says, the last one that starts
// inside the width cut to what is left. No column for a width below 1 or a
// `first` out of range.
Kestrum::CArray<CColumnSlot> LayOutColumns(const Kestrum::CArray<int>& widths, int first, int gap, int width);

} // namespace ConsoleTools
} // namespace Torvane
