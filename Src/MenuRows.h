// The rows that the entries of one menu take on the screen, counted once per
// menu call instead of once per frame.
//
// An entry's rows are the lines of its text after wrapping to the line width,
// so they change only with the width. Running totals let a frame find the
// first entry of its window by binary search, so a frame costs the rows it
// draws plus a logarithm of the menu's size, however long the menu is.
#pragma once

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

class CMenuRows {
public:
    // Keeps a reference: `entries` must outlive this object and stay unchanged.
    explicit CMenuRows(const CArray<CMenuItem>& entries);

    // Counts every entry's rows at `width`, unless they were counted at that
    // width already.
    void Measure(int width);

    int EntryCount() const { return entries.Size(); }
    // Rows of the entries before `index`; `index` from 0 to EntryCount().
    long long RowsBefore(int index) const { return rowsBefore[index]; }
    long long RowsOf(int index) const { return rowsBefore[index + 1] - rowsBefore[index]; }
    long long TotalRows() const { return rowsBefore[entries.Size()]; }

    // The smallest index from which the entries through `last` take at most
    // `height` rows; last + 1 when entry `last` alone takes more.
    int FirstIndexFitting(int last, long long height) const;

private:
    const CArray<CMenuItem>& entries;
    CArray<long long> rowsBefore;  // EntryCount() + 1 running totals, from 0
    int measuredWidth = 0;
    bool measured = false;
};

} // namespace ConsoleTools
} // namespace Torvane
