// Fields under one another, each a line being edited, one of them focused:
// the state of a form, without any I/O, and its drawing in a rectangle.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "LineEditor.h"
#include "Torvane/Keys.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace ConsoleTools {

// One field as the list starts it.
struct CFieldDefinition {
    Kestrum::CUnicodeString Label;    // shown inert by the caller's choice; one row
    Kestrum::CUnicodeString Initial;  // the text to start from; the cursor starts at its end
    TLineEcho Echo = LE_Text;
    bool Required = false;            // the list is not submitted while this field is empty
};

// What a key did to the list.
enum TFieldListStep : int {
    FL_Editing = 0,  // the edit goes on (focus moved, text changed, or nothing)
    FL_Submitted,    // Enter on the last field or Ctrl-D anywhere, every required field filled
    FL_Refused,      // a submit with a required field empty: the focus is on the first such field
    FL_Cancelled,    // Escape
};

// Keys: Tab and Down focus the next field, Shift-Tab and Up the previous
// one, both round the ends; Enter the next one, and on the last field it
// submits; Ctrl-D submits from any field; Escape cancels; every other key
// goes to the focused field's line editor (Ctrl-D is taken here, so Delete
// removes the character under the cursor). A pasted line feed is a space.
class CFieldList {
public:
    // `maxCharacters` holds for every field (negative: no limit). An empty
    // list submits at the first Enter.
    CFieldList(const Kestrum::CArray<CFieldDefinition>& fields, int maxCharacters);

    TFieldListStep Apply(const CKey& key);

    int Count() const { return editors.Size(); }
    int Focus() const { return focus; }
    const CFieldDefinition& Definition(int index) const { return definitions[index]; }
    CLineEditor& Editor(int index) { return editors[index]; }
    const CLineEditor& Editor(int index) const { return editors[index]; }
    // The required field shown as missing after the last refused submit; -1 for none.
    int Missing() const { return missing; }

    // The fields' texts, in order.
    Kestrum::CArray<Kestrum::CUnicodeString> Values() const;

    // The widest label, in display columns.
    int LabelColumns() const;

    // The first field of a window `height` rows tall that keeps the focused
    // field in view, moved as little as it can from the last window's.
    int FirstShown(int height);

    // A click on field `index` (a field that is there; else nothing): the
    // focus goes to it and, for a click on its text at `column` (counted
    // from the field's left end as its last view drew it; negative for a
    // click on the label), the cursor to that column (CLineEditor).
    void ClickField(int index, int column);

private:
    void moveFocus(int step);
    TFieldListStep submit();

    Kestrum::CArray<CFieldDefinition> definitions;
    Kestrum::CArray<CLineEditor> editors;
    int focus = 0;
    int first = 0;
    int missing = -1;
};

// Where DrawFieldList draws, in screen cells.
struct CFieldArea {
    int Top = 0;
    int Left = 0;
    int Rows = 0;
    int Columns = 0;
};

// Draws the window of fields in `area`: one row each, the labels in one
// column as wide as the widest (cut when the area is narrow), then a space
// and the field in the menu's highlight colours, a "*" before the label of
// the missing field. Leaves the cursor in the focused field, or at the
// area's top left when it does not show. Uses the console calls of the
// toolkit (MoveConsoleCursor, Write, SetConsoleColor).
void DrawFieldList(CFieldList& list, const CFieldArea& area);

// Where DrawFieldList, with `area`, drew the cell (`row`, `column`): the
// field on that row (-1 for none) and the column in its text (negative on
// its label), as ClickField takes them.
struct CFieldCell {
    int Field = -1;
    int Column = -1;
};
CFieldCell FieldAtCell(CFieldList& list, const CFieldArea& area, int row, int column);

} // namespace ConsoleTools
} // namespace Torvane
