// ReadKey: whole keys from standard input, typed ahead, byte by byte, with
// the escape wait, the timeout, the end of input and terminal changes.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "KeyTestHelpers.h"
#include "OneAlarm.h"
#include "PipeStdin.h"
#include "PtySession.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CPipeStdin;
using TorvaneTest::CPtySession;
using TorvaneTest::WithStdin;

// Long enough that no load splits a key whose bytes come one by one.
constexpr int PatientEscapeDelay = 5000;

CKey readKey(int escapeDelay, int timeout = -1)
{
    CKeyReadOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    options.TimeoutMilliseconds = timeout;
    return ReadKey(options);
}

// ---- In the test process, standard input on a pipe or a string ------------

TEST(ReadKeyTest, TimesOutWhenNoKeyComes)
{
    CPipeStdin input;
    EXPECT_EQ(readKey(50, 0), Key(KC_TimedOut));
    EXPECT_EQ(readKey(50, 20), Key(KC_TimedOut));
    input.Type("k");
    EXPECT_EQ(readKey(50, 0), Char(L'k')) << "a key that is there already comes even with no time to wait";
}

TEST(ReadKeyTest, TheEndOfInputComesAgainAndAgain)
{
    WithStdin("a", [] {
        EXPECT_EQ(readKey(50), Char(L'a'));
        EXPECT_EQ(readKey(50), Key(KC_EndOfInput));
        EXPECT_EQ(readKey(50), Key(KC_EndOfInput));
    });
}

TEST(ReadKeyTest, AKeyCutOffByTheEndOfInputIsGivenAsItStandsWithoutWaiting)
{
    // A wait of a minute would make the test time out if the end did not cut it short.
    WithStdin("\x1b", [] {
        EXPECT_EQ(readKey(60000), Key(KC_Escape));
        EXPECT_EQ(readKey(60000), Key(KC_EndOfInput));
    });
    WithStdin("\x1b[1;5", [] {
        EXPECT_EQ(readKey(60000), Key(KC_Unknown));
        EXPECT_EQ(readKey(60000), Key(KC_EndOfInput));
    });
}

TEST(ReadKeyTest, ReadsNothingBeyondTheKey)
{
    WithStdin("\x1b[Ahello\n", [] {
        EXPECT_EQ(readKey(50), Key(KC_Up));
        EXPECT_EQ(ReadString(64), CUnicodeString(L"hello")) << "the rest of the input is the line's";
    });
    // A byte that shows a key ended is put back for the next reader.
    WithStdin("\xc3x", [] {
        EXPECT_EQ(readKey(50), Char(L'\ufffd'));
        EXPECT_EQ(GetChar(), 'x');
    });
    WithStdin("\x1b\x1bq", [] {
        EXPECT_EQ(readKey(50), Key(KC_Escape));
        EXPECT_EQ(GetChar(), 0x1b);
        EXPECT_EQ(GetChar(), 'q');
    });
}

TEST(ReadKeyTest, APutBackByteIsReadyForTheNextWait)
{
    CPipeStdin input;
    input.Type("\x1b\x1b");
    EXPECT_EQ(readKey(PatientEscapeDelay), Key(KC_Escape));
    EXPECT_EQ(WaitForKey(0), KW_KeyReady) << "the second ESC waits in the stream";
    input.Type("[B");
    EXPECT_EQ(readKey(PatientEscapeDelay), Key(KC_Down)) << "and starts the next key";
}

TEST(ReadKeyTest, BytesFartherApartThanTheEscapeWaitAreKeysOfTheirOwn)
{
    CPipeStdin input;
    input.Type("\x1b");
    EXPECT_EQ(readKey(10), Key(KC_Escape));
    input.Type("[A");
    EXPECT_EQ(readKey(10), Char(L'['));
    EXPECT_EQ(readKey(10), Char(L'A'));
}

TEST(ReadKeyTest, ATerminalChangeComesBeforeTheKey)
{
    CPipeStdin input;
    input.Type("k");
    NotifyTerminalChanged();
    EXPECT_EQ(readKey(50), Key(KC_TerminalChanged));
    EXPECT_EQ(readKey(50), Char(L'k'));
}

int typingEnd = -1;
extern "C" void changeAndTypeTheRest(int)
{
    NotifyTerminalChanged();
    const ssize_t written = write(typingEnd, "A", 1);
    static_cast<void>(written);
}

TEST(ReadKeyTest, AChangeWhileAKeyArrivesWaitsForTheKey)
{
    CPipeStdin input;
    typingEnd = input.WriteEnd();
    input.Type("\x1b[");
    TorvaneTest::COneAlarm alarm(changeAndTypeTheRest);  // the rest of Up comes with the change
    EXPECT_EQ(readKey(PatientEscapeDelay), Key(KC_Up));
    EXPECT_EQ(readKey(PatientEscapeDelay), Key(KC_TerminalChanged));
    EXPECT_EQ(readKey(PatientEscapeDelay, 0), Key(KC_TimedOut)) << "the change is given once";
}

