// The box of a list: a menu, a checklist or a radio list.

#include <cwctype>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "FieldKeys.h"
#include "LineEditor.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Shows a menu, checklist or radio list and returns the selected entry's tag as Text and the tags
// of the entries that are on as Keys. CListState carries selection, scroll position and marks
// between the callbacks. The frame callback also stores the body's rows and place, which the key
// callback needs for paging and clicks. Moving the selection by key or wheel is followed by
// topFor, to bring it into view. When the extra button renames, an editor takes the keys until
// Enter, Escape, a timeout or the end of input; after Enter, Keys holds the new text alone.
constexpr int TagGap = 2;       // between the tag and the item

// The list's state: its selection, the first entry in view, what is on.
struct CListState {
    int Selection = 0;
    int Top = 0;
    // One flag for each entry, at the entry's index; drawing and the result both read it that way.
    CArray<bool> On;
};

// Needs a count of at least 1: with 0 and an index of 0 or more it gives -1.
int clampedIndex(int index, int count)
{
    return index < 0 ? 0 : (index >= count ? count - 1 : index);
}

// The entry after `from`, round the end, whose tag begins with `typed` in
// either case; -1 for none.
int entryTypedFor(const CArray<CListBoxEntry>& entries, int from, wchar_t typed)
{
    const wint_t wanted = std::towlower(static_cast<wint_t>(typed));
    // Starts after `from` and tries `from` last, so pressing the same letter again walks through
    // the tags that begin with it.
    for (int step = 1; step <= entries.Size(); ++step) {
        const int index = (from + step) % entries.Size();
        const CUnicodeString& key = entries[index].Key;
        if (key.Length() > 0 && std::towlower(static_cast<wint_t>(key[0])) == wanted) {
            return index;
        }
    }
    return -1;
}

// Moves the selection for a list key; false when the key is none.
bool moveSelection(const CKey& key, const CListBoxOptions& list, int count, int rows, CListState& state)
{
    const int page = rows > 0 ? rows : 1;
    int& selection = state.Selection;
    switch (key.Code) {
    case KC_Up:
        selection = selection > 0 ? selection - 1 : (list.Wrap ? count - 1 : 0);
        return true;
    case KC_Down:
        selection = selection + 1 < count ? selection + 1 : (list.Wrap ? 0 : count - 1);
        return true;
    case KC_Home:
        // Without HomeEndMove the key is still taken, so it goes no further, but the selection
        // stays.
        selection = list.HomeEndMove ? 0 : selection;
        return true;
    case KC_End:
        selection = list.HomeEndMove ? count - 1 : selection;
        return true;
    case KC_PageDown:
        selection = clampedIndex(selection + page, count);
        return true;
    case KC_PageUp:
        // With PageUpToFirstInView the first press goes to the top row in view and the next one a
        // page back: from selection 8 with Top 5 and 5 rows, to 5, then to 0.
        selection = list.PageUpToFirstInView && selection != state.Top ? state.Top
                                                                       : clampedIndex(selection - page, count);
        return true;
    default:
        return false;
    }
}

int widestKey(const CArray<CListBoxEntry>& entries)
{
    long long widest = 0;
    for (int i = 0; i < entries.Size(); ++i) {
        const long long width = DisplayWidth(entries[i].Key);
        widest = width > widest ? width : widest;
    }
    // Held to a quarter of the int range, so that adding TagGap to it cannot overflow.
    return widest > 0x7fffffff / 4 ? 0x7fffffff / 4 : static_cast<int>(widest);
}

