// CScreenModelOutput, the public opt-in: ShowMenu and line input through it
// on a pseudo-terminal look as without it, for a fraction of the bytes; it
// installs only on a terminal, once, and reports failed writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "CaptureStdout.h"
#include "FlushedOutput.h"
#include "MenuPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/ScreenModelOutput.h"

namespace {

using namespace Torvane::ConsoleTools;
using TorvaneTest::CCellColors;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;

// Exit status of a child in which the output did not install. The menu's own results are indices 0
// to 29, so 90 cannot pass for a chosen entry when a test checks the exit status.
constexpr int NotInstalled = 90;
const CCellColors Bar{0, 7};

// ShowMenu over 30 entries; exits with the chosen index.
int showThirty()
{
    // The chosen key is turned back into its index, since the result leaves the child as an exit
    // status. After two Downs from entry 0, for example, the status is 2.
    CArray<CMenuItem> entries = MenuTest::OneLineMenu(30);
    const CUnicodeString chosen = ShowMenu(CUnicodeString(L"Pick one"), entries, CUnicodeString());
    for (int i = 0; i < entries.Size(); ++i) {
        if (entries[i].Key == chosen) {
            return i;
        }
    }
    return MenuTest::NothingChosen;
}

int showThirtyThroughTheModel()
{
    // Must outlive the ShowMenu call: it is destroyed only after showThirty has returned, so the
    // menu's closing clear still goes through the model.
    CScreenModelOutput output;
    return output.IsActive() ? showThirty() : NotInstalled;
}

// Waits until entry `selection` of a 30-entry menu on 80 x 24 is the bar.
bool waitForSelection(CPtySession& session, int selection)
{
    // The entries start on row 3, so 24 rows leave room for 21 of them. Entry 10 is expected on
    // row 13; from entry 20 on the bar stays on row 23 while the window scrolls under it, so entry
    // 25 is expected there too.
    const int row = 3 + (selection < 21 ? selection : 20);
    const std::string text = "Entry " + std::to_string(selection);
    // Only as many cells as the text has are compared. Column 1 must keep the default colours, so
    // a bar that starts too far left does not count.
    return session.WaitFor([&](const CScreen& screen) {
        return screen.Text(row, 2, static_cast<int>(text.size())) == text && screen.ColorsAt(row, 2) == Bar
            && screen.ColorsAt(row, 1) == CCellColors{};
    });
}

// Returns an empty string when both screens show the same text and colours; the cursor is not
// compared. The loops take their bounds from `expected`, so both screens should have the same
// size.
std::string differences(const CScreen& expected, const CScreen& actual)
{
    std::string found;
    for (int row = 0; row < expected.Rows(); ++row) {
        if (expected.Row(row) != actual.Row(row)) {
            found += "row " + std::to_string(row) + ": \"" + actual.Row(row) + "\" instead of \"" + expected.Row(row)
                + "\"\n";
        }
        for (int column = 0; column < expected.Columns(); ++column) {
            if (!(expected.ColorsAt(row, column) == actual.ColorsAt(row, column))) {
                found += "row " + std::to_string(row) + ", column " + std::to_string(column) + ": other colours\n";
                // One report a row is enough: a misplaced bar would otherwise give a line for
                // nearly every column.
                break;
            }
        }
    }
    return found;
}

TEST(ScreenModelOutputTest, AMenuLooksAsWithoutItForAFractionOfTheBytes)
{
    CPtySession withModel;
    CPtySession withoutModel;
    withModel.Start(showThirtyThroughTheModel);
    withoutModel.Start(showThirty);
    ASSERT_TRUE(waitForSelection(withModel, 0)) << withModel.Screen().Dump();
    ASSERT_TRUE(waitForSelection(withoutModel, 0)) << withoutModel.Screen().Dump();
    // The bar can be visible while the rest of the frame is still on its way. Bytes of the first
    // frame that came in after the sizes below were taken would be counted as the cost of keys.
    ASSERT_TRUE(withModel.WaitForFrame());
    ASSERT_TRUE(withoutModel.WaitForFrame());
    const std::size_t modelFirstFrame = withModel.Output().size();
    const std::size_t fullFirstFrame = withoutModel.Output().size();
    // Down past the window's end, so that it scrolls, then a Page Down.
    for (int selection = 1; selection <= 25; ++selection) {
        // Both sessions get the same key and are compared after every step, so a difference is
        // reported at the key that caused it. From the 21st Down on, the window has to scroll.
        ASSERT_TRUE(withModel.TypeAndWaitForFrame("\x1b[B"));
        ASSERT_TRUE(withoutModel.TypeAndWaitForFrame("\x1b[B"));
        ASSERT_TRUE(waitForSelection(withModel, selection)) << withModel.Screen().Dump();
        ASSERT_TRUE(waitForSelection(withoutModel, selection)) << withoutModel.Screen().Dump();
        ASSERT_EQ(differences(withoutModel.Screen(), withModel.Screen()), "") << "after " << selection << " Down";
    }
    ASSERT_TRUE(withModel.TypeAndWaitForFrame("\x1b[6~"));
    ASSERT_TRUE(withoutModel.TypeAndWaitForFrame("\x1b[6~"));
    ASSERT_TRUE(waitForSelection(withModel, 10)) << withModel.Screen().Dump();  // 25 + 15 wraps round to 10
    ASSERT_TRUE(waitForSelection(withoutModel, 10)) << withoutModel.Screen().Dump();
    EXPECT_EQ(differences(withoutModel.Screen(), withModel.Screen()), "");
    const std::size_t modelKeys = withModel.Output().size() - modelFirstFrame;
    const std::size_t fullKeys = withoutModel.Output().size() - fullFirstFrame;
    // Covers 26 keys, 25 Down and one Page Down, without the first frame, which has to be sent
    // whole either way. The model must stay under a tenth of the full frames.
    EXPECT_LT(modelKeys * 10, fullKeys) << modelKeys << " bytes through the model, " << fullKeys << " without";
    withModel.Type("\r");
    withoutModel.Type("\r");
    EXPECT_EQ(withModel.WaitForExit(), 10);
    EXPECT_EQ(withoutModel.WaitForExit(), 10);
    EXPECT_EQ(differences(withoutModel.Screen(), withModel.Screen()), "") << "the closing clear";
}

TEST(ScreenModelOutputTest, AfterAResizeTheMenuIsDrawnForTheNewSize)
{
    CPtySession session;
    session.Start(showThirtyThroughTheModel);
    ASSERT_TRUE(waitForSelection(session, 0)) << session.Screen().Dump();
    // waitForSelection assumes 80 x 24, so the checks below name their rows themselves. With 12
    // rows the window shows entries 0 to 8, the last on row 11.
    session.Resize(60, 12);
    session.Type("\x1b[B");
    // A window of 9 rows from row 3; entry 1 is the bar on row 4, 57 columns wide.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Text(4, 2, 7) == "Entry 1" && screen.ColorsAt(4, 2) == Bar && screen.Text(11, 2, 7) == "Entry 8";
    })) << session.Screen().Dump();
    session.Type("\x1b[B");
    // The second key tests the frames after the redraw: the new bar must appear and the old bar's
    // row must return to the default colours.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.ColorsAt(5, 2) == Bar && screen.ColorsAt(4, 2) == CCellColors{};
    })) << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 2);
}

