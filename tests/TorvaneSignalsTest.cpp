// The torvane command and signals: every signal that would end it puts the
// terminal back first (modes, colours, screen) and then ends it with
// 128 + N; closing the terminal ends it with SIGHUP, whichever comes first,
// the signal or the read that sees the hangup.

#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Opens a torvane dialog on a pseudo-terminal, ends it from outside, and checks the exit status
// together with what is left of the terminal. The signal tests take the terminal modes from
// startHeld, wait until the dialog is both drawn and reading, send a signal or a control key, and
// hand the same modes to finish. The tests that close the terminal have no screen left to look at,
// so they rely on the exit status or on files the shell wrote: status, result and errors. In both
// groups the wait before the action is essential, because an earlier signal or hangup would meet a
// program still starting up.
const std::string ShellText = "printf 'earlier output\\n'";

// QUIT, XCPU and XFSZ dump core by default: not into the test's folder.
const std::string NoCoreFiles = "ulimit -c 0";

enum class TDialog { Menu, Viewer, LineInput, YesNo, Checklist, Gauge };

// AlternateScreen decides two things: whether --no-alternate-screen is passed, and which closing
// bytes and screen rows the test expects.
struct CSignalCase {
    const char* Name;
    TDialog Dialog;
    int Signal;
    bool AlternateScreen;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of CSignalCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const CSignalCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandSignals : public TorvaneCommand, public ::testing::WithParamInterface<CSignalCase> {};

TEST_P(TorvaneCommandSignals, PutTheTerminalBackAndEndWithTheSignalsStatus)
{
    const CSignalCase& example = GetParam();
    std::vector<std::string> arguments;
    if (!example.AlternateScreen) {
        arguments.push_back("--no-alternate-screen");
    }
    // Text that proves the dialog has been drawn. The menu case keeps this default, the others
    // replace it with something only their own dialog shows.
    const char* shown = "One";
    switch (example.Dialog) {
    case TDialog::Menu:
        arguments.insert(arguments.end(), {"menu", "1", "One"});
        break;
    case TDialog::Viewer:
        // The file's last line is the one waited for, so the signal comes after the whole text is
        // on the screen.
        arguments.insert(arguments.end(), {"view", writeFile("text", "line 1\nline 2\n")});
        shown = "line 2";
        break;
    case TDialog::LineInput:
        arguments.insert(arguments.end(), {"input", "Name: "});
        shown = "Name:";
        break;
    case TDialog::YesNo:
        arguments.insert(arguments.end(), {"yesno", "Sure?"});
        shown = "Sure?";
        break;
    case TDialog::Checklist:
        arguments.insert(arguments.end(), {"checklist", "1", "One"});
        shown = "[ ] One";
        break;
    case TDialog::Gauge:
        // Its percentages from the terminal: read in line mode, with echo off.
        arguments.insert(arguments.end(), {"gauge", "Copying"});
        // No percentage is ever sent, so the gauge stays at its starting value while it waits for
        // input.
        shown = "0%";
        break;
    }
    CPtySession session;
    CHold hold;
    // torvane inherits the core limit from this shell. The printed line marks the normal screen,
    // so that the end of the test can tell whether that screen came back. PrintedFirst below has
    // to match what ShellText prints.
    hold.Prelude = NoCoreFiles + "; " + ShellText;
    hold.PrintedFirst = "earlier output";
    const termios modesBefore = startHeld(session, arguments, hold);
    ASSERT_TRUE(session.WaitForText(shown)) << session.Screen().Dump();
    // The gauge waits for a line and not for a key, so WaitForKeyRead does not fit it. Echo going
    // off is the sign that torvane has changed the modes and there is something to put back.
    if (example.Dialog == TDialog::Gauge) {
        ASSERT_TRUE(session.WaitForModes([](const termios& modes) { return (modes.c_lflag & ECHO) == 0; }));
    } else {
        ASSERT_TRUE(session.WaitForKeyRead()) << session.Screen().Dump();
    }
    session.Signal(example.Signal);
    // A program ended by signal N is reported as 128 + N: SIGTERM is 15, which gives 143.
    EXPECT_EQ(finish(session, modesBefore), 128 + example.Signal);

    const std::string& output = session.Output();
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    if (example.AlternateScreen) {
        // Comparing the end of the output, and not searching it, also fails the test if anything
        // is written after the restoring bytes.
        EXPECT_EQ(PrintableTail(output, RestoringBytesOnAlternateScreen), Printable(RestoringBytesOnAlternateScreen));
        // Row 0 holds the shell's line again and row 1 is empty, each followed by a line feed,
        // which gives "earlier output\n\n".
        EXPECT_EQ(ScreenRows(session.Screen(), 0, 2), "earlier output\n\n") << session.Screen().Dump();
    } else {
        EXPECT_EQ(PrintableTail(output, RestoringBytesOnNormalScreen), Printable(RestoringBytesOnNormalScreen));
        // Without an alternate screen there is nothing to bring back: all 24 rows must be empty,
        // the one that held the shell's line included, so the expected text is 24 line feeds.
        EXPECT_EQ(ScreenRows(session.Screen(), 0, 24), std::string(24, '\n')) << session.Screen().Dump();
    }
}

// The menu goes through all twelve signals; the other dialogs take one to three each, as samples.
// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandSignals,
    ::testing::Values(
        CSignalCase{"HangUpDuringMenu", TDialog::Menu, SIGHUP, true},
        CSignalCase{"InterruptDuringMenu", TDialog::Menu, SIGINT, true},
        CSignalCase{"QuitDuringMenu", TDialog::Menu, SIGQUIT, true},
        CSignalCase{"TerminateDuringMenu", TDialog::Menu, SIGTERM, true},
        CSignalCase{"AlarmDuringMenu", TDialog::Menu, SIGALRM, true},
        CSignalCase{"UserOneDuringMenu", TDialog::Menu, SIGUSR1, true},
        CSignalCase{"UserTwoDuringMenu", TDialog::Menu, SIGUSR2, true},
        CSignalCase{"BrokenPipeDuringMenu", TDialog::Menu, SIGPIPE, true},
        CSignalCase{"CpuTimeDuringMenu", TDialog::Menu, SIGXCPU, true},
        CSignalCase{"FileSizeDuringMenu", TDialog::Menu, SIGXFSZ, true},
        CSignalCase{"VirtualAlarmDuringMenu", TDialog::Menu, SIGVTALRM, true},
        CSignalCase{"ProfilingDuringMenu", TDialog::Menu, SIGPROF, true},
        CSignalCase{"InterruptDuringViewer", TDialog::Viewer, SIGINT, true},
        CSignalCase{"TerminateDuringViewer", TDialog::Viewer, SIGTERM, true},
        CSignalCase{"HangUpDuringViewer", TDialog::Viewer, SIGHUP, true},
        CSignalCase{"TerminateDuringMenuOnTheNormalScreen", TDialog::Menu, SIGTERM, false},
        CSignalCase{"HangUpDuringViewerOnTheNormalScreen", TDialog::Viewer, SIGHUP, false},
        CSignalCase{"InterruptDuringLineInput", TDialog::LineInput, SIGINT, true},
        CSignalCase{"TerminateDuringLineInput", TDialog::LineInput, SIGTERM, true},
        CSignalCase{"HangUpDuringLineInputOnTheNormalScreen", TDialog::LineInput, SIGHUP, false},
        CSignalCase{"InterruptDuringYesNo", TDialog::YesNo, SIGINT, true},
        CSignalCase{"TerminateDuringChecklist", TDialog::Checklist, SIGTERM, true},
        CSignalCase{"InterruptDuringGauge", TDialog::Gauge, SIGINT, true},
        CSignalCase{"TerminateDuringGaugeOnTheNormalScreen", TDialog::Gauge, SIGTERM, false}),
    CaseName<CSignalCase>);

