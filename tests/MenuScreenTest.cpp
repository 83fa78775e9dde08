// The menu as a user sees it: run in a pseudo-terminal, read back through a
// terminal emulator.

#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "MenuPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CCellColors;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;

// Keys through a pipe arrive all at once, and the frames they lead to follow
// one another with nothing between them to wait on. Tests that look at a frame
// before the end type on the terminal instead, one key per drawn frame.
CPtyOptions pipedInput(int columns = 80, int rows = 24)
{
    // The options come from TerminalInput, so the size and everything else match the typed tests,
    // and only the route of the input differs.
    CPtyOptions options = TerminalInput(columns, rows);
    options.InputThroughPipe = true;
    return options;
}

// ---- Navigation ----------------------------------------------------------

struct NavigationCase {
    const char* name;
    CArray<CMenuItem> entries;
    // A key that no active entry has, the empty string included, starts the menu on the first
    // active entry.
    const wchar_t* defaultKey;
    std::string keys;  // typed before Enter
    int expected;      // index of the chosen entry
};

CArray<CMenuItem> threeWithAComment()
{
    // The middle entry has an empty key and is therefore inactive, so only indexes 0 and 2 can be
    // selected.
    return Menu({{L"1", L"One"}, {L"", L"a comment"}, {L"3", L"Three"}});
}

CArray<CMenuItem> twenty()
{
    // All twenty entries are active with keys k0 to k19, so the number in a key is also the index
    // a case expects.
    return OneLineMenu(20);
}

// Each case runs the whole menu in its own session and reads the chosen index back as the exit
// code. An expected index thus covers decoding the keys, moving the selection and returning the
// result.
TEST(MenuScreen, TheKeyTableMovesTheSelection)
{
    // A page is 15 single steps over the active entries and goes round the ends. With 20 entries,
    // 9 + 15 = 24 comes to 4 and 0 - 15 comes to 5; with 4 entries, 15 steps leave a remainder of
    // 3, so Page Down from 0 gives 3 and Page Up gives 1. Bytes act one by one, which is why ESC [
    // 1 5 ~ is Home at the 1 and then Page Up at the 5, ending on 5.
    const NavigationCase cases[] = {
        {"Enter at once", threeWithAComment(), L"", "", 0},
        {"Down passes the comment", threeWithAComment(), L"", "B", 2},
        {"Down wraps to the first", threeWithAComment(), L"", "BB", 0},
        {"Up wraps to the last", threeWithAComment(), L"", "A", 2},
        {"Up key sequence", threeWithAComment(), L"3", "\x1b[A", 0},
        {"Down key sequence, application mode", threeWithAComment(), L"", "\x1bOB", 2},
        {"Page Down from 0", twenty(), L"k0", "6", 15},
        {"Page Down from 9 wraps", twenty(), L"k9", "6", 4},
        {"Page Up from 0 wraps", twenty(), L"k0", "5", 5},
        {"Page Down key sequence", twenty(), L"k0", "\x1b[6~", 15},
        {"Page Down on 4 entries moves one back", OneLineMenu(4), L"k0", "6", 3},
        {"Page Up on 4 entries moves one on", OneLineMenu(4), L"k0", "5", 1},
        {"A alone is Up", twenty(), L"k9", "A", 8},
        {"B alone is Down", twenty(), L"k9", "B", 10},
        {"1 alone is Home", twenty(), L"k9", "1", 0},
        {"4 alone is End", twenty(), L"k9", "4", 19},
        {"5 alone is Page Up", twenty(), L"k9", "5", 14},
        {"6 alone is Page Down", twenty(), L"k9", "6", 4},
        {"Home over inactive entries",
            Menu({{L"", L"c"}, {L"", L""}, {L"2", L"x"}, {L"3", L"y"}}), L"3", "\x1b[1~", 2},
        {"End before a trailing separator", Menu({{L"0", L"x"}, {L"1", L"y"}, {L"", L""}}), L"0", "\x1b[4~", 1},
        {"Home then Page Up", twenty(), L"k9", "\x1b[15~", 5},
        {"2 selects nothing, not even the entry with key 2",
            Menu({{L"1", L"One"}, {L"2", L"Two"}, {L"3", L"Three"}}), L"", "2", 0},
        {"lower-case a and b do nothing", twenty(), L"k9", "ab", 9},
        {"Insert, Delete, Left, Right do nothing", twenty(), L"k9", "\x1b[2~\x1b[3~\x1b[D\x1b[C x", 9},
        {"H alone is Home", twenty(), L"k9", "H", 0},
        {"F alone is End", twenty(), L"k9", "F", 19},
        {"Home as xterm sends it", twenty(), L"k9", "\x1b[H", 0},
        {"End as xterm sends it in application mode", twenty(), L"k9", "\x1bOF", 19},
        {"one active entry stays selected", Menu({{L"", L"c"}, {L"k", L"Only"}, {L"", L""}}), L"", "AB1456HF", 1},
    };
    for (const NavigationCase& c : cases) {
        // A fresh session for each case keeps the count of home moves below to this case's output
        // alone.
        CPtySession session(pipedInput());
        session.Start(MenuScenario(L"Navigation", c.entries, c.defaultKey));
        // The keys and Enter go out in a single write, which is enough here because only the
        // result and the number of frames are checked, not a frame in between.
        session.Type(c.keys + "\n");
        // The exit has to come before the count, which includes the home move of the closing
        // clear. Besides one move for each frame there is one before the first frame and one at
        // closing: the key "B" gives 1 + 1 + 1 + 1 = 4.
        EXPECT_EQ(session.WaitForExit(), c.expected) << c.name;
        // One frame for every character before Enter, and one to start with.
        EXPECT_EQ(HomeMoves(session.Output()), 1 + 1 + static_cast<int>(c.keys.size()) + 1) << c.name;
    }
}

