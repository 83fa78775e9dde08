// The viewer's page layout: splitting a text into lines, fitting a line to the
// width, and the bytes of one drawn page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocatorTestHooks.h"
#include "CaptureStdout.h"
#include "Viewer.h"
#include "Kestrum/Message.h"

namespace {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;

// The length is passed explicitly, so a NUL inside the text is carried over instead of ending the
// copy. The comparison in KeepsCharactersAfterANul depends on it.
std::wstring wide(const CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

// Also built from pointer and length, so embedded NULs survive the way in. The size is narrowed to
// int, which the texts of these tests fit easily.
CUnicodeString unicode(const std::wstring& text)
{
    return CUnicodeString(text.data(), static_cast<int>(text.size()));
}

// Copies the pieces into a standard vector, so that one EXPECT_EQ checks both the number of pieces
// and their contents and a failure prints both lists.
std::vector<std::wstring> piecesOf(const CArray<CUnicodeString>& pieces)
{
    std::vector<std::wstring> result;
    for (int i = 0; i < pieces.Size(); ++i) {
        result.push_back(wide(pieces[i]));
    }
    return result;
}

CArray<CUnicodeString> linesOf(const std::vector<std::wstring>& lines)
{
    CArray<CUnicodeString> result;
    for (const std::wstring& line : lines) {
        result.Add(unicode(line));
    }
    return result;
}

// ---- splitString ----------------------------------------------------------

struct SplitCase {
    // Points at a string literal, which outlives the parameter. Having no length, it cannot
    // describe a text with a NUL inside; that case has its own test below.
    const wchar_t* Text;
    std::vector<std::wstring> Pieces;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the same namespace
// as SplitCase.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.Text));
}

class SplitStringTest : public testing::TestWithParam<SplitCase> {};

// The expected pieces treat the separator as the end of a line, not as something between two
// lines. "a\n" therefore gives one piece, "a\n\n" gives "a" and an empty one, and an empty text
// gives none. A carriage return before the line feed stays in its piece.
TEST_P(SplitStringTest, CutsAtLineFeeds)
{
    CArray<CUnicodeString> pieces;
    splitString(GetParam().Text, L'\n', pieces);
    EXPECT_EQ(piecesOf(pieces), GetParam().Pieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitStringTest,
    testing::Values(
        SplitCase{L"", {}},
        SplitCase{L"abc", {L"abc"}},
        SplitCase{L"a\nb", {L"a", L"b"}},
        SplitCase{L"a\n", {L"a"}},
        SplitCase{L"a\n\n", {L"a", L""}},
        SplitCase{L"\n", {L""}},
        SplitCase{L"\nb", {L"", L"b"}},
        SplitCase{L"a\n\nb", {L"a", L"", L"b"}},
        SplitCase{L"a\r\nb", {L"a\r", L"b"}},
        SplitCase{L"\n\n\n", {L"", L"", L""}}));

TEST(SplitString, ReplacesWhatTheArrayHeld)
{
    // The array starts with three elements and the text yields two, so an element left over from
    // before would show up in the comparison.
    CArray<CUnicodeString> pieces = linesOf({L"old 1", L"old 2", L"old 3"});
    splitString(L"new\nlines", L'\n', pieces);
    EXPECT_EQ(piecesOf(pieces), (std::vector<std::wstring>{L"new", L"lines"}));

    // An empty text adds no piece, yet the two from the call above must still go.
    splitString(L"", L'\n', pieces);
    EXPECT_TRUE(pieces.IsEmpty());
}

TEST(SplitString, TextMayBeAnElementOfTheArray)
{
    CArray<CUnicodeString> pieces = linesOf({L"x\ny\nz"});
    // The text comes from the array that receives the result. If the array were emptied before the
    // text had been read to its end, the pieces "y" and "z" would be lost.
    splitString(pieces[0], L'\n', pieces);
    EXPECT_EQ(piecesOf(pieces), (std::vector<std::wstring>{L"x", L"y", L"z"}));
}

TEST(SplitString, KeepsCharactersAfterANul)
{
    // The explicit 5 counts a, NUL, b, line feed and c. Without it the string would be built from
    // the literal up to the NUL and hold just "a".
    const std::wstring text(L"a\0b\nc", 5);
    CArray<CUnicodeString> pieces;
    splitString(unicode(text), L'\n', pieces);
    EXPECT_EQ(piecesOf(pieces), (std::vector<std::wstring>{std::wstring(L"a\0b", 3), L"c"}));
}

// The lines of a huge text cost their characters and a small fixed amount each.
TEST(SplitString, HoldsAtMostTheTextAndFortyEightBytesALineAtItsPeak)
{
    // Adds up to 1,088,890 characters: 600,000 for the word, the space and the line feed of each
    // line, and 488,890 digits.
    std::wstring text;
    for (int i = 0; i < 100000; ++i) {
        text += L"line " + std::to_wstring(i) + L"\n";
    }
    // Converted before the statistics are read, so the source's own storage counts as already held
    // and not as a cost of splitting.
    const CUnicodeString source = unicode(text);
    const std::size_t heldBefore = Kestrum::GetAllocationStatistics().CurrentBytes;
    // Building the text above may have pushed the peak higher than the split does. Resetting it
    // here makes the peak read below belong to splitString.
    Kestrum::ResetAllocationPeak();
    {
        // Lives in its own block so that its memory is returned before CurrentBytes is compared at
        // the end.
        CArray<CUnicodeString> pieces;
        splitString(source, L'\n', pieces);
        // An ASSERT, because the next line indexes element 99999 and must not run on a shorter
        // array.
        ASSERT_EQ(pieces.Size(), 100000);
        EXPECT_EQ(wide(pieces[99999]), L"line 99999");
    }
    const std::size_t peakExtra = Kestrum::GetAllocationStatistics().PeakBytes - heldBefore;
    // The allowance per line comes to 4,800,000 bytes on top of the characters. It bounds the
    // peak, so temporary copies and the old buffer of a growing array count as well.
    EXPECT_LE(peakExtra, text.size() * sizeof(wchar_t) + 48u * 100000u);
    // Back at the starting figure, which shows that the array and its strings gave back what they
    // took.
    EXPECT_EQ(Kestrum::GetAllocationStatistics().CurrentBytes, heldBefore);
}

// ---- cutLineScrolling -----------------------------------------------------

struct CutCase {
    std::wstring Line;
    int Width;
    std::wstring Fitted;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.Line) << " to width " << c.Width;
}

class CutLineScrollingTest : public testing::TestWithParam<CutCase> {};

// Carriage returns are dropped first, and what remains is either padded with spaces to the width
// or cut so that three dots fill its end. The result is thus exactly Width characters long, or
// empty for a width of zero or less.
TEST_P(CutLineScrollingTest, FitsTheLineToTheWidth)
{
    EXPECT_EQ(wide(cutLineScrolling(unicode(GetParam().Line), GetParam().Width)), GetParam().Fitted);
}

// At width 10 an eleventh character costs four: seven are kept and three dots follow. Widths too
// small for text and dots give dots alone, so "abcd" at 3 becomes "..." and "ab" at 1 becomes ".".
// Carriage returns do not count towards the length, which is why ten digits and one of them still
// fit. Tab and line feed count as one character each and stay in the line.
INSTANTIATE_TEST_SUITE_P(Cases, CutLineScrollingTest,
    testing::Values(
        CutCase{L"abc", 10, L"abc       "},
        CutCase{L"0123456789", 10, L"0123456789"},
        CutCase{L"0123456789A", 10, L"0123456..."},
        CutCase{L"01234\r56789", 10, L"0123456789"},
        CutCase{L"\r0123456789", 10, L"0123456789"},
        CutCase{L"0123456789\r", 10, L"0123456789"},
        CutCase{L"\r\r\r", 10, L"          "},
        CutCase{L"", 10, L"          "},
        CutCase{L"a\tb\nc", 10, L"a\tb\nc     "},
        CutCase{L"abcd", 3, L"..."},
        CutCase{L"abc", 3, L"abc"},
        CutCase{L"a", 3, L"a  "},
        CutCase{L"abcd", 4, L"abcd"},
        CutCase{L"abcde", 4, L"a..."},
        CutCase{L"abc", 2, L".."},
        CutCase{L"ab", 2, L"ab"},
        CutCase{L"a", 2, L"a "},
        CutCase{L"ab", 1, L"."},
        CutCase{L"a", 1, L"a"},
        CutCase{L"", 1, L" "},
        CutCase{L"abc", 0, L""},
        CutCase{L"", 0, L""},
        CutCase{L"abc", -5, L""}));

TEST(CutLineScrolling, LeavesTheLineItselfUnchanged)
{
    // Needs both changes, a dropped carriage return and a cut, so an edit made in place would be
    // visible in the original afterwards.
    const CUnicodeString line(L"with\rreturn and more than ten");
    const CUnicodeString fitted = cutLineScrolling(line, 10);
    EXPECT_EQ(wide(line), L"with\rreturn and more than ten");
    EXPECT_EQ(wide(fitted), L"withret...");
}

// ---- getCorrectedFirstLine ------------------------------------------------

struct CorrectionCase {
    int FirstLine;
    // The number of text rows, which can be zero or negative on a console too small for any.
    int PageHeight;
    int LineCount;
    int Corrected;
};

void PrintTo(const CorrectionCase& c, std::ostream* os)
{
    *os << "first line " << c.FirstLine << ", page height " << c.PageHeight << ", line count " << c.LineCount;
}

class GetCorrectedFirstLineTest : public testing::TestWithParam<CorrectionCase> {};

// The expected value is the first line limited to the range from 0 to LineCount - PageHeight, or
// to 0 where that difference is negative. With 100 lines and 21 rows the limit is 79, which puts
// the last line on the last row.
TEST_P(GetCorrectedFirstLineTest, KeepsTheFirstLineInTheText)
{
    const CorrectionCase& c = GetParam();
    EXPECT_EQ(getCorrectedFirstLine(c.FirstLine, c.PageHeight, c.LineCount), c.Corrected)
        << "first line " << c.FirstLine << ", page height " << c.PageHeight << ", line count " << c.LineCount;
}

// A negative page height raises the limit: with 10 lines and a height of -1 it is 11, so 11 is
// kept. The INT_MIN heights make LineCount - PageHeight larger than an int can hold, so the
// subtraction has to be done in a wider type or avoided.
INSTANTIATE_TEST_SUITE_P(Cases, GetCorrectedFirstLineTest,
    testing::Values(
        CorrectionCase{0, 21, 100, 0},
        CorrectionCase{20, 21, 100, 20},
        CorrectionCase{79, 21, 100, 79},      // the last full page
        CorrectionCase{80, 21, 100, 79},
        CorrectionCase{100, 21, 100, 79},     // End
        CorrectionCase{99 + 20, 21, 100, 79},
        CorrectionCase{-1, 21, 100, 0},
        CorrectionCase{-20, 21, 100, 0},
        CorrectionCase{3, 21, 5, 0},          // shorter than a page
        CorrectionCase{5, 21, 21, 0},         // exactly one page
        CorrectionCase{0, 21, 0, 0},          // no lines
        CorrectionCase{7, 1, 10, 7},
        CorrectionCase{10, 1, 10, 9},
        CorrectionCase{10, 0, 10, 10},        // no text rows: any line up to the count
        CorrectionCase{11, 0, 10, 10},
        CorrectionCase{11, -1, 10, 11},
        CorrectionCase{INT_MIN, 21, 100, 0},
        CorrectionCase{INT_MAX, 21, 100, 79},
        CorrectionCase{5, INT_MIN, 10, 5},
        CorrectionCase{INT_MAX, INT_MIN, INT_MAX, INT_MAX}));

// ---- printText ------------------------------------------------------------

const wchar_t* const FooterKey = L"MSG_TORVANE_SCROLLING_TEXT_FOOTER";

// Takes zero-based positions as the tests count them and writes the one-based ones of the escape
// sequence: cup(0, 0) is ESC [ 1 ; 1 H.
std::string cup(int row, int column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

class PrintTextTest : public testing::Test {
protected:
    // Gives the footer a fixed text, so the expected bytes do not depend on the message that is
    // otherwise in place.
    void SetUp() override { Kestrum::SetMessageText(FooterKey, L"Keys: arrows, q"); }
    // The message text outlives a single test, so it is put back for the tests that run after this
    // one.
    void TearDown() override { Kestrum::ResetMessageText(FooterKey); }

    static std::string page(const CUnicodeString& caption, const CArray<CUnicodeString>& lines, int firstLine,
        int pageHeight, CPoint size)
    {
        return TorvaneTest::CaptureStdout([&] { printText(caption, lines, firstLine, pageHeight, size); });
    }
};

// Both sides go through Printable before they are compared, so a mismatch is reported in that form
// and not as raw escape sequences.
#define EXPECT_BYTES(expected, actual) EXPECT_EQ(TorvaneTest::Printable(expected), TorvaneTest::Printable(actual))

TEST_F(PrintTextTest, DrawsCaptionBlankRowLinesAndFooter)
{
    const CArray<CUnicodeString> lines = linesOf({L"zero", L"one\r", L"a line that is far too long", L"three", L"four"});
    const std::string expected = cup(0, 0) + "    Title           \r"
        + cup(1, 0) + "                    \r"
        + cup(2, 0) + "one                 "
        + cup(3, 0) + "a line that is fa..."
        + cup(4, 0) + "three               "
        + cup(5, 0) + "Keys: arrows, q     \r"
        + cup(0, 0);
    EXPECT_BYTES(expected, page(L"Title", lines, 1, 3, CPoint(20, 6)));
}

TEST_F(PrintTextTest, FetchesTheFooterTextForEveryPage)
{
    const CArray<CUnicodeString> lines = linesOf({L"x"});
    // Replaces the text from SetUp, and is itself replaced between the two pages. A footer fetched
    // once and kept would show the first text twice.
    Kestrum::SetMessageText(FooterKey, L"first footer");
    const std::string first = page(L"", lines, 0, 3, CPoint(20, 6));
    Kestrum::SetMessageText(FooterKey, L"second footer");
    const std::string second = page(L"", lines, 0, 3, CPoint(20, 6));
    EXPECT_NE(first.find(cup(5, 0) + "first footer        \r"), std::string::npos) << TorvaneTest::Printable(first);
    EXPECT_NE(second.find(cup(5, 0) + "second footer       \r"), std::string::npos) << TorvaneTest::Printable(second);
}

// A first line equal to the line count is accepted and draws nothing: rows 2 to 4 get neither a
// cursor move nor spaces, so the footer follows the blank row directly.
TEST_F(PrintTextTest, FirstLineAtTheEndDrawsNoTextRow)
{
    const CArray<CUnicodeString> lines = linesOf({L"a", L"b", L"c"});
    const std::string expected = cup(0, 0) + "    Cap             \r"
        + cup(1, 0) + "                    \r"
        + cup(5, 0) + "Keys: arrows, q     \r"
        + cup(0, 0);
    EXPECT_BYTES(expected, page(L"Cap", lines, 3, 3, CPoint(20, 6)));
}

// Rows 3 and 4 receive no bytes, so whatever the terminal showed there before remains. A caller
// that wants them blank has to clear the screen first.
TEST_F(PrintTextTest, TextShorterThanThePageLeavesTheRowsBelowItUnwritten)
{
    const CArray<CUnicodeString> lines = linesOf({L"only"});
    const std::string expected = cup(0, 0) + "    Cap             \r"
        + cup(1, 0) + "                    \r"
        + cup(2, 0) + "only                "
        + cup(5, 0) + "Keys: arrows, q     \r"
        + cup(0, 0);
    EXPECT_BYTES(expected, page(L"Cap", lines, 0, 3, CPoint(20, 6)));
}

TEST_F(PrintTextTest, NegativeFirstLineWritesOnlyTheRowsOfExistingLines)
{
    const CArray<CUnicodeString> lines = linesOf({L"a", L"b", L"c"});
    const std::string expected = cup(0, 0) + "    Cap             \r"
        + cup(1, 0) + "                    \r"
        + cup(3, 0) + "a                   "
        + cup(4, 0) + "b                   "
        + cup(5, 0) + "Keys: arrows, q     \r"
        + cup(0, 0);
    EXPECT_BYTES(expected, page(L"Cap", lines, -1, 3, CPoint(20, 6)));
}

TEST_F(PrintTextTest, LongCaptionEndsInAnEllipsisInTheLastColumn)
{
    const std::string drawn = page(L"A caption much too long for the row", CArray<CUnicodeString>(), 0, 3, CPoint(20, 6));
    // The indent of four leaves 16 columns for the caption: 13 characters and three dots.
    const std::string captionRow = cup(0, 0) + "    A caption muc...\r" + cup(1, 0);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The cursor move to row 1 in the expected text shows that nothing else was written on
    // the caption row.
    EXPECT_EQ(drawn.rfind(captionRow, 0), 0u) << TorvaneTest::Printable(drawn);
}

TEST_F(PrintTextTest, CaptionCarriageReturnsAreDropped)
{
    const std::string drawn = page(L"Ti\rtle\r", CArray<CUnicodeString>(), 0, 3, CPoint(20, 6));
    EXPECT_EQ(drawn.rfind(cup(0, 0) + "    Title           \r" + cup(1, 0), 0), 0u) << TorvaneTest::Printable(drawn);
}

// The line has five characters but nine bytes in UTF-8. Width 8 calls for three spaces of padding;
// counting bytes would add none.
TEST_F(PrintTextTest, WritesNonAsciiCharactersAsUtf8AndCountsThemAsOne)
{
    const CArray<CUnicodeString> lines = linesOf({L"\u00e9t\u00e9 \u20ac"});
    const std::string drawn = page(L"", lines, 0, 1, CPoint(8, 4));
    EXPECT_NE(drawn.find(cup(2, 0) + "\xc3\xa9t\xc3\xa9 \xe2\x82\xac   " + cup(3, 0)), std::string::npos)
        << TorvaneTest::Printable(drawn);
}

struct SmallConsoleCase {
    int Rows;
    // Three less than Rows in each case, for the caption, blank and footer rows: 0, -1 and -2.
    int PageHeight;
    std::string Expected;
};

void PrintTo(const SmallConsoleCase& c, std::ostream* os)
{
    *os << c.Rows << " rows";
}

// Adds the parameter through WithParamInterface because PrintTextTest already derives from
// testing::Test. TestWithParam would bring in a second Test base.
class PrintTextSmallConsoleTest : public PrintTextTest, public testing::WithParamInterface<SmallConsoleCase> {};

// With three rows or fewer there is no room for text; the footer lands on the
// last row, over the blank or the caption row.
TEST_P(PrintTextSmallConsoleTest, DrawsNoTextRow)
{
    const CArray<CUnicodeString> lines = linesOf({L"a", L"b"});
    EXPECT_BYTES(GetParam().Expected, page(L"C", lines, 0, GetParam().PageHeight, CPoint(10, GetParam().Rows)));
}

// The footer's row is Rows - 1, so it moves up to 2, 1 and 0 while the caption and blank rows are
// still written first. That order decides what stays visible, since the footer overwrites the row
// it shares.
INSTANTIATE_TEST_SUITE_P(Cases, PrintTextSmallConsoleTest,
    testing::Values(
        SmallConsoleCase{3, 0,
            cup(0, 0) + "    C     \r" + cup(1, 0) + "          \r" + cup(2, 0) + "Keys: a...\r" + cup(0, 0)},
        SmallConsoleCase{2, -1,
            cup(0, 0) + "    C     \r" + cup(1, 0) + "          \r" + cup(1, 0) + "Keys: a...\r" + cup(0, 0)},
        SmallConsoleCase{1, -2,
            cup(0, 0) + "    C     \r" + cup(1, 0) + "          \r" + cup(0, 0) + "Keys: a...\r" + cup(0, 0)}));

TEST_F(PrintTextTest, ArrayAndLineSourceDrawTheSameBytes)
{
    const CArray<CUnicodeString> lines = linesOf({L"one", L"two", L"three", L"four"});
    CArrayLineSource source(lines);
    const std::string fromArray = page(L"Same", lines, 1, 2, CPoint(12, 5));
    const std::string fromSource =
        TorvaneTest::CaptureStdout([&] { printText(L"Same", source, 1, 2, CPoint(12, 5)); });
    EXPECT_BYTES(fromArray, fromSource);
}

} // namespace
