// The box of two lists that entries move between (dialog's build list).

#include "BoxLayout.h"
#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Shows entries split over two lists and lets the user move them from one to the other. One flag
// per entry says whether it is on the right; each draw and key rebuilds the two lists from these
// flags, so a move is just a flipped flag and both lists keep the entries' order. Drawing records
// the body's place and height, which the key handler then uses to page and to turn a click into an
// entry. When the loop ends, the keys of the entries on the right are returned.
constexpr int ListGap = 2;  // columns between the two lists

// One side: the indexes of the entries on it, in the entries' order.
CArray<int> sideOf(const CArray<bool>& on, bool right)
{
    CArray<int> side;
    for (int i = 0; i < on.Size(); ++i) {
        if (on[i] == right) {
            side.Add(i);
        }
    }
    return side;
}

int clamped(int index, int count)
{
    // An empty side gives 0, which is not a valid index there, so callers check the side before
    // indexing with it.
    return count <= 0 ? 0 : (index < 0 ? 0 : (index >= count ? count - 1 : index));
}

// The first entry a side of `rows` rows shows with `selection` selected.
int topOf(int selection, int rows)
{
    // The view follows from the selection alone: with 5 rows, selection 7 gives top 3, so entries
    // 3 to 7 show and the selected one is on the last row.
    return selection >= rows ? selection - rows + 1 : 0;
}

void drawSide(const CArray<CListBoxEntry>& entries, const CArray<int>& side, int selection, bool focused, int row,
    int column, int rows, int columns, const CWindowLook& look)
{
    const int top = topOf(selection, rows);
    for (int line = 0; line < rows && top + line < side.Size(); ++line) {
        // Only the side with the focus highlights its selection, but the other still scrolls by
        // its own.
        const bool selected = focused && top + line == selection;
        UseWindowColors(selected ? WP_Selection : WP_Window, look);
        const int used = DrawTextCut(row + line, column, entries[side[top + line]].Text, columns);
        // Spaces carry the highlight over the rest of the row when the text is shorter than the
        // list.
        if (selected && used < columns) {
            MoveConsoleCursor(row + line, column + used);
            Write(CUnicodeString(L' ', columns - used), false);
        }
    }
    UseWindowColors(WP_Window, look);
}

} // namespace

CBoxResult ShowBuildListBox(const CUnicodeString& text, const CArray<CListBoxEntry>& entries, int listRows,
    const CBoxOptions& options)
{
    CBoxResult result;
    // Without entries the default result goes back before any screen is opened.
    if (entries.IsEmpty()) {
        return result;
    }
    CArray<bool> on;
    long long widest = 0;
    for (int i = 0; i < entries.Size(); ++i) {
        on.Add(entries[i].On);
        const long long width = DisplayWidth(entries[i].Text);
        widest = width > widest ? width : widest;
    }
    // Starts on the left unless all entries are already on the right.
    bool right = sideOf(on, false).IsEmpty();
    int selection[2] = {0, 0};
    const int columns = static_cast<int>(widest > 100 ? 100 : widest);
    const CPoint body(2 * columns + ListGap, listRows > 0 ? listRows : entries.Size());
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxFocus focus(options, BF_Always);
    int rows = 1;
    CWindowRect bodyDrawn{0, 0, 0, 0};
    CDoubleClick clicks;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, body, options, screen.BeginFrame());
            // At least 1, so that the page keys still move when the body got no rows.
            rows = layout.Body.Rows > 0 ? layout.Body.Rows : 1;
            bodyDrawn = layout.Body;
            drawBoxFrame(layout, options, focus, 0);
            // Taken from the body as laid out, not from the width asked for: 42 columns give two
            // lists of 20, the right one starting at offset 22.
            const int half = (layout.Body.Columns - ListGap) / 2;
            for (int side = 0; side < 2; ++side) {
                drawSide(entries, sideOf(on, side == 1), selection[side], right == (side == 1), layout.Body.Row,
                    layout.Body.Column + side * (half + ListGap), layout.Body.Rows, half, options.Look);
            }
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            if (IsWheelTurn(key)) {
                const int step = key.Mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep;
                // The wheel moves the selection of the side with the focus, wherever the pointer
                // is.
                int& selected = selection[right ? 1 : 0];
                selected = clamped(selected + step, sideOf(on, right).Size());
                return false;
            }
            if (key.Code == KC_MouseReport) {
                // A click selects the entry under it, on its side; a second one on it soon
                // after moves it across, as Space does.
                const int half = (bodyDrawn.Columns - ListGap) / 2;
                const int offset = key.Mouse.Column - bodyDrawn.Column;
                // With lists of 20, offsets 0 to 19 are the left one, 20 and 21 the gap, 22 to 41
                // the right one.
                const bool onRight = offset >= half + ListGap && offset < 2 * half + ListGap;
                const int clickedSide = offset >= 0 && offset < half ? 0 : (onRight ? 1 : -1);
                const int line = key.Mouse.Row - bodyDrawn.Row;
                if (!IsLeftPress(key) || clickedSide < 0 || line < 0 || line >= bodyDrawn.Rows) {
                    return false;
                }
                const CArray<int> clickedEntries = sideOf(on, clickedSide == 1);
                // Uses the selection from before the click, since that decided which entries were
                // drawn.
                const int index = topOf(selection[clickedSide], rows) + line;
                if (index >= clickedEntries.Size()) {
                    return false;
                }
                right = clickedSide == 1;
                selection[clickedSide] = index;
                if (clicks.Press(clickedEntries[index])) {
                    // `right` is the clicked side by now, so its opposite is where the entry goes.
                    on[clickedEntries[index]] = !right;
                    // `clickedEntries` still counts the moved entry, hence the minus 1. The
                    // selection lands on the entry that followed, or on the new last one: index 2
                    // of 3 becomes 1.
                    selection[clickedSide] = clamped(index, clickedEntries.Size() - 1);
                }
                return false;
            }
            const CArray<int> side = sideOf(on, right);
            int& selected = selection[right ? 1 : 0];
            switch (key.Code) {
            case KC_Up:
            case KC_Down:
                selected = clamped(selected + (key.Code == KC_Up ? -1 : 1), side.Size());
                return false;
            case KC_PageUp:
            case KC_PageDown:
                selected = clamped(selected + (key.Code == KC_PageUp ? -rows : rows), side.Size());
                return false;
            case KC_Home:
            case KC_End:
                selected = key.Code == KC_Home ? 0 : clamped(side.Size() - 1, side.Size());
                return false;
            default:
                break;
            }
            if (key.Code == KC_Character && key.Modifiers == KM_None) {
                // On an empty side Space is not taken here and goes on to the buttons.
                if (key.Character == L' ' && !side.IsEmpty()) {
                    on[side[selected]] = !right;
                    selected = clamped(selected, side.Size() - 1);
                    return false;
                }
                if (key.Character == L'^' || key.Character == L'$') {
                    right = key.Character == L'$';
                    return false;
                }
            }
            // A key the buttons take without ending the box must not stop the loop, so both
            // conditions are needed.
            return focus.TakeRest(key, ended, result.End) && ended;
        });
    // Runs however the box ended, so the keys are filled in after Escape too, in the entries'
    // order.
    for (int i = 0; i < entries.Size(); ++i) {
        if (on[i]) {
            result.Keys.Add(entries[i].Key);
        }
    }
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
