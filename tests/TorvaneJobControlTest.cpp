// The torvane command as a job of an interactive shell with job control, on
// a pty that is the shell's controlling terminal: Ctrl-Z gives the shell its
// screen and modes back, `fg` brings the dialog back as it was, and its next
// key acts at once; `bg` and `kill %1` never leave it stuck or drawing over
// the shell; a job started with SIGTSTP ignored does not stop.
//
// Two shells: bash, and dash, which saves no terminal modes of its own for a
// stopped job, so that the modes it shows are the ones torvane put back.

#include <gtest/gtest.h>

#include <termios.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

struct CShell {
    const char* Name;
    std::vector<std::string> Program;
    const char* KillStoppedJob;  // SIGTERM and SIGCONT, as bash's `kill` sends them to a stopped job
};

// Without line editing, the shell reads its command lines in the modes it
// keeps for itself, and writes no control sequence of its own. No history
// is kept.
const CShell Bash{"Bash", {"/bin/bash", "--norc", "--noprofile", "--noediting", "+o", "history", "-i"}, "kill %1"};
const CShell Dash{"Dash", {"/bin/dash", "-i"}, "kill %1; kill -CONT %1"};

void PrintTo(const CShell& shell, std::ostream* os)
{
    *os << shell.Name;
}

const CCellColors SelectionBar{0, 7};

std::vector<std::string> screenRows(const CScreen& screen)
{
    std::vector<std::string> rows;
    for (int row = 0; row < screen.Rows(); ++row) {
        rows.push_back(screen.TrimmedRow(row));
    }
    return rows;
}

// The index of the last row that holds text, or -1.
int lastTextRow(const CScreen& screen)
{
    for (int row = screen.Rows() - 1; row >= 0; --row) {
        if (!screen.TrimmedRow(row).empty()) {
            return row;
        }
    }
    return -1;
}

// The shell waits at its prompt, "$ ", on the normal screen: the last row
// that holds text.
bool atPrompt(const CScreen& screen)
{
    const int last = lastTextRow(screen);
    return !screen.OnAlternateScreen() && last >= 0 && screen.TrimmedRow(last) == "$";
}

// At the prompt, with a row above it that `isOutput` takes for what the
// command awaited printed. Typed lines are echoed with the prompt before
// them, so an output row is told from the echo of the command that prints it.
template <class TIsOutput>
bool atPromptAfterRowThat(const CScreen& screen, TIsOutput isOutput)
{
    if (!atPrompt(screen)) {
        return false;
    }
    for (int row = 0; row < lastTextRow(screen); ++row) {
        if (isOutput(screen.TrimmedRow(row))) {
            return true;
        }
    }
    return false;
}

// At the prompt after a row that is exactly `output`.
bool atPromptAfter(const CScreen& screen, const std::string& output)
{
    return atPromptAfterRowThat(screen, [&output](const std::string& row) { return row == output; });
}

// At the prompt after the shell's note that the job stopped ("[1]+  Stopped
// ...", after what was on the row when dash writes it). No command typed
// here holds the word.
bool atPromptAfterStop(const CScreen& screen)
{
    return atPromptAfterRowThat(screen, [](const std::string& row) {
        return row.find("[1]") != std::string::npos && row.find("Stopped") != std::string::npos;
    });
}

int rowHolding(const CScreen& screen, const std::string& text)
{
    for (int row = 0; row < screen.Rows(); ++row) {
        if (screen.TrimmedRow(row) == text) {
            return row;
        }
    }
    return -1;
}

// For failure messages: each job's state and the call it sleeps in.
std::string describeJobs(pid_t shell)
{
    std::string text;
    for (const pid_t child : ChildProcesses(shell)) {
        std::ifstream call("/proc/" + std::to_string(child) + "/syscall");
        std::string line;
        std::getline(call, line);
        text += "job " + std::to_string(child) + ": state " + ProcessState(child) + ", call " + line + "\n";
    }
    return text;
}

