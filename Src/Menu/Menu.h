// The menu's internal declarations: the selection rules, the window and the
// drawing of one frame, for the toolkit and its tests.
#pragma once

#include "MenuRows.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/MenuEntries.h"

namespace Torvane {
namespace ConsoleTools {

namespace MenuLayout {

// A frame: row 0 stays blank, the caption starts at (1, 4), row 2 stays blank,
// and the window of entry lines fills the rows from 3 down, from column 2 to
// the column before the last.
constexpr int CaptionRow = 1;
constexpr int CaptionColumn = 4;
constexpr int FirstEntryRow = 3;
constexpr int EntryColumn = 2;
constexpr int RowsBesidesWindow = 3;    // window height: console rows - 3
constexpr int ColumnsBesidesLine = 3;   // line width: console columns - 3
constexpr int PageSteps = 15;           // single steps in a Page Up or Page Down

} // namespace MenuLayout

// ---- Selection --------------------------------------------------------------

// The index of the first selection: the last active entry whose key equals
// `defaultKey`, else the first active entry. No active entry: an internal
// error, then -1.
int calculateFirstActiveIndex(const CArray<CMenuItem>& entries, const CUnicodeString& defaultKey);
int calculateFirstActiveIndex(const CMenuEntries& entries, const CUnicodeString& defaultKey);

// The nearest active entry after (before) `start`, going round past the end
// (the beginning); `start` itself when no other entry is active.
int findNextActiveIndex(const CArray<CMenuItem>& entries, int start);
int findPreviousActiveIndex(const CArray<CMenuItem>& entries, int start);
int findNextActiveIndex(const CMenuEntries& entries, int start);
int findPreviousActiveIndex(const CMenuEntries& entries, int start);

// ---- Window and drawing -----------------------------------------------------

// Draws one frame: the caption at (1, 4), then from row 3 on the entries of the
// window, the selected one highlighted, and leaves the cursor home.
void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex);
// The same, with the entries' rows counted once for a whole menu call.
void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex,
    CMenuRows& rows);
// The same for a console of `size`, read by the caller.
void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex,
    CMenuRows& rows, const CPoint& size);
// The same for entries read one at a time, with `rows` of them.
void printMenuText(const CUnicodeString& caption, const CMenuEntries& entries, int selection, int firstIndex,
    CListRows& rows, const CPoint& size);

// What printMenuWindow drew.
struct CMenuWindowDrawn {
    int NextRow = 0;     // the row below the last one drawn
    int LastIndex = -1;  // the last entry drawn, whole or in part; first - 1 when none
    bool LastCut = false;  // its rows did not all fit
};

// Draws the entries from `first` on, as printMenuText does, from row `top`
// down through at most `height` rows of `width` columns; the rows below the
// last entry are left as they are.
CMenuWindowDrawn printMenuWindow(const CArray<CMenuItem>& entries, int selection, int first, int top, int height,
    int width);

// The first entry of the window for `height` rows: 0 when the whole menu fits;
// `selection` when `firstIndex` is not below it; otherwise the smallest index
// from `firstIndex` on whose entries, through the selected one, fit, or the
// selection when it alone takes more than `height` rows. Rows are counted as
// drawn, after wrapping to `width` columns (CMenuRowBreaker).
int recalculateFirstIndex(const CArray<CMenuItem>& entries, int firstIndex, int selection, int height, int width);
int recalculateFirstIndex(const CListRows& rows, int firstIndex, int selection, int height);

// Moves `firstIndex` down until the entries from it through `selection` fit
// `height` rows, but never past the selection.
int incrementFirstIndexToShowActive(int firstIndex, int selection, int height, const CListRows& rows);

// Occurrences of `pattern` in `text`, overlapping ones included; an empty
// pattern occurs nowhere.
int countSubstrings(const CUnicodeString& text, const CUnicodeString& pattern);

} // namespace ConsoleTools
} // namespace Torvane
