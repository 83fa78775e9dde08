// Exceptions that do not come from the toolkit pass through it: an
// internal-error handler that raises, or a message handler that raises while
// it shows a report, reach the caller of ShowMenu with the terminal's modes as
// they were, every framework byte freed and the caller's menu untouched.
// Each scenario runs in a child on a pseudo-terminal.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CaptureStdout.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/MessageHandler.h"
#include "RobustnessSupport.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"

namespace {

using namespace TorvaneTest;
namespace Tools = Torvane::ConsoleTools;

// What a host's internal-error handler might raise.
class CBrokenInvariant : public std::runtime_error {
public:
    explicit CBrokenInvariant(int reportedLine) : std::runtime_error("broken invariant"), line(reportedLine) {}
    int Line() const { return line; }

private:
    // The line number given to the handler, carried along so that a test can tell which check
    // raised the report.
    int line;
};

void raiseBrokenInvariant(const wchar_t* /*sourcePath*/, int line)
{
    throw CBrokenInvariant(line);
}

// Shows every report through the current message handler, as a host may.
void showReportAsMessage(const wchar_t* /*sourcePath*/, int line)
{
    // The line number goes into the text because the pty test finds the report on the screen by
    // it.
    const std::wstring text = L"Internal error at line " + std::to_wstring(line);
    Kestrum::ShowMessage(text.c_str(), L"Internal error", Kestrum::MB_OK);
}

// A sibling of CBrokenInvariant, not derived from it, so a catch for one does not take the other.
class CMessageRefused : public std::runtime_error {
public:
    CMessageRefused() : std::runtime_error("message refused") {}
};

// Shows the message like the console handler, key wait included, then raises.
class CRaisingMessageHandler : public Torvane::CConsoleMessageHandlerWithPause {
public:
    int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) override
    {
        // The qualified call runs the base version without virtual dispatch, so the message is
        // shown and its key is taken before anything is raised. Calling ShowMessage unqualified
        // would recurse.
        CConsoleMessageHandlerWithPause::ShowMessage(window, text, caption, flags);
        throw CMessageRefused();
    }
};

// Both entries have an empty first string, so the menu has lines to show but nothing to choose.
// The second one also spans two lines.
CArray<CMenuItem> commentsOnly()
{
    CArray<CMenuItem> entries;
    entries.Add({CUnicodeString(), CUnicodeString(L"Nothing to choose")});
    entries.Add({CUnicodeString(), CUnicodeString(L"here either\nat all")});
    return entries;
}

CArray<CMenuItem> oneChoice()
{
    CArray<CMenuItem> entries;
    entries.Add({CUnicodeString(L"1"), CUnicodeString(L"The only choice")});
    return entries;
}

// Runs ShowMenu with `handler` installed for internal errors and expects
// `TException` to reach this caller; the report names what else went wrong.
template <class TException, class TCheck>
std::string expectRaisedThroughShowMenu(CArray<CMenuItem> entries, Kestrum::TInternalErrorHandler handler,
    const std::string& keys, TCheck checkException)
{
    // The caption, the entries and their snapshot are built before the bytes are counted, so the
    // memory they hold is part of the baseline and does not look like a leak.
    const CUnicodeString caption(L"Caption");
    const CMenuSnapshot entriesBefore(entries);
    const termios modesBefore = terminalModes();
    const std::size_t bytesBefore = frameworkBytesHeld();
    std::string problems;
    // The handler is global state, so the previous one is kept and put back after the catch
    // clauses, whether ShowMenu returned or raised.
    const Kestrum::TInternalErrorHandler previous = Kestrum::SetInternalErrorHandler(handler);
    try {
        // Standard input is replaced only for this call. The result is discarded because a normal
        // return is already a failure here, noted by the next line.
        WithStdin(keys, [&] { (void)Tools::ShowMenu(caption, entries, CUnicodeString()); });
        problems += "ShowMenu returned; ";
    } catch (const TException& raised) {
        // An empty string from the check means that the exception is the expected one. This clause
        // must precede the one for std::exception, which is a base of the types used here and
        // would take them first.
        problems += checkException(raised);
    } catch (const std::exception& other) {
        problems += std::string("another exception arrived: ") + other.what() + "; ";
    }
    Kestrum::SetInternalErrorHandler(previous);
    problems += modeChanges(modesBefore, terminalModes());
    problems += entriesBefore.ChangesIn(entries);
    if (frameworkBytesHeld() != bytesBefore) {
        problems += std::to_string(frameworkBytesHeld() - bytesBefore) + " bytes not freed; ";
    }
    // Empty when nothing went wrong; otherwise each problem ends in "; ", so several can be
    // reported from one run.
    return problems;
}

