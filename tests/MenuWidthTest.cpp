// The menu in terminal columns, byte for byte: where rows break around
// double-width and zero-width characters, and the frames drawn from them.
// Standard output is not a terminal here, so the console is 80 x 24: lines of
// 77 columns.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CaptureStdout.h"
#include "MenuReference.h"
#include "MenuRows.h"
#include "MenuTestHelpers.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CaptureStdout;
using TorvaneTest::Printable;

// Checks how menu text is cut into rows by terminal columns and what bytes the resulting frames
// hold. The row tests run a text through CMenuRowBreaker and compare the rows with hand-written
// ones, with countWrappedRows and with the wrapping that WrapLiterally builds. The frame tests
// capture what printMenuText writes and compare it with lines put together by lineWithColumns, or
// with a whole ReferenceFrame. The random tests use fixed seeds, so a failure comes back on the
// next run.
constexpr int Width = 77;

// Escapes for the expectations: U+9577 and U+AC00 take two columns, as do
// U+1F600 and U+1F970; U+0301 and U+200D take none; U+1161 one (utf8proc's table).
#define IDEOGRAPH L"\u9577"
#define SYLLABLE L"\uac00"
#define GRIN L"\U0001F600"
#define SMILING L"\U0001F970"
#define ACUTE L"\u0301"
#define ZWJ L"\u200d"
#define JAMO L"\u1161"

// Start and End are used as offsets into the original wide string, End being one past the row's
// last character, and the line feed that ends a row is not part of it. ends receives one mark per
// row, in row order, and is cleared first so that a caller can reuse the string.
std::vector<std::wstring> rowsOf(const std::wstring& text, int width, std::string& ends)
{
    // The length is passed explicitly because a text may hold a null character, which would
    // otherwise end it early.
    const CUnicodeString source(text.data(), static_cast<int>(text.size()));
    CMenuRowBreaker breaker(source, width);
    CMenuRow row;
    std::vector<std::wstring> rows;
    ends.clear();
    while (breaker.Next(row)) {
        rows.push_back(text.substr(static_cast<std::size_t>(row.Start), static_cast<std::size_t>(row.End - row.Start)));
        ends += row.EndedByLineFeed ? 'L' : '.';
    }
    return rows;
}

// The rows as the wrapped text that the reference builds.
std::wstring joinedByLineFeeds(const std::vector<std::wstring>& rows)
{
    // Line feeds go between rows only, so n rows give n - 1 of them. The rows "abc" and "" become
    // "abc\n", which is how the reference shows a text that exactly fills its row.
    std::wstring joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        joined += (i > 0 ? L"\n" : L"") + rows[i];
    }
    return joined;
}

