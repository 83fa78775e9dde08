// What the options of ShowScrolledLines add to the classic viewer: the table
// of whole keys, the rows seen from further right and with a searched text in
// negative image, the position footer, the search in steps, and the whole
// viewer run in the test process with its output read back through libvterm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "LineSearch.h"
#include "Screen.h"
#include "Viewer.h"
#include "ViewerCommands.h"
#include "ViewerRows.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;

// Turns on the four switches that most tests below need. Follow, WrapLines and the rest keep their
// defaults, so a test that wants them must set them itself.
CScrolledLinesOptions allOptions()
{
    CScrolledLinesOptions options;
    options.EscapeCloses = true;
    options.Search = true;
    options.Sideways = true;
    options.PositionFooter = true;
    // The delay is no switch: set by itself it leaves the viewer reading bytes, as the
    // readsWholeKeys test checks. The four switches above are what bring in whole keys.
    options.EscapeDelayMilliseconds = 20;
    return options;
}

// Leaves Modifiers at its default, so the key is the bare letter. The AltQ case sets KM_Alt on the
// result afterwards.
CKey character(wchar_t c)
{
    CKey key;
    key.Code = KC_Character;
    key.Character = c;
    return key;
}

CKey code(TKeyCode keyCode, unsigned modifiers = KM_None)
{
    CKey key;
    key.Code = keyCode;
    key.Modifiers = modifiers;
    return key;
}

// ---- The table of whole keys ---------------------------------------------------

struct CKeyTableCase {
    const char* Name;
    CKey Key;
    TViewerCommand WithOptions;     // every option on
    TViewerCommand WithoutOptions;  // the options off (but keys read whole)
};

class WholeKeyTableTest : public testing::TestWithParam<CKeyTableCase> {};

// Asks the table directly, with no viewer and no input, so a failure here lies in the mapping and
// not in the decoding of bytes. The same key goes through twice, which also catches a command that
// is given although its option is off.
TEST_P(WholeKeyTableTest, GivesTheCommandOfTheOptionsThatAreOn)
{
    const CKeyTableCase& example = GetParam();
    EXPECT_EQ(viewerCommandOfKey(example.Key, allOptions()), example.WithOptions);
    EXPECT_EQ(viewerCommandOfKey(example.Key, CScrolledLinesOptions()), example.WithoutOptions);
}

// Moving and closing keys give the same command in both columns. Escape, Left, Right and the four
// search keys fall back to None without their options. Names become parts of test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, WholeKeyTableTest,
    testing::Values(CKeyTableCase{"Up", code(KC_Up), TViewerCommand::LineUp, TViewerCommand::LineUp},
        CKeyTableCase{"Down", code(KC_Down), TViewerCommand::LineDown, TViewerCommand::LineDown},
        CKeyTableCase{"PageUp", code(KC_PageUp), TViewerCommand::PageUp, TViewerCommand::PageUp},
        CKeyTableCase{"PageDown", code(KC_PageDown), TViewerCommand::PageDown, TViewerCommand::PageDown},
        CKeyTableCase{"ShiftPageDown", code(KC_PageDown, KM_Shift), TViewerCommand::PageDown,
            TViewerCommand::PageDown},
        CKeyTableCase{"Space", character(L' '), TViewerCommand::PageDown, TViewerCommand::PageDown},
        CKeyTableCase{"Home", code(KC_Home), TViewerCommand::Start, TViewerCommand::Start},
        CKeyTableCase{"End", code(KC_End), TViewerCommand::End, TViewerCommand::End},
        CKeyTableCase{"Q", character(L'q'), TViewerCommand::Close, TViewerCommand::Close},
        CKeyTableCase{"EndOfInput", code(KC_EndOfInput), TViewerCommand::Close, TViewerCommand::Close},
        CKeyTableCase{"Escape", code(KC_Escape), TViewerCommand::Close, TViewerCommand::None},
        CKeyTableCase{"Left", code(KC_Left), TViewerCommand::Left, TViewerCommand::None},
        CKeyTableCase{"Right", code(KC_Right), TViewerCommand::Right, TViewerCommand::None},
        CKeyTableCase{"Slash", character(L'/'), TViewerCommand::SearchForward, TViewerCommand::None},
        CKeyTableCase{"QuestionMark", character(L'?'), TViewerCommand::SearchBackward, TViewerCommand::None},
        CKeyTableCase{"SmallN", character(L'n'), TViewerCommand::RepeatSearch, TViewerCommand::None},
        CKeyTableCase{"CapitalN", character(L'N'), TViewerCommand::RepeatSearchReversed, TViewerCommand::None},
        // Whole keys: a typed letter is a letter, and a key with Ctrl or Alt is another key.
        CKeyTableCase{"TypedA", character(L'A'), TViewerCommand::None, TViewerCommand::None},
        CKeyTableCase{"TypedFour", character(L'4'), TViewerCommand::None, TViewerCommand::None},
        CKeyTableCase{"CapitalQ", character(L'Q'), TViewerCommand::None, TViewerCommand::None},
        CKeyTableCase{"AltQ", [] { CKey k = character(L'q'); k.Modifiers = KM_Alt; return k; }(),
            TViewerCommand::None, TViewerCommand::None},
        CKeyTableCase{"CtrlUp", code(KC_Up, KM_Control), TViewerCommand::None, TViewerCommand::None},
        CKeyTableCase{"Enter", code(KC_Enter), TViewerCommand::None, TViewerCommand::None},
        CKeyTableCase{"Delete", code(KC_Delete), TViewerCommand::None, TViewerCommand::None}),
    [](const testing::TestParamInfo<CKeyTableCase>& info) { return std::string(info.param.Name); });

