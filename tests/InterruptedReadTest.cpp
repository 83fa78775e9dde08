// A host that catches SIGCHLD, SIGALRM and SIGWINCH without SA_RESTART: each
// signal interrupts the read or the wait for a key it arrives in. None of them
// is the end of input, on a real pseudo-terminal.

#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CaptureStdout.h"
#include "HostSignals.h"
#include "Kestrum/MessageHandler.h"
#include "MenuPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "RecordedInternalErrors.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CPtySession;
using TorvaneTest::Printable;

const std::string ClearScreenBytes = "\x1b[2J\x1b[1;1H";

// The signals a host's handlers catch, in the order they are sent. SIGWINCH is
// sent as a signal here, so that the frame stays the same; ResizeTest resizes.
const int CaughtSignals[] = {SIGCHLD, SIGALRM, SIGWINCH};

// Sends `signalNumber` while the child sleeps in its read, and waits until it
// has taken the signal and sleeps in a read again: it handled the signal and
// read on instead of returning.
void interruptBlockedRead(CPtySession& session, int signalNumber)
{
    ASSERT_TRUE(session.WaitForBlockedRead()) << "signal " << signalNumber << "\n" << session.Screen().Dump();
    session.Signal(signalNumber);
    ASSERT_TRUE(session.WaitForSignalsTaken()) << "signal " << signalNumber;
    ASSERT_TRUE(session.WaitForBlockedRead()) << "after signal " << signalNumber << "\n" << session.Screen().Dump();
}

// ---- GetChar and ReadString -------------------------------------------------

TEST(InterruptedRead, GetCharReadsOnThroughSignalsAndGivesTheKey)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        const int key = GetChar();
        std::printf("got=%d handled=%d\n", key, TorvaneTest::HandledSignals());
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    for (int signalNumber : CaughtSignals) {
        ASSERT_NO_FATAL_FAILURE(interruptBlockedRead(session, signalNumber));
    }
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    EXPECT_TRUE(session.WaitForText("got=120 handled=3")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

// A shell that continues a stopped job puts the modes it saved back; a handler
// that does the same stands in for it. The key must still come at once and
// unechoed: the interrupted read applies its modes again before it reads on.
void restoreLineMode(int)
{
    termios modes{};
    tcgetattr(STDOUT_FILENO, &modes);
    modes.c_lflag |= ICANON | ECHO;
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
}

TEST(InterruptedRead, GetCharAppliesItsModesAgainAfterAHandlerChangedThem)
{
    CPtySession session;
    session.Start([] {
        struct sigaction action {};
        action.sa_handler = restoreLineMode;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, nullptr);
        const int key = GetChar();
        std::printf("\r\ngot=%d\n", key);
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    ASSERT_NO_FATAL_FAILURE(interruptBlockedRead(session, SIGALRM));
    const termios modes = session.Modes();
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "line mode after the signal";
    session.Type("k");
    EXPECT_TRUE(session.WaitForText("got=107")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(session.Screen().TrimmedRow(0), "") << "the key was echoed\n" << session.Screen().Dump();
}

TEST(InterruptedRead, ReadStringLosesNoByteOfALineAndReportsNothing)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        TorvaneTest::CRecordedInternalErrors errors;
        Write(L"Name: ", false);
        const CUnicodeString line = ReadString(64);
        const std::string bytes(line.Ptr(), line.Ptr() + line.Length());
        std::printf("\r\nline=%s reports=%zu handled=%d\n", bytes.c_str(), errors.Reports().size(),
            TorvaneTest::HandledSignals());
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    // Ctrl-D hands over "abc" without a line end: the line is read in two
    // parts, and the signals come while the first part is already taken.
    session.Type("abc\x04");
    ASSERT_TRUE(session.WaitForText("Name: abc")) << session.Screen().Dump();
    for (int signalNumber : CaughtSignals) {
        ASSERT_NO_FATAL_FAILURE(interruptBlockedRead(session, signalNumber));
    }
    session.Type("def\r");
    EXPECT_TRUE(session.WaitForText("line=abcdef reports=0 handled=3")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

// ---- The message handler's pause ------------------------------------------

TEST(InterruptedRead, ThePauseWaitsOnThroughSignalsForItsKey)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        Torvane::CConsoleMessageHandlerWithPause handler;
        const int answer = handler.ShowMessage(nullptr, L"Saved.", L"", Kestrum::MB_OK);
        std::printf("answer=%d handled=%d\n", answer, TorvaneTest::HandledSignals());
        return 0;
    });
    const std::string prompt = "Press any key to continue...";
    ASSERT_TRUE(session.WaitForText(prompt)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    for (int signalNumber : CaughtSignals) {
        ASSERT_NO_FATAL_FAILURE(interruptBlockedRead(session, signalNumber));
    }
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("z");
    EXPECT_TRUE(session.WaitForText("answer=" + std::to_string(Kestrum::IDOK) + " handled=3"))
        << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Saved.");
    EXPECT_EQ(session.Screen().TrimmedRow(1), prompt) << "the key is not echoed\n" << session.Screen().Dump();
    EXPECT_EQ(session.Output().find(prompt), session.Output().rfind(prompt)) << "the prompt is written once";
}

// ---- The full-screen calls ------------------------------------------------

// Sends each caught signal while the child waits for a key and expects the
// same frame again on a cleared screen: `clearing` then `frame`, byte for byte.
void expectRedrawAfterEachSignal(CPtySession& session, const std::string& clearing, const std::string& frame)
{
    for (int signalNumber : CaughtSignals) {
        SCOPED_TRACE("signal " + std::to_string(signalNumber));
        ASSERT_TRUE(session.WaitForKeyRead());
        ASSERT_TRUE(session.WaitForBlockedRead());
        session.ReadWritten();  // the last frame whole: after the mark comes only the redraw
        const std::size_t mark = session.Output().size();
        session.Signal(signalNumber);
        ASSERT_TRUE(session.WaitForOutput(clearing + frame, mark)) << Printable(session.Output().substr(mark));
        EXPECT_EQ(Printable(session.Output().substr(mark)), Printable(clearing + frame));
    }
}

TEST(InterruptedRead, ShowMenuDoesNotReturnAndRedrawsItsFrame)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        const int chosen = MenuScenario(L"Signals", OneLineMenu(5), L"k2")();
        std::printf("handled=%d", TorvaneTest::HandledSignals());
        return chosen;
    });
    const std::string opening = DefaultColors + ClearAndHome;
    ASSERT_TRUE(WaitForFrames(session, 1));
    ASSERT_EQ(session.Output().compare(0, opening.size(), opening), 0) << Printable(session.Output());
    const std::string frame = session.Output().substr(opening.size());
    ASSERT_NO_FATAL_FAILURE(expectRedrawAfterEachSignal(session, opening, frame));

    const TorvaneTest::CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(1), "    Signals") << screen.Dump();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen.TrimmedRow(3 + i), "  Entry " + std::to_string(i)) << screen.Dump();
    }
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("B\r");
    EXPECT_EQ(session.WaitForExit(), 3) << "the menu returned before Enter\n" << session.Screen().Dump();
    EXPECT_NE(session.Output().find("handled=3"), std::string::npos);
}

