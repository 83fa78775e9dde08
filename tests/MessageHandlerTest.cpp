// The console message handler: what it writes, how it waits, and how a dialog
// makes it current.

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "CaptureStdout.h"
#include "Kestrum/Message.h"
#include "Kestrum/MessageHandler.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"

namespace {

using Kestrum::CMessageHandlerSwitcher;
using Torvane::CConsoleMessageHandlerWithPause;

// Checks the bytes the message handler writes, how much input it takes and what it returns, then
// how CMessageHandlerSwitcher makes it current. Most tests go through show, which runs one message
// with given keys as standard input and its output captured. The prompt text is shared state
// looked up by this key, so tests that replace it must reset it for those that expect the default.
const wchar_t* const PromptKey = L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE";

struct CShown {
    std::string Written;
    int Result = 0;
    int NextChar = 0;  // what standard input gives after the call
};

// The extra getchar runs inside WithStdin, so it reads on from where the handler stopped. EOF
// there means that the handler took all the keys given, and another character is the first one it
// left.
CShown show(const std::string& keys, const wchar_t* text, const wchar_t* caption = L"", unsigned flags = Kestrum::MB_OK)
{
    CShown shown;
    shown.Written = TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin(keys, [&] {
            CConsoleMessageHandlerWithPause handler;
            shown.Result = handler.ShowMessage(nullptr, text, caption, flags);
            shown.NextChar = std::getchar();
        });
    });
    return shown;
}

#define EXPECT_BYTES(expected, actual) EXPECT_EQ(TorvaneTest::Printable(expected), TorvaneTest::Printable(actual))

// A short prompt set here keeps the expected bytes independent of the default wording. TearDown
// resets it, so the MessageHandlerPrompt tests find the default text.
class MessageHandlerTest : public testing::Test {
protected:
    void SetUp() override { Kestrum::SetMessageText(PromptKey, L"Press a key"); }
    void TearDown() override { Kestrum::ResetMessageText(PromptKey); }
};

TEST_F(MessageHandlerTest, WritesTextPromptAndTwoLineEnds)
{
    const CShown shown = show("x", L"Disk full");
    // One line end follows the text and two follow the prompt, each written as carriage return and
    // line feed.
    EXPECT_BYTES("Disk full\r\nPress a key\r\n\r\n", shown.Written);
    EXPECT_EQ(shown.Result, Kestrum::IDOK);
    EXPECT_EQ(shown.NextChar, EOF);
}

TEST_F(MessageHandlerTest, EmptyTextWritesOneLineEndBeforeThePrompt)
{
    EXPECT_BYTES("\r\nPress a key\r\n\r\n", show("x", L"").Written);
}

TEST_F(MessageHandlerTest, BareLineFeedInTheTextGetsACarriageReturn)
{
    EXPECT_BYTES("first\r\nsecond\r\nPress a key\r\n\r\n", show("x", L"first\nsecond").Written);
}

TEST_F(MessageHandlerTest, NeverWritesTheCaption)
{
    const CShown shown = show("x", L"body", L"CAPTION-TEXT");
    // The search gives a clear message if the caption leaks out, and the exact comparison below
    // then covers the rest of the output.
    EXPECT_EQ(shown.Written.find("CAPTION"), std::string::npos) << TorvaneTest::Printable(shown.Written);
    EXPECT_BYTES("body\r\nPress a key\r\n\r\n", shown.Written);
}

TEST_F(MessageHandlerTest, ArrowKeyEndsTheWaitWithItsFirstByteAndLeavesTheRest)
{
    int afterBracket = 0;
    std::string written = TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin("\x1b[A", [&] {
            CConsoleMessageHandlerWithPause handler;
            handler.ShowMessage(nullptr, L"m", L"", Kestrum::MB_OK);
            // These reads must happen before WithStdin ends, while the bytes left over from the
            // arrow key can still be read.
            EXPECT_EQ(std::getchar(), '[');
            afterBracket = std::getchar();
        });
    });
    EXPECT_EQ(afterBracket, 'A');
    EXPECT_BYTES("m\r\nPress a key\r\n\r\n", written);
}

TEST_F(MessageHandlerTest, EndOfInputReturnsTheDefaultResultAtOnce)
{
    // The input is empty, so the result can come only from the flags, and the prompt is written
    // all the same.
    const CShown shown = show("", L"Save?", L"", Kestrum::MB_YESNO | Kestrum::MB_DEFBUTTON2);
    EXPECT_EQ(shown.Result, Kestrum::IDNO);
    EXPECT_BYTES("Save?\r\nPress a key\r\n\r\n", shown.Written);
}

struct FlagsCase {
    unsigned Flags;
    int Result;
};

