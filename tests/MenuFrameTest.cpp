// What the menu writes, byte for byte. Standard output is not a terminal
// here, so the console is 80 x 24: a window of 21 rows, lines of 77 characters.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "CaptureStdout.h"
#include "MenuReference.h"
#include "MenuTestHelpers.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CaptureStdout;
using TorvaneTest::Printable;
using TorvaneTest::WithStdin;

// Entry text starts at column 2, counted from 0, and the last column stays free: 80 - 3 = 77, so
// it fills columns 2 to 78.
constexpr int Width = 77;

// Calls the drawing function directly instead of going through ShowMenu, so the captured bytes are
// one frame without the clears that ShowMenu writes when it opens and closes.
std::string frameOf(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection)
{
    return CaptureStdout([&] { printMenuText(caption, entries, selection, 0); });
}

struct MenuRun {
    std::string output;
    CUnicodeString result;
};

// Feeds keys to ShowMenu as its standard input. When they hold no Enter, the menu meets the end of
// input after the last one.
MenuRun runMenu(const CUnicodeString& caption, CArray<CMenuItem>& entries, const CUnicodeString& defaultKey,
    const std::string& keys)
{
    MenuRun run;
    // CaptureStdout hands back the written bytes, so the inner lambda stores the chosen key in run
    // by reference.
    WithStdin(keys, [&] { run.output = CaptureStdout([&] { run.result = ShowMenu(caption, entries, defaultKey); }); });
    return run;
}

// A macro rather than a function, so that a failure is reported at the line of the test that uses
// it.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(Printable(actual), Printable(expected))

// Selection 2 is an index into the whole list, keyless entries included. It names the entry of two
// lines, and both carry the bar, on rows 5 and 6. The last entry is spelled out by hand because
// its accented letter takes two bytes but one column: five bytes of text, yet 77 - 4 = 73 spaces.
TEST(MenuFrame, CaptionThenEntriesFromRowThreeHighlightExactlyAsLongAsTheText)
{
    const CArray<CMenuItem> entries =
        Menu({{L"1", L"One"}, {L"", L""}, {L"2", L"Two\nLonger line"}, {L"", L"note"}, {L"3", L"Caf\x00e9"}});
    const std::string expected = CaptionPart("Pick one")
        + EntryLine(3, "One", Width, false)
        + EntryLine(4, "", Width, false)
        + EntryLine(5, "Two", Width, true)
        + EntryLine(6, "Longer line", Width, true)
        + EntryLine(7, "note", Width, false)
        + Cup(8, 2) + DefaultColors + "Caf\xc3\xa9" + DefaultColors + Spaces(Width - 4)
        + Cup(0, 0);
    EXPECT_BYTES(frameOf(L"Pick one", entries, 2), expected);
}

// The 100 letters exceed both the 77 columns of an entry line and the 80 of the console, yet they
// are neither wrapped nor shortened. The line feed goes out as a carriage return and a line feed.
// Entries still start at row 3, however many rows the caption takes.
TEST(MenuFrame, TheCaptionIsWrittenUncutAndWithItsLineEnds)
{
    const CArray<CMenuItem> entries = Menu({{L"1", L"x"}});
    const std::wstring longCaption(100, L'c');
    EXPECT_BYTES(frameOf((longCaption + L"\nsecond").c_str(), entries, 0),
        CaptionPart(Utf8(longCaption) + "\r\nsecond") + EntryLine(3, "x", Width, true) + Cup(0, 0));
}

// Thirty rows do not fit in 21, so the window starts at the smallest index from which the
// selection still fits: 5 to 25 is exactly 21 entries. Entry 25 lands on row 3 + 20 = 23, the last
// one.
TEST(MenuFrame, ThirtyEntriesWithSelection25StartAtEntry5AndEndOnTheLastRow)
{
    const CArray<CMenuItem> entries = OneLineMenu(30);
    std::string expected = CaptionPart("Menu");
    for (int index = 5; index <= 25; ++index) {
        expected += EntryLine(3 + index - 5, "Entry " + std::to_string(index), Width, index == 25);
    }
    expected += Cup(0, 0);
    EXPECT_BYTES(frameOf(L"Menu", entries, 25), expected);
}

