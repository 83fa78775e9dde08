// Cursor, screen and colour control: the exact bytes written, and what a
// terminal makes of them.
#include <gtest/gtest.h>

#include <climits>

#include <cstdio>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "TerminalLayer.h"
#include "Kestrum/Exceptions.h"
#include "RecordedInternalErrors.h"
#include "Screen.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CaptureStdout;
using TorvaneTest::CCellColors;
using TorvaneTest::CInternalErrorReport;
using TorvaneTest::CRecordedInternalErrors;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;

// The source path and line that a bad colour is reported with. Both are compared exactly, so a
// change of the reported line number has to be repeated here and in the test of the default
// handler.
const CInternalErrorReport BadColor{L"Src/ConsoleTools.Unix", 139};

// Gives the enumeration a value that none of its names stands for, to reach the error path.
TConsoleColor outOfRange(int value)
{
    return static_cast<TConsoleColor>(value);
}

TEST(ClearScreenTest, ErasesTheDisplayAndGoesHome)
{
    EXPECT_EQ(Printable(CaptureStdout([] { ClearScreen(); })), Printable("\x1b[2J\x1b[1;1H"));
}

TEST(ClearScreenTest, LeavesABlankScreenWithTheCursorTopLeft)
{
    CScreen screen(20, 4);
    // Leaves text on two rows and the cursor away from the corner, so that both the erase and the
    // move home have something to do.
    screen.Feed("first\r\nsecond\x1b[3;7H");
    screen.Feed(CaptureStdout([] { ClearScreen(); }));
    for (int row = 0; row < screen.Rows(); ++row) {
        EXPECT_EQ(screen.TrimmedRow(row), "") << screen.Dump();
    }
    EXPECT_EQ(screen.Cursor().Row, 0);
    EXPECT_EQ(screen.Cursor().Column, 0);
}

TEST(ClearScreenTest, KeepsTheColoursInEffect)
{
    CScreen screen(20, 4);
    screen.Feed(CaptureStdout([] {
        SetConsoleColor(CC_Black, CC_White);
        ClearScreen();
        std::printf("x");
    }));
    EXPECT_EQ(screen.TrimmedRow(0), "x") << screen.Dump();
    // Palette entry 0 on 7, black on white: the erase in between must not reset what
    // SetConsoleColor set.
    EXPECT_EQ(screen.ColorsAt(0, 0), (CCellColors{0, 7}));
}

TEST(MoveConsoleCursorTest, CountsFromOneAndFormatsSignedNumbers)
{
    // Arguments count from 0 and the sequence counts from 1, so (1, 4) becomes 2;5. Negative
    // values are not clamped: -5 becomes -4. INT_MAX gives 2147483648, which no longer fits in a
    // 32-bit int, so the addition has to be done in a wider type.
    struct {
        int Row;
        int Column;
        const char* Expected;
    } const cases[] = {
        {0, 0, "\x1b[1;1H"},
        {1, 4, "\x1b[2;5H"},
        {23, 79, "\x1b[24;80H"},
        {-1, -5, "\x1b[0;-4H"},
        {-3, 0, "\x1b[-2;1H"},
        {1234567, 10, "\x1b[1234568;11H"},
        {INT_MIN, INT_MAX, "\x1b[-2147483647;2147483648H"},  // no overflow at the ends of int
    };
    for (const auto& move : cases) {
        SCOPED_TRACE(testing::Message() << "MoveConsoleCursor(" << move.Row << ", " << move.Column << ")");
        EXPECT_EQ(Printable(CaptureStdout([&] { MoveConsoleCursor(move.Row, move.Column); })),
            Printable(move.Expected));
    }
}

TEST(MoveConsoleCursorTest, PutsTheCursorOnTheGivenRowAndColumn)
{
    CScreen screen(20, 5);
    screen.Feed(CaptureStdout([] {
        MoveConsoleCursor(1, 4);
        std::printf("*");
    }));
    EXPECT_EQ(screen.TrimmedRow(1), "    *") << screen.Dump();
    EXPECT_EQ(screen.Cursor().Row, 1);
    // The star went to column 4, counted from 0, and moved the cursor one further.
    EXPECT_EQ(screen.Cursor().Column, 5);
}

struct CColorCase {
    TConsoleColor Color;
    const char* Name;
    int ForegroundCode;
    int BackgroundCode;
    int PaletteIndex;  // what the terminal shows
};

// The background code is the foreground code plus 10, and for the eight named colours the palette
// index is the foreground code minus 30: CC_Blue is 34, 44 and 4. The default has no palette entry
// and uses 39 and 49. Both the test of the bytes and the test of the shown colours run over this
// table.
const CColorCase colorCases[] = {
    {CC_Black, "CC_Black", 30, 40, 0},
    {CC_Blue, "CC_Blue", 34, 44, 4},
    {CC_Green, "CC_Green", 32, 42, 2},
    {CC_Cyan, "CC_Cyan", 36, 46, 6},
    {CC_Red, "CC_Red", 31, 41, 1},
    {CC_Magenta, "CC_Magenta", 35, 45, 5},
    {CC_Yellow, "CC_Yellow", 33, 43, 3},
    {CC_White, "CC_White", 37, 47, 7},
    {CC_Default, "CC_Default", 39, 49, CCellColors::Default},
};

std::string sgr(int foregroundCode, int backgroundCode)
{
    return "\x1b[" + std::to_string(foregroundCode) + ";" + std::to_string(backgroundCode) + "m";
}