// Every form in which terminals send each key, typed on the terminal one key
// at a time: the bar moves on the screen after the key's last byte, with one
// frame for each byte. From the tenth of 20 entries, which all fit.
TEST(MenuScreen, EveryFormOfEveryKeyMovesTheBarOnTheScreen)
{
    struct Step {
        const char* Name;
        std::string Keys;
        // The index after this step, counted from where the step before it ended.
        int Selected;
    };
    // The steps form a chain, so inserting, removing or reordering one changes what the relative
    // steps after it must expect. The four pages at the end go 19 + 15 = 34, which is 14, then 29,
    // which is 9, then 9 - 15 = -6, which is 14, and then -1, which is 19.
    const Step steps[] = {
        {"Up, ESC [ A", "\x1b[A", 8},
        {"Up, ESC O A", "\x1bOA", 7},
        {"Up, typed A", "A", 6},
        {"Down, ESC [ B", "\x1b[B", 7},
        {"Down, ESC O B", "\x1bOB", 8},
        {"Down, typed B", "B", 9},
        {"Home, ESC [ H", "\x1b[H", 0},
        {"End, ESC [ 4 ~", "\x1b[4~", 19},
        {"Home, ESC O H", "\x1bOH", 0},
        {"End, ESC O F", "\x1bOF", 19},
        {"Home, ESC [ 1 ~", "\x1b[1~", 0},
        {"End, ESC [ F", "\x1b[F", 19},
        {"Home, typed H", "H", 0},
        {"End, typed F", "F", 19},
        {"Home, typed 1", "1", 0},
        {"End, typed 4", "4", 19},
        {"Page Down, ESC [ 6 ~", "\x1b[6~", 14},  // 15 steps from 19, round the end
        {"Page Down, typed 6", "6", 9},
        {"Page Up, ESC [ 5 ~", "\x1b[5~", 14},
        {"Page Up, typed 5", "5", 19},
    };
    CPtySession session(TerminalInput());
    session.Start(MenuScenario(L"Keys", twenty(), L"k9"));
    // The first frame is drawn before any key, so the count starts at 1.
    int frames = 1;
    ASSERT_TRUE(WaitForFrames(session, frames));
    int selected = 9;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // Each key is held back until the menu reads for one, so that keys and frames stay in
        // step.
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type(step.Keys);
        // Bytes that move nothing still cause a frame: ESC [ 4 ~ adds four, though only the 4
        // changes the selection.
        frames += static_cast<int>(step.Keys.size());
        // Waiting for the frame of the last byte means the screen is examined after the whole
        // sequence and not halfway through it.
        ASSERT_TRUE(WaitForFrames(session, frames)) << session.Screen().Dump();
        EXPECT_EQ(HomeMoves(session.Output()), frames + 1) << "one frame for each byte";
        const CScreen& screen = session.Screen();
        // The bar is as long as the text, so it differs between "Entry 8" with 7 columns and
        // "Entry 19" with 8.
        const int length = static_cast<int>(("Entry " + std::to_string(step.Selected)).size());
        // Entries start on row 3, and all twenty fit on rows 3 to 22, so the window does not
        // scroll and the row is simply 3 plus the index.
        ExpectColors(screen, 3 + step.Selected, 2, length, BarCell, "the selected entry");
        // A step that stays on its entry has no old bar to look for, and this check would
        // contradict the one just made.
        if (selected != step.Selected) {
            ExpectColors(screen, 3 + selected, 0, 80, DefaultCell, "the entry selected before");
        }
        selected = step.Selected;
    }
    session.Type("\r");
    // The last step left the selection on 19, and Enter returns it unchanged.
    EXPECT_EQ(session.WaitForExit(), 19);
}

