// Rows counted where a frame asks (CLazyMenuRows) against rows counted for
// every entry (CMenuRows): the window, the fit and the pages must agree; and
// the places of active entries counted without a number per entry.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DialogMenu.h"
#include "Menu.h"
#include "MenuRows.h"
#include "MenuTestHelpers.h"
#include "Torvane/MenuEntries.h"

namespace {

using namespace Torvane::ConsoleTools;

// Entries of 0 to 3 lines of 0 to 12 characters, a few of them comments.
CArray<CMenuItem> randomMenu(std::mt19937& random, int count)
{
    CArray<CMenuItem> entries;
    for (int i = 0; i < count; ++i) {
        std::wstring text;
        // A break goes between lines and not after the last, so three empty lines give a text of
        // two breaks alone, and no lines give an empty text.
        const int lines = static_cast<int>(random() % 4);
        for (int line = 0; line < lines; ++line) {
            text += std::wstring(random() % 13, L'x') + (line + 1 < lines ? L"\n" : L"");
        }
        const bool comment = random() % 5 == 0;
        entries.Add(CMenuItem{comment ? CUnicodeString() : CUnicodeString(std::to_wstring(i).c_str()),
            CUnicodeString(text.c_str())});
    }
    return entries;
}

TEST(LazyMenuRows, AgreeWithRowsCountedForEveryEntry)
{
    // The standard fixes the sequence of mt19937 for a seed, so the round named in a failure
    // builds the same menu on the next run.
    std::mt19937 random(20270102);
    for (int round = 0; round < 40; ++round) {
        const CArray<CMenuItem> entries = randomMenu(random, 1 + static_cast<int>(random() % 30));
        const CMenuItemEntries source(entries);
        CMenuRows counted(entries);
        // The callback holds a reference to entries, which must therefore outlive lazy.
        CLazyMenuRows lazy(entries.Size(), [&entries](int index, int width) {
            return countWrappedRows(entries[index].Text, width);
        });
        // The longest line, 12 characters, is wider than 4 and 7 and narrower than 77. The same
        // two objects are measured again at each width, so rows kept from an earlier width would
        // show up as a difference.
        for (const int width : {4, 7, 77}) {
            counted.Measure(width);
            lazy.Measure(width);
            for (int height = 1; height <= 12; ++height) {
                SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(width) + ", height "
                    + std::to_string(height));
                // The fit is asked before any single entry's rows, so at height 1 the lazy side
                // has to answer it without earlier questions at this width.
                ASSERT_EQ(lazy.FitIn(height), counted.FitIn(height));
                for (int index = 0; index < entries.Size(); ++index) {
                    ASSERT_EQ(lazy.RowsOf(index), counted.RowsOf(index)) << index;
                    ASSERT_EQ(lazy.FirstIndexFitting(index, height), counted.FirstIndexFitting(index, height)) << index;
                    ASSERT_EQ(recalculateFirstIndex(lazy, 0, index, height), recalculateFirstIndex(counted, 0, index, height))
                        << index;
                    if (!entries[index].IsActive()) {
                        continue;
                    }
                    for (const int direction : {1, -1}) {
                        ASSERT_EQ(pageStepByRows(source, lazy, index, height, direction),
                            pageStepByRows(source, counted, index, height, direction))
                            << index << " direction " << direction;
                    }
                }
            }
        }
    }
}

TEST(LazyMenuRows, FitCountsNoMoreThanTheWindowAndOneEntry)
{
    int asked = 0;
    CLazyMenuRows rows(1000000, [&asked](int, int) {
        ++asked;
        return 1;
    });
    rows.Measure(77);
    EXPECT_FALSE(rows.FitIn(21));
    // With one row per entry, 21 entries fill the window and the 22nd proves that the menu does
    // not fit.
    EXPECT_EQ(asked, 22);
    // The last 21 entries run from 999999 - 21 + 1 = 999979.
    EXPECT_EQ(rows.FirstIndexFitting(999999, 21), 999979);
    // Walking back from the last entry may count 21 that fit and one that does not, hence at most
    // 22 more.
    EXPECT_LE(asked, 22 + 22);
    rows.Measure(40);
    EXPECT_FALSE(rows.FitIn(21)) << "counted again at the new width";
    EXPECT_LE(asked, 22 + 22 + 22);
}

// The position "N/M" counts active entries from a count every so many
// entries: every index, across the counts' boundaries, as a running count.
TEST(ActivePlaces, CountTheActiveEntriesBeforeEveryIndex)
{
    std::mt19937 random(7);
    CArray<CMenuItem> entries;
    for (int i = 0; i < 5000; ++i) {
        entries.Add(CMenuItem{random() % 3 == 0 ? CUnicodeString() : CUnicodeString(L"k"), CUnicodeString(L"t")});
    }
    const CMenuItemEntries source(entries);
    const CActivePlaces places(source, true);
    int before = 0;
    // The index runs one past the last entry, where the place is the total; the size test below
    // keeps entries[i] in range there.
    for (int i = 0; i <= entries.Size(); ++i) {
        ASSERT_EQ(places.Before(i), before) << i;
        before += i < entries.Size() && entries[i].IsActive() ? 1 : 0;
    }
    EXPECT_EQ(places.Total(), before);
    // Built with false, the places stay 0 even where active entries come before.
    const CActivePlaces uncounted(source, false);
    EXPECT_EQ(uncounted.Total(), 0);
    EXPECT_EQ(uncounted.Before(4000), 0);
}

} // namespace
