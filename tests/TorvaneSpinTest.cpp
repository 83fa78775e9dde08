// torvane spin end to end: on a pseudo-terminal (the spinner, the output
// window, Ctrl-C passed on, the log) and without a terminal (the output
// passed through).

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Runs shell scripts under torvane spin and checks what the screen shows, what reaches the log,
// and which status comes back. Most tests go through startSpin, wait for text on the screen that
// shows how far the script has got, press Ctrl-C or send a signal, and read the status from
// finish. Where a script ends in a long sleep, waitUntilRunning usually comes between the text and
// the key, because the text alone does not show that the sleep has started. The last test needs no
// screen: it runs the whole line through std::system in a session without a terminal.
const std::string KeyCtrlC = "\x03";

class TorvaneSpin : public TorvaneCommand {
protected:
    // torvane spin with `options`, then "--" and `script` run by sh; the
    // problems go to the file "problems".
    void startSpin(CPtySession& session, const std::vector<std::string>& options, const std::string& script,
        const std::string& before = "") const
    {
        std::vector<std::string> arguments{"spin"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // The script stays one argument of sh -c, after "--", so that nothing in it is taken for
        // an option of spin. What `before` holds is put in front of the whole command line, for
        // example the left side of a pipe.
        arguments.insert(arguments.end(), {"--", "sh", "-c", script});
        startShell(session, before + torvaneCommand(arguments) + " 2>" + quotedPathOf("problems"));
    }

    // The key hint serves as the sign that the spinner is up and the command has been started.
    static bool showsRunning(const CScreen& screen) { return screen.Contains("Ctrl-C: interrupt"); }

    // Until a process below the session's runs `program`. sh starts a
    // command in a child that drops every signal until its exec: a Ctrl-C
    // passed on before then reaches sh alone, which waits for the command.
    static bool waitUntilRunning(CPtySession& session, const std::string& program)
    {
        // Only the process tree counts here; the screen handed to the condition is ignored.
        return session.WaitFor([&](const CScreen&) { return runsBelow(session.ChildPid(), program); });
    }

private:
    // Searches depth first through all descendants, since the program may be a child of sh, which
    // is itself a child of torvane. A process that ended after it was listed has no readable name
    // and simply does not match.
    static bool runsBelow(pid_t parent, const std::string& program)
    {
        for (const pid_t child : ChildProcesses(parent)) {
            // Linux keeps the program's name here cut to 15 characters, so a longer `program`
            // would never be found.
            std::ifstream name("/proc/" + std::to_string(child) + "/comm");
            std::string shown;
            if ((std::getline(name, shown) && shown == program) || runsBelow(child, program)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TorvaneSpin, AMillionLinesFastKeepTheLastInTheWindowAndAllInTheLog)
{
    CPtyOptions options;
    // A small window gives known rows: with 12 of them the bottom one is row 11.
    options.Columns = 40;
    options.Rows = 12;
    CPtySession session(options);
    startSpin(session, {"--caption", "Counting", "--show-output", "--log", pathOf("log")},
        "seq 1000000; echo done counting; sleep 60");
    // The last lines at the bottom of the window, the rows above them from the lines before.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        // Row 11 holds the last line and row 10 the number 1000000. Row 5 is five rows higher and
        // so must hold 999995, which shows that no line between was lost or drawn twice.
        return screen.TrimmedRow(screen.Rows() - 1) == "  done counting" && screen.TrimmedRow(screen.Rows() - 2) == "  1000000"
            && screen.TrimmedRow(5) == "  999995";
    }, std::chrono::seconds(60))) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(1), "    Counting");
    EXPECT_TRUE(session.Screen().OnAlternateScreen());
    ASSERT_TRUE(waitUntilRunning(session, "sleep"));
    session.Type(KeyCtrlC);
    // SIGINT is 2, so the status is 130.
    EXPECT_EQ(finish(session), 128 + SIGINT) << "the status of sh, ended by SIGINT";
    std::string expected;
    for (int i = 1; i <= 1000000; ++i) {
        expected += std::to_string(i) + "\n";
    }
    expected += "done counting\n";
    const std::string log = readFile("log");
    EXPECT_EQ(log.size(), expected.size());
    // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both texts, megabytes
    // each, on failure. The size check before it gives a readable first hint.
    EXPECT_TRUE(log == expected) << "the log holds every byte, in order";
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

TEST_F(TorvaneSpin, ACommandQuietForLongShowsTheTimeGoingOn)
{
    CPtySession session;
    startSpin(session, {}, "sleep 60");
    ASSERT_TRUE(session.WaitFor(showsRunning)) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("0:00"));
    // The script prints nothing, so the clock can only move on if torvane redraws by itself. The
    // limit of 20 seconds leaves room for a slow machine.
    ASSERT_TRUE(session.WaitForText("0:01", std::chrono::seconds(20))) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("sh -c sleep 60")) << "the command line is the caption";
    session.Type(KeyCtrlC);
    EXPECT_EQ(finish(session), 128 + SIGINT);
    EXPECT_EQ(readFile("problems"), "");
}

