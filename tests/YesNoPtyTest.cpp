// AskYesNo as a user sees it.
#include <gtest/gtest.h>

#include <string>

#include "CaptureStdout.h"
#include "DialogPtyHelpers.h"
#include "Kestrum/Message.h"
#include "Torvane/Dialogs.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CScreen;

std::function<std::string()> question(const wchar_t* text, TYesNoDefault answer = YN_NoDefault, int timeout = -1)
{
    // Captured by value because the function runs after this call has returned. Only the pointer
    // to the text is copied, so pass a literal or something that lives as long.
    return [text, answer, timeout] {
        CYesNoOptions options;
        options.Default = answer;
        options.TimeoutMilliseconds = timeout;
        return std::string(StatusName(AskYesNo(text, options)));
    };
}

// " Yes " from column 4, three spaces, " No " from column 12.
constexpr int YesColumn = 4;
constexpr int YesWidth = 5;
// Follows from the values above and the gap: 4 + 5 + 3 = 12. A change of label, indent or gap has
// to be made here and in answersOn.
constexpr int NoColumn = 12;
constexpr int NoWidth = 4;

// The answers' row and its focus, the highlighted answer.
std::pair<int, std::string> answersOn(int row)
{
    // Each label carries a blank on both sides, so Yes is seen from column 5, and 1 + 3 + 1 = 5
    // blanks part it from No.
    return {row, "     Yes     No"};
}

CHighlight yesOn(int row)
{
    return {row, YesColumn, YesWidth};
}

CHighlight noOn(int row)
{
    return {row, NoColumn, NoWidth};
}

TEST(YesNoTest, TheQuestionAndTheFocusAfterEachKey)
{
    // The arrows stop at the ends, so a second Right stays on No, while Tab and Shift-Tab go
    // round. The last step sends Left in the form used in application cursor mode, which must work
    // too.
    ExpectScreensThenResult(question(L"Delete the file?"),
        {FirstFrame({{1, "    Delete the file?"}, {2, ""}, answersOn(3)}, {yesOn(3)}),
            AfterKeys("\x1b[C", {answersOn(3)}, {noOn(3)}), AfterKeys("\x1b[C", {answersOn(3)}, {noOn(3)}),
            AfterKeys("\x1b[D", {answersOn(3)}, {yesOn(3)}), AfterKeys("\t", {answersOn(3)}, {noOn(3)}),
            AfterKeys("\t", {answersOn(3)}, {yesOn(3)}), AfterKeys("\x1b[Z", {answersOn(3)}, {noOn(3)}),
            AfterKeys("\x1bOD", {answersOn(3)}, {yesOn(3)})},
        "\r", "chosen");
}

TEST(YesNoTest, KeysAnswer)
{
    // Where a default is set for a letter key, it is the opposite answer, so the result can only
    // come from the key. In "xq yn" the y ends the question before n counts. Alt-n arrives as
    // Escape and n together and must be taken neither as a cancel nor as No.
    struct {
        const char* Name;
        TYesNoDefault Default;
        const char* Keys;
        const char* Result;
    } const cases[] = {
        {"y", YN_NoDefault, "y", "chosen"},
        {"Y", YN_DefaultNo, "Y", "chosen"},
        {"n", YN_NoDefault, "n", "no"},
        {"N", YN_DefaultYes, "N", "no"},
        {"Enter on the first focus, Yes", YN_NoDefault, "\r", "chosen"},
        {"Enter on the default No", YN_DefaultNo, "\r", "no"},
        {"Right then Enter", YN_DefaultYes, "\x1b[C\r", "no"},
        {"other letters do nothing", YN_NoDefault, "xq yn", "chosen"},
        {"Alt-n is not n", YN_NoDefault, "\x1bn\r", "chosen"},
        {"Escape", YN_DefaultYes, "\x1b", "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectKeysToGive(question(L"Go on?", c.Default), c.Keys, c.Result);
    }
}

TEST(YesNoTest, TheTimeoutGivesTheDefaultOrNothing)
{
    const struct {
        TYesNoDefault Default;
        const char* Result;
    } cases[] = {{YN_DefaultYes, "chosen"}, {YN_DefaultNo, "no"}, {YN_NoDefault, "timed out"}};
    for (const auto& c : cases) {
        // No key is sent, so after 100 ms the status comes from the default alone.
        CDialogRun run(question(L"Go on?", c.Default, 100));
        run.ExpectResult(c.Result);
    }
}

TEST(YesNoTest, TheEndOfInput)
{
    CDialogRun run(question(L"Go on?"), CPtyOptions{80, 24, true});
    run.Session().CloseInput();
    // The end of input has its own status, distinct from Escape and from a timeout.
    run.ExpectResult("input ended");
}

// "and a second line that is" fills the 25 columns exactly. The question then takes rows 1 to 3,
// row 4 stays blank, and the answers move from row 3 to row 5.
TEST(YesNoTest, AnswersGoBelowAQuestionOfSeveralRows)
{
    // Two lines, the second wrapped at a word to the 25 columns from 4 to the one before the last.
    ExpectScreensThenResult(question(L"First line\nand a second line that is longer than thirty"),
        {FirstFrame({{1, "    First line"}, {2, "    and a second line that is"}, {3, "    longer than thirty"}, {4, ""},
                        answersOn(5)},
            {yesOn(5)})},
        "n", "no", CPtyOptions{30, 12, false});
}

TEST(YesNoTest, TheAnswersAreMessagesAHostMayReplace)
{
    ExpectScreensThenResult(
        [] {
            // Set within the function that asks, before AskYesNo runs. The shorter label also
            // moves the layout: Ja is 4 columns wide with its blanks, so Nein starts at 4 + 4 + 3
            // = 11.
            Kestrum::SetMessageText(L"MSG_TORVANE_YES", L"Ja");
            Kestrum::SetMessageText(L"MSG_TORVANE_NO", L"Nein");
            return std::string(StatusName(AskYesNo(L"Weiter?")));
        },
        // The replaced answer's first letter is its key: j, not y.
        {FirstFrame({{3, "     Ja     Nein"}}, {{3, 4, 4}})}, "j", "chosen");
}

TEST(YesNoTest, AResizeRedrawsAtOnce)
{
    // The second screen is expected before any key is typed. Right and Enter afterwards show that
    // the question still takes keys.
    ExpectScreensThenResult(question(L"Go on?"),
        {FirstFrame({answersOn(3)}, {yesOn(3)}), AfterResize(20, 6, {{1, "    Go on?"}, answersOn(3)}, {yesOn(3)})},
        "\x1b[C\r", "no", CPtyOptions{80, 24, false});
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