// One entry's row: its mark, its tag filled to the tags' width, its item.
CUnicodeString entryRow(const CListBoxEntry& entry, bool on, const CListBoxOptions& list, int keyColumns)
{
    CUnicodeString row;
    if (list.Kind == LK_Check) {
        row += on ? L"[*] " : L"[ ] ";
    } else if (list.Kind == LK_Radio) {
        row += on ? L"(*) " : L"( ) ";
    }
    if (list.ShowKeys) {
        row += entry.Key;
        // With tags 6 columns wide, a tag of 4 gets 2 + TagGap = 4 spaces, so the items line up; a
        // tag shown without its item gets no padding.
        const long long fill = keyColumns - DisplayWidth(entry.Key);
        if (list.ShowTexts) {
            row += CUnicodeString(L' ', static_cast<int>(fill > 0 ? fill : 0) + TagGap);
        }
    }
    if (list.ShowTexts) {
        row += entry.Text;
    }
    return row;
}

// Needs at least one entry, since the help line reads the selected one. `renaming` is null except
// while an item is being renamed; the selected row is then drawn as tag and field.
void drawList(const CBoxLayout& layout, const CArray<CListBoxEntry>& entries, const CListState& state,
    const CListBoxOptions& list, const CWindowLook& look, CLineEditor* renaming)
{
    const CWindowRect& body = layout.Body;
    const int keyColumns = widestKey(entries);
    for (int row = 0; row < body.Rows && state.Top + row < entries.Size(); ++row) {
        const int index = state.Top + row;
        const bool selected = index == state.Selection;
        UseWindowColors(selected ? WP_Selection : WP_Window, look);
        if (selected && renaming != nullptr) {
            // The item being renamed, in a field where the item stands.
            CListBoxEntry tagOnly = entries[index];
            tagOnly.Text = CUnicodeString();
            const int tagColumns = list.ShowKeys ? keyColumns + TagGap : 0;
            DrawTextCut(body.Row + row, body.Column, entryRow(tagOnly, false, list, keyColumns), tagColumns);
            const int fieldColumns = body.Columns - tagColumns;
            if (fieldColumns > 0) {
                const CLineView view = renaming->View(fieldColumns);
                UseWindowColors(WP_Field, look);
                MoveConsoleCursor(body.Row + row, body.Column + tagColumns);
                Write(CUnicodeString(L' ', fieldColumns), false);
                DrawTextCut(body.Row + row, body.Column + tagColumns, view.Shown, fieldColumns);
            }
            continue;
        }
        const CUnicodeString shown = entryRow(entries[index], state.On[index], list, keyColumns);
        const int used = DrawTextCut(body.Row + row, body.Column, shown, body.Columns);
        // The selection's colour has to reach the body's right edge, so the rest of its row is
        // filled with blanks.
        if (selected && used < body.Columns) {
            MoveConsoleCursor(body.Row + row, body.Column + used);
            Write(CUnicodeString(L' ', body.Columns - used), false);
        }
    }
    const int markColumn = layout.Window.Column + layout.Window.Columns - 1;
    if (body.Rows > 0 && state.Top > 0) {
        DrawScrollMark(body.Row, markColumn, SM_MoreAbove, look);
    }
    if (body.Rows > 0 && state.Top + body.Rows < entries.Size()) {
        DrawScrollMark(body.Row + body.Rows - 1, markColumn, SM_MoreBelow, look);
    }
    const CUnicodeString& help = entries[state.Selection].Help;
    // The help goes on the screen's last row, outside the body, with one column left free at each
    // side.
    if (help.Length() > 0 && layout.Screen.y > 0) {
        UseWindowColors(WP_Backdrop, look);
        DrawTextCut(layout.Screen.y - 1, 1, help, layout.Screen.x - 2);
    }
    UseWindowColors(WP_Window, look);
}

