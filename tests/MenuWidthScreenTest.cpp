// The menu with double-width and zero-width characters as a user sees it: run
// in a pseudo-terminal and read back through libvterm, whose cells show where
// each character really lands. Only characters whose width utf8proc, glibc
// and libvterm agree on are drawn here: U+9577, U+AC00, U+1F600 and U+0301.

#include <gtest/gtest.h>

#include <string>

#include "Kestrum/String.h"
#include "MenuPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CCellColors;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;

std::string utf8(const std::wstring& text)
{
    return Kestrum::CString(CUnicodeString(text.data(), static_cast<int>(text.size())), Kestrum::CP_UTF8).Ptr();
}

std::string repeatedUtf8(const std::wstring& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += utf8(text);
    }
    return result;
}

// `count` double-width characters from `column` on: each a first half and the cell it covers.
void expectWideCells(const CScreen& screen, int row, int column, int count, const char* what)
{
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(screen.CellWidth(row, column + 2 * i), 2) << what << ", character " << i << "\n" << screen.Dump();
        EXPECT_EQ(screen.CellWidth(row, column + 2 * i + 1), 0) << what << ", character " << i;
    }
}

// Rows 0 and 2 blank, the caption on row 1 and on no other row.
void expectCaptionOnce(const CScreen& screen, const std::string& caption)
{
    EXPECT_EQ(screen.TrimmedRow(0), "") << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(1), "    " + caption) << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(2), "") << screen.Dump();
    for (int row = 3; row < screen.Rows(); ++row) {
        EXPECT_EQ(screen.Row(row).find(caption), std::string::npos) << "the caption again on row " << row;
    }
}

// The example: an entry of 60 ideographs at the bottom of an 80 x 24
// console. It takes two rows of 76 and 44 columns, the highlight stays on
// them, and nothing scrolls, however often it is redrawn. With the entry above
// it selected, the window starts at the top and the wide entry's first row is
// drawn on the console's last row.
TEST(MenuColumnsOnScreen, SixtyIdeographsOnTheBottomRowsNeitherBleedNorScroll)
{
    CArray<CMenuItem> entries = OneLineMenu(20);
    entries.Add(CMenuItem{L"wide", std::wstring(60, L'\u9577').c_str()});
    CPtySession session(TerminalInput());
    session.Start(MenuScenario(L"Wide caption", entries, L"wide"));
    ASSERT_TRUE(WaitForFrames(session, 1));
    const CScreen& screen = session.Screen();
    const std::string firstWideRow = "  " + repeatedUtf8(L"\u9577", 38) + "  ";
    int frames = 1;
    for (const char* key : {"", "A", "B", "A", "B"}) {
        if (*key != '\0') {
            session.Type(key);
            ASSERT_TRUE(WaitForFrames(session, ++frames));
        }
        expectCaptionOnce(screen, "Wide caption");
        EXPECT_EQ(screen.Cursor().Row, 0);
        EXPECT_EQ(screen.Cursor().Column, 0);
        if (frames % 2 == 1) {
            SCOPED_TRACE("the wide entry selected");
            EXPECT_EQ(screen.TrimmedRow(3), "  Entry 1") << screen.Dump();
            EXPECT_EQ(screen.TrimmedRow(21), "  Entry 19");
            EXPECT_EQ(screen.Row(22), firstWideRow);
            EXPECT_EQ(screen.TrimmedRow(23), "  " + repeatedUtf8(L"\u9577", 22));
            expectWideCells(screen, 22, 2, 38, "row 22");
            expectWideCells(screen, 23, 2, 22, "row 23");
            ExpectColors(screen, 21, 0, 80, DefaultCell, "Entry 19");
            ExpectColors(screen, 22, 2, 76, BarCell, "the first row of the wide entry");
            ExpectColors(screen, 22, 78, 2, DefaultCell, "after it, to the end of the row");
            ExpectColors(screen, 23, 2, 44, BarCell, "its second row");
            ExpectColors(screen, 23, 46, 34, DefaultCell, "after its second row");
        } else {
            SCOPED_TRACE("Entry 19 selected");
            EXPECT_EQ(screen.TrimmedRow(3), "  Entry 0") << screen.Dump();
            EXPECT_EQ(screen.TrimmedRow(22), "  Entry 19");
            EXPECT_EQ(screen.Row(23), firstWideRow) << "only the first row of the wide entry fits";
            expectWideCells(screen, 23, 2, 38, "row 23");
            ExpectColors(screen, 22, 2, 8, BarCell, "Entry 19");
            ExpectColors(screen, 23, 0, 80, DefaultCell, "the wide entry's first row");
        }
    }
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 20);
}

