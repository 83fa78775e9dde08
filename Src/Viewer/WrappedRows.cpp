#include "WrappedRows.h"

#include <algorithm>

#include "Columns.h"
#include "SaturatingSum.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Calls `rowEnded(index, columns)` at the end of every row but the last:
// the index of the next row's first character and the columns of the row.
// Returns the columns of the last row.
template <class TRowEnded>
int walkRows(const Kestrum::CUnicodeString& shown, int width, TRowEnded&& rowEnded)
{
    const wchar_t* chars = shown.Ptr();
    const int length = shown.Length();
    int taken = 0;  // columns of the row so far
    for (int i = 0; i < length; ++i) {
        const wchar_t character = chars[i];
        const int columns = columnsOf(character);
        if (taken + columns > width && columns > 0 && taken > 0) {
            rowEnded(i, taken);
            taken = 0;
        }
        taken += columns;
    }
    return taken;
}

// A line takes a row at least, whatever its source says.
std::int64_t rowsAtLeastOne(const TRowsOfLine& rowsOf, std::int64_t line)
{
    const std::int64_t rows = rowsOf(line);
    return rows > 0 ? rows : 1;
}

} // namespace

std::vector<int> wrapRowStarts(const Kestrum::CUnicodeString& shown, int width)
{
    std::vector<int> starts{0};
    walkRows(shown, width, [&starts](int index, int) { starts.push_back(index); });
    return starts;
}

void wrapRows(const Kestrum::CUnicodeString& shown, int width, std::vector<CWrappedRow>& rows)
{
    rows.clear();
    int start = 0;
    const int lastColumns = walkRows(shown, width, [&rows, &start](int index, int columns) {
        rows.push_back(CWrappedRow{start, index, columns});
        start = index;
    });
    rows.push_back(CWrappedRow{start, shown.Length(), lastColumns});
}

std::int64_t wrappedRowCount(const Kestrum::CUnicodeString& shown, int width)
{
    std::int64_t rows = 1;
    walkRows(shown, width, [&rows](int, int) { ++rows; });
    return rows;
}

std::int64_t rowHolding(const std::vector<int>& starts, int index)
{
    const auto after = std::upper_bound(starts.begin(), starts.end(), index);
    return after == starts.begin() ? 0 : static_cast<std::int64_t>(after - starts.begin()) - 1;
}

CRowPosition moveByRows(CRowPosition from, std::int64_t rows, std::int64_t lineCount, const TRowsOfLine& rowsOf)
{
    if (from.Line < 0) {
        from = CRowPosition();
    }
    if (from.Line < lineCount) {
        from.Row = std::clamp<std::int64_t>(from.Row, 0, rowsAtLeastOne(rowsOf, from.Line) - 1);
    } else {
        from.Row = 0;  // beyond the lines known, a line is a row
    }
    if (rows >= 0) {
        std::int64_t row = saturatingSum(from.Row, rows);
        std::int64_t line = from.Line;
        while (line < lineCount) {
            const std::int64_t here = rowsAtLeastOne(rowsOf, line);
            if (row < here) {
                return CRowPosition{line, row};
            }
            row -= here;
            ++line;
        }
        return CRowPosition{saturatingSum(line, row), 0};
    }
    std::int64_t back = rows == INT64_MIN ? INT64_MAX : -rows;
    std::int64_t line = from.Line;
    if (line > lineCount) {
        // The lines beyond the count are a row each.
        const std::int64_t unknown = line - lineCount;
        if (back <= unknown) {
            return CRowPosition{line - back, 0};
        }
        back -= unknown;
        line = lineCount;
    }
    std::int64_t row = from.Row - back;
    while (row < 0) {
        if (line <= 0) {
            return CRowPosition();
        }
        --line;
        row += rowsAtLeastOne(rowsOf, line);
    }
    return CRowPosition{line, row};
}

CViewerPage SettleWrappedPage(const CPageRequest& request, std::int64_t lineCount, const TRowsOfLine& rowsOf)
{
    CViewerPage page;
    page.Height = PageHeight(request.ConsoleSize);
    page.Count = lineCount;
    if (page.Height <= 0 || lineCount <= 0) {
        return page;
    }
    CRowPosition top{request.Following ? lineCount : request.FirstLine, request.Following ? 0 : request.FirstRow};
    if (top.Line < 0) {
        top = CRowPosition();
    } else if (top.Line >= lineCount) {
        top = CRowPosition{lineCount, 0};
    } else {
        top.Row = std::clamp<std::int64_t>(top.Row, 0, rowsAtLeastOne(rowsOf, top.Line) - 1);
    }
    // The rows from the top to the end, as far as a page: fewer move the top back.
    std::int64_t below = 0;
    for (std::int64_t line = top.Line; line < lineCount && below < page.Height; ++line) {
        below += rowsAtLeastOne(rowsOf, line) - (line == top.Line ? top.Row : 0);
    }
    if (below < page.Height) {
        top = moveByRows(top, -(page.Height - below), lineCount, rowsOf);
    }
    page.First = top.Line;
    page.FirstRow = top.Row;
    for (std::int64_t line = top.Line; line < lineCount && page.TextRows < page.Height; ++line) {
        const std::int64_t rows = rowsAtLeastOne(rowsOf, line) - (line == top.Line ? top.Row : 0);
        page.TextRows += std::min<std::int64_t>(rows, page.Height - page.TextRows);
        ++page.RowsShown;
    }
    return page;
}

} // namespace ConsoleTools
} // namespace Torvane
