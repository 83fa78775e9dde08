// What the menu dialog and the checklist do beyond ShowMenu, as a user sees
// it: the caption wrapped at words with the entries below it, rows no entry
// covers any more cleared, the key column, scroll hints and the position,
// and type-ahead over several characters with its case rule.
#include <gtest/gtest.h>

#include <string>

#include "DialogMenu.h"
#include "DialogPtyHelpers.h"
#include "MenuRows.h"
#include "MenuTestHelpers.h"
#include "Torvane/Dialogs.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using MenuTest::Menu;
using MenuTest::OneLineMenu;
using TorvaneTest::CPtyOptions;

// Runs menus and checklists on a pseudo terminal with one list habit or another turned on, and
// compares rows, highlighted cells and the chosen key. The menuDialog closure reports status and
// key as one string, and listOptions sets the habits one by one, so that a test turns on just what
// it looks at. The last two tests need no terminal: they feed CTypeAhead directly, and compare
// pageStepByRows with a plain walk over the rows.
std::function<std::string()> menuDialog(const wchar_t* caption, const CArray<CMenuItem>& entries,
    const CMenuDialogOptions& options)
{
    // The closure runs later, so it owns a copy of the entries and of the options. The caption is
    // kept as a pointer, which is enough for the literals passed here.
    return [caption, menu = entries, options] {
        const CMenuDialogResult result = ShowMenuDialog(caption, menu, options);
        return std::string(StatusName(result.Status)) + " [" + Utf8Of(result.Key) + "]";
    };
}

// With the default key left empty the selection begins on the first entry, where the frames below
// expect the bar.
CMenuDialogOptions listOptions(bool keys, bool typeAhead, bool hints, const wchar_t* defaultKey = L"")
{
    CMenuDialogOptions options;
    options.DefaultKey = defaultKey;
    options.List.ShowKeys = keys;
    options.List.TypeAhead = typeAhead;
    options.List.ScrollHints = hints;
    return options;
}

// Entries begin at row 3 of 8, which leaves rows 3 to 7. The first entry takes four of them and
// "Beta" the fifth. Two Downs select "Gamma", the sixth row of text, so the window moves on by the
// whole tall entry: two rows are in use and rows 5 to 7 must be blank. The triples are row, column
// and length of the highlighted cells.
TEST(ListHabitsTest, RowsThatNoEntryCoversAnyMoreAreCleared)
{
    // A tall entry scrolls out of a window of 5 rows: nothing of it, and no
    // second bar, stays below the entries that take its place.
    ExpectScreensThenResult(menuDialog(L"Pick", Menu({{L"a", L"L1\nL2\nL3\nL4"}, {L"b", L"Beta"}, {L"c", L"Gamma"}}),
                                listOptions(false, false, false)),
        {FirstFrame({{3, "  L1"}, {6, "  L4"}, {7, "  Beta"}}, {{3, 2, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 2}}),
            AfterKeys("\x1b[B\x1b[B", {{3, "  Beta"}, {4, "  Gamma"}, {5, ""}, {6, ""}, {7, ""}}, {{4, 2, 5}})},
        "\r", "chosen [c]", CPtyOptions{40, 8, false});
}

TEST(ListHabitsTest, ACaptionWiderThanTheScreenWrapsAndTheEntriesBeginBelowIt)
{
    // The caption is indented by 4 and its first 24 characters end at column 28; " want" would
    // need 33 of the 30 columns and so goes to the next row. With one more caption row the entries
    // begin at row 4 instead of 3.
    ExpectScreensThenResult(menuDialog(L"Choose the file that you want to open now", OneLineMenu(3),
                                listOptions(false, false, false)),
        {FirstFrame({{1, "    Choose the file that you"}, {2, "    want to open now"}, {3, ""}, {4, "  Entry 0"},
                        {6, "  Entry 2"}},
            {{4, 2, 7}})},
        "\x1b[B\r", "chosen [k1]", CPtyOptions{30, 10, false});
}