// ---- Window and layout ---------------------------------------------------

TEST(MenuScreen, ThirtyEntriesOn80x24ShowTheSelectionOnTheLastRow)
{
    CPtySession session(TerminalInput());
    // Rows 3 to 23 hold 21 entries. With index 25 selected the window shows entries 5 to 25, which
    // puts the selection at the bottom.
    session.Start(MenuScenario(L"Thirty", OneLineMenu(30), L"k25"));
    ASSERT_TRUE(WaitForFrames(session, 1));
    // The reference is read again after the next key and then shows the second frame.
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(0), "");
    // The full row is compared: 4 blanks, 6 letters of the caption and 70 blanks make 80 columns.
    EXPECT_EQ(screen.Row(1), "    Thirty" + Spaces(70));
    EXPECT_EQ(screen.TrimmedRow(2), "");
    for (int row = 3; row <= 23; ++row) {
        // Row 3 shows entry 5 and row 23 shows entry 25, hence the offset of 2.
        EXPECT_EQ(screen.TrimmedRow(row), "  Entry " + std::to_string(row + 2)) << screen.Dump();
    }
    ExpectColors(screen, 23, 2, 8, BarCell, "the selected text");
    ExpectColors(screen, 23, 10, 70, DefaultCell, "the filling after it");
    ExpectColors(screen, 22, 0, 80, DefaultCell, "the row above");
    // A finished frame leaves the cursor in the top left corner, not behind the last text written.
    EXPECT_EQ(screen.Cursor().Row, 0);
    EXPECT_EQ(screen.Cursor().Column, 0);

    // With index 24 selected the window becomes entries 4 to 24, so the bar stays on row 23 while
    // the texts move down.
    session.Type("A");  // the window follows the selection up by one entry
    ASSERT_TRUE(WaitForFrames(session, 2));
    EXPECT_EQ(screen.TrimmedRow(3), "  Entry 4") << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(23), "  Entry 24");
    ExpectColors(screen, 23, 2, 8, BarCell, "the selected text after Up");
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 24);
}

TEST(MenuScreen, EveryLineOfASelectedEntryIsHighlightedAsFarAsItsText)
{
    // The line feeds give the second entry three rows, 4 to 6, which pushes the separator to row 7
    // and the comment to row 8.
    const CArray<CMenuItem> entries = Menu({{L"1", L"First"}, {L"2", L"Alpha\nBe\nGamma ray"}, {L"", L""},
        {L"", L"-- a comment --"}});
    CPtySession session(TerminalInput());
    session.Start(MenuScenario(L"Lines", entries, L"2"));
    ASSERT_TRUE(WaitForFrames(session, 1));
    const CScreen& screen = session.Screen();
    const std::vector<std::string> expectedRows = {"", "    Lines", "", "  First", "  Alpha", "  Be", "  Gamma ray", "",
        "  -- a comment --", ""};
    for (int row = 0; row < static_cast<int>(expectedRows.size()); ++row) {
        EXPECT_EQ(screen.TrimmedRow(row), expectedRows[static_cast<std::size_t>(row)]) << screen.Dump();
    }
    ExpectColors(screen, 3, 0, 80, DefaultCell, "the unselected entry");
    ExpectColors(screen, 4, 2, 5, BarCell, "Alpha");
    ExpectColors(screen, 4, 7, 73, DefaultCell, "after Alpha");
    // The bar is measured line by line: "Be" has 2 columns although its neighbours are longer, and
    // the default colours take over from column 4.
    ExpectColors(screen, 5, 2, 2, BarCell, "Be");
    ExpectColors(screen, 5, 4, 76, DefaultCell, "after Be");
    ExpectColors(screen, 6, 2, 9, BarCell, "Gamma ray");
    ExpectColors(screen, 6, 11, 69, DefaultCell, "after Gamma ray");
    ExpectColors(screen, 7, 0, 80, DefaultCell, "the separator");
    session.Type("\n");
    // The result counts entries, not rows, so a choice covering three rows still gives 1.
    EXPECT_EQ(session.WaitForExit(), 1);
}

