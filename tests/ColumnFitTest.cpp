// How a line is fitted to a width in terminal columns, the rule that the menu's
// lines and the viewer's rows share: what is kept, the ellipsis and the fill.

#include <gtest/gtest.h>

#include <string>

#include "Columns.h"

namespace {

using Torvane::ConsoleTools::CColumnFit;
using Torvane::ConsoleTools::columnsOf;
using Torvane::ConsoleTools::fitToColumns;

// A table gives lines, widths and the result that fitToColumns must give for them, and one
// parameterized test compares the five fields of that result. A line that fits is filled up to the
// width. A line that is cut gets an ellipsis of up to three columns, and the kept prefix must fit
// in what remains. Two separate tests check how far a line is read and that columnsOf agrees with
// CharacterWidth.
struct FitCase {
    const char* Name;
    std::wstring Line;
    int Width;
    bool DropCarriageReturns;
    bool Cut;
    // An index into Line, not a column: with returns dropped, "a\rbcdefg" at width 5 keeps three
    // characters in two columns.
    int KeptEnd;
    int KeptColumns;
    int EllipsisLength;
    int FillColumns;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of FitCase;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FitToColumns : public testing::TestWithParam<FitCase> {};

TEST_P(FitToColumns, KeepsTheLongestPrefixThatLeavesRoomForTheEllipsis)
{
    const FitCase& c = GetParam();
    const CColumnFit fit = fitToColumns(c.Line.data(), static_cast<int>(c.Line.size()), c.Width, c.DropCarriageReturns);
    EXPECT_EQ(fit.Cut, c.Cut);
    EXPECT_EQ(fit.KeptEnd, c.KeptEnd);
    EXPECT_EQ(fit.KeptColumns, c.KeptColumns);
    EXPECT_EQ(fit.EllipsisLength, c.EllipsisLength);
    EXPECT_EQ(fit.FillColumns, c.FillColumns);
}

// U+9577 and U+1F600 take two columns, U+0301 none.
INSTANTIATE_TEST_SUITE_P(Cases, FitToColumns,
    testing::Values(
        FitCase{"ShortLineIsFilled", L"abc", 10, false, false, 3, 3, 0, 7},
        FitCase{"ExactlyTheWidth", L"0123456789", 10, false, false, 10, 10, 0, 0},
        FitCase{"OneColumnTooMany", L"0123456789A", 10, false, true, 7, 7, 3, 0},
        FitCase{"WideCharactersFillingTheWidth", L"\u9577\u9577\u9577\u9577\u9577", 10, false, false, 5, 10, 0, 0},
        FitCase{"CutBeforeAWideCharacterGetsOneMoreSpace", L"abcdef\u9577xyz", 10, false, true, 6, 6, 3, 1},
        FitCase{"CutAfterAWideCharacter", L"abcde\u9577xyzw", 10, false, true, 6, 7, 3, 0},
        FitCase{"ZeroWidthAfterThePrefixIsKept", L"abcdefg\u0301hijk", 10, false, true, 8, 7, 3, 0},
        FitCase{"ZeroWidthCharactersCostNoColumn", L"e\u0301e\u0301", 2, false, false, 4, 2, 0, 0},
        FitCase{"WideAtTheLastColumn", L"abcdefgh\u9577", 10, false, false, 9, 10, 0, 0},
        FitCase{"WidePastTheLastColumn", L"abcdefghi\u9577", 10, false, true, 7, 7, 3, 0},
        FitCase{"EmojiAtTheCut", L"\U0001F600\U0001F600\U0001F600", 5, false, true, 1, 2, 3, 0},
        FitCase{"CarriageReturnsCountInTheMenu", L"ab\rc", 3, false, true, 0, 0, 3, 0},
        FitCase{"CarriageReturnsDroppedInTheViewer", L"ab\rc", 3, true, false, 4, 3, 0, 0},
        FitCase{"DroppedReturnInsideTheKeptPart", L"a\rbcdefg", 5, true, true, 3, 2, 3, 0},
        FitCase{"WidthFourKeepsOneColumn", L"\u9577\u9577\u9577", 4, false, true, 0, 0, 3, 1},
        FitCase{"WidthThreeKeepsNothing", L"\u0301" L"abcd", 3, false, true, 0, 0, 3, 0},
        FitCase{"WidthThreeFitsAWideAndANarrow", L"\u9577" L"a", 3, false, false, 2, 3, 0, 0},
        FitCase{"WidthTwoCutsTheEllipsis", L"\u9577" L"a", 2, false, true, 0, 0, 2, 0},
        FitCase{"WideCharacterIsWiderThanOneColumn", L"\u9577", 1, false, true, 0, 0, 1, 0},
        FitCase{"ZeroWidthFitsOneColumn", L"\u0301", 1, false, false, 1, 0, 0, 1},
        FitCase{"WidthZeroFitsOnlyNothing", L"\u0301", 0, false, false, 1, 0, 0, 0},
        FitCase{"WidthZeroCutsACharacter", L"a", 0, false, true, 0, 0, 0, 0},
        FitCase{"NegativeWidthCutsEvenAnEmptyLine", L"", -1, false, true, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.Name); });

TEST(FitToColumns, ReadsNoFurtherThanItNeeds)
{
    // Nothing after the first character past the width is read (the sanitizer
    // build would report it): a line may be any length, only its start decides.
    const wchar_t line[] = {L'a', L'b', L'c', L'd', L'e'};
    // The fifth character brings the total to 5, past the width of 4, and settles the cut; the
    // prefix then has 4 - 3 = 1 column. The stated length is far greater than the array's five
    // elements.
    const CColumnFit fit = fitToColumns(line, 1000000, 4, false);
    EXPECT_TRUE(fit.Cut);
    EXPECT_EQ(fit.KeptEnd, 1);
}

TEST(ColumnsOf, AgreesWithCharacterWidthAcrossTheFastPathsEdge)
{
    // The L suffixes give the elements one type, which the braced list needs for its deduction.
    // 0x2FF and 0x300 lie on either side of the first combining mark.
    for (long value : {0x0L, 0x1FL, 0x7FL, 0x9FL, 0xE9L, 0x2FFL, 0x300L, 0x301L, 0x9577L, 0x1F600L, -1L, 0x110000L}) {
        const wchar_t character = static_cast<wchar_t>(value);
        EXPECT_EQ(columnsOf(character), Torvane::ConsoleTools::CharacterWidth(character)) << std::hex << value;
    }
}

} // namespace
