// ShowChecklist as a user sees it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "CaptureStdout.h"
#include "DialogPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "Torvane/Dialogs.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using MenuTest::Menu;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CScreen;

// These tests run ShowChecklist on a pseudo-terminal, type keys at it and compare the rows drawn
// and the result returned. The helpers build the options and a small menu, and checklist wraps the
// call in a function that gives its result as one line, such as "chosen [cheese,olives]", for
// CDialogRun or ExpectKeysToGive to check. A test that looks at the screen has to wait for the
// expected rows before it types on, because the dialog draws while the test runs. The last test
// needs no terminal, since it expects no output at all.
CChecklistOptions checklistOptions(std::initializer_list<const wchar_t*> on, bool radio = false, int timeout = -1)
{
    CChecklistOptions options;
    for (const wchar_t* key : on) {
        options.InitiallyOn.Add(CUnicodeString(key));
    }
    options.Radio = radio;
    options.TimeoutMilliseconds = timeout;
    return options;
}

std::function<std::string()> checklist(const CArray<CMenuItem>& entries, const CChecklistOptions& options)
{
    // The function keeps its own copies of the menu and the options: callers pass temporaries that
    // are gone by the time it runs.
    return [menu = entries, options] {
        const CChecklistResult result = ShowChecklist(L"Toppings", menu, options);
        std::string keys;
        for (int i = 0; i < result.Keys.Size(); ++i) {
            keys += (i == 0 ? "" : ",") + Utf8Of(result.Keys[i]);
        }
        return std::string(StatusName(result.Status)) + " [" + keys + "]";
    };
}

// On the 80 by 24 screen the comment is on row 3, Cheese on 4, Ham on 5 and 6, the separator on 7
// and Olives on 8. The entries with empty keys cannot be selected.
CArray<CMenuItem> toppings()
{
    return Menu({{L"", L"Pick any:"}, {L"cheese", L"Cheese"}, {L"ham", L"Ham\nsliced thin"}, {L"", L""},
        {L"olives", L"Olives"}});
}

TEST(ChecklistTest, MarksBeforeActiveEntriesAndTheSelectionAsInTheMenu)
{
    CDialogRun run(checklist(toppings(), checklistOptions({L"ham"})));
    ASSERT_TRUE(run.WaitForDialog());
    // The selection starts on the first entry that is on.
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        // The highlight is given as row, first column and width. "[x] Ham" is 7 columns wide from
        // column 2; its second line counts 4 columns of indent and 11 of text, so 15.
        return screen.TrimmedRow(1) == "    Toppings" && screen.TrimmedRow(3) == "  Pick any:"
            && screen.TrimmedRow(4) == "  [ ] Cheese" && screen.TrimmedRow(5) == "  [x] Ham"
            && screen.TrimmedRow(6) == "      sliced thin" && screen.TrimmedRow(7) == ""
            && screen.TrimmedRow(8) == "  [ ] Olives" && HighlightedExactly(screen, 5, 2, 7)
            && HighlightedExactly(screen, 6, 2, 15);
    })) << run.Screen().Dump();
    // Up to Cheese and Space: on, and still selected.
    ASSERT_TRUE(run.TypeAndWait("\x1b[A ", [](const CScreen& screen) {
        return screen.TrimmedRow(4) == "  [x] Cheese" && HighlightedExactly(screen, 4, 2, 10);
    })) << run.Screen().Dump();
    // Down twice, past the separator, to Olives; Space twice leaves it off.
    ASSERT_TRUE(run.TypeAndWait("\x1b[B\x1b[B  ", [](const CScreen& screen) {
        // Olives reads "[ ]" both before and after two toggles, so it is the highlight that shows
        // the Down keys arrived. The final result, without olives, confirms that the entry stayed
        // off.
        return screen.TrimmedRow(8) == "  [ ] Olives" && HighlightedExactly(screen, 8, 2, 10);
    })) << run.Screen().Dump();
    // Up passes over the separator from Olives to Ham, which was on from the start. Space turns it
    // off, leaving only the cheese switched on earlier.
    run.Session().Type("\x1b[A \r");  // Ham off
    run.ExpectResult("chosen [cheese]");
}