TEST(MenuScreen, LongEntriesWrapAtTheLineWidthAndTheLastColumnStaysBlank)
{
    // An 80-column console leaves 77 for text, after 2 columns of indent and the blank last one.
    // The 100 characters split into 77 and 23, and the change from a to b at 60 shows that the
    // order is kept.
    const std::string hundred = std::string(60, 'a') + std::string(40, 'b');
    const std::string exact(77, 'e');
    // The temporary wide strings live until the end of this statement, so the pointers from
    // c_str() stay valid while Menu runs.
    const CArray<CMenuItem> entries = Menu({{L"1", std::wstring(hundred.begin(), hundred.end()).c_str()},
        {L"2", std::wstring(exact.begin(), exact.end()).c_str()}, {L"3", L"last"}});
    CPtySession session(TerminalInput());
    session.Start(MenuScenario(L"Wrap", entries, L"2"));
    ASSERT_TRUE(WaitForFrames(session, 1));
    const CScreen& screen = session.Screen();
    // Row is used instead of TrimmedRow so that the blank in column 79 is part of the comparison.
    EXPECT_EQ(screen.Row(3), "  " + hundred.substr(0, 77) + " ") << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(4), "  " + hundred.substr(77));  // 23 characters, no "..."
    EXPECT_EQ(screen.Row(5), "  " + exact + " ");
    EXPECT_EQ(screen.TrimmedRow(6), "");  // the empty line after a line of exactly the width
    EXPECT_EQ(screen.TrimmedRow(7), "  last");
    ExpectColors(screen, 5, 2, 77, BarCell, "the selected line of exactly the width");
    ExpectColors(screen, 6, 0, 80, DefaultCell, "its empty line");
    // This includes row 5, where the bar runs up to column 78 and must stop there.
    for (int row = 3; row < 24; ++row) {
        ExpectColors(screen, row, 79, 1, DefaultCell, "the last column");
    }
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 1);
}

// ---- Closing --------------------------------------------------------------

TEST(MenuScreen, EnterThroughTheTerminalChoosesAndLeavesTheTerminalAsItWas)
{
    CPtySession session;  // keys typed on the terminal itself
    session.Start(MenuScenario(L"Close", Menu({{L"one", L"One"}, {L"two", L"Two"}}), L""));
    ASSERT_TRUE(WaitForFrames(session, 1));
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("B");
    ASSERT_TRUE(WaitForFrames(session, 2));
    ExpectColors(session.Screen(), 4, 2, 3, BarCell, "Two after Down");
    session.Type("\r");  // Enter: the terminal turns it into a line feed
    EXPECT_EQ(session.WaitForExit(), 1);

    const CScreen& screen = session.Screen();
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(screen.TrimmedRow(row), "") << screen.Dump();
    }
    EXPECT_EQ(screen.Cursor().Row, 0);
    EXPECT_EQ(screen.Cursor().Column, 0);
    // The default colours are in effect: the closing ends with them and the clear.
    const std::string& output = session.Output();
    // The comparison takes exactly the last 18 bytes, 8 for the colours and 10 for the clear and
    // home, so anything written after them makes it fail.
    EXPECT_EQ(output.substr(output.size() - DefaultColors.size() - ClearAndHome.size()), DefaultColors + ClearAndHome);
    // Line mode, echo and the carriage-return translation, as a new terminal has them.
    const termios after = session.Modes();
    // All three bits must be set; the mask leaves the other local modes out of the comparison.
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
    EXPECT_NE(after.c_iflag & ICRNL, 0u);
}

// With input translation off (stty -icrnl, some serial lines) Enter arrives as
// a carriage return, and chooses as a line feed does.
TEST(MenuScreen, EnterAsACarriageReturnTheTerminalKeepsChooses)
{
    CPtySession session;
    // The callable runs with the pseudo-terminal as standard input. It changes the mode first and
    // only then calls the scenario that MenuScenario returns, so the menu starts with the
    // translation already off.
    session.Start([] {
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        // Only this one bit is cleared, and the other input modes keep the values just read.
        modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        return MenuScenario(L"No translation", Menu({{L"one", L"One"}, {L"two", L"Two"}}), L"")();
    });
    ASSERT_TRUE(WaitForFrames(session, 1));
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("B");
    ASSERT_TRUE(WaitForFrames(session, 2));
    ExpectColors(session.Screen(), 4, 2, 3, BarCell, "Two after Down");
    // The carriage return now reaches the menu as it is, so the menu itself has to take it for
    // Enter.
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 1);
    EXPECT_EQ(session.Modes().c_iflag & ICRNL, 0u) << "the menu leaves the input translation alone";
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(session.Screen().TrimmedRow(row), "") << session.Screen().Dump();
    }
}

