// The toolkit's internal functions, declared for the toolkit's own units and
// its tests. Not installed.
#pragma once

#include <cstdint>

#include "LineSource.h"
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

// ---- Viewer ---------------------------------------------------------------

// Replaces the content of `pieces` with the pieces of `text` between
// separators. Adjacent separators give an empty piece, a separator at the end
// none; an empty text gives no pieces. Carriage returns stay in the pieces.
void splitString(const CUnicodeString& text, wchar_t separator, CArray<CUnicodeString>& pieces);

// `line` without carriage returns, fitted to `width` characters: a longer line
// keeps width - 3 characters and ends in "...", a shorter one is filled with
// spaces. Below a width of 3 a longer line becomes "..." cut to the width; a
// width of 0 or less gives an empty string.
CUnicodeString cutLineScrolling(const CUnicodeString& line, int width);

// Draws one page at the top left of a console of `consoleSize`: the caption on
// row 0, a blank row 1, the lines from `firstLine` (at least 0) on the next
// `pageHeight` rows, the footer on the last row; then the cursor goes home.
// Every row is fitted to the console width; nothing clears the screen.
void printText(const CUnicodeString& caption, const CArray<CUnicodeString>& lines, int firstLine, int pageHeight,
    const CPoint& consoleSize);
void printText(const CUnicodeString& caption, const CLineSource& lines, int firstLine, int pageHeight,
    const CPoint& consoleSize);

// `firstLine` moved into the text: at least 0 and, when the text fills a page,
// no further than its last full page; a text shorter than a page starts at 0.
int getCorrectedFirstLine(int firstLine, int pageHeight, int lineCount);

// Reads keys until one of the viewer's keys arrives and applies it to
// `firstLine` (which may end up outside the text; the next page corrects it).
// Returns true after a scroll key. On "q" or at the end of input the screen is
// cleared with the cursor at the top left, and the result is false.
bool getAndProcessPressedKey(int& firstLine, int pageHeight, int lineCount);

// The viewer's loop over any line source: clears the screen, draws a page for
// the console size of the moment after every scroll key, and returns after "q"
// or the end of input with the screen cleared.
void showScrolledLines(const CUnicodeString& caption, const CLineSource& lines);

} // namespace ConsoleTools
} // namespace Torvane