TEST(ChecklistTest, KeysAndResults)
{
    // Keys come back in menu order whatever the order of InitiallyOn, and a key that no entry has,
    // such as "none", is ignored. In "Space toggles" the selection starts on Cheese: Space turns
    // it off, Down and Space turn Ham on, giving "chosen [ham]". With radio and both olives and
    // ham given, ham wins because it comes first in the menu.
    struct {
        const char* Name;
        CChecklistOptions Options;
        const char* Keys;
        const char* Result;
    } const cases[] = {
        {"nothing on: no keys, and that is an answer", checklistOptions({}), "\r", "chosen []"},
        {"initially on, in the entries' order", checklistOptions({L"olives", L"cheese", L"none"}), "\r",
            "chosen [cheese,olives]"},
        {"Space toggles", checklistOptions({L"cheese"}), " \x1b[B \r", "chosen [ham]"},
        {"End and Space", checklistOptions({}), "\x1b[F \r", "chosen [olives]"},
        {"other keys toggle nothing", checklistOptions({}), "x\t\x1b[2~\x01\r", "chosen []"},
        {"Escape gives nothing", checklistOptions({L"cheese"}), " \x1b", "cancelled []"},
        {"radio: the first on entry only", checklistOptions({L"olives", L"ham"}, true), "\r", "chosen [ham]"},
        {"radio: none given, the first active entry", checklistOptions({}, true), "\r", "chosen [cheese]"},
        {"radio: Space moves the choice", checklistOptions({L"cheese"}, true), "\x1b[B\x1b[B \r", "chosen [olives]"},
        {"radio: Space twice keeps it", checklistOptions({L"cheese"}, true), "  \r", "chosen [cheese]"},
    };
    for (const auto& c : cases) {
        // All cases fail at the same place in the code, so the trace is what names the one that
        // did.
        SCOPED_TRACE(c.Name);
        ExpectKeysToGive(checklist(toppings(), c.Options), c.Keys, c.Result);
    }
}

TEST(ChecklistTest, RadioMarks)
{
    CDialogRun run(checklist(toppings(), checklistOptions({L"ham"}, true)));
    ASSERT_TRUE(run.WaitForDialog());
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(4) == "  ( ) Cheese" && screen.TrimmedRow(5) == "  (*) Ham"
            && screen.TrimmedRow(8) == "  ( ) Olives";
    })) << run.Screen().Dump();
    ASSERT_TRUE(run.TypeAndWait("\x1b[A ", [](const CScreen& screen) {
        // Both rows are tested together, as one Space must set the new mark and clear the old one.
        return screen.TrimmedRow(4) == "  (*) Cheese" && screen.TrimmedRow(5) == "  ( ) Ham";
    })) << run.Screen().Dump();
    run.Session().Type("\r");
    run.ExpectResult("chosen [cheese]");
}

TEST(ChecklistTest, TimeoutAndEndOfInput)
{
    {
        CDialogRun run(checklist(toppings(), checklistOptions({L"ham"}, false, 100)));
        // Ham was on, yet a dialog that times out gives no keys.
        run.ExpectResult("timed out []");
    }
    {
        CDialogRun run(checklist(toppings(), checklistOptions({L"ham"})), CPtyOptions{80, 24, true});
        // The toggle before the input closes shows that changes made so far are dropped as well.
        run.Session().Type(" ");
        run.Session().CloseInput();
        run.ExpectResult("input ended []");
    }
}

TEST(ChecklistTest, AResizeRedrawsAtOnce)
{
    CDialogRun run(checklist(toppings(), checklistOptions({})), CPtyOptions{80, 24, false});
    ASSERT_TRUE(run.WaitForDialog());
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) { return screen.TrimmedRow(8) == "  [ ] Olives"; }));
    // Remembered so that the wait below finds an erase sent after the resize, not the one from the
    // first drawing.
    const std::size_t before = run.Session().Output().size();
    run.Session().Resize(14, 8);
    // Eleven columns for an entry: "sliced thin" wraps, and the window of
    // five rows ends with it.
    ASSERT_TRUE(run.Session().WaitForOutput("\x1b[2J", before));
    ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(4) == "  [ ] Cheese" && screen.TrimmedRow(6) == "      sliced" && screen.TrimmedRow(7) == "  thin";
    })) << run.Screen().Dump();
    run.Session().Resize(80, 24);  // room for the result's row
    // No entry was selected anew after the resize, so getting cheese shows that the selection
    // stayed on the first choice.
    run.Session().Type(" \r");
    run.ExpectResult("chosen [cheese]");
}

TEST(ChecklistTest, NothingToChooseFails)
{
    CChecklistResult result;
    // Captured to show that a menu holding just a comment is refused before anything is drawn.
    const std::string written = TorvaneTest::CaptureStdout(
        [&] { result = ShowChecklist(L"None", Menu({{L"", L"a comment"}}), checklistOptions({})); });
    EXPECT_EQ(result.Status, DS_Failed);
    EXPECT_EQ(result.Keys.Size(), 0);
    EXPECT_EQ(written, "");
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
