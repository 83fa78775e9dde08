// The windows layer: placement, buttons, focus and wrapping as values, and
// frames, titles, buttons and scroll marks as a terminal shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "Kestrum/String.h"
#include "Screen.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

// For GoogleTest's failure messages (found beside the type).
void PrintTo(const CWindowRect& rect, std::ostream* out)
{
    *out << "{row " << rect.Row << ", column " << rect.Column << ", " << rect.Rows << " x " << rect.Columns << "}";
}

namespace {

using TorvaneTest::CCellColors;
using TorvaneTest::CScreen;

std::string utf8(const CUnicodeString& text)
{
    // The converted string is a temporary, but it lives until the return value has been built from
    // its pointer, so the result owns its own bytes.
    return Kestrum::CString(text, Kestrum::CP_UTF8).Ptr();
}

// ---- Placement ------------------------------------------------------------------

TEST(WindowPlacementTest, SizesAndCorners)
{
    const CPoint screen(80, 24);
    const CPoint content(30, 8);  // what the box itself would take
    struct {
        const char* Name;
        CWindowPlacement Placement;
        // The two brace lists run in different orders. A placement gives rows, columns, row,
        // column and then the back title flag, while a rectangle gives row, column, rows, columns.
        // So {10, 40, -1, -1, false} becomes {7, 20, 10, 40}, and a corner of -1 asks for
        // centring.
        CWindowRect Expected;
    } const cases[] = {
        {"given size, centred", {10, 40, -1, -1, false}, {7, 20, 10, 40}},
        {"odd spare: the extra row and column after", {9, 41, -1, -1, false}, {7, 19, 9, 41}},
        {"0 takes the content's size", {0, 0, -1, -1, false}, {8, 25, 8, 30}},
        {"negative: the whole screen", {-1, -1, -1, -1, false}, {0, 0, 24, 80}},
        {"whole screen below a back title", {-1, -1, -1, -1, true}, {2, 0, 22, 80}},
        {"centred below a back title", {10, 40, -1, -1, true}, {8, 20, 10, 40}},
        {"too big: cut to the screen", {50, 200, -1, -1, false}, {0, 0, 24, 80}},
        {"top left", {10, 40, 0, 0, false}, {0, 0, 10, 40}},
        {"a given corner may lie over the back title", {10, 40, 0, 0, true}, {0, 0, 10, 40}},
        {"a corner too far moves back to fit", {10, 40, 20, 60, false}, {14, 40, 10, 40}},
    };
    // Centring halves the spare cells and rounds down: (24 - 10) / 2 = 7 and (80 - 40) / 2 = 20. A
    // back title takes the top 2 rows first, so 10 rows in the remaining 22 start at 2 + 6 = 8. A
    // corner of 20, 60 moves back to 24 - 10 = 14 and 80 - 40 = 40.
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceWindow(c.Placement, content, screen), c.Expected) << c.Name;
    }
}

TEST(WindowPlacementTest, ScreensOfNoSizeGiveWindowsOfNoSize)
{
    // With no rows at all, taking away the 2 for the back title must still end at 0 and not at a
    // negative size.
    const CWindowRect placed = PlaceWindow({10, 40, -1, -1, true}, CPoint(5, 5), CPoint(0, 0));
    EXPECT_EQ(placed.Rows, 0);
    EXPECT_EQ(placed.Columns, 0);
    // The frame takes one cell on each side, so a window of 2 rows has none left inside, and 5 x
    // 10 at 3,4 leaves 3 x 8 at 4,5.
    EXPECT_EQ(WindowInside({3, 4, 2, 10}).Rows, 0);
    EXPECT_EQ(WindowInside({3, 4, 5, 10}), (CWindowRect{4, 5, 3, 8}));
}

// ---- Buttons --------------------------------------------------------------------

CButtonRow buttons(std::initializer_list<const wchar_t*> labels, TButtonStyle style = BS_Compact, int focused = 0)
{
    CButtonRow row;
    for (const wchar_t* label : labels) {
        row.Labels.Add(label);
    }
    // Gap keeps its default here; tests of bars set it on the returned row.
    row.Style = style;
    row.Focused = focused;
    return row;
}

std::vector<int> starts(const CButtonRow& row, int width)
{
    // Copied into a std::vector so that EXPECT_EQ can compare the starts and print them when they
    // differ.
    const CArray<int> found = ButtonStarts(row, width);
    return std::vector<int>(found.Ptr(), found.Ptr() + found.Size());
}

