// The box of a text to edit (dialog's edit box), on the write dialog's editor.

#include "BoxLayout.h"
#include "DialogSession.h"
#include "TextEditor.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/InertText.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// The one cell a control of the text shows as, so that the editor's columns
// (a control takes one) hold and the terminal gets no control: its picture
// (U+2400 on) with Unicode lines, else a tab a space and any other "?".
wchar_t controlCell(wchar_t character, bool unicode)
{
    if (!unicode) {
        return character == L'\t' ? L' ' : L'?';
    }
    if (character < 0x20) {
        return static_cast<wchar_t>(0x2400 + character);
    }
    return character == 0x7f ? L'\x2421' : L'\xfffd';
}

// Row `row` of the editor's text as shown, without the line feed that ends it.
CUnicodeString rowText(const CUnicodeString& text, const CMenuRow& row, bool unicode)
{
    int end = row.End;
    while (end > row.Start && text[end - 1] == L'\n') {
        --end;
    }
    CUnicodeString shown = text.Mid(row.Start, end - row.Start);
    for (int i = 0; i < shown.Length(); ++i) {
        if (IsControlCharacter(shown[i])) {
            shown.SetAt(i, controlCell(shown[i], unicode));
        }
    }
    return shown;
}

} // namespace

CBoxResult ShowEditBox(const CUnicodeString& text, const CBoxOptions& options)
{
    CTextEditor editor(text, -1, true);
    CKey start;
    start.Code = KC_Home;
    start.Modifiers = KM_Control;  // dialog's edit box starts at the text's start
    editor.Apply(start);
    CDialogScreen screen(TDialogCursor::InsertionPoint);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxFocus focus(options, BF_InRing);
    CBoxResult result;
    CWindowRect bodyDrawn{0, 0, 0, 0};
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(CUnicodeString(), CPoint(40, -1), options, screen.BeginFrame());
            drawBoxFrame(layout, options, focus, 0);
            const CWindowRect& body = layout.Body;
            bodyDrawn = body;
            if (body.Rows <= 0 || body.Columns <= 0) {
                SetConsoleColor(CC_Default, CC_Default);
                MoveConsoleCursor(0, 0);
                return;
            }
            editor.SetSize(body.Columns, body.Rows);
            const CArray<CMenuRow>& rows = editor.Rows();
            const CUnicodeString shown = editor.Text();
            const int first = editor.FirstShownRow();
            UseWindowColors(WP_Field, options.Look);
            for (int row = 0; row < body.Rows; ++row) {
                MoveConsoleCursor(body.Row + row, body.Column);
                Write(CUnicodeString(L' ', body.Columns), false);
                if (first + row < rows.Size()) {
                    DrawTextCut(body.Row + row, body.Column, rowText(shown, rows[first + row], options.Look.UnicodeLines), body.Columns);
                }
            }
            UseWindowColors(WP_Window, options.Look);
            SetConsoleColor(CC_Default, CC_Default);
            if (focus.BodyActive()) {
                MoveConsoleCursor(body.Row + editor.CursorRow() - first, body.Column + editor.CursorColumn());
            } else {
                MoveConsoleCursor(layout.ButtonRow >= 0 ? layout.ButtonRow : 0, layout.Inside.Column);
            }
        },
        [&](const CKey& key) {
            bool ended = false;
            // Enter in the text starts a new line; Ctrl-D submits nothing here: there are buttons for that.
            if (focus.BodyActive() && key.Code == KC_Enter) {
                editor.Apply(key);
                return false;
            }
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            if (key.Code == KC_MouseReport) {
                // A click on the text gives it the focus and puts the cursor where it fell.
                const CMouseEvent& mouse = key.Mouse;
                if (IsLeftPress(key) && mouse.Row >= bodyDrawn.Row && mouse.Row < bodyDrawn.Row + bodyDrawn.Rows
                    && mouse.Column >= bodyDrawn.Column && mouse.Column < bodyDrawn.Column + bodyDrawn.Columns) {
                    focus.FocusBody();
                    editor.PlaceCursorAt(mouse.Row - bodyDrawn.Row, mouse.Column - bodyDrawn.Column);
                }
                return false;
            }
            if (focus.BodyActive()) {
                // As in dialog, Up on the first row and Down on the last leave the cursor where it is.
                const bool pastEnd = (key.Code == KC_Up && editor.CursorRow() == 0)
                    || (key.Code == KC_Down && editor.CursorRow() + 1 >= editor.Rows().Size());
                if (!pastEnd && !(key.Code == KC_Control && key.Character == L'D')) {
                    editor.Apply(key);
                }
                return false;
            }
            return focus.TakeRest(key, ended, result.End) && ended;
        });
    result.Text = editor.Text();
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
