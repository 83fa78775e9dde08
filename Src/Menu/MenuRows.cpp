// The menu's row rule and the row counts of a menu's entries.

#include "MenuRows.h"

#include <algorithm>
#include <cstdint>

#include "Columns.h"
#include "TextIo.h"

namespace Torvane {
namespace ConsoleTools {

bool CMenuRowBreaker::Next(CMenuRow& row)
{
    if (finished) {
        return false;
    }
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    row.Start = position;
    // Every row starts right after a line feed, the text's or the wrapping's,
    // or at the text's start: no column is taken yet.
    std::int64_t columns = 0;
    for (;; ++position) {
        if (position == length) {
            row.End = position;
            row.EndedByLineFeed = breakPending;  // a break still pending is written at the end
            finished = !breakPending;
            breakPending = false;
            return true;
        }
        const wchar_t character = chars[position];
        if (character == LineFeed) {
            row.End = position;
            row.EndedByLineFeed = true;
            if (breakPending) {
                breakPending = false;  // the pending break first; the line feed ends the next row
            } else {
                ++position;
                breakPending = width <= 0;  // the line feed too is a character after which columns >= width
            }
            return true;
        }
        const int characterColumns = columnsOf(character);
        // A zero-width character stays on the row of the character before it.
        if (characterColumns > 0 && (breakPending || (columns > 0 && columns + characterColumns > width))) {
            breakPending = false;
            row.End = position;
            row.EndedByLineFeed = true;
            return true;
        }
        columns += characterColumns;
        breakPending = breakPending || columns >= width;
    }
}

long long countWrappedRows(const CUnicodeString& text, int width)
{
    CMenuRowBreaker breaker(text, width);
    CMenuRow row;
    long long rows = 0;
    while (breaker.Next(row)) {
        ++rows;
    }
    return rows;
}

CMenuRows::CMenuRows(const CArray<CMenuItem>& menuEntries) : entries(menuEntries)
{
    rowsBefore.SetSize(entries.Size() + 1);
}

void CMenuRows::Measure(int width)
{
    if (measured && width == measuredWidth) {
        return;
    }
    long long total = 0;
    for (int i = 0; i < entries.Size(); ++i) {
        rowsBefore[i] = total;
        total += countWrappedRows(entries[i].Text, width);
    }
    rowsBefore[entries.Size()] = total;
    measuredWidth = width;
    measured = true;
}

int CMenuRows::FirstIndexFitting(int last, long long height) const
{
    // Entries first..last fit when rowsBefore[last + 1] - rowsBefore[first] <= height.
    // Every entry takes a row at least, so the totals rise strictly.
    const long long* totals = rowsBefore.Ptr();
    const long long* found = std::lower_bound(totals, totals + last + 1, totals[last + 1] - height);
    return static_cast<int>(found - totals);
}

} // namespace ConsoleTools
} // namespace Torvane