TEST_F(TorvaneSpin, ACommandThatIgnoresCtrlCIsKilledByTheSecond)
{
    CPtySession session;
    // The caption is not the command line, so the output's "ignoring" shows once the trap is set.
    startSpin(session, {"--caption", "Stubborn", "--show-output"}, "trap '' INT; echo ignoring; sleep 60");
    ASSERT_TRUE(session.WaitForText("ignoring")) << session.Screen().Dump();
    session.Type(KeyCtrlC);
    // Waiting for this message keeps the two key presses apart: the second is typed only once the
    // first has been dealt with.
    ASSERT_TRUE(session.WaitForText("interrupted; waiting for the command to end")) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().OnAlternateScreen()) << "still running";
    session.Type(KeyCtrlC);
    // SIGKILL is 9 and cannot be ignored, so the status is 137 in spite of the trap.
    EXPECT_EQ(finish(session), 128 + SIGKILL);
}

TEST_F(TorvaneSpin, ASigIntSentToTorvaneGoesToTheCommand)
{
    CPtySession session;
    // sh runs a trap only after its foreground command has ended. Sleeping one second at a time
    // keeps that delay short even if the signal reaches sh alone; one long sleep could hold it up
    // for as long as it lasts.
    startSpin(session, {"--caption", "Handler", "--show-output"},
        "trap 'echo caught; exit 7' INT; echo waiting; while :; do sleep 1; done");
    ASSERT_TRUE(session.WaitForText("waiting")) << session.Screen().Dump();
    session.Signal(SIGINT);
    EXPECT_EQ(finish(session), 7) << "the command's own status after it handled SIGINT";
}

struct CEndCase {
    const char* Name;
    std::string Script;
    int Status;
};

void PrintTo(const CEndCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneSpinEnd : public TorvaneSpin, public ::testing::WithParamInterface<CEndCase> {};

TEST_P(TorvaneSpinEnd, GivesTheCommandsStatus)
{
    CPtySession session;
    startSpin(session, {"--log", pathOf("log")}, GetParam().Script);
    EXPECT_EQ(finish(session), GetParam().Status);
}

// In these scripts $$ is the sh that spin started, so it is the command itself that dies: SIGTERM
// gives 143 and SIGSEGV 139.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneSpinEnd,
    ::testing::Values(CEndCase{"Success", "exit 0", 0}, CEndCase{"Failure", "exit 3", 3},
        CEndCase{"EndedBySigTerm", "kill -TERM $$", 128 + SIGTERM},
        CEndCase{"EndedBySigSegv", "kill -SEGV $$", 128 + SIGSEGV}),
    CaseName<CEndCase>);

TEST_F(TorvaneSpin, TheCommandReadsTheScriptsInputAndNeverTheKeys)
{
    CPtySession session;
    // The pipe becomes torvane's standard input, so the keys must come from the terminal by
    // another way. cat sees the two lines and then the end.
    startSpin(session, {"--log", pathOf("log")}, "cat; echo end", "printf 'one\\ntwo\\n' | ");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("log"), "one\ntwo\nend\n");
}

TEST_F(TorvaneSpin, WithTheTerminalAsInputTheCommandReadsNothing)
{
    CPtySession session;
    // No key is typed and nothing is piped in. If cat were given the terminal it would wait for
    // input, and the script would never reach its echo.
    startSpin(session, {"--log", pathOf("log")}, "cat; echo end");
    EXPECT_EQ(finish(session), 0) << "cat read /dev/null, not the keys\n" << session.Screen().Dump();
    EXPECT_EQ(readFile("log"), "end\n");
}