TEST(InterruptedRead, ShowScrolledTextDoesNotReturnAndRedrawsItsPage)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        std::wstring text;
        for (int i = 0; i < 50; ++i) {
            text += L"line " + std::to_wstring(i) + L"\n";
        }
        ShowScrolledText(L"Signals", CUnicodeString(text.c_str()));
        std::printf("closed handled=%d", TorvaneTest::HandledSignals());
        return 0;
    });
    const std::string pageEnd = "\r\x1b[1;1H";
    ASSERT_TRUE(session.WaitForOutput(pageEnd)) << session.Screen().Dump();
    ASSERT_EQ(session.Output().compare(0, ClearScreenBytes.size(), ClearScreenBytes), 0);
    const std::string page = session.Output().substr(ClearScreenBytes.size());
    ASSERT_NO_FATAL_FAILURE(expectRedrawAfterEachSignal(session, ClearScreenBytes, page));

    EXPECT_EQ(session.Screen().TrimmedRow(0), "    Signals") << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(2), "line 0");
    EXPECT_EQ(session.Screen().TrimmedRow(22), "line 20");
    ASSERT_TRUE(session.WaitForKeyRead());
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.ReadWritten();
    const std::size_t mark = session.Output().size();
    session.Type("\x1b[B");
    ASSERT_TRUE(session.WaitForOutput(pageEnd, mark));
    ASSERT_TRUE(session.WaitFor([](const TorvaneTest::CScreen& screen) { return screen.TrimmedRow(2) == "line 1"; }))
        << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_NE(session.Output().find("closed handled=3"), std::string::npos) << Printable(session.Output());
}

} // namespace