void PrintTo(const FlagsCase& c, std::ostream* os)
{
    *os << "flags 0x" << std::hex << c.Flags;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class MessageHandlerFlagsTest : public MessageHandlerTest, public testing::WithParamInterface<FlagsCase> {};

// The key pressed chooses nothing: the answer is the flags' default, and only one key is taken.
TEST_P(MessageHandlerFlagsTest, AnswersTheDefaultWhateverTheKey)
{
    // 'n' is taken and 'y' must remain. For the yes/no case without a default-button flag the
    // answer is still Yes, although the key was 'n'.
    const CShown shown = show("ny", L"Question", L"", GetParam().Flags);
    EXPECT_EQ(shown.Result, GetParam().Result);
    EXPECT_EQ(shown.NextChar, 'y');
}

// Without a default-button flag the first button answers. Otherwise the flag picks by position, so
// the third button of yes/no/cancel gives Cancel.
INSTANTIATE_TEST_SUITE_P(Flags, MessageHandlerFlagsTest,
    testing::Values(
        FlagsCase{Kestrum::MB_OK, Kestrum::IDOK},
        FlagsCase{Kestrum::MB_YESNO | Kestrum::MB_ICONQUESTION, Kestrum::IDYES},
        FlagsCase{Kestrum::MB_YESNO | Kestrum::MB_DEFBUTTON2, Kestrum::IDNO},
        FlagsCase{Kestrum::MB_OKCANCEL | Kestrum::MB_DEFBUTTON2, Kestrum::IDCANCEL},
        FlagsCase{Kestrum::MB_YESNOCANCEL | Kestrum::MB_DEFBUTTON3, Kestrum::IDCANCEL}));

// This is a plain TEST and not a fixture test, because SetUp would replace the default prompt that
// it checks.
TEST(MessageHandlerPrompt, DefaultTextAsksForAnyKey)
{
    EXPECT_BYTES("Hello\r\nPress any key to continue...\r\n\r\n", show("x", L"Hello").Written);
}

TEST(MessageHandlerPrompt, HostReplacementShowsAtTheNextMessage)
{
    Kestrum::SetMessageText(PromptKey, L"Weiter mit beliebiger Taste \u2026");
    // The output is kept and the prompt reset before anything is compared. The ellipsis U+2026
    // must come out as its three UTF-8 bytes.
    const std::string replaced = show("x", L"Hallo").Written;
    Kestrum::ResetMessageText(PromptKey);
    EXPECT_BYTES("Hallo\r\nWeiter mit beliebiger Taste \xe2\x80\xa6\r\n\r\n", replaced);
}

// ---- Made current through the switcher ------------------------------------

// A handler that only counts what reaches it.
class CCountingHandler : public Kestrum::CMessageHandler {
public:
    // It answers Cancel, which differs from the OK that the console handler gives for MB_OK, so
    // the result also tells which handler was reached.
    int ShowMessage(void*, const wchar_t*, const wchar_t*, unsigned) override
    {
        ++shown;
        return Kestrum::IDCANCEL;
    }
    int shown = 0;
};

TEST_F(MessageHandlerTest, SwitcherMakesItCurrentAndPutsThePreviousBack)
{
    CCountingHandler previous;
    // The outer switcher makes the counting handler current, which gives the inner one a known
    // handler to put back.
    CMessageHandlerSwitcher outer(&previous, true, false);
    std::string written;
    int result = 0;
    written = TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin("k", [&] {
            CConsoleMessageHandlerWithPause handler;
            // The switcher is declared after the handler and so is destroyed before it. In the
            // other order, the current handler would for a moment be a destroyed object.
            CMessageHandlerSwitcher switcher(&handler, true, false);
            EXPECT_EQ(&Kestrum::GetCurrentMessageHandler(), &handler);
            result = Kestrum::ShowMessage(L"Through the framework", L"Caption", Kestrum::MB_OK);
        });
    });
    EXPECT_BYTES("Through the framework\r\nPress a key\r\n\r\n", written);
    EXPECT_EQ(result, Kestrum::IDOK);
    EXPECT_EQ(previous.shown, 0);
    EXPECT_EQ(&Kestrum::GetCurrentMessageHandler(), &previous);
    // A further message must reach the counting handler, which shows that it is not only reported
    // as current but also used.
    EXPECT_EQ(Kestrum::ShowMessage(L"after"), Kestrum::IDCANCEL);
    EXPECT_EQ(previous.shown, 1);
}

TEST_F(MessageHandlerTest, SwitcherPutsThePreviousBackWhenAnExceptionPasses)
{
    CCountingHandler previous;
    CMessageHandlerSwitcher outer(&previous, true, false);
    const std::string written = TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin("k", [&] {
            try {
                CConsoleMessageHandlerWithPause handler;
                CMessageHandlerSwitcher switcher(&handler, true, false);
                Kestrum::ShowMessage(L"before the failure");
                // Unwinding destroys the switcher and then the handler before the catch block
                // runs. The exception is caught inside the callbacks, so capturing and standard
                // input end in the normal way.
                throw std::runtime_error("dialog failed");
            } catch (const std::runtime_error&) {
            }
        });
    });
    EXPECT_BYTES("before the failure\r\nPress a key\r\n\r\n", written);
    EXPECT_EQ(&Kestrum::GetCurrentMessageHandler(), &previous);
}

} // namespace
