// The scrolled-text viewer on a real pseudo-terminal, read back through a
// terminal emulator: what the user sees after each key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "PtySession.h"
#include "Torvane/ConsoleTools.h"

namespace {

using Kestrum::CUnicodeString;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;

// The last bytes of every page: the footer row's carriage return, then the cursor home.
const std::string PageEnd = "\r\x1b[1;1H";

// Home and End are given here in their numbered forms, ESC [ 1 ~ and ESC [ 4 ~; the other forms
// terminals send are spelled out in the test of every form.
const std::string Up = "\x1b[A";
const std::string Down = "\x1b[B";
const std::string Home = "\x1b[1~";
const std::string End = "\x1b[4~";
const std::string PageUp = "\x1b[5~";
const std::string PageDown = "\x1b[6~";

std::wstring numberedLines(int count, const std::wstring& suffix = L"")
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += L"line " + std::to_wstring(i) + suffix + L"\n";
    }
    return text;
}

// Both ends are included: linesFromTo(0, 20) gives 21 rows, which is the text area of a 24-row
// screen once the caption, the blank row and the footer are taken off.
std::vector<std::string> linesFromTo(int first, int last)
{
    std::vector<std::string> lines;
    for (int i = first; i <= last; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    return lines;
}

// Matches do not overlap, because the search goes on behind the one just found. It moves on by the
// size of `part`, so `part` must hold at least one character or the loop would never end.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A viewer running in a child on a pty, driven key by key.
class CViewerSession {
public:
    explicit CViewerSession(const CPtyOptions& options = CPtyOptions()) : session(options) {}

    // The strings are captured by value, so the child owns what it shows after this call returns.
    // The function is void because ASSERT_TRUE needs that; a failed assertion leaves only this
    // helper, not the test that called it.
    void Start(const std::wstring& caption, const std::wstring& text)
    {
        session.Start([caption, text] {
            Torvane::ConsoleTools::ShowScrolledText(CUnicodeString(caption.c_str()), CUnicodeString(text.c_str()));
            return 0;
        });
        mark = 0;
        ASSERT_TRUE(session.WaitForOutput(PageEnd)) << session.Screen().Dump();
    }

    // Types `keys` and waits until a page has been drawn to its end and its
    // text rows are `expectedRows`. A page drawn before it would show in
    // PagesSinceMark.
    void Press(const std::string& keys, const std::vector<std::string>& expectedRows)
    {
        // Taken before typing, so that even a page drawn at once lies wholly behind the mark.
        mark = session.Output().size();
        session.Type(keys);
        // The old output already ends in PageEnd and may show the expected rows too, as with Down
        // at the end of the text. Only the growth by at least one PageEnd tells a new page from
        // the old one, and it also keeps the subtraction below from going under zero.
        const bool shown = session.WaitFor([&](const TorvaneTest::CScreen&) {
            const std::string& output = session.Output();
            return output.size() >= mark + PageEnd.size()
                && output.compare(output.size() - PageEnd.size(), PageEnd.size(), PageEnd) == 0
                && TextRows() == expectedRows;
        });
        ASSERT_TRUE(shown) << "after " << TorvaneTest::Printable(keys) << "\n" << session.Screen().Dump();
    }

    // Counts from the start of the last Press. A key that drew a passing page before the expected
    // one gives 2 here, although the final screen looks right.
    std::size_t PagesSinceMark() const { return occurrences(session.Output().substr(mark), PageEnd); }

    // The rows between the blank row and the footer, without trailing spaces,
    // up to the last one that holds anything.
    std::vector<std::string> TextRows() const
    {
        std::vector<std::string> rows;
        // On 24 rows this reads rows 2 to 22. On 3 rows the range is empty and the result is an
        // empty vector.
        for (int row = 2; row < session.Screen().Rows() - 1; ++row) {
            rows.push_back(session.Screen().TrimmedRow(row));
        }
        // Only blank rows at the bottom go. One between two lines of text stays, so an empty line
        // in the text can still be checked.
        while (!rows.empty() && rows.back().empty()) {
            rows.pop_back();
        }
        return rows;
    }

    // Ends the child and checks what it leaves behind: exit code 0 from the lambda in Start, a
    // blank screen and the cursor in the top left corner. The rows are read only after the exit,
    // when the closing output has been written.
    void Quit()
    {
        session.Type("q");
        ASSERT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
        for (int row = 0; row < session.Screen().Rows(); ++row) {
            EXPECT_EQ(session.Screen().TrimmedRow(row), "") << "row " << row << "\n" << session.Screen().Dump();
        }
        EXPECT_EQ(session.Screen().Cursor().Row, 0);
        EXPECT_EQ(session.Screen().Cursor().Column, 0);
    }

    // Public so that tests can read the screen, resize the terminal and ask for its modes
    // directly.
    CPtySession session;

private:
    // Length of the output when the last Press began, or 0 after Start.
    std::size_t mark = 0;
};

// A page shows 21 lines but moves by 20, so the last line of one page becomes the first of the
// next. The furthest top line is 100 - 21 = 79, where the final line sits on the last text row.
TEST(ViewerOnPty, HundredLinesScrollByLineAndPage)
{
    CViewerSession viewer;
    viewer.Start(L"Hundred lines", numberedLines(100));
    const TorvaneTest::CScreen& screen = viewer.session.Screen();
    EXPECT_EQ(screen.TrimmedRow(0), "    Hundred lines");
    EXPECT_EQ(screen.TrimmedRow(1), "");
    EXPECT_EQ(viewer.TextRows(), linesFromTo(0, 20));
    EXPECT_EQ(screen.TrimmedRow(23), "Up/Down: line  PgUp/PgDn/Space: page  Home/End: start/end  q: close");
    EXPECT_EQ(screen.Cursor().Row, 0);
    EXPECT_EQ(screen.Cursor().Column, 0);

    struct Step {
        const char* Name;
        std::string Keys;
        int First;
    };
    // Each step starts from where the one before left off, so the order matters. First is the top
    // line after the key: "space" goes from 1 to 21, "plain 6" on to 41 and "plain 5" back to 21.
    const Step steps[] = {
        {"Page Down", PageDown, 20},
        {"Page Down again", PageDown, 40},
        {"End", End, 79},
        {"Page Up", PageUp, 59},
        {"End again", End, 79},
        {"Down at the end", Down, 79},
        {"Up", Up, 78},
        {"Home", Home, 0},
        {"Up at the start", Up, 0},
        {"Down", Down, 1},
        {"space", " ", 21},
        {"plain 6", "6", 41},
        {"plain 5", "5", 21},
        {"plain A", "A", 20},
        {"plain B", "B", 21},
        {"plain 4", "4", 79},
        {"plain 1", "1", 0},
    };
    for (const Step& step : steps) {
        viewer.Press(step.Keys, linesFromTo(step.First, step.First + 20));
        EXPECT_EQ(viewer.PagesSinceMark(), 1u) << step.Name;
        EXPECT_EQ(screen.TrimmedRow(0), "    Hundred lines") << step.Name;
    }
    viewer.Quit();
}

// Every form in which terminals send each key, typed one key at a time: one
// page for each key, whatever its length.
TEST(ViewerOnPty, EveryFormOfEveryKeyScrolls)
{
    CViewerSession viewer;
    viewer.Start(L"Keys", numberedLines(100));
    struct Step {
        const char* Name;
        std::string Keys;
        int First;
    };
    // The steps build on each other, and every one changes the top line. A form that was ignored
    // would therefore leave the old rows in place and fail in Press, rather than pass by chance.
    const Step steps[] = {
        {"Down, ESC [ B", "\x1b[B", 1},
        {"Down, ESC O B", "\x1bOB", 2},
        {"Down, typed B", "B", 3},
        {"Up, ESC [ A", "\x1b[A", 2},
        {"Up, ESC O A", "\x1bOA", 1},
        {"Up, typed A", "A", 0},
        {"Page Down, ESC [ 6 ~", "\x1b[6~", 20},
        {"Page Down, typed 6", "6", 40},
        {"Page Up, ESC [ 5 ~", "\x1b[5~", 20},
        {"Page Up, typed 5", "5", 0},
        {"space", " ", 20},
        {"End, ESC [ F", "\x1b[F", 79},
        {"Home, ESC [ H", "\x1b[H", 0},
        {"End, ESC O F", "\x1bOF", 79},
        {"Home, ESC O H", "\x1bOH", 0},
        {"End, typed F", "F", 79},
        {"Home, typed H", "H", 0},
        {"End, ESC [ 4 ~", "\x1b[4~", 79},
        {"Home, ESC [ 1 ~", "\x1b[1~", 0},
        {"End, typed 4", "4", 79},
        {"Home, typed 1", "1", 0},
    };
    for (const Step& step : steps) {
        viewer.Press(step.Keys, linesFromTo(step.First, step.First + 20));
        // ESC [ 6 ~ is four bytes but one key; a page drawn for one of its leading bytes would
        // raise this count.
        EXPECT_EQ(viewer.PagesSinceMark(), 1u) << step.Name;
        EXPECT_EQ(viewer.session.Screen().TrimmedRow(0), "    Keys") << step.Name;
    }
    viewer.Quit();
}

// Five lines fit in 21 rows, so the only possible top line is 0 and no key may scroll past it.
TEST(ViewerOnPty, ShortTextStaysAtItsFirstLine)
{
    CViewerSession viewer;
    viewer.Start(L"Short", numberedLines(5));
    // All elements must be of type std::string for the braced list to have one type, hence the
    // wrapped literals.
    for (const std::string& key : {Down, PageDown, End, std::string(" "), Up, PageUp, Home, std::string("B"),
             std::string("4"), std::string("6")}) {
        viewer.Press(key, linesFromTo(0, 4));
        // The five lines fill rows 2 to 6, so row 7 is the first that must stay blank.
        EXPECT_EQ(viewer.session.Screen().TrimmedRow(7), "") << viewer.session.Screen().Dump();
    }
    viewer.Quit();
}

// Four rows leave one for text. A page moves by one line less than it shows, here 1 - 1 = 0, so
// Page Down and space stay put while Up, Down and End still work.
TEST(ViewerOnPty, FourRowsShowOneLineAndPageKeysDoNotMove)
{
    CViewerSession viewer(CPtyOptions{80, 4, false});
    viewer.Start(L"Tiny", numberedLines(10));
    EXPECT_EQ(viewer.TextRows(), linesFromTo(0, 0));
    struct Step {
        std::string Keys;
        int First;
    };
    for (const Step& step : {Step{PageDown, 0}, Step{" ", 0}, Step{Down, 1}, Step{PageDown, 1}, Step{PageUp, 1},
             Step{Down, 2}, Step{Up, 1}, Step{End, 9}, Step{PageUp, 9}}) {
        viewer.Press(step.Keys, linesFromTo(step.First, step.First));
        // rfind with position 0 can match only at the start of the row, so this asks whether the
        // footer begins with that text.
        EXPECT_EQ(viewer.session.Screen().TrimmedRow(3).rfind("Up/Down: line", 0), 0u);
    }
    viewer.Quit();
}

TEST(ViewerOnPty, ThreeRowsDrawNoTextButStillQuit)
{
    CViewerSession viewer(CPtyOptions{80, 3, false});
    viewer.Start(L"Flat", numberedLines(10));
    EXPECT_EQ(viewer.session.Screen().TrimmedRow(0), "    Flat");
    EXPECT_EQ(viewer.session.Screen().TrimmedRow(1), "");
    EXPECT_EQ(viewer.session.Screen().TrimmedRow(2).rfind("Up/Down: line", 0), 0u);
    // With no text rows the expected list is empty, so this waits only for a complete new page.
    viewer.Press(Down, {});
    EXPECT_FALSE(viewer.session.Screen().Contains("line 0"));
    EXPECT_FALSE(viewer.session.Screen().Contains("line 1"));
    viewer.Quit();
}

TEST(ViewerOnPty, EscapeAndBracketRedrawNothing)
{
    CViewerSession viewer;
    viewer.Start(L"Keys", numberedLines(100));
    // The page of the "B" must be the only one: ESC and "[" before it draw nothing.
    viewer.Press("\x1b[" "B", linesFromTo(1, 21));
    EXPECT_EQ(viewer.PagesSinceMark(), 1u);
    // The "~", "2" and "3" are keys without a meaning here and draw nothing; only the final "B"
    // moves the top line from 1 to 2.
    viewer.Press("\x1b" "[" "~" "2" "3" "B", linesFromTo(2, 22));
    EXPECT_EQ(viewer.PagesSinceMark(), 1u);
    viewer.Quit();
}

TEST(ViewerOnPty, CapitalQEnterAndALoneEscapeDoNotClose)
{
    CViewerSession viewer;
    viewer.Start(L"Stay", numberedLines(100));
    int first = 0;
    for (const std::string& key : {std::string("Q"), std::string("\r"), std::string("\x1b")}) {
        ++first;
        // Down follows in the same write and proves that the viewer is still running: the text
        // moves one line for each key tried. For the escape the bytes are ESC ESC [ B, which must
        // still be read as Down.
        viewer.Press(key + Down, linesFromTo(first, first + 20));
        EXPECT_EQ(viewer.PagesSinceMark(), 1u) << TorvaneTest::Printable(key);
    }
    viewer.Quit();
}

TEST(ViewerOnPty, CarriageReturnsOfTheTextLeaveNoTrace)
{
    CViewerSession viewer;
    viewer.Start(L"Windows\r", L"alpha\r\nbeta\r\n\r\ngamma\r\n");
    // The pair of line ends after "beta" gives one empty row, which TextRows keeps because "gamma"
    // follows it.
    EXPECT_EQ(viewer.TextRows(), (std::vector<std::string>{"alpha", "beta", "", "gamma"}));
    EXPECT_EQ(viewer.session.Screen().TrimmedRow(0), "    Windows");
    viewer.Quit();
}

TEST(ViewerOnPty, NextKeyAfterAResizeRedrawsToTheNewSize)
{
    CViewerSession viewer;
    const std::wstring padding(60, L'x');
    viewer.Start(L"A caption that will not fit forty columns", numberedLines(30, L" " + padding));
    EXPECT_EQ(viewer.session.Screen().TrimmedRow(2), "line 0 " + std::string(60, 'x'));

    viewer.session.Resize(40, 12);
    std::vector<std::string> narrowRows;
    for (int line = 1; line <= 9; ++line) {
        const std::string start = "line " + std::to_string(line) + " ";
        narrowRows.push_back(start + std::string(37 - start.size(), 'x') + "...");
    }
    viewer.Press(Down, narrowRows);
    EXPECT_EQ(viewer.PagesSinceMark(), 1u) << "the resize alone draws nothing";
    const TorvaneTest::CScreen& screen = viewer.session.Screen();
    // Row, unlike TrimmedRow, keeps trailing spaces, so these checks cover all 40 columns. The
    // caption is 4 spaces, 33 characters and three dots.
    EXPECT_EQ(screen.Row(0), "    A caption that will not fit forty...");
    EXPECT_EQ(screen.Row(1), std::string(40, ' '));
    EXPECT_EQ(screen.Row(11), "Up/Down: line  PgUp/PgDn/Space: page ...");

    std::vector<std::string> lastRows;
    for (int line = 21; line <= 29; ++line) {
        lastRows.push_back("line " + std::to_string(line) + " " + std::string(29, 'x') + "...");
    }
    viewer.Press(End, lastRows);
    viewer.Quit();
}

// With the keys on a pipe they arrive all at once, so the pages are checked
// in the bytes and the screen at the end.
TEST(ViewerOnPty, EndOfInputClosesTheViewer)
{
    CPtySession session(CPtyOptions{80, 24, true});
    session.Start([] {
        Torvane::ConsoleTools::ShowScrolledText(L"Piped", CUnicodeString(numberedLines(100).c_str()));
        return 0;
    });
    session.Type(PageDown);
    session.CloseInput();
    ASSERT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
    const std::string& output = session.Output();
    // One page at the start and one for Page Down; the end of input draws none.
    EXPECT_EQ(occurrences(output, PageEnd), 2u);
    EXPECT_NE(output.find("line 40"), std::string::npos);
    // After the last page come cursor home, erase the whole screen, and home again.
    const std::string closing = PageEnd + "\x1b[1;1H\x1b[2J\x1b[1;1H";
    // Keeps the unsigned subtraction in the next check from wrapping round on short output.
    ASSERT_GE(output.size(), closing.size());
    EXPECT_EQ(TorvaneTest::Printable(output.substr(output.size() - closing.size())), TorvaneTest::Printable(closing));
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(session.Screen().TrimmedRow(row), "") << "row " << row;
    }
    EXPECT_EQ(session.Screen().Cursor().Row, 0);
    EXPECT_EQ(session.Screen().Cursor().Column, 0);
}

TEST(ViewerOnPty, KeyReadsLeaveTheTerminalInLineModeWithEcho)
{
    CViewerSession viewer;
    viewer.Start(L"Modes", numberedLines(3));
    viewer.Quit();
    // Read after Quit has seen the child exit, so these are the modes the viewer left behind, not
    // those in force during a key read.
    const termios modes = viewer.session.Modes();
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

} // namespace
