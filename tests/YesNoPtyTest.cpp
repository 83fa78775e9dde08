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
constexpr int NoColumn = 12;
constexpr int NoWidth = 4;

bool yesFocused(const CScreen& screen, int row)
{
    return screen.TrimmedRow(row) == "     Yes     No" && HighlightedExactly(screen, row, YesColumn, YesWidth)
        && !HighlightedExactly(screen, row, NoColumn, NoWidth);
}

bool noFocused(const CScreen& screen, int row)
{
    return screen.TrimmedRow(row) == "     Yes     No" && HighlightedExactly(screen, row, NoColumn, NoWidth)
        && !HighlightedExactly(screen, row, YesColumn, YesWidth);
}

TEST(YesNoTest, TheQuestionAndTheFocusAfterEachKey)
{
    CDialogRun run(question(L"Delete the file?"));
    ASSERT_TRUE(run.WaitForDialog());
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(1) == "    Delete the file?" && screen.TrimmedRow(2) == "" && yesFocused(screen, 3);
    })) << run.Screen().Dump();
    struct {
        const char* Key;
        bool Yes;
    } const steps[] = {{"\x1b[C", false}, {"\x1b[C", false}, {"\x1b[D", true}, {"\t", false}, {"\t", true},
        {"\x1b[Z", false}, {"\x1bOD", true}};
    for (const auto& step : steps) {
        ASSERT_TRUE(run.TypeAndWait(step.Key, [&step](const CScreen& screen) {
            return step.Yes ? yesFocused(screen, 3) : noFocused(screen, 3);
        })) << TorvaneTest::Printable(step.Key) << "\n" << run.Screen().Dump();
    }
    run.Session().Type("\r");
    run.ExpectResult("chosen");
}

TEST(YesNoTest, KeysAnswer)
{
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
        CDialogRun run(question(L"Go on?", c.Default, 100));
        run.ExpectResult(c.Result);
    }
}

TEST(YesNoTest, TheEndOfInput)
{
    CDialogRun run(question(L"Go on?"), CPtyOptions{80, 24, true});
    run.Session().CloseInput();
    run.ExpectResult("input ended");
}

TEST(YesNoTest, AnswersGoBelowAQuestionOfSeveralRows)
{
    // Two lines, the second wrapped at a word to the 25 columns from 4 to the one before the last.
    CDialogRun run(question(L"First line\nand a second line that is longer than thirty"), CPtyOptions{30, 12, false});
    ASSERT_TRUE(run.WaitForDialog());
    EXPECT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(1) == "    First line" && screen.TrimmedRow(2) == "    and a second line that is"
            && screen.TrimmedRow(3) == "    longer than thirty" && screen.TrimmedRow(4) == "" && yesFocused(screen, 5);
    })) << run.Screen().Dump();
    run.Session().Type("n");
    run.ExpectResult("no");
}

TEST(YesNoTest, TheAnswersAreMessagesAHostMayReplace)
{
    CDialogRun run([] {
        Kestrum::SetMessageText(L"MSG_TORVANE_YES", L"Ja");
        Kestrum::SetMessageText(L"MSG_TORVANE_NO", L"Nein");
        return std::string(StatusName(AskYesNo(L"Weiter?")));
    });
    ASSERT_TRUE(run.WaitForDialog());
    EXPECT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(3) == "     Ja     Nein" && HighlightedExactly(screen, 3, 4, 4);
    })) << run.Screen().Dump();
    run.Session().Type("y");
    run.ExpectResult("chosen");
}

TEST(YesNoTest, AResizeRedrawsAtOnce)
{
    CDialogRun run(question(L"Go on?"), CPtyOptions{80, 24, false});
    ASSERT_TRUE(run.WaitForDialog());
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) { return yesFocused(screen, 3); }));
    const std::size_t before = run.Session().Output().size();
    run.Session().Resize(20, 6);
    // Drawn again on a cleared screen, with no key.
    ASSERT_TRUE(run.Session().WaitForOutput("\x1b[2J", before)) << run.Screen().Dump();
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.Columns() == 20 && screen.TrimmedRow(1) == "    Go on?" && yesFocused(screen, 3);
    })) << run.Screen().Dump();
    run.Session().Type("\x1b[C\r");
    run.ExpectResult("no");
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
