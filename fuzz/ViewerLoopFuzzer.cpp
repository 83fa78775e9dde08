// The viewer's loop with every combination of its options, over a source that
// learns its lines in steps of any size and may fail: for any text and keys it
// ends (the keys run out, and the end of input closes it), asks for no line
// beyond the count it last gave, and leaves the closing on the screen.
//
// And it shows the right text: the last frame before the closing, read back
// through the screen model, holds consecutive lines of the source from some
// first line and column on (the one the position footer names, when it is
// on), each fitted to the row as the viewer's rules say, and blank rows past
// the lines it knew; a line the source cut is named in the footer. For that
// check (bit 32 of the options) the text holds no control characters, which
// the viewer would write as they are. Bit 64 turns less's keys on (numbers,
// marks, half pages, percentages); the check then types no "h", whose help
// screen shows no line of the text. Bit 128 turns the regular expressions
// on, and with less's keys "&" filters; the check types no "&", whose lines
// are not consecutive.
//
// Input: the options (one byte of bits), the lines learned a step (1 to 40), the step
// that fails (0: none), then the text and the keys, half and half.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ScreenModel.h"
#include "StdinFromBytes.h"
#include "StdoutCapture.h"
#include "Torvane/DisplayWidth.h"
#include "Viewer.h"
#include "WideTextInput.h"

