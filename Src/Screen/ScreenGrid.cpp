/*
 * Keeps a screen's cells in one block and finds each row through a table of offsets, so line
 * movements rotate the table and rewrite only the rows that turn blank. Unknown cells are tracked
 * by a flag, which may be true needlessly until HasUnknownCells scans the block, and by a counter
 * that callers compare between two moments. Every operation that makes cells unknown has to update
 * both.
 */
#include "ScreenGrid.h"

#include <algorithm>

#include "Kestrum/Utf8Step.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

CScreenCell unknownCell()
{
    CScreenCell cell;
    cell.Flags = CF_Unknown;
    return cell;
}

} // namespace

void AppendUtf8(std::uint32_t character, std::string& out)
{
    if (character < 0x80) {
        out += static_cast<char>(character);
        return;
    }
    char bytes[Kestrum::Utf8::MaxEncodedLength];
    out.append(bytes, Kestrum::Utf8::EncodeOne(character, bytes));
}

CScreenGrid::CScreenGrid(int columnCount, int rowCount) : columns(0), rows(0)
{
    Resize(columnCount, rowCount);
}

void CScreenGrid::Resize(int columnCount, int rowCount)
{
    columns = std::max(columnCount, 1);
    rows = std::max(rowCount, 1);
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), unknownCell());
    rowStart.resize(static_cast<std::size_t>(rows));
    // Every entry is rewritten, as scrolling may have left the old ones rotated; with 80 columns
    // the rows begin at 0, 80, 160.
    for (int row = 0; row < rows; ++row) {
        rowStart[static_cast<std::size_t>(row)] = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
    }
    mayHaveUnknownCells = true;
    ++unknownMarks;
}

void CScreenGrid::ForgetAll()
{
    std::fill(cells.begin(), cells.end(), unknownCell());
    mayHaveUnknownCells = true;
    ++unknownMarks;
}

void CScreenGrid::MarkUnknown(int row, int column)
{
    // Both halves of a double-width character; an unknown cell is a plain
    // one-column cell, so no lone half is left behind.
    CScreenCell* cells = Row(row);
    // Read before the cell is overwritten: an unknown cell has width 1, which would no longer tell
    // where the other half is.
    const int width = cells[column].Width;
    cells[column] = unknownCell();
    if (width == 2 && column + 1 < columns) {
        cells[column + 1] = unknownCell();
    } else if (width == 0 && column > 0) {
        cells[column - 1] = unknownCell();
    }
    mayHaveUnknownCells = true;
    ++unknownMarks;
}

void CScreenGrid::MarkLoneHalfUnknown(int row, int column)
{
    // MarkUnknown would see width 0 here and also wipe the cell to the left, which by now holds
    // another character.
    At(row, column) = unknownCell();
    mayHaveUnknownCells = true;
    ++unknownMarks;
}

void CScreenGrid::Fill(const CScreenCell& blank)
{
    std::fill(cells.begin(), cells.end(), blank);
    // Every cell was just replaced, so the flag may drop to false here; operations that blank only
    // some rows can only raise it.
    mayHaveUnknownCells = blank.Unknown();
    unknownMarks += blank.Unknown() ? 1 : 0;
}

void CScreenGrid::ScrollUp(const CScreenCell& blank)
{
    std::rotate(rowStart.begin(), rowStart.begin() + 1, rowStart.end());
    CScreenCell* bottom = Row(rows - 1);
    std::fill(bottom, bottom + columns, blank);
    mayHaveUnknownCells = mayHaveUnknownCells || blank.Unknown();
    unknownMarks += blank.Unknown() ? 1 : 0;
}

void CScreenGrid::InsertRows(int row, int count, const CScreenCell& blank)
{
    count = std::min(count, rows - row);
    // With 5 rows, row 1 and count 2, the storage order 0 1 2 3 4 becomes 0 3 4 1 2: the two
    // bottom rows' cells are reused for the blank rows.
    std::rotate(rowStart.begin() + row, rowStart.end() - count, rowStart.end());
    for (int blankRow = row; blankRow < row + count; ++blankRow) {
        std::fill(Row(blankRow), Row(blankRow) + columns, blank);
    }
    mayHaveUnknownCells = mayHaveUnknownCells || blank.Unknown();
    unknownMarks += blank.Unknown() ? 1 : 0;
}

void CScreenGrid::DeleteRows(int row, int count, const CScreenCell& blank)
{
    count = std::min(count, rows - row);
    std::rotate(rowStart.begin() + row, rowStart.begin() + row + count, rowStart.end());
    for (int blankRow = rows - count; blankRow < rows; ++blankRow) {
        std::fill(Row(blankRow), Row(blankRow) + columns, blank);
    }
    mayHaveUnknownCells = mayHaveUnknownCells || blank.Unknown();
    unknownMarks += blank.Unknown() ? 1 : 0;
}

void CScreenGrid::CopyFrom(const CScreenGrid& other)
{
    for (int row = 0; row < rows; ++row) {
        // Goes through both row tables, since the two grids may have scrolled differently.
        std::copy(other.Row(row), other.Row(row) + columns, Row(row));
    }
    mayHaveUnknownCells = other.mayHaveUnknownCells;
}

bool CScreenGrid::HasUnknownCells() const
{
    if (!mayHaveUnknownCells) {
        return false;
    }
    const bool found = std::any_of(cells.begin(), cells.end(), [](const CScreenCell& cell) { return cell.Unknown(); });
    // Writes through Row() or At() do not raise this flag again, so a cell must be made unknown
    // through the grid's own operations to be found after a negative answer.
    mayHaveUnknownCells = found;
    return found;
}

} // namespace ConsoleTools
} // namespace Torvane
