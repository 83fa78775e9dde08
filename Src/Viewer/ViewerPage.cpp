/*
 * Settles which lines a frame shows; LinesForFullPage and SettlePage both start from
 * wantedFirstLine, so the lines learned beforehand suit the page settled afterwards.
 */
#include "ViewerPage.h"

#include <algorithm>

#include "SaturatingSum.h"
#include "Viewer.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

std::int64_t wantedFirstLine(const CPageRequest& request, std::int64_t lineCount)
{
    // When following, this is one past the last line, and SettlePage relies on
    // getCorrectedFirstLine to move it back.
    const std::int64_t first = request.Following ? lineCount : request.FirstLine;
    return first < 0 ? 0 : first;
}

} // namespace

int PageHeight(const Kestrum::CPoint& consoleSize) noexcept
{
    return consoleSize.y - PageLayout::RowsBesidesText;
}

std::int64_t LinesForFullPage(const CPageRequest& request, std::int64_t lineCount) noexcept
{
    return saturatingSum(wantedFirstLine(request, lineCount), PageHeight(request.ConsoleSize));
}

CViewerPage SettlePage(const CPageRequest& request, std::int64_t lineCount) noexcept
{
    CViewerPage page;
    page.Height = PageHeight(request.ConsoleSize);
    page.Count = lineCount;
    page.First = getCorrectedFirstLine(wantedFirstLine(request, lineCount), page.Height, lineCount);
    // Three lines from First 0 on a Height of 22 give 3 rows.
    page.RowsShown = page.Height <= 0 || lineCount <= page.First
        ? 0
        : std::min<std::int64_t>(page.Height, lineCount - page.First);
    page.TextRows = page.RowsShown;
    return page;
}

} // namespace ConsoleTools
} // namespace Torvane