namespace {

using namespace Torvane::ConsoleTools;
using TorvaneFuzz::printable;

class CSteppedSource final : public CLineSource {
public:
    CSteppedSource(const CArray<CUnicodeString>& lines, int perStep, int failingStep)
        : lines(lines), perStep(perStep), failingStep(failingStep)
    {
    }
    std::int64_t LineCount() override { return known; }
    bool MoreMayCome() override { return !done; }
    // Every seventh line says that it is cut: the footer must name it.
    bool LineIsCut(std::int64_t index) override { return index % 7 == 3; }
    CUnicodeString Line(std::int64_t index) override
    {
        FUZZ_CHECK(index >= 0 && index < known, "a line asked for beyond the count");
        return lines[static_cast<int>(index)];
    }
    TLearnStep LearnMore() override
    {
        if (done) {
            return failed ? LS_Failed : LS_AtEnd;
        }
        if (++steps == failingStep) {
            done = failed = true;
            return LS_Failed;
        }
        known = std::min<std::int64_t>(known + perStep, lines.Size());
        done = known == lines.Size();
        return done ? LS_AtEnd : LS_Learned;
    }

private:
    const CArray<CUnicodeString>& lines;
    int perStep;
    int failingStep;
    std::int64_t known = 0;
    int steps = 0;
    bool done = false;
    bool failed = false;
};

constexpr int Columns = 80;  // the console size when standard output is no terminal
constexpr int Rows = 24;
constexpr int FirstTextRow = PageLayout::FirstTextRow;
constexpr int TextRows = Rows - PageLayout::RowsBesidesText;

// A row's characters as the screen shows them: the first of each cell,
// nothing for the right half of a double-width one, trailing spaces dropped.
std::u32string rowText(const CScreenGrid& grid, int row)
{
    std::u32string text;
    for (int column = 0; column < grid.Columns(); ++column) {
        const CScreenCell& cell = grid.At(row, column);
        if (cell.Width != 0) {
            text += static_cast<char32_t>(cell.Character);
        }
    }
    text.erase(text.find_last_not_of(U' ') + 1);
    return text;
}

std::string utf8Of(const std::u32string& text)
{
    std::string bytes;
    for (const char32_t character : text) {
        AppendUtf8(character, bytes);
    }
    return bytes;
}

// What a row shows of `line` seen from terminal column `first`, by the
// documented rules: the line without carriage returns; characters that start
// left of `first` go (a double-width one cut by the edge leaves a space);
// what does not fit the row keeps its longest prefix of at most width - 3
// columns, then "..." (and spaces); zero-width characters are no cells of
// their own.
std::u32string expectedRow(const CUnicodeString& line, std::int64_t first)
{
    struct CPiece {
        char32_t Character;
        int Width;
    };
    std::vector<CPiece> pieces;
    std::int64_t column = 0;
    int leadingSpaces = 0;
    for (int i = 0; i < line.Length(); ++i) {
        const wchar_t character = line[i];
        if (character == L'\r') {
            continue;
        }
        const int width = CharacterWidth(character);
        if (column < first) {
            column += width;
            leadingSpaces = column > first ? static_cast<int>(column - first) : 0;
            continue;
        }
        column += width;
        if (width > 0) {
            pieces.push_back({static_cast<char32_t>(character), width});
        }
    }
    const int room = Columns - leadingSpaces;
    std::u32string row(static_cast<std::size_t>(std::min(leadingSpaces, Columns)), U' ');
    int total = 0;
    for (const CPiece& piece : pieces) {
        total += piece.Width;
    }
    if (room > 0) {
        const int kept = total <= room ? room : room - 3;
        int used = 0;
        for (const CPiece& piece : pieces) {
            if (used + piece.Width > kept) {
                break;
            }
            row += piece.Character;
            used += piece.Width;
        }
        if (total > room) {
            row += std::u32string(U"...").substr(0, static_cast<std::size_t>(std::min(room, 3)));  // spaces follow
        }
    }
    row.erase(row.find_last_not_of(U' ') + 1);
    return row;
}

// Whether the text rows show the lines from `firstLine` on, seen from
// `column`: `shown` of them when that is known (-1: any number of them, then
// blank rows, since the lines after may not have been known yet).
bool rowsShowLines(const CScreenGrid& grid, const CArray<CUnicodeString>& lines, std::int64_t firstLine,
    std::int64_t column, std::int64_t shown)
{
    bool pastTheLines = false;
    for (int i = 0; i < TextRows; ++i) {
        const std::u32string text = rowText(grid, FirstTextRow + i);
        const std::int64_t line = firstLine + i;
        pastTheLines = pastTheLines || line >= lines.Size() || (shown >= 0 && i >= shown);
        if (!pastTheLines && text == expectedRow(lines[static_cast<int>(line)], column)) {
            continue;
        }
        if (shown < 0 && text.empty()) {
            pastTheLines = true;
        }
        if (!pastTheLines || !text.empty()) {
            return false;
        }
    }
    return true;
}

// The rows on the screen, each beside the line from `first` on as seen from column 0.
std::string describeRows(const CScreenGrid& grid, const CArray<CUnicodeString>& lines, std::int64_t first)
{
    std::string rows;
    for (int row = 0; row < Rows; ++row) {
        rows += std::to_string(row) + " " + printable(utf8Of(rowText(grid, row)));
        const std::int64_t line = first + row - FirstTextRow;
        if (row >= FirstTextRow && row < FirstTextRow + TextRows && line < lines.Size()) {
            rows += "  (line " + std::to_string(line) + ": "
                + printable(utf8Of(expectedRow(lines[static_cast<int>(line)], 0))) + ")";
        }
        rows += "\n";
    }
    return rows;
}

// The footer's "lines A-B of ...": the first line shown (from 0) and how many;
// false for any other footer (the prompt, the classic footer message).
bool footerPosition(const std::string& footer, std::int64_t& first, std::int64_t& shown)
{
    long long from = 0;
    long long to = 0;
    if (std::sscanf(footer.c_str(), "lines %lld-%lld ", &from, &to) == 2) {
        first = from - 1;
        shown = to - from + 1;
        return true;
    }
    if (std::sscanf(footer.c_str(), "lines %lld of", &from) == 1 && from == 0) {
        first = 0;
        shown = 0;
        return true;
    }
    return false;
}

void checkLastFrame(const std::string& written, const CArray<CUnicodeString>& lines,
    const CScrolledLinesOptions& options)
{
    CScreenModel model(Columns, Rows);
    model.Apply(written.data(), written.size());
    if (model.Lost()) {
        return;
    }
    const CScreenGrid& grid = model.Grid();
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (grid.At(row, column).Unknown()) {
                return;  // nothing to read back
            }
        }
    }
    const std::string footer = utf8Of(rowText(grid, Rows - 1));
    std::int64_t first = 0;
    std::int64_t shown = -1;
    const bool positioned = options.PositionFooter && footerPosition(footer, first, shown);
    // Columns in half-width steps, as Left, Right and a search move them.
    std::int64_t widest = 0;
    for (int i = 0; i < lines.Size(); ++i) {
        widest = std::max<std::int64_t>(widest, 2 * lines[i].Length());
    }
    const std::int64_t lastColumn = options.Sideways ? widest : 0;
    bool found = false;
    for (std::int64_t column = 0; column <= lastColumn && !found; column += Columns / 2) {
        if (positioned) {
            found = rowsShowLines(grid, lines, first, column, shown);
        }
        for (std::int64_t line = 0; !positioned && line <= lines.Size() && !found; ++line) {
            found = rowsShowLines(grid, lines, line, column, -1);
        }
    }
    FUZZ_CHECK(found, "the last frame shows no lines of the text in order:\n" + describeRows(grid, lines, first));
    if (positioned && shown > 0) {
        std::int64_t cut = -1;
        for (std::int64_t line = first; line < first + shown && cut < 0; ++line) {
            cut = line % 7 == 3 ? line : -1;
        }
        // A footer cut at the row's end may have lost the name.
        const std::string named = "line " + std::to_string(cut + 1) + " cut short";
        FUZZ_CHECK(cut < 0 || footer.find(named) != std::string::npos || footer.find("...") != std::string::npos,
            "the footer does not name the cut line " + std::to_string(cut + 1) + ": " + printable(footer));
    }
}

