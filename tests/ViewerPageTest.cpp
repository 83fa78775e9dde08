// The page a viewer frame shows, settled from what was asked and the lines
// known: which first line, how many rows the text fills, what must be learned.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ViewerPage.h"

namespace {

using Kestrum::CPoint;
using namespace Torvane::ConsoleTools;

constexpr int Columns = 80;

struct CPageCase {
    const char* name;
    std::int64_t firstLine;
    bool following;
    int consoleRows;  // three of them are not text rows
    std::int64_t lineCount;
    std::int64_t expectedFirst;
    std::int64_t expectedRowsShown;
};

class SettlePageTest : public testing::TestWithParam<CPageCase> {};

TEST_P(SettlePageTest, MovesTheFirstLineIntoTheTextAndCountsTheRows)
{
    const CPageCase& c = GetParam();
    CPageRequest request;
    request.FirstLine = c.firstLine;
    request.Following = c.following;
    request.ConsoleSize = CPoint(Columns, c.consoleRows);
    const CViewerPage page = SettlePage(request, c.lineCount);
    EXPECT_EQ(page.First, c.expectedFirst);
    EXPECT_EQ(page.RowsShown, c.expectedRowsShown);
    EXPECT_EQ(page.Height, c.consoleRows - 3);
    EXPECT_EQ(page.Count, c.lineCount);
}

INSTANTIATE_TEST_SUITE_P(Table, SettlePageTest, testing::Values(
    // A text of 100 lines on pages of 10.
    CPageCase{"Start", 0, false, 13, 100, 0, 10},
    CPageCase{"Middle", 42, false, 13, 100, 42, 10},
    CPageCase{"LastFullPage", 90, false, 13, 100, 90, 10},
    CPageCase{"PastTheLastFullPage", 95, false, 13, 100, 90, 10},
    CPageCase{"AtTheCount", 100, false, 13, 100, 90, 10},
    CPageCase{"FarPastTheEnd", INT64_MAX, false, 13, 100, 90, 10},
    CPageCase{"BeforeTheStart", -5, false, 13, 100, 0, 10},
    CPageCase{"FarBeforeTheStart", INT64_MIN, false, 13, 100, 0, 10},
    // Following shows the last page, wherever the first line was.
    CPageCase{"FollowingFromTheStart", 0, true, 13, 100, 90, 10},
    CPageCase{"FollowingPastTheEnd", 500, true, 13, 100, 90, 10},
    CPageCase{"FollowingAShortText", 0, true, 13, 4, 0, 4},
    // A text shorter than a page starts at 0 and fills what it can.
    CPageCase{"ShortText", 3, false, 13, 4, 0, 4},
    CPageCase{"EmptyText", 0, false, 13, 0, 0, 0},
    CPageCase{"ExactlyAPage", 0, false, 13, 10, 0, 10},
    // A console with no row for text, or not even the rows besides it.
    CPageCase{"NoTextRow", 7, false, 3, 100, 7, 0},
    CPageCase{"FewerRowsThanTheFrame", 7, false, 1, 100, 7, 0},
    CPageCase{"OneTextRow", 99, false, 4, 100, 99, 1},
    CPageCase{"OneTextRowPastTheEnd", 100, false, 4, 100, 99, 1}),
    [](const testing::TestParamInfo<CPageCase>& info) { return std::string(info.param.name); });

TEST(LinesForFullPage, IsTheFirstLineAskedForPlusTheHeight)
{
    CPageRequest request;
    request.ConsoleSize = CPoint(Columns, 13);
    request.FirstLine = 42;
    EXPECT_EQ(LinesForFullPage(request, 20), 52);
    request.FirstLine = -7;
    EXPECT_EQ(LinesForFullPage(request, 20), 10);
    request.Following = true;  // from the lines known so far
    EXPECT_EQ(LinesForFullPage(request, 20), 30);
    request.Following = false;
    request.FirstLine = INT64_MAX - 3;  // held at the range
    EXPECT_EQ(LinesForFullPage(request, 20), INT64_MAX);
}

} // namespace
