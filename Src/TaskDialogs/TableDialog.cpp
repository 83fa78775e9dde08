// The table: a header fixed on top, rows read as the window needs them,
// columns by display width, scrolled sideways a column at a time.

#include <string>

#include "ColumnLayout.h"
#include "DialogSession.h"
#include "Kestrum/Message.h"
#include "Kestrum/String.h"
#include "Menu.h"
#include "RowFilter.h"
#include "TextRows.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/TaskDialogs.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_TABLE_ROW(L"MSG_TORVANE_TABLE_ROW");
const Kestrum::CMessage MSG_TORVANE_TABLE_OF(L"MSG_TORVANE_TABLE_OF");
const Kestrum::CMessage MSG_TORVANE_TABLE_KEYS(L"MSG_TORVANE_TABLE_KEYS");

constexpr int ColumnGap = 2;
constexpr int SmallestRows = 5;
constexpr int SmallestColumns = 8;

class CTableView {
public:
    CTableView(const Kestrum::CUnicodeString& caption, CTableRows& rows, const CTableOptions& options)
        : caption(caption), rows(rows), header(options.Header)
    {
        measure(header);
    }

    void Draw(CDialogScreen& screen)
    {
        const CPoint size = screen.BeginFrame();
        if (size.y < SmallestRows || size.x < SmallestColumns) {
            MoveConsoleCursor(0, 0);
            return;
        }
        int top = caption.IsEmpty() ? 0 : DrawCaption(caption, size);
        width = size.x - MenuLayout::ColumnsBesidesLine;
        footerRow = size.y - 1;
        const int headerRows = header.IsEmpty() ? 0 : 2;  // the header and its rule
        height = footerRow - top - headerRows > 1 ? footerRow - top - headerRows : 1;
        const int count = reach(first + height);
        shownCount = count;
        fitWindow(count);
        // The window's cells first: the columns are as wide as what they show.
        Kestrum::CArray<Kestrum::CArray<Kestrum::CUnicodeString>> shown;
        for (int index = first; index < first + height && index < count; ++index) {
            shown.Add(rows.Cells(rowOf(index)));
            measure(shown[shown.Size() - 1]);
        }
        SetConsoleColor(CC_Default, CC_Default);
        if (!header.IsEmpty()) {
            drawCells(top++, header, false);
            drawRule(top++);
        }
        rowsTop = top;
        for (int i = 0; i < height && top + i < footerRow; ++i) {
            if (i < shown.Size()) {
                drawCells(top + i, shown[i], first + i == selected);
            } else {
                MoveConsoleCursor(top + i, MenuLayout::EntryColumn);
                Write(Kestrum::CUnicodeString(L' ', width), false);
            }
        }
        MoveConsoleCursor(footerRow, MenuLayout::EntryColumn);
        if (filter.Active()) {
            WriteFitted(filter.View(width).Shown, width);
        } else {
            WriteFitted(footer(count), width);
        }
        MoveConsoleCursor(0, 0);
    }

    // False when the key ends the dialog; `chosen` then says whether with a row.
    bool Act(const CKey& key, bool& chosen)
    {
        if (key.Code == KC_MouseReport) {
            return actOnMouse(key, chosen);
        }
        if (filter.Active()) {
            const int row = reach(selected + 1) > selected ? rowOf(selected) : 0;
            switch (filter.Apply(key)) {
            case RF_Editing:
                selected = 0;  // the best match first
                fitWindow(reach(1));
                return true;
            case RF_Closed:
                selected = row;  // every row again, the selection kept
                fitWindow(reach(selected + 1));
                return true;
            case RF_Passed:
                break;
            }
        } else if (key.Code == KC_Character && key.Character == L'/' && key.Modifiers == KM_None) {
            openFilter();
            return true;
        }
        switch (key.Code) {
        case KC_Up:  // round the ends, as in the menu: the last row needs all of them read
            if (selected > 0) {
                --selected;
            } else {
                readAll();
                selected = reach(0) - 1;
            }
            break;
        case KC_Down:
            if (reach(selected + 2) > selected + 1) {
                ++selected;
            } else if (filter.Active() || rows.Complete()) {
                selected = 0;
            }
            break;
        case KC_PageUp:
            selected -= height;
            break;
        case KC_PageDown:
            selected += height;
            break;
        case KC_Home:
            selected = 0;
            break;
        case KC_End:
            readAll();
            selected = reach(0) - 1;
            break;
        case KC_Left:
            firstColumn = firstColumn > 0 ? firstColumn - 1 : 0;
            break;
        case KC_Right:
            firstColumn = firstColumn + 1 < widths.Size() ? firstColumn + 1 : firstColumn;
            break;
        case KC_Enter:
            if (reach(selected + 1) > selected && selected >= 0) {
                chosen = true;
                return false;
            }
            break;
        case KC_Escape:
            chosen = false;
            return false;
        default:
            break;
        }
        fitWindow(reach(selected + 1));
        return true;
    }

