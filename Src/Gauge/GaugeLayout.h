// Where the gauge's text and bar go, as the cells of a screen grid; the
// screen renderer turns one grid into the next on the terminal.
#pragma once

#include "Kestrum/Point.h"
#include "Kestrum/UnicodeString.h"
#include "ScreenGrid.h"

namespace Torvane {
namespace ConsoleTools {

namespace GaugeLayout {
constexpr int TextRow = 1;       // the text's first row, as the menu's caption
constexpr int TextColumn = 4;
constexpr int BarColumn = 2;     // the bar spans the menu's entry columns
constexpr int ColumnsBesidesBar = 3;
constexpr int MinimumColumns = 10;
constexpr int MinimumRows = 4;
// Beyond any real terminal: a console larger than this shows nothing, so that
// its cells are never allocated.
constexpr long long MostCells = 1 << 22;
// The bar's filled part: black on white, as the menu's selection.
constexpr std::uint8_t FilledForeground = 0;
constexpr std::uint8_t FilledBackground = 7;
} // namespace GaugeLayout

// Whether the gauge can be laid out on a console of `size` at all.
bool gaugeFits(const Kestrum::CPoint& size);

// Lays the gauge out on `cells`, which must be the console's size (and
// gaugeFits): every cell a default blank but the text's and the bar's. A
// cell keeps at most the zero-width characters a grid cell holds; later ones
// are left out. Returns the rows from the top that hold anything.
int layOutGauge(const Kestrum::CUnicodeString& text, int percent, CScreenGrid& cells);

} // namespace ConsoleTools
} // namespace Torvane