// A signal handler that calls NotifyTerminalChanged, as a SIGCONT handler does.
extern "C" void noteChange(int)
{
    NotifyTerminalChanged();
}

TEST(ScreenModelOutputTest, NotifyTerminalChangedMakesTheNextFrameFull)
{
    CPtySession session;
    session.Start([] {
        struct sigaction action {};
        action.sa_handler = noteChange;
        // Lets a read that the signal interrupts resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &action, nullptr);
        return showThirtyThroughTheModel();
    });
    ASSERT_TRUE(waitForSelection(session, 0)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    std::size_t before = session.Output().size();
    ASSERT_TRUE(session.TypeAndWaitForFrame("\x1b[B"));
    ASSERT_TRUE(waitForSelection(session, 1)) << session.Screen().Dump();
    // The cost of an ordinary key, kept as the measure for the key typed after the full redraw.
    const std::size_t aKey = session.Output().size() - before;
    // The menu draws its frame again at once, on a cleared screen. Nothing on
    // it changed, yet the terminal gets it whole: an erase and every row.
    before = session.Output().size();
    session.Signal(SIGUSR1);
    // First the signal must have been handled, then the frame it causes can be awaited; otherwise
    // the output might be examined before the redraw.
    ASSERT_TRUE(session.WaitForSignalsTaken());
    ASSERT_TRUE(session.WaitForFrame());
    const std::string afterChange = session.Output().substr(before);
    EXPECT_NE(afterChange.find(ControlSequence::EraseDisplay), std::string::npos) << TorvaneTest::Printable(afterChange);
    for (int entry = 0; entry <= 20; ++entry) {
        EXPECT_NE(afterChange.find("Entry " + std::to_string(entry)), std::string::npos)
            << "entry " << entry << " not sent again: " << TorvaneTest::Printable(afterChange);
    }
    EXPECT_TRUE(waitForSelection(session, 1)) << session.Screen().Dump();
    // After that frame, a key costs what it did before.
    before = session.Output().size();
    ASSERT_TRUE(session.TypeAndWaitForFrame("\x1b[B"));
    ASSERT_TRUE(waitForSelection(session, 2)) << session.Screen().Dump();
    EXPECT_LE(session.Output().size() - before, 2 * aKey);
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 2);
}