// Text a terminal only shows: characters (no surrogates, nothing past
// U+10FFFF), no controls but the line ends, and no zero-width character at a
// line's start, which would join nothing.
void makeShowable(std::vector<wchar_t>& characters)
{
    wchar_t before = L'\n';
    for (wchar_t& character : characters) {
        const bool lineEnd = character == L'\n' || character == L'\r';
        const long value = static_cast<long>(character);
        const bool control = value < 0x20 || (value >= 0x7F && value < 0xA0);
        const bool scalar = !control && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        const int width = scalar ? CharacterWidth(character) : -1;
        if (!lineEnd && (width < 0 || (width == 0 && (before == L'\n' || before == L'\r')))) {
            character = L'?';
        }
        before = character;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TorvaneFuzz::CByteReader bytes(data, size);
    const unsigned bits = bytes.Next();
    CScrolledLinesOptions options;
    options.EscapeCloses = (bits & 1) != 0;
    options.Search = (bits & 2) != 0;
    options.Sideways = (bits & 4) != 0;
    options.PositionFooter = (bits & 8) != 0;
    options.Follow = (bits & 16) != 0;
    options.LessKeys = (bits & 64) != 0;
    options.PatternSearch = (bits & 128) != 0;
    options.EscapeDelayMilliseconds = 0;
    const int perStep = bytes.Int(1, 40);  // a step that says it learned does learn
    const int failingStep = bytes.Int(0, 10);
    const std::string rest = bytes.Rest();
    const std::string textBytes = rest.substr(0, rest.size() / 2);
    std::string keys = rest.substr(rest.size() / 2, 256);
    std::vector<wchar_t> characters =
        TorvaneFuzz::wideTextFromBytes(reinterpret_cast<const std::uint8_t*>(textBytes.data()), textBytes.size());
    const bool checkTheScreen = (bits & 32) != 0;
    if (checkTheScreen) {
        makeShowable(characters);
        if (options.LessKeys) {
            std::replace(keys.begin(), keys.end(), 'h', 'j');  // the help screen shows no lines of the text
            std::replace(keys.begin(), keys.end(), '&', 'k');  // nor do lines that a filter picked in order
            std::replace(keys.begin(), keys.end(), '-', 'j');  // nor are numbered lines the lines alone
        }
    }
    CArray<CUnicodeString> lines;
    splitString(CUnicodeString(characters.data(), static_cast<int>(characters.size())), L'\n', lines);
    CSteppedSource source(lines, perStep, failingStep);
    const std::string written = TorvaneFuzz::captureStdout([&] {
        TorvaneFuzz::CStdinFromBytes input(keys);
        ShowScrolledLines(L"Caption", source, options);
    });
    const std::string closing = "\x1b[1;1H\x1b[2J\x1b[1;1H";
    FUZZ_CHECK(written.size() >= closing.size() && written.compare(written.size() - closing.size(), closing.size(),
                                                       closing) == 0,
        "the viewer did not leave a cleared screen");
    if (checkTheScreen) {
        checkLastFrame(written.substr(0, written.size() - closing.size()), lines, options);
    }
    return 0;
}
