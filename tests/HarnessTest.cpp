// The test harness itself: the screen model, the pty session and the capture
// helpers that every terminal test relies on.
#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CaptureStdout.h"
#include "PtySession.h"
#include "Screen.h"

namespace TorvaneTest {
namespace {

// ---- CScreen ----------------------------------------------------------------

TEST(ScreenTest, RowsAreFullWidthUtf8)
{
    CScreen screen(8, 3);
    // Columns count cells, not bytes: e-acute takes one, U+4E2D two and "!" one, so four of the
    // eight are used and row 1 is padded with four blanks, although its text is six bytes long.
    screen.Feed("ab\r\n\xc3\xa9\xe4\xb8\xad!");
    EXPECT_EQ(screen.Row(0), "ab      ");
    EXPECT_EQ(screen.Row(1), "\xc3\xa9\xe4\xb8\xad!    ") << "a double-width character fills two columns";
    EXPECT_EQ(screen.TrimmedRow(2), "");
    EXPECT_EQ(screen.Text(0, 1, 3), "b  ");
    EXPECT_TRUE(screen.Contains("\xe4\xb8\xad!"));
    EXPECT_FALSE(screen.Contains("abc"));
}

TEST(ScreenTest, CellWidthsShowWhereADoubleWidthCharacterLands)
{
    // Five columns are just too few: "a" takes column 0, U+9577 columns 1 and 2, the accented e
    // column 3. Column 4 alone cannot hold a double-width character, so U+AC00 wraps to row 1. The
    // width is 2 on the first cell of such a character and 0 on the cell it covers.
    CScreen screen(5, 2);
    // a, U+9577, e with a combining acute, then U+AC00, which the last column cannot hold.
    screen.Feed("a\xe9\x95\xb7" "e\xcc\x81\xea\xb0\x80");
    EXPECT_EQ(screen.CellWidth(0, 0), 1);
    EXPECT_EQ(screen.CellWidth(0, 1), 2);
    EXPECT_EQ(screen.CellWidth(0, 2), 0);
    EXPECT_EQ(screen.CellWidth(0, 3), 1) << "a combining mark stays in its base character's cell";
    EXPECT_EQ(screen.Text(0, 3, 1), "e\xcc\x81");
    // The column skipped by the wrap counts as an ordinary single cell.
    EXPECT_EQ(screen.CellWidth(0, 4), 1);
    // The literal is split before the "e" because e is a hex digit: joined, it would become part
    // of the \xb7 escape.
    EXPECT_EQ(screen.TrimmedRow(0), "a\xe9\x95\xb7" "e\xcc\x81") << "the wide character went to the next row";
    EXPECT_EQ(screen.TrimmedRow(1), "\xea\xb0\x80");
    EXPECT_EQ(screen.CellWidth(1, 0), 2);
    EXPECT_EQ(screen.CellWidth(1, 1), 0);
    EXPECT_EQ(screen.CellWidth(5, 0), 1) << "outside the screen";

    // The new wide character covers "a" and the first half of the old U+9577. Column 2, the old
    // second half, must not take on the new colours.
    screen.Feed("\x1b[1;1H\x1b[30;47m\xe9\x95\xb7\x1b[39;49m");
    EXPECT_EQ(screen.ColorsAt(0, 0), (CCellColors{0, 7}));
    EXPECT_EQ(screen.ColorsAt(0, 1), (CCellColors{0, 7})) << "the covered cell shows its character's colours";
    EXPECT_EQ(screen.ColorsAt(0, 2), (CCellColors{CCellColors::Default, CCellColors::Default}));
}

TEST(ScreenTest, ColoursArePaletteIndicesOrDefault)
{
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        CScreen screen(4, 1);
        // Foreground and background run in opposite directions, for example 32;45 for index 2,
        // giving {2, 5}. The two numbers are never equal, so a model that swapped them would fail
        // at each index.
        screen.Feed("\x1b[" + std::to_string(30 + index) + ";" + std::to_string(47 - index) + "mX\x1b[39;49mY");
        EXPECT_EQ(screen.ColorsAt(0, 0), (CCellColors{index, 7 - index}));
        EXPECT_EQ(screen.ColorsAt(0, 1), (CCellColors{CCellColors::Default, CCellColors::Default}));
    }
    CScreen screen(4, 1);
    // Three cases in one row: a foreground set alone leaves the background at its default, SGR 0
    // resets both, and a direct RGB colour has no palette index and reads as Other.
    screen.Feed("\x1b[32mA\x1b[0mB\x1b[38;2;1;2;3mC");
    EXPECT_EQ(screen.ColorsAt(0, 0), (CCellColors{2, CCellColors::Default}));
    EXPECT_EQ(screen.ColorsAt(0, 1), (CCellColors{CCellColors::Default, CCellColors::Default}));
    EXPECT_EQ(screen.ColorsAt(0, 2).Foreground, CCellColors::Other);
}

TEST(ScreenTest, DumpQuotesEveryRowAndGivesTheCursor)
{
    CScreen screen(4, 2);
    // The escape sequence counts rows and columns from 1, the model from 0: 2;3 becomes row 1,
    // column 2.
    screen.Feed("ab\x1b[2;3H");
    EXPECT_EQ(screen.Cursor().Row, 1);
    EXPECT_EQ(screen.Cursor().Column, 2);
    EXPECT_EQ(screen.Dump(), " 0 \"ab  \"\n 1 \"    \"\ncursor 1,2\n");
}

TEST(ScreenTest, AlternateScreenIsSeenAndTheNormalScreenComesBack)
{
    CScreen screen(10, 2);
    // Five characters leave the cursor at column 5, which is the position checked after the switch
    // back.
    screen.Feed("shell");
    EXPECT_FALSE(screen.OnAlternateScreen());
    screen.Feed("\x1b[?1049h\x1b[1;1Hdialog");
    EXPECT_TRUE(screen.OnAlternateScreen());
    EXPECT_EQ(screen.TrimmedRow(0), "dialog") << "the alternate screen starts blank";
    screen.Feed("\x1b[?1049l");
    EXPECT_FALSE(screen.OnAlternateScreen());
    EXPECT_EQ(screen.TrimmedRow(0), "shell");
    EXPECT_EQ(screen.Cursor().Column, 5) << "the cursor saved on the way in is back";
}

// ---- CaptureStdout, WithStdin, Printable ------------------------------------

TEST(CaptureTest, CapturesEveryByteAndRestoresStandardOutput)
{
    // Nothing here flushes, so bytes still waiting in the stdio buffer have to reach the result.
    // The captures run one after the other, and the second must not start with "inner".
    const std::string inner = CaptureStdout([] { std::printf("inner"); });
    const std::string outer = CaptureStdout([] {
        std::printf("a");
        // fwrite with a length, and below a std::string with a length, because a NUL byte would
        // end a C string early.
        std::fwrite("\0\xff", 1, 2, stdout);
    });
    EXPECT_EQ(inner, "inner");
    EXPECT_EQ(outer, std::string("a\0\xff", 3));
    EXPECT_EQ(CaptureStdout([] {}), "");
}

TEST(CaptureTest, WithStdinGivesTheBytesThenEndOfInputAndResetsTheStream)
{
    std::string read;
    bool endOfInput = false;
    WithStdin("xy", [&] {
        for (int c = std::getchar(); c != EOF; c = std::getchar()) {
            read += static_cast<char>(c);
        }
        // Asked inside the callback, while stdin still reads the given bytes. EOF from getchar can
        // also mean an error; feof tells the two apart.
        endOfInput = std::feof(stdin) != 0;
    });
    EXPECT_EQ(read, "xy");
    EXPECT_TRUE(endOfInput);
    // A stdio stream keeps its end-of-file flag until it is cleared. Left set by the first call,
    // it could make this getchar return EOF without reading.
    WithStdin("z", [&] { EXPECT_EQ(std::getchar(), 'z') << "the end of the previous input is forgotten"; });
}

TEST(CaptureTest, PrintableShowsControlAndHighBytes)
{
    EXPECT_EQ(Printable("\x1b[4;3H"), "\\x1b[4;3H");
    EXPECT_EQ(Printable("a\r\nb"), "a\\r\\nb");
    // The length is explicit because of the leading NUL. The two UTF-8 bytes are shown one by one,
    // not as a character.
    EXPECT_EQ(Printable(std::string("\0\x7f\xc3\xa9", 4)), "\\x00\\x7f\\xc3\\xa9");
}

// ---- CPtySession ------------------------------------------------------------

TEST(PtySessionTest, ShowsWhatTheChildWritesAndGivesItsExitStatus)
{
    CPtySession session(CPtyOptions{40, 10, false});
    // The function runs in the child, and its return value becomes the exit status that
    // WaitForExit gives.
    session.Start([] {
        std::printf("hello\n");
        return 3;
    });
    ASSERT_TRUE(session.WaitForText("hello")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 3);
    // Output holds the raw bytes from the terminal, whose output processing turns the line feed
    // into CR LF.
    EXPECT_EQ(session.Output(), "hello\r\n");
    EXPECT_EQ(session.Screen().TrimmedRow(0), "hello");
    EXPECT_EQ(session.Screen().Columns(), 40);
}

TEST(PtySessionTest, ReadsEverythingWrittenRightBeforeTheExit)
{
    CPtySession session;
    session.Start([] {
        // Far more than a pseudo-terminal buffers, so the child can finish only if the session
        // keeps reading while it waits for the exit. Without line feeds nothing is expanded, and
        // the count stays exact.
        const std::string block(100000, 'x');
        std::fwrite(block.data(), 1, block.size(), stdout);
        return 0;
    });
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(session.Output().size(), 100000u);
}

TEST(PtySessionTest, StartsInCookedModesOnAControllingTerminal)
{
    CPtySession session;
    session.Start([] {
        // The session ids match only if standard input is the controlling terminal of the child's
        // own session.
        std::printf("tty=%d%d%d term=%s ctty=%d\n", isatty(0), isatty(1), isatty(2), std::getenv("TERM"),
            tcgetsid(STDIN_FILENO) == getsid(0));
        char line[8];
        // The blocking read keeps the child alive while the parent looks at the modes.
        return read(STDIN_FILENO, line, sizeof(line)) > 0 ? 0 : 1;
    });
    ASSERT_TRUE(session.WaitForText("tty=111 term=xterm ctty=1")) << session.Screen().Dump();
    const termios modes = session.Modes();
    for (tcflag_t flag : {ICANON, ECHO, ISIG}) {
        EXPECT_NE(modes.c_lflag & flag, 0u) << flag;
    }
    EXPECT_NE(modes.c_iflag & ICRNL, 0u);
    EXPECT_EQ(modes.c_oflag & (OPOST | ONLCR), static_cast<tcflag_t>(OPOST | ONLCR));
    // ICRNL turns the carriage return into the line feed that completes a line in canonical mode;
    // without it the child's read would not return.
    session.Type("ok\r");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(session.Screen().TrimmedRow(1), "ok") << "cooked input is echoed";
}

TEST(PtySessionTest, InputThroughAPipeEndsWhenClosed)
{
    // The third option makes standard input a pipe, while output still goes to the terminal.
    CPtySession session(CPtyOptions{80, 24, true});
    session.Start([] {
        std::string input;
        for (int c = std::getchar(); c != EOF; c = std::getchar()) {
            input += static_cast<char>(c);
        }
        std::printf("stdin-tty=%d read=%s\n", isatty(0), input.c_str());
        return 0;
    });
    session.Type("abc");
    // "abc" has no line end, and the child reads until EOF, so only closing the pipe lets it go on
    // to print.
    session.CloseInput();
    EXPECT_TRUE(session.WaitForText("stdin-tty=0 read=abc")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(PtySessionTest, ReportsTheSignalThatEndedTheChild)
{
    CPtySession session;
    session.Start([] {
        std::printf("up\n");
        std::fflush(stdout);
        for (;;) {
            pause();
        }
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("up"));
    session.Signal(SIGTERM);
    // Death by a signal is reported as in a shell, 128 plus the signal number: 143 for SIGTERM.
    EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
}

TEST(PtySessionTest, EndingTheSessionEndsItsChild)
{
    // Declared outside the block so that the pid outlives the session, whose destructor has to end
    // the child.
    pid_t pid = -1;
    {
        CPtySession session;
        session.Start([] {
            for (;;) {
                pause();
            }
            return 0;
        });
        pid = session.ChildPid();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(session.WaitForExit(0ms), -1) << "still running";
    }
    // Signal 0 sends nothing and only checks that the process exists. A zombie still counts as
    // existing, so ESRCH shows that the child was both ended and waited for.
    EXPECT_EQ(kill(pid, 0), -1) << "the child was not reaped";
    EXPECT_EQ(errno, ESRCH);
}

TEST(PtySessionTest, ModesAtStartAreReadBeforeTheChildRuns)
{
    CPtySession session;
    session.Start([] {
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        std::printf("changed\n");
        return 0;
    });
    EXPECT_EQ(session.WaitForExit(), 0);
    // The two snapshots must differ: the first keeps the terminal's initial echo, the second shows
    // the child's change even after its exit.
    EXPECT_NE(session.ModesAtStart().c_lflag & ECHO, 0u) << "read before the child switched echo off";
    EXPECT_EQ(session.Modes().c_lflag & ECHO, 0u);
}

TEST(PtySessionTest, ClosingTheTerminalHangsUpTheChild)
{
    CPtySession session;
    session.Start([]() -> int {
        std::printf("waiting\n");
        std::fflush(stdout);
        char byte;
        static_cast<void>(read(STDIN_FILENO, &byte, 1));
        // The kernel wakes the read (EIO) a moment before it sends SIGHUP:
        // under load the child would end on its own first. Only the signal ends it.
        for (;;) {
            pause();
        }
    });
    ASSERT_TRUE(session.WaitForText("waiting"));
    session.CloseTerminal();
    // The session leader gets SIGHUP when its terminal hangs up.
    EXPECT_EQ(session.WaitForExit(), 128 + SIGHUP);
}

TEST(PtySessionTest, SeesOutputStoppedByCtrlS)
{
    CPtyOptions options;
    options.WatchFlowControl = true;
    CPtySession session(options);
    session.Start([] {
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        modes.c_iflag |= IXON;
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        std::printf("flow control on\n");
        std::fflush(stdout);
        char line[8];
        return static_cast<int>(read(STDIN_FILENO, line, sizeof line));
    });
    // Ctrl-S stops output only once IXON is set, so the key must wait for this text, which the
    // child prints after setting the mode.
    ASSERT_TRUE(session.WaitForText("flow control on")) << session.Screen().Dump();
    session.Type("\x13");
    EXPECT_TRUE(session.WaitForOutputStopped());
    // Ctrl-Q restarts the output, then "x\r" arrives as "x\n". The child returns the number of
    // bytes read, hence the exit status 2.
    session.Type("\x11" "x\r");
    EXPECT_EQ(session.WaitForExit(), 2) << "the line is x and a line feed: Ctrl-S and Ctrl-Q never reach the program";
}

TEST(PtySessionTest, RunsAProgramWithAddedEnvironment)
{
    CPtySession session;
    // The added variable joins the environment instead of replacing it: TERM is still xterm
    // without being listed here.
    session.StartProgram({"/bin/sh", "-c", "echo \"$TERM $GREETING\"; exit 7"}, {"GREETING=hi there"});
    EXPECT_TRUE(session.WaitForText("xterm hi there")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 7);
}

} // namespace
} // namespace TorvaneTest