TEST(MenuScreen, EndOfInputClosesTheMenuWithNothingChosen)
{
    CPtySession session(pipedInput());
    session.Start(MenuScenario(L"Input ends", OneLineMenu(3), L"k1"));
    // No Enter follows, so the selection has moved to index 2 when the input ends, and that index
    // must not be returned.
    session.Type("B");
    session.CloseInput();
    EXPECT_EQ(session.WaitForExit(), NothingChosen);
    // One move before the first frame, two frames (the start and the one after B) and one at
    // closing.
    EXPECT_EQ(HomeMoves(session.Output()), 1 + 2 + 1);
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(session.Screen().TrimmedRow(row), "") << session.Screen().Dump();
    }
}

// ---- Internal errors ------------------------------------------------------

TEST(MenuScreen, AMenuWithoutChoicesDrawsNothingAndReadsNoKey)
{
    struct Case {
        const char* name;
        CArray<CMenuItem> entries;
        // How many internal errors the call reports, passed back as the exit code.
        int reports;
    };
    const Case cases[] = {{"empty", CArray<CMenuItem>(), 2}, {"comments only", Menu({{L"", L"c"}, {L"", L""}}), 1}};
    for (const Case& c : cases) {
        CPtySession session(pipedInput());
        session.Start([&c] {
            // The recorder must exist before ShowMenu is called: it lets the reports return, where
            // the default report would throw.
            CReportRecorder reports;
            CArray<CMenuItem> entries = c.entries;
            const CUnicodeString result = ShowMenu(L"Caption", entries, L"");
            // Reading B here shows that ShowMenu took nothing from the input, since B is the first
            // byte typed.
            const bool keysUntouched = std::getchar() == 'B';
            // 100 stands apart from the expected counts of 1 and 2, so a wrong result or a
            // consumed key cannot pass for a number of reports.
            return result.IsEmpty() && keysUntouched ? static_cast<int>(reports.Lines().size()) : 100;
        });
        session.Type("B\n");
        EXPECT_EQ(session.WaitForExit(), c.reports) << c.name;
        // The output is empty to the byte: neither the caption nor a clear is written.
        EXPECT_EQ(session.Output(), "") << c.name;
    }
}

TEST(MenuScreen, OnAConsoleOfThreeColumnsNoEntryTextIsWritten)
{
    // A line width of 0: every line is too long to cut, which is reported.
    CPtySession session(TerminalInput(3, 8));
    session.Start(NarrowMenuScenario(Menu({{L"1", L"ab"}, {L"2", L"cd"}})));
    ASSERT_TRUE(WaitForFrames(session, 1));
    for (int row = 3; row < 8; ++row) {
        EXPECT_EQ(session.Screen().TrimmedRow(row), "") << session.Screen().Dump();
    }
    // Enter still chooses the first entry, although none of its text could be shown.
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MenuScreen, OnAConsoleWithoutWindowRowsOnlyTheCaptionIsDrawn)
{
    // Entries begin on row 3, so 3 rows leave a window of 0 and 2 rows one of -1; both must draw
    // no entry.
    for (int rows : {3, 2}) {
        CPtySession session(TerminalInput(20, rows));
        session.Start(MenuScenario(L"Cap", OneLineMenu(4), L"k2"));
        ASSERT_TRUE(WaitForFrames(session, 1)) << rows << " rows";
        session.Type("B");
        ASSERT_TRUE(WaitForFrames(session, 2)) << rows << " rows";
        EXPECT_EQ(session.Screen().TrimmedRow(1), "    Cap") << session.Screen().Dump();
        // The raw output is searched because text that was written and then overwritten would no
        // longer be on the screen.
        EXPECT_EQ(session.Output().find("Entry"), std::string::npos) << rows << " rows";
        session.Type("\n");
        // The selection moves without a visible window: from 2, one Down gives 3.
        EXPECT_EQ(session.WaitForExit(), 3) << rows << " rows";
    }
}

} // namespace