    // The row chosen, among all.
    int Chosen() { return rowOf(selected); }

    // What to wait on with the keys: the rows' input, while the window has
    // rows to fill and more may come, so that a producer's pause ends on
    // the screen, not at the next key.
    int Watched() const
    {
        return !filter.Active() && !rows.Complete() && shownCount < first + height ? rows.InputDescriptor() : -1;
    }

    // More rows came in: read those the window shows.
    void TakeRows() { rows.Reach(first + height); }

private:
    // A wheel turn scrolls three rows, stopping at the ends, the selection
    // kept in the window; a left click selects the row under it and a second
    // one on it soon after chooses it, as Enter. False when the dialog ends.
    bool actOnMouse(const CKey& key, bool& chosen)
    {
        if (filter.Active() && IsLeftPress(key) && key.Mouse.Row == footerRow) {
            filter.Click(key.Mouse.Column - MenuLayout::EntryColumn);  // on the query line
            return true;
        }
        const CMouseEvent& mouse = key.Mouse;
        if (IsWheelTurn(key)) {
            const int count = reach(first + height + MouseWheelStep);
            const int lastFirst = count > height ? count - height : 0;
            first += mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep;
            first = first > lastFirst ? lastFirst : (first < 0 ? 0 : first);
            selected = selected < first ? first : (selected >= first + height ? first + height - 1 : selected);
            return true;
        }
        const int index = first + (mouse.Row - rowsTop);
        if (!IsLeftPress(key) || mouse.Row < rowsTop || mouse.Row >= rowsTop + height || reach(index + 1) <= index) {
            return true;
        }
        selected = index;
        if (clicks.Press(index)) {
            chosen = true;
            return false;
        }
        return true;
    }

    // The rows (or, with the query line open, the matches) there are, reading up to `count` rows.
    int reach(int count) { return filter.Active() ? filter.Count() : rows.Reach(count); }
    int rowOf(int index) { return filter.Active() ? filter.RowAt(index) : index; }

    void readAll()
    {
        while (!rows.Complete()) {
            rows.Reach(rows.Reach(0) * 2 + 1024);
            if (rows.Stalled()) {
                break;  // a producer that pauses: the last row so far
            }
        }
    }

    // "/": every row read, their cells as the query's lines.
    void openFilter()
    {
        readAll();
        filter.Open(rows.Reach(0), [this](int row) {
            const Kestrum::CArray<Kestrum::CUnicodeString> cells = rows.Cells(row);
            Kestrum::CUnicodeString line;
            for (int i = 0; i < cells.Size(); ++i) {
                line += (i == 0 ? L"" : L"  ") + cells[i];
            }
            const Kestrum::CString utf8(line, Kestrum::CP_UTF8);
            return std::string(utf8.Ptr(), static_cast<std::size_t>(utf8.Length()));
        });
        selected = 0;
        first = 0;
    }

    void fitWindow(int count)
    {
        selected = selected >= count ? count - 1 : selected;
        selected = selected < 0 ? 0 : selected;
        if (selected < first) {
            first = selected;
        } else if (selected >= first + height) {
            first = selected - height + 1;
        }
    }

    void measure(const Kestrum::CArray<Kestrum::CUnicodeString>& cells)
    {
        for (int i = 0; i < cells.Size(); ++i) {
            if (i >= widths.Size()) {
                widths.Add(0);
            }
            const std::int64_t columns = DisplayWidth(cells[i]);
            const int capped = columns > 0x7fff ? 0x7fff : static_cast<int>(columns);
            widths[i] = capped > widths[i] ? capped : widths[i];
        }
    }

