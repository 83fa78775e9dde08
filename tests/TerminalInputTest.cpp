// Single-key input, the terminal's modes and its size, on real pseudo-terminals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CaptureStdout.h"
#include "Torvane/ConsoleTools.h"
#include "PtySession.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CaptureStdout;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;

// The flag words are compared one by one, so a failure names the group that differs. Line speeds
// are not compared.
void expectSameModes(const termios& actual, const termios& expected)
{
    EXPECT_EQ(actual.c_iflag, expected.c_iflag);
    EXPECT_EQ(actual.c_oflag, expected.c_oflag);
    EXPECT_EQ(actual.c_cflag, expected.c_cflag);
    EXPECT_EQ(actual.c_lflag, expected.c_lflag);
    EXPECT_EQ(0, std::memcmp(actual.c_cc, expected.c_cc, sizeof(actual.c_cc))) << "control characters differ";
}

// Reads `count` keys with GetChar and prints their codes: "got=27,91,65".
int printKeyCodes(int count)
{
    // The codes are collected and printed after the last read, so no output of the child falls
    // between two keys. A result of -1 appears as "-1" in the list.
    std::string codes;
    for (int i = 0; i < count; ++i) {
        codes += (i == 0 ? "" : ",") + std::to_string(GetChar());
    }
    std::printf("got=%s\n", codes.c_str());
    return 0;
}

// Blocks until a line is typed, in the modes the child started with, so that
// the parent can read those modes without racing the first GetChar.
void waitForGoAhead()
{
    std::printf("waiting\n");
    std::fflush(stdout);
    char line[16];
    // Only an interrupted read is repeated; end of input or another error ends the wait as a typed
    // line does.
    while (read(STDIN_FILENO, line, sizeof(line)) < 0 && errno == EINTR) {
    }
}

// ---- GetChar ----------------------------------------------------------------