// Every job of the shell has ended (dash reaps it only at its next command).
bool jobsEnded(pid_t shell)
{
    for (const pid_t child : ChildProcesses(shell)) {
        if (ProcessState(child) != 'Z') {
            return false;
        }
    }
    return true;
}

class TorvaneCommandJobControl : public TorvaneCommand {
protected:
    // Starts `shell` on the pty and has it print a line, so that its screen
    // holds something that must come back. Returns its modes at the prompt.
    termios startJobShell(CPtySession& session, const CShell& shell)
    {
        session.StartProgram(shell.Program, {"PS1=$ ", "ENV="});
        // A line typed before the first prompt would be echoed before it.
        EXPECT_TRUE(session.WaitFor(atPrompt)) << session.Screen().Dump();
        session.Type("printf 'earlier output\\n'\r");
        EXPECT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfter(screen, "earlier output"); }))
            << session.Screen().Dump();
        return session.Modes();
    }

    // The one job the shell runs: torvane.
    pid_t job(CPtySession& session)
    {
        std::vector<pid_t> children;
        session.WaitFor([&](const CScreen&) {
            children = ChildProcesses(session.ChildPid());
            return children.size() == 1;
        });
        return children.size() == 1 ? children[0] : -1;
    }

    // Types the command line that starts torvane with `arguments`, its result to a file.
    void runInShell(CPtySession& session, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"--output-fd", "3"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        session.Type(torvaneLine(words) + " 3>" + quotedPathOf("result") + "\r");
    }

    // Waits for torvane to end and the shell to prompt, and returns what $? says.
    std::string statusInShell(CPtySession& session)
    {
        EXPECT_TRUE(session.WaitFor(
            [&](const CScreen& screen) { return jobsEnded(session.ChildPid()) && atPrompt(screen); }))
            << "torvane did not end\n" << session.Screen().Dump() << describeJobs(session.ChildPid());
        session.Type("echo \"status $?\"\r");
        EXPECT_TRUE(session.WaitFor([](const CScreen& screen) {
            return atPromptAfterRowThat(screen, [](const std::string& row) { return row.rfind("status ", 0) == 0; });
        })) << session.Screen().Dump();
        const int row = lastTextRow(session.Screen()) - 1;
        return session.Screen().TrimmedRow(row);
    }

    // Waits until the shell lists its job as stopped again, after `bg`. Its
    // note of a stop may come later than the stop itself, and bash's `fg`
    // does not continue a job that it still takes for running.
    void waitUntilTheShellSeesTheStop(CPtySession& session)
    {
        const std::string listing = quotedPathOf("jobs");
        session.Type("until jobs >" + listing + "; grep -q Stopped " + listing
            + "; do sleep 0.01; done; echo noticed\r");
        EXPECT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfter(screen, "noticed"); }))
            << session.Screen().Dump();
    }

    void endShell(CPtySession& session)
    {
        session.Type("exit\r");
        EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
    }
};

// ---- Ctrl-Z, then fg --------------------------------------------------------

enum class TDialog { Menu, Viewer, Pause, Form, Write };

struct CSuspendCase {
    const char* Name;
    CShell Shell;
    TDialog Dialog;
    bool AlternateScreen;
};