TEST(MenuColumnsOnScreen, AWideCharacterEndsAtTheLastColumnOrStartsTheNextRow)
{
    const CArray<CMenuItem> entries = Menu({{L"1", (std::wstring(75, L'a') + L"\u9577").c_str()},
        {L"2", (std::wstring(76, L'b') + L"\uac00" + L"c").c_str()}, {L"3", L"end"}});
    CPtySession session(TerminalInput());
    session.Start(MenuScenario(L"Edges", entries, L"1"));
    ASSERT_TRUE(WaitForFrames(session, 1));
    const CScreen& screen = session.Screen();
    // 75 + 2 columns: exactly the line width, so an empty row follows.
    EXPECT_EQ(screen.Row(3), "  " + std::string(75, 'a') + utf8(L"\u9577") + " ") << screen.Dump();
    expectWideCells(screen, 3, 77, 1, "the wide character in the line's last two columns");
    ExpectColors(screen, 3, 2, 77, BarCell, "the bar, the wide character included");
    ExpectColors(screen, 3, 79, 1, DefaultCell, "the console's last column");
    EXPECT_EQ(screen.TrimmedRow(4), "");
    ExpectColors(screen, 4, 0, 80, DefaultCell, "the empty row");
    // 76 + 2 would pass the width: the syllable starts the next row.
    EXPECT_EQ(screen.Row(5), "  " + std::string(76, 'b') + "  ");
    EXPECT_EQ(screen.TrimmedRow(6), "  " + utf8(L"\uac00") + "c");
    expectWideCells(screen, 6, 2, 1, "the syllable at the start of its row");
    EXPECT_EQ(screen.TrimmedRow(7), "  end");
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MenuColumnsOnScreen, CombiningMarksAndEmojiInTheHighlightedEntry)
{
    const CArray<CMenuItem> entries =
        Menu({{L"1", L"Cafe\u0301 \U0001F600 \uac00\n\u9577\u0301 done"}, {L"2", L"Next"}});
    CPtySession session(TerminalInput());
    session.Start(MenuScenario(L"Marks", entries, L"1"));
    ASSERT_TRUE(WaitForFrames(session, 1));
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(3), "  " + utf8(L"Cafe\u0301 \U0001F600 \uac00")) << screen.Dump();
    EXPECT_EQ(screen.Text(3, 5, 1), utf8(L"e\u0301")) << "the mark in its letter's cell";
    expectWideCells(screen, 3, 7, 1, "the emoji");
    expectWideCells(screen, 3, 10, 1, "the syllable");
    ExpectColors(screen, 3, 2, 10, BarCell, "the bar: 10 columns for 11 characters");
    ExpectColors(screen, 3, 12, 68, DefaultCell, "after the bar");
    EXPECT_EQ(screen.TrimmedRow(4), "  " + utf8(L"\u9577\u0301 done"));
    EXPECT_EQ(screen.Text(4, 2, 1), utf8(L"\u9577\u0301")) << "the mark on the wide character";
    ExpectColors(screen, 4, 2, 7, BarCell, "the second line's bar");
    ExpectColors(screen, 4, 9, 71, DefaultCell, "after it");
    EXPECT_EQ(screen.TrimmedRow(5), "  Next");
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// A line width of 1 (4 columns) cannot hold a wide character: the line is cut
// to its ellipsis, which is reported, and nothing passes the window.
TEST(MenuColumnsOnScreen, OnAConsoleOfFourColumnsAWideCharacterIsCut)
{
    CPtySession session(TerminalInput(4, 8));
    session.Start(NarrowMenuScenario(Menu({{L"1", L"\u9577"}, {L"2", L"x"}})));
    ASSERT_TRUE(WaitForFrames(session, 1));
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.Row(3), "  . ") << screen.Dump();
    EXPECT_EQ(screen.Row(4), "    ") << "the empty row after a full one";
    EXPECT_EQ(screen.Row(5), "  x ");
    session.Type("\n");
    EXPECT_EQ(session.WaitForExit(), 0);
}

} // namespace
