// The menu's row rule and the row counts of a menu's entries.

#include "MenuRows.h"

#include <algorithm>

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
    int sinceLineFeed = 0;  // every row starts right after a line feed or at the text's start
    for (;;) {
        if (breakPending) {
            breakPending = false;
            row.End = position;
            row.EndedByLineFeed = true;
            return true;
        }
        if (position == length) {
            row.End = position;
            row.EndedByLineFeed = false;
            finished = true;
            return true;
        }
        const wchar_t character = chars[position++];
        sinceLineFeed = character == LineFeed ? 0 : sinceLineFeed + 1;
        breakPending = sinceLineFeed >= width;
        if (character == LineFeed) {
            row.End = position - 1;
            row.EndedByLineFeed = true;
            return true;
        }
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