void PrintTo(const CSuspendCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandSuspend : public TorvaneCommandJobControl, public ::testing::WithParamInterface<CSuspendCase> {
protected:
    std::vector<std::string> arguments()
    {
        std::vector<std::string> words;
        if (!GetParam().AlternateScreen) {
            words.push_back("--no-alternate-screen");
        }
        switch (GetParam().Dialog) {
        case TDialog::Menu:
            words.insert(words.end(), {"menu", "--no-keys", "1", "One", "2", "Two", "3", "Three"});
            break;
        case TDialog::Viewer:
            words.insert(words.end(), {"view", "--caption", "Numbers", writeFile("text", numberedLines())});
            break;
        case TDialog::Pause:
            words.insert(words.end(), {"pause", "Saved."});
            break;
        case TDialog::Form:
            words.insert(words.end(), {"form", "--field", "Name=Ada", "--field", "Town"});
            break;
        case TDialog::Write:
            words.insert(words.end(), {"write", "--caption", "Notes", "--default", "draft"});
            break;
        }
        return words;
    }

    static std::string numberedLines()
    {
        std::string text;
        for (int i = 1; i <= 100; ++i) {
            text += "line " + std::to_string(i) + "\n";
        }
        return text;
    }

    // The dialog's frame is drawn and it waits for a key.
    static bool shown(const CScreen& screen)
    {
        switch (GetParam().Dialog) {
        case TDialog::Menu:
            return rowHolding(screen, "  Three") >= 0;
        case TDialog::Viewer:
            // The position footer is the frame's last row.
            return rowHolding(screen, "line 21") >= 0
                && screen.TrimmedRow(screen.Rows() - 1).rfind("lines 1-21 of 100", 0) == 0;
        case TDialog::Pause:
            return rowHolding(screen, "Press any key to continue...") >= 0;
        case TDialog::Form:
            return rowHolding(screen, "    Town") >= 0;
        case TDialog::Write:
            return rowHolding(screen, "  draft") >= 0;
        }
        return false;
    }

    // The next key, and what it does at once, with no Enter after it.
    static std::string nextKey()
    {
        switch (GetParam().Dialog) {
        case TDialog::Menu:
            return KeyDown;
        case TDialog::Viewer:
            return KeyPageDown;
        case TDialog::Pause:
            return "x";
        case TDialog::Form:
        case TDialog::Write:
            return "!";
        }
        return "";
    }

    static bool keyActed(const CScreen& screen)
    {
        switch (GetParam().Dialog) {
        case TDialog::Menu: {
            const int two = rowHolding(screen, "  Two");
            return two >= 0 && screen.ColorsAt(two, 2) == SelectionBar;
        }
        case TDialog::Viewer:
            return rowHolding(screen, "line 41") >= 0 && rowHolding(screen, "line 1") < 0;
        case TDialog::Pause:
            return atPrompt(screen);  // the dialog ended
        case TDialog::Form:
            return rowHolding(screen, "    Name Ada!") >= 0;
        case TDialog::Write:
            return rowHolding(screen, "  draft!") >= 0;
        }
        return false;
    }
};

TEST_P(TorvaneCommandSuspend, CtrlZGivesTheShellItsScreenAndFgBringsTheDialogBackActingOnTheNextKey)
{
    const CSuspendCase& example = GetParam();
    CPtySession session;
    const termios shellModes = startJobShell(session, example.Shell);
    const std::vector<std::string> shellRows = screenRows(session.Screen());
    const int commandRow = lastTextRow(session.Screen());

    runInShell(session, arguments());
    ASSERT_TRUE(session.WaitFor(shown)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The frame drawn again after fg is compared with this one: all of it.
    ASSERT_TRUE(session.WaitForFrame(job(session))) << "the dialog never waited for a key";
    const termios dialogModes = session.Modes();
    const std::vector<std::string> dialogRows = screenRows(session.Screen());
    EXPECT_EQ(session.Screen().OnAlternateScreen(), example.AlternateScreen);

    const std::size_t beforeStop = session.Output().size();
    session.Type("\x1a");  // VSUSP: the terminal sends SIGTSTP to the job
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfterStop(screen); }))
        << session.Screen().Dump();
    EXPECT_TRUE(SameModes(session.Modes(), shellModes)) << "the shell's modes at its prompt";
    const std::string restoring =
        example.AlternateScreen ? RestoringBytesOnAlternateScreen : RestoringBytesOnNormalScreen;
    const std::size_t putBack = session.Output().find(restoring, beforeStop);
    EXPECT_NE(putBack, std::string::npos) << Printable(session.Output().substr(beforeStop));
    if (example.AlternateScreen) {
        // The shell's screen as it was, the command line, then the shell's
        // note of the stop.
        for (int row = 0; row < commandRow; ++row) {
            EXPECT_EQ(session.Screen().TrimmedRow(row), shellRows[static_cast<std::size_t>(row)]) << "row " << row;
        }
        EXPECT_EQ(session.Screen().TrimmedRow(commandRow).rfind("$ ", 0), 0u) << session.Screen().Dump();
    } else {
        // On the normal screen the dialog's frame is cleared away first.
        EXPECT_EQ(rowHolding(session.Screen(), "earlier output"), -1) << session.Screen().Dump();
    }

    session.Type("fg\r");
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) { return screenRows(screen) == dialogRows; }))
        << "the dialog was not drawn again as it was\n" << session.Screen().Dump() << describeJobs(session.ChildPid());
    EXPECT_EQ(session.Screen().OnAlternateScreen(), example.AlternateScreen);
    ASSERT_TRUE(session.WaitForKeyRead()) << "the key-read modes did not come back";
    EXPECT_TRUE(SameModes(session.Modes(), dialogModes));
    EXPECT_NE(session.Output().find(MouseReportingOn, putBack), std::string::npos) << "mouse reporting on again";

    session.Type(nextKey());
    ASSERT_TRUE(session.WaitFor(keyActed)) << "the key did not act at once\n" << session.Screen().Dump();
    EXPECT_FALSE(session.Screen().Contains("^[")) << "a key was echoed\n" << session.Screen().Dump();

    switch (example.Dialog) {
    case TDialog::Menu:
        session.Type(KeyEnter);
        EXPECT_EQ(statusInShell(session), "status 0");
        EXPECT_EQ(readFile("result"), "2\n");
        break;
    case TDialog::Viewer:
        session.Type("q");
        EXPECT_EQ(statusInShell(session), "status 0");
        break;
    case TDialog::Pause:
        EXPECT_EQ(statusInShell(session), "status 0");
        break;
    case TDialog::Form:
        session.Type("\x04");  // Ctrl-D takes the form
        EXPECT_EQ(statusInShell(session), "status 0");
        EXPECT_EQ(readFile("result"), "Ada!\n\n");
        break;
    case TDialog::Write:
        EXPECT_NE(session.Output().rfind("\x1b[?2004h"), std::string::npos) << "bracketed paste on again";
        session.Type("\x04");
        EXPECT_EQ(statusInShell(session), "status 0");
        EXPECT_EQ(readFile("result"), "draft!\n");
        break;
    }
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));
    endShell(session);
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandSuspend,
    ::testing::Values(CSuspendCase{"MenuInBash", Bash, TDialog::Menu, true},
        CSuspendCase{"ViewerInBash", Bash, TDialog::Viewer, true},
        CSuspendCase{"PauseInBash", Bash, TDialog::Pause, true},
        CSuspendCase{"MenuInDash", Dash, TDialog::Menu, true},
        CSuspendCase{"ViewerInDash", Dash, TDialog::Viewer, true},
        CSuspendCase{"PauseInDash", Dash, TDialog::Pause, true},
        CSuspendCase{"FormInBash", Bash, TDialog::Form, true},
        CSuspendCase{"WriteInDash", Dash, TDialog::Write, true},
        CSuspendCase{"MenuOnTheNormalScreenInBash", Bash, TDialog::Menu, false},
        CSuspendCase{"ViewerOnTheNormalScreenInDash", Dash, TDialog::Viewer, false}),
    CaseName<CSuspendCase>);