std::string expectLine(const CBrokenInvariant& raised, int line)
{
    return raised.Line() == line ? "" : "the report named line " + std::to_string(raised.Line()) + "; ";
}

TEST(ExceptionPassThrough, RaisingInternalErrorHandlerForAnEmptyMenuReachesTheCaller)
{
    // The lambda runs in the child and returns its problems as the report. The exit status is
    // checked apart from it, since a child that dies early could leave an empty report too.
    const CChildOutcome outcome = runOnPty([] {
        return expectRaisedThroughShowMenu<CBrokenInvariant>(CArray<CMenuItem>(), raiseBrokenInvariant, "\n",
            [](const CBrokenInvariant& raised) { return expectLine(raised, 373); });
    });
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Report, "");
}

TEST(ExceptionPassThrough, RaisingInternalErrorHandlerForAMenuWithoutChoicesReachesTheCaller)
{
    const CChildOutcome outcome = runOnPty([] {
        return expectRaisedThroughShowMenu<CBrokenInvariant>(commentsOnly(), raiseBrokenInvariant, "\n",
            [](const CBrokenInvariant& raised) { return expectLine(raised, 343); });
    });
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Report, "");
}

TEST(ExceptionPassThrough, RaisingInternalErrorHandlerInTheMiddleOfAFrameReachesTheCaller)
{
    // Three columns leave no room for a line: drawing the entry reports line 157.
    CPtyOptions narrow;
    narrow.Columns = 3;
    const CChildOutcome outcome = runOnPty([] {
        return expectRaisedThroughShowMenu<CBrokenInvariant>(oneChoice(), raiseBrokenInvariant, "\n",
            [](const CBrokenInvariant& raised) { return expectLine(raised, 157); });
    }, narrow);
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Report, "");
}

TEST(ExceptionPassThrough, RaisingMessageHandlerShowingTheReportReachesTheCallerAndIsUninstalled)
{
    const CChildOutcome outcome = runOnPty([] {
        // Kept as an address, to compare identity after the switcher has gone.
        Kestrum::CMessageHandler* const previous = &Kestrum::GetCurrentMessageHandler();
        std::string problems;
        {
            // Declared outside the try block so that it outlives the switcher, which holds a
            // pointer to it.
            CRaisingMessageHandler handler;
            try {
                Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
                // The exception takes a longer path here: the internal-error handler shows a
                // message, the current message handler displays it, takes the "k" and raises
                // CMessageRefused, which then crosses both handlers and ShowMenu.
                problems += expectRaisedThroughShowMenu<CMessageRefused>(commentsOnly(), showReportAsMessage, "k",
                    [](const CMessageRefused&) { return std::string(); });
            } catch (const std::exception& error) {
                problems += std::string("raised out of the switcher: ") + error.what() + "; ";
            }
        }
        // Checked after the inner scope has ended, because the switcher's destructor is what puts
        // the former handler back.
        if (&Kestrum::GetCurrentMessageHandler() != previous) {
            problems += "the raising handler is still current; ";
        }
        return problems;
    });
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Report, "");
}

TEST(ExceptionPassThrough, RaisingMessageHandlerHasShownTheMessageAndTakenItsKey)
{
    // The session is driven by hand, since the parent has to look at the screen and the modes
    // while the child is still waiting for the key.
    CPtySession session;
    session.Start([] {
        CRaisingMessageHandler handler;
        Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
        // Installed in the child only, which ends right afterwards, so nothing is restored.
        Kestrum::SetInternalErrorHandler(showReportAsMessage);
        CArray<CMenuItem> entries = commentsOnly();
        try {
            (void)Tools::ShowMenu(CUnicodeString(L"Caption"), entries, CUnicodeString());
        } catch (const CMessageRefused&) {
            // The exit status carries the verdict: 0 when the exception arrived, 1 when ShowMenu
            // returned normally.
            return 0;
        }
        return 1;
    });
    ASSERT_TRUE(session.WaitForText("Internal error at line 343")) << session.Screen().Dump();
    // The text appears before the wait begins, so the modes are read only once the child is
    // waiting for a key; reading them earlier could catch the old ones.
    ASSERT_TRUE(session.WaitForKeyRead()) << session.Screen().Dump();
    const termios waiting = session.Modes();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0u);
    session.Type("k");
    EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
    const termios after = session.Modes();
    // Both flags were off during the wait, so finding them on shows that the modes were restored
    // although the handler raised.
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
}

} // namespace
