// The first selection and the single steps of the selection, as tables.

#include <gtest/gtest.h>

#include <vector>

#include "MenuTestHelpers.h"

namespace {

using namespace Torvane::ConsoleTools;
using MenuTest::CReportRecorder;
using MenuTest::Menu;

// One row of the first-selection table. The expected index counts every entry, comments and
// separators included, so a comment ahead of the first choice moves the answer from 0 to 1.
struct FirstActiveCase {
    const char* name;
    CArray<CMenuItem> entries;
    // Empty means that no entry is preferred. It must not match the empty key of a comment or
    // separator.
    const wchar_t* defaultKey;
    int expected;
};

// An entry is active when its key is not empty, whatever its text.
TEST(MenuActiveEntries, AMenuHasAnActiveEntryWhenSomeKeyIsNotEmpty)
{
    const struct {
        const char* name;
        CArray<CMenuItem> entries;
        bool expected;
    } cases[] = {
        {"no entries", CArray<CMenuItem>(), false},
        {"only separators and comments", Menu({{L"", L""}, {L"", L"comment"}}), false},
        {"a key of a space", Menu({{L"", L"comment"}, {L" ", L""}}), true},
        {"the last entry only", Menu({{L"", L"a"}, {L"", L"b"}, {L"k", L""}}), true},
    };
    // The expectations don't stop the loop, so one run shows every failing row, and the name tells
    // which one it was.
    for (const auto& c : cases) {
        EXPECT_EQ(HasActiveEntry(c.entries), c.expected) << c.name;
    }
}

TEST(MenuFirstSelection, FollowsTheDefaultKeyOrTakesTheFirstActiveEntry)
{
    const FirstActiveCase cases[] = {
        {"empty default key", Menu({{L"1", L"One"}, {L"", L"note"}, {L"3", L"Three"}}), L"", 0},
        {"default key of the third of five", Menu({{L"a", L""}, {L"b", L""}, {L"c", L""}, {L"d", L""}, {L"e", L""}}),
            L"c", 2},
        {"unknown default key", Menu({{L"1", L"One"}, {L"2", L"Two"}}), L"9", 0},
        {"unknown default key after a comment", Menu({{L"", L"comment"}, {L"1", L"One"}, {L"2", L"Two"}}), L"9", 1},
        {"same key twice: the later one", Menu({{L"x", L""}, {L"y", L""}, {L"x", L""}, {L"z", L""}}), L"x", 2},
        {"keys compare with case", Menu({{L"a", L""}, {L"A", L""}}), L"A", 1},
        {"keys compare exactly, not as prefixes", Menu({{L"1", L""}, {L"12", L""}, {L"2", L""}}), L"12", 1},
        {"first active entry wins over a comment with the key as text", Menu({{L"", L"2"}, {L"1", L""}}), L"2", 1},
        {"one active entry among separators", Menu({{L"", L""}, {L"", L""}, {L"k", L"Only"}, {L"", L""}}), L"", 2},
    };
    // With the keys x, y, x, z and the default x the answer is 2, not 0: the last match wins.
    // Without a match the first active entry is taken, and that fallback must not be reported.
    for (const FirstActiveCase& c : cases) {
        // A new recorder for each row keeps the reports of one case out of the next one's check.
        CReportRecorder reports;
        EXPECT_EQ(calculateFirstActiveIndex(c.entries, c.defaultKey), c.expected) << c.name;
        EXPECT_TRUE(reports.Lines().empty()) << c.name;
    }
}

TEST(MenuFirstSelection, WithoutAnActiveEntryReportsAndGivesMinusOne)
{
    const CArray<CMenuItem> empty;
    const CArray<CMenuItem> commentsOnly = Menu({{L"", L"a comment"}, {L"", L""}});
    for (const CArray<CMenuItem>* entries : {&empty, &commentsOnly}) {
        CReportRecorder reports;
        // The default key equals the text of a comment, so a search that compared texts would give
        // 0 here instead of -1.
        EXPECT_EQ(calculateFirstActiveIndex(*entries, L"a comment"), -1);
        // The whole list is compared, so a missing report fails and so does a second one.
        EXPECT_EQ(reports.Lines(), std::vector<int>{343});
    }
}

TEST(MenuFirstSelection, TheDefaultReportRaises)
{
    // No recorder exists in this test, so the report takes its default course and throws instead
    // of returning -1.
    EXPECT_THROW(calculateFirstActiveIndex(CArray<CMenuItem>(), L""), Kestrum::CInternalError);
}

// Entries 0, 3, 4 and 6 are active; 1, 2, 5 and 7 are comments and separators.
CArray<CMenuItem> mixedMenu()
{
    return Menu({{L"a", L"A"}, {L"", L"note"}, {L"", L""}, {L"d", L"D"}, {L"e", L"E"}, {L"", L""}, {L"g", L"G"},
        {L"", L"last"}});
}

TEST(MenuSteps, NextAndPreviousFromEveryIndexGoRoundTheEnds)
{
    CArray<CMenuItem> entries = mixedMenu();
    //                                 start: 0  1  2  3  4  5  6  7
    const int expectedNext[] = {3, 3, 3, 4, 6, 6, 0, 0};
    // Backwards from 0 the search wraps to 7, which is inactive, and stops at 6. From 3 it skips 2
    // and 1 and stops at 0.
    const int expectedPrevious[] = {6, 0, 0, 0, 3, 4, 4, 6};
    for (int start = 0; start < entries.Size(); ++start) {
        EXPECT_EQ(findNextActiveIndex(entries, start), expectedNext[start]) << "next from " << start;
        EXPECT_EQ(findPreviousActiveIndex(entries, start), expectedPrevious[start]) << "previous from " << start;
    }
}

TEST(MenuSteps, OneActiveEntryKeepsEveryStepOnIt)
{
    // The choice lies between two comments, so both directions have to wrap: previous from 0
    // passes 2, and next from 2 passes 0, before reaching 1.
    CArray<CMenuItem> entries = Menu({{L"", L"x"}, {L"k", L"Only"}, {L"", L""}});
    for (int start = 0; start < entries.Size(); ++start) {
        // From the choice itself and from either comment, every step lands on the one choice.
        EXPECT_EQ(findNextActiveIndex(entries, start), 1) << start;
        EXPECT_EQ(findPreviousActiveIndex(entries, start), 1) << start;
    }
}

TEST(MenuSteps, WithoutAnyActiveEntryTheStartComesBack)
{
    // The searches must end even here, where the caller broke its promise.
    CArray<CMenuItem> entries = Menu({{L"", L"x"}, {L"", L"y"}, {L"", L""}});
    for (int start = 0; start < entries.Size(); ++start) {
        EXPECT_EQ(findNextActiveIndex(entries, start), start);
        EXPECT_EQ(findPreviousActiveIndex(entries, start), start);
    }
    // An empty menu has no valid index at all, so -1 and 0 must come back unchanged without an
    // entry being read.
    CArray<CMenuItem> none;
    EXPECT_EQ(findNextActiveIndex(none, -1), -1);
    EXPECT_EQ(findPreviousActiveIndex(none, 0), 0);
}

} // namespace
