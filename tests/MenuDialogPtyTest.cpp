// ShowMenuDialog as a user sees it: whole keys, Escape, the timeout, the
// frames ShowMenu draws, a resize, and the terminal left as found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "DialogPtyHelpers.h"
#include "MenuPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "Torvane/Dialogs.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using MenuTest::Menu;
using MenuTest::OneLineMenu;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CScreen;

// Drives ShowMenuDialog through a pseudo terminal and checks the result string, the drawn frames
// and the terminal modes. The table of keys compares results alone. The frame tests write a screen
// and its highlighted cells as text, so that the frames of ShowMenu and of the dialog can be
// compared after the same moves. Keys that depend on what is shown are typed after a wait for that
// screen, since otherwise they could reach the menu too early. The last test calls the dialog in
// the test process itself, because it must fail without drawing.
std::string menuResult(const CMenuDialogResult& result)
{
    return std::string(StatusName(result.Status)) + " [" + Utf8Of(result.Key) + "]";
}

std::function<std::string()> menuDialog(const CArray<CMenuItem>& entries, const CMenuDialogOptions& options = {})
{
    // Copies the entries and the options, because the closure runs after the arguments of
    // menuDialog may be gone.
    return [menu = entries, options] { return menuResult(ShowMenuDialog(L"Pick one", menu, options)); };
}

CMenuDialogOptions withDefault(const wchar_t* key, int timeout = -1)
{
    CMenuDialogOptions options;
    options.DefaultKey = key;
    options.TimeoutMilliseconds = timeout;
    return options;
}

// Each case owns its entries, and an empty DefaultKey means that the selection begins on the first
// entry with a key.
struct CMenuKeysCase {
    const char* Name;
    CArray<CMenuItem> Entries;
    const wchar_t* DefaultKey;
    std::string Keys;
    std::string Result;
};

// The comment stands between the two entries with keys, so a move from one to the other has to
// pass it.
CArray<CMenuItem> threeWithAComment()
{
    return Menu({{L"1", L"One"}, {L"", L"a comment"}, {L"3", L"Three"}});
}

TEST(MenuDialogTest, WholeKeysMoveTheSelectionAndEndTheMenu)
{
    // In 24 rows the entries have rows 3 to 23, which is 21, so Page Down goes from k0 to k21 and
    // Page Up from k30 to k9. From k9 of 20 entries a page would pass the end and stops at k19.
    // Ctrl-N twice and Ctrl-P once go from k2 to k4 and back to k3. A, B, F and H are also the
    // last bytes of the arrow, End and Home sequences; typed alone they must not move the
    // selection. With "aa" the first letter goes from "apple" to "avocado" and the second round to
    // "apple".
    const CMenuKeysCase cases[] = {
        {"Enter at once", threeWithAComment(), L"", "\r", "chosen [1]"},
        {"Down passes the comment", threeWithAComment(), L"", "\x1b[B\r", "chosen [3]"},
        {"Down wraps", threeWithAComment(), L"", "\x1b[B\x1b[B\r", "chosen [1]"},
        {"Up wraps, application mode", threeWithAComment(), L"", "\x1bOA\r", "chosen [3]"},
        {"End as xterm sends it", OneLineMenu(20), L"", "\x1b[F\r", "chosen [k19]"},
        {"Home as xterm sends it", OneLineMenu(20), L"k9", "\x1b[H\r", "chosen [k0]"},
        {"Home as tmux sends it", OneLineMenu(20), L"k9", "\x1b[1~\r", "chosen [k0]"},
        {"End as rxvt sends it", OneLineMenu(20), L"k9", "\x1b[8~\r", "chosen [k19]"},
        {"Page Down stops at the end", OneLineMenu(20), L"k9", "\x1b[6~\r", "chosen [k19]"},
        {"Page Down by the window's 21 rows", OneLineMenu(40), L"k0", "\x1b[6~\r", "chosen [k21]"},
        {"Page Up by the window's 21 rows", OneLineMenu(40), L"k30", "\x1b[5~\r", "chosen [k9]"},
        {"Page Up stops at the start", OneLineMenu(20), L"k5", "\x1b[5~\r", "chosen [k0]"},
        {"Page Down passes a comment", Menu({{L"1", L"One"}, {L"", L"a comment"}}), L"1", "\x1b[6~\r",
            "chosen [1]"},
        {"Ctrl-N and Ctrl-P as Down and Up", OneLineMenu(5), L"k2", "\x0e\x0e\x10\r", "chosen [k3]"},
        {"typed A, B, F and H are letters", OneLineMenu(20), L"k9", "ABFH\r", "chosen [k9]"},
        {"a typed character goes to the next key that begins with it",
            Menu({{L"apple", L"Apple"}, {L"banana", L"Banana"}, {L"avocado", L"Avocado"}}), L"", "aa\r",
            "chosen [apple]"},
        {"a typed character goes round the end",
            Menu({{L"apple", L"Apple"}, {L"banana", L"Banana"}, {L"avocado", L"Avocado"}}), L"avocado", "a\r",
            "chosen [apple]"},
        {"a character no key begins with does nothing", threeWithAComment(), L"3", "x\r", "chosen [3]"},
        {"Left, Right, Insert, Delete, F5 and Ctrl keys do nothing", threeWithAComment(), L"",
            "\x1b[D\x1b[C\x1b[2~\x1b[3~\x1b[15~\x01\x02\r", "chosen [1]"},
        {"Enter as a line feed", threeWithAComment(), L"3", "\n", "chosen [3]"},
        {"Escape cancels", threeWithAComment(), L"", "\x1b[B\x1b", "cancelled []"},
    };
    for (const CMenuKeysCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectKeysToGive(menuDialog(c.Entries, withDefault(c.DefaultKey)), c.Keys, c.Result);
    }
}

