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

// Plays keys, resizes and timeouts to a checklist and compares its screens and its final answer.
// The function made by checklist runs the dialog and turns the answer into one line, such as
// "chosen [cheese,olives]", which the shared helpers wait for. Most tests use the entries from
// toppings and differ in the options, keys and screens they expect. The last test calls
// ShowChecklist directly and captures what it writes.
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

// Returns a function to be run later. It holds its own copies of the entries and options, because
// the callers pass temporaries that are gone by the time it runs.
std::function<std::string()> checklist(const CArray<CMenuItem>& entries, const CChecklistOptions& options)
{
    return [menu = entries, options] {
        const CChecklistResult result = ShowChecklist(L"Toppings", menu, options);
        std::string keys;
        for (int i = 0; i < result.Keys.Size(); ++i) {
            // The comma goes before each key but the first, so no keys at all give "[]".
            keys += (i == 0 ? "" : ",") + Utf8Of(result.Keys[i]);
        }
        return std::string(StatusName(result.Status)) + " [" + keys + "]";
    };
}

// Three entries have keys and can be chosen. The one with text but no key is a comment, and the
// one with neither is a separator; the selection passes over both. Ham takes two rows, which the
// row numbers in the tests count on.
CArray<CMenuItem> toppings()
{
    return Menu({{L"", L"Pick any:"}, {L"cheese", L"Cheese"}, {L"ham", L"Ham\nsliced thin"}, {L"", L""},
        {L"olives", L"Olives"}});
}

TEST(ChecklistTest, MarksBeforeActiveEntriesAndTheSelectionAsInTheMenu)
{
    // The triples after the rows give the selected part as row, column and width. "[x] Ham" from
    // column 2 is 7 wide, and its second row, with four columns of indent and "sliced thin", is
    // 15.
    ExpectScreensThenResult(checklist(toppings(), checklistOptions({L"ham"})),
        {// The selection starts on the first entry that is on.
            FirstFrame({{1, "    Toppings"}, {3, "  Pick any:"}, {4, "  [ ] Cheese"}, {5, "  [x] Ham"},
                           {6, "      sliced thin"}, {7, ""}, {8, "  [ ] Olives"}},
                {{5, 2, 7}, {6, 2, 15}}),
            // Up to Cheese and Space: on, and still selected.
            AfterKeys("\x1b[A ", {{4, "  [x] Cheese"}}, {{4, 2, 10}}),
            // Down twice, past the separator, to Olives; Space twice leaves it off.
            AfterKeys("\x1b[B\x1b[B  ", {{8, "  [ ] Olives"}}, {{8, 2, 10}})},
        "\x1b[A \r",  // Ham off
        "chosen [cheese]");
}

TEST(ChecklistTest, KeysAndResults)
{
    // Keys are sent as a terminal sends them: \x1b[B is Down, \x1b[F is End and \r is Enter. In
    // "Space toggles" the selection starts on Cheese, the first Space turns it off, and Down and
    // Space turn Ham on. The key none belongs to no entry and has no effect.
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
        SCOPED_TRACE(c.Name);
        ExpectKeysToGive(checklist(toppings(), c.Options), c.Keys, c.Result);
    }
}

TEST(ChecklistTest, RadioMarks)
{
    // In radio mode, choosing Cheese clears Ham in the same screen, so one mark is left and one
    // key returned.
    ExpectScreensThenResult(checklist(toppings(), checklistOptions({L"ham"}, true)),
        {FirstFrame({{4, "  ( ) Cheese"}, {5, "  (*) Ham"}, {8, "  ( ) Olives"}}),
            AfterKeys("\x1b[A ", {{4, "  (*) Cheese"}, {5, "  ( ) Ham"}})},
        "\r", "chosen [cheese]");
}

TEST(ChecklistTest, TimeoutAndEndOfInput)
{
    {
        // No key is typed, so the 100 milliseconds run out. Ham was on from the start, yet no key
        // is returned with this status.
        CDialogRun run(checklist(toppings(), checklistOptions({L"ham"}, false, 100)));
        run.ExpectResult("timed out []");
    }
    {
        CDialogRun run(checklist(toppings(), checklistOptions({L"ham"})), CPtyOptions{80, 24, true});
        run.Session().Type(" ");
        // The input closes before any Enter, which ends the dialog with a status of its own and no
        // keys.
        run.Session().CloseInput();
        run.ExpectResult("input ended []");
    }
}

TEST(ChecklistTest, AResizeRedrawsAtOnce)
{
    // At 14 columns the row "      sliced thin", 17 wide, no longer fits, so thin moves down to
    // row 7 and Olives drops out of the window.
    ExpectScreensThenResult(checklist(toppings(), checklistOptions({})),
        {FirstFrame({{8, "  [ ] Olives"}}),
            // Eleven columns for an entry: "sliced thin" wraps, and the window of
            // five rows ends with it.
            AfterResize(14, 8, {{4, "  [ ] Cheese"}, {6, "      sliced"}, {7, "  thin"}}),
            AfterResize(80, 24, {})},  // room for the result's row
        " \r", "chosen [cheese]", CPtyOptions{80, 24, false});
}

TEST(ChecklistTest, NothingToChooseFails)
{
    // Declared outside the lambda because the capture returns only the written text; the lambda
    // fills the result in by reference.
    CChecklistResult result;
    const std::string written = TorvaneTest::CaptureStdout(
        [&] { result = ShowChecklist(L"None", Menu({{L"", L"a comment"}}), checklistOptions({})); });
    EXPECT_EQ(result.Status, DS_Failed);
    EXPECT_EQ(result.Keys.Size(), 0);
    // With no entry to choose the call fails before it draws anything.
    EXPECT_EQ(written, "");
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
