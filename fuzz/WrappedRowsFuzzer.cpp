// Long lines wrapped by display width, and the viewer on them: for any text,
// width and keys,
//
// - the rows of a line start at 0, in order, each as full as the rule makes
//   it (the next row's first character would not have fitted), none wider
//   than the width but a lone character wider than it (with its marks), and
//   no row but the first starts with a zero-width character; the count agrees;
// - moving a position by rows and back again comes back to it, unless a move
//   stopped at the start;
// - a settled page fills its rows, or the whole text is shorter, and starts
//   at a row of a line;
// - the viewer with wrapping (less's keys, the position footer, searches,
//   sideways, -S and -N among the keys) ends, asks for no line beyond the count, and
//   leaves the closing on the screen.
//
// Input: the width (1 to 100), the page height (1 to 30), a move, then the
// text and the keys, half and half.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "StdinFromBytes.h"
#include "StdoutCapture.h"
#include "Torvane/DisplayWidth.h"
#include "Viewer.h"
#include "WideTextInput.h"
#include "WrappedRows.h"

namespace {

using namespace Torvane::ConsoleTools;

int widthOf(wchar_t character)
{
    return static_cast<std::uint32_t>(character) < 0x300 ? 1 : CharacterWidth(character);
}

void checkRows(const CUnicodeString& line, int width)
{
    const std::vector<int> starts = wrapRowStarts(line, width);
    FUZZ_CHECK(!starts.empty() && starts.front() == 0, "the first row does not start at 0");
    FUZZ_CHECK(wrappedRowCount(line, width) == static_cast<std::int64_t>(starts.size()), "the count disagrees");
    for (std::size_t row = 0; row < starts.size(); ++row) {
        const int from = starts[row];
        const int end = row + 1 < starts.size() ? starts[row + 1] : line.Length();
        FUZZ_CHECK(from < end || (starts.size() == 1 && line.Length() == 0), "an empty row inside a line");
        int columns = 0;
        int spacing = 0;  // characters that take a column
        for (int i = from; i < end; ++i) {
            columns += widthOf(line[i]);
            spacing += widthOf(line[i]) > 0 ? 1 : 0;
        }
        FUZZ_CHECK(columns <= width || spacing == 1, "a row wider than the width");
        if (row > 0) {
            FUZZ_CHECK(widthOf(line[from]) > 0, "a row starts with a zero-width character");
        }
        if (row + 1 < starts.size()) {
            FUZZ_CHECK(columns + widthOf(line[end]) > width, "a row left room for the next character");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TorvaneFuzz::CByteReader bytes(data, size);
    const int width = bytes.Int(1, 100);
    const int height = bytes.Int(1, 30);
    const int move = bytes.Int(-200, 200);
    const std::string rest = bytes.Rest();
    const std::string textBytes = rest.substr(0, rest.size() / 2);
    std::string keys = rest.substr(rest.size() / 2, 256);
    std::vector<wchar_t> characters =
        TorvaneFuzz::wideTextFromBytes(reinterpret_cast<const std::uint8_t*>(textBytes.data()), textBytes.size());
    CArray<CUnicodeString> lines;
    splitString(CUnicodeString(characters.data(), static_cast<int>(characters.size())), L'\n', lines);

    std::vector<std::int64_t> rows;
    for (int i = 0; i < lines.Size(); ++i) {
        checkRows(lines[i], width);
        rows.push_back(wrappedRowCount(lines[i], width));
    }
    const std::int64_t count = lines.Size();
    const TRowsOfLine rowsOf = [&rows, count](std::int64_t line) {
        FUZZ_CHECK(line >= 0 && line < count, "rows asked for a line beyond the count");
        return rows[static_cast<std::size_t>(line)];
    };
    std::int64_t allRows = 0;
    for (const std::int64_t each : rows) {
        allRows += each;
    }

    for (std::int64_t line = 0; line < count; ++line) {
        const CRowPosition from{line, rows[static_cast<std::size_t>(line)] / 2};
        const CRowPosition there = moveByRows(from, move, count, rowsOf);
        const CRowPosition back = moveByRows(there, -move, count, rowsOf);
        const bool stoppedAtStart = move < 0 && there == CRowPosition();
        const bool pastTheLines = there.Line >= count;
        FUZZ_CHECK(stoppedAtStart || pastTheLines || back == from, "a move and its reverse do not come back");
    }

    CPageRequest request;
    request.FirstLine = count / 2;
    request.FirstRow = move;
    request.ConsoleSize = CPoint(width, height + PageLayout::RowsBesidesText);
    const CViewerPage page = SettleWrappedPage(request, count, rowsOf);
    FUZZ_CHECK(page.TextRows <= height, "more rows than the page has");
    FUZZ_CHECK(page.TextRows == std::min<std::int64_t>(height, allRows) || count == 0, "the page is not full");
    FUZZ_CHECK(count == 0 || (page.First < count && page.FirstRow < rows[static_cast<std::size_t>(page.First)]),
        "the page starts outside the text");

    CScrolledLinesOptions options;
    options.EscapeCloses = true;
    options.Search = true;
    options.Sideways = true;
    options.PositionFooter = true;
    options.LessKeys = true;
    options.PatternSearch = true;
    options.WrapLines = true;
    options.EscapeDelayMilliseconds = 0;
    CArrayLineSource source(lines);
    const std::string written = TorvaneFuzz::captureStdout([&] {
        TorvaneFuzz::CStdinFromBytes input(keys);
        ShowScrolledLines(L"Caption", source, options);
    });
    const std::string closing = "\x1b[1;1H\x1b[2J\x1b[1;1H";
    FUZZ_CHECK(written.size() >= closing.size()
            && written.compare(written.size() - closing.size(), closing.size(), closing) == 0,
        "the viewer did not leave a cleared screen");
    return 0;
}