TEST_F(TorvaneSpin, OutputIsShownInertAndACarriageReturnStartsTheLineOver)
{
    CPtyOptions options;
    options.Columns = 30;
    options.Rows = 8;
    CPtySession session(options);
    // The first line carries a colour sequence and a window title sequence. Then 10% and 50% are
    // each followed by a carriage return, so the long line written by echo takes their place and
    // neither may remain visible.
    startSpin(session, {"--caption", "Out", "--show-output"},
        "printf '\\033[31mred\\033]0;t\\007\\n10%%\\r50%%\\r'; echo 'a line far wider than the window is'; sleep 60");
    ASSERT_TRUE(session.WaitForText("wider")) << session.Screen().Dump();
    // Control characters show in caret form: ESC as ^[ and BEL as ^G. The long line is cut to two
    // blanks, 24 characters and three dots, 29 of the 30 columns. The third row is still empty.
    EXPECT_EQ(ScreenRows(session.Screen(), 5, 3), "  ^[[31mred^[]0;t^G\n  a line far wider than th...\n\n")
        << session.Screen().Dump();
    // Column 8 is the "r" of "red": two blanks and the six characters of ^[[31m come before it.
    // Had the sequence been acted on, this cell would be coloured.
    EXPECT_EQ(session.Screen().ColorsAt(5, 8), (CCellColors{-1, -1})) << "no colour changed";
    ASSERT_TRUE(waitUntilRunning(session, "sleep"));
    session.Type(KeyCtrlC);
    EXPECT_EQ(finish(session), 128 + SIGINT);
}

TEST_F(TorvaneSpin, ResizedWhileRunningItFitsTheNewSize)
{
    CPtyOptions options;
    options.Columns = 40;
    options.Rows = 10;
    CPtySession session(options);
    startSpin(session, {"--show-output"}, "seq 1 50; sleep 60");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(9) == "  50"; }))
        << session.Screen().Dump();
    session.Resize(40, 14);
    // With 14 rows the bottom is row 13, and row 9, which held 50 before, must now hold 46. The
    // four rows gained are filled with lines kept from earlier, not left blank.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Rows() == 14 && screen.TrimmedRow(13) == "  50" && screen.TrimmedRow(9) == "  46";
    })) << session.Screen().Dump();
    ASSERT_TRUE(waitUntilRunning(session, "sleep"));
    session.Type(KeyCtrlC);
    EXPECT_EQ(finish(session), 128 + SIGINT);
}

struct CUsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    // Only a part of the message: the test looks for it anywhere in what went to standard error.
    std::string Problem;
};

void PrintTo(const CUsageCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneSpinRefused : public TorvaneSpin, public ::testing::WithParamInterface<CUsageCase> {};

TEST_P(TorvaneSpinRefused, SaysWhy)
{
    CPtySession session;
    // Starts torvane directly and not through startSpin, which always adds "--" and a command and
    // so could not express the case without one.
    startShell(session, torvaneCommand(GetParam().Arguments) + " 2>" + quotedPathOf("problems"));
    EXPECT_EQ(finish(session), GetParam().Status);
    EXPECT_NE(readFile("problems").find(GetParam().Problem), std::string::npos) << readFile("problems");
}

// 127 and 126 follow the shell's convention for a command that is not found and one that cannot be
// run. 2 stands for wrong usage and 3 for a log that cannot be opened.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneSpinRefused,
    ::testing::Values(CUsageCase{"NoCommand", {"spin", "--show-output"}, 2, "needs a COMMAND"},
        CUsageCase{"NotFound", {"spin", "--", "/no/such/program"}, 127, "cannot run '/no/such/program'"},
        CUsageCase{"NotRunnable", {"spin", "--", "/dev/null"}, 126, "cannot run '/dev/null'"},
        CUsageCase{"LogNotOpened", {"spin", "--log", "/no/such/folder/log", "--", "true"}, 3,
            "cannot open the log '/no/such/folder/log'"}),
    CaseName<CUsageCase>);

TEST_F(TorvaneSpin, WithoutATerminalTheOutputPassesThroughAndIntoTheLog)
{
    // setsid starts a session that has no controlling terminal, so torvane cannot reach one even
    // when the tests are run from a terminal. The here-document supplies the line that the script
    // reads.
    const std::string command = "setsid " + torvaneLine({"spin", "--log", pathOf("log"), "--", "sh", "-c",
                                                "echo out; echo err >&2; read line; echo \"got $line\"; exit 5"})
        + " <<EOF >" + quotedPathOf("out") + " 2>" + quotedPathOf("err") + "\nhello\nEOF\n";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so the exit code may be taken out only after checking
    // that the process exited normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(readFile("out"), "out\ngot hello\n");
    EXPECT_EQ(readFile("err"), "err\n");
    const std::string log = readFile("log");
    // "out\n" and "err\n" are 4 bytes each and "got hello\n" is 10, together 18. The order is left
    // open, because the two streams reach the log separately.
    EXPECT_EQ(log.size(), 18u) << log;
    EXPECT_NE(log.find("err\n"), std::string::npos);
}

} // namespace
} // namespace TorvaneTest
