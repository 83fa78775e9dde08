// The viewer in terminal columns: rows and the caption fitted by the widths
// of their characters, byte for byte and on a pseudo-terminal read back
// through libvterm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "PtySession.h"
#include "Viewer.h"
#include "Kestrum/Message.h"
#include "Kestrum/String.h"

namespace {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;

// The length is passed along instead of being searched for. The bytes are copied into the returned
// std::string before the temporary CString that Ptr() points into is destroyed.
std::string utf8(const std::wstring& text)
{
    return Kestrum::CString(CUnicodeString(text.data(), static_cast<int>(text.size())), Kestrum::CP_UTF8).Ptr();
}

std::wstring repeated(const std::wstring& text, int times)
{
    std::wstring result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// ---- cutLineScrolling -------------------------------------------------------

struct CutCase {
    // Also the name of the generated test, so it must be unique and made of characters GoogleTest
    // accepts in names: letters, digits and underscores.
    const char* Name;
    std::wstring Line;
    // In terminal columns, not characters: five wide characters need a Width of 10.
    int Width;
    std::wstring Fitted;
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CutLineScrollingColumns : public testing::TestWithParam<CutCase> {};

// A line that fits is padded with spaces to the width. A longer one keeps what fits in the width
// less 3, then gets the dots and any padding. At width 10, six letters and a wide character would
// need 8 of the 7 columns, so the letters alone stay: 6 + 3 = 9 and one space. Below width 3 the
// dots themselves are cut short.
TEST_P(CutLineScrollingColumns, FitsTheLineToTheWidthInColumns)
{
    const CutCase& c = GetParam();
    const CUnicodeString fitted = cutLineScrolling(CUnicodeString(c.Line.data(), static_cast<int>(c.Line.size())), c.Width);
    // Both sides go through Printable, so that a failure shows marks and control characters as
    // readable text.
    EXPECT_EQ(Printable(utf8(std::wstring(fitted.Ptr(), static_cast<std::size_t>(fitted.Length())))),
        Printable(utf8(c.Fitted)));
}

// U+9577 and U+AC00 take two columns, as do U+1F600 and U+1F970 (by utf8proc;
// libvterm 0.1.4 gives U+1F970 one); U+0301 and U+200D none; U+1161 one (two
// in some terminals).
INSTANTIATE_TEST_SUITE_P(Cases, CutLineScrollingColumns,
    testing::Values(
        CutCase{"WideFillingTheWidth", repeated(L"\u9577", 5), 10, repeated(L"\u9577", 5)},
        CutCase{"WideShortOfTheWidth", L"\u9577\uac00", 10, L"\u9577\uac00      "},
        CutCase{"OneColumnTooWide", repeated(L"\u9577", 5) + L"x", 10, L"\u9577\u9577\u9577... "},
        CutCase{"CutBeforeAWideCharacterGetsOneMoreSpace", L"abcdef\u9577xyz", 10, L"abcdef... "},
        CutCase{"CutAfterAWideCharacter", L"abcde\u9577xyzw", 10, L"abcde\u9577..."},
        CutCase{"WideAtTheLastColumn", L"abcdefgh\u9577", 10, L"abcdefgh\u9577"},
        CutCase{"WidePastTheLastColumn", L"abcdefghi\u9577", 10, L"abcdefg..."},
        CutCase{"CombiningMarksTakeNoColumn", repeated(L"e\u0301", 10), 10, repeated(L"e\u0301", 10)},
        CutCase{"CombiningMarkAfterTheKeptPartStays", L"abcdefg\u0301hijk", 10, L"abcdefg\u0301..."},
        CutCase{"CombiningMarkAfterTheCutCharacterGoes", L"abcdef\u9577\u0301xyz", 10, L"abcdef... "},
        CutCase{"CarriageReturnsStillDropped", L"\u9577\r\u0301\r", 4, L"\u9577\u0301  "},
        CutCase{"EmojiAtTheCut", L"\U0001F600\U0001F600\U0001F600", 5, L"\U0001F600..."},
        CutCase{"LaterEmojiCountTwo", L"\U0001F970\U0001F970\U0001F970", 5, L"\U0001F970..."},
        CutCase{"ZwjSequenceCountsItsParts", L"\U0001F468\u200d\U0001F469", 4, L"\U0001F468\u200d\U0001F469"},
        CutCase{"HangulVowelJamoCountsOne", repeated(L"\u1161", 6), 5, L"\u1161\u1161..."},
        CutCase{"WidthFourKeepsNoWideCharacter", L"\u9577\u9577\u9577", 4, L"... "},
        CutCase{"WidthThreeAsBefore", L"\u9577\u9577", 3, L"..."},
        CutCase{"WidthThreeFitsTwoColumnsAndFills", L"\u9577", 3, L"\u9577 "},
        CutCase{"WidthTwoHoldsAWideCharacter", L"\u9577", 2, L"\u9577"},
        CutCase{"WidthOneCannotHoldAWideCharacter", L"\u9577", 1, L"."},
        CutCase{"WidthOneHoldsAMark", L"\u0301", 1, L"\u0301 "},
        CutCase{"WidthZeroAsBefore", L"\u9577", 0, L""}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.Name); });

// ---- printText --------------------------------------------------------------

const wchar_t* const FooterKey = L"MSG_TORVANE_SCROLLING_TEXT_FOOTER";

// Takes a row and column counted from 0, while the terminal counts from 1: cup(2, 0) is ESC [ 3 ;
// 1 H.
std::string cup(int row, int column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

class PrintTextColumns : public testing::Test {
protected:
    // A footer with wide characters, so that its padding also has to be counted in columns.
    void SetUp() override { Kestrum::SetMessageText(FooterKey, L"q \u9577\u9577 close"); }
    // The replaced text would otherwise stay for later tests in this process, and those on the
    // terminal look for the usual footer.
    void TearDown() override { Kestrum::ResetMessageText(FooterKey); }
};

// Six rows leave three for text and there are two lines, so row 4 gets no output at all and the
// expected bytes go from row 3 straight to row 5.
TEST_F(PrintTextColumns, CaptionLinesAndFooterAreFittedInColumns)
{
    CArray<CUnicodeString> lines;
    lines.Add(CUnicodeString(repeated(L"\u9577", 12).c_str()));
    lines.Add(CUnicodeString(L"Cafe\u0301 \U0001F600"));
    const std::string page = TorvaneTest::CaptureStdout(
        [&] { printText(CUnicodeString(repeated(L"\uac00", 9).c_str()), lines, 0, 3, CPoint(20, 6)); });
    // Every row written comes to 20 columns. The first line needs 24, so 8 wide characters stay:
    // 16 + 3 and one space. The second takes 4 + 1 + 2 = 7, the mark counting nothing, and gets 13
    // spaces. The footer takes 12 and gets 8. Text rows, unlike the others, end without a carriage
    // return.
    const std::string expected = cup(0, 0) + "    " + utf8(repeated(L"\uac00", 6)) + "... \r"  // 4 + 12 + 3, one space
        + cup(1, 0) + std::string(20, ' ') + "\r"
        + cup(2, 0) + utf8(repeated(L"\u9577", 8)) + "... "
        + cup(3, 0) + utf8(L"Cafe\u0301 \U0001F600") + std::string(13, ' ')
        + cup(5, 0) + utf8(L"q \u9577\u9577 close") + std::string(8, ' ') + "\r"
        + cup(0, 0);
    EXPECT_EQ(Printable(page), Printable(expected));
}

// ---- On the pseudo-terminal -----------------------------------------------------

// The last bytes of every page: the footer row's carriage return, then the cursor home.
const std::string PageEnd = "\r\x1b[1;1H";

// Going on by one byte is enough: PageEnd holds a single carriage return, at its start, so two
// matches cannot overlap.
std::size_t pagesIn(const std::string& output)
{
    std::size_t count = 0;
    for (std::size_t at = output.find(PageEnd); at != std::string::npos; at = output.find(PageEnd, at + 1)) {
        ++count;
    }
    return count;
}

// Starts the viewer on an 80 x 24 pty and waits for its first page.
void startViewer(CPtySession& session, const std::wstring& caption, const std::wstring& text)
{
    session.Start([caption, text] {
        ShowScrolledText(CUnicodeString(caption.c_str()), CUnicodeString(text.c_str()));
        return 0;
    });
    ASSERT_TRUE(session.WaitForOutput(PageEnd)) << session.Screen().Dump();
}

// Types a key and waits until its page has been drawn to the end.
void pressForPage(CPtySession& session, const std::string& key)
{
    // Counted before the key is typed. The callers have already waited for the page before, so a
    // higher count can only come from this key, even if the text on screen stays the same.
    const std::size_t pages = pagesIn(session.Output());
    session.Type(key);
    ASSERT_TRUE(session.WaitFor([&](const CScreen&) { return pagesIn(session.Output()) > pages; }))
        << session.Screen().Dump();
}

// A wide character fills two cells: the first reports width 2 and the second 0. For one character
// at column 78 that means 2 at 78 and 0 at 79. This catches a terminal that counts a character
// differently from the viewer.
void expectCellWidths(const CScreen& screen, int row, int firstColumn, int wideCharacters, const char* what)
{
    for (int i = 0; i < wideCharacters; ++i) {
        EXPECT_EQ(screen.CellWidth(row, firstColumn + 2 * i), 2) << what << ", character " << i << "\n" << screen.Dump();
        EXPECT_EQ(screen.CellWidth(row, firstColumn + 2 * i + 1), 0) << what << ", character " << i;
    }
}

TEST(ViewerColumnsOnPty, WideLinesAreCutWithTheirEllipsisAndNothingWraps)
{
    CPtySession session;
    // The five lines belong on rows 2 to 6. If one of them ran over 80 columns, the terminal would
    // wrap it and push the later ones down.
    const std::wstring text = repeated(L"\u9577", 50) + L"\n"  // 100 columns: cut
        + std::wstring(78, L'a') + L"\u9577\n"                  // exactly 80: the wide character in the last two
        + std::wstring(79, L'b') + L"\uac00\n"                  // 81: cut
        + L"Cafe\u0301 \U0001F600 \uac00\n"
        + L"after";
    startViewer(session, L"Widths", text);
    const CScreen& screen = session.Screen();
    // 77 columns are left before the dots and 38 wide characters take 76 of them, so one space
    // fills the row.
    EXPECT_EQ(screen.Row(2), utf8(repeated(L"\u9577", 38)) + "... ") << screen.Dump();
    expectCellWidths(screen, 2, 0, 38, "the cut line");
    EXPECT_EQ(screen.Text(2, 76, 4), "... ");
    EXPECT_EQ(screen.Row(3), std::string(78, 'a') + utf8(L"\u9577"));
    expectCellWidths(screen, 3, 78, 1, "the wide character in the last column");
    // The 79 letters alone would fit, but with the syllable the line is 81 columns, so two letters
    // go as well to make room for the dots.
    EXPECT_EQ(screen.Row(4), std::string(77, 'b') + "...");
    EXPECT_EQ(screen.TrimmedRow(5), utf8(L"Cafe\u0301 \U0001F600 \uac00"));
    EXPECT_EQ(screen.Text(5, 3, 1), utf8(L"e\u0301")) << "the mark in its letter's cell";
    // "Cafe" and its mark take columns 0 to 3 and the space column 4, so the emoji starts at 5;
    // after it and another space the syllable starts at 8.
    expectCellWidths(screen, 5, 5, 1, "the emoji");
    expectCellWidths(screen, 5, 8, 1, "the syllable");
    EXPECT_EQ(screen.TrimmedRow(6), "after") << "no row was pushed down by a wrap";
    EXPECT_EQ(screen.TrimmedRow(0), "    Widths");
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(ViewerColumnsOnPty, AWideCaptionIsCutOnceAndStaysOnItsRowThroughRedraws)
{
    CPtySession session;
    std::wstring text;
    for (int i = 0; i < 40; ++i) {
        // The lines use a wide character other than the caption's, so that finding the caption's
        // character below row 0 can only mean that the caption wrapped or was drawn twice.
        text += L"\uac00 line " + std::to_wstring(i) + L"\n";
    }
    startViewer(session, repeated(L"\u9577", 45), text);
    const CScreen& screen = session.Screen();
    const std::string captionRow = "    " + utf8(repeated(L"\u9577", 36)) + "... ";  // 4 + 72 + 3, one space
    // Down, Page Down, Up and End. End comes last because the check after the loop expects the
    // final line on the last text row.
    for (const std::string& key : std::vector<std::string>{"\x1b[B", "\x1b[6~", "\x1b[A", "\x1b[4~"}) {
        pressForPage(session, key);
        EXPECT_EQ(screen.Row(0), captionRow) << Printable(key) << "\n" << screen.Dump();
        EXPECT_EQ(screen.TrimmedRow(1), "") << Printable(key);
        for (int row = 1; row < 24; ++row) {
            EXPECT_EQ(screen.Row(row).find(utf8(L"\u9577")), std::string::npos) << "the caption again on row " << row;
        }
    }
    EXPECT_EQ(screen.TrimmedRow(22), utf8(L"\uac00 line 39"));
    EXPECT_EQ(screen.TrimmedRow(23).rfind("Up/Down: line", 0), 0u) << screen.Dump();
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

} // namespace
