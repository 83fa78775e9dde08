// The form's fields: the focus, the submit rules and the window over them.

#include "FieldList.h"

#include "Columns.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

bool isPlain(const CKey& key)
{
    return key.Modifiers == KM_None;
}

} // namespace

// Editors are added in the order of the definitions, so one index means the same field in both
// arrays; submit and the drawing rely on that.
CFieldList::CFieldList(const Kestrum::CArray<CFieldDefinition>& fields, int maxCharacters) : definitions(fields)
{
    for (int i = 0; i < fields.Size(); ++i) {
        editors.Add(CLineEditor(fields[i].Initial, maxCharacters, fields[i].Echo));
    }
}

// Adding `count` keeps the left side of the remainder from going negative: with 3 fields, a step
// of -1 from field 0 gives (0 - 1 + 3) % 3 = 2.
void CFieldList::moveFocus(int step)
{
    const int count = editors.Size();
    if (count > 0) {
        focus = (focus + step + count) % count;
    }
}

// Checks the fields in order and stops at the first required one without text. Moving the focus
// there also makes the next FirstShown bring it into view. Length is all that counts, so a field
// holding only spaces passes.
TFieldListStep CFieldList::submit()
{
    for (int i = 0; i < editors.Size(); ++i) {
        if (definitions[i].Required && editors[i].Length() == 0) {
            missing = i;
            focus = i;
            return FL_Refused;
        }
    }
    missing = -1;
    return FL_Submitted;
}

TFieldListStep CFieldList::Apply(const CKey& key)
{
    // An empty list has no focused editor to index, so the keys are settled before
    // `editors[focus]` is reached.
    if (editors.IsEmpty()) {
        return key.Code == KC_Escape ? FL_Cancelled : key.Code == KC_Enter ? FL_Submitted : FL_Editing;
    }
    CLineEditor& editor = editors[focus];
    if (editor.InPaste()) {
        editor.Apply(key);  // a pasted line feed or tab is text, never a move
        return FL_Editing;
    }
    switch (key.Code) {
    case KC_Tab:
        moveFocus((key.Modifiers & KM_Shift) != 0 ? -1 : 1);
        return FL_Editing;
    case KC_Down:
        moveFocus(1);
        return FL_Editing;
    case KC_Up:
        moveFocus(-1);
        return FL_Editing;
    case KC_Enter:
        // Unlike Tab, Enter does not wrap: with 3 fields it moves on from 0 and 1, and on field 2
        // it submits.
        if (focus + 1 < editors.Size()) {
            moveFocus(1);
            return FL_Editing;
        }
        return submit();
    case KC_Escape:
        return FL_Cancelled;
    case KC_Control:
        // With a modifier set, or with another character, the key falls through to the editor
        // below.
        if (key.Character == L'D' && isPlain(key)) {
            return submit();
        }
        break;
    default:
        break;
    }
    editor.Apply(key);
    // The mark goes once the missing field has text again; typing in another field leaves it.
    // `missing` at -1 cannot equal the focus, which is never negative.
    if (missing == focus && editor.Length() > 0) {
        missing = -1;
    }
    return FL_Editing;
}

Kestrum::CArray<Kestrum::CUnicodeString> CFieldList::Values() const
{
    Kestrum::CArray<Kestrum::CUnicodeString> values;
    for (int i = 0; i < editors.Size(); ++i) {
        values.Add(editors[i].Text());
    }
    return values;
}

int CFieldList::LabelColumns() const
{
    std::int64_t widest = 0;
    for (int i = 0; i < definitions.Size(); ++i) {
        const std::int64_t columns = DisplayWidth(definitions[i].Label);
        widest = columns > widest ? columns : widest;
    }
    return widest > 0x7fffffff ? 0x7fffffff : static_cast<int>(widest);
}

// `first` is kept between calls, so the window moves only when it must. With height 5 and first 0,
// focus 7 gives 7 - 5 + 1 = 3, which shows fields 3 to 7. Repeating the call with the same focus
// and height returns the same value.
int CFieldList::FirstShown(int height)
{
    if (height <= 0) {
        return focus;
    }
    if (focus < first) {
        first = focus;
    } else if (focus >= first + height) {
        first = focus - height + 1;
    }
    // Matters when the window grows: with 8 fields, first 5 and a new height of 6, first drops to
    // 2. The focus stays in view, since the window then ends on the last field.
    const int lastFirst = editors.Size() > height ? editors.Size() - height : 0;
    first = first > lastFirst ? lastFirst : first;  // no blank rows below while fields are above
    return first;
}

void CFieldList::ClickField(int index, int column)
{
    if (index < 0 || index >= editors.Size()) {
        return;
    }
    focus = index;
    if (column >= 0) {
        editors[index].PlaceCursorAtColumn(column);
    }
}

