// The line input: the editor's state drawn in a one-row field below the caption.

#include "DialogSession.h"
#include "LineEditor.h"
#include "Menu.h"
#include <cstdio>

#include "Kestrum/Message.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/LineInput.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Asks for one line of text in a dialog and returns how it ended together with the text.
// ShowLineInput sets up the theme, editor, screen and key source, then hands runKeyLoop two
// callbacks: one draws a frame from the editor's state, the other feeds keys to the editor and
// returns true once the result is set. The callbacks share the editor and the field's row, which
// each frame records so that a later click can be checked against it.
const Kestrum::CMessage MSG_TORVANE_HISTORY_SEARCH(L"MSG_TORVANE_HISTORY_SEARCH");
const Kestrum::CMessage MSG_TORVANE_HISTORY_SEARCH_FAILED(L"MSG_TORVANE_HISTORY_SEARCH_FAILED");

// Ctrl-R's query on the row below the field, cut at the screen's edge; a
// blank row when no search runs, so that the last one does not stay.
void drawSearchRow(const CLineEditor& editor, int row, int width)
{
    CUnicodeString shown;
    if (editor.Searching()) {
        shown = (editor.SearchFailed() ? MSG_TORVANE_HISTORY_SEARCH_FAILED : MSG_TORVANE_HISTORY_SEARCH).UnicodeStr();
        shown += editor.SearchQuery();
    }
    CUnicodeString fitted;
    int columns = 0;
    for (int i = 0; i < shown.Length(); ++i) {
        const int characterColumns = CharacterWidth(shown[i]);
        // A wide character is never split: with width 10 and 9 columns used, a two-column
        // character ends the loop and the padding below fills the one column left.
        if (columns + characterColumns > width) {
            break;
        }
        fitted += shown[i];
        columns += characterColumns;
    }
    MoveConsoleCursor(row, MenuLayout::EntryColumn);
    Write(fitted, false);
    if (columns < width) {
        Write(CUnicodeString(L' ', width - columns), false);
    }
}

// The field: from the menu's entry column to the column before the last,
// on `fieldRow` (-1 while none is drawn), where a click places the cursor.
void drawLineFrame(CDialogScreen& screen, const CUnicodeString& caption, CLineEditor& editor, int& fieldRow)
{
    // Cleared before the size check, so that a frame that returns early leaves no row for a click
    // to match.
    fieldRow = -1;
    const CPoint size = screen.BeginFrame();
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    if (TooSmallForDialog(size)) {  // shrunk since the key loop looked
        MoveConsoleCursor(0, 0);
        return;
    }
    const int row = DrawCaption(caption, size);
    const CLineView view = editor.View(width);
    fieldRow = row;
    MoveConsoleCursor(row, MenuLayout::EntryColumn);
    Write(view.Shown, false);
    if (view.ShownColumns < width) {
        Write(CUnicodeString(L' ', width - view.ShownColumns), false);
    }
    // When the field is on the screen's last row there is no room for the query, and the search
    // shows only in the field.
    if (row + 1 < size.y) {
        drawSearchRow(editor, row + 1, width);
    }
    // Must come last: drawing the search row moves the cursor away from the insertion point.
    MoveConsoleCursor(row, MenuLayout::EntryColumn + view.CursorColumn);
}

// Without `line` the result carries an empty text, as for a timeout or a cancel.
CLineInputResult resultOf(TDialogStatus status, const CUnicodeString& line = CUnicodeString())
{
    CLineInputResult result;
    result.Status = status;
    result.Line = line;
    return result;
}

} // namespace

CLineInputResult ShowLineInput(const CUnicodeString& caption, const CLineInputOptions& options)
{
    const CThemeScope theme(options.Theme);
    CLineEditor editor(options.DefaultText, options.MaxCharacters, options.Echo, &options.History);
    CDialogScreen screen(TDialogCursor::InsertionPoint, options.BracketedPaste);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CLineInputResult result;
    int fieldRow = -1;
    runKeyLoop(screen, keys, [&] { drawLineFrame(screen, caption, editor, fieldRow); }, [&](const CKey& key) {
        if (key.Code == KC_MouseReport) {
            // Presses left of the field are ignored, so the column handed to the editor is never
            // negative.
            if (IsLeftPress(key) && key.Mouse.Row == fieldRow && key.Mouse.Column >= MenuLayout::EntryColumn) {
                editor.PlaceCursorAtColumn(key.Mouse.Column - MenuLayout::EntryColumn);
            }
            return false;
        }
        switch (key.Code) {
        case KC_TimedOut:
            result = resultOf(DS_TimedOut);
            return true;
        case KC_EndOfInput:
            // Keeps what was typed so far, unlike ED_Ended below, which reports the same status
            // with an empty line.
            result = resultOf(DS_InputEnded, editor.Text());
            return true;
        default:
            break;
        }
        const TLineEditStep step = editor.Apply(key);
        // The bell does not end the dialog; the step alone decides that.
        if (editor.KeyRefused() && options.Bell) {
            std::fputs(ControlSequence::Bell, stdout);
        }
        switch (step) {
        case ED_Accepted:
            result = resultOf(DS_Chosen, editor.Text());
            return true;
        case ED_Cancelled:
            result = resultOf(DS_Cancelled);
            return true;
        case ED_Ended:
            result = resultOf(DS_InputEnded);
            return true;
        case ED_Editing:
            break;
        }
        return false;
    });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