// Settles which of the two key readers the viewer takes: the default options and a delay alone
// keep the bytes, while a single one of the listed switches is enough for whole keys.
TEST(ViewerOptions, EveryOptionReadsWholeKeysAndNoneKeepsTheBytes)
{
    EXPECT_FALSE(readsWholeKeys(CScrolledLinesOptions()));
    CScrolledLinesOptions delayOnly;
    delayOnly.EscapeDelayMilliseconds = 500;
    EXPECT_FALSE(readsWholeKeys(delayOnly));
    // Goes through pointers to members so that one body serves all the listed switches. The list
    // is written by hand: a switch that is not in it is not tried here.
    for (bool CScrolledLinesOptions::*option : {&CScrolledLinesOptions::EscapeCloses, &CScrolledLinesOptions::Search,
             &CScrolledLinesOptions::Sideways, &CScrolledLinesOptions::PositionFooter,
             &CScrolledLinesOptions::Follow, &CScrolledLinesOptions::WrapLines}) {
        // Fresh options in each round leave exactly one switch on, so a switch that fails to count
        // cannot hide behind another that does.
        CScrolledLinesOptions one;
        one.*option = true;
        EXPECT_TRUE(readsWholeKeys(one));
    }
}

// ---- Rows --------------------------------------------------------------------

struct CRowCase {
    const char* Name;
    std::wstring Line;
    // A screen column counted from 0, not an index into Line: carriage returns take no column and
    // a wide character takes two.
    std::int64_t FirstColumn;
    std::wstring Highlighted;
    // The columns the row must fill. A shorter text is padded with spaces to this width, and the
    // three dots of a cut text count within it.
    int Width;
    std::string Expected;  // after the cursor move to the row
};

class TextRowTest : public testing::TestWithParam<CRowCase> {};

// Compares the exact bytes, so the padding and the places where negative image goes on and off are
// checked too, which a look at the screen would not tell apart.
TEST_P(TextRowTest, WritesTheColumnsInViewWithTheTextFoundInNegativeImage)
{
    const CRowCase& example = GetParam();
    CRowLook look;
    look.FirstColumn = example.FirstColumn;
    look.Highlighted = CUnicodeString(example.Highlighted.c_str());
    // The line is passed with its length rather than as a terminated string, and the output is
    // captured because writeTextRow writes to standard output.
    const std::string written = TorvaneTest::CaptureStdout(
        [&] { writeTextRow(3, CUnicodeString(example.Line.data(), static_cast<int>(example.Line.size())), look,
                  example.Width); });
    // Row 3 of the call is row 4 in the escape sequence: the code counts rows from 0, the terminal
    // from 1. Both sides go through Printable so that a failure shows readable text instead of
    // moving the cursor.
    EXPECT_EQ(TorvaneTest::Printable(written), TorvaneTest::Printable("\x1b[4;1H" + example.Expected));
}

