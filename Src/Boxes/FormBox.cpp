// The box of a form: fields placed where dialog's form places them.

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

// Shows a form and gives back the text of its fields, read-only and hidden ones included, in the
// order they came. Each field has an editor at the same index, so the two arrays must stay in
// step. The frame callback records the body it drew and the key callback tests clicks against that
// record; both get scroll and places from the same helpers, so that clicks match the drawing. A
// key goes first to the focus object, then to the mouse handling, then to the focused field, and
// otherwise to TakeRest.
bool editable(const CFormBoxField& field)
{
    return !field.ReadOnly && field.FieldColumns > 0;
}

// The next editable field from `from` in direction `step`, round the ends; `from` when there is none.
int nextEditable(const CArray<CFormBoxField>& fields, int from, int step)
{
    const int count = fields.Size();
    // `from` itself is tried last, at moved == count, so a lone editable field is its own
    // neighbour; an empty list skips the loop.
    for (int moved = 1; moved <= count; ++moved) {
        // The second % keeps the index in range when stepping back: with 3 fields, from 0 by -1,
        // -1 % 3 is -1, and adding 3 gives 2, the last field.
        const int index = ((from + step * moved) % count + count) % count;
        if (editable(fields[index])) {
            return index;
        }
    }
    return from;
}

// Rows count from 1, so the largest row used by a label or a field is also the height the form
// needs; 0 when there are no fields.
int lastRow(const CArray<CFormBoxField>& fields)
{
    int rows = 0;
    for (int i = 0; i < fields.Size(); ++i) {
        rows = fields[i].LabelRow > rows ? fields[i].LabelRow : rows;
        rows = fields[i].FieldRow > rows ? fields[i].FieldRow : rows;
    }
    return rows;
}

// Columns count from 1: a label at column 3 that is 5 wide ends after 2 + 5 = 7 columns. A field
// without a positive width adds nothing past its start.
int widestRow(const CArray<CFormBoxField>& fields)
{
    long long widest = 0;
    for (int i = 0; i < fields.Size(); ++i) {
        const long long label = fields[i].LabelColumn - 1 + DisplayWidth(fields[i].Label);
        const long long field = fields[i].FieldColumn - 1 + (fields[i].FieldColumns > 0 ? fields[i].FieldColumns : 0);
        widest = label > widest ? label : widest;
        widest = field > widest ? field : widest;
    }
    return widest > 1000 ? 1000 : static_cast<int>(widest);
}

// The rows the form is scrolled by in `body`: whole rows, to keep the focused field in view.
int formScroll(const CArray<CFormBoxField>& fields, int focused, const CWindowRect& body)
{
    // A field in row 12 with a body of 10 rows scrolls by 2 and shows in the last row; with no
    // focus, row 1 stands in.
    const int focusRow = focused >= 0 ? fields[focused].FieldRow : 1;
    return focusRow > body.Rows ? focusRow - body.Rows : 0;
}

// Where `field` shows in `body` scrolled by `scroll`: its row and first
// column inside the body and its width; no Columns when it does not show.
CWindowRect fieldPlace(const CFormBoxField& field, const CWindowRect& body, int scroll)
{
    const int row = field.FieldRow - 1 - scroll;
    const int column = field.FieldColumn - 1;
    if (row < 0 || row >= body.Rows || column >= body.Columns || column < 0) {
        return CWindowRect{row, column, 0, 0};
    }
    // A field is cut at the body's right edge, and one without a positive width gets all the room
    // left: at column 6 of a body of 20, room is 15, so 30 columns become 15.
    const int room = body.Columns - column;
    return CWindowRect{row, column, 1, field.FieldColumns > 0 ? (field.FieldColumns < room ? field.FieldColumns : room)
                                                              : room};
}

// The editable field a left click on `body` fell on, and the column in it;
// -1 for none.
int fieldAtClick(const CKey& key, const CArray<CFormBoxField>& fields, int focused, const CWindowRect& body,
    int& column)
{
    // Has to be the scroll drawForm used, so `focused` may change only after the click is
    // resolved.
    const int scroll = formScroll(fields, focused, body);
    for (int i = 0; i < fields.Size() && IsLeftPress(key); ++i) {
        const CWindowRect place = fieldPlace(fields[i], body, scroll);
        const int left = body.Column + place.Column;
        if (editable(fields[i]) && place.Columns > 0 && key.Mouse.Row == body.Row + place.Row
            && key.Mouse.Column >= left && key.Mouse.Column < left + place.Columns) {
            column = key.Mouse.Column - left;
            return i;
        }
    }
    return -1;
}

