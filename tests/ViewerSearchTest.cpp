// The viewer's search: where "n" and "N" start, the note a search leaves, and
// the column that brings what was found into view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestHelpers.h"
#include "Viewer.h"
#include "ViewerSearch.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;

// A host that never sees a key: the search runs to its end.
class CQuietHost final : public CSearchHost {
public:
    // Keeps a reference, so the source must outlive the host; the tests declare the source first
    // and the host right after it.
    explicit CQuietHost(CLineSource& lines) : source(lines) {}
    // Passes the call on to the same source the test hands to Run, so lines learned here are the
    // ones being searched.
    TLearnStep Learn() override { return source.LearnMore(); }
    // Drops the text and counts the call, which lets a test show that a quick search put up no
    // note.
    void ShowNote(const CUnicodeString&) override { ++notes; }
    bool KeyCame() override { return false; }
    int notes = 0;

private:
    CLineSource& source;
};

// Line numbers in the tests are indexes into this array, counted from 0.
CArray<CUnicodeString> lines(const std::vector<const wchar_t*>& texts)
{
    CArray<CUnicodeString> array;
    for (const wchar_t* text : texts) {
        array.Add(CUnicodeString(text));
    }
    return array;
}

CViewerPage page(std::int64_t first, std::int64_t rowsShown)
{
    CViewerPage shown;
    shown.First = first;
    shown.Height = 10;
    shown.RowsShown = rowsShown;
    return shown;
}

TEST(ViewerSearch, FindsForwardAndBackAndSaysWhenNot)
{
    const CArray<CUnicodeString> text = lines({L"alpha", L"beta", L"gamma beta", L"delta"});
    CArrayLineSource source(text);
    CQuietHost host(source);
    CViewerSearch search;
    search.Take(L"beta", true);
    EXPECT_EQ(search.Run(source, true, 0, host), TSearchOutcome::Found);
    EXPECT_EQ(search.Found(), 1);
    EXPECT_TRUE(search.Note().IsEmpty());
    EXPECT_EQ(search.Run(source, true, 2, host), TSearchOutcome::Found);
    EXPECT_EQ(search.Found(), 2);
    EXPECT_EQ(search.Run(source, false, 1, host), TSearchOutcome::Found);
    EXPECT_EQ(search.Found(), 1);
    EXPECT_EQ(search.Run(source, true, 3, host), TSearchOutcome::NotFound);
    EXPECT_EQ(Utf8Of(search.Note()), "not found: beta");
    EXPECT_EQ(search.Run(source, false, -1, host), TSearchOutcome::NotFound) << "before the first line";
    EXPECT_EQ(host.notes, 0) << "a search that takes no time shows no note while it runs";
}

TEST(ViewerSearch, AnEmptyTextKeepsTheLastSearch)
{
    const CArray<CUnicodeString> text = lines({L"one", L"two"});
    CArrayLineSource source(text);
    CQuietHost host(source);
    CViewerSearch search;
    EXPECT_EQ(search.Run(source, true, 0, host), TSearchOutcome::NotFound) << "nothing taken yet";
    search.Take(L"two", false);
    // An empty text changes neither the text nor the direction: "two" was taken backwards, so
    // Forward() stays false although true is passed here.
    search.Take(L"", true);
    EXPECT_EQ(Utf8Of(search.Text()), "two");
    EXPECT_FALSE(search.Forward());
}

// "n" goes on from beyond the line found while it is on the page, else from the top line.
TEST(ViewerSearch, RepeatsStartBeyondTheLineFoundWhileItIsShown)
{
    const CArray<CUnicodeString> text = lines({L"x", L"x", L"x", L"x", L"x", L"x"});
    CArrayLineSource source(text);
    CQuietHost host(source);
    CViewerSearch search;
    search.Take(L"x", true);
    // Fixes the found line at 3; the starts in the table are worked out from it.
    ASSERT_EQ(search.Run(source, true, 3, host), TSearchOutcome::Found);
    const struct {
        const char* name;
        bool forward;
        CViewerPage shown;
        std::int64_t start;
    } cases[] = {
        {"forward, found line on the page", true, page(2, 3), 4},
        {"back, found line on the page", false, page(2, 3), 2},
        {"found line at the top", true, page(3, 3), 4},
        {"found line on the last row", false, page(1, 3), 2},
        {"found line below the page", true, page(0, 3), 0},
        {"found line above the page", false, page(4, 2), 4},
        {"empty page", true, page(3, 0), 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search.RepeatStart(c.forward, c.shown), c.start) << c.name;
    }
}

TEST(ViewerSearch, TheColumnShowingWhatWasFoundMovesInHalfWidths)
{
    CViewerSearch search;
    search.Take(L"needle", true);
    // The match covers columns 100 to 105 here; in the line below, 30 characters of two columns
    // each put it at column 60.
    const CUnicodeString line = CUnicodeString(std::wstring(100, L'.').c_str()) + L"needle";
    const CUnicodeString wideLine = CUnicodeString(std::wstring(30, L'\u9577').c_str()) + L"needle";
    const struct {
        const char* name;
        CUnicodeString shown;
        std::int64_t column;
        int width;
        std::int64_t expected;
    } cases[] = {
        {"in view already", line, 80, 40, 80},
        {"past the right edge", line, 0, 40, 100},
        {"left of the view", line, 120, 40, 100},
        {"cut by the right edge", line, 70, 34, 85},
        {"after wide characters", wideLine, 0, 40, 60},
        {"not in the line", CUnicodeString(L"hay"), 20, 40, 20},
        {"a width of one", line, 0, 1, 100},
    };
    // When the match is not wholly in view, the column becomes the largest multiple of half the
    // width that is not past its start. Width 34 gives steps of 17: columns 70 to 103 cut the
    // match, and 5 * 17 = 85 shows it. Half of a width of one would be 0, yet the step must stay
    // at least 1 to reach 100.
    for (const auto& c : cases) {
        EXPECT_EQ(search.ColumnShowingFound(c.shown, c.column, c.width), c.expected) << c.name;
    }
}

} // namespace