// From column 5, sixteen characters leave 11 columns for a width of 10, so 7 are shown and the
// dots follow; ten characters leave 5, padded with 5 spaces. The text is sought in the whole line
// before the edges cut it: "needle" from column 3 still marks "dle", and in a width of 8 "xx
// needle" marks "ne" but not the dots. A wide character at columns 1 and 2 seen from column 2
// leaves one space, so that "b" keeps its place.
INSTANTIATE_TEST_SUITE_P(Rows, TextRowTest,
    testing::Values(CRowCase{"FromTheStartAsTheClassicRow", L"0123456789abcdef", 0, L"", 10, "0123456..."},
        CRowCase{"FromColumnFive", L"0123456789abcdef", 5, L"", 10, "56789ab..."},
        CRowCase{"FromColumnFiveFitting", L"0123456789", 5, L"", 10, "56789     "},
        CRowCase{"BeyondTheLine", L"0123", 8, L"", 6, "      "},
        CRowCase{"CarriageReturnsTakeNoColumn", L"0\r1\r2345", 2, L"", 6, "2345  "},
        CRowCase{"AWideCharacterCutByTheLeftEdgeShowsAsASpace", L"a\u4e2db", 2, L"", 4, " b  "},
        CRowCase{"AWideCharacterAtTheLeftEdgeShowsWhole", L"a\u4e2db", 1, L"", 4, "\u4e2db ",},
        CRowCase{"MarksOfACharacterLeftOfTheEdgeGo", L"e\u0301xyz", 1, L"", 4, "xyz "},
        CRowCase{"TheTextFoundInNegativeImage", L"one two one", 0, L"one", 12,
            "\x1b[7mone\x1b[27m two \x1b[7mone\x1b[27m "},
        CRowCase{"OccurrencesDoNotOverlap", L"aaaa", 0, L"aa", 5, "\x1b[7maa\x1b[27m\x1b[7maa\x1b[27m "},
        CRowCase{"AnOccurrenceCutByTheEllipsis", L"xx needle", 0, L"needle", 8, "xx \x1b[7mne\x1b[27m..."},
        CRowCase{"AnOccurrenceCutByTheLeftEdge", L"needle xx", 3, L"needle", 8, "\x1b[7mdle\x1b[27m xx  "},
        CRowCase{"FoundAcrossACarriageReturn", L"ab\rcd", 0, L"bc", 6, "a\x1b[7mbc\x1b[27md  "},
        CRowCase{"ATextNotInTheLineChangesNothing", L"plain", 0, L"zzz", 7, "plain  "}),
    [](const testing::TestParamInfo<CRowCase>& info) { return std::string(info.param.Name); });

// A line that just fills the width does not reach past it. The wide character makes "12", itself
// and "45" six columns, one too many for 5. In the last check it takes columns 1 and 2, so the
// character at index 2 stands at column 3.
TEST(ViewerRows, ReachesPastCountsColumnsWithoutCarriageReturns)
{
    EXPECT_FALSE(reachesPast(L"12345", 5));
    EXPECT_TRUE(reachesPast(L"123456", 5));
    EXPECT_FALSE(reachesPast(L"12\r\r\r345", 5));
    EXPECT_TRUE(reachesPast(L"12\u4e2d45", 5));
    EXPECT_EQ(columnOfCharacter(L"a\u4e2db", 2), 3);
}

struct CPositionCase {
    // Index of the first line in view, from 0; the text shows it from 1.
    std::int64_t First;
    std::int64_t Rows;
    std::int64_t Total;
    // False while Total is merely what is known so far. The real count may then be larger, so the
    // total is shown as a lower bound and the percentage as an upper one.
    bool Exact;
    const wchar_t* Expected;
};

TEST(ViewerRows, PositionTextSaysWhereThePageIs)
{
    const CPositionCase cases[] = {
        {0, 21, 300, true, L"lines 1-21 of 300 (7%)"},
        {279, 21, 300, true, L"lines 280-300 of 300 (100%)"},
        {0, 5, 5, true, L"lines 1-5 of 5 (100%)"},
        {0, 0, 0, true, L"lines 0 of 0 (100%)"},
        {0, 21, 9431, false, L"lines 1-21 of \u2265 9431 (\u2264 0%)"},
        {999979, 21, 1000000, true, L"lines 999980-1000000 of 1000000 (100%)"},
        {4000000000, 21, 8000000000, true, L"lines 4000000001-4000000021 of 8000000000 (50%)"},
    };
    for (const CPositionCase& example : cases) {
        const CUnicodeString text = positionText(example.First, example.Rows, example.Total, example.Exact);
        EXPECT_EQ(std::wstring(text.Ptr()), example.Expected);
    }
}