TEST(SetConsoleColorTest, WritesEachColoursCodeAsForegroundAndAsBackground)
{
    // Records reports instead of raising, so the check at the end can show that no valid colour
    // was taken for a bad one.
    CRecordedInternalErrors errors;
    for (const CColorCase& color : colorCases) {
        SCOPED_TRACE(color.Name);
        EXPECT_EQ(Printable(CaptureStdout([&] { SetConsoleColor(color.Color, CC_Default); })),
            Printable(sgr(color.ForegroundCode, 49)));
        EXPECT_EQ(Printable(CaptureStdout([&] { SetConsoleColor(CC_Default, color.Color); })),
            Printable(sgr(39, color.BackgroundCode)));
    }
    EXPECT_TRUE(errors.Reports().empty());
}

TEST(SetConsoleColorTest, WritesForegroundFirstThenBackground)
{
    struct {
        TConsoleColor Foreground;
        TConsoleColor Background;
        const char* Expected;
    } const cases[] = {
        {CC_Default, CC_Default, "\x1b[39;49m"},
        {CC_Black, CC_White, "\x1b[30;47m"},
        {CC_Blue, CC_Yellow, "\x1b[34;43m"},
        {CC_Red, CC_Cyan, "\x1b[31;46m"},
    };
    for (const auto& pair : cases) {
        // Skips the escape character, so that the trace shows readable text such as "[30;47m".
        SCOPED_TRACE(pair.Expected + 1);
        EXPECT_EQ(Printable(CaptureStdout([&] { SetConsoleColor(pair.Foreground, pair.Background); })),
            Printable(pair.Expected));
    }
}

TEST(SetConsoleColorTest, TheTerminalShowsTheNamedColour)
{
    for (const CColorCase& foreground : colorCases) {
        for (const CColorCase& background : colorCases) {
            SCOPED_TRACE(testing::Message() << foreground.Name << " on " << background.Name);
            // A new screen for each of the 81 pairs, so no colour is left over from the pair
            // before.
            CScreen screen(4, 1);
            screen.Feed(CaptureStdout([&] {
                SetConsoleColor(foreground.Color, background.Color);
                std::printf("X");
            }));
            EXPECT_EQ(screen.ColorsAt(0, 0), (CCellColors{foreground.PaletteIndex, background.PaletteIndex}));
        }
    }
}

struct CBadColorCase {
    const char* Name;
    TConsoleColor Foreground;
    TConsoleColor Background;
    const char* Expected;
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the
// structure.
void PrintTo(const CBadColorCase& example, std::ostream* os)
{
    *os << example.Name;
}

class SetConsoleColorBadColourTest : public testing::TestWithParam<CBadColorCase> {};

TEST_P(SetConsoleColorBadColourTest, IsReportedOnceAndBlackStandsIn)
{
    const CBadColorCase& colors = GetParam();
    // While this object is in place a report does not raise, so SetConsoleColor goes on and writes
    // its sequence with the substitute colour.
    CRecordedInternalErrors errors;
    EXPECT_EQ(Printable(CaptureStdout([&] { SetConsoleColor(colors.Foreground, colors.Background); })),
        Printable(colors.Expected));
    EXPECT_EQ(errors.Reports(), std::vector<CInternalErrorReport>{BadColor});
}

// One bad value lies above the range and one below it, each in a different position, while the
// valid partner keeps its own code: 33 stays next to the substituted 40. The names become part of
// the test names, so they may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, SetConsoleColorBadColourTest,
    testing::Values(
        CBadColorCase{"Foreground", outOfRange(9), CC_Default, "\x1b[30;49m"},
        CBadColorCase{"Background", CC_Yellow, outOfRange(-1), "\x1b[33;40m"}),
    [](const testing::TestParamInfo<CBadColorCase>& info) { return std::string(info.param.Name); });

TEST(SetConsoleColorTest, TwoBadColoursGiveTwoReports)
{
    CRecordedInternalErrors errors;
    EXPECT_EQ(Printable(CaptureStdout([] { SetConsoleColor(outOfRange(9), outOfRange(1000)); })),
        Printable("\x1b[30;40m"));
    // Foreground and background are checked separately: the first report does not keep the second
    // from being made.
    EXPECT_EQ(errors.Reports(), (std::vector<CInternalErrorReport>{BadColor, BadColor}));
}

TEST(SetConsoleColorTest, WithTheDefaultHandlerABadColourRaisesAndWritesNothing)
{
    std::wstring sourcePath;
    int line = 0;
    const std::string written = CaptureStdout([&] {
        // Caught inside the lambda, so CaptureStdout returns normally and its result can be
        // checked.
        try {
            SetConsoleColor(outOfRange(9), CC_Default);
            ADD_FAILURE() << "no CInternalError was raised";
        } catch (const Kestrum::CInternalError& error) {
            sourcePath = error.SourcePath();
            line = error.Line();
        }
    });
    EXPECT_EQ(sourcePath, L"Src/ConsoleTools.Unix");
    EXPECT_EQ(line, 139);
    // The bad colour is found before the first byte goes out, so no half sequence reaches the
    // terminal when the error is raised.
    EXPECT_EQ(Printable(written), "");
}

TEST(GetColorCodeTest, AnOutOfRangeValueIsReportedAndGivesZero)
{
    CRecordedInternalErrors errors;
    // The 0 explains the substitute: added to the bases 30 and 40 it gives black, as the tests
    // above expect.
    EXPECT_EQ(getColorCode(outOfRange(9)), 0);
    EXPECT_EQ(getColorCode(outOfRange(-2)), 0);
    EXPECT_EQ(errors.Reports(), (std::vector<CInternalErrorReport>{BadColor, BadColor}));
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