// Rows needs at least one element, because the test subtracts one from its size to build the
// expected line ends. Even an empty text has one row.
struct BreakCase {
    const char* Name;
    std::wstring Text;
    int Width;
    std::vector<std::wstring> Rows;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MenuRowBreakerColumns : public testing::TestWithParam<BreakCase> {};

TEST_P(MenuRowBreakerColumns, BreaksByTheColumnsOfTheCharacters)
{
    const BreakCase& c = GetParam();
    std::string ends;
    EXPECT_EQ(rowsOf(c.Text, c.Width, ends), c.Rows);
    // Every row but the last is ended by a line feed, the text's or the wrapping's.
    EXPECT_EQ(ends, std::string(c.Rows.size() - 1, 'L') + ".");
    // The counter is compared as well as the breaker, since the two must agree for the scrolling
    // window to match the rows drawn.
    EXPECT_EQ(countWrappedRows(CUnicodeString(c.Text.data(), static_cast<int>(c.Text.size())), c.Width),
        static_cast<long long>(c.Rows.size()));
    // The literal rule of the reference agrees, row for row.
    EXPECT_EQ(Printable(Utf8(WrapLiterally(c.Text, c.Width))), Printable(Utf8(joinedByLineFeeds(c.Rows))));
}

// A row breaks as soon as it is full, so text ending there leaves an empty row, while zero-width
// marks that follow still join the full row. A wide character that does not fit moves down whole:
// at width 4, "abc" plus two columns would make 5. With a width of zero or less, a break also
// follows a line feed, so "a\nb" at -2 gives five rows. In the last case 38 ideographs take 76
// columns, a 39th would need 78, and 22 remain for the second row.
INSTANTIATE_TEST_SUITE_P(Cases, MenuRowBreakerColumns,
    testing::Values(
        BreakCase{"OneColumnTextAsBefore", L"abcdefg", 3, {L"abc", L"def", L"g"}},
        BreakCase{"ExactlyTheWidthGetsAnEmptyRow", L"abc", 3, {L"abc", L""}},
        BreakCase{"WideThatDoesNotFitStartsTheNextRow", IDEOGRAPH IDEOGRAPH IDEOGRAPH, 5, {IDEOGRAPH IDEOGRAPH, IDEOGRAPH}},
        BreakCase{"WideFillingTheRowExactly", IDEOGRAPH IDEOGRAPH IDEOGRAPH, 6, {IDEOGRAPH IDEOGRAPH IDEOGRAPH, L""}},
        BreakCase{"WideAtTheLastColumn", L"ab" IDEOGRAPH, 4, {L"ab" IDEOGRAPH, L""}},
        BreakCase{"WideOneColumnShortOfTheEnd", L"abc" IDEOGRAPH L"d", 4, {L"abc", IDEOGRAPH L"d"}},
        BreakCase{"WideAloneIsWiderThanOneColumn", IDEOGRAPH SYLLABLE, 1, {IDEOGRAPH, SYLLABLE, L""}},
        BreakCase{"EmojiCountTwo", GRIN L"x" SMILING, 3, {GRIN L"x", SMILING}},
        BreakCase{"HangulVowelJamoCountsOne", SYLLABLE JAMO L"x", 3, {SYLLABLE JAMO, L"x"}},
        BreakCase{"CombiningMarkStaysOnItsRow", L"abe" ACUTE L"f", 3, {L"abe" ACUTE, L"f"}},
        BreakCase{"CombiningMarkAfterAFullRowStaysThere", L"abc" ACUTE ACUTE, 3, {L"abc" ACUTE ACUTE, L""}},
        BreakCase{"CombiningMarkAfterAWideCharacter", IDEOGRAPH ACUTE IDEOGRAPH, 2, {IDEOGRAPH ACUTE, IDEOGRAPH, L""}},
        BreakCase{"CombiningMarkAtTheStart", ACUTE L"ab", 2, {ACUTE L"ab", L""}},
        BreakCase{"ZwjSequenceCountsItsParts", GRIN ZWJ GRIN, 4, {GRIN ZWJ GRIN, L""}},
        BreakCase{"ZwjSequenceBreaksBetweenItsParts", GRIN ZWJ GRIN, 3, {GRIN ZWJ, GRIN}},
        BreakCase{"LineFeedAfterAFullWideRow", IDEOGRAPH IDEOGRAPH L"\n" L"a", 4, {IDEOGRAPH IDEOGRAPH, L"", L"a"}},
        BreakCase{"LineFeedAfterAMarkOnAFullRow", IDEOGRAPH ACUTE L"\n", 2, {IDEOGRAPH ACUTE, L"", L""}},
        BreakCase{"ColumnsRestartAfterALineFeed", L"a\n" IDEOGRAPH IDEOGRAPH, 4, {L"a", IDEOGRAPH IDEOGRAPH, L""}},
        BreakCase{"CarriageReturnCountsOne", IDEOGRAPH L"\r" IDEOGRAPH, 4, {IDEOGRAPH L"\r", IDEOGRAPH}},
        BreakCase{"ControlsBelowTheLineFeedCountOne", std::wstring(L"a\tb\0c\x01", 6), 2,
            {L"a\t", std::wstring(L"b\0", 2), L"c\x01", L""}},
        BreakCase{"NoWidthBreaksAfterEveryCharacter", IDEOGRAPH L"a" ACUTE, 0, {IDEOGRAPH, L"a" ACUTE, L""}},
        BreakCase{"NoWidthAndALineFeed", L"a\nb", -2, {L"a", L"", L"", L"b", L""}},
        BreakCase{"NoWidthAndOnlyAMark", ACUTE, 0, {ACUTE, L""}},
        BreakCase{"IssueExampleSixtyIdeographsOnSeventySevenColumns", std::wstring(60, L'\u9577'), Width,
            {std::wstring(38, L'\u9577'), std::wstring(22, L'\u9577')}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.Name); });

TEST(MenuRowBreakerColumns, AgreesWithTheLiteralRuleOnRandomTexts)
{
    // The standard fixes the sequence of mt19937 for a given seed, and plain remainders are used
    // instead of a library distribution, so the texts are the same with each standard library.
    std::mt19937 random(1102);
    // The null character can be in this alphabet because rowsOf passes the length along with the
    // text.
    const wchar_t alphabet[] = {L'a', L'\t', L'\0', L'\n', L'\r', L'\u9577', L'\uac00', L'\U0001F600', L'\U0001F970', L'\u0301',
        L'\u200d', L'\u1161', L'\u00e9'};
    for (int round = 0; round < 3000; ++round) {
        std::wstring text(random() % 30, L'a');
        for (wchar_t& character : text) {
            character = alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))];
        }
        // Widths run from -2 to 7, which takes in the cases without any width and those narrower
        // than a wide character.
        const int width = static_cast<int>(random() % 10) - 2;
        std::string ends;
        ASSERT_EQ(Printable(Utf8(joinedByLineFeeds(rowsOf(text, width, ends)))), Printable(Utf8(WrapLiterally(text, width))))
            << "width " << width << ", text " << Printable(Utf8(text));
    }
}