// ---- bg, kill, and SIGTSTP ignored ------------------------------------------

class TorvaneCommandJobControlShell : public TorvaneCommandJobControl, public ::testing::WithParamInterface<CShell> {
protected:
    // Starts the menu as a job and stops it with Ctrl-Z; returns the shell's modes.
    termios startAndStopMenu(CPtySession& session)
    {
        const termios shellModes = startJobShell(session, GetParam());
        runInShell(session, {"menu", "--no-keys", "1", "One", "2", "Two"});
        EXPECT_TRUE(session.WaitForText("  Two")) << session.Screen().Dump();
        EXPECT_TRUE(session.WaitForKeyRead());
        session.Type("\x1a");
        EXPECT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfterStop(screen); }))
            << session.Screen().Dump();
        return shellModes;
    }
};

TEST_P(TorvaneCommandJobControlShell, ContinuedInTheBackgroundItStopsBeforeTouchingTheTerminal)
{
    CPtySession session;
    const termios shellModes = startAndStopMenu(session);
    const pid_t torvane = job(session);
    ASSERT_GT(torvane, 0);

    const std::size_t beforeBg = session.Output().size();
    session.Type("bg; echo continued\r");
    // The shell sends SIGCONT before it goes on: a stopped job seen after
    // the echo has stopped again.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfter(screen, "continued"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitFor([&](const CScreen&) { return ProcessState(torvane) == 'T'; }))
        << "state " << ProcessState(torvane);
    EXPECT_EQ(session.Output().find('\x1b', beforeBg), std::string::npos)
        << "written in the background: " << Printable(session.Output().substr(beforeBg));
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));

    waitUntilTheShellSeesTheStop(session);
    session.Type("fg\r");
    ASSERT_TRUE(session.WaitForText("  Two")) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().OnAlternateScreen());
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(statusInShell(session), "status 0");
    EXPECT_EQ(readFile("result"), "2\n");
    endShell(session);
}

