// Drawing windows: the backdrop and back title, frames, dividers, cut text
// and scroll marks.

#include "FrameGlyphs.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

// Frames are built here as whole rows of text and written at a cursor position, while titles go
// through DrawTextCut, which stops at the columns it is given. What is drawn later covers what was
// there, so the backdrop comes before the windows, and a window before its dividers and scroll
// marks. DrawTextCut sets no colours: its callers choose them first with UseWindowColors.
CUnicodeString repeated(wchar_t character, int count)
{
    return count > 0 ? CUnicodeString(character, count) : CUnicodeString();
}

namespace {

// A row of a frame: `left`, `count` times `middle`, `right`.
CUnicodeString frameRow(wchar_t left, wchar_t middle, int count, wchar_t right)
{
    CUnicodeString row;
    row += left;
    row += repeated(middle, count);
    row += right;
    return row;
}

} // namespace

// Gives the columns used, not the characters written. A double-width character is never split:
// three of them in 5 columns leave two drawn and 4 returned.
int DrawTextCut(int row, int column, const CUnicodeString& text, int columns)
{
    if (columns <= 0) {
        return 0;
    }
    int used = 0;
    int kept = 0;
    for (; kept < text.Length(); ++kept) {
        const int width = CharacterWidth(text[kept]);
        if (used + width > columns) {
            break;  // a zero-width character after the last kept one still fits, and is kept
        }
        used += width;
    }
    // When not even the first character fits, the cursor stays where it was.
    if (kept > 0) {
        MoveConsoleCursor(row, column);
        Write(kept == text.Length() ? text : text.Left(kept), false);
    }
    return used;
}

void DrawBackdrop(const CPoint& screen, const CUnicodeString& backTitle, const CWindowLook& look)
{
    UseWindowColors(WP_Backdrop, look);
    const CUnicodeString blankRow = repeated(L' ', screen.x);
    for (int row = 0; row < screen.y; ++row) {
        MoveConsoleCursor(row, 0);
        Write(blankRow, false);
    }
    if (backTitle.Length() == 0 || screen.y < 1) {
        return;
    }
    // One column stays blank at each side, and the line below keeps the same margins.
    DrawTextCut(0, 1, backTitle, screen.x - 2);
    if (screen.y > 1 && screen.x > 2) {
        MoveConsoleCursor(1, 1);
        Write(repeated(glyphsOf(look).Horizontal, screen.x - 2), false);
    }
}

void DrawWindow(const CWindowRect& window, const CUnicodeString& title, const CWindowLook& look)
{
    // The smallest frame is its four corners; at that size the rows between and the lines are
    // empty.
    if (window.Rows < 2 || window.Columns < 2) {
        return;
    }
    const CFrameGlyphs& glyphs = glyphsOf(look);
    UseWindowColors(WP_Window, look);
    const int lineColumns = window.Columns - 2;
    MoveConsoleCursor(window.Row, window.Column);
    Write(frameRow(glyphs.TopLeft, glyphs.Horizontal, lineColumns, glyphs.TopRight), false);
    const CUnicodeString inside = frameRow(glyphs.Vertical, L' ', lineColumns, glyphs.Vertical);
    for (int row = window.Row + 1; row < window.Row + window.Rows - 1; ++row) {
        MoveConsoleCursor(row, window.Column);
        Write(inside, false);
    }
    MoveConsoleCursor(window.Row + window.Rows - 1, window.Column);
    Write(frameRow(glyphs.BottomLeft, glyphs.Horizontal, lineColumns, glyphs.BottomRight), false);

    // " title " between a corner and a line on each side.
    const int titleRoom = window.Columns - 4;
    // Room for a space, one column of title and a space, so a window under 7 columns wide shows no
    // title.
    if (title.Length() == 0 || titleRoom < 3) {
        return;
    }
    CUnicodeString framed(L" ");
    framed += title;
    framed += L" ";
    const long long width = DisplayWidth(framed);
    const int shown = width < titleRoom ? static_cast<int>(width) : titleRoom;
    UseWindowColors(WP_Title, look);
    // Centred over the top edge already drawn. In a window of 20 columns "Save" takes 6 of the 16
    // with its spaces and starts 7 columns in; an odd column left over falls to the right. A title
    // too long starts 2 columns in and is cut, losing its closing space.
    DrawTextCut(window.Row, window.Column + 2 + (titleRoom - shown) / 2, framed, titleRoom);
}

void DrawWindowDivider(const CWindowRect& window, int row, const CWindowLook& look)
{
    // `row` is a screen row, not one counted from the window's top. The top and bottom edges are
    // refused, as the joins would overwrite the corners.
    if (window.Columns < 2 || row <= window.Row || row >= window.Row + window.Rows - 1) {
        return;
    }
    const CFrameGlyphs& glyphs = glyphsOf(look);
    UseWindowColors(WP_Window, look);
    MoveConsoleCursor(row, window.Column);
    Write(frameRow(glyphs.LeftJoin, glyphs.Horizontal, window.Columns - 2, glyphs.RightJoin), false);
}

void DrawScrollMark(int row, int column, TScrollMark mark, const CWindowLook& look)
{
    const CFrameGlyphs& glyphs = glyphsOf(look);
    UseWindowColors(WP_ScrollMark, look);
    MoveConsoleCursor(row, column);
    Write(repeated(mark == SM_MoreAbove ? glyphs.MoreAbove : glyphs.MoreBelow, 1), false);
}

} // namespace ConsoleTools
} // namespace Torvane
