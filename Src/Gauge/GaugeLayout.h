// Where the gauge's text and bar go, as screen cells, and the writes that
// turn one set of cells into another on the screen.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/Point.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/ProgressGauge.h"

namespace Torvane {
namespace ConsoleTools {

namespace GaugeLayout {
constexpr int TextRow = 1;       // the text's first row, as the menu's caption
constexpr int TextColumn = 4;
constexpr int BarColumn = 2;     // the bar spans the menu's entry columns
constexpr int ColumnsBesidesBar = 3;
constexpr int MinimumColumns = 10;
constexpr int MinimumRows = 4;
} // namespace GaugeLayout

// The gauge's cells on a console of `size`, row by row, size.x a row; `rows`
// gets the number of rows from the top that hold anything (0 when the
// console is too small, or too large to lay out).
void layOutGauge(const Kestrum::CUnicodeString& text, int percent, const Kestrum::CPoint& size,
    Kestrum::CArray<CGaugeCell>& cells, int& rows);

// Writes what differs between `drawn` (`drawnRows` rows) and `wanted`
// (`wantedRows` rows), both `columns` wide; a row that one of them lacks is
// blank. Assumes the default colours in effect and leaves them so.
void drawChangedCells(const Kestrum::CArray<CGaugeCell>& drawn, int drawnRows,
    const Kestrum::CArray<CGaugeCell>& wanted, int wantedRows, int columns);

} // namespace ConsoleTools
} // namespace Torvane