TEST_F(TorvaneCommand, CtrlCTypedDuringTheMenuEndsItWithStatus130)
{
    CPtySession session;
    const termios modesBefore = startHeld(session, {"menu", "1", "One"});
    ASSERT_TRUE(session.WaitForKeyRead()) << session.Screen().Dump();
    // Byte 3 is Ctrl-C. The test does not care whether the terminal turns it into SIGINT or
    // torvane reads it as a key: both must end in 128 + 2 = 130.
    session.Type("\x03");
    EXPECT_EQ(finish(session, modesBefore), 130);
    EXPECT_EQ(PrintableTail(session.Output(), RestoringBytesOnAlternateScreen), Printable(RestoringBytesOnAlternateScreen));
}

TEST_F(TorvaneCommand, TerminateWhileCtrlSStoppedTheOutputStillPutsTheTerminalBack)
{
    CPtyOptions options;
    options.WatchFlowControl = true;
    CPtySession session(options);
    CHold hold;
    // Ctrl-S stops output only while IXON is set, so the test sets it and does not depend on the
    // modes the pseudo-terminal starts with.
    hold.Prelude = ShellText + "; stty ixon";
    hold.PrintedFirst = "earlier output";
    // The line is printed before stty runs, so seeing it is not enough. This condition makes sure
    // the modes noted by startHeld already include IXON, as the check on modesBefore further down
    // confirms.
    hold.Settled = [](const termios& modes) { return (modes.c_iflag & IXON) != 0; };
    const termios modesBefore = startHeld(session, {"menu", "1", "One"}, hold);
    ASSERT_TRUE(session.WaitForText("One")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("\x13");
    // The signal must come after the output has really stopped; sent earlier, the restoring bytes
    // might get out before Ctrl-S took effect and the test would prove nothing.
    ASSERT_TRUE(session.WaitForOutputStopped());
    session.Signal(SIGTERM);
    // Were the handler's write to wait for Ctrl-Q, the program would never end.
    EXPECT_EQ(finish(session, modesBefore), 128 + SIGTERM);
    EXPECT_NE(modesBefore.c_iflag & IXON, 0u) << "flow control stays as the user had it";
    EXPECT_EQ(PrintableTail(session.Output(), RestoringBytesOnAlternateScreen), Printable(RestoringBytesOnAlternateScreen));
    EXPECT_EQ(session.Screen().TrimmedRow(0), "earlier output") << session.Screen().Dump();
}

TEST_F(TorvaneCommand, SignalIgnoredOnEntryStaysIgnored)
{
    CPtySession session;
    // A signal ignored with an empty trap stays ignored across exec, so torvane starts with
    // SIGTERM ignored. It must notice this and not put its own handler in place.
    startShell(session, "trap '' TERM; " + torvaneCommand({"menu", "1", "One"}) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("One")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Signal(SIGTERM);  // an ignored signal is dropped when it is sent
    session.Type(KeyEnter);
    // Status 0 and the chosen tag in the file show that the menu went on working after the signal
    // and was ended by Enter.
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "1\n");
}

// ---- closing the terminal ---------------------------------------------------

struct CHangUpCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Shown;
    bool WaitsForAKey;  // else for a line
};