// `prefix` before each line of `text`, as a list with a key column shows it.
std::wstring withEveryLineBehind(const std::wstring& prefix, const std::wstring& text)
{
    std::wstring shown = prefix;
    for (const wchar_t character : text) {
        shown += character;
        if (character == L'\n') {
            shown += prefix;
        }
    }
    return shown;
}

CUnicodeString unicode(const std::wstring& text)
{
    return CUnicodeString(text.data(), static_cast<int>(text.size()));
}

// A text counted behind an indent takes the rows of the text with a real
// prefix of that many columns before each of its lines, wide characters in
// the prefix or not, as long as the prefix is narrower than the row.
TEST(MenuRowBreakerColumns, AnIndentCountsAsAPrefixBeforeEveryLine)
{
    std::mt19937 random(2701);
    const wchar_t alphabet[] = {L'a', L'\t', L'\n', L'\u9577', L'\U0001F600', L'\u0301', L'\u200d', L'\u00e9'};
    for (int round = 0; round < 3000; ++round) {
        std::wstring text(random() % 30, L'a');
        for (wchar_t& character : text) {
            character = alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))];
        }
        const int width = 1 + static_cast<int>(random() % 12);
        const int indent = static_cast<int>(random() % width);
        std::wstring prefix;
        for (int columns = 0; columns < indent;) {
            const bool wide = columns + 2 <= indent && random() % 2 == 0;
            prefix += wide ? L'\u9577' : L' ';
            columns += wide ? 2 : 1;
        }
        ASSERT_EQ(countWrappedRows(unicode(text), width, indent),
            countWrappedRows(unicode(withEveryLineBehind(prefix, text)), width))
            << "width " << width << ", indent " << indent << ", text " << Printable(Utf8(text));
    }
}