// Nineteen entries fill rows 3 to 21, which leaves rows 22 and 23 for a text of five lines. L3 to
// L5 are dropped, and so is the entry after it. Selection 0 keeps the window at the top.
TEST(MenuFrame, AnEntryLongerThanTheRoomLeftIsCutAtTheLastRow)
{
    CArray<CMenuItem> entries = OneLineMenu(19);
    entries.Add(CMenuItem{L"tall", L"L1\nL2\nL3\nL4\nL5"});
    entries.Add(CMenuItem{L"after", L"never drawn"});
    std::string expected = CaptionPart("M");
    for (int index = 0; index < 19; ++index) {
        expected += EntryLine(3 + index, "Entry " + std::to_string(index), Width, index == 0);
    }
    expected += EntryLine(22, "L1", Width, false) + EntryLine(23, "L2", Width, false) + Cup(0, 0);
    EXPECT_BYTES(frameOf(L"M", entries, 0), expected);
}

// The 100 letters split into 77 and 23. A line that reaches the width leaves a break pending, and
// at the end of the text that break is still written, so the 77 letters take rows 5 and 6 and the
// next entry moves down to row 7.
TEST(MenuFrame, LongLinesWrapAtTheWidthAndALineOfExactlyTheWidthGetsAnEmptyOne)
{
    const std::string hundred(100, 'h');
    const std::string exact(Width, 'e');
    const CArray<CMenuItem> entries = Menu({{L"1", std::wstring(100, L'h').c_str()},
        {L"2", std::wstring(Width, L'e').c_str()}, {L"3", L"end"}});
    const std::string expected = CaptionPart("")
        + EntryLine(3, hundred.substr(0, Width), Width, true)
        + EntryLine(4, hundred.substr(Width), Width, true)
        + EntryLine(5, exact, Width, false)
        + EntryLine(6, "", Width, false)
        + EntryLine(7, "end", Width, false)
        + Cup(0, 0);
    EXPECT_BYTES(frameOf(L"", entries, 0), expected);
}

// Trimming takes carriage returns from both ends of a split line but leaves those inside it, so
// the last piece keeps the one between e and f. The second text has no line feed and is not
// trimmed; its three characters count as three columns, which leaves 74 spaces.
TEST(MenuFrame, CarriageReturnsAtLineEndsGoOnceTheTextIsSplit)
{
    const CArray<CMenuItem> entries = Menu({{L"1", L"\r\rab\r\ncd\r\r\n\re\rf\r"}, {L"2", L"\rg\r"}});
    const std::string expected = CaptionPart("")
        + EntryLine(3, "ab", Width, false)
        + EntryLine(4, "cd", Width, false)
        + EntryLine(5, "e\rf", Width, false)
        // A text that wrapping leaves whole is written as it is.
        + Cup(6, 2) + Highlight + "\rg\r" + DefaultColors + Spaces(Width - 3)
        + Cup(0, 0);
    EXPECT_BYTES(frameOf(L"", entries, 1), expected);
}

// The bar is as long as the text, so here the highlight is switched on and straight off again, and
// the 77 spaces come in the default colors.
TEST(MenuFrame, ASelectedEntryWithoutTextShowsNoBar)
{
    const CArray<CMenuItem> entries = Menu({{L"1", L""}, {L"2", L"b"}});
    EXPECT_BYTES(frameOf(L"", entries, 0),
        CaptionPart("") + Cup(3, 2) + Highlight + DefaultColors + Spaces(Width) + EntryLine(4, "b", Width, false)
            + Cup(0, 0));
}

TEST(MenuFrame, MatchesTheLiteralAlgorithmOnRandomMenus)
{
    // A fixed seed, with plain remainders instead of library distributions, gives the same menus
    // on each run, so the round number is enough to find a failing one again.
    std::mt19937 random(77);
    // Wide characters (CJK, Hangul, an emoji) and a combining mark among them.
    const wchar_t alphabet[] = {L'a', L'b', L' ', L'\n', L'\r', L'\x00e9', L'\x4e2d', L'\xac00', L'\U0001F600', L'\x0301'};
    for (int round = 0; round < 150; ++round) {
        CArray<CMenuItem> entries;
        // At least one entry, because the selection below is a remainder by count; up to 40, so
        // that many menus outgrow the 21 rows and have to scroll.
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            std::wstring text;
            // About a quarter of the texts may run to 239 characters, enough to wrap several
            // times; the others stay below 30.
            const int length = static_cast<int>(random() % 4 == 0 ? random() % 240 : random() % 30);
            for (int c = 0; c < length; ++c) {
                text += random() % 6 == 0 ? alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))]
                                          : static_cast<wchar_t>(L'a' + random() % 26);
            }
            // Drawing takes a selection index and not a key, so the selection may also fall on an
            // entry without one.
            entries.Add(CMenuItem{random() % 3 == 0 ? L"" : L"k", text.c_str()});
        }
        const int selection = static_cast<int>(random() % static_cast<unsigned>(count));
        ASSERT_EQ(Printable(frameOf(L"Random", entries, selection)),
            Printable(ReferenceFrame(L"Random", entries, selection, 80, 24)))
            << "round " << round;
    }
}