// ---- The search in steps ----------------------------------------------------

CArray<CUnicodeString> linesOf(const std::vector<std::wstring>& lines)
{
    CArray<CUnicodeString> array;
    for (const std::wstring& line : lines) {
        array.Add(CUnicodeString(line.c_str()));
    }
    return array;
}

// Runs a search to its end; -1 when nothing was found.
std::int64_t searchToEnd(CLineSource& source, const wchar_t* text, bool forward, std::int64_t start)
{
    // The search object keeps its place from one step to the next, so it is made once, outside the
    // loop.
    CLineSearch search(text, forward, start);
    for (;;) {
        // The search learns more lines through the function it is handed, here the source's own
        // LearnMore, so a growing source can be searched past what it knew at the start.
        switch (search.Step(source, [&source] { return source.LearnMore(); })) {
        case TSearchStep::Found:
            return search.Found();
        case TSearchStep::NotFound:
            return -1;
        case TSearchStep::Searching:
            // Leaves the switch and not the loop: the next step follows. The loop ends because a
            // search sooner or later answers Found or NotFound.
            break;
        }
    }
}

struct CSearchCase {
    const char* Name;
    const wchar_t* Text;
    bool Forward;
    // The line the search looks at first, itself included. It may lie past the end.
    std::int64_t Start;
    // Index of the line found, or -1, which can be no line's index.
    std::int64_t Found;
};

class LineSearchTest : public testing::TestWithParam<CSearchCase> {};

// A source whose narrowing says nothing useful and strays outside its range:
// the search keeps it within the range and looks at every line itself.
class CStrayingSource final : public CLineSource {
public:
    // Keeps a reference to the array, which must therefore outlive the source.
    explicit CStrayingSource(const CArray<CUnicodeString>& lines) : lines(lines) {}
    std::int64_t LineCount() override { return lines.Size(); }
    CUnicodeString Line(std::int64_t index) override { return lines[static_cast<int>(index)]; }
    std::int64_t NextLineThatMayShow(const CUnicodeString&, std::int64_t from, std::int64_t to, bool forward) override
    {
        return forward ? from - 1000 : to + 1000;
    }

private:
    const CArray<CUnicodeString>& lines;
};

// Runs each case on a plain array source and on the straying one and expects the same line from
// both: narrowing may save work but must not change the result.
TEST_P(LineSearchTest, FindsTheNearestLineThatShowsTheText)
{
    const CSearchCase& example = GetParam();
    const CArray<CUnicodeString> lines =
        linesOf({L"alpha", L"beta", L"gam\rma", L"alphabet", L"", L"delta alpha", L"Alpha"});
    CArrayLineSource source(lines);
    EXPECT_EQ(searchToEnd(source, example.Text, example.Forward, example.Start), example.Found);
    CStrayingSource straying(lines);
    EXPECT_EQ(searchToEnd(straying, example.Text, example.Forward, example.Start), example.Found);
}

// The nearest line wins in either direction: "alpha" forward from 1 and backward from 4 both give
// 3. A start of 50 is past the end: forward nothing is left to look at, while backward the search
// begins at the last line, 6.
INSTANTIATE_TEST_SUITE_P(Cases, LineSearchTest,
    testing::Values(CSearchCase{"ForwardFromTheStartLineItself", L"alpha", true, 0, 0},
        CSearchCase{"ForwardFromBeyondIt", L"alpha", true, 1, 3},
        CSearchCase{"CaseSensitive", L"Alpha", true, 0, 6},
        CSearchCase{"AcrossACarriageReturn", L"mma", true, 0, 2},
        CSearchCase{"NotFoundForward", L"omega", true, 0, -1},
        CSearchCase{"ForwardFromPastTheEnd", L"alpha", true, 50, -1},
        CSearchCase{"BackwardFromTheStartLineItself", L"alpha", false, 5, 5},
        CSearchCase{"BackwardFromBeyondIt", L"alpha", false, 4, 3},
        CSearchCase{"BackwardToTheFirstLine", L"alpha", false, 2, 0},
        CSearchCase{"BackwardFromPastTheEnd", L"Alpha", false, 50, 6},
        CSearchCase{"NotFoundBackward", L"omega", false, 6, -1}),
    [](const testing::TestParamInfo<CSearchCase>& info) { return std::string(info.param.Name); });