TEST(ScreenModelOutputTest, LineInputShowsItsPromptAndWhatItEchoesIsNotLeftBehind)
{
    CPtySession session;
    session.Start([] {
        CScreenModelOutput output;
        ClearScreen();
        Write(CUnicodeString(L"Name: "), false);
        const CUnicodeString name = ReadString(64);
        // The prompt's row drawn again as it was: the echoed name must go.
        MoveConsoleCursor(0, 0);
        // The terminal echoes the typed name itself, so the model never sees those bytes. If it
        // took the row for unchanged it would send nothing and "alice" would stay. The blanks
        // reach past column 10, where the echoed name ends.
        Write(CUnicodeString(L"Name:                "), false);
        MoveConsoleCursor(2, 0);
        Write(CUnicodeString(L"Hello ") + name, false);
        // Keeps the child and its screen in place until the test has looked at them; the "x" typed
        // at the end gives status 0.
        return GetChar() == 'x' ? 0 : 1;
    });
    // Without a flush before the read, the prompt would wait in the buffer.
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    session.Type("alice\r");
    ASSERT_TRUE(session.WaitForText("Hello alice")) << session.Screen().Dump();
    // Row 0 is redrawn before "Hello alice" is written, so once that text shows, row 0 is final.
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Name:") << session.Screen().Dump();
    session.Type("x");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(ScreenModelOutputTest, InstallsOnlyOnATerminalAndOnlyOnce)
{
    const std::string written = TorvaneTest::CaptureStdout([] {
        std::FILE* const before = stdout;
        CScreenModelOutput output;
        EXPECT_FALSE(output.IsActive());
        EXPECT_EQ(stdout, before);
        std::fputs("as written", stdout);
    });
    EXPECT_EQ(written, "as written");

    // Installing replaces the `stdout` pointer itself, so comparing pointers shows whether an
    // output is in place and whether its end puts the earlier stream back.
    std::FILE* const original = stdout;
    {
        TorvaneTest::CSizedConsole console(20, 5);
        CScreenModelOutput first;
        EXPECT_TRUE(first.IsActive());
        EXPECT_NE(stdout, original);
        std::FILE* const installed = stdout;
        {
            CScreenModelOutput second;
            EXPECT_FALSE(second.IsActive());
            EXPECT_EQ(stdout, installed);
        }
        // The end of the inactive second output must not remove the first one's stream.
        EXPECT_EQ(stdout, installed);
    }
    EXPECT_EQ(stdout, original);
}

TEST(ScreenModelOutputTest, AFailedWriteFailsTheFlush)
{
    TorvaneTest::CSizedConsole console(20, 5);
    CScreenModelOutput output;
    ASSERT_TRUE(output.IsActive());
    // The output is installed while descriptor 1 is still a terminal, as it requires, and only
    // then is the descriptor exchanged. This copy is what brings the terminal back.
    const int terminal = dup(STDOUT_FILENO);
    // Every write to /dev/full fails with ENOSPC, the error expected below. The open is checked
    // before dup2, so a failure leaves standard output as it was.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    dup2(full, STDOUT_FILENO);
    EXPECT_EQ(output.WriteError(), 0);
    std::fputs("lost", stdout);
    // The text may only reach the buffer in fputs, so the flush is where the failed write must
    // show.
    EXPECT_EQ(std::fflush(stdout), EOF);
    EXPECT_NE(std::ferror(stdout), 0);
    EXPECT_EQ(output.WriteError(), ENOSPC);
    // Done before the end of the scope, so that `output` and then `console` are destroyed with the
    // terminal back on descriptor 1.
    dup2(terminal, STDOUT_FILENO);
    close(full);
    close(terminal);
    // A stream's error flag stays set until it is cleared, even after the descriptor works again.
    std::clearerr(stdout);
}

} // namespace
