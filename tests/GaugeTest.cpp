// The progress gauge: the bytes of each Draw (only what changed), and the
// gauge fed by standard input on a pty.
#include <gtest/gtest.h>

#include <string>

#include "CaptureStdout.h"
#include "DialogPtyHelpers.h"
#include "Torvane/ProgressGauge.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CaptureStdout;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;

std::string cup(int row, int column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

const std::string Default = "\x1b[39;49m";
const std::string Bar = "\x1b[30;47m";
const std::string ClearAndHome = "\x1b[2J\x1b[1;1H";

// Outside a terminal the console is 80 x 24: the bar takes columns 2 to 78,
// 77 cells, and the label of up to three characters starts at cell 37.
TEST(GaugeDrawTest, EachDrawWritesOnlyTheCellsThatChanged)
{
    const std::string bytes = CaptureStdout([] {
        CProgressGauge gauge(L"Copying");
        std::fputs("|open|", stdout);
        gauge.Draw();
        std::fputs("|same|", stdout);
        gauge.Draw();
        std::fputs("|41|", stdout);
        gauge.SetPercent(41);  // 31 cells filled
        gauge.Draw();
        std::fputs("|42|", stdout);
        gauge.SetPercent(42);  // 32 cells
        gauge.Draw();
        std::fputs("|text|", stdout);
        gauge.SetText(L"Done");
        gauge.Draw();
        std::fputs("|close|", stdout);
    });
    const std::string expected = Default + ClearAndHome + "|open|"
        // The first Draw starts from a cleared screen: only what is not blank.
        + Default + ClearAndHome + cup(1, 4) + "Copying" + cup(3, 39) + "0%"
        + "|same|"
        + "|41|" + cup(3, 2) + Bar + std::string(31, ' ') + cup(3, 39) + Default + "41%"
        + "|42|" + cup(3, 33) + Bar + " " + cup(3, 40) + Default + "2"
        // "Copying" to "Done": the "o" stays.
        + "|text|" + cup(1, 4) + "D" + cup(1, 6) + "ne   "
        + "|close|" + Default + ClearAndHome;
    EXPECT_EQ(Printable(bytes), Printable(expected));
}

TEST(GaugeDrawTest, TheLabelOnTheFilledPartIsHighlightedToo)
{
    const std::string bytes = CaptureStdout([] {
        CProgressGauge gauge(L"", 99);
        gauge.Draw();
        std::fputs("|100|", stdout);
        gauge.SetPercent(100);
        gauge.Draw();
    });
    // 99%: 76 cells filled, the label inside them; 100%: the last cell too,
    // and the label one cell wider to the left, its "%" where it was.
    const std::string at99 = cup(3, 2) + Bar + std::string(37, ' ') + "99%" + std::string(36, ' ') + Default;
    const std::string to100 = "|100|" + cup(3, 38) + Bar + "100" + cup(3, 78) + " " + Default;
    EXPECT_NE(bytes.find(at99 + to100), std::string::npos) << Printable(bytes);
}

TEST(GaugeDrawTest, TheTextIsCutInDisplayColumnsAndMadeInert)
{
    // 75 columns for the text: 40 wide characters are cut to 36 and "...".
    std::wstring wide(40, L'\u9577');
    const std::string bytes = CaptureStdout([&wide] {
        CProgressGauge gauge(CUnicodeString(wide.c_str()) + L"\nline two\x1b[31m\tend");
        gauge.Draw();
    });
    std::string cutWide;
    for (int i = 0; i < 36; ++i) {
        cutWide += "\xe9\x95\xb7";
    }
    EXPECT_NE(bytes.find(cup(1, 4) + cutWide + "..." + cup(2, 4) + "line two\xef\xbf\xbd[31m end" + cup(4, 39) + "0%"),
        std::string::npos)
        << Printable(bytes);
}

TEST(GaugeDrawTest, AfterATerminalChangeEverythingIsDrawnAgain)
{
    const std::string bytes = CaptureStdout([] {
        CProgressGauge gauge(L"Copying", 50);
        gauge.Draw();
        std::fputs("|changed|", stdout);
        gauge.TerminalChanged();
        gauge.Draw();
    });
    const std::size_t changed = bytes.find("|changed|");
    ASSERT_NE(changed, std::string::npos);
    EXPECT_EQ(Printable(bytes.substr(changed + 9)),
        // 38 cells filled: the label's "5" on the bar, "0%" after it.
        Printable(Default + ClearAndHome + cup(1, 4) + "Copying" + cup(3, 2) + Bar + std::string(37, ' ') + "5" + Default
            + "0%" + Default + ClearAndHome));  // and the close
}

// ---- Fed by standard input, on a terminal ----------------------------------

bool barShows(const CScreen& screen, int row, const std::string& label, int filled)
{
    const int width = screen.Columns() - 3;
    return screen.Row(row).find(label) != std::string::npos
        && (filled == 0 ? !(screen.ColorsAt(row, 2) == TorvaneTest::CCellColors{0, 7})
                        : HighlightedExactly(screen, row, 2, filled))
        && (filled >= width || !(screen.ColorsAt(row, 2 + width - 1) == TorvaneTest::CCellColors{0, 7}));
}

TEST(GaugeTest, FollowsItsInputAndTheTerminalsSize)
{
    CDialogRun run([] { return std::string(StatusName(ShowProgressGauge(L"Copying"))); }, CPtyOptions{80, 24, true});
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(1) == "    Copying" && barShows(screen, 3, "0%", 0);
    })) << run.Screen().Dump();
    run.Session().Type("10\n");
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) { return barShows(screen, 3, "10%", 7); }))
        << run.Screen().Dump();
    run.Session().Type("Copying the second file\n55\n");
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(1) == "    Copying the second file" && barShows(screen, 3, "55%", 42);
    })) << run.Screen().Dump();
    EXPECT_EQ(run.Session().Modes().c_lflag & ECHO, 0u) << "typed keys do not spoil the bar";
    // A resize: drawn again for 40 columns, with no input.
    run.Session().Resize(40, 10);
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.Columns() == 40 && screen.TrimmedRow(1) == "    Copying the second file"
            && barShows(screen, 3, "55%", 20);
    })) << run.Screen().Dump();
    run.Session().Resize(80, 24);
    run.Session().Type("100");  // the last line needs no line feed
    run.Session().CloseInput();
    run.ExpectResult("chosen");
}

TEST(GaugeTest, ATerminalTooSmallShowsNothing)
{
    CDialogRun run([] { return std::string(StatusName(ShowProgressGauge(L"Copying"))); }, CPtyOptions{9, 24, true});
    run.Session().Type("50\n");
    run.Session().CloseInput();
    ASSERT_TRUE(run.Session().WaitForExit() == 0);
    EXPECT_EQ(run.Session().Output().find("Copying"), std::string::npos) << Printable(run.Session().Output());
    EXPECT_EQ(run.Session().Output().find("50%"), std::string::npos);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
