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

// dialog's lines of a text: each line feed ends one, the last one's too
// (no line follows it); the cursor moves as in dialog over them.
class CEditLines {
public:
    explicit CEditLines(const CUnicodeString& text) : text(text)
    {
        starts.Add(0);
        for (int i = 0; i + 1 < text.Length(); ++i) {
            if (text[i] == L'\n') {
                starts.Add(i + 1);
            }
        }
    }
    int LineOf(int index) const
    {
        int line = 0;
        while (line + 1 < starts.Size() && starts[line + 1] <= index) {
            ++line;
        }
        return line;
    }
    int Start(int line) const { return starts[line]; }
    // Where the line's text ends: at its line feed, or at the text's end.
    int End(int line) const
    {
        const int next = line + 1 < starts.Size() ? starts[line + 1] : text.Length();
        return next > starts[line] && text[next - 1] == L'\n' ? next - 1 : next;
    }
    // The cursor `by` lines on (back when negative), held to the lines: on
    // the same column where the line is that long, else at its start.
    int Moved(int cursor, int by) const
    {
        const int line = LineOf(cursor);
        const int column = cursor - starts[line];
        long long target = static_cast<long long>(line) + by;
        target = target < 0 ? 0 : (target >= starts.Size() ? starts.Size() - 1 : target);
        const int to = static_cast<int>(target);
        return Start(to) + (column <= End(to) - Start(to) ? column : 0);
    }

private:
    const CUnicodeString& text;
    CArray<int> starts;
};

// Takes a key the way dialog's edit box does where that differs from the
// editor's: lines end at their line feed (the cursor goes on neither past a
// line's end nor before its start with Left and Right), Up, Down and the
// page keys move by lines as CEditLines says, and Delete at a line's end
// erases the character before the cursor. False for the other keys.
bool takeLineKey(const CKey& key, CTextEditor& editor, int pageRows)
{
    const CUnicodeString text = editor.Text();
    const CEditLines lines(text);
    const int cursor = editor.Cursor();
    const int line = lines.LineOf(cursor);
    if (key.Modifiers != KM_None && key.Modifiers != KM_Shift) {
        return false;
    }
    switch (key.Code) {
    case KC_Left:
        return cursor <= lines.Start(line);
    case KC_Right:
        return cursor >= lines.End(line);
    case KC_Up:
    case KC_Down:
        editor.SetCursor(lines.Moved(cursor, key.Code == KC_Up ? -1 : 1));
        return true;
    case KC_PageUp:
    case KC_PageDown: {
        const int page = pageRows > 0 ? pageRows : 1;
        editor.SetCursor(lines.Moved(cursor, key.Code == KC_PageUp ? -page : page));
        return true;
    }
    case KC_Delete:
        if (cursor >= lines.End(line)) {
            CKey erasing = key;
            erasing.Code = KC_Backspace;
            editor.Apply(erasing);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The cursor held to dialog's lines: never after the line feed that ends the last.
void holdToLines(CTextEditor& editor)
{
    const CUnicodeString text = editor.Text();
    if (text.Length() > 0 && editor.Cursor() == text.Length() && text[text.Length() - 1] == L'\n') {
        editor.SetCursor(text.Length() - 1);
    }
}

} // namespace

CBoxResult ShowEditBox(const CUnicodeString& text, const CBoxOptions& options)
{
    CTextEditor editor(text, -1, true);
    CKey start;
    start.Code = KC_Home;
    start.Modifiers = KM_Control;  // dialog's edit box starts at the text's start
    editor.Apply(start);
    int pageRows = 1;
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
            pageRows = body.Rows;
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
                holdToLines(editor);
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
                    holdToLines(editor);
                }
                return false;
            }
            if (focus.BodyActive()) {
                if (!takeLineKey(key, editor, pageRows) && !(key.Code == KC_Control && key.Character == L'D')) {
                    editor.Apply(key);
                }
                holdToLines(editor);
                return false;
            }
            return focus.TakeRest(key, ended, result.End) && ended;
        });
    result.Text = editor.Text();
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