TEST(GetCharTest, ALetterArrivesWithoutEnterAndIsNotEchoed)
{
    CPtySession session;
    session.Start([] { return printKeyCodes(1); });
    // Waits for non-canonical input only, so that a key echoed by mistake shows on the screen.
    ASSERT_TRUE(session.WaitForModes([](const termios& modes) { return (modes.c_lflag & ICANON) == 0; }));
    // Typed only once canonical input is off. Sent earlier, the key could be echoed by the modes
    // the child started with, and the test would fail for the wrong reason.
    session.Type("q");
    ASSERT_TRUE(session.WaitForText("got=")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
    // The whole row is compared: an echoed key would make it "qgot=113".
    EXPECT_EQ(session.Screen().TrimmedRow(0), "got=113") << session.Screen().Dump();
}

TEST(GetCharTest, SwitchesOnlyCanonicalInputAndEchoForTheReadAndRestoresAllModes)
{
    CPtySession session;
    session.Start([] {
        waitForGoAhead();
        return printKeyCodes(1);
    });
    ASSERT_TRUE(session.WaitForText("waiting"));
    // The child is still blocked in waitForGoAhead, so these are the modes before GetChar has
    // touched anything.
    const termios before = session.Modes();
    session.Type("\r");
    // Both bits have to be on at the start; otherwise the comparison below could not show that
    // GetChar switched them off.
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    ASSERT_NE(before.c_lflag & ECHO, 0u);

    ASSERT_TRUE(session.WaitForKeyRead());
    const termios during = session.Modes();
    // Exactly two bits may differ. ISIG, for instance, has to stay, which
    // AnInterruptKeyStillRaisesItsSignal relies on.
    EXPECT_EQ(during.c_lflag, before.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_EQ(during.c_iflag, before.c_iflag);
    EXPECT_EQ(during.c_oflag, before.c_oflag);
    EXPECT_EQ(0, std::memcmp(during.c_cc, before.c_cc, sizeof(before.c_cc))) << "VMIN/VTIME must stay";

    session.Type("x");
    ASSERT_TRUE(session.WaitForText("got=120")) << session.Screen().Dump();
    // The text is printed after GetChar has returned, so having seen it guarantees that the modes
    // should be back by now.
    expectSameModes(session.Modes(), before);
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(GetCharTest, KeysGiveTheirBytesOneCallAtATime)
{
    // Calls is the number of bytes the key sends, as one GetChar takes one byte: Up is ESC, [ and
    // A, hence 27,91,65. Enter sends CR but arrives as 10, since the input flags that translate it
    // are left alone. Bytes above 127 have to come out positive, so that none can be mistaken for
    // the -1 of end of input.
    struct {
        const char* Name;
        const char* Typed;
        int Calls;
        const char* Expected;
    } const cases[] = {
        {"Enter", "\r", 1, "got=10"},
        {"Up", "\x1b[A", 3, "got=27,91,65"},
        {"Page Down", "\x1b[6~", 4, "got=27,91,54,126"},
        {"a two-byte character, as unsigned bytes", "\xc3\xa9", 2, "got=195,169"},
    };
    for (const auto& key : cases) {
        SCOPED_TRACE(key.Name);
        CPtySession session;
        const int calls = key.Calls;
        session.Start([calls] { return printKeyCodes(calls); });
        // Each key waits until the child is reading single keys, or the line mode would hold it
        // back and echo it.
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type(key.Typed);
        EXPECT_TRUE(session.WaitForText(key.Expected)) << session.Screen().Dump();
        EXPECT_EQ(session.WaitForExit(), 0);
    }
}

TEST(GetCharTest, EndOfInputGivesMinusOneAgainAndAgain)
{
    CPtySession session(CPtyOptions{80, 24, true});
    session.Start([] {
        termios before{};
        // Asked through standard output, whose terminal has to keep its modes across reads that
        // meet the end of input.
        tcgetattr(STDOUT_FILENO, &before);
        printKeyCodes(3);
        termios after{};
        tcgetattr(STDOUT_FILENO, &after);
        // Both structures start zeroed, so bytes that tcgetattr does not fill compare equal and
        // memcmp sees real differences only.
        std::printf("modes %s\n", std::memcmp(&before, &after, sizeof(before)) == 0 ? "kept" : "changed");
        return 0;
    });
    session.Type("a");
    session.CloseInput();
    // One key, then the end twice: the second -1 shows that asking again neither blocks nor gives
    // an old byte.
    ASSERT_TRUE(session.WaitForText("got=97,-1,-1")) << session.Screen().Dump();
    EXPECT_TRUE(session.WaitForText("modes kept")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(GetCharTest, AnInterruptKeyStillRaisesItsSignal)
{
    CPtySession session;
    session.Start([] {
        GetChar();
        std::printf("GetChar returned\n");
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    // Ctrl-C. With ISIG still set the terminal turns it into SIGINT instead of handing GetChar a
    // 3.
    session.Type("\x03");
    // The child has no handler of its own here, so the signal ends it, and that is reported as 128
    // plus the signal number, 130 for SIGINT.
    EXPECT_EQ(session.WaitForExit(), 128 + SIGINT) << session.Screen().Dump();
    EXPECT_FALSE(session.Screen().Contains("returned"));
}

// ---- Prompts ------------------------------------------------------------------

TEST(PromptTest, APromptWithoutLineEndIsOnTheScreenWhileGetCharWaits)
{
    CPtySession session;
    session.Start([] {
        // No line end follows, so line buffering alone would not bring this text to the screen
        // before the read.
        Write(L"Continue? ", false);
        const int key = GetChar();
        // Ends the prompt's line. Without it "got=" would follow on row 0 and the exact comparison
        // of that row would fail.
        Write(L"", true);
        std::printf("got=%d\n", key);
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    ASSERT_TRUE(session.WaitForText("Continue?")) << session.Screen().Dump();
    session.Type("y");
    ASSERT_TRUE(session.WaitForText("got=121")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Continue?") << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(PromptTest, ReadStringTakesALineEditedInTheTerminalsLineMode)
{
    CPtySession session;
    session.Start([] {
        Write(L"Name: ", false);
        const CUnicodeString name = ReadString(32);
        std::printf("name=");
        // Printed as hexadecimal code units, so the result does not depend on how the child would
        // encode the text: é has to be the single unit E9, not the two bytes typed.
        for (int i = 0; i < name.Length(); ++i) {
            std::printf("%s%X", i == 0 ? "" : ",", static_cast<unsigned>(name[i]));
        }
        std::printf("\n");
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    const termios modes = session.Modes();
    EXPECT_NE(modes.c_lflag & ICANON, 0u) << "ReadString must not switch the modes";
    // The two DEL bytes erase x and p in the terminal's own line editing, which leaves J, o and é:
    // 4A,6F,E9. CR ends the line.
    session.Type("Jpx\x7f\x7fo\xc3\xa9\r");
    EXPECT_TRUE(session.WaitForText("name=4A,6F,E9")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Name: Jo\xc3\xa9") << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

// ---- GetConsoleSize ---------------------------------------------------------

TEST(GetConsoleSizeTest, ReportsThePtysSizeAndSeesAResize)
{
    CPtySession session(CPtyOptions{100, 30, false});
    session.Start([] {
        const CPoint before = GetConsoleSize();
        std::printf("size=%dx%d\n", before.x, before.y);
        GetChar();
        const CPoint after = GetConsoleSize();
        std::printf("size=%dx%d\n", after.x, after.y);
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("size=100x30")) << session.Screen().Dump();
    // The child has printed its first size and cannot ask again until a key arrives, so the new
    // size is in place before the second call.
    session.Resize(120, 40);
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    EXPECT_TRUE(session.WaitForText("size=120x40")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(GetConsoleSizeTest, IsEightyByTwentyFourWhenStandardOutputIsNoTerminal)
{
    // Starts at 0 by 0, so that 80 by 24 can only have come from the call.
    CPoint size(0, 0);
    CaptureStdout([&] { size = GetConsoleSize(); });
    EXPECT_EQ(size.x, 80);
    EXPECT_EQ(size.y, 24);
}

// ---- CTerminalControlSwitcher -----------------------------------------------

// A pseudo-terminal opened in the test process, in cooked modes, whose slave
// side the switchers work on.
class CTerminalPair {
public:
    CTerminalPair()
    {
        // O_NOCTTY keeps the pair from becoming the test process's controlling terminal, and
        // O_CLOEXEC keeps it out of programs started from here.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave can be opened only after grantpt and unlockpt. If a step fails, slave stays -1
        // and SetUp stops the test.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
            slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
        if (slave >= 0) {
            TorvaneTest::SetCookedModes(slave);
        }
    }
    ~CTerminalPair()
    {
        if (slave >= 0) {
            close(slave);
        }
        if (master >= 0) {
            close(master);
        }
    }
    // The object owns both descriptors; a copy would close them a second time.
    CTerminalPair(const CTerminalPair&) = delete;
    CTerminalPair& operator=(const CTerminalPair&) = delete;

    int Slave() const { return slave; }
    termios Modes() const
    {
        termios modes{};
        tcgetattr(slave, &modes);
        return modes;
    }
    tcflag_t LocalModes() const { return Modes().c_lflag; }
    // Replaces the whole word of local modes and keeps the other groups. TCSANOW makes the change
    // visible to the next read of the modes.
    void SetLocalModes(tcflag_t localModes) const
    {
        termios modes = Modes();
        modes.c_lflag = localModes;
        tcsetattr(slave, TCSANOW, &modes);
    }

private:
    int master = -1;
    int slave = -1;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own terminal in
// cooked modes.
class TerminalControlSwitcherTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_GE(terminal.Slave(), 0) << "no pseudo-terminal"; }

    CTerminalPair terminal;
};

TEST_F(TerminalControlSwitcherTest, ChangesOnlyTheMaskedBits)
{
    terminal.SetLocalModes(terminal.LocalModes() & ~static_cast<tcflag_t>(ICANON | ECHO));
    const termios before = terminal.Modes();
    {
        // The second argument is the mask and the third holds the wanted values. ICANON is wanted
        // here but not in the mask, so it has to stay off.
        CTerminalControlSwitcher echoOn(terminal.Slave(), ECHO, ICANON | ECHO);
        const termios during = terminal.Modes();
        EXPECT_EQ(during.c_lflag, before.c_lflag | ECHO) << "ICANON is outside the mask and keeps its state";
        EXPECT_EQ(during.c_iflag, before.c_iflag);
        EXPECT_EQ(during.c_oflag, before.c_oflag);
    }
    expectSameModes(terminal.Modes(), before);
}

TEST_F(TerminalControlSwitcherTest, SetAndResetAlternateFromTheSavedModes)
{
    const termios before = terminal.Modes();
    const tcflag_t switched = before.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO);
    {
        // Both bits are in the mask and no value is set, so both are switched off.
        CTerminalControlSwitcher raw(terminal.Slave(), ICANON | ECHO, 0);
        EXPECT_EQ(terminal.LocalModes(), switched);
        raw.ResetFlags();
        expectSameModes(terminal.Modes(), before);
        raw.SetFlags();
        EXPECT_EQ(terminal.LocalModes(), switched);

        // A change made behind the switcher's back is overwritten both ways.
        terminal.SetLocalModes(switched & ~static_cast<tcflag_t>(ISIG));
        // ISIG is outside the mask and still comes back: SetFlags writes the saved modes with the
        // masked bits replaced, not the present modes with a few bits altered.
        raw.SetFlags();
        EXPECT_EQ(terminal.LocalModes(), switched);
        terminal.SetLocalModes(switched & ~static_cast<tcflag_t>(ISIG));
        raw.ResetFlags();
        expectSameModes(terminal.Modes(), before);
        // Leaves the modes switched, so that the end of the block has something to restore.
        raw.SetFlags();
    }
    expectSameModes(terminal.Modes(), before);
}

TEST_F(TerminalControlSwitcherTest, WritesNothingWhenTheBitsHoldTheirValuesAlready)
{
    const tcflag_t raw = terminal.LocalModes() & ~static_cast<tcflag_t>(ICANON | ECHO);
    terminal.SetLocalModes(raw);
    {
        CTerminalControlSwitcher unchanged(terminal.Slave(), ICANON | ECHO, 0);
        EXPECT_EQ(terminal.LocalModes(), raw);
        terminal.SetLocalModes(raw | ECHO);  // behind its back: it has nothing to put back
    }
    EXPECT_EQ(terminal.LocalModes(), raw | ECHO) << "the switcher wrote although it changed nothing";

    // Once SetFlags or ResetFlags has written, the end writes what was found.
    for (const bool set : {true, false}) {
        SCOPED_TRACE(set ? "SetFlags" : "ResetFlags");
        terminal.SetLocalModes(raw);
        {
            CTerminalControlSwitcher unchanged(terminal.Slave(), ICANON | ECHO, 0);
            terminal.SetLocalModes(raw | ECHO | ICANON);
            // The modes found were already the wanted ones, so both calls write the same word,
            // raw. What differs from the block above is that a write has now taken place, and the
            // ECHO set afterwards has to be undone at the end.
            if (set) {
                unchanged.SetFlags();
            } else {
                unchanged.ResetFlags();
            }
            EXPECT_EQ(terminal.LocalModes(), raw);
            terminal.SetLocalModes(raw | ECHO);
        }
        EXPECT_EQ(terminal.LocalModes(), raw);
    }
}

TEST_F(TerminalControlSwitcherTest, NestedSwitchersRestoreInReverseOrder)
{
    const termios before = terminal.Modes();
    {
        CTerminalControlSwitcher noEcho(terminal.Slave(), ECHO, 0);
        {
            // The inner switcher saves modes in which ECHO is already off. It therefore has to end
            // first: if it wrote last, it would leave ECHO off for good.
            CTerminalControlSwitcher noCanonical(terminal.Slave(), ICANON, 0);
            EXPECT_EQ(terminal.LocalModes(), before.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO));
        }
        EXPECT_EQ(terminal.LocalModes(), before.c_lflag & ~static_cast<tcflag_t>(ECHO));
    }
    expectSameModes(terminal.Modes(), before);
}

TEST(TerminalControlSwitcherOnNoTerminalTest, WritesNothingToAPipeOrDevNull)
{
    int pipeFds[2];
    // Non-blocking, so that the read from the empty pipe below returns at once with EAGAIN instead
    // of hanging the test.
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK), 0);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(devNull, 0);
    // Both pipe ends, a device that is no terminal, and an invalid descriptor.
    for (int descriptor : {pipeFds[1], pipeFds[0], devNull, -1}) {
        SCOPED_TRACE(descriptor);
        CTerminalControlSwitcher switcher(descriptor, ICANON | ECHO, 0);
        switcher.ResetFlags();
        switcher.SetFlags();
    }
    char byte;
    // The writing end has to be open still, because with it closed an empty pipe reads as end of
    // file, 0, instead of -1.
    EXPECT_EQ(read(pipeFds[0], &byte, 1), -1) << "the switcher wrote into the pipe";
    EXPECT_EQ(errno, EAGAIN);
    close(pipeFds[0]);
    close(pipeFds[1]);
    close(devNull);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