TEST(ButtonTest, WidthsAndStarts)
{
    // A compact button adds 2 columns to its label and a padded one adds 4. Labels count in screen
    // columns and not in characters, which is why two wide characters give 2 x 2 + 2 = 6.
    EXPECT_EQ(ButtonColumns(L"Ok", BS_Compact), 4);
    EXPECT_EQ(ButtonColumns(L"Ok", BS_Padded), 6);
    EXPECT_EQ(ButtonColumns(L"\u78ba\u8a8d", BS_Compact), 6);  // two double-width characters
    EXPECT_EQ(ButtonRows(BS_Full), 3);
    EXPECT_EQ(ButtonRowColumns(buttons({L"Yes", L"No"}), 3), 5 + 3 + 4);
    // 4 + 8 = 12 of 30: gaps of 6, one column over after them.
    EXPECT_EQ(starts(buttons({L"Ok", L"Cancel"}), 30), (std::vector<int>{6, 16}));
    // 4 of 10 columns are used, and the 6 left over are split before and after the button, so it
    // starts at 3.
    EXPECT_EQ(starts(buttons({L"Ok"}), 10), (std::vector<int>{3}));
    // Too little room: one column apart from the left.
    EXPECT_EQ(starts(buttons({L"Ok", L"Cancel"}), 12), (std::vector<int>{0, 5}));
    EXPECT_TRUE(starts(buttons({}), 20).empty());
    // Bars, from the left a fixed gap apart whatever the width.
    EXPECT_EQ(ButtonColumns(L"Ok", BS_Bar), 4);
    // The bar for Yes is 3 + 2 = 5 columns, and with a gap of 3 the next starts at 8. That start
    // is returned even for a width of 4, so a caller must compare starts with the width itself.
    CButtonRow bars = buttons({L"Yes", L"No"}, BS_Bar);
    bars.Gap = 3;
    EXPECT_EQ(starts(bars, 40), (std::vector<int>{0, 8}));
    EXPECT_EQ(starts(bars, 4), (std::vector<int>{0, 8}));
}

// ---- Focus ------------------------------------------------------------------------

TEST(FocusRingTest, GoesRoundBothWays)
{
    CFocusRing ring(3, 1);
    EXPECT_EQ(ring.Current(), 1);
    const int forward[] = {2, 0, 1};
    for (int expected : forward) {
        ring.Next();
        EXPECT_EQ(ring.Current(), expected);
    }
    ring.Previous();
    EXPECT_EQ(ring.Current(), 0);
    ring.Previous();
    EXPECT_EQ(ring.Current(), 2);
    // An index outside the ring must not become the current one: 7 leaves it at 2, the last of
    // three, and a start of -4 gives 0.
    ring.Focus(7);
    EXPECT_EQ(ring.Current(), 2);
    EXPECT_EQ(CFocusRing(3, -4).Current(), 0);
    // An empty ring has nothing to focus. It reports -1, and moving must keep it there.
    CFocusRing none(0);
    none.Next();
    EXPECT_EQ(none.Current(), -1);
}

// ---- Text -------------------------------------------------------------------------