void drawForm(const CBoxLayout& layout, const CArray<CFormBoxField>& fields, CArray<CLineEditor>& editors, int focused,
    bool active, const CWindowLook& look)
{
    const CWindowRect& body = layout.Body;
    const int scroll = formScroll(fields, focused, body);
    int cursorRow = -1;
    int cursorColumn = 0;
    for (int i = 0; i < fields.Size(); ++i) {
        const CFormBoxField& field = fields[i];
        const int labelRow = field.LabelRow - 1 - scroll;
        if (labelRow >= 0 && labelRow < body.Rows && field.LabelColumn - 1 < body.Columns) {
            UseWindowColors(WP_Window, look);
            DrawTextCut(body.Row + labelRow, body.Column + field.LabelColumn - 1, field.Label,
                body.Columns - (field.LabelColumn - 1));
        }
        const CWindowRect place = fieldPlace(field, body, scroll);
        if (place.Columns == 0) {
            continue;
        }
        const int row = place.Row;
        const int column = place.Column;
        const int width = place.Columns;
        const CLineView view = editors[i].View(width);
        UseWindowColors(editable(field) ? WP_Field : WP_Window, look);
        // Blanks go first, so the field's colour covers its whole width when the text is shorter.
        if (editable(field)) {
            MoveConsoleCursor(body.Row + row, body.Column + column);
            Write(CUnicodeString(L' ', width), false);
        }
        DrawTextCut(body.Row + row, body.Column + column, view.Shown, width);
        // Only noted here, since drawing the later fields moves the cursor away; a focused field
        // out of view leaves cursorRow at -1.
        if (i == focused) {
            cursorRow = body.Row + row;
            cursorColumn = body.Column + column + view.CursorColumn;
        }
    }
    UseWindowColors(WP_Window, look);
    SetConsoleColor(CC_Default, CC_Default);
    if (active && cursorRow >= 0) {
        MoveConsoleCursor(cursorRow, cursorColumn);
    } else {
        MoveConsoleCursor(layout.ButtonRow >= 0 ? layout.ButtonRow : 0, layout.Inside.Column);
    }
}

} // namespace

CBoxResult ShowFormBox(const CUnicodeString& text, const CArray<CFormBoxField>& fields, int formRows,
    const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CArray<CLineEditor> editors;
    for (int i = 0; i < fields.Size(); ++i) {
        editors.Add(CLineEditor(fields[i].Text, -1, fields[i].Hidden ? LE_Nothing : LE_Text));
        CKey home;
        home.Code = KC_Home;  // dialog's fields start with the cursor at their start
        editors[i].Apply(home);
    }
    // nextEditable answers 0 when no field can be edited, so the test below is what tells that
    // case apart.
    int focused = fields.IsEmpty() ? -1 : (editable(fields[0]) ? 0 : nextEditable(fields, 0, 1));
    if (focused >= 0 && !editable(fields[focused])) {
        focused = -1;  // nothing to edit: the buttons alone
    }
    const CPoint body(widestRow(fields), formRows > 0 ? formRows : lastRow(fields));
    CDialogScreen screen(TDialogCursor::InsertionPoint);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxFocus focus(options, focused >= 0 ? BF_InRing : BF_None);
    CBoxResult result;
    // No rows yet, so until a frame is drawn fieldPlace finds no place and a click hits nothing.
    CWindowRect bodyDrawn{0, 0, 0, 0};
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, body, options, screen.BeginFrame());
            drawBoxFrame(layout, options, focus, 0);
            bodyDrawn = layout.Body;
            drawForm(layout, fields, editors, focused, focus.BodyActive(), options.Look);
        },
        [&](const CKey& key) {
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            if (key.Code == KC_MouseReport) {
                // A click on a field gives it the focus and puts its cursor where it fell.
                int column = 0;
                const int clicked = fieldAtClick(key, fields, focused, bodyDrawn, column);
                if (clicked >= 0) {
                    focused = clicked;
                    focus.FocusBody();
                    editors[clicked].PlaceCursorAtColumn(column);
                }
                return false;
            }
            if (focus.BodyActive() && focused >= 0) {
                if (key.Code == KC_Up || key.Code == KC_Down) {
                    focused = nextEditable(fields, focused, key.Code == KC_Up ? -1 : 1);
                    return false;
                }
                // Ctrl+D is dropped whatever the field holds, so the editor does not see it.
                if (!(key.Code == KC_Control && key.Character == L'D')) {
                    editors[focused].Apply(fieldKey(key, options, editors[focused]));
                }
                return false;
            }
            return focus.TakeRest(key, ended, result.End) && ended;
        });
    // Filled whichever way the box ended, with one text for each field at the field's index.
    for (int i = 0; i < editors.Size(); ++i) {
        result.Keys.Add(editors[i].Text());
    }
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
