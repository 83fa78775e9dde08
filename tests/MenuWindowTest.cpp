// Line counting and the scrolling window, as tables over every selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Kestrum/String.h"
#include "MenuReference.h"
#include "MenuRows.h"
#include "MenuTestHelpers.h"

namespace {

using namespace Torvane::ConsoleTools;
using MenuTest::Menu;
using MenuTest::WrapLiterally;
using MenuTest::OneLineMenu;

// Checks the arithmetic behind the menu's scrolling without drawing anything. It goes from
// counting substrings, through the rows an entry takes at a given width and the totals that
// CMenuRows keeps, to the first entry that recalculateFirstIndex picks for a selection. Row counts
// are also held against the text that WrapLiterally produces. The window tables call the function
// directly with a height and a width, so no console is needed.
TEST(MenuCountSubstrings, CountsEveryStartIncludingOverlaps)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* pattern;
        int expected;
    };
    // Matches may overlap: "aa" is found in "aaa" at positions 0 and 1. An empty pattern counts as
    // 0, as does one longer than the text.
    const Case cases[] = {
        {L"aaa", L"aa", 2},
        {L"a\nb\n", L"\n", 2},
        {L"abc", L"\n", 0},
        {L"", L"\n", 0},
        {L"\n\n\n", L"\n", 3},
        {L"abab", L"ab", 2},
        {L"aaaa", L"aaa", 2},
        {L"ab", L"abc", 0},
        {L"abc", L"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countSubstrings(c.text, c.pattern), c.expected)
            << "text \"" << Kestrum::CString(c.text, Kestrum::CP_UTF8).Ptr() << "\", pattern \""
            << Kestrum::CString(c.pattern, Kestrum::CP_UTF8).Ptr() << "\"";
    }
}

long long rowsOfLiteralWrap(const std::wstring& text, int width)
{
    // The wrapped text holds the line feeds of the text and those put in by wrapping, so one more
    // than their number is the row count. "abc" at width 3 becomes "abc\n", which is 2 rows.
    const std::wstring wrapped = WrapLiterally(text, width);
    return 1 + static_cast<long long>(std::count(wrapped.begin(), wrapped.end(), L'\n'));
}

TEST(MenuWrappedRows, CountsTheRowsAnEntryTakesAsDrawn)
{
    struct Case {
        std::wstring text;
        int width;
        long long expected;
    };
    // A full row breaks before the text's own line feed is met, so "abc\n" at width 3 takes three
    // rows: "abc", an empty one ended by that line feed, and the empty last one. At width -2,
    // "a\nb" breaks after each of its three characters and the line feed adds one more, which
    // gives 5.
    const Case cases[] = {
        {L"", 5, 1},
        {L"abc", 3, 2},  // exactly the width: an empty line follows
        {L"ab", 3, 1},
        {L"abcd", 3, 2},
        {L"abcdef", 3, 3},
        {L"ab\n", 3, 2},
        {L"abc\n", 3, 3},
        {L"abc\nd", 3, 3},
        {L"\r\r\r", 3, 2},  // carriage returns count like letters
        {std::wstring(100, L'x'), 77, 2},
        {std::wstring(77, L'x'), 77, 2},
        {std::wstring(76, L'x'), 77, 1},
        {L"ab", 0, 3},  // no width: a break after every character
        {L"a\nb", -2, 5},
        {L"", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countWrappedRows(c.text.c_str(), c.width), c.expected) << c.text.size() << " chars, width " << c.width;
        // This tests the expected number itself, so a mistake in the table can be told from one in
        // countWrappedRows.
        EXPECT_EQ(rowsOfLiteralWrap(c.text, c.width), c.expected) << "the table itself";
    }
}

TEST(MenuWrappedRows, AgreesWithTheLiteralWrappingOnRandomTexts)
{
    std::mt19937 random(20240611);
    // Without a null character in the alphabet, c_str() passes the whole text to the counter.
    const wchar_t alphabet[] = {L'a', L'b', L'\n', L'\r', L' ', L'\x00e9', L'\x9577', L'\x0301', L'\U0001F600'};
    for (int round = 0; round < 2000; ++round) {
        std::wstring text(random() % 40, L'a');
        for (wchar_t& character : text) {
            character = alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))];
        }
        // Widths run from -2 to 9, so widths of zero and below are covered too.
        const int width = static_cast<int>(random() % 12) - 2;
        ASSERT_EQ(countWrappedRows(text.c_str(), width), rowsOfLiteralWrap(text, width)) << "width " << width;
    }
}