TEST(WrapTextTest, BreaksAtSpacesWithinTheWidth)
{
    // Spaces at a break are dropped, as in "a  b", but those that start a text stay. An empty line
    // between two newlines is kept, while a newline at the end adds no line. A word wider than the
    // width is cut, and a width of 0 is treated as 1, so that wrapping always gets further. Four
    // wide characters in 5 columns go two to a line, since a third would need 6.
    struct {
        const wchar_t* Text;
        int Width;
        std::vector<std::string> Lines;
    } const cases[] = {
        {L"", 10, {}},
        {L"short", 10, {"short"}},
        {L"the quick brown fox", 10, {"the quick", "brown fox"}},
        {L"exactly ten", 10, {"exactly", "ten"}},
        {L"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {L"one\n\ntwo\n", 10, {"one", "", "two"}},
        {L"a  b", 2, {"a", "b"}},
        {L"  indented", 20, {"  indented"}},
        {L"\u65e5\u672c\u8a9e\u6587", 5, {"\u65e5\u672c", "\u8a9e\u6587"}},  // never half a wide character
        {L"e\u0301te", 2, {"e\u0301t", "e"}},  // the accent stays with its letter
        {L"wide", 0, {"w", "i", "d", "e"}},
    };
    for (const auto& c : cases) {
        const CArray<CUnicodeString> lines = WrapText(c.Text, c.Width);
        std::vector<std::string> got;
        for (int i = 0; i < lines.Size(); ++i) {
            got.push_back(utf8(lines[i]));
        }
        EXPECT_EQ(got, c.Lines) << utf8(c.Text) << " in " << c.Width;
    }
    // Measured in columns: the three wide characters take 6 and beat the four letters of "abcd".
    EXPECT_EQ(WidestLine(WrapText(L"ab\nabcd\n\u65e5\u672c\u8a9e", 20)), 6);
}

TEST(WindowLookTest, Utf8CodesetsInTheirSpellings)
{
    EXPECT_TRUE(IsUtf8Codeset("UTF-8"));
    EXPECT_TRUE(IsUtf8Codeset("utf8"));
    EXPECT_TRUE(IsUtf8Codeset("Utf_8"));
    EXPECT_FALSE(IsUtf8Codeset("ANSI_X3.4-1968"));
    EXPECT_FALSE(IsUtf8Codeset("ISO-8859-1"));
    // A different number after the same letters must fail, so matching the start of the name is
    // not enough; nor may a name that stops short pass.
    EXPECT_FALSE(IsUtf8Codeset("UTF-16"));
    EXPECT_FALSE(IsUtf8Codeset("UTF"));
    EXPECT_FALSE(IsUtf8Codeset(""));
    EXPECT_FALSE(IsUtf8Codeset(nullptr));
}

// ---- Drawn ------------------------------------------------------------------------

// The screen after `draw`, as a 40 x 12 terminal shows its bytes.
class CDrawnScreen {
public:
    explicit CDrawnScreen(const std::function<void()>& draw) : screen(40, 12)
    {
        // The drawing runs here, inside the constructor, and the function is not kept. Lambdas may
        // therefore capture locals by reference, but a theme meant for the drawing has to be in
        // force before the object is made.
        screen.Feed(TorvaneTest::CaptureStdout(draw));
    }
    const CScreen& operator*() const { return screen; }
    const CScreen* operator->() const { return &screen; }

private:
    CScreen screen;
};

void drawBox(const CWindowLook& look, int focused)
{
    const CPoint size(40, 12);
    DrawBackdrop(size, L"Setup", look);
    // The rows expected by the tests follow from this. Below the back title 10 rows are left, so a
    // window of 8 starts at row 2 + 1 = 3, and 24 of 40 columns start at column 8. The divider is
    // then on row 8, the buttons on row 9 and the bottom line on row 10.
    const CWindowRect window = PlaceWindow({8, 24, -1, -1, true}, CPoint(0, 0), size);
    DrawWindow(window, L"Network", look);
    DrawWindowDivider(window, window.Row + window.Rows - 3, look);
    UseWindowColors(WP_Window, look);
    // The text keeps 2 columns clear on either side, which leaves 20, and the question is cut
    // after "interface".
    DrawTextCut(window.Row + 1, window.Column + 2, L"Enable the interface now?", window.Columns - 4);
    // The mark sits on the right border, in column 31, so it must come after DrawWindow or the
    // frame would overwrite it.
    DrawScrollMark(window.Row + 1, window.Column + window.Columns - 1, SM_MoreBelow, look);
    // Inside the frame are 22 columns. The buttons use 5 + 4, and the other 13 make gaps of 4 with
    // one column over, so <Yes> starts at 9 + 4 = 13 and <No> at 9 + 13 = 22.
    DrawButtons(buttons({L"Yes", L"No"}, BS_Compact, focused), window.Row + window.Rows - 2, window.Column + 1,
        window.Columns - 2, look);
    SetConsoleColor(CC_Default, CC_Default);
}

TEST(WindowDrawingTest, FrameTitleBackTitleButtonsInUnicode)
{
    CDrawnScreen screen([] { drawBox(CWindowLook{true, true}, 1); });
    const std::vector<std::string> expected = {
        " Setup",
        " \u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500",
        "",
        "        \u250c\u2500\u2500\u2500\u2500\u2500\u2500 Network \u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2510",
        "        \u2502 Enable the interface \u2193",
        "        \u2502                      \u2502",
        "        \u2502                      \u2502",
        "        \u2502                      \u2502",
        "        \u251c\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2524",
        "        \u2502    <Yes>    <No>     \u2502",
        "        \u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
        "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518",
        "",
    };
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(screen->TrimmedRow(row), expected[row]) << "row " << row << "\n" << screen->Dump();
    }
    // The focused No stands out from Yes, the window and the backdrop.
    const CCellColors window{0, 7};
    const CCellColors backdrop{7, 4};
    const CCellColors focused{7, 4};
    EXPECT_EQ(screen->ColorsAt(2, 0), backdrop);
    EXPECT_EQ(screen->ColorsAt(5, 12), window);
    EXPECT_EQ(screen->ColorsAt(9, 13), window);  // <Yes>
    // Columns 21 and 26 are the neighbours of <No>, which covers 22 to 25, so a highlight one cell
    // too wide or too narrow fails here.
    EXPECT_EQ(screen->ColorsAt(9, 21), window);
    EXPECT_EQ(screen->ColorsAt(9, 22), focused);  // <No>
    EXPECT_EQ(screen->ColorsAt(9, 25), focused);
    EXPECT_EQ(screen->ColorsAt(9, 26), window);
}

