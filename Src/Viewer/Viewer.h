// The scrolled-text viewer's internal declarations: the key step, the first
// line's correction and the page layout, for the toolkit and its tests.
#pragma once

#include <cstdint>

#include "FullScreenInput.h"
#include "Kestrum/Array.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace ConsoleTools {

namespace PageLayout {

// Rows a page takes besides the text: the caption, the blank row under it and the footer.
constexpr int RowsBesidesText = 3;
constexpr int CaptionRow = 0;
constexpr int BlankRow = 1;
constexpr int FirstTextRow = 2;

} // namespace PageLayout

// The lines of an array, which must outlive the source.
class CArrayLineSource final : public CLineSource {
public:
    explicit CArrayLineSource(const CArray<CUnicodeString>& source) noexcept : lines(source) {}

    std::int64_t LineCount() override { return lines.Size(); }
    CUnicodeString Line(std::int64_t index) override { return lines[static_cast<int>(index)]; }

private:
    const CArray<CUnicodeString>& lines;
};

// ---- Page layout --------------------------------------------------------------

// Replaces the content of `pieces` with the pieces of `text` between
// separators. Adjacent separators give an empty piece, a separator at the end
// none; an empty text gives no pieces. Carriage returns stay in the pieces.
void splitString(const CUnicodeString& text, wchar_t separator, CArray<CUnicodeString>& pieces);

// `line` without carriage returns, fitted to `width` terminal columns
// (DisplayWidth.h): a wider line keeps its longest prefix of at most width - 3
// columns, with the zero-width characters that follow it, and ends in "...";
// then spaces fill it to the width, so a cut before a wide character gets one
// more. Below a width of 4 a wider line becomes "..." cut to the width; a width
// of 0 or less gives an empty string.
CUnicodeString cutLineScrolling(const CUnicodeString& line, int width);

// Draws one page at the top left of a console of `consoleSize`: the caption on
// row 0, a blank row 1, the lines from `firstLine` (at least 0) on the next
// `pageHeight` rows, the footer on the last row; then the cursor goes home.
// Every row, the caption's too, is fitted to the console width in columns;
// nothing clears the screen.
void printText(const CUnicodeString& caption, const CArray<CUnicodeString>& lines, int firstLine, int pageHeight,
    const CPoint& consoleSize);
void printText(const CUnicodeString& caption, CLineSource& lines, std::int64_t firstLine, int pageHeight,
    const CPoint& consoleSize);

// The rows of a page besides its text, for the viewer's options: the caption
// and the blank row, and the footer row with `text`, each fitted as printText
// fits them. The footer message is printText's footer.
void printPageTop(const CUnicodeString& caption, int width);
void printFooterRow(const CUnicodeString& text, const CPoint& consoleSize);
CUnicodeString footerMessage();

// ---- Scrolling ------------------------------------------------------------------

// `firstLine` moved into the text: at least 0 and, when the text fills a page,
// no further than its last full page; a text shorter than a page starts at 0.
std::int64_t getCorrectedFirstLine(std::int64_t firstLine, int pageHeight, std::int64_t lineCount);

// Reads keys from `input` until one of the viewer's keys arrives and applies
// it to `firstLine` (which may end up outside the text; the next page
// corrects it). Returns true after a scroll key, and with `firstLine`
// unchanged when the terminal changed before a key came: the page is drawn
// again. On "q" or at the end of input the screen is cleared with the cursor
// at the top left, and the result is false.
bool getAndProcessPressedKey(CFullScreenInput& input, std::int64_t& firstLine, int pageHeight, std::int64_t lineCount);
// The same with an input of its own.
bool getAndProcessPressedKey(std::int64_t& firstLine, int pageHeight, std::int64_t lineCount);
// The same for a first line held in an int, kept within the int's range.
bool getAndProcessPressedKey(int& firstLine, int pageHeight, int lineCount);

} // namespace ConsoleTools
} // namespace Torvane