TEST_P(TorvaneCommandJobControlShell, ContinuedInTheBackgroundDuringTheDemosLineItWritesNothing)
{
    // The line is awaited in the terminal's line mode: no mode change would
    // stop the program before its redraw writes.
    CPtySession session;
    const termios shellModes = startJobShell(session, GetParam());
    runInShell(session, {"demo"});
    ASSERT_TRUE(session.WaitForText("Torvane ConsoleTools demo")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyDown + KeyEnter);
    ASSERT_TRUE(session.WaitForText("Type a line and press Enter:")) << session.Screen().Dump();
    session.Type("\x1a");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfterStop(screen); }))
        << session.Screen().Dump();
    const pid_t torvane = job(session);
    ASSERT_GT(torvane, 0);

    const std::size_t beforeBg = session.Output().size();
    session.Type("bg; echo continued\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfter(screen, "continued"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitFor([&](const CScreen&) { return ProcessState(torvane) == 'T'; }))
        << "state " << ProcessState(torvane) << "\n" << session.Screen().Dump();
    EXPECT_EQ(session.Output().find('\x1b', beforeBg), std::string::npos)
        << "written in the background: " << Printable(session.Output().substr(beforeBg));
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));

    waitUntilTheShellSeesTheStop(session);
    session.Type("fg\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.OnAlternateScreen() && screen.TrimmedRow(0) == "Type a line and press Enter:";
    })) << session.Screen().Dump();
    session.Type("hello\r");
    ASSERT_TRUE(session.WaitForText("You typed: hello")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    ASSERT_TRUE(session.WaitForText("Quit")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(statusInShell(session), "status 0");
    endShell(session);
}

TEST_P(TorvaneCommandJobControlShell, CtrlZWhileCtrlSHoldsARedrawStopsAndFgFinishesIt)
{
    CPtyOptions options;
    options.WatchFlowControl = true;
    CPtySession session(options);
    startJobShell(session, GetParam());
    session.Type("stty ixon; echo flow control\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfter(screen, "flow control"); }))
        << session.Screen().Dump();
    const termios shellModes = session.Modes();
    ASSERT_NE(shellModes.c_iflag & IXON, 0u);
    runInShell(session, {"menu", "--no-keys", "1", "One", "2", "Two"});
    ASSERT_TRUE(session.WaitForText("  Two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const pid_t torvane = job(session);

    session.Type("\x13");
    ASSERT_TRUE(session.WaitForOutputStopped());
    session.Type(KeyDown);
    ASSERT_TRUE(session.WaitForBlockedWrite(torvane)) << "the redraw did not wait in its write";
    // Were the stop to wait for Ctrl-Q to put the terminal back, the shell
    // would never prompt.
    session.Type("\x1a");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfterStop(screen); }))
        << session.Screen().Dump();
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));

    session.Type("fg\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        const int two = rowHolding(screen, "  Two");
        return screen.OnAlternateScreen() && two >= 0 && screen.ColorsAt(two, 2) == SelectionBar;
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    // The write the stop interrupted went on: no failure, and the key.
    EXPECT_EQ(statusInShell(session), "status 0");
    EXPECT_EQ(readFile("result"), "2\n");
    endShell(session);
}

