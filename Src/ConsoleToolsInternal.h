// The toolkit's internal functions, declared for the toolkit's own units and
// its tests. Not installed.
#pragma once

#include <cstdint>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Terminal layer -------------------------------------------------------

// The ECMA-48 colour index of `color`; a colour outside the enumeration is an
// internal error and gives 0.
std::uint16_t getColorCode(TConsoleColor color);

// ---- Menu -----------------------------------------------------------------

class CMenuRows;

// The index of the first selection: the last active entry whose key equals
// `defaultKey`, else the first active entry. No active entry: an internal
// error, then -1.
int calculateFirstActiveIndex(const CArray<CMenuItem>& entries, const CUnicodeString& defaultKey);

// The nearest active entry after (before) `start`, going round past the end
// (the beginning); `start` itself when no other entry is active.
int findNextActiveIndex(CArray<CMenuItem>& entries, int start);
int findPreviousActiveIndex(CArray<CMenuItem>& entries, int start);

// Draws one frame: the caption at (1, 4), then from row 3 on the entries of the
// window, the selected one highlighted, and leaves the cursor home.
void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex);
// The same, with the entries' rows counted once for a whole menu call.
void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex,
    CMenuRows& rows);

// The first entry of the window for `height` rows: 0 when the whole menu fits;
// `selection` when `firstIndex` is not below it; otherwise the smallest index
// from `firstIndex` on whose entries, through the selected one, fit, or the
// selection when it alone takes more than `height` rows. Rows are counted as
// drawn, after wrapping to `width`.
int recalculateFirstIndex(const CArray<CMenuItem>& entries, int firstIndex, int selection, int height, int width);
int recalculateFirstIndex(const CMenuRows& rows, int firstIndex, int selection, int height);

// Moves `firstIndex` down until the entries from it through `selection` fit
// `height` rows, but never past the selection.
int incrementFirstIndexToShowActive(int firstIndex, int selection, int height, const CMenuRows& rows);

// Occurrences of `pattern` in `text`, overlapping ones included; an empty
// pattern occurs nowhere.
int countSubstrings(const CUnicodeString& text, const CUnicodeString& pattern);

// The rows that `text` takes in the menu after wrapping to `width`: a line of
// L characters takes L / width + 1 rows.
long long countWrappedRows(const CUnicodeString& text, int width);

} // namespace ConsoleTools
} // namespace Torvane