// Learns ten lines a step, "line N"; "needle" on line 95 only.
class CGrowingSource final : public CLineSource {
public:
    // Gives the lines known so far, not the hundred there will be, so a search has to ask for more
    // to get beyond them.
    std::int64_t LineCount() override { return known; }
    bool MoreMayCome() override { return known < 100; }
    CUnicodeString Line(std::int64_t index) override
    {
        return CUnicodeString(index == 95 ? L"the needle" : (L"line " + std::to_wstring(index)).c_str());
    }
    TLearnStep LearnMore() override
    {
        // Counts the calls that find the end as well, so a count of 0 proves that nobody asked.
        ++Steps;
        if (known >= 100) {
            return LS_AtEnd;
        }
        known += 10;
        return LS_Learned;
    }
    // Open to the tests, which set it to start part of the way in. It grows by tens, so a start
    // that is a multiple of ten ends at exactly 100.
    std::int64_t known = 0;
    int Steps = 0;
};

TEST(LineSearch, LearnsAsFarAsItMustForwardAndGivesUpAtTheEnd)
{
    CGrowingSource source;
    EXPECT_EQ(searchToEnd(source, L"needle", true, 0), 95);
    EXPECT_EQ(source.known, 100);
    CGrowingSource again;
    EXPECT_EQ(searchToEnd(again, L"haystack", true, 0), -1);
    EXPECT_EQ(again.known, 100);
    // Backward it looks only at what is known.
    CGrowingSource backward;
    backward.known = 50;
    EXPECT_EQ(searchToEnd(backward, L"needle", false, 49), -1);
    EXPECT_EQ(backward.Steps, 0);
}

TEST(LineSearch, AStepLooksAtABoundedNumberOfLines)
{
    CArray<CUnicodeString> lines;
    // Three full steps' worth of lines without the text, so the search cannot finish early.
    for (int i = 0; i < 3 * CLineSearch::LinesPerStep; ++i) {
        lines.Add(CUnicodeString(L"hay"));
    }
    CArrayLineSource source(lines);
    CLineSearch search(L"needle", true, 0);
    int steps = 0;
    // Counts the steps that end with more to do; the last one, which answers NotFound, is left
    // out. A step that ran through all the lines at once would leave the count at 0.
    while (search.Step(source, [&source] { return source.LearnMore(); }) == TSearchStep::Searching) {
        ++steps;
    }
    EXPECT_GE(steps, 3);
}

// ---- The whole viewer with its options, in this process -----------------------

std::wstring numbered(int count)
{
    // The text ends with a line feed, yet numbered(100) makes a file of 100 lines for the viewer,
    // as the footers below show: no empty line is added after it.
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += L"line " + std::to_wstring(i) + L"\n";
    }
    return text;
}

// The screen that the viewer's output leaves behind its last frame: the
// output up to the closing (home, clear) fed through libvterm.
struct CViewerRun {
    std::string Output;
    std::string LastFrame;  // from the last frame's first byte to the closing
};

// The call returns once the viewer has closed. Keys that do not close it are enough too, because
// the end of input is itself a key that closes.
CViewerRun runViewer(const std::wstring& text, const CScrolledLinesOptions& options, const std::string& keys)
{
    // The source is built on this array, so the array is declared first and lives until the viewer
    // is done.
    CArray<CUnicodeString> lines;
    splitString(CUnicodeString(text.c_str()), L'\n', lines);
    CArrayLineSource source(lines);
    CViewerRun run;
    run.Output = TorvaneTest::CaptureStdout(
        [&] { TorvaneTest::WithStdin(keys, [&] { ShowScrolledLines(L"Caption", source, options); }); });
    return run;
}

// What the screen showed before the viewer closed.
void feedAllButTheClosing(TorvaneTest::CScreen& screen, const std::string& output)
{
    // Home, clear, home: what the viewer writes last. Fed to the screen it would wipe the frame
    // that the tests want to look at.
    const std::string closing = "\x1b[1;1H\x1b[2J\x1b[1;1H";
    // Comes before the subtraction below, which would wrap around for a shorter output and make
    // substr throw. ASSERT leaves this function alone, and needs it to return void; the calling
    // test goes on.
    ASSERT_GE(output.size(), closing.size());
    EXPECT_EQ(output.substr(output.size() - closing.size()), closing);
    screen.Feed(output.substr(0, output.size() - closing.size()));
}