    // Columns as wide as their widest cell, none wider than the screen.
    Kestrum::CArray<int> shownWidths() const
    {
        Kestrum::CArray<int> shown = widths;
        for (int i = 0; i < shown.Size(); ++i) {
            shown[i] = shown[i] > width ? width : shown[i];
        }
        return shown;
    }

    void drawCells(int row, const Kestrum::CArray<Kestrum::CUnicodeString>& cells, bool highlighted)
    {
        MoveConsoleCursor(row, MenuLayout::EntryColumn);
        if (highlighted) {
            UseRoleColors(TR_Selection, CC_Black, CC_White);
        } else {
            SetConsoleColor(CC_Default, CC_Default);
        }
        const Kestrum::CArray<CColumnSlot> slots = LayOutColumns(shownWidths(), firstColumn, ColumnGap, width);
        int written = 0;
        for (int i = 0; i < slots.Size(); ++i) {
            const CColumnSlot& slot = slots[i];
            if (slot.Start > written) {
                Write(Kestrum::CUnicodeString(L' ', slot.Start - written), false);
            }
            const Kestrum::CUnicodeString cell = slot.Column < cells.Size() ? cells[slot.Column] : Kestrum::CUnicodeString();
            WriteFitted(cell, slot.Width);
            written = slot.Start + slot.Width;
        }
        if (written < width) {
            Write(Kestrum::CUnicodeString(L' ', width - written), false);
        }
        SetConsoleColor(CC_Default, CC_Default);
    }

    void drawRule(int row)
    {
        MoveConsoleCursor(row, MenuLayout::EntryColumn);
        const Kestrum::CArray<CColumnSlot> slots = LayOutColumns(shownWidths(), firstColumn, ColumnGap, width);
        Kestrum::CUnicodeString rule(L' ', width);
        for (int i = 0; i < slots.Size(); ++i) {
            for (int c = slots[i].Start; c < slots[i].Start + slots[i].Width; ++c) {
                rule.SetAt(c, L'-');
            }
        }
        Write(rule, false);
    }

    Kestrum::CUnicodeString footer(int count) const
    {
        const std::wstring row = std::to_wstring(count > 0 ? selected + 1 : 0);
        const std::wstring total = (rows.Complete() ? L"" : L">= ") + std::to_wstring(count);
        return MSG_TORVANE_TABLE_ROW.UnicodeStr() + L" " + row.c_str() + L" " + MSG_TORVANE_TABLE_OF.UnicodeStr() + L" "
            + total.c_str() + L"   " + MSG_TORVANE_TABLE_KEYS.UnicodeStr();
    }

    const Kestrum::CUnicodeString& caption;
    CTableRows& rows;
    Kestrum::CArray<Kestrum::CUnicodeString> header;
    Kestrum::CArray<int> widths;
    int width = 1;
    int height = 1;
    int first = 0;
    int selected = 0;
    int firstColumn = 0;
    int shownCount = 0;  // the rows there were when the frame was drawn
    int footerRow = -1;  // the query line's row at the last frame
    int rowsTop = 0;     // the screen row of the window's first row at the last frame
    CDoubleClick clicks;
    CRowFilter filter;
};

} // namespace

CTableResult ShowTable(const Kestrum::CUnicodeString& caption, CTableRows& rows, const CTableOptions& options)
{
    const CThemeScope theme(options.Theme);
    CTableView view(caption, rows, options);
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CTableResult result;
    runKeyLoop(screen, keys, [&] { view.Draw(screen); }, [&](const CKey& key) {
        if (EndsAnyDialog(key, result.Status)) {
            return true;
        }
        bool chosen = false;
        const bool goesOn = view.Act(key, chosen);
        if (rows.Failed()) {
            result.Status = DS_Failed;
            return true;
        }
        if (!goesOn) {
            result.Status = chosen ? DS_Chosen : DS_Cancelled;
            result.Row = chosen ? view.Chosen() : -1;
            return true;
        }
        return false;
    }, [&] { return view.Watched(); }, [&] {
        view.TakeRows();
        if (rows.Failed()) {
            result.Status = DS_Failed;
            return true;
        }
        return false;
    });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
