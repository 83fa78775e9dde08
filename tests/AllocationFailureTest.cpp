// Out of memory at every allocation a call makes: the call raises the
// framework's CMemoryException, frees what it took, leaves every string and
// array its caller owns as it was (text, body and share count) and, on a
// terminal, leaves the terminal's modes as they were.
//
// Each call is counted first (after one warm-up run, so that whatever is
// built on first use is built), then run once with allocation k failing for
// every k up to that count, and once more with k one past it, which must not
// fail at all. Full-screen calls and the message handler run in a child on a
// pseudo-terminal, with their keys coming from standard input redirected to a
// file, so that all runs of one call take one child.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "AllocatorTestHooks.h"
#include "CaptureStdout.h"
#include "Kestrum/Exceptions.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/MessageHandler.h"
#include "Kestrum/String.h"
#include "RobustnessSupport.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Dialogs.h"
#include "Torvane/LineInput.h"
#include "Torvane/ProgressGauge.h"

namespace {

using namespace TorvaneTest;
namespace Tools = Torvane::ConsoleTools;

// Each test hands a call and a check of the caller's data to failEachAllocation, which counts the
// framework's allocations, makes them fail one after another and gathers whatever went wrong as
// text. Write and ReadString run in the test process, and their result is checked directly. Screen
// calls run inside runOnPty: encode turns the result into the child's report, and the
// expectAllFailuresHandled overload that takes a CChildOutcome reads it back. Both ways end in the
// same expectations, which also add to the total kept here and printed after the last test.
std::size_t injectedInAllTests = 0;

class CInjectionSummary : public ::testing::Environment {
public:
    // GoogleTest calls this once, after all tests have run, so the total covers them all. It stays
    // silent when a test filter left out everything that injects failures.
    void TearDown() override
    {
        if (injectedInAllTests > 0) {
            std::printf("allocation failures injected: %zu\n", injectedInAllTests);
        }
    }
};
// An environment must be registered before the tests start, which the initialiser of a
// namespace-scope variable does during program start-up. GoogleTest takes ownership of the object,
// so nothing here may delete it.
const ::testing::Environment* const injectionSummary = ::testing::AddGlobalTestEnvironment(new CInjectionSummary);

// A good result has Injected equal to Allocations and an empty Problems. Anything else makes
// expectAllFailuresHandled fail.
struct CInjectionResult {
    std::size_t Allocations = 0;
    std::size_t Injected = 0;
    std::string Problems;
};

// Fails each allocation of `call` in turn; `callerChanges` says what the call
// changed of what its caller owns (empty: nothing).
CInjectionResult failEachAllocation(const std::function<void()>& call, const std::function<std::string()>& callerChanges)
{
    CInjectionResult result;
    call();
    // The counter runs on across calls, so only the difference counts. If it reads 120 before and
    // 127 after, Allocations is 7 and the loop below runs k from 1 to 8, the eighth round
    // expecting no failure.
    const std::size_t before = frameworkAllocations();
    call();
    result.Allocations = frameworkAllocations() - before;
    // Without this the loop would make a single round that expects no failure, and a call that
    // never allocates would seem to have passed.
    if (result.Allocations == 0) {
        result.Problems = "the call allocates nothing, so nothing can be injected\n";
        return result;
    }
    // Taken once for all rounds, so a mode that one round changes and nobody restores is reported
    // for the later rounds as well.
    const termios modesBefore = terminalModes();
    for (std::size_t k = 1; k <= result.Allocations + 1; ++k) {
        // Taken anew in every round, so bytes lost in one round are charged to that k alone.
        const std::size_t bytesBefore = frameworkBytesHeld();
        bool raisedOutOfMemory = false;
        std::string raisedOther;
        Kestrum::FailAllocationAfter(k);
        try {
            call();
        } catch (const Kestrum::CMemoryException&) {
            raisedOutOfMemory = true;
        } catch (const std::exception& error) {
            // The text is copied because the exception object is gone once the handler ends.
            raisedOther = error.what();
        }
        // Whether the failure fired is asked while this round's injection is still set. Then it is
        // switched off: in the last round it has normally not fired, and a pending failure could
        // otherwise strike an allocation made by the checks below.
        const bool fired = Kestrum::InjectedAllocationFailureFired();
        Kestrum::FailAllocationAfter(0);

        std::string problems;
        // Rounds up to the count must see the failure fire and the exception arrive; the round
        // past the count must see neither. A call whose number of allocations varies from run to
        // run is therefore reported too.
        if (k <= result.Allocations) {
            result.Injected += fired ? 1 : 0;
            if (!fired) {
                // The failure fired but no CMemoryException came out, so something inside the call
                // swallowed it or turned it into another exception.
                problems += "the call made fewer allocations than counted; ";
            } else if (!raisedOutOfMemory) {
                problems += "the out-of-memory exception did not reach the caller; ";
            }
        } else if (fired || raisedOutOfMemory) {
            problems += "the call made more allocations than counted; ";
        }
        if (!raisedOther.empty()) {
            problems += "raised " + raisedOther + "; ";
        }
        // Measured after the catch blocks have ended, so memory that the exception object itself
        // held is not counted as lost.
        if (frameworkBytesHeld() != bytesBefore) {
            problems += std::to_string(frameworkBytesHeld() - bytesBefore) + " bytes not freed; ";
        }
        // Both give an empty string when nothing changed, so they can be appended without a test.
        problems += modeChanges(modesBefore, terminalModes());
        problems += callerChanges();
        if (!problems.empty()) {
            result.Problems += "allocation " + std::to_string(k) + " of " + std::to_string(result.Allocations)
                + " failing: " + problems + "\n";
        }
    }
    return result;
}

// Passes a result from the child to the parent: "<allocations> <injected>\n" and the problems.
std::string encode(const CInjectionResult& result)
{
    // The problems come last because they may span several lines and so need no escaping. Seven
    // allocations, all handled, give "7 7" and a line feed with nothing after it.
    return std::to_string(result.Allocations) + " " + std::to_string(result.Injected) + "\n" + result.Problems;
}

void expectAllFailuresHandled(const std::string& call, const CInjectionResult& result)
{
    // Needed beside the next check, which zero injected out of zero allocations would satisfy.
    EXPECT_GT(result.Injected, 0u) << call;
    EXPECT_EQ(result.Injected, result.Allocations) << call;
    EXPECT_EQ(result.Problems, "") << call;
    injectedInAllTests += result.Injected;
    std::printf("[ injected ] %s: %zu allocation failures\n", call.c_str(), result.Injected);
}

// Reads back what encode wrote in the child, then applies the same expectations as for a call made
// in this process.
void expectAllFailuresHandled(const std::string& call, const CChildOutcome& outcome)
{
    CInjectionResult result;
    // A report that does not begin with two numbers did not come from encode. Its text becomes the
    // problem, so the test fails and shows what the child sent instead.
    if (std::sscanf(outcome.Report.c_str(), "%zu %zu", &result.Allocations, &result.Injected) != 2) {
        result.Problems = outcome.Report.empty() ? "the child sent no report" : outcome.Report;
    } else {
        // Everything after the first line feed is the problems, so "7 7" and a line feed leave an
        // empty string. With no line feed, npos + 1 wraps to 0 and the whole report is kept.
        result.Problems = outcome.Report.substr(outcome.Report.find('\n') + 1);
    }
    expectAllFailuresHandled(call, result);
    // Checked separately, since a child can send a good report and still end badly.
    EXPECT_EQ(outcome.ExitStatus, 0) << call << ": " << outcome.Report;
}

// ---- Write and ReadString, in this process ---------------------------------

struct CWriteCase {
    // A bare pointer carries no length, so the string made from it ends at the first NUL: the case
    // "cut\0 at the NUL" writes just "cut".
    const wchar_t* Text;
    bool AddNewLine;
};

TEST(AllocationFailure, WriteRaisesAndLeavesTheCallersTextAsItWas)
{
    const CWriteCase cases[] = {
        {L"plain text that needs no change", false},  // shared with the caller, then encoded
        {L"plain text", true},
        {L"bare\nline feeds\nand caf\u00e9", false},
        {L"cut\0 at the NUL", true},
        {L"", true},
    };
    for (const CWriteCase& writeCase : cases) {
        const CUnicodeString text(writeCase.Text);
        // The copy is made before the snapshot, so that the share count recorded there already
        // includes it.
        const CUnicodeString callersCopy = text;
        const CStringSnapshot before(text);
        const CInjectionResult result = failEachAllocation(
            [&] { CaptureStdout([&] { Tools::Write(text, writeCase.AddNewLine); }); },
            [&] { return before.ChangesIn(text, "text") + before.ChangesIn(callersCopy, "copy"); });
        expectAllFailuresHandled("Write(\"" + Printable(Kestrum::CString(text, Kestrum::CP_UTF8).Ptr()) + "\")",
            result);
    }
}

TEST(AllocationFailure, ReadStringRaisesWhateverTheLineIs)
{
    struct CReadCase {
        const char* Input;
        int MaxLength;
    };
    const CReadCase cases[] = {
        {"a typed line\n", 80},
        {"a line longer than the buffer\n", 8},
        {"caf\xc3\xa9 \xe2\x82\xac\r\n", 80},
        {"", 80},  // end of input: the report returns, an empty string comes back
    };
    // The case with empty input makes ReadString report an internal error. A handler that does
    // nothing lets the call go on and return, so it can be repeated for every k; the previous
    // handler is put back after the loop.
    const Kestrum::TInternalErrorHandler previous =
        Kestrum::SetInternalErrorHandler([](const wchar_t*, int) {});
    for (const CReadCase& readCase : cases) {
        const CInjectionResult result = failEachAllocation(
            [&] { WithStdin(readCase.Input, [&] { (void)Tools::ReadString(readCase.MaxLength); }); },
            [] { return std::string(); });
        expectAllFailuresHandled("ReadString(" + std::to_string(readCase.MaxLength) + ") of \""
            + Printable(readCase.Input) + "\"", result);
    }
    Kestrum::SetInternalErrorHandler(previous);
}

// ---- Full-screen calls and the message handler, on a pseudo-terminal --------

CArray<CMenuItem> sampleMenu(int choices)
{
    // Entries with an empty key are comments or separators, not choices. For 4 choices the menu
    // has 7 entries: the comment, choices 1 to 4 (the third with a label of two lines), a
    // separator after the fourth, and "x".
    CArray<CMenuItem> entries;
    entries.Add({CUnicodeString(), CUnicodeString(L"A comment\nof two lines")});
    for (int i = 1; i <= choices; ++i) {
        const std::wstring label = L"Choice " + std::to_wstring(i) + (i % 3 == 0 ? L" with CR LF\r\nline" : L"");
        entries.Add({CUnicodeString(std::to_wstring(i).c_str()), CUnicodeString(label.c_str())});
        if (i % 4 == 0) {
            entries.Add({CUnicodeString(), CUnicodeString()});  // separator
        }
    }
    entries.Add({CUnicodeString(L"x"), CUnicodeString(std::wstring(100, L'w').c_str())});  // wraps
    return entries;
}

// Caption, menu and snapshots are built in the child before failEachAllocation starts, so their
// own allocations are neither counted nor made to fail. WithStdin is part of the repeated call,
// which gives every run the same keys from the beginning.
void expectShowMenuHandlesEveryFailure(int choices, const std::string& keys)
{
    const CChildOutcome outcome = runOnPty([choices, keys] {
        const CUnicodeString caption(L"Pick one");
        const CUnicodeString defaultKey(L"2");
        CArray<CMenuItem> entries = sampleMenu(choices);
        const CMenuSnapshot entriesBefore(entries);
        const CStringSnapshot captionBefore(caption);
        const CStringSnapshot defaultKeyBefore(defaultKey);
        return encode(failEachAllocation(
            [&] { WithStdin(keys, [&] { (void)Tools::ShowMenu(caption, entries, defaultKey); }); },
            [&] {
                return entriesBefore.ChangesIn(entries) + captionBefore.ChangesIn(caption, "caption")
                    + defaultKeyBefore.ChangesIn(defaultKey, "default key");
            }));
    });
    expectAllFailuresHandled("ShowMenu of " + std::to_string(choices) + " choices, keys \"" + Printable(keys) + "\"",
        outcome);
}

TEST(AllocationFailure, ShowMenuRaisesAndLeavesMenuAndTerminalAsTheyWere)
{
    expectShowMenuHandlesEveryFailure(4, "\x1b[B" "B\n");
}

TEST(AllocationFailure, ShowMenuScrollingItsWindowRaisesAndLeavesMenuAndTerminalAsTheyWere)
{
    expectShowMenuHandlesEveryFailure(30, "66A4\n");
}

TEST(AllocationFailure, ShowMenuAtEndOfInputRaisesAndLeavesMenuAndTerminalAsTheyWere)
{
    // No Enter follows the key, so the menu runs out of input while it is still open.
    expectShowMenuHandlesEveryFailure(3, "B");
}

// Follows the same plan as expectShowMenuHandlesEveryFailure, with the caption and the text as the
// data that must not change.
void expectShowScrolledTextHandlesEveryFailure(const std::wstring& body, const std::string& keys)
{
    const CChildOutcome outcome = runOnPty([body, keys] {
        const CUnicodeString caption(L"Read me");
        const CUnicodeString text(body.c_str());
        const CStringSnapshot captionBefore(caption);
        const CStringSnapshot textBefore(text);
        return encode(failEachAllocation(
            [&] { WithStdin(keys, [&] { Tools::ShowScrolledText(caption, text); }); },
            [&] { return captionBefore.ChangesIn(caption, "caption") + textBefore.ChangesIn(text, "text"); }));
    });
    expectAllFailuresHandled("ShowScrolledText of " + std::to_string(body.size()) + " characters, keys \""
        + Printable(keys) + "\"", outcome);
}

std::wstring sampleText(int lines)
{
    std::wstring text;
    for (int i = 0; i < lines; ++i) {
        text += L"line " + std::to_wstring(i) + (i % 5 == 0 ? L" ends in CR LF\r\n" : L"\n");
        if (i % 7 == 0) {
            text += std::wstring(120, L'z') + L"\n";  // cut to the width
        }
    }
    return text;
}

TEST(AllocationFailure, ShowScrolledTextRaisesAndLeavesTextAndTerminalAsTheyWere)
{
    // The closing "q" ends the viewer by key, so this case does not depend on the end of input.
    expectShowScrolledTextHandlesEveryFailure(sampleText(40), "B6 \x1b[4~q");
}

TEST(AllocationFailure, ShowScrolledTextOfAnEmptyTextRaisesAndLeavesTheTerminalAsItWas)
{
    expectShowScrolledTextHandlesEveryFailure(L"", "Bq");
}

TEST(AllocationFailure, MessageHandlerRaisesAndLeavesTextHandlerAndTerminalAsTheyWere)
{
    const CChildOutcome outcome = runOnPty([] {
        const std::wstring text = L"The file could not be saved.\nTry another folder.";
        const std::wstring caption = L"Saving";
        std::wstring callersText = text;
        std::wstring callersCaption = caption;
        // Remembered by address and compared after every round, to show that the switch of
        // handlers is undone even when the exception leaves ShowMessage.
        Kestrum::CMessageHandler* const previous = &Kestrum::GetCurrentMessageHandler();
        return encode(failEachAllocation(
            [&] {
                WithStdin("k", [&] {
                    Torvane::CConsoleMessageHandlerWithPause handler;
                    // Declared after the handler and so destroyed before it, also while an
                    // exception unwinds; the current handler never points at a destroyed object.
                    Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
                    (void)Kestrum::ShowMessage(callersText.c_str(), callersCaption.c_str(), Kestrum::MB_YESNO);
                });
            },
            [&] {
                std::string changes;
                if (callersText != text || callersCaption != caption) {
                    changes += "the message texts changed; ";
                }
                if (&Kestrum::GetCurrentMessageHandler() != previous) {
                    changes += "the console handler is still current; ";
                }
                return changes;
            }));
    });
    expectAllFailuresHandled("the message handler", outcome);
}

// ---- The dialogs that read whole keys, on a pseudo-terminal ------------------

struct CDialogCase {
    const char* Name;
    // Most of these lambdas hold references to the menu and options local to the test, so a case
    // must not outlive it.
    std::function<void()> Dialog;  // reads its keys from standard input
    std::string Keys;
};

TEST(AllocationFailure, TheDialogsRaiseAndLeaveTheTerminalAsTheyWere)
{
    CArray<CMenuItem> entries = sampleMenu(12);
    Tools::CChecklistOptions radio;
    radio.Radio = true;
    // Matches the key that sampleMenu gives its third choice.
    radio.InitiallyOn.Add(CUnicodeString(L"3"));
    Tools::CLineInputOptions input;
    input.DefaultText = L"caf\u00e9 \u9577";
    // The keys of this case include a paste, enclosed in the sequences ESC [200~ and ESC [201~,
    // with a line feed inside it.
    input.BracketedPaste = true;
    Tools::CLineInputOptions password;
    password.Echo = Tools::LE_Stars;
    // Fewer than the six characters of "secret" that the case types, so the limit is reached while
    // keys still come.
    password.MaxCharacters = 4;
    const CDialogCase cases[] = {
        {"ShowMenuDialog", [&] { (void)Tools::ShowMenuDialog(L"Pick", entries); }, "\x1b[B\x1b[6~\x1b[Ha\r"},
        {"ShowMenuDialog cancelled", [&] { (void)Tools::ShowMenuDialog(L"Pick", entries); }, "\x1b[B\x1b"},
        {"AskYesNo", [] { (void)Tools::AskYesNo(L"Go on?\nReally?"); }, "\x1b[C\t\r"},
        {"ShowChecklist", [&] { (void)Tools::ShowChecklist(L"Pick", entries); }, " \x1b[B \x1b[F \r"},
        {"ShowChecklist, radio", [&] { (void)Tools::ShowChecklist(L"Pick", entries, radio); }, "\x1b[B \r"},
        {"ShowLineInput", [&] { (void)Tools::ShowLineInput(L"Name:", input); },
            "ab\x1b[D\x7f\x1b[200~pasted\ntext\x1b[201~\x17\x01\x0b\r"},
        {"ShowLineInput, stars", [&] { (void)Tools::ShowLineInput(L"Password:", password); }, "secret\r"},
        {"ShowLineInput at the end of input", [&] { (void)Tools::ShowLineInput(L"Name:"); }, "partial"},
        {"ShowProgressGauge", [] { (void)Tools::ShowProgressGauge(L"Copying"); }, "10\nfirst file\n55\n\u00e9\n100"},
    };
    for (const CDialogCase& dialogCase : cases) {
        const CChildOutcome outcome = runOnPty([&dialogCase] {
            // Nothing of the caller's is compared here; the rounds check the exception, the bytes
            // held and the terminal's modes.
            return encode(failEachAllocation(
                [&] { WithStdin(dialogCase.Keys, dialogCase.Dialog); }, [] { return std::string(); }));
        });
        expectAllFailuresHandled(dialogCase.Name, outcome);
    }
}

} // namespace
