// Long lines wrapped as less wraps them: where rows break (wide and
// combining characters at the edge), positions counted in rows, the page
// settled in rows, the rows written byte for byte (highlights and -R colours
// across a break), and the whole viewer run in this process with its keys.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "Screen.h"
#include "Viewer.h"
#include "ViewerRows.h"
#include "WrappedRows.h"

namespace {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;

// Passes the length along, so the string does not depend on a terminating null.
CUnicodeString text(const std::wstring& characters)
{
    return CUnicodeString(characters.data(), static_cast<int>(characters.size()));
}

// ---- Where rows break ---------------------------------------------------------

struct CBreakCase {
    // Also becomes the last part of the test's name, so it must be unique in its table and hold
    // only letters, digits and underscores.
    const char* Name;
    std::wstring Line;
    // Counted in columns, while Starts counts characters; the two differ as soon as a line has
    // wide or combining characters.
    int Width;
    // The index of the first character of each row. The first entry is 0 even for an empty line,
    // which still takes one row.
    std::vector<int> Starts;
};

void PrintTo(const CBreakCase& example, std::ostream* os)
{
    *os << example.Name;
}


class WrapRowStartsTest : public testing::TestWithParam<CBreakCase> {};

// Checks both functions on the same input, since the row count must agree with the list of starts:
// code that counts rows and code that writes them would otherwise disagree about the page.
TEST_P(WrapRowStartsTest, BreaksWhereTheNextCharacterWouldPassTheEdge)
{
    const CBreakCase& example = GetParam();
    EXPECT_EQ(wrapRowStarts(text(example.Line), example.Width), example.Starts);
    EXPECT_EQ(wrappedRowCount(text(example.Line), example.Width), static_cast<std::int64_t>(example.Starts.size()));
}

// In "abcd" plus a wide character at width 5, four columns are used and two more would make 6, so
// the next row starts at index 4. With "abc" in front the wide character ends exactly on column 5
// and stays, and the break comes at index 4 all the same. A combining mark shifts the index
// without using a column: "abcde", a mark and "f" break at 6, not 5. At width 1 a wide character
// can never fit, so it gets a row to itself rather than holding up the loop.
INSTANTIATE_TEST_SUITE_P(Cases, WrapRowStartsTest,
    testing::Values(CBreakCase{"EmptyIsOneRow", L"", 5, {0}},
        CBreakCase{"ExactlyTheWidthIsOneRow", L"abcde", 5, {0}},
        CBreakCase{"OneMoreIsTwoRows", L"abcdef", 5, {0, 5}},
        CBreakCase{"ManyRows", L"abcdefghijk", 3, {0, 3, 6, 9}},
        // The wide character would take columns 5 and 6 of 5: it starts the next row.
        CBreakCase{"AWideCharacterPastTheEdgeStartsTheNextRow", L"abcd\u4e2dxy", 5, {0, 4}},
        CBreakCase{"AWideCharacterEndingOnTheEdgeStays", L"abc\u4e2dxy", 5, {0, 4}},
        CBreakCase{"WideCharactersOnly", L"\u4e2d\u4e2d\u4e2d", 5, {0, 2}},
        // A combining mark takes no column: it stays with the character it marks.
        CBreakCase{"ACombiningMarkAtTheEdgeStaysWithItsCharacter", L"abcde\u0301f", 5, {0, 6}},
        CBreakCase{"MarksAfterAWideCharacterGoWithIt", L"abcd\u4e2d\u0301\u0302x", 5, {0, 4}},
        CBreakCase{"ACharacterWiderThanTheRowTakesARowOfItsOwn", L"a\u4e2db", 1, {0, 1, 2}},
        CBreakCase{"AndKeepsItsMarks", L"\u4e2d\u0301b", 1, {0, 2}}),
    [](const testing::TestParamInfo<CBreakCase>& info) { return std::string(info.param.Name); });

TEST(WrappedRows, RowHoldingFindsTheRowOfACharacter)
{
    // Rows hold characters 0 to 4, 5 to 9, and 10 onwards. The last row has no upper end here, so
    // index 999 still belongs to row 2.
    const std::vector<int> starts{0, 5, 10};
    EXPECT_EQ(rowHolding(starts, 0), 0);
    EXPECT_EQ(rowHolding(starts, 4), 0);
    EXPECT_EQ(rowHolding(starts, 5), 1);
    EXPECT_EQ(rowHolding(starts, 12), 2);
    EXPECT_EQ(rowHolding(starts, 999), 2);
}

// ---- Positions in rows --------------------------------------------------------

// Lines of 1, 3, 1, 5 and 2 rows: 12 rows in all.
const std::vector<std::int64_t> SomeRows{1, 3, 1, 5, 2};

// The returned function refers to the vector and does not copy it, so the vector must outlive it;
// the tests pass SomeRows, which lives as long as the program. at() throws for a line outside the
// vector, a negative one included, so a caller that measures an unknown line fails the test.
TRowsOfLine rowsFrom(const std::vector<std::int64_t>& rows)
{
    return [&rows](std::int64_t line) { return rows.at(static_cast<std::size_t>(line)); };
}

struct CMoveCase {
    const char* Name;
    CRowPosition From;
    // Positive moves towards the end and negative towards the start; the table goes up to both
    // ends of the 64-bit range.
    std::int64_t Rows;
    CRowPosition Expected;
};

void PrintTo(const CMoveCase& example, std::ostream* os)
{
    *os << example.Name;
}


class MoveByRowsTest : public testing::TestWithParam<CMoveCase> {};

TEST_P(MoveByRowsTest, CountsEveryRowOfEveryLine)
{
    const CMoveCase& example = GetParam();
    // The 5 is the number of lines in SomeRows and must change with it.
    const CRowPosition moved = moveByRows(example.From, example.Rows, 5, rowsFrom(SomeRows));
    EXPECT_EQ(moved.Line, example.Expected.Line);
    EXPECT_EQ(moved.Row, example.Expected.Row);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveByRowsTest,
    testing::Values(CMoveCase{"NoMove", {1, 2}, 0, {1, 2}},
        CMoveCase{"ARowWithinALine", {1, 0}, 1, {1, 1}},
        CMoveCase{"IntoTheNextLine", {1, 2}, 1, {2, 0}},
        CMoveCase{"OverALongLine", {0, 0}, 9, {3, 4}},
        CMoveCase{"BackIntoTheLastRowOfTheLineBefore", {3, 0}, -1, {2, 0}},
        CMoveCase{"BackOverALongLine", {4, 1}, -7, {2, 0}},
        CMoveCase{"BackStopsAtTheStart", {2, 0}, -100, {0, 0}},
        CMoveCase{"BackByTheMostThereIs", {4, 0}, INT64_MIN, {0, 0}},
        // Rows past the last known line count as lines of one row.
        CMoveCase{"OnPastTheLinesKnown", {4, 0}, 5, {8, 0}},
        CMoveCase{"OnByTheMostThereIs", {4, 0}, INT64_MAX, {INT64_MAX, 0}},
        CMoveCase{"BackFromPastTheLinesKnown", {8, 0}, -4, {4, 1}},
        CMoveCase{"ARowBeyondItsLineIsItsLastRow", {1, 9}, 1, {2, 0}},
        CMoveCase{"ANegativeLineIsTheStart", {-3, 0}, 1, {1, 0}}),
    [](const testing::TestParamInfo<CMoveCase>& info) { return std::string(info.param.Name); });

// ---- The page in rows ---------------------------------------------------------

struct CWrappedPageCase {
    const char* Name;
    // May lie outside the text or past the last row of its line; the settled page must bring it
    // back inside.
    CRowPosition Asked;
    bool Following;
    int TextRows;  // the page's height
    CRowPosition ExpectedTop;
    // Counts lines of which at least one row is on the page, while ExpectedRowsFilled counts
    // screen rows. A line cut by the top or bottom edge counts as one here.
    std::int64_t ExpectedLinesShown;
    std::int64_t ExpectedRowsFilled;
};

void PrintTo(const CWrappedPageCase& example, std::ostream* os)
{
    *os << example.Name;
}


class SettleWrappedPageTest : public testing::TestWithParam<CWrappedPageCase> {};

TEST_P(SettleWrappedPageTest, FillsThePageWithRowsAndEndsOnTheLastRow)
{
    const CWrappedPageCase& example = GetParam();
    CPageRequest request;
    request.FirstLine = example.Asked.Line;
    request.FirstRow = example.Asked.Row;
    request.Following = example.Following;
    // Adds the rows that are not text, so that the height settled from the console is again
    // TextRows.
    request.ConsoleSize = CPoint(40, example.TextRows + PageLayout::RowsBesidesText);
    const CViewerPage page = SettleWrappedPage(request, 5, rowsFrom(SomeRows));
    EXPECT_EQ(page.First, example.ExpectedTop.Line);
    EXPECT_EQ(page.FirstRow, example.ExpectedTop.Row);
    EXPECT_EQ(page.RowsShown, example.ExpectedLinesShown);
    EXPECT_EQ(page.TextRows, example.ExpectedRowsFilled);
    EXPECT_EQ(page.Height, example.TextRows);
    EXPECT_EQ(page.Count, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettleWrappedPageTest,
    testing::Values(CWrappedPageCase{"TheStart", {0, 0}, false, 4, {0, 0}, 2, 4},
        CWrappedPageCase{"ATopRowInsideALine", {1, 1}, false, 4, {1, 1}, 3, 4},
        CWrappedPageCase{"ALineTallerThanThePage", {3, 1}, false, 2, {3, 1}, 1, 2},
        // Seven rows from line 3's first: a page of four ends on the last row.
        CWrappedPageCase{"PastTheLastFullPage", {3, 4}, false, 4, {3, 3}, 2, 4},
        CWrappedPageCase{"PastTheEnd", {99, 0}, false, 4, {3, 3}, 2, 4},
        CWrappedPageCase{"Following", {0, 0}, true, 4, {3, 3}, 2, 4},
        CWrappedPageCase{"ARowPastItsLineIsItsLast", {1, 99}, false, 4, {1, 2}, 3, 4},
        CWrappedPageCase{"BeforeTheStart", {-4, 3}, false, 4, {0, 0}, 2, 4},
        // The whole text is shorter than the page: from the start, every row.
        CWrappedPageCase{"ATextShorterThanThePage", {2, 0}, false, 20, {0, 0}, 5, 12}),
    [](const testing::TestParamInfo<CWrappedPageCase>& info) { return std::string(info.param.Name); });

TEST(SettleWrappedPage, AnEmptyTextShowsNothing)
{
    CPageRequest request;
    request.ConsoleSize = CPoint(40, 10);
    // With no lines there is nothing to measure, so a call is itself the failure. ADD_FAILURE does
    // not leave the function, which is why a value is still returned.
    const CViewerPage page = SettleWrappedPage(request, 0, [](std::int64_t) -> std::int64_t {
        ADD_FAILURE() << "no line to measure";
        return 1;
    });
    EXPECT_EQ(page.RowsShown, 0);
    EXPECT_EQ(page.TextRows, 0);
}

TEST(SettleWrappedPage, MeasuresAboutAPageOfLinesWhateverTheText)
{
    // A million lines: settling the page in the middle asks for a few pages' lines at most.
    int asked = 0;
    CPageRequest request;
    request.FirstLine = 500000;
    request.ConsoleSize = CPoint(40, 24);
    // Every line has two rows and the console leaves 24 - 3 = 21 for text. Ten lines fill 20 rows
    // and the first row of an eleventh fills the last, so RowsShown is 11.
    const CViewerPage page = SettleWrappedPage(request, 1000000, [&asked](std::int64_t) -> std::int64_t {
        ++asked;
        return 2;
    });
    EXPECT_EQ(page.First, 500000);
    EXPECT_EQ(page.TextRows, 21);
    EXPECT_EQ(page.RowsShown, 11);
    EXPECT_LE(asked, 3 * 21);
}

// ---- Rows written -------------------------------------------------------------

struct CWrappedRowsCase {
    const char* Name;
    std::wstring Line;
    std::wstring Highlighted;
    bool RawColors;
    int Width;
    // Rows above this one are skipped, but colours set in them still count: a row starts in the
    // rendition the line has reached by then.
    std::int64_t FromRow;
    // An upper limit. Most cases pass 9, more than the line has, and expect no blank rows after
    // its last one.
    int RowCount;
    std::string Expected;  // rows 4 and on, at column 1
};

void PrintTo(const CWrappedRowsCase& example, std::ostream* os)
{
    *os << example.Name;
}


class WrappedRowsWriteTest : public testing::TestWithParam<CWrappedRowsCase> {};

TEST_P(WrappedRowsWriteTest, WritesEachRowFilledToTheWidth)
{
    const CWrappedRowsCase& example = GetParam();
    CRowLook look;
    look.Highlighted = text(example.Highlighted);
    look.RawColors = example.RawColors;
    int written = 0;
    const std::string output = TorvaneTest::CaptureStdout([&] {
        // The row is counted from 0 and the terminal's from 1, so row 3 is written with a cursor
        // move to row 4.
        written = writeWrappedRows(3, text(example.Line), look, example.Width, example.FromRow, example.RowCount);
    });
    // Both sides go through Printable, so a failure shows the escape sequences as readable text
    // instead of sending them to the terminal.
    EXPECT_EQ(TorvaneTest::Printable(output), TorvaneTest::Printable(example.Expected));
}

// A row short of the width is filled with blanks, which overwrite what stood there before: "gh" at
// width 3 becomes "gh ". Highlight and colour are closed at the end of a row and opened again on
// the next, so neither reaches the filling. In the colour case "redr" fills the first row; the
// second gets red back, writes "ed", meets the line's own reset, writes "x", ends in the default
// rendition and only then writes its blank.
INSTANTIATE_TEST_SUITE_P(Cases, WrappedRowsWriteTest,
    testing::Values(
        CWrappedRowsCase{"EveryRow", L"abcdefgh", L"", false, 3, 0, 9, "\x1b[4;1Habc\x1b[5;1Hdef\x1b[6;1Hgh "},
        CWrappedRowsCase{"FromARowOn", L"abcdefgh", L"", false, 3, 1, 9, "\x1b[4;1Hdef\x1b[5;1Hgh "},
        CWrappedRowsCase{"AsManyRowsAsAsked", L"abcdefgh", L"", false, 3, 0, 1, "\x1b[4;1Habc"},
        CWrappedRowsCase{"AWideCharacterAtTheEdgeLeavesAColumn", L"ab\u4e2d", L"", false, 3, 0, 9,
            "\x1b[4;1Hab \x1b[5;1H\u4e2d "},
        CWrappedRowsCase{"CarriageReturnsTakeNoColumn", L"a\rbcd", L"", false, 3, 0, 9, "\x1b[4;1Habc\x1b[5;1Hd  "},
        // The highlight goes on past the break and ends on the next row.
        CWrappedRowsCase{"AMatchAcrossTheBreak", L"xxneedle", L"needle", false, 4, 0, 9,
            "\x1b[4;1Hxx\x1b[7mne\x1b[27m\x1b[5;1H\x1b[7medle\x1b[27m"},
        // -R: each row ends in the default rendition; the next gives the colour back.
        CWrappedRowsCase{"AColourGoesOnOnTheNextRow", L"\x1b[31mredred\x1b[0mx", L"", true, 4, 0, 9,
            "\x1b[4;1H\x1b[31mredr\x1b[m\x1b[5;1H\x1b[31med\x1b[0mx\x1b[m "},
        CWrappedRowsCase{"ARowAfterAResetStartsPlain", L"\x1b[1mab\x1b[mcdef", L"", true, 2, 1, 9,
            "\x1b[4;1H\x1b[mcd\x1b[m\x1b[5;1H\x1b[mef\x1b[m"}),
    [](const testing::TestParamInfo<CWrappedRowsCase>& info) { return std::string(info.param.Name); });

// ---- The viewer with wrapped lines, in this process ---------------------------

CScrolledLinesOptions wrappingOptions()
{
    // A base for the tests below; each call returns a new object, so a test can switch a single
    // option off without touching the others.
    CScrolledLinesOptions options;
    options.EscapeCloses = true;
    options.Search = true;
    options.Sideways = true;
    options.PositionFooter = true;
    options.LessKeys = true;
    options.WrapLines = true;
    options.EscapeDelayMilliseconds = 20;
    return options;
}

// "short N" lines around line 5 (from 1), 250 columns of "A" then "B" then
// "C" (80 each, then 10): four rows at 80 columns.
std::wstring textWithALongLine()
{
    std::wstring lines;
    for (int i = 1; i <= 40; ++i) {
        // Each of the four rows has a letter of its own, so the letter in the top row tells how
        // far into the line the page has moved.
        lines += i == 5 ? std::wstring(80, L'A') + std::wstring(80, L'B') + std::wstring(80, L'C') + std::wstring(10, L'D')
                        : L"short " + std::to_wstring(i);
        // The last line ends in a newline too. The footers below still count 40 lines, so it does
        // not add an empty one.
        lines += L'\n';
    }
    return lines;
}

// The screen just before the viewer closed, after `keys` (then "q").
void showAfterKeys(TorvaneTest::CScreen& screen, const std::wstring& lines, const CScrolledLinesOptions& options,
    const std::string& keys)
{
    CArray<CUnicodeString> split;
    splitString(CUnicodeString(lines.c_str()), L'\n', split);
    CArrayLineSource source(split);
    // The added "q" closes the viewer, so ShowScrolledLines returns once the keys are used up.
    // Stdin is replaced inside the capture, and the output holds all that was drawn from the first
    // page to the closing.
    const std::string output = TorvaneTest::CaptureStdout(
        [&] { TorvaneTest::WithStdin(keys + "q", [&] { ShowScrolledLines(L"Caption", source, options); }); });
    // Home, clear and home again, which the viewer writes as it closes. Fed to the screen it would
    // wipe the page the tests want to see.
    const std::string closing = "\x1b[1;1H\x1b[2J\x1b[1;1H";
    // The sizes are unsigned, so the subtraction below would wrap round for a shorter output.
    // ASSERT_GE returns from this function alone and needs it to be void, hence the screen passed
    // in by reference.
    ASSERT_GE(output.size(), closing.size());
    screen.Feed(output.substr(0, output.size() - closing.size()));
}

struct CWrappedKeysCase {
    const char* Name;
    std::string Keys;
    // Tells the row of a long line apart, which the footer cannot do, as it counts in lines.
    std::string TopRow;  // the first text row, trimmed
    std::string Footer;
};

void PrintTo(const CWrappedKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}


class WrappedViewerKeysTest : public testing::TestWithParam<CWrappedKeysCase> {};

TEST_P(WrappedViewerKeysTest, MoveByRowsAndCountLines)
{
    const CWrappedKeysCase& example = GetParam();
    // Of the 24 rows, counted from 0, text takes rows 2 to 22 and the footer is row 23.
    TorvaneTest::CScreen screen(80, 24);
    showAfterKeys(screen, textWithALongLine(), wrappingOptions(), example.Keys);
    EXPECT_EQ(screen.TrimmedRow(2), example.TopRow) << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(23), example.Footer) << screen.Dump();
}

// The first three rows of the long line at 80 columns; the fourth is the ten characters
// "DDDDDDDDDD".
const std::string As(80, 'A');
const std::string Bs(80, 'B');
const std::string Cs(80, 'C');

INSTANTIATE_TEST_SUITE_P(Keys, WrappedViewerKeysTest,
    testing::Values(
        // 21 rows: lines 1-4, the four rows of line 5, lines 6-18.
        CWrappedKeysCase{"TheFirstPage", "", "short 1", "lines 1-18 of 40 (45%)"},
        CWrappedKeysCase{"IntoTheLongLine", "5j", Bs, "lines 5-23 of 40 (57%)"},
        CWrappedKeysCase{"ARowAtATime", "4jjj", Cs, "lines 5-24 of 40 (60%)"},
        CWrappedKeysCase{"PastTheLongLine", "8j", "short 6", "lines 6-26 of 40 (65%)"},
        CWrappedKeysCase{"BackIntoTheLongLine", "8jk", "DDDDDDDDDD", "lines 5-25 of 40 (62%)"},
        CWrappedKeysCase{"APageIsTwentyRows", "f", "short 18", "lines 18-38 of 40 (95%)"},
        CWrappedKeysCase{"HalfAPage", "d", "short 8", "lines 8-28 of 40 (70%)"},
        CWrappedKeysCase{"TheEndEndsOnTheLastRow", "G", "short 20", "lines 20-40 of 40 (100%)"},
        CWrappedKeysCase{"BackAPageFromTheEnd", "Gb", "short 3", "lines 3-20 of 40 (50%)"},
        CWrappedKeysCase{"ALineNumberGoesToItsFirstRow", "5g", As, "lines 5-22 of 40 (55%)"},
        CWrappedKeysCase{"APercentage", "10%", As, "lines 5-22 of 40 (55%)"},
        CWrappedKeysCase{"AMarkGoesToTheLinesFirstRow", "6jma3j'a", As, "lines 5-22 of 40 (55%)"},
        CWrappedKeysCase{"DashSCutsAndShowsTheLineWithAnEllipsis", "4j-S", As.substr(0, 77) + "...",
            "lines 5-25 of 40 (62%)  long lines cut"},
        CWrappedKeysCase{"DashSTwiceWrapsAgain", "4j-S-S", As, "lines 5-22 of 40 (55%)  long lines wrapped"},
        CWrappedKeysCase{"ASearchFindsTheLine", "/short 30\r", "short 20", "lines 20-40 of 40 (100%)"}),
    [](const testing::TestParamInfo<CWrappedKeysCase>& info) { return std::string(info.param.Name); });

TEST(WrappedViewer, AMatchManyScreensDownALineComesIntoView)
{
    // One line of 100 rows at 80 columns; "needle" on its 61st row.
    std::wstring line(80 * 100, L'x');
    // Row 60 counted from 0, column 3: three characters stand in front of the match, and 80 - 3 -
    // 6 = 71 follow it on the same row.
    line.replace(80 * 60 + 3, 6, L"needle");
    TorvaneTest::CScreen screen(80, 24);
    showAfterKeys(screen, L"first\n" + line + L"\nlast\n", wrappingOptions(), "/needle\r");
    EXPECT_EQ(screen.TrimmedRow(2), "xxxneedle" + std::string(71, 'x')) << screen.Dump();
    // The x's here mark cells in reverse video and the dots plain ones; they are not the text's
    // own x's. Columns 3 to 8 are the match.
    EXPECT_EQ(screen.NegativeImageRow(2).substr(0, 10), "...xxxxxx.");
    EXPECT_EQ(screen.TrimmedRow(23), "lines 2-2 of 3 (66%)");
}

TEST(WrappedViewer, LineNumbersOnlyOnTheFirstRowOfALine)
{
    TorvaneTest::CScreen screen(80, 24);
    // Turns the numbers on first, so the three rows moved are counted with the narrower text
    // already in force.
    showAfterKeys(screen, textWithALongLine(), wrappingOptions(), "-N3j");
    // 77 columns beside "NN ": line 5's 250 characters take four rows.
    EXPECT_EQ(screen.TrimmedRow(2), " 4 short 4");
    EXPECT_EQ(screen.TrimmedRow(3), " 5 " + std::string(77, 'A'));
    // The first row took 77 of the 80 A's. The other three begin this row, and 74 B's fill it up.
    EXPECT_EQ(screen.TrimmedRow(4), "   AAA" + std::string(74, 'B'));
    // Three rows hold 231 of the 250 characters, leaving 19: nine C's and ten D's.
    EXPECT_EQ(screen.TrimmedRow(6), "   CCCCCCCCCDDDDDDDDDD");
    // Checks the number's columns by themselves on the line's third row: they are blank, not
    // filled with text.
    EXPECT_EQ(screen.Text(5, 0, 3), "   ");
    EXPECT_EQ(screen.TrimmedRow(7), " 6 short 6");
}

TEST(WrappedViewer, WithoutTheOptionLongLinesAreCutAsBefore)
{
    CScrolledLinesOptions options = wrappingOptions();
    options.WrapLines = false;
    TorvaneTest::CScreen screen(80, 24);
    showAfterKeys(screen, textWithALongLine(), options, "4j");
    EXPECT_EQ(screen.TrimmedRow(2), As.substr(0, 77) + "...");
    EXPECT_EQ(screen.TrimmedRow(3), "short 6");
}

} // namespace
