// The progress gauge: the bytes of each Draw (only what changed), and the
// gauge fed by standard input on a pty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
const std::string Reset = "\x1b[m";  // SGR 0: the renderer's shorter way to the default colours
const std::string Bar = "\x1b[30;47m";
const std::string ClearAndHome = "\x1b[2J\x1b[1;1H";

bool barShows(const CScreen& screen, int row, const std::string& label, int filled)
{
    const int width = screen.Columns() - 3;
    return screen.Row(row).find(label) != std::string::npos
        && (filled == 0 ? !(screen.ColorsAt(row, 2) == TorvaneTest::CCellColors{0, 7})
                        : HighlightedExactly(screen, row, 2, filled))
        && (filled >= width || !(screen.ColorsAt(row, 2 + width - 1) == TorvaneTest::CCellColors{0, 7}));
}

// What the bytes between two markers did: the bytes, and the screen they left.
struct CDrawStep {
    std::string Bytes;
    std::vector<std::string> Rows;  // every row, trimmed
};

// Cuts `bytes` at each "|name|" marker and feeds them to an 80 x 24 terminal
// step by step: the step after marker i is steps[i].
std::vector<CDrawStep> stepsOf(const std::string& bytes, const std::vector<std::string>& markers)
{
    CScreen screen(80, 24);
    std::vector<CDrawStep> steps;
    std::size_t at = 0;
    for (std::size_t i = 0; i <= markers.size(); ++i) {
        const std::size_t end = i < markers.size() ? bytes.find("|" + markers[i] + "|", at) : bytes.size();
        if (end == std::string::npos) {
            ADD_FAILURE() << "no marker " << markers[i] << " in " << Printable(bytes);
            return steps;
        }
        CDrawStep step;
        step.Bytes = bytes.substr(at, end - at);
        screen.Feed(step.Bytes);
        for (int row = 0; row < screen.Rows(); ++row) {
            step.Rows.push_back(screen.TrimmedRow(row));
        }
        steps.push_back(step);
        at = i < markers.size() ? end + markers[i].size() + 2 : end;
    }
    return steps;
}

// Outside a terminal the console is 80 x 24: the bar takes columns 2 to 78,
// 77 cells, and the label of up to three characters starts at cell 37. The
// screen renderer writes only the cells that changed, the cheapest way there.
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
        // The first Draw starts from a cleared screen: only what is not blank,
        // a line feed at column 0 being shorter than a cursor move.
        + Default + ClearAndHome + "\n    Copying" + cup(3, 39) + "0%"
        + "|same|"
        // From the end of "0%": back to the row's start and through two blanks.
        + "|41|\r  " + Bar + std::string(31, ' ') + Reset + std::string(6, ' ') + "41%"
        + "|42|" + cup(3, 33) + Bar + " " + Reset + std::string(5, ' ') + "42"
        // "Copying" to "Done": the "o" stays, written through.
        + "|text|" + cup(1, 4) + "Done   "
        + "|close|" + Default + ClearAndHome;
    EXPECT_EQ(Printable(bytes), Printable(expected));

    const std::vector<CDrawStep> steps = stepsOf(bytes, {"open", "same", "41", "42", "text", "close"});
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[1].Rows[1], "    Copying");
    EXPECT_NE(steps[1].Rows[3].find("0%"), std::string::npos);
    EXPECT_EQ(steps[2].Bytes, "") << "the same gauge again writes nothing";
    // A percentage step sends no more than cell by cell with a cursor move
    // for each run of changed cells (66 bytes for 0 to 41, 34 for 41 to 42).
    EXPECT_LE(steps[3].Bytes.size(), 66u);
    EXPECT_LE(steps[4].Bytes.size(), 34u);
    EXPECT_LE(steps[5].Bytes.size(), 20u);
    EXPECT_EQ(steps[4].Rows[3], "  " + std::string(37, ' ') + "42%");
    EXPECT_EQ(steps[5].Rows[1], "    Done");
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(steps[6].Rows[static_cast<std::size_t>(row)], "") << "row " << row << " after the close";
    }
}