TEST(MenuDialogTest, TheEndOfInputEndsTheMenu)
{
    // Down has moved the selection to "Three", but the end of the input chooses nothing, so the
    // key stays empty.
    CDialogRun run(menuDialog(threeWithAComment()), CPtyOptions{80, 24, true});
    run.Session().Type("\x1b[B");
    run.Session().CloseInput();
    run.ExpectResult("input ended []");
}

TEST(MenuDialogTest, TheTimeoutEndsWithTheDefaultOrWithNothing)
{
    {
        // The default key turns a timeout into a choice; without one, as in the next block, the
        // status says that the time ran out and the key is empty.
        CDialogRun run(menuDialog(threeWithAComment(), withDefault(L"3", 100)));
        run.ExpectResult("chosen [3]");
    }
    {
        CDialogRun run(menuDialog(threeWithAComment(), withDefault(L"", 100)));
        run.ExpectResult("timed out []");
    }
    {
        // Moving the selection does not choose it: the default does.
        CDialogRun run(menuDialog(threeWithAComment(), withDefault(L"1", 300)));
        // Down has to reach the running menu before the time is up, so the test waits for the
        // dialog first, and its timeout is longer than the 100 milliseconds above.
        ASSERT_TRUE(run.WaitForDialog());
        run.Session().Type("\x1b[B");
        run.ExpectResult("chosen [1]");
    }
}

// The screen's rows and, below each, its highlighted cells as "#".
std::string frameOf(const CScreen& screen)
{
    const TorvaneTest::CCellColors bar{0, 7};
    std::string frame;
    for (int row = 0; row < screen.Rows(); ++row) {
        std::string highlight;
        for (int column = 0; column < screen.Columns(); ++column) {
            // One mark for each cell, blanks included, so a bar that is too long, too short or in
            // the wrong place makes the frames differ.
            highlight += screen.ColorsAt(row, column) == bar ? '#' : ' ';
        }
        // The quotes make blanks at the end of a row visible when a comparison fails.
        frame += "\"" + screen.Row(row) + "\"\n \"" + highlight + "\"\n";
    }
    return frame;
}