TEST(MenuRowsCache, CountsAgainOnlyForANewWidth)
{
    const CArray<CMenuItem> entries = Menu({{L"1", L"abcdef"}, {L"", L""}, {L"2", L"ab\ncd"}});
    CMenuRows rows(entries);
    rows.Measure(3);
    EXPECT_EQ(rows.TotalRows(), 3 + 1 + 2);
    // RowsBefore leaves out the entry asked about: 3 + 1 rows stand above entry 2.
    EXPECT_EQ(rows.RowsBefore(2), 4);
    EXPECT_EQ(rows.RowsOf(0), 3);
    rows.Measure(2);
    // At width 2, "abcdef" fills three rows and leaves an empty fourth. "ab\ncd" also takes four,
    // since both halves fill their row exactly.
    EXPECT_EQ(rows.TotalRows(), 4 + 1 + 4);
    rows.Measure(77);
    EXPECT_EQ(rows.TotalRows(), 1 + 1 + 2);
}

struct WindowCase {
    const char* name;
    CArray<CMenuItem> entries;
    int height;
    int width;
    // It needs one value per entry, because the whole vector is compared with the results for all
    // selections.
    std::vector<int> firstBySelection;  // the window's first entry for selection 0, 1, ...
};

TEST(MenuWindow, StartsAtTheSmallestIndexThatStillShowsTheSelection)
{
    std::vector<int> thirtyOneLine;
    for (int selection = 0; selection < 30; ++selection) {
        // With 21 one-line rows, entry 20 is the last to show from index 0. Entry 21 moves the
        // start to 1, and entry 29 moves it to 9.
        thirtyOneLine.push_back(selection < 21 ? 0 : selection - 20);
    }
    // An entry has to show with all its rows where they fit. For the rows 1, 3, 2, 1, 4, 1 and
    // height 5, selecting entry 2 needs 1 + 3 + 2 = 6 rows from index 0 but 3 + 2 = 5 from index
    // 1. When the selected entry alone is too tall, or the height is 0, the window starts at the
    // selection itself.
    const WindowCase cases[] = {
        {"30 one-line entries on 80 x 24", OneLineMenu(30), 21, 77, thirtyOneLine},
        {"5 one-line entries fit", OneLineMenu(5), 21, 77, {0, 0, 0, 0, 0}},
        {"exactly as many rows as the window", OneLineMenu(4), 4, 77, {0, 0, 0, 0}},
        // rows 1, 3, 2, 1, 4, 1
        {"entries of several lines",
            Menu({{L"0", L"a"}, {L"1", L"b\nc\nd"}, {L"2", L"e\nf"}, {L"3", L"g"}, {L"4", L"h\ni\nj\nk"}, {L"5", L"l"}}),
            5, 77, {0, 0, 1, 2, 3, 4}},
        // rows at width 4: 3, 2, 1, 1, 4
        {"entries that wrap",
            Menu({{L"0", L"abcdefghij"}, {L"1", L"abcd"}, {L"2", L"ab"}, {L"3", L""}, {L"4", L"abcdefgh\nxy"}}), 4, 4,
            {0, 1, 1, 1, 4}},
        // rows 1, 6, 1
        {"an entry taller than the window", Menu({{L"0", L"a"}, {L"1", L"1\n2\n3\n4\n5\n6"}, {L"2", L"c"}}), 3, 77,
            {0, 1, 2}},
        {"no room at all", OneLineMenu(3), 0, 77, {0, 1, 2}},
    };
    for (const WindowCase& c : cases) {
        std::vector<int> actual;
        for (int selection = 0; selection < c.entries.Size(); ++selection) {
            // The first index goes in as 0 each time, so no result depends on the selection before
            // it.
            actual.push_back(recalculateFirstIndex(c.entries, 0, selection, c.height, c.width));
        }
        EXPECT_EQ(actual, c.firstBySelection) << c.name;
    }
}

TEST(MenuWindow, AFirstIndexBeyondTheTopIsKeptWhileTheSelectionShows)
{
    const CArray<CMenuItem> entries = OneLineMenu(30);
    // From index 8 the window reaches entry 28, so 25 shows and 8 stays. From 3 it reaches only
    // 23, so the start moves to 25 - 20 = 5. A start past the selection comes back to the
    // selection.
    EXPECT_EQ(recalculateFirstIndex(entries, 8, 25, 21, 77), 8);
    EXPECT_EQ(recalculateFirstIndex(entries, 3, 25, 21, 77), 5);
    EXPECT_EQ(recalculateFirstIndex(entries, 26, 25, 21, 77), 25);
    EXPECT_EQ(recalculateFirstIndex(entries, 26, 25, 40, 77), 0);  // everything fits
}

TEST(MenuWindow, ASelectionOutsideTheMenuKeepsTheWindowInside)
{
    const CArray<CMenuItem> entries = OneLineMenu(30);
    // Selection 40 gives the same start as the last entry, 29 - 20 = 9, and a negative one gives
    // 0. An empty menu gives 0 even with a negative height.
    EXPECT_EQ(recalculateFirstIndex(entries, 0, 40, 21, 77), 9);
    EXPECT_EQ(recalculateFirstIndex(entries, 0, -3, 21, 77), 0);
    EXPECT_EQ(recalculateFirstIndex(CArray<CMenuItem>(), 0, 0, -1, 77), 0);
}

} // namespace
