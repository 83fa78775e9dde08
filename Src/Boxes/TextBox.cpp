// The box of a text to read.

#include "BoxLayout.h"
#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Shows an array of text lines in a framed box that scrolls both ways until a key or the key loop
// ends it. ShowTextBox hands runBoxKeyLoop two lambdas, one drawing a frame and one taking a key,
// which share the first line, the column and the row count by reference. Scrolling keys change
// only these values; the text moves when the next frame is drawn from them.
constexpr int SidewaysStep = 8;  // columns a Left or Right moves the text

// The first line and column in view after a key that scrolls; false when the key does not.
bool scrolled(const CKey& key, int rows, int lines, int& first, int& column)
{
    const int last = lines - rows > 0 ? lines - rows : 0;
    // At least one line, so that the paging keys still move when the body has no rows.
    const int page = rows > 0 ? rows : 1;
    switch (key.Code) {
    case KC_MouseReport:
        if (!IsWheelTurn(key)) {
            return false;
        }
        first += key.Mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep;
        break;
    case KC_Up:
        first -= 1;
        break;
    case KC_Down:
        first += 1;
        break;
    case KC_PageUp:
        first -= page;
        break;
    case KC_PageDown:
        first += page;
        break;
    case KC_Home:
        first = 0;
        break;
    case KC_End:
        first = last;
        break;
    case KC_Left:
        column = column > SidewaysStep ? column - SidewaysStep : 0;
        return true;
    case KC_Right:
        column += SidewaysStep;
        return true;
    default:
        return false;
    }
    // With 30 lines and 10 rows the last start is 20, so a page down from 15 gives 25 and is held
    // at 20.
    first = first < 0 ? 0 : (first > last ? last : first);
    return true;
}

// The characters of `line` from display column `column` on.
CUnicodeString fromColumn(const CUnicodeString& line, int column)
{
    int at = 0;
    int skipped = 0;
    // A wide character that straddles the column is skipped whole: from column 1, a leading one of
    // width 2 is gone.
    while (at < line.Length() && skipped < column) {
        skipped += CharacterWidth(line[at]);
        ++at;
    }
    return line.Mid(at, line.Length() - at);
}

} // namespace

CBoxResult ShowTextBox(const CArray<CUnicodeString>& lines, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxFocus focus(options, BF_Always);
    CBoxResult result;
    int first = 0;
    int column = 0;
    int rows = 0;
    const int widest = WidestLine(lines);
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(CUnicodeString(), CPoint(widest, lines.Size()), options,
                screen.BeginFrame());
            // Kept for the key lambda, whose page is the height of the frame last drawn.
            rows = layout.Body.Rows;
            // The body may have grown since the last key: with 30 lines, going from 10 to 15 rows
            // pulls a start of 20 back to 15.
            const int last = lines.Size() - rows > 0 ? lines.Size() - rows : 0;
            first = first > last ? last : first;
            drawBoxFrame(layout, options, focus, 0);
            UseWindowColors(WP_Window, options.Look);
            for (int row = 0; row < rows && first + row < lines.Size(); ++row) {
                DrawTextCut(layout.Body.Row + row, layout.Body.Column, fromColumn(lines[first + row], column),
                    layout.Body.Columns);
            }
            const int markColumn = layout.Window.Column + layout.Window.Columns - 1;
            if (rows > 0 && first > 0) {
                DrawScrollMark(layout.Body.Row, markColumn, SM_MoreAbove, options.Look);
            }
            if (rows > 0 && first + rows < lines.Size()) {
                DrawScrollMark(layout.Body.Row + rows - 1, markColumn, SM_MoreBelow, options.Look);
            }
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            // Asked only after TakeFirst has declined the key, so a key claimed there never
            // scrolls.
            if (scrolled(key, rows, lines.Size(), first, column)) {
                return false;
            }
            // TakeRest runs before `ended` is read; a key it declines leaves the box open.
            return focus.TakeRest(key, ended, result.End) && ended;
        });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