// The frames after each key: `keys` are typed one at a time, each after the
// frame before it is on the screen.
std::vector<std::string> framesAfterKeys(const std::function<int()>& scenario, const std::vector<std::string>& keys)
{
    TorvaneTest::CPtySession session(CPtyOptions{60, 12, false});
    session.Start(scenario);
    std::vector<std::string> frames;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // failed wait the remaining steps still run.
    EXPECT_TRUE(MenuTest::WaitForFrames(session, 1));
    // A frame on the screen does not mean that the menu is reading yet. Waiting for the read as
    // well means that the next key is typed to a menu that is ready for it.
    EXPECT_TRUE(session.WaitForKeyRead());
    frames.push_back(frameOf(session.Screen()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        session.Type(keys[i]);
        // The opening frame is number 1, so the key with index 0 must bring frame 2. Each key in
        // the list therefore has to cause a new frame, or this wait fails.
        EXPECT_TRUE(MenuTest::WaitForFrames(session, static_cast<int>(i) + 2));
        EXPECT_TRUE(session.WaitForKeyRead());
        frames.push_back(frameOf(session.Screen()));
    }
    return frames;
}

TEST(MenuDialogTest, FramesOfAMenuThatFitsAreShowMenusFrames)
{
    // A mix of entries that could be drawn differently: a comment of two lines, a text of 70
    // characters on a screen of 60 columns, and an entry with neither key nor text. The selection
    // has to pass the comment and the empty entry.
    CArray<CMenuItem> entries = OneLineMenu(3);
    entries.Add(CMenuItem{CUnicodeString(), CUnicodeString(L"a comment\nof two lines")});
    entries.Add(CMenuItem{CUnicodeString(L"long"), CUnicodeString(std::wstring(70, L'w').c_str())});
    entries.Add(CMenuItem{CUnicodeString(), CUnicodeString()});
    entries.Add(CMenuItem{CUnicodeString(L"last"), CUnicodeString(L"Last")});
    // ShowMenu's bytes and the dialog's whole keys for the same moves.
    const std::vector<std::string> classic = {"B", "B", "4", "A", "A", "1", "A"};
    // Pairs with the list above index by index. From k1 the moves are Down to k2, Down past the
    // comment to "long", End to "last", Up past the empty entry to "long", Up to k2, Home to k0,
    // and Up round to "last".
    const std::vector<std::string> whole = {"\x1b[B", "\x1b[B", "\x1b[F", "\x1b[A", "\x1b[A", "\x1b[H", "\x1b[A"};
    const std::vector<std::string> shown = framesAfterKeys(MenuTest::MenuScenario(L"Pick one", entries, L"k1"), classic);
    const std::vector<std::string> dialog = framesAfterKeys(
        [&entries] {
            ShowMenuDialog(L"Pick one", entries, withDefault(L"k1"));
            return 0;
        },
        whole);
    // Must stop the test if the sizes differ, because the loop reads both lists with the indexes
    // of the first.
    ASSERT_EQ(shown.size(), dialog.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(dialog[i], shown[i]) << "frame " << i;
    }
}

// In 24 rows the window has 21 rows, and k25 stands on the last of them, row 23. In 10 rows it has
// 7, rows 3 to 9, so entries 19 to 25 show and the selection is on row 9. The bar is as long as
// "Entry 25", 8 cells.
TEST(MenuDialogTest, AResizeRedrawsAtOnceOnACleanScreen)
{
    // No key: the frame for 10 rows, with the selection on its last row and
    // nothing of the 24-row frame left.
    ExpectScreensThenResult(menuDialog(OneLineMenu(30), withDefault(L"k25")),
        {FirstFrame({{23, "  Entry 25"}}), AfterResize(40, 10, {{9, "  Entry 25"}, {3, "  Entry 19"}}, {{9, 2, 8}})},
        "\r", "chosen [k25]", CPtyOptions{80, 24, false});
}

TEST(MenuDialogTest, ATerminalTooSmallSaysSoAndTakesNoKeyUntilItGrows)
{
    CDialogRun run(menuDialog(threeWithAComment()), CPtyOptions{6, 10, false});
    ASSERT_TRUE(run.WaitForDialog());
    ASSERT_TRUE(run.Session().WaitForText("!")) << run.Screen().Dump();
    EXPECT_EQ(run.Screen().TrimmedRow(0), "!");
    // Taken before typing, so that the wait below can tell when the child has read the four new
    // bytes: three for Down and one for Enter. Growing the terminal earlier could let the menu
    // read them on the large screen, where they would choose an entry.
    const unsigned long long before = run.Session().ChildBytesRead();
    run.Session().Type("\x1b[B\r");  // nobody sees what they would choose
    ASSERT_TRUE(run.Session().WaitForChildBytesRead(before + 4));
    run.Session().Resize(80, 24);
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        // The bar is still on "One", so the Down typed on the small screen did not move the
        // selection.
        return screen.TrimmedRow(3) == "  One" && screen.TrimmedRow(5) == "  Three" && HighlightedExactly(screen, 3, 2, 3);
    })) << run.Screen().Dump();
    const std::string& output = run.Session().Output();
    // A failed search gives npos, which is greater than any size, so this checks that the caption
    // was drawn.
    EXPECT_LT(output.rfind("Pick one"), output.size());
    EXPECT_EQ(output.find("One"), output.rfind("One")) << "drawn once, after the terminal grew";
    // The same keys as before now choose an entry, since the menu can be seen.
    run.Session().Type("\x1b[B\r");
    run.ExpectResult("chosen [3]");
}

TEST(MenuDialogTest, KeyReadModesWhileItRuns)
{
    CDialogRun run(menuDialog(threeWithAComment()));
    ASSERT_TRUE(run.WaitForDialog());
    const termios during = run.Session().Modes();
    // Line editing and echo are off while the menu runs, and the other local flags, such as the
    // one for signal keys, stay as they were.
    EXPECT_EQ(during.c_lflag, run.ModesBefore.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO));
    // The input flags stay untouched, so with ICRNL set the carriage return of the Enter key
    // reaches the menu as a line feed.
    EXPECT_EQ(during.c_iflag, run.ModesBefore.c_iflag);
    run.Session().Type("\r");
    run.ExpectResult("chosen [1]");
}

TEST(MenuDialogTest, AMenuWithNothingToChooseFailsAndDrawsNothing)
{
    // Entries without keys cannot be chosen, so a list of nothing else counts as empty and fails
    // in the same way as the list without entries below.
    const CArray<CMenuItem> comments = Menu({{L"", L"only"}, {L"", L"comments"}});
    CMenuDialogResult result;
    // The result is assigned inside the closure because CaptureStdout gives back the written text,
    // which must be empty: the check for something to choose comes before any drawing.
    const std::string written = TorvaneTest::CaptureStdout([&] { result = ShowMenuDialog(L"None", comments); });
    EXPECT_EQ(result.Status, DS_Failed);
    EXPECT_EQ(Utf8Of(result.Key), "");
    EXPECT_EQ(written, "");
    const std::string nothing = TorvaneTest::CaptureStdout([&] { result = ShowMenuDialog(L"Empty", CArray<CMenuItem>()); });
    EXPECT_EQ(result.Status, DS_Failed);
    EXPECT_EQ(nothing, "");
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