TEST_P(TorvaneCommandJobControlShell, KillingTheStoppedJobEndsItWithoutTouchingTheShellsTerminal)
{
    CPtySession session;
    const termios shellModes = startAndStopMenu(session);
    const pid_t torvane = job(session);
    ASSERT_GT(torvane, 0);

    // SIGTERM, and SIGCONT to let the stopped job take it.
    const std::size_t beforeKill = session.Output().size();
    session.Type(std::string(GetParam().KillStoppedJob) + "\r");
    // The job's end is seen in /proc before its output is read: the shell's
    // prompt is awaited in what came after the kill.
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
        return jobsEnded(session.ChildPid()) && session.Output().find("$ ", beforeKill) != std::string::npos
            && atPrompt(screen);
    })) << "torvane did not end: state " << ProcessState(torvane) << "\n" << session.Screen().Dump();
    // What torvane wrote before it ended comes before the echo.
    session.Type("echo ended\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfter(screen, "ended"); }))
        << session.Screen().Dump();
    EXPECT_EQ(session.Output().find('\x1b', beforeKill), std::string::npos)
        << "written to the shell's terminal: " << Printable(session.Output().substr(beforeKill));
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));
    EXPECT_EQ(readFile("result"), "");
    // No `exit`: bash may not have taken note of the job's end yet, and
    // would refuse it while it lists a stopped job.
}

TEST_P(TorvaneCommandJobControlShell, LineInputReadsOnAfterFg)
{
    CPtySession session;
    const termios shellModes = startJobShell(session, GetParam());
    runInShell(session, {"input", "Name: "});
    // The line editor's caption row, on the alternate screen.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return rowHolding(screen, "    Name:") >= 0; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead(job(session)));
    session.Type("\x1a");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return atPromptAfterStop(screen); }))
        << session.Screen().Dump();
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));
    session.Type("fg\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return !atPrompt(screen); }));
    session.Type("alice\r");
    EXPECT_EQ(statusInShell(session), "status 0");
    EXPECT_EQ(readFile("result"), "alice\n");
    endShell(session);
}

TEST_P(TorvaneCommandJobControlShell, JobStartedWithSigTstpIgnoredDoesNotStopOnCtrlZ)
{
    CPtySession session;
    const termios shellModes = startJobShell(session, GetParam());
    session.Type("(trap '' TSTP; exec " + torvaneLine({"--output-fd", "3", "menu", "--no-keys", "1", "One", "2", "Two"}) + " 3>"
        + quotedPathOf("result") + ")\r");
    ASSERT_TRUE(session.WaitForText("  Two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const pid_t torvane = job(session);

    session.Type("\x1a" + KeyDown);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        const int two = rowHolding(screen, "  Two");
        return two >= 0 && screen.ColorsAt(two, 2) == SelectionBar;
    })) << "the menu did not take the key after Ctrl-Z: state "
        << ProcessState(torvane) << "\n" << session.Screen().Dump();
    EXPECT_NE(ProcessState(torvane), 'T');
    session.Type(KeyEnter);
    EXPECT_EQ(statusInShell(session), "status 0");
    EXPECT_EQ(readFile("result"), "2\n");
    EXPECT_FALSE(session.Screen().Contains("Stopped")) << session.Screen().Dump();
    EXPECT_TRUE(SameModes(session.Modes(), shellModes));
    endShell(session);
}

INSTANTIATE_TEST_SUITE_P(Shells, TorvaneCommandJobControlShell, ::testing::Values(Bash, Dash), CaseName<CShell>);

} // namespace
} // namespace TorvaneTest