namespace {

constexpr int MarkColumns = 2;  // "* " before the missing field's label, blanks before the others

// The screen column where the fields' texts begin in `area`; -1 when the
// area is too small to draw any.
int fieldColumnIn(const CFieldList& list, const CFieldArea& area)
{
    if (area.Rows <= 0 || area.Columns <= MarkColumns + 1) {
        return -1;
    }
    // In an area 40 wide at Left 0, labels of 10 columns put the texts at 0 + 2 + 10 + 1 = 13, the
    // 1 being the space after the label.
    int labelColumns = list.LabelColumns();
    const int room = area.Columns - MarkColumns;
    if (labelColumns > room / 2) {
        labelColumns = room / 2;  // the fields keep at least half of the row
    }
    return area.Left + MarkColumns + labelColumns + 1;
}

// A label cut to `width` columns and padded to it.
void writeLabel(const Kestrum::CUnicodeString& label, int width)
{
    const CColumnFit fit = fitToColumns(label.Ptr(), label.Length(), width, false);
    Write(label.Left(fit.KeptEnd), false);
    Write(Kestrum::CUnicodeString(L'.', fit.EllipsisLength) + Kestrum::CUnicodeString(L' ', fit.FillColumns), false);
}

} // namespace

// Calls FirstShown, which may move the list's window, hence the non-const list. Each row is
// painted across the full area, so what an earlier frame left there is overwritten.
void DrawFieldList(CFieldList& list, const CFieldArea& area)
{
    const int fieldColumn = fieldColumnIn(list, area);
    if (fieldColumn < 0) {
        MoveConsoleCursor(area.Top, area.Left);
        return;
    }
    // Undoes the sum in fieldColumnIn to get the label width after any cut: a field column of 13
    // at Left 0 gives 13 - 1 - 2 - 0 = 10, and in 40 columns the field is 27 wide.
    const int labelColumns = fieldColumn - 1 - MarkColumns - area.Left;
    const int fieldWidth = area.Left + area.Columns - fieldColumn;
    const int first = list.FirstShown(area.Rows);
    int cursorRow = -1;
    int cursorColumn = 0;
    for (int row = 0; row < area.Rows; ++row) {
        const int index = first + row;
        // The row before ended in the field colours; without this reset they would run into this
        // row's mark and label, or into a blank row.
        SetConsoleColor(CC_Default, CC_Default);
        MoveConsoleCursor(area.Top + row, area.Left);
        if (index >= list.Count()) {
            Write(Kestrum::CUnicodeString(L' ', area.Columns), false);
            continue;
        }
        // When the theme takes the error role, only the star gets its colours, and the blank after
        // it is written in the defaults again.
        if (index == list.Missing() && ThemeTakesRole(TR_Error)) {
            UseRoleColors(TR_Error, CC_Default, CC_Default);
            Write(L"*", false);
            SetConsoleColor(CC_Default, CC_Default);
            Write(L" ", false);
        } else {
            Write(index == list.Missing() ? L"* " : L"  ", false);
        }
        writeLabel(list.Definition(index).Label, labelColumns);
        Write(L" ", false);
        const CLineView view = list.Editor(index).View(fieldWidth);
        UseRoleColors(TR_Field, CC_Black, CC_White);
        Write(view.Shown, false);
        if (view.ShownColumns < fieldWidth) {
            Write(Kestrum::CUnicodeString(L' ', fieldWidth - view.ShownColumns), false);
        }
        // The position is only noted here, because writing the rows below moves the cursor away;
        // it is set after the loop.
        if (index == list.Focus()) {
            cursorRow = area.Top + row;
            cursorColumn = fieldColumn + view.CursorColumn;
        }
    }
    SetConsoleColor(CC_Default, CC_Default);
    if (cursorRow >= 0) {
        MoveConsoleCursor(cursorRow, cursorColumn);
    } else {
        MoveConsoleCursor(area.Top, area.Left);
    }
}

// Finds the field through the same fieldColumnIn and FirstShown as the drawing, so it matches the
// screen while the list's focus and the area are unchanged since then. With Top 5 and first 3, row
// 7 is field 3 + (7 - 5) = 5. The index is worked out before the bounds are tested and used only
// after they hold.
CFieldCell FieldAtCell(CFieldList& list, const CFieldArea& area, int row, int column)
{
    CFieldCell cell;
    const int fieldColumn = fieldColumnIn(list, area);
    const int index = list.FirstShown(area.Rows) + (row - area.Top);
    if (fieldColumn < 0 || row < area.Top || row >= area.Top + area.Rows || index >= list.Count()
        || column < area.Left || column >= area.Left + area.Columns) {
        return cell;
    }
    cell.Field = index;
    // The mark, the label and the space after it all give -1, on which ClickField moves the focus
    // but not the cursor.
    cell.Column = column >= fieldColumn ? column - fieldColumn : -1;
    return cell;
}

} // namespace ConsoleTools
} // namespace Torvane