// The selection starts at the first entry whose tag is DefaultKey, or at 0 when none matches;
// entries that are on do not affect it.
CListState startingState(const CArray<CListBoxEntry>& entries, const CListBoxOptions& list)
{
    CListState state;
    int winner = -1;
    for (int i = 0; i < entries.Size(); ++i) {
        state.On.Add(entries[i].On);
        // With RadioFirstOnWins the first entry that is on is kept, otherwise the last: with 1 and
        // 3 on, that is 1 or 3.
        if (entries[i].On && (winner < 0 || !list.RadioFirstOnWins)) {
            winner = i;
        }
    }
    // A radio list may show only one mark; with no entry on, winner is -1 and all stay off.
    if (list.Kind == LK_Radio) {
        for (int i = 0; i < entries.Size(); ++i) {
            state.On[i] = i == winner;
        }
    }
    for (int i = 0; i < entries.Size(); ++i) {
        if (list.DefaultKey.Length() > 0 && entries[i].Key == list.DefaultKey) {
            state.Selection = i;
            break;
        }
    }
    return state;
}

// Toggles a checklist's selected entry, turns a radio list's on.
bool toggleSelected(const CListBoxOptions& list, CListState& state)
{
    if (list.Kind == LK_Check) {
        state.On[state.Selection] = !state.On[state.Selection];
        return true;
    }
    // Every kind but a checklist lands here, so callers keep menus out: toggled tests the kind,
    // and onMark is false for a menu.
    for (int i = 0; i < state.On.Size(); ++i) {
        state.On[i] = i == state.Selection;
    }
    return true;
}

// Space on the list: toggles a checklist's entry, turns a radio list's on.
bool toggled(const CKey& key, const CListBoxOptions& list, CListState& state)
{
    // In a menu Space is not taken here and goes on to the tag hotkeys and TakeRest.
    if (key.Code != KC_Character || key.Character != L' ' || list.Kind == LK_Menu) {
        return false;
    }
    return toggleSelected(list, state);
}

// The entry drawn where a left click fell on the list drawn in `body` from
// entry `top`; -1 for none.
int entryAtClick(const CKey& key, const CWindowRect& body, int top, int count)
{
    const CMouseEvent& mouse = key.Mouse;
    // With `top` at 4 and the body at row 10, a click on row 12 is entry 6; the number counts only
    // if the click was in the body.
    const int index = top + (mouse.Row - body.Row);
    const bool inBody = mouse.Row >= body.Row && mouse.Row < body.Row + body.Rows && mouse.Column >= body.Column
        && mouse.Column < body.Column + body.Columns;
    return IsLeftPress(key) && inBody && index < count ? index : -1;
}

// True when the click fell on an entry's mark ("[ ]" or "( )").
bool onMark(const CKey& key, const CWindowRect& body, const CListBoxOptions& list)
{
    // The blank after the mark is not part of it. Only the right limit is tested, so entryAtClick
    // must have placed the click in the body before.
    constexpr int MarkColumns = 3;
    return list.Kind != LK_Menu && key.Mouse.Column < body.Column + MarkColumns;
}

} // namespace

