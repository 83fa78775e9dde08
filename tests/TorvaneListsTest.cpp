// The lists of torvane as dialog users expect them, end to end on a
// pseudo-terminal: keys shown by default (--no-keys hides them), type-ahead
// of several characters, Ctrl-N/Ctrl-P, pages of the window's height, scroll
// hints, and the tall entry that once left a second bar behind.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// The highlighted cells of `row`, as a count.
int highlightedCells(const CScreen& screen, int row)
{
    int cells = 0;
    for (int column = 0; column < screen.Columns(); ++column) {
        cells += screen.ColorsAt(row, column) == CCellColors{0, 7} ? 1 : 0;
    }
    return cells;
}

struct CListCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Columns;
    int Rows;
    std::string Keys;
    std::vector<std::pair<int, std::string>> Shown;  // rows, trimmed, after the keys
    int HighlightedRow;  // the one row with highlighted cells
    std::string Result;
};

void PrintTo(const CListCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneLists : public TorvaneCommand, public ::testing::WithParamInterface<CListCase> {};

std::vector<std::string> numberedEntries(int count)
{
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        words.push_back("e" + std::to_string(i));
        words.push_back("Entry " + std::to_string(i));
    }
    return words;
}

std::vector<std::string> operator+(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_P(TorvaneLists, ShowAndMoveAsDialogUsersExpect)
{
    const CListCase& example = GetParam();
    CPtyOptions terminal;
    terminal.Columns = example.Columns;
    terminal.Rows = example.Rows;
    CPtySession session(terminal);
    startShell(session, torvaneCommand(example.Arguments) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(example.Keys);
    ASSERT_TRUE(session.WaitFor([&example](const CScreen& screen) {
        for (const auto& row : example.Shown) {
            if (screen.TrimmedRow(row.first) != row.second) {
                return false;
            }
        }
        for (int row = 0; row < screen.Rows(); ++row) {
            if ((highlightedCells(screen, row) > 0) != (row == example.HighlightedRow)) {
                return false;
            }
        }
        return true;
    })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(readFile("result"), example.Result + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneLists,
    ::testing::Values(
        // The tall first entry scrolls out: its rows are cleared, one bar stays.
        CListCase{"TheTallEntryLeavesNoSecondBar",
            {"menu", "--caption", "Pick", "a", "L1\\nL2\\nL3\\nL4", "b", "Beta", "c", "Gamma"}, 40, 8,
            KeyDown + KeyDown,
            {{0, std::string(36, ' ') + "3/3"}, {3, "  b  Beta" + std::string(30, ' ') + "^"}, {4, "  c  Gamma"}, {5, ""},
                {6, ""}, {7, ""}},
            4, "c"},
        CListCase{"KeysShownByDefault", {"menu", "1", "One", "22", "Two"}, 40, 10, "",
            {{3, "  1   One"}, {4, "  22  Two"}}, 3, "1"},
        CListCase{"NoKeys", {"menu", "--no-keys", "1", "One", "22", "Two"}, 40, 10, KeyDown, {{3, "  One"}, {4, "  Two"}},
            4, "22"},
        CListCase{"ChecklistKeysBeforeTheMarks", {"checklist", "c", "Cheese", "o", "Olives"}, 40, 10, " ",
            {{3, "  c  [x] Cheese"}, {4, "  o  [ ] Olives"}}, 3, "c"},
        CListCase{"TypeAheadOfSeveralCharacters",
            {"menu", "apple", "Apple", "apricot", "Apricot", "banana", "Banana"}, 40, 10, "apr",
            {{4, "  apricot  Apricot"}}, 4, "apricot"},
        CListCase{"CtrlNAndCtrlP", {"menu", "--no-keys", "1", "One", "2", "Two", "3", "Three"}, 40, 10, "\x0e\x0e\x10",
            {{4, "  Two"}}, 4, "2"},
        // A window of 7 rows: Page Down moves 7 entries, and the hints show.
        CListCase{"PageDownByTheWindowsHeight", std::vector<std::string>{"menu", "--no-keys"} + numberedEntries(30), 40, 10,
            KeyPageDown, {{0, std::string(34, ' ') + " 8/30"}, {9, "  Entry 7" + std::string(30, ' ') + "v"}}, 9,
            "e7"}),
    CaseName<CListCase>);

} // namespace
} // namespace TorvaneTest
