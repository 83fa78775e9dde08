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