CBoxResult ShowListBox(const CUnicodeString& text, const CArray<CListBoxEntry>& entries,
    const CListBoxOptions& list, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CBoxResult result;
    // The code below reads entries[state.Selection], so an empty list returns before the screen is
    // opened.
    if (entries.IsEmpty()) {
        return result;
    }
    const int count = entries.Size();
    CListState state = startingState(entries, list);
    const int keyColumns = widestKey(entries);
    long long widest = 0;
    for (int i = 0; i < count; ++i) {
        const long long width = DisplayWidth(entryRow(entries[i], false, list, keyColumns));
        widest = width > widest ? width : widest;
    }
    const int listRows = list.ListRows > 0 ? list.ListRows : count;
    const CPoint body(static_cast<int>(widest > 1000 ? 1000 : widest),
        list.GrowToWindow && options.Placement.Rows != 0 ? -1 : listRows);

    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxFocus focus(options, options.ListTakesFocus ? BF_InRing : BF_Always);
    int rows = 0;
    CWindowRect bodyDrawn{0, 0, 0, 0};  // where the last frame drew the entries
    CDoubleClick clicks;
    CLineEditor renaming(CUnicodeString(), -1, LE_Text);
    bool isRenaming = false;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, body, options, screen.BeginFrame());
            rows = layout.Body.Rows;
            bodyDrawn = layout.Body;
            // The body may have another height than in the last frame, so Top is set anew before
            // drawing.
            state.Top = topFor(state.Top, state.Selection, rows, count);
            drawBoxFrame(layout, options, focus, 0);
            drawList(layout, entries, state, list, options.Look, isRenaming ? &renaming : nullptr);
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            bool ended = false;
            // Comes before the focus handling, so the buttons and the list get no keys during a
            // rename.
            if (isRenaming) {
                if (key.Code == KC_Enter) {
                    result.End = BE_Extra;
                    result.Keys.Add(renaming.Text());
                    return true;
                }
                if (key.Code == KC_Escape || key.Code == KC_EndOfInput || key.Code == KC_TimedOut) {
                    result.End = endOfKey(key.Code);
                    return true;
                }
                renaming.Apply(fieldKey(key, options, renaming));
                return false;
            }
            // The extra button of an input menu opens the selected item for renaming.
            auto ending = [&](bool end) {
                // Every ending that comes through the focus object passes here; returning false
                // keeps the loop running with the editor open.
                if (end && result.End == BE_Extra && list.ExtraRenames) {
                    renaming = CLineEditor(entries[state.Selection].Text, -1, LE_Text);
                    CKey home;
                    home.Code = KC_Home;
                    renaming.Apply(home);
                    isRenaming = true;
                    return false;
                }
                return end;
            };
            if (focus.TakeFirst(key, ended, result.End)) {
                return ending(ended);
            }
            if (IsWheelTurn(key)) {
                // Three entries on or back, stopping at the ends, wherever the focus is.
                const int step = key.Mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep;
                // Clamped even with Wrap: turning back from entry 1 stops at 0.
                state.Selection = clampedIndex(state.Selection + step, count);
                state.Top = topFor(state.Top, state.Selection, rows, count);
                return false;
            }
            if (key.Code == KC_MouseReport) {
                // A click on an entry selects it (and the list), on its mark turns it as Space
                // does; a second click on it soon after acts as Enter.
                const int clicked = entryAtClick(key, bodyDrawn, state.Top, count);
                if (clicked < 0) {
                    return false;
                }
                state.Selection = clicked;
                focus.FocusBody();
                if (onMark(key, bodyDrawn, list)) {
                    toggleSelected(list, state);
                    // Drops an earlier click on the entry, so that item, mark, item in quick
                    // succession is not taken for a double click.
                    clicks.Forget();
                    return false;
                }
                if (clicks.Press(clicked)) {
                    CKey enter;
                    enter.Code = KC_Enter;
                    focus.TakeFirst(enter, ended, result.End);
                    return ending(ended);
                }
                return false;
            }
            if (focus.BodyActive()) {
                // Moves and Space come before the tag hotkeys, so a tag starting with a space
                // cannot be typed for in a checklist or radio list.
                if (moveSelection(key, list, count, rows, state) || toggled(key, list, state)) {
                    state.Top = topFor(state.Top, state.Selection, rows, count);
                    return false;
                }
                if (key.Code == KC_Character && key.Modifiers == KM_None && list.KeyHotkeys) {
                    const int typed = entryTypedFor(entries, state.Selection, key.Character);
                    // A character that begins no tag falls through to TakeRest.
                    if (typed >= 0) {
                        state.Selection = typed;
                        state.Top = topFor(state.Top, state.Selection, rows, count);
                        return false;
                    }
                }
            }
            return ending(focus.TakeRest(key, ended, result.End) && ended);
        });
    result.Text = entries[state.Selection].Key;
    // Skipped after a rename, where Keys holds the new text, or nothing when the rename was given
    // up.
    for (int i = 0; i < count && !isRenaming; ++i) {
        if (state.On[i]) {
            result.Keys.Add(entries[i].Key);
        }
    }
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