TEST(WindowDrawingTest, AsciiLinesAndNegativeImageWithoutColours)
{
    CDrawnScreen screen([] { drawBox(CWindowLook{false, false}, 0); });
    EXPECT_EQ(screen->TrimmedRow(1), " " + std::string(38, '-'));
    // The title with its two blanks takes 9 of the 22 inner columns. The 13 left are split 6 and
    // 7, with the odd one after it.
    EXPECT_EQ(screen->TrimmedRow(3), "        +------ Network -------+");
    EXPECT_EQ(screen->TrimmedRow(4), "        | Enable the interface v");
    EXPECT_EQ(screen->TrimmedRow(8), "        +----------------------+");
    EXPECT_EQ(screen->TrimmedRow(9), "        |    <Yes>    <No>     |");
    // Without colours only the negative image shows the focus: exactly the 5 cells of <Yes>, from
    // column 13.
    EXPECT_EQ(screen->NegativeImageRow(9), std::string(13, '.') + "xxxxx" + std::string(22, '.'));
    for (int row : {0, 3, 5}) {
        EXPECT_EQ(screen->ColorsAt(row, 10), CCellColors()) << "row " << row;  // the terminal's own colours
    }
}

TEST(WindowDrawingTest, FullButtonsTakeThreeRows)
{
    CDrawnScreen screen([] {
        // A full button is 2 + 4 = 6 columns wide, so in 20 columns it starts at 7. The row passed
        // is its top line, and the label is on the next.
        DrawButtons(buttons({L"Ok"}, BS_Full, 0), 2, 0, 20, CWindowLook{false, false});
        SetConsoleColor(CC_Default, CC_Default);
    });
    EXPECT_EQ(screen->TrimmedRow(2), "       +----+");
    EXPECT_EQ(screen->TrimmedRow(3), "       | Ok |");
    EXPECT_EQ(screen->TrimmedRow(4), "       +----+");
}

// A click presses the button drawn under it: for every style and width
// (one that cuts the last button among them), the cells ButtonAt gives to
// a button are exactly those drawn in negative image when it is focused.
TEST(WindowDrawingTest, ButtonAtFindsTheCellsDrawnForEachButton)
{
    const CWindowLook plain{false, false};
    for (const TButtonStyle style : {BS_Compact, BS_Padded, BS_Full, BS_Bar}) {
        for (const int columns : {36, 17}) {
            // Only the focused button is drawn in negative image, so each one is focused in turn
            // to find its cells.
            for (int focused = 0; focused < 3; ++focused) {
                const CButtonRow row = buttons({L"Ok", L"Cancel", L"Help"}, style, focused);
                CDrawnScreen screen([&] {
                    DrawButtons(row, 3, 2, columns, plain);
                    SetConsoleColor(CC_Default, CC_Default);
                });
                int pressed = 0;
                // The whole screen is tried, not just the button row, so that a cell beside, above
                // or between the buttons must not count as a hit.
                for (int cellRow = 0; cellRow < 12; ++cellRow) {
                    for (int cellColumn = 0; cellColumn < 40; ++cellColumn) {
                        const bool drawn = screen->NegativeImageRow(cellRow)[cellColumn] == 'x';
                        const int found = ButtonAt(row, 3, 2, columns, cellRow, cellColumn);
                        EXPECT_EQ(found == focused, drawn) << "style " << style << ", " << columns << " columns, cell "
                                                           << cellRow << "," << cellColumn << "\n" << screen->Dump();
                        pressed += found == focused ? 1 : 0;
                    }
                }
                // A button that starts at or past the width has no cells at all. Padded at 17
                // columns, Ok and Cancel take 6 and 10, one column apart, so Help would start at
                // 18 and must not be pressed anywhere.
                const bool shown = starts(row, columns)[static_cast<std::size_t>(focused)] < columns;
                EXPECT_EQ(pressed > 0, shown) << "style " << style << ", " << columns << " columns, button " << focused;
            }
        }
    }
    EXPECT_EQ(ButtonAt(buttons({}), 0, 0, 20, 0, 3), -1);
}

