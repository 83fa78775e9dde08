// The form: a caption, the field list below it, and the keys on the last row.

#include "DialogSession.h"
#include "FieldList.h"
#include "Kestrum/Message.h"
#include "Menu.h"
#include "TextRows.h"
#include "Torvane/TaskDialogs.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_FORM_REQUIRED(L"MSG_TORVANE_FORM_REQUIRED");
const Kestrum::CMessage MSG_TORVANE_FORM_KEYS(L"MSG_TORVANE_FORM_KEYS");

constexpr int SmallestRows = 5;
constexpr int SmallestColumns = 8;

Kestrum::CArray<CFieldDefinition> definitionsOf(const Kestrum::CArray<CFormField>& fields)
{
    Kestrum::CArray<CFieldDefinition> definitions;
    for (int i = 0; i < fields.Size(); ++i) {
        CFieldDefinition definition;
        definition.Label = fields[i].Label;
        definition.Initial = fields[i].Default;
        definition.Echo = fields[i].Echo;
        definition.Required = fields[i].Required;
        definitions.Add(definition);
    }
    return definitions;
}

// Draws the frame; `area` says where the fields went (no rows when none did).
void drawFormFrame(CDialogScreen& screen, const Kestrum::CUnicodeString& caption, CFieldList& list, CFieldArea& area)
{
    area = CFieldArea();
    const CPoint size = screen.BeginFrame();
    if (size.y < SmallestRows || size.x < SmallestColumns) {
        MoveConsoleCursor(0, 0);
        return;
    }
    const int belowCaption = DrawCaption(caption, size);
    // The last row names the keys, or what keeps the form open.
    const int footerRow = size.y - 1;
    MoveConsoleCursor(footerRow, MenuLayout::EntryColumn);
    const bool refused = list.Missing() >= 0;
    WriteFitted((refused ? MSG_TORVANE_FORM_REQUIRED : MSG_TORVANE_FORM_KEYS).UnicodeStr(),
        size.x - MenuLayout::ColumnsBesidesLine);
    area.Top = belowCaption;
    area.Left = MenuLayout::EntryColumn;
    area.Rows = footerRow - 1 - area.Top;  // a blank row above the footer
    if (area.Rows < 1) {
        area.Rows = area.Top < footerRow ? 1 : 0;
    }
    area.Columns = size.x - MenuLayout::ColumnsBesidesLine;
    DrawFieldList(list, area);
}

} // namespace

CFormResult ShowForm(const Kestrum::CUnicodeString& caption, const Kestrum::CArray<CFormField>& fields,
    const CFormOptions& options)
{
    const CThemeScope theme(options.Theme);
    CFormResult result;
    if (fields.IsEmpty()) {
        return result;
    }
    CFieldList list(definitionsOf(fields), options.MaxCharacters);
    CDialogScreen screen(TDialogCursor::InsertionPoint, options.BracketedPaste, CPoint(SmallestColumns, SmallestRows));
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CFieldArea area;
    runKeyLoop(screen, keys, [&] { drawFormFrame(screen, caption, list, area); }, [&](const CKey& key) {
        if (key.Code == KC_MouseReport) {
            // A click focuses the field under it, and on its text places the cursor.
            if (IsLeftPress(key)) {
                const CFieldCell cell = FieldAtCell(list, area, key.Mouse.Row, key.Mouse.Column);
                list.ClickField(cell.Field, cell.Column);
            }
            return false;
        }
        if (EndsAnyDialog(key, result.Status)) {
            return true;
        }
        switch (list.Apply(key)) {
        case FL_Submitted:
            result.Status = DS_Chosen;
            result.Values = list.Values();
            return true;
        case FL_Cancelled:
            result.Status = DS_Cancelled;
            return true;
        case FL_Refused:
        case FL_Editing:
            break;
        }
        return false;
    });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
