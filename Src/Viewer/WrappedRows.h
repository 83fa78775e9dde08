// Long lines wrapped by display width, as less shows them: where each row of
// a line starts, and positions counted in rows rather than lines, so that the
// page, its keys and the last page's rule hold for lines many rows tall.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Kestrum/UnicodeString.h"
#include "ViewerPage.h"

namespace Torvane {
namespace ConsoleTools {

// Where the rows of `shown` (a line as measured: shownText or searchedText)
// start when it is wrapped at `width` columns: character indices, the first
// 0. A row takes characters while they fit; a wide character that would pass
// the last column starts the next row (its row ends a column short); a
// zero-width character stays on the row of the character before it. An empty
// line is one row; a character wider than `width` takes a row of its own.
std::vector<int> wrapRowStarts(const Kestrum::CUnicodeString& shown, int width);

// One row of a wrapped line: its characters [Start, End) and the columns they take.
struct CWrappedRow {
    int Start = 0;
    int End = 0;
    int Columns = 0;
};

// The rows of `shown` wrapped at `width`, as wrapRowStarts breaks them, into `rows`.
void wrapRows(const Kestrum::CUnicodeString& shown, int width, std::vector<CWrappedRow>& rows);

// The number of rows wrapRowStarts gives, without keeping them.
std::int64_t wrappedRowCount(const Kestrum::CUnicodeString& shown, int width);

// The row (from 0) of the row starts `starts` that holds character `index`.
std::int64_t rowHolding(const std::vector<int>& starts, int index);

// The rows a line takes on the page, asked for line indices in [0, count).
using TRowsOfLine = std::function<std::int64_t(std::int64_t line)>;

// A place in the text counted in rows: row `Row` (from 0) of line `Line`.
struct CRowPosition {
    std::int64_t Line = 0;
    std::int64_t Row = 0;
    bool operator==(const CRowPosition& other) const { return Line == other.Line && Row == other.Row; }
};

// `from` moved `rows` rows on (back when negative) through `lineCount` lines
// of `rowsOf` rows each. Back stops at the first row of line 0; on, rows past
// the last known line count as lines of one row each, which the page's
// settling then corrects once those lines are known. A row beyond its line's
// last row is taken as that last row.
CRowPosition moveByRows(CRowPosition from, std::int64_t rows, std::int64_t lineCount, const TRowsOfLine& rowsOf);

// The page for `request` (its FirstLine and FirstRow) once `lineCount` lines
// are known, their rows given by `rowsOf`: as SettlePage, in rows. The first
// row moves back until the page is full when the text below it is shorter
// than a page (the last page ends on the last row of the last line), to the
// first row of line 0 at most. RowsShown counts the lines with a row on the
// page, TextRows the rows filled. Asks `rowsOf` for at most a page of lines.
CViewerPage SettleWrappedPage(const CPageRequest& request, std::int64_t lineCount, const TRowsOfLine& rowsOf);

} // namespace ConsoleTools
} // namespace Torvane
