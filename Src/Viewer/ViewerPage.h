// The page a viewer frame shows, settled before anything is drawn: which
// lines, on how many rows. A value, so that the drawing moves nothing and the
// rule is tested from a table.
#pragma once

#include <cstdint>

#include "Kestrum/Point.h"

namespace Torvane {
namespace ConsoleTools {

// What the viewer asks of the next page.
struct CPageRequest {
    std::int64_t FirstLine = 0;  // any value: the page corrects it
    std::int64_t FirstRow = 0;   // wrapped lines: the row of FirstLine on top (from 0)
    bool Following = false;      // the last page, whatever FirstLine says
    Kestrum::CPoint ConsoleSize;
};

// The page settled from a request and the lines known.
struct CViewerPage {
    std::int64_t First = 0;      // the first line shown: within the text, as getCorrectedFirstLine keeps it
    std::int64_t FirstRow = 0;   // wrapped lines: First's row on top; 0 when cut
    int Height = 0;              // text rows: the console's rows besides the caption, blank row and footer
    std::int64_t Count = 0;      // the lines known when it was settled
    std::int64_t RowsShown = 0;  // lines with a row in view, 0 to Height
    std::int64_t TextRows = 0;   // rows the text fills, 0 to Height: RowsShown when lines are cut
};

// The lines that must be known for the page asked for to be full, to learn
// them before it is settled: its first line (at least 0; when following, the
// `lineCount` known so far) plus its height, held at the 64-bit range.
std::int64_t LinesForFullPage(const CPageRequest& request, std::int64_t lineCount) noexcept;

// The page for `request` once `lineCount` lines are known: the first line
// asked for (the last line known when following) moved into the text.
CViewerPage SettlePage(const CPageRequest& request, std::int64_t lineCount) noexcept;

// Text rows on a console of `consoleSize`; 0 or less when only the rows
// besides the text fit, or not even those.
int PageHeight(const Kestrum::CPoint& consoleSize) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
