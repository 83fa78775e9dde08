// The console message handler on a real pseudo-terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Kestrum/MessageHandler.h"
#include "PtySession.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"

namespace {

using TorvaneTest::CPtySession;

// Runs the message handler inside a pseudo-terminal session and checks the screen, the cursor and
// the terminal modes afterwards. Each session starts a function, feeds or closes its input, and
// waits for its exit, whose value is what the function returned. The first two tests wait for the
// prompt and then for the key read before they type.
const std::string Prompt = "Press any key to continue...";

TEST(MessageHandlerOnPty, WaitsForOneKeyWithoutEchoingIt)
{
    CPtySession session;
    session.Start([] {
        Torvane::CConsoleMessageHandlerWithPause handler;
        Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
        return Kestrum::ShowMessage(L"The file was saved.", L"Caption here", Kestrum::MB_OK);
    });
    ASSERT_TRUE(session.WaitForText(Prompt)) << session.Screen().Dump();
    // The prompt alone does not show that the handler is reading yet. A key typed too early could
    // still be echoed by the terminal.
    ASSERT_TRUE(session.WaitForKeyRead()) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().Cursor().Row, 1);
    EXPECT_EQ(session.Screen().Cursor().Column, static_cast<int>(Prompt.size()));

    session.Type("z");
    ASSERT_EQ(session.WaitForExit(), Kestrum::IDOK);
    const TorvaneTest::CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(0), "The file was saved.");
    EXPECT_EQ(screen.TrimmedRow(1), Prompt) << "the key is not echoed\n" << screen.Dump();
    EXPECT_FALSE(screen.Contains("Caption"));
    // The prompt stands on row 1 and two line ends follow it, which puts the cursor on row 3.
    EXPECT_EQ(screen.Cursor().Row, 3);
    EXPECT_EQ(screen.Cursor().Column, 0);
    const termios modes = session.Modes();
    // Line mode and echo must be on again once the handler has returned.
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

TEST(MessageHandlerOnPty, ArrowKeyLeavesItsOtherBytesForTheNextRead)
{
    CPtySession session;
    session.Start([] {
        Torvane::CConsoleMessageHandlerWithPause handler;
        handler.ShowMessage(nullptr, L"Go on?", L"", Kestrum::MB_OK);
        const int second = Torvane::ConsoleTools::GetChar();
        const int third = Torvane::ConsoleTools::GetChar();
        std::printf("next: %d %d", second, third);
        return 0;
    });
    ASSERT_TRUE(session.WaitForText(Prompt)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The arrow key sends three bytes. Escape ends the wait, and '[' (91) and 'A' (65) are left
    // for the two GetChar calls.
    session.Type("\x1b[A");
    ASSERT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(session.Screen().TrimmedRow(3), "next: 91 65") << session.Screen().Dump();
}

TEST(MessageHandlerOnPty, EndOfInputReturnsTheDefaultAnswerAtOnce)
{
    CPtySession session(TorvaneTest::CPtyOptions{80, 24, true});
    session.Start([] {
        Torvane::CConsoleMessageHandlerWithPause handler;
        return handler.ShowMessage(nullptr, L"Overwrite?", L"", Kestrum::MB_YESNO | Kestrum::MB_DEFBUTTON2);
    });
    session.CloseInput();
    // No key comes, so the answer is the flags' default: the second button of a yes/no question is
    // No.
    ASSERT_EQ(session.WaitForExit(), Kestrum::IDNO);
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Overwrite?");
    EXPECT_EQ(session.Screen().TrimmedRow(1), Prompt);
    EXPECT_EQ(session.Screen().Cursor().Row, 3);
}

} // namespace
