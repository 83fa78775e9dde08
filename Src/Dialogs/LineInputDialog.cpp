// The line input: the editor's state drawn in a one-row field below the caption.

#include "DialogSession.h"
#include "LineEditor.h"
#include "Menu.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// The field: from the menu's entry column to the column before the last.
void drawLineFrame(CDialogScreen& screen, const CUnicodeString& caption, CLineEditor& editor)
{
    const CPoint size = screen.BeginFrame();
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    if (width < 1 || size.y <= MenuLayout::FirstEntryRow) {  // no column, or no row below the caption
        // Nothing is drawn, but the key loop goes on, so typing still reaches the editor and shows
        // once the terminal is large enough.
        MoveConsoleCursor(0, 0);
        return;
    }
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(MenuLayout::CaptionRow, MenuLayout::CaptionColumn);
    Write(caption, false);
    const int row = RowBelowCaption(caption, size);
    const CLineView view = editor.View(width);
    MoveConsoleCursor(row, MenuLayout::EntryColumn);
    Write(view.Shown, false);
    // BeginFrame seldom clears, so blanks must cover what a longer text left in the field: 12
    // columns shown in a field of 20 are followed by 8 spaces.
    if (view.ShownColumns < width) {
        Write(CUnicodeString(L' ', width - view.ShownColumns), false);
    }
    // Comes last, because each write above moves the cursor away from the editing position.
    MoveConsoleCursor(row, MenuLayout::EntryColumn + view.CursorColumn);
}

// Without a `line` the result carries empty text, as for a cancelled or timed-out input.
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
    // Lives outside the loop, as the text and cursor must last from one frame to the next; both
    // lambdas below share it by reference.
    CLineEditor editor(options.DefaultText, options.MaxCharacters, options.Echo);
    CDialogScreen screen(options.BracketedPaste);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CLineInputResult result;
    runKeyLoop(screen, keys, [&] { drawLineFrame(screen, caption, editor); }, [&](const CKey& key) {
        switch (key.Code) {
        case KC_TimedOut:
            result = resultOf(DS_TimedOut);
            return true;
        case KC_EndOfInput:
            // The text typed so far is returned with the status, unlike on a timeout, which drops
            // it.
            result = resultOf(DS_InputEnded, editor.Text());
            return true;
        default:
            break;
        }
        // Every key but those two goes to the editor, whose state decides whether the loop ends.
        switch (editor.Apply(key)) {
        case LS_Accepted:
            result = resultOf(DS_Chosen, editor.Text());
            return true;
        case LS_Cancelled:
            result = resultOf(DS_Cancelled);
            return true;
        case LS_Ended:
            // The same status as for KC_EndOfInput above, but with an empty line.
            result = resultOf(DS_InputEnded);
            return true;
        case LS_Editing:
            break;
        }
        return false;
    });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