// The rows of a list shown behind a prefix: counted by the indent where the
// row has room beside the prefix, from the shown text itself where it has not.
TEST(MenuRowsOfShownTexts, AgreeWithTheRowsOfTheComposedTexts)
{
    const std::wstring prefix = L"\u9577\u9577  [x] ";  // 10 columns
    const std::vector<std::pair<std::wstring, std::wstring>> items = {{L"a", L"one"}, {L"", L"a comment of some length"},
        {L"b", L"two\nlines of text"}, {L"c", L""}, {L"", L""}, {L"d", L"x\n\n\u9577\u9577\u9577\u9577\u9577 wide"}};
    CArray<CMenuItem> entries;
    CArray<CMenuItem> composed;
    for (const auto& item : items) {
        CMenuItem entry;
        entry.Key = unicode(item.first);
        entry.Text = unicode(item.second);
        entries.Add(entry);
        entry.Text = unicode(item.first.empty() ? item.second : withEveryLineBehind(prefix, item.second));
        composed.Add(entry);
    }
    int asked = 0;
    CMenuRows shown(entries, 10, [&](int index) {
        ++asked;
        return composed[index].Text;
    });
    CMenuRows expected(composed);
    for (int width = 1; width <= 24; ++width) {
        asked = 0;
        shown.Measure(width);
        expected.Measure(width);
        for (int i = 0; i <= entries.Size(); ++i) {
            ASSERT_EQ(shown.RowsBefore(i), expected.RowsBefore(i)) << "width " << width << ", entry " << i;
        }
        // Only a row no wider than the prefix needs the composed texts.
        EXPECT_EQ(asked > 0, width <= 10) << "width " << width;
    }
}

// ---- Frames -------------------------------------------------------------------

std::string frameOf(const CArray<CMenuItem>& entries, int selection)
{
    // The caption is fixed here, and the expected frames must begin with CaptionPart("W") to match
    // it.
    return CaptureStdout([&] { printMenuText(L"W", entries, selection, 0); });
}

std::string utf8Repeated(const std::wstring& text, int times)
{
    std::wstring repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return Utf8(repeated);
}

// One entry line with its columns given: the text, then the fill to the width.
std::string lineWithColumns(int row, const std::string& text, int columns, bool selected)
{
    // The caller states the columns instead of having them computed from the text, so a wrong
    // width table cannot hide in the expectation. The default colours return before the fill,
    // which keeps the highlight on the text alone. With 76 columns of text the fill is 77 - 76 = 1
    // space.
    return Cup(row, 2) + (selected ? Highlight : DefaultColors) + text + DefaultColors + Spaces(Width - columns);
}

// Both sides go through Printable so that escape sequences can be read in a failure message and do
// not act on the terminal.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(Printable(actual), Printable(expected))

TEST(MenuFrameColumns, SixtyIdeographsTakeTwoRowsAndTheHighlightStaysWithinTheWidth)
{
    // The temporary wide string lives only to the end of this statement, so the entries must hold
    // their own copy of the text by then.
    const CArray<CMenuItem> entries = Menu({{L"1", std::wstring(60, L'\u9577').c_str()}, {L"2", L"after"}});
    EXPECT_BYTES(frameOf(entries, 0), CaptionPart("W")
        + lineWithColumns(3, utf8Repeated(IDEOGRAPH, 38), 76, true)  // one column of fill: the next one would not fit
        + lineWithColumns(4, utf8Repeated(IDEOGRAPH, 22), 44, true)
        + lineWithColumns(5, "after", 5, false)
        + Cup(0, 0));
}

TEST(MenuFrameColumns, WideCharactersAtTheLastColumnAndJustPastIt)
{
    const std::string a75(75, 'a');
    const CArray<CMenuItem> entries = Menu({{L"1", (std::wstring(75, L'a') + IDEOGRAPH).c_str()},
        {L"2", (std::wstring(76, L'a') + IDEOGRAPH).c_str()}, {L"3", L"end"}});
    // In the first entry 75 + 2 columns fill the row, and an empty one follows. In the second, 76
    // + 2 would be 78, so the ideograph moves to row 6 and row 5 keeps one column of fill. Only
    // the second entry is selected, so rows 5 and 6 are the highlighted ones.
    EXPECT_BYTES(frameOf(entries, 1), CaptionPart("W")
        + lineWithColumns(3, a75 + Utf8(IDEOGRAPH), 77, false)  // exactly the width: an empty row follows
        + lineWithColumns(4, "", 0, false)
        + lineWithColumns(5, a75 + "a", 76, true)
        + lineWithColumns(6, Utf8(IDEOGRAPH), 2, true)
        + lineWithColumns(7, "end", 3, false)
        + Cup(0, 0));
}

