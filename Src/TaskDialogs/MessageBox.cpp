// The message: a text that wraps and scrolls, and one button that closes it.

#include "DialogSession.h"
#include "Kestrum/Message.h"
#include "Menu.h"
#include "TextRows.h"
#include "Torvane/TaskDialogs.h"
#include "Torvane/Theme.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_OK(L"MSG_TORVANE_OK");

constexpr int TextRow = MenuLayout::CaptionRow;
constexpr int TextColumn = MenuLayout::CaptionColumn;
constexpr int RowsBesidesText = 4;  // the blank top row, a blank row, the button's, a blank bottom row
constexpr int SmallestRows = 4;
constexpr int SmallestColumns = 6;

// The text's window: which rows show, kept as a value apart from the drawing.
struct CMessageWindow {
    int Top = 0;  // the first row of the text in view

    void Fit(int rowCount, int height)
    {
        const int lastTop = rowCount > height ? rowCount - height : 0;
        Top = Top > lastTop ? lastTop : Top < 0 ? 0 : Top;
    }
};

class CMessageBox {
public:
    CMessageBox(const Kestrum::CUnicodeString& message, const CMessageBoxOptions& options)
        : text(withoutCarriageReturns(message)), button(options.Button)
    {
    }

    void Draw(CDialogScreen& screen)
    {
        drawnButton.Row = -1;
        const CPoint size = screen.BeginFrame();
        if (size.y < SmallestRows || size.x < SmallestColumns) {
            MoveConsoleCursor(0, 0);
            return;
        }
        layOut(size);
        SetConsoleColor(CC_Default, CC_Default);
        const int shown = rows.Size() - window.Top < height ? rows.Size() - window.Top : height;
        for (int i = 0; i < shown; ++i) {
            MoveConsoleCursor(TextRow + i, TextColumn);
            WriteFitted(rows[window.Top + i], width);
        }
        CButtonRow buttons;
        buttons.Labels.Add(button.IsEmpty() ? MSG_TORVANE_OK.UnicodeStr() : button);
        buttons.Focused = 0;
        buttons.Style = BS_Bar;
        buttons.Gap = 0;  // below the text's start, as the yes/no answers
        CWindowLook look;
        look.TerminalColors = true;
        drawnButton = CDrawnButton{buttons, TextRow + shown + 1, size.x - TextColumn - 1};
        DrawButtons(buttons, drawnButton.Row, TextColumn, drawnButton.Columns, look);
        UseWindowColors(WP_Window, look);  // ends a negative image
        SetConsoleColor(CC_Default, CC_Default);
        MoveConsoleCursor(0, 0);
    }

    // True when the last frame drew the button on the cell of `mouse`.
    bool ButtonAtCell(const CMouseEvent& mouse) const
    {
        return drawnButton.Row >= 0
            && ButtonAt(drawnButton.Buttons, drawnButton.Row, TextColumn, drawnButton.Columns, mouse.Row, mouse.Column)
            == 0;
    }

    // False when the key closes the message.
    bool Scroll(const CKey& key)
    {
        switch (key.Code) {
        case KC_MouseReport:
            if (IsWheelTurn(key)) {
                window.Top += key.Mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep;
            }
            break;
        case KC_Up:
            --window.Top;
            break;
        case KC_Down:
            ++window.Top;
            break;
        case KC_PageUp:
            window.Top -= height;
            break;
        case KC_PageDown:
            window.Top += height;
            break;
        case KC_Home:
            window.Top = 0;
            break;
        case KC_End:
            window.Top = rows.Size();
            break;
        default:
            break;
        }
        window.Fit(rows.Size(), height);
        return true;
    }

private:
    void layOut(const CPoint& size)
    {
        const int newWidth = size.x - 2 * TextColumn > 0 ? size.x - 2 * TextColumn : 1;
        if (newWidth != width) {
            width = newWidth;
            rows = WrapText(text, width);
        }
        height = size.y - RowsBesidesText > 0 ? size.y - RowsBesidesText : 0;
        window.Fit(rows.Size(), height);
    }

    // A carriage return would send the cursor back over the row: CR LF is a
    // line end, a lone one is dropped.
    static Kestrum::CUnicodeString withoutCarriageReturns(const Kestrum::CUnicodeString& message)
    {
        if (message.Find(L'\r') < 0) {
            return message;
        }
        Kestrum::CUnicodeString kept;
        for (int i = 0; i < message.Length(); ++i) {
            if (message[i] != L'\r') {
                kept += message[i];
            }
        }
        return kept;
    }

    const Kestrum::CUnicodeString text;
    Kestrum::CUnicodeString button;
    Kestrum::CArray<Kestrum::CUnicodeString> rows;
    int width = 0;
    int height = 1;
    CMessageWindow window;
    struct CDrawnButton {
        CButtonRow Buttons;
        int Row = -1;  // -1: no frame drew it
        int Columns = 0;
    } drawnButton;
};

} // namespace

TDialogStatus ShowMessageBox(const Kestrum::CUnicodeString& text, const CMessageBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CMessageBox box(text, options);
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    TDialogStatus status = DS_Failed;
    runKeyLoop(screen, keys, [&] { box.Draw(screen); }, [&](const CKey& key) {
        if (EndsAnyDialog(key, status)) {
            return true;
        }
        switch (key.Code) {
        case KC_Enter:
        case KC_Escape:
            status = DS_Chosen;
            return true;
        case KC_Character:
            if (key.Character == L' ' && key.Modifiers == KM_None) {
                status = DS_Chosen;
                return true;
            }
            return false;
        case KC_MouseReport:
            if (IsLeftPress(key) && box.ButtonAtCell(key.Mouse)) {
                status = DS_Chosen;  // the button pressed
                return true;
            }
            return !box.Scroll(key);
        default:
            return !box.Scroll(key);
        }
    });
    return status;
}

TDialogStatus ShowInfo(const Kestrum::CUnicodeString& text)
{
    Write(text, true);
    return DS_Chosen;
}

} // namespace ConsoleTools
} // namespace Torvane