TEST(GaugeDrawTest, TheBarIsHighlightedExactlyAsFarAsThePercentage)
{
    const std::string bytes = CaptureStdout([] {
        CProgressGauge gauge(L"Copying");
        gauge.Draw();
        for (const int percent : {41, 42, 99, 100, 3, 0}) {
            std::fputs(("|" + std::to_string(percent) + "|").c_str(), stdout);
            gauge.SetPercent(percent);
            gauge.Draw();
        }
        std::fputs("|close|", stdout);
    });
    std::vector<CDrawStep> steps = stepsOf(bytes, {"41", "42", "99", "100", "3", "0", "close"});
    ASSERT_EQ(steps.size(), 8u);
    steps.pop_back();
    CScreen screen(80, 24);
    const struct {
        const char* label;
        int filled;
    } expected[] = {{"0%", 0}, {"41%", 31}, {"42%", 32}, {"99%", 76}, {"100%", 77}, {"3%", 2}, {"0%", 0}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        screen.Feed(steps[i].Bytes);
        EXPECT_TRUE(barShows(screen, 3, expected[i].label, expected[i].filled)) << "step " << i << "\n" << screen.Dump();
        EXPECT_EQ(screen.TrimmedRow(1), "    Copying") << "step " << i;
    }
}

TEST(GaugeDrawTest, TheLabelOnTheFilledPartIsHighlightedToo)
{
    const std::string bytes = CaptureStdout([] {
        CProgressGauge gauge(L"", 99);
        gauge.Draw();
        std::fputs("|100|", stdout);
        gauge.SetPercent(100);
        gauge.Draw();
        std::fputs("|close|", stdout);
    });
    // 99%: 76 cells filled, the label inside them; 100%: the last cell too,
    // and the label one cell wider to the left, its "%" where it was.
    const std::string at99 = cup(3, 2) + Bar + std::string(37, ' ') + "99%" + std::string(36, ' ') + Reset;
    const std::string to100 = "|100|" + cup(3, 38) + Bar + "100" + cup(3, 78) + " " + Reset;
    EXPECT_NE(bytes.find(at99 + to100), std::string::npos) << Printable(bytes);
    const std::vector<CDrawStep> steps = stepsOf(bytes, {"100", "close"});
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_LE(steps[1].Bytes.size(), 8u + 8 + 3 + 8 + 1 + 8) << "no more than a cursor move a run";
    CScreen screen(80, 24);
    screen.Feed(steps[0].Bytes + steps[1].Bytes);
    EXPECT_TRUE(barShows(screen, 3, "100%", 77)) << screen.Dump();
}

TEST(GaugeDrawTest, TheTextIsCutInDisplayColumnsAndMadeInert)
{
    // 75 columns for the text: 40 wide characters are cut to 36 and "...".
    std::wstring wide(40, L'\u9577');
    const std::string bytes = CaptureStdout([&wide] {
        CProgressGauge gauge(CUnicodeString(wide.c_str()) + L"\nline two\x1b[31m\tend");
        gauge.Draw();
        std::fputs("|close|", stdout);
    });
    // After each double-width character the renderer places the cursor
    // itself, as a terminal's width table may differ from the toolkit's.
    std::string cutWide = "\xe9\x95\xb7";
    for (int i = 1; i < 36; ++i) {
        cutWide += cup(1, 4 + 2 * i) + "\xe9\x95\xb7";
    }
    EXPECT_NE(bytes.find("\n    " + cutWide + cup(1, 76) + "..." + cup(2, 4) + "line two\xef\xbf\xbd[31m end" + cup(4, 39)
                  + "0%"),
        std::string::npos)
        << Printable(bytes);
    CScreen screen(80, 24);
    screen.Feed(bytes.substr(0, bytes.find("|close|")));
    std::string shownWide;
    for (int i = 0; i < 36; ++i) {
        shownWide += "\xe9\x95\xb7";
    }
    EXPECT_EQ(screen.TrimmedRow(1), "    " + shownWide + "...") << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(2), "    line two\xef\xbf\xbd[31m end") << screen.Dump();
    EXPECT_TRUE(barShows(screen, 4, "0%", 0)) << screen.Dump();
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
        Printable(Default + ClearAndHome + "\n    Copying" + cup(3, 2) + Bar + std::string(37, ' ') + "5" + Reset
            + "0%" + Default + ClearAndHome));  // and the close
    CScreen screen(80, 24);
    screen.Feed(bytes.substr(changed + 9, bytes.size() - changed - 9 - (Default + ClearAndHome).size()));
    EXPECT_EQ(screen.TrimmedRow(1), "    Copying") << screen.Dump();
    EXPECT_TRUE(barShows(screen, 3, "50%", 38)) << screen.Dump();
}

// ---- Fed by standard input, on a terminal ----------------------------------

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