TEST(ViewerWithOptions, FooterSaysWhereThePageIs)
{
    TorvaneTest::CScreen screen(80, 24);
    const CViewerRun run = runViewer(numbered(100), allOptions(), "\x1b[6~q");
    feedAllButTheClosing(screen, run.Output);
    EXPECT_EQ(screen.TrimmedRow(2), "line 20");
    EXPECT_EQ(screen.TrimmedRow(23), "lines 21-41 of 100 (41%)");
}

TEST(ViewerWithOptions, TypedLettersAreLettersAndEscapeCloses)
{
    TorvaneTest::CScreen screen(80, 24);
    // "B" and "6" move nothing; ESC [ B does; a lone ESC at the end closes.
    const CViewerRun run = runViewer(numbered(100), allOptions(), "B6\x1b[B\x1b");
    feedAllButTheClosing(screen, run.Output);
    EXPECT_EQ(screen.TrimmedRow(2), "line 1");
}

TEST(ViewerWithOptions, EscapeClosesOnlyWhenAsked)
{
    CScrolledLinesOptions options = allOptions();
    options.EscapeCloses = false;
    TorvaneTest::CScreen screen(80, 24);
    const CViewerRun run = runViewer(numbered(100), options, "\x1b" "\x1b[B");
    feedAllButTheClosing(screen, run.Output);
    EXPECT_EQ(screen.TrimmedRow(2), "line 1") << "Escape closed the viewer";
}

TEST(ViewerWithOptions, SearchBringsTheLineToTheTopWithTheTextInNegativeImage)
{
    TorvaneTest::CScreen screen(80, 24);
    const CViewerRun run = runViewer(numbered(100), allOptions(), "/line 42\rq");
    feedAllButTheClosing(screen, run.Output);
    EXPECT_EQ(screen.TrimmedRow(2), "line 42");
    EXPECT_EQ(screen.NegativeImageRow(2).substr(0, 8), "xxxxxxx.");
    EXPECT_EQ(screen.NegativeImageRow(3).substr(0, 8), "........");
    EXPECT_EQ(screen.TrimmedRow(23), "lines 43-63 of 100 (63%)");
}

struct CSearchKeysCase {
    const char* Name;
    // Must leave the prompt closed, with Enter or Escape: the test adds a "q", which an open
    // prompt would take as a letter of the text.
    std::string Keys;
    std::string TopRow;
    std::string Footer;
};

class ViewerSearchKeysTest : public testing::TestWithParam<CSearchKeysCase> {};

// Checks the top row and the footer together, since the position and any message about the search
// are seen in different places.
TEST_P(ViewerSearchKeysTest, MoveToTheLineFound)
{
    const CSearchKeysCase& example = GetParam();
    TorvaneTest::CScreen screen(80, 24);
    const CViewerRun run = runViewer(numbered(100), allOptions(), example.Keys + "q");
    feedAllButTheClosing(screen, run.Output);
    EXPECT_EQ(screen.TrimmedRow(2), example.TopRow);
    EXPECT_EQ(screen.TrimmedRow(23), example.Footer);
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewerSearchKeysTest,
    testing::Values(CSearchKeysCase{"NextOccurrence", "/7\rn", "line 17", "lines 18-38 of 100 (38%)"},
        CSearchKeysCase{"TheOtherWay", "/7\rnnN", "line 17", "lines 18-38 of 100 (38%)"},
        CSearchKeysCase{"BackwardFromTheTopLine", "\x1b[6~\x1b[6~?line 3\r", "line 39", "lines 40-60 of 100 (60%)"},
        CSearchKeysCase{"BackwardThenAgain", "\x1b[6~\x1b[6~?line 3\rn", "line 38", "lines 39-59 of 100 (59%)"},
        CSearchKeysCase{"AnEmptyTextRepeatsTheLast", "/line 5\r/\r", "line 50", "lines 51-71 of 100 (71%)"},
        CSearchKeysCase{"NotFound", "/omega\r", "line 0", "lines 1-21 of 100 (21%)  not found: omega"},
        CSearchKeysCase{"EscapeGivesUpThePrompt", "/line 9\x1b" "\x1b[B", "line 1", "lines 2-22 of 100 (22%)"},
        CSearchKeysCase{"TheLineEditorEdits", "/lime 9\x1b[D\x1b[D\x1b[D\x7fn\r", "line 9", "lines 10-30 of 100 (30%)"},
        // Found in the last page, which cannot come to the top: "n" goes on from the line found.
        CSearchKeysCase{"InTheLastPage", "/line 9\rnnnnnnnnnn", "line 79", "lines 80-100 of 100 (100%)"},
        CSearchKeysCase{"RepeatWithNothingSearched", "nN\x1b[B", "line 1", "lines 2-22 of 100 (22%)"}),
    [](const testing::TestParamInfo<CSearchKeysCase>& info) { return std::string(info.param.Name); });

