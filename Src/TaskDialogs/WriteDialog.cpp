// The text of several lines: the caption, the rows of the text, and the keys
// or the question about discarding the changes on the last row.

#include "DialogSession.h"
#include "Kestrum/Message.h"
#include "Menu.h"
#include "TextEditor.h"
#include "TextRows.h"
#include "Torvane/TaskDialogs.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Runs the dialog for a text of several lines: each frame is drawn from the editor's state, and
// each key goes to the editor or answers the question about discarding changes. Drawing also gives
// the editor its size and records where the text begins on the screen, which the key handler needs
// to place clicks. The dialog ends on submitting, on cancelling, or on a key that ends any dialog;
// only submitting returns the text.
const Kestrum::CMessage MSG_TORVANE_WRITE_KEYS(L"MSG_TORVANE_WRITE_KEYS");
const Kestrum::CMessage MSG_TORVANE_WRITE_DISCARD(L"MSG_TORVANE_WRITE_DISCARD");

constexpr int SmallestRows = 5;
constexpr int SmallestColumns = 8;

// Draws the frame; `textTop` is the screen row of the window's first row
// of text (-1 while the screen is too small for one).
void drawWriteFrame(CDialogScreen& screen, const Kestrum::CUnicodeString& caption, CTextEditor& editor, bool asking,
    int& textTop)
{
    // Cleared before the size test, so that clicks are ignored while no text is drawn.
    textTop = -1;
    const CPoint size = screen.BeginFrame();
    if (size.y < SmallestRows || size.x < SmallestColumns) {
        MoveConsoleCursor(0, 0);
        return;
    }
    const int top = DrawCaption(caption, size);
    textTop = top;
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    const int footerRow = size.y - 1;
    MoveConsoleCursor(footerRow, MenuLayout::EntryColumn);
    WriteFitted((asking ? MSG_TORVANE_WRITE_DISCARD : MSG_TORVANE_WRITE_KEYS).UnicodeStr(), width);
    // On a screen of 24 rows with `top` at 2 the footer is row 23 and the height 20: text on rows
    // 2 to 21, row 22 blank.
    int height = footerRow - 1 - top;  // a blank row above the footer
    height = height < 1 ? 1 : height;
    // Must come before the rows and the first shown row are asked for, since both depend on the
    // size.
    editor.SetSize(width, height);
    const Kestrum::CArray<CMenuRow>& rows = editor.Rows();
    const Kestrum::CUnicodeString text = editor.Text();
    const int first = editor.FirstShownRow();
    // The second test matters when the height was raised to 1: it keeps the text from being
    // written over the footer.
    for (int i = 0; i < height && top + i < footerRow; ++i) {
        MoveConsoleCursor(top + i, MenuLayout::EntryColumn);
        if (first + i < rows.Size()) {
            WriteRowPadded(text, rows[first + i], width);
        } else {
            Write(Kestrum::CUnicodeString(L' ', width), false);
        }
    }
    if (asking) {
        MoveConsoleCursor(footerRow, MenuLayout::EntryColumn);
    } else {
        // FirstShownRow() has just moved the window to hold the cursor's row, so the difference
        // from `first` lies within it.
        MoveConsoleCursor(top + editor.CursorRow() - first, MenuLayout::EntryColumn + editor.CursorColumn());
    }
}

CTextEditorResult resultOf(TDialogStatus status, const Kestrum::CUnicodeString& text = Kestrum::CUnicodeString())
{
    CTextEditorResult result;
    result.Status = status;
    result.Text = text;
    return result;
}

bool confirmsDiscard(const CKey& key)
{
    // Escape confirms too, so pressing it twice leaves a changed text.
    return key.Code == KC_Escape
        || (key.Code == KC_Character && key.Modifiers == KM_None && (key.Character == L'y' || key.Character == L'Y'));
}

} // namespace

CTextEditorResult ShowTextEditor(const Kestrum::CUnicodeString& caption, const CTextEditorOptions& options)
{
    const CThemeScope theme(options.Theme);
    CTextEditor editor(options.DefaultText, options.MaxCharacters);
    CDialogScreen screen(TDialogCursor::InsertionPoint, options.BracketedPaste);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    keys.TurnWheelIntoArrows();
    CTextEditorResult result;
    bool asking = false;
    int textTop = -1;
    runKeyLoop(screen, keys, [&] { drawWriteFrame(screen, caption, editor, asking, textTop); }, [&](const CKey& key) {
        // While the question is open, a mouse report skips this branch and is handled below like a
        // key.
        if (key.Code == KC_MouseReport && !asking) {
            // A click on the text puts the cursor where it fell; other reports do nothing.
            if (IsLeftPress(key) && textTop >= 0 && key.Mouse.Row >= textTop
                && key.Mouse.Row < GetConsoleSize().y - 2 && key.Mouse.Column >= MenuLayout::EntryColumn) {
                editor.PlaceCursorAt(key.Mouse.Row - textTop, key.Mouse.Column - MenuLayout::EntryColumn);
            }
            return false;
        }
        TDialogStatus ended = DS_Chosen;
        // Tested ahead of the question and the editor, so such a key ends the dialog in either
        // state, and without the text.
        if (EndsAnyDialog(key, ended)) {
            result = resultOf(ended);
            return true;
        }
        if (asking) {
            // Cleared before the answer is looked at: one key settles the question, and one that
            // does not confirm never reaches the text.
            asking = false;
            if (confirmsDiscard(key)) {
                result = resultOf(DS_Cancelled);
                return true;
            }
            return false;  // the key only closes the question
        }
        switch (editor.Apply(key)) {
        case TE_Submitted:
            result = resultOf(DS_Chosen, editor.Text());
            return true;
        case TE_Escape:
            // With nothing to lose there is no question, and the first Escape cancels.
            if (!editor.Changed()) {
                result = resultOf(DS_Cancelled);
                return true;
            }
            asking = true;
            return false;
        case TE_Editing:
            break;
        }
        return false;
    });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