// ---- On a terminal ----------------------------------------------------------

// Waits until `count` bytes are queued on standard input, without reading them.
void waitUntilQueued(int count)
{
    int queued = 0;
    while (ioctl(STDIN_FILENO, FIONREAD, &queued) == 0 && queued < count) {
        const timespec moment{0, 1000000};
        nanosleep(&moment, nullptr);
    }
}

TEST(ReadKeyOnATerminalTest, KeysTypedAheadComeOutWhole)
{
    const std::string typed = "\x1b[A\x1b[BxA\x1bOH\x1b[1;5C\xe9\x95\xb7\x1b[15~\x7f\r";
    const std::vector<CKey> expected = {Key(KC_Up), Key(KC_Down), Char(L'x'), Char(L'A'), Key(KC_Home),
        Key(KC_Right, KM_Control), Char(L'\u9577'), Key(KC_Unknown), Key(KC_Backspace), Key(KC_Enter)};
    CPtySession session(TorvaneTest::CPtyOptions{160, 24, false});  // the names on one row
    session.Start([&typed, &expected] {
        // Every byte is typed before the first read.
        CTerminalControlSwitcher raw(STDOUT_FILENO, ICANON | ECHO, 0);
        waitUntilQueued(static_cast<int>(typed.size()));
        std::vector<CKey> keys;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            keys.push_back(readKey(50));
        }
        std::printf("keys: %s\n", KeyNames(keys).c_str());
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(typed);
    EXPECT_TRUE(session.WaitForText("keys: " + KeyNames(expected))) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

// Prints every key it reads on a row of its own, up to `count` keys.
int printKeys(int count, int escapeDelay)
{
    for (int i = 0; i < count; ++i) {
        std::printf("key %s\n", KeyName(readKey(escapeDelay)).c_str());
    }
    return 0;
}

TEST(ReadKeyOnATerminalTest, AKeyArrivingByteByByteComesOutWhole)
{
    struct {
        const char* Bytes;
        CKey Expected;
    } const keys[] = {
        {"\x1b[A", Key(KC_Up)},
        {"\x1bOB", Key(KC_Down)},
        {"\x1b[1;5C", Key(KC_Right, KM_Control)},
        {"\x1b[6~", Key(KC_PageDown)},
        {"\x1b[F", Key(KC_End)},
        {"\xc3\xa9", Char(L'\u00e9')},
        {"\x1b[15~", Key(KC_Unknown)},
        {"\x1b]11;rgb:0000/0000/0000\x07", Key(KC_TerminalReply)},
        {"\x1bP1$r0m\x1b\\", Key(KC_TerminalReply)},
        {"\x1b[M !!", Mouse(MA_Press, 0, 0, 0)},
        {"\x1b[<0;10;20M", Mouse(MA_Press, 0, 19, 9)},
    };
    CPtySession session;
    const int count = static_cast<int>(sizeof keys / sizeof keys[0]);
    session.Start([=] { return printKeys(count, PatientEscapeDelay); });
    for (const auto& key : keys) {
        // Between two calls the terminal is in its own modes: the next key
        // is typed once the next call has begun, so that nothing echoes.
        ASSERT_TRUE(session.WaitForKeyRead());
        // Each byte is typed only once the one before it was read.
        for (const char* byte = key.Bytes; *byte != 0; ++byte) {
            const unsigned long long before = session.ChildBytesRead();
            session.Type(std::string(1, *byte));
            ASSERT_TRUE(session.WaitForChildBytesRead(before + 1)) << KeyName(key.Expected);
        }
        EXPECT_TRUE(session.WaitForText("key " + KeyName(key.Expected))) << session.Screen().Dump();
    }
    EXPECT_EQ(session.WaitForExit(), 0);
    // Nothing but the whole keys, one row each.
    for (int row = 0; row < count; ++row) {
        EXPECT_EQ(session.Screen().TrimmedRow(row), "key " + KeyName(keys[row].Expected)) << session.Screen().Dump();
    }
}

TEST(ReadKeyOnATerminalTest, ALoneEscapeIsEscapeAfterTheWaitAndTheNextKeyIsItsOwn)
{
    CPtySession session;
    session.Start([] { return printKeys(2, 50); });
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("\x1b");
    ASSERT_TRUE(session.WaitForText("key Escape")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    EXPECT_TRUE(session.WaitForText("key Char x")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(ReadKeyOnATerminalTest, PutsTheModesBackAndEchoesNothing)
{
    CPtySession session;
    session.Start([] {
        termios before{};
        tcgetattr(STDOUT_FILENO, &before);
        const CKey key = readKey(50);
        termios after{};
        tcgetattr(STDOUT_FILENO, &after);
        std::printf("got %s, modes %s\n", KeyName(key).c_str(),
            std::memcmp(&before, &after, sizeof before) == 0 ? "kept" : "changed");
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("\x1b[D");
    ASSERT_TRUE(session.WaitForText("got Left, modes kept")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "got Left, modes kept") << "nothing echoed";
    EXPECT_EQ(session.WaitForExit(), 0);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