TEST(ViewerWithOptions, ThePromptIsOnTheFooterRowWithTheCursorInIt)
{
    TorvaneTest::CScreen screen(80, 24);
    CArray<CUnicodeString> lines;
    splitString(CUnicodeString(numbered(30).c_str()), L'\n', lines);
    CArrayLineSource source(lines);
    // The input ends at the prompt: the viewer closes; the frame before shows the prompt.
    const std::string output = TorvaneTest::CaptureStdout(
        [&] { TorvaneTest::WithStdin("?abc", [&] { ShowScrolledLines(L"Caption", source, allOptions()); }); });
    feedAllButTheClosing(screen, output);
    EXPECT_EQ(screen.TrimmedRow(23), "?abc");
    EXPECT_EQ(screen.Cursor().Row, 23);
    // The "?" is in column 0 and "abc" in 1 to 3, so the cursor waits in 4, where the next letter
    // would go.
    EXPECT_EQ(screen.Cursor().Column, 4);
}

TEST(ViewerWithOptions, RightAndLeftScrollByHalfAScreenWhileALineReachesPastTheEdge)
{
    const std::wstring text = L"short\n" + std::wstring(100, L'a') + L"END\n";
    struct CStep {
        std::string Keys;
        std::string Row2;
        std::string Row3;
    };
    // Half of 80 columns is 40. The long line has 103: from 0 it shows 77 and the dots, from 40
    // its last 63, which fit. A second Right is refused, since the view from 40 already reaches to
    // column 120. Left goes back to 0 and stops there. "short" ends before column 40, so its row
    // is blank once the view has moved.
    const CStep steps[] = {
        {"", "short", std::string(77, 'a') + "..."},
        {"\x1b[C", "", std::string(60, 'a') + "END"},
        {"\x1b[C\x1b[C", "", std::string(60, 'a') + "END"},  // nothing reaches past 120 columns
        {"\x1b[C\x1b[D", "short", std::string(77, 'a') + "..."},
        {"\x1b[D\x1b[D", "short", std::string(77, 'a') + "..."},
    };
    for (const CStep& step : steps) {
        // A new screen for each step, so nothing drawn by the run before can pass for this one's
        // output.
        TorvaneTest::CScreen screen(80, 24);
        const CViewerRun run = runViewer(text, allOptions(), step.Keys + "q");
        feedAllButTheClosing(screen, run.Output);
        EXPECT_EQ(screen.TrimmedRow(2), step.Row2) << TorvaneTest::Printable(step.Keys);
        EXPECT_EQ(screen.TrimmedRow(3), step.Row3) << TorvaneTest::Printable(step.Keys);
    }
}

// The text found starts at column 150, out of sight from column 0, so bringing its line into view
// is not enough. With the view at 120, 30 of the "x" remain to its left.
TEST(ViewerWithOptions, ASearchShowsTheTextFoundSideways)
{
    const std::wstring text = L"top\n" + std::wstring(150, L'x') + L"needle\n";
    TorvaneTest::CScreen screen(80, 24);
    const CViewerRun run = runViewer(text, allOptions(), "/needle\rq");
    feedAllButTheClosing(screen, run.Output);
    // The second line is the last page's: the page stays, sideways by three half widths.
    EXPECT_EQ(screen.TrimmedRow(3), std::string(30, 'x') + "needle");
    // Looks at columns 28 to 65: two before the text, its six from column 30 on, and thirty after
    // it, so negative image that starts early or runs on is caught.
    EXPECT_EQ(screen.NegativeImageRow(3).substr(28, 38), ".." + std::string(6, 'x') + std::string(30, '.'));
}

} // namespace
