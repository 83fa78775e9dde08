// The line input: the editor's state drawn in a one-row field below the caption.

#include <cstdio>

#include "DialogSession.h"
#include "LineEditor.h"
#include "Menu.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Bracketed paste for the life of the object, when asked for; off again on
// every way out.
class CBracketedPaste {
public:
    explicit CBracketedPaste(bool wanted) : on(wanted) { Apply(); }
    ~CBracketedPaste()
    {
        if (on) {
            std::fputs(ControlSequence::BracketedPasteOff, stdout);
        }
    }
    CBracketedPaste(const CBracketedPaste&) = delete;
    CBracketedPaste& operator=(const CBracketedPaste&) = delete;

    // Sets the mode (again: a stop and continue may have put the terminal back).
    void Apply()
    {
        if (on) {
            std::fputs(ControlSequence::BracketedPasteOn, stdout);
        }
    }

private:
    const bool on;
};

// The field: from the menu's entry column to the column before the last.
void drawLineFrame(CDialogScreen& screen, const CUnicodeString& caption, CLineEditor& editor)
{
    const CPoint size = screen.BeginFrame();
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    if (width < 1 || size.y < 4) {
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
    if (view.ShownColumns < width) {
        Write(CUnicodeString(L' ', width - view.ShownColumns), false);
    }
    MoveConsoleCursor(row, MenuLayout::EntryColumn + view.CursorColumn);
}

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
    CLineEditor editor(options.DefaultText, options.MaxCharacters, options.Echo);
    CDialogScreen screen;
    CBracketedPaste paste(options.BracketedPaste);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    for (;;) {
        if (keys.DrawNow()) {
            drawLineFrame(screen, caption, editor);
        }
        const CKey key = keys.Next();
        switch (key.Code) {
        case KC_TerminalChanged:
            screen.TerminalChanged();
            paste.Apply();
            continue;
        case KC_TimedOut:
            return resultOf(DS_TimedOut);
        case KC_EndOfInput:
            return resultOf(DS_InputEnded, editor.Text());
        default:
            break;
        }
        switch (editor.Apply(key)) {
        case LS_Accepted:
            return resultOf(DS_Chosen, editor.Text());
        case LS_Cancelled:
            return resultOf(DS_Cancelled);
        case LS_Editing:
            break;
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