TEST(MenuLoop, OpensDrawsAFramePerCharacterAndClosesOnEnter)
{
    CArray<CMenuItem> entries = Menu({{L"1", L"One"}, {L"", L"--"}, {L"2", L"Two"}});
    const std::string frameAtOne = CaptionPart("C") + EntryLine(3, "One", Width, true)
        + EntryLine(4, "--", Width, false) + EntryLine(5, "Two", Width, false) + Cup(0, 0);
    const std::string frameAtTwo = CaptionPart("C") + EntryLine(3, "One", Width, false)
        + EntryLine(4, "--", Width, false) + EntryLine(5, "Two", Width, true) + Cup(0, 0);
    // The arrow key is three characters, and each is handled by itself: escape and the bracket
    // redraw the same selection, B moves it past the keyless entry to the third. With the opening
    // frame that makes four. Enter closes the menu without drawing another.
    const MenuRun run = runMenu(L"C", entries, L"", "\x1b[B\n");
    EXPECT_BYTES(run.output, DefaultColors + ClearAndHome + frameAtOne + frameAtOne + frameAtOne + frameAtTwo
        + DefaultColors + ClearAndHome);
    EXPECT_TRUE(run.result == L"2");
}

TEST(MenuLoop, EndOfInputClosesTheMenuAndChoosesNothing)
{
    CArray<CMenuItem> entries = Menu({{L"1", L"One"}, {L"2", L"Two"}});
    // The default key puts the first frame on the second entry and A moves up to the first. The
    // input then ends, and the result is empty although an entry is highlighted.
    const MenuRun run = runMenu(L"C", entries, L"2", "A");
    const std::string frameAtOne = CaptionPart("C") + EntryLine(3, "One", Width, true)
        + EntryLine(4, "Two", Width, false) + Cup(0, 0);
    const std::string frameAtTwo = CaptionPart("C") + EntryLine(3, "One", Width, false)
        + EntryLine(4, "Two", Width, true) + Cup(0, 0);
    EXPECT_BYTES(run.output, DefaultColors + ClearAndHome + frameAtTwo + frameAtOne + DefaultColors + ClearAndHome);
    EXPECT_TRUE(run.result.IsEmpty());
}

TEST(MenuLoop, AMenuWithNothingToChooseReportsAndReturnsAtOnce)
{
    struct Case {
        const char* name;
        CArray<CMenuItem> entries;
        // The Line values expected from the recorder, in order. An empty list gives two reports, a
        // list of keyless entries just the second.
        std::vector<int> reports;
    };
    Case cases[] = {
        {"empty", CArray<CMenuItem>(), {373, 343}},
        {"comments only", Menu({{L"", L"a comment"}, {L"", L""}}), {343}},
    };
    for (Case& c : cases) {
        // With a recorder in place the reports are collected and ShowMenu returns; the next test
        // shows the same call raising without one.
        CReportRecorder reports;
        int nextCharacter = 0;
        std::string output;
        // Starts out non-empty, so the check for an empty result proves that the call set it.
        CUnicodeString result = L"unset";
        WithStdin("B\n", [&] {
            output = CaptureStdout([&] { result = ShowMenu(L"Caption", c.entries, L""); });
            nextCharacter = std::getchar();  // no key was taken
        });
        EXPECT_EQ(reports.Lines(), c.reports) << c.name;
        EXPECT_BYTES(output, "");
        EXPECT_TRUE(result.IsEmpty()) << c.name;
        EXPECT_EQ(nextCharacter, 'B') << c.name;
    }
}

TEST(MenuLoop, AMenuWithNothingToChooseRaisesWithTheDefaultReport)
{
    CArray<CMenuItem> empty;
    // The exception is caught inside the captured call, so the output up to the throw can still be
    // compared. The first report, 373, raises, so the second is not reached.
    std::string output = CaptureStdout([&] {
        try {
            ShowMenu(L"Caption", empty, L"");
            ADD_FAILURE() << "no exception";
        } catch (const Kestrum::CInternalError& error) {
            EXPECT_EQ(error.Line(), 373);
        }
    });
    EXPECT_BYTES(output, "");
}

} // namespace
