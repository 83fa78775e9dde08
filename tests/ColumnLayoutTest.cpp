// Columns side by side: which fit, where they start, how much of the last shows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ColumnLayout.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Checks LayOutColumns against a table of cases, with a gap of 2 between columns in each. The test
// copies a case's widths into the array the function takes, turns the returned slots into triples
// of column, start and width, and compares the lists whole, so a missing, extra or reordered slot
// fails as well. Starts count from the first column shown, not from column 0.
struct CLayoutCase {
    const char* Name;
    std::vector<int> Widths;
    int First;
    int Width;
    std::vector<std::vector<int>> Slots;  // column, start, width
};

void PrintTo(const CLayoutCase& example, std::ostream* os)
{
    *os << example.Name;
}

class ColumnLayoutCases : public ::testing::TestWithParam<CLayoutCase> {};

TEST_P(ColumnLayoutCases, PlaceTheColumnsThatFit)
{
    Kestrum::CArray<int> widths;
    for (const int width : GetParam().Widths) {
        widths.Add(width);
    }
    const Kestrum::CArray<CColumnSlot> slots = LayOutColumns(widths, GetParam().First, 2, GetParam().Width);
    std::vector<std::vector<int>> placed;
    for (int i = 0; i < slots.Size(); ++i) {
        placed.push_back({slots[i].Column, slots[i].Start, slots[i].Width});
    }
    EXPECT_EQ(placed, GetParam().Slots);
}

// Widths 3, 4 and 10 start at 0, 5 and 11, so a width of 14 leaves 3 for the last. At a width of
// 10 the third would start past the edge and gets no slot.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnLayoutCases,
    ::testing::Values(CLayoutCase{"AllFit", {3, 4, 2}, 0, 20, {{0, 0, 3}, {1, 5, 4}, {2, 11, 2}}},
        CLayoutCase{"TheLastIsCut", {3, 4, 10}, 0, 14, {{0, 0, 3}, {1, 5, 4}, {2, 11, 3}}},
        CLayoutCase{"AGapAtTheEdgeShowsNoColumnAfterIt", {3, 4, 2}, 0, 10, {{0, 0, 3}, {1, 5, 4}}},
        CLayoutCase{"FromALaterColumn", {3, 4, 2}, 1, 20, {{1, 0, 4}, {2, 6, 2}}},
        CLayoutCase{"FirstOutOfRange", {3}, 5, 20, {}},
        CLayoutCase{"NoWidth", {3}, 0, 0, {}},
        CLayoutCase{"EmptyColumnsTakeOnlyTheirGap", {0, 0, 1}, 0, 10, {{0, 0, 0}, {1, 2, 0}, {2, 4, 1}}}),
    [](const ::testing::TestParamInfo<CLayoutCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