TEST(MenuFrameColumns, CombiningMarksAndEmojiFillByColumns)
{
    const CArray<CMenuItem> entries = Menu({{L"1", L"Cafe" ACUTE L" " GRIN L" " SYLLABLE}, {L"2", SMILING L"\n" JAMO ACUTE}});
    // The first line adds up to 4 for "Cafe", 0 for the accent, 1 + 2 for a space and the emoji,
    // and 1 + 2 for a space and the syllable: 10 columns.
    EXPECT_BYTES(frameOf(entries, 0), CaptionPart("W")
        + lineWithColumns(3, Utf8(L"Cafe" ACUTE L" " GRIN L" " SYLLABLE), 10, true)
        + lineWithColumns(4, Utf8(SMILING), 2, false)
        + lineWithColumns(5, Utf8(JAMO ACUTE), 1, false)
        + Cup(0, 0));
}

// The window counts the rows that wrapping in columns gives: the wide entry
// at the end takes two, so the window starts one entry further down.
TEST(MenuFrameColumns, TheWindowCountsTheRowsOfWideEntries)
{
    CArray<CMenuItem> entries = OneLineMenu(20);
    entries.Add(CMenuItem{L"wide", std::wstring(60, L'\u9577').c_str()});
    std::string expected = CaptionPart("W");
    // The window holds 21 rows, 3 to 23. Counted by characters, the last entry would take one row
    // and all 21 entries would fit from index 0. In columns there are 20 + 2 = 22 rows, so entry 0
    // drops out and entry 1 is drawn on row 3.
    for (int index = 1; index < 20; ++index) {
        expected += EntryLine(2 + index, "Entry " + std::to_string(index), Width, false);
    }
    expected += lineWithColumns(22, utf8Repeated(IDEOGRAPH, 38), 76, true) + lineWithColumns(23, utf8Repeated(IDEOGRAPH, 22), 44, true)
        + Cup(0, 0);
    EXPECT_BYTES(frameOf(entries, 20), expected);
    EXPECT_EQ(recalculateFirstIndex(entries, 0, 20, 21, Width), 1);
}

TEST(MenuFrameColumns, MatchesTheLiteralAlgorithmOnRandomWideMenus)
{
    std::mt19937 random(60);
    // There is no null character here, because the text is handed over through c_str() and would
    // end at it.
    const wchar_t alphabet[] = {L'a', L' ', L'\n', L'\r', L'\u9577', L'\uac00', L'\U0001F600', L'\U0001F970',
        L'\u0301', L'\u200d', L'\u1161'};
    for (int round = 0; round < 150; ++round) {
        CArray<CMenuItem> entries;
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            // About one text in four may reach 199 characters, enough to wrap over several rows,
            // and the rest stay below 40.
            std::wstring text(random() % 4 == 0 ? random() % 200 : random() % 40, L'a');
            for (wchar_t& character : text) {
                character = alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))];
            }
            entries.Add(CMenuItem{random() % 3 == 0 ? L"" : L"k", text.c_str()});
        }
        // The selection can land on an entry with an empty key, and count is at least 1, so the
        // remainder is defined.
        const int selection = static_cast<int>(random() % static_cast<unsigned>(count));
        // The reference takes the console size, 80 x 24, and not the 77 columns of a line.
        ASSERT_EQ(Printable(frameOf(entries, selection)), Printable(ReferenceFrame(L"W", entries, selection, 80, 24)))
            << "round " << round;
    }
}

} // namespace
