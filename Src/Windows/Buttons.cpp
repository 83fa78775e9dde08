// Rows of buttons: their widths, where they go, and how they are drawn.

#include "FrameGlyphs.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// The label between its brackets, on the button's middle row.
CUnicodeString buttonFace(const CUnicodeString& label, TButtonStyle style, const CFrameGlyphs& glyphs)
{
    CUnicodeString face;
    switch (style) {
    case BS_Compact:
        face += L"<";
        face += label;
        face += L">";
        break;
    case BS_Padded:
        face += L"< ";
        face += label;
        face += L" >";
        break;
    case BS_Bar:
        face += L" ";
        face += label;
        face += L" ";
        break;
    case BS_Full:
        // The two sides and two spaces make the 4 columns that ButtonColumns adds for this style.
        face += glyphs.Vertical;
        face += L" ";
        face += label;
        face += L" ";
        face += glyphs.Vertical;
        break;
    }
    return face;
}

// The top or bottom of a full button `columns` wide.
CUnicodeString fullButtonEdge(bool top, int columns, const CFrameGlyphs& glyphs)
{
    CUnicodeString edge;
    edge += top ? glyphs.TopLeft : glyphs.BottomLeft;
    edge += repeated(glyphs.Horizontal, columns - 2);
    edge += top ? glyphs.TopRight : glyphs.BottomRight;
    return edge;
}

} // namespace

// The label's width plus what buttonFace puts around it: "OK" takes 4 columns as Compact or Bar, 6
// as Padded or Full. The two must change together, since button positions, full edges and ButtonAt
// rely on this figure.
int ButtonColumns(const CUnicodeString& label, TButtonStyle style)
{
    const long long width = DisplayWidth(label) + (style == BS_Compact || style == BS_Bar ? 2 : 4);
    return width > 0x7fffffff / 4 ? 0x7fffffff / 4 : static_cast<int>(width);  // room to add a few of them
}

int ButtonRows(TButtonStyle style)
{
    return style == BS_Full ? 3 : 1;
}

// Gaps count only between buttons: three of 6 columns with a gap of 2 take 22. The sum is kept in
// 64 bits and capped at the end.
int ButtonRowColumns(const CButtonRow& buttons, int gap)
{
    long long total = 0;
    for (int i = 0; i < buttons.Labels.Size(); ++i) {
        total += ButtonColumns(buttons.Labels[i], buttons.Style) + (i > 0 ? gap : 0);
    }
    return total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
}

// Starts are offsets from the row's left end, one for each label. A Gap of 0 or more is used as it
// is, from offset 0 and whatever the width; a negative one spreads the buttons over the width.
CArray<int> ButtonStarts(const CButtonRow& buttons, int width)
{
    const int count = buttons.Labels.Size();
    CArray<int> starts;
    if (buttons.Gap >= 0) {
        long long column = 0;
        for (int i = 0; i < count; ++i) {
            starts.Add(column > 0x7fffffff ? 0x7fffffff : static_cast<int>(column));
            column += ButtonColumns(buttons.Labels[i], buttons.Style) + buttons.Gap;
        }
        return starts;
    }
    const long long needed = ButtonRowColumns(buttons, 0);
    const long long spare = width - needed;
    // Spare columns are shared among count + 1 gaps, the outer two included. Two buttons of 6 in
    // 41 columns leave 29: gaps of 9 and 2 over, half of which moves the first start to 10, the
    // second to 25. With too little to give each gap a column, the buttons start at 0, one column
    // apart, and may run past the width.
    const long long gap = count > 0 && spare >= count + 1 ? spare / (count + 1) : 1;
    long long column = spare >= count + 1 ? gap + (spare - gap * (count + 1)) / 2 : 0;
    for (int i = 0; i < count; ++i) {
        starts.Add(column > 0x7fffffff ? 0x7fffffff : static_cast<int>(column));
        column += ButtonColumns(buttons.Labels[i], buttons.Style) + gap;
    }
    return starts;
}

void DrawButtons(const CButtonRow& buttons, int row, int column, int columns, const CWindowLook& look)
{
    const CFrameGlyphs& glyphs = glyphsOf(look);
    const CArray<int> starts = ButtonStarts(buttons, columns);
    for (int i = 0; i < buttons.Labels.Size(); ++i) {
        const int start = starts[i];
        // Starts only grow from left to right, so no later button can be visible either.
        if (start >= columns) {
            break;
        }
        const int room = columns - start;
        const int width = ButtonColumns(buttons.Labels[i], buttons.Style);
        // Set for each button because the focused one differs; a Focused that matches no index
        // highlights none.
        UseWindowColors(i == buttons.Focused ? WP_FocusedButton : WP_Button, look);
        if (buttons.Style == BS_Full) {
            DrawTextCut(row, column + start, fullButtonEdge(true, width, glyphs), room);
            DrawTextCut(row + 1, column + start, buttonFace(buttons.Labels[i], buttons.Style, glyphs), room);
            DrawTextCut(row + 2, column + start, fullButtonEdge(false, width, glyphs), room);
        } else {
            DrawTextCut(row, column + start, buttonFace(buttons.Labels[i], buttons.Style, glyphs), room);
        }
    }
}

// Takes the same row, column and width as DrawButtons and asks ButtonStarts again, so a cell maps
// to the button drawn there. Gaps and cells outside the row give -1.
int ButtonAt(const CButtonRow& buttons, int row, int column, int columns, int cellRow, int cellColumn)
{
    if (cellRow < row || cellRow >= row + ButtonRows(buttons.Style)) {
        return -1;
    }
    const long long offset = static_cast<long long>(cellColumn) - column;
    // Also leaves out the part of a button that DrawButtons cut off at the right.
    if (offset < 0 || offset >= columns) {
        return -1;
    }
    const CArray<int> starts = ButtonStarts(buttons, columns);
    for (int i = 0; i < buttons.Labels.Size(); ++i) {
        if (offset >= starts[i] && offset < static_cast<long long>(starts[i]) + ButtonColumns(buttons.Labels[i], buttons.Style)) {
            return i;
        }
    }
    return -1;
}

} // namespace ConsoleTools
} // namespace Torvane