// Bars in the full-screen dialogs' look, as the yes/no answers show: the
// focused one black on white, the other in the terminal's colours.
void drawBars(int columns)
{
    CButtonRow bars = buttons({L"Yes", L"No"}, BS_Bar, 1);
    bars.Gap = 3;
    CWindowLook look;
    look.TerminalColors = true;
    // From column 4, Yes covers columns 4 to 8 and No covers 12 to 15, blanks included; the column
    // checks rest on these.
    DrawButtons(bars, 2, 4, columns, look);
    UseWindowColors(WP_Window, look);
    SetConsoleColor(CC_Default, CC_Default);
}

TEST(WindowDrawingTest, BarsInTheTerminalsColoursTakeTheThemesRoles)
{
    {
        CDrawnScreen screen([] { drawBars(30); });
        EXPECT_EQ(screen->TrimmedRow(2), "     Yes     No");
        EXPECT_EQ(screen->ColorsAt(2, 4), CCellColors());
        EXPECT_EQ(screen->ColorsAt(2, 8), CCellColors());
        for (int column = 12; column < 16; ++column) {
            EXPECT_EQ(screen->ColorsAt(2, column), (CCellColors{0, 7})) << "column " << column;
        }
        EXPECT_EQ(screen->ColorsAt(2, 16), CCellColors());
    }
    {
        CTheme theme;
        // Roles are changed one part at a time, and the other part keeps its value: the focused
        // button becomes 0 on 2, and the plain one 3 on the terminal's own background.
        theme.Roles[TR_FocusedButton].Background.Index = 2;
        theme.Roles[TR_Button].Foreground.Index = 3;
        theme.Roles[TR_Border].Background.Index = 5;  // no window here: the screen stays the terminal's
        const CThemeScope scope(theme);
        CDrawnScreen screen([] { drawBars(30); });
        EXPECT_EQ(screen->ColorsAt(2, 5), (CCellColors{3, -1}));
        EXPECT_EQ(screen->ColorsAt(2, 13), (CCellColors{0, 2}));
        EXPECT_EQ(screen->ColorsAt(2, 20), CCellColors());
    }
    {
        CTheme theme;
        theme.NoColor = true;
        const CThemeScope scope(theme);
        // The 9 columns are 4 to 12, and No starts at 12. Only its leading blank is drawn, so the
        // text ends at Yes while the negative image still shows one cell.
        CDrawnScreen screen([] { drawBars(9); });  // No is cut after one column
        EXPECT_EQ(screen->TrimmedRow(2), "     Yes");
        EXPECT_EQ(screen->NegativeImageRow(2).substr(0, 16), "............x...");
        EXPECT_EQ(screen->ColorsAt(2, 12), CCellColors());
    }
}

TEST(WindowDrawingTest, TooSmallDrawsNothingAndCutsText)
{
    CDrawnScreen screen([] {
        const CWindowLook look{false, false};
        // One row cannot hold both a top and a bottom line, so nothing is drawn.
        DrawWindow(CWindowRect{1, 1, 1, 10}, L"T", look);
        DrawWindow(CWindowRect{3, 0, 3, 6}, L"Long title", look);  // no room for a title
        // The result is the number of columns written. A third wide character would need 6, so the
        // cut stops at 4 and leaves the fifth column empty.
        EXPECT_EQ(DrawTextCut(7, 0, L"\u65e5\u672c\u8a9e", 5), 4);
        EXPECT_EQ(DrawTextCut(8, 0, L"text", 0), 0);
        SetConsoleColor(CC_Default, CC_Default);
    });
    EXPECT_EQ(screen->TrimmedRow(1), "");
    EXPECT_EQ(screen->TrimmedRow(3), "+----+");
    EXPECT_EQ(screen->TrimmedRow(4), "|    |");
    EXPECT_EQ(screen->TrimmedRow(7), "\u65e5\u672c");
    EXPECT_EQ(screen->TrimmedRow(8), "");
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