TEST(ListHabitsTest, TheKeyColumnLinesUpTheTexts)
{
    // The longest key has 8 columns. With the margin of 2 and a gap of 2 the texts begin at column
    // 12, and so does the second line of an entry. An entry without a key begins at the margin
    // instead. The tab in a key shows as one "?", which keeps the column straight. The bar covers
    // key, gap and text: 1 + 9 + 3 = 13 cells.
    ExpectScreensThenResult(
        menuDialog(L"Pick", Menu({{L"1", L"One"}, {L"", L"a comment"}, {L"long-key", L"Two\nlines"}, {L"x\ty", L"Tab"}}),
            listOptions(true, false, false)),
        {FirstFrame({{3, "  1         One"}, {4, "  a comment"}, {5, "  long-key  Two"}, {6, "            lines"},
                        {7, "  x?y       Tab"}},
            {{3, 2, 13}})},
        "\x1b[B\r", "chosen [long-key]");
}

TEST(ListHabitsTest, KeysComeBeforeTheChecklistsMarks)
{
    // The key column is as wide as "ham", so the marks begin at 2 + 3 + 2 = 7 and the texts four
    // columns further, at 11. The second line of "Ham" lines up with the text and not with the
    // mark.
    CChecklistOptions options;
    options.List.ShowKeys = true;
    ExpectScreensThenResult(
        [options] {
            const CChecklistResult result =
                ShowChecklist(L"Toppings", Menu({{L"c", L"Cheese"}, {L"ham", L"Ham\nsliced"}}), options);
            // Nothing may be checked, and then there is no first key to read. One key is enough
            // here because the test checks one entry.
            return std::string(StatusName(result.Status)) + " [" + (result.Keys.IsEmpty() ? "" : Utf8Of(result.Keys[0]))
                + "]";
        },
        {FirstFrame({{3, "  c    [ ] Cheese"}, {4, "  ham  [ ] Ham"}, {5, "           sliced"}}),
            AfterKeys("\x1b[B ", {{4, "  ham  [x] Ham"}})},
        "\r", "chosen [ham]");
}

// The position is padded to the width of "30/30" and ends one column before the edge, while the
// hints stand in the last column, 79. Seven Downs select entry 7, so the window scrolls by one row
// and hides entries at both ends: "^" and "v" both show. After End the window holds entries 23 to
// 29, and "v" is gone because nothing follows.
TEST(ListHabitsTest, ScrollHintsAndThePosition)
{
    // 30 entries in a window of 7 rows (3 to 9) of 80 columns.
    ExpectScreensThenResult(menuDialog(L"Pick", OneLineMenu(30), listOptions(false, false, true)),
        {FirstFrame({{0, std::string(74, ' ') + " 1/30"}, {3, "  Entry 0"}, {9, "  Entry 6" + std::string(70, ' ') + "v"}}),
            AfterKeys("\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B",
                {{0, std::string(74, ' ') + " 8/30"}, {3, "  Entry 1" + std::string(70, ' ') + "^"},
                    {9, "  Entry 7" + std::string(70, ' ') + "v"}}),
            AfterKeys("\x1b[F", {{0, std::string(74, ' ') + "30/30"}, {3, "  Entry 23" + std::string(69, ' ') + "^"},
                                    {9, "  Entry 29"}})},
        "\r", "chosen [k29]", CPtyOptions{80, 10, false});
}

TEST(ListHabitsTest, NoPositionWhenEveryEntryFits)
{
    // The hints are turned on, yet row 0 stays empty because all three entries are in view.
    ExpectScreensThenResult(menuDialog(L"Pick", OneLineMenu(3), listOptions(false, false, true)),
        {FirstFrame({{0, ""}, {3, "  Entry 0"}, {5, "  Entry 2"}})}, "\r", "chosen [k0]");
}