void PrintTo(const CHangUpCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The view row names no file, because its path is known only once a fixture exists; arguments()
// adds it.
const CHangUpCase hangUpCases[] = {
    {"Menu", {"menu", "1", "One"}, "One", true},
    {"View", {"view"}, "the viewed text", true},
    {"Input", {"input", "Name: "}, "Name:", true},
    {"Yesno", {"yesno", "Sure?"}, "Sure?", true},
    {"Checklist", {"checklist", "1", "One"}, "One", true},
    {"Pause", {"pause", "Saved."}, "Press any key", true},
    {"Demo", {"demo"}, "Quit", true},
};

class TorvaneCommandHangUp : public TorvaneCommand, public ::testing::WithParamInterface<CHangUpCase> {
protected:
    // Writes the viewed file as a side effect, so a test calls it once and keeps the result if it
    // needs the words again. The first word must be the command's name.
    std::vector<std::string> arguments()
    {
        std::vector<std::string> words = GetParam().Arguments;
        if (words[0] == "view") {
            words.push_back(writeFile("text", "the viewed text\n"));
        }
        return words;
    }

    // Returns void because the ASSERT macros need it.
    void closeOnceWaiting(CPtySession& session)
    {
        ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
        if (GetParam().WaitsForAKey) {
            ASSERT_TRUE(session.WaitForKeyRead());
        }
        session.CloseTerminal();
    }
};

TEST_P(TorvaneCommandHangUp, EndsWithSigHupWhenTorvaneLeadsTheSession)
{
    // The kernel sends SIGHUP to the session leader as the terminal hangs up.
    CPtySession session;
    // Here torvane's own end is the session's status. The tests below use torvaneLine instead,
    // since their shell must go on after torvane and write $? to a file.
    startShell(session, torvaneCommand(arguments()));
    closeOnceWaiting(session);
    EXPECT_EQ(session.WaitForExit(), 128 + SIGHUP);
}

TEST_P(TorvaneCommandHangUp, EndsWithSigHupWhenOnlyTheReadSeesTheHangUp)
{
    // The shell leads the session and takes the SIGHUP; torvane learns of the
    // hangup only from its read, and raises SIGHUP itself.
    CPtySession session;
    // The trap runs a command that does nothing and is not empty: a caught signal goes back to its
    // default in a child, so torvane can still die of the SIGHUP it raises. An empty trap would be
    // inherited as ignored, which is the next test's case.
    startShell(session, "trap : HUP; " + torvaneLine(arguments()) + "; echo $? >" + quotedPathOf("status"));
    closeOnceWaiting(session);
    session.WaitForExit();
    EXPECT_EQ(readFile("status"), "129\n");
}

TEST_P(TorvaneCommandHangUp, EndsWithStatusFourWhenSigHupIsIgnored)
{
    CPtySession session;
    // The result gets a descriptor of its own, so that it can be checked apart from the message on
    // standard error.
    std::vector<std::string> words = {"--output-fd", "3"};
    const std::vector<std::string> command = arguments();
    words.insert(words.end(), command.begin(), command.end());
    startShell(session, "trap '' HUP; " + torvaneLine(words) + " 3>" + quotedPathOf("result")
            + " 2>" + quotedPathOf("errors") + "; echo $? >" + quotedPathOf("status"));
    closeOnceWaiting(session);
    session.WaitForExit();
    EXPECT_EQ(readFile("status"), "4\n");
    EXPECT_EQ(readFile("result"), "") << "nothing was chosen";
    // The command's name is part of the message, for example "torvane menu: the terminal hung up".
    EXPECT_EQ(readFile("errors"), "torvane " + GetParam().Arguments[0] + ": the terminal hung up\n");
}

TEST_P(TorvaneCommandHangUp, EndsWithStatusFourUnderNohupHoweverTheHangUpIsTimed)
{
    // As under nohup: SIGHUP ignored and standard output not the terminal, so
    // that only the reads and requests tell of the hangup. The kernel marks
    // the terminal closed before it finishes hanging it up, and a read in
    // between fails while the terminal still answers: each round is one timing.
    std::vector<std::string> words = {"--output-fd", "3"};
    // Taken once before the loop, so the viewed file is written a single time and every round
    // opens the same one.
    const std::vector<std::string> command = arguments();
    words.insert(words.end(), command.begin(), command.end());
    for (int round = 0; round < 100; ++round) {
        CPtySession session;
        startShell(session, "trap '' HUP; " + torvaneLine(words) + " >/dev/null 3>" + quotedPathOf("result") + " 2>"
                + quotedPathOf("errors") + "; echo $? >" + quotedPathOf("status"));
        closeOnceWaiting(session);
        session.WaitForExit();
        // ASSERT and not EXPECT: the first bad round ends the test and names itself, instead of up
        // to a hundred failures.
        ASSERT_EQ(readFile("status"), "4\n") << "round " << round;
        ASSERT_EQ(readFile("errors"), "torvane " + command[0] + ": the terminal hung up\n") << "round " << round;
        ASSERT_EQ(readFile("result"), "") << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandHangUp, ::testing::ValuesIn(hangUpCases), CaseName<CHangUpCase>);

} // namespace
} // namespace TorvaneTest
