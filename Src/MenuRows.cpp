// Row counts and running totals of a menu's entries.

#include "MenuRows.h"

#include <algorithm>

#include "ConsoleToolsInternal.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

constexpr wchar_t LineFeed = L'\n';

} // namespace

long long countWrappedRows(const CUnicodeString& text, int width)
{
    if (width <= 0) {
        // Every character is followed by a break, a line feed thus by two.
        return 1LL + text.Length() + countSubstrings(text, CUnicodeString(L"\n"));
    }
    // A line of L characters breaks after every `width` of them, so it takes
    // L / width + 1 rows: one of exactly `width` is followed by an empty row.
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    long long rows = 0;
    int lineStart = 0;
    for (int i = 0; i <= length; ++i) {
        if (i == length || chars[i] == LineFeed) {
            rows += (i - lineStart) / width + 1;
            lineStart = i + 1;
        }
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