TEST(ListHabitsTest, TypeAheadTakesSeveralCharactersAndIgnoresCaseUnlessUpperCaseIsTyped)
{
    // The selection begins on "apple", and the order of the entries matters: a first "a" goes on
    // from there to "apricot", not to "apple" itself.
    const CArray<CMenuItem> entries =
        Menu({{L"apple", L"Apple"}, {L"apricot", L"Apricot"}, {L"banana", L"Banana"}, {L"Avocado", L"Avocado"}});
    // For "ap" the "a" selects "apricot", which still matches with the "p" and is kept; one more
    // "p" no longer fits it, and the search goes round to "apple". For "aa" no key fits both
    // letters, so the second "a" searches alone from "apricot" and finds "Avocado". For "AP" the
    // "A" selects "Avocado", and neither "AP" nor "P" alone finds a key, so the selection stays.
    const struct {
        const char* Name;
        std::string Keys;
        const char* Result;
    } cases[] = {
        {"several characters", "apr", "chosen [apricot]"},
        {"case ignored for lower case", "av", "chosen [Avocado]"},
        {"upper case counts", "Av", "chosen [Avocado]"},
        {"upper case that no key begins with: the last character alone, after the selection", "AP",
            "chosen [Avocado]"},
        {"no key begins with them all: the last character alone, after the selection", "aa", "chosen [Avocado]"},
        {"the first character goes on from the selection, the next keep it while it matches", "ap",
            "chosen [apricot]"},
        {"and go round to the next that matches", "app", "chosen [apple]"},
        {"another letter", "b", "chosen [banana]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectKeysToGive(menuDialog(L"Fruit", entries, listOptions(false, true, false)), c.Keys + "\r", c.Result);
    }
}

TEST(ListHabitsTest, TypeAheadJoinsOnlyWhatContinues)
{
    // The caller decides whether a character continues the search and passes that as the flag, so
    // a pause can be tested without waiting.
    CTypeAhead typeAhead;
    EXPECT_EQ(Utf8Of(typeAhead.Feed(L'a', true)), "a");
    EXPECT_EQ(Utf8Of(typeAhead.Feed(L'p', true)), "ap");
    EXPECT_EQ(Utf8Of(typeAhead.Feed(L'x', false)), "x") << "a pause starts a new search";
}

TEST(ListHabitsTest, PagesMoveByTheWindowsRowsAtEveryIndex)
{
    // Entries of one row but for a comment of two: a page is the farthest
    // active entry at most `height` rows away, else the nearest one.
    CArray<CMenuItem> entries = OneLineMenu(12);
    // Without a key this entry cannot be selected, and its second row moves what follows down by
    // one: entry 6 begins at row 7, entry 7 at row 8.
    entries[5].Key = CUnicodeString();  // a comment
    entries[5].Text = L"two\nrows";
    CMenuRows rows(entries);
    // The rows are counted for a width of 40 columns. No line here is that long, so just the line
    // break in the comment adds a row.
    rows.Measure(40);
    const int height = 4;
    for (int selection = 0; selection < entries.Size(); ++selection) {
        if (entries[selection].Key.IsEmpty()) {
            continue;
        }
        SCOPED_TRACE("selection " + std::to_string(selection));
        const int down = pageStepByRows(entries, rows, selection, height, 1);
        const int up = pageStepByRows(entries, rows, selection, height, -1);
        // The reference: walk the rows one by one.
        int expectedDown = selection;
        for (int i = selection + 1; i < entries.Size(); ++i) {
            // Takes each active entry within `height` rows, so the last one taken is the farthest.
            // While nothing has been taken, an active entry farther away is accepted too, or a
            // tall entry could hold the selection in place for good.
            if (!entries[i].Key.IsEmpty() && (rows.RowsBefore(i) - rows.RowsBefore(selection) <= height
                    || expectedDown == selection)) {
                expectedDown = i;
            }
            // Being a page away is not enough to stop: the walk goes on until it has found an
            // active entry or the list ends.
            if (rows.RowsBefore(i) - rows.RowsBefore(selection) >= height && expectedDown != selection) {
                break;
            }
        }
        int expectedUp = selection;
        // The same walk upwards, with the distance taken from the entry up to the selection.
        for (int i = selection - 1; i >= 0; --i) {
            if (!entries[i].Key.IsEmpty() && (rows.RowsBefore(selection) - rows.RowsBefore(i) <= height
                    || expectedUp == selection)) {
                expectedUp = i;
            }
            if (rows.RowsBefore(selection) - rows.RowsBefore(i) >= height && expectedUp != selection) {
                break;
            }
        }
        EXPECT_EQ(down, expectedDown);
        EXPECT_EQ(up, expectedUp);
        EXPECT_TRUE(entries[down].Key.Length() > 0 && entries[up].Key.Length() > 0);
    }
    EXPECT_EQ(pageStepByRows(entries, rows, 0, height, 1), 4);
    // Entry 4 begins at row 4, so a page reaches row 8, where entry 7 begins. Counting entries
    // instead of rows would give 8.
    EXPECT_EQ(pageStepByRows(entries, rows, 4, height, 1), 7) << "the comment's two rows count";
    EXPECT_EQ(pageStepByRows(entries, rows, 11, height, 1), 11) << "at the end";
    EXPECT_EQ(pageStepByRows(entries, rows, 7, height, -1), 4);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
