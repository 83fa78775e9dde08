// The box of a line to type.

#include "BoxLayout.h"
#include "DialogSession.h"
#include "FieldKeys.h"
#include "LineEditor.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

// Shows one line to type in and returns its text, whichever way the box ended. The frame callback
// lays out the box and stores where the field went; the key callback tests clicks against that
// place. While the field has the focus, keys go to the editor, except those the focus object takes
// first and Tab, which is left to TakeRest.
CBoxResult ShowInputBox(const CUnicodeString& text, const CInputBoxOptions& input, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CDialogScreen screen(TDialogCursor::InsertionPoint);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxFocus focus(options, BF_InRing);
    CLineEditor editor(input.InitialText, input.MaxCharacters, input.Echo);
    CBoxResult result;
    CWindowRect field{0, 0, 0, 0};  // where the last frame drew the field
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, CPoint(20, 1), options, screen.BeginFrame());
            drawBoxFrame(layout, options, focus, 0);
            // Stored before the early return, so a body with no rows also makes the click test
            // below fail.
            field = layout.Body;
            if (layout.Body.Rows == 0) {
                SetConsoleColor(CC_Default, CC_Default);
                MoveConsoleCursor(0, 0);
                return;
            }
            const CLineView view = editor.View(layout.Body.Columns);
            UseWindowColors(WP_Field, options.Look);
            MoveConsoleCursor(layout.Body.Row, layout.Body.Column);
            // The whole field is painted first, as the text may be shorter than it.
            Write(CUnicodeString(L' ', layout.Body.Columns), false);
            DrawTextCut(layout.Body.Row, layout.Body.Column, view.Shown, layout.Body.Columns);
            UseWindowColors(WP_Window, options.Look);
            SetConsoleColor(CC_Default, CC_Default);
            if (focus.BodyActive()) {
                // Set last, after all drawing, because writing text moves the cursor.
                MoveConsoleCursor(layout.Body.Row, layout.Body.Column + view.CursorColumn);
            } else {
                MoveConsoleCursor(layout.ButtonRow >= 0 ? layout.ButtonRow : 0, layout.Inside.Column);
            }
        },
        [&](const CKey& key) {
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            if (key.Code == KC_MouseReport) {
                // A click on the field gives it the focus and puts the cursor where it fell.
                const CMouseEvent& mouse = key.Mouse;
                // The left edge counts as inside and the right does not: a field at column 5 with
                // 20 columns takes 5 to 24.
                if (IsLeftPress(key) && field.Rows > 0 && mouse.Row == field.Row && mouse.Column >= field.Column
                    && mouse.Column < field.Column + field.Columns) {
                    focus.FocusBody();
                    editor.PlaceCursorAtColumn(mouse.Column - field.Column);
                }
                return false;
            }
            if (focus.BodyActive() && key.Code != KC_Tab) {
                const CKey edited = key;
                // Ctrl+D is swallowed only on an empty line; with text in it the key goes to the
                // editor.
                if (edited.Code == KC_Control && edited.Character == L'D' && editor.Length() == 0) {
                    return false;  // not the end of input here: there are buttons for that
                }
                editor.Apply(fieldKey(edited, options, editor));
                return false;
            }
            return focus.TakeRest(key, ended, result.End) && ended;
        });
    result.Text = editor.Text();
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
