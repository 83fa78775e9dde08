// Editing several lines: the keys, the cursor over soft-wrapped rows, and the window.

#include "TextEditor.h"

#include <cstring>

#include "Columns.h"
#include "Torvane/InertText.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Holds the text as one flat array of characters with the cursor as an index into it, and turns
// keys into edits of that array. Insertions, erasures and a changed width mark the soft-wrapped
// rows stale, and the next question about rows wraps the whole text again. Left, Right, Backspace
// and Delete go by steps, a step being a character with the zero-width ones after it. A caller
// sets the size, applies keys, then asks for the first shown row, from which later clicks are
// counted.
constexpr wchar_t LineFeed = L'\n';
constexpr int TabStop = 4;

} // namespace

CTextEditor::CTextEditor(const Kestrum::CUnicodeString& initial, int maximum, bool asGiven) : maxCharacters(maximum)
{
    for (int i = 0; i < initial.Length(); ++i) {
        const wchar_t character = initial[i];
        if (asGiven) {
            // Going through insert() holds the initial text to maxCharacters as well, and leaves
            // the cursor at its end.
            insert(character);
        } else if (character == L'\r') {
            // The carriage return of a CR LF pair is skipped and the next pass adds the line feed,
            // so the pair and a lone CR each end up as one line feed.
            if (i + 1 >= initial.Length() || initial[i + 1] != LineFeed) {
                insert(LineFeed);
            }
        } else if (character == LineFeed || !IsControlCharacter(character)) {
            insert(character);
        }
    }
    // Taken after the dropping and cutting above, so Changed() does not count those as an edit.
    initialText = Text();
}

void CTextEditor::SetSize(int newWidth, int newHeight)
{
    newWidth = newWidth < 1 ? 1 : newWidth;
    // A new height moves only the window; the wrapping depends on the width alone.
    if (newWidth != width) {
        laidOut = false;
    }
    width = newWidth;
    height = newHeight < 1 ? 1 : newHeight;
}

Kestrum::CUnicodeString CTextEditor::Text() const
{
    return Kestrum::CUnicodeString(text.Ptr(), text.Size());
}

void CTextEditor::layOut()
{
    if (laidOut) {
        return;
    }
    laidOutText = Text();
    rows.DeleteAll();
    CMenuRowBreaker breaker(laidOutText, width);
    CMenuRow row;
    while (breaker.Next(row)) {
        rows.Add(row);
    }
    laidOut = true;
}

const Kestrum::CArray<CMenuRow>& CTextEditor::Rows()
{
    layOut();
    return rows;
}

int CTextEditor::CursorRow()
{
    layOut();
    // The last row starting at or before the cursor: a row that the wrapping
    // ends gives its end to the row after it.
    int low = 0;
    int high = rows.Size() - 1;
    while (low < high) {
        // Rounded up so that `low = middle` always advances: with low 0 and high 1, rounding down
        // would give 0 again and loop forever. For rows starting at 0, 5 and 9 and the cursor at
        // 5, row 1 is found.
        const int middle = (low + high + 1) / 2;
        if (rows[middle].Start <= cursor) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

int CTextEditor::columnsBetween(int from, int to) const
{
    int columns = 0;
    for (int i = from; i < to; ++i) {
        columns += columnsOf(text[i]);
    }
    return columns;
}

int CTextEditor::CursorColumn()
{
    const int row = CursorRow();
    return columnsBetween(rows[row].Start, cursor);
}

int CTextEditor::FirstShownRow()
{
    const int row = CursorRow();
    if (row < firstRow) {
        firstRow = row;
    } else if (row >= firstRow + height) {
        // Makes the cursor's row the last one shown: row 7 in a window of 5 rows gives first row
        // 3.
        firstRow = row - height + 1;
    }
    // After text is erased or the window grows, the old first row could leave empty rows at the
    // bottom while text is hidden above. With 12 rows and a height of 5 it is held to 7 at most.
    const int lastFirst = rows.Size() > height ? rows.Size() - height : 0;
    firstRow = firstRow > lastFirst ? lastFirst : firstRow;
    return firstRow;
}

void CTextEditor::PlaceCursorAt(int windowRow, int column)
{
    if (inPaste || windowRow < 0 || column < 0) {
        return;
    }
    layOut();
    const int row = firstRow + windowRow;
    cursor = row < rows.Size() ? indexAtColumn(row, column) : text.Size();
    goalColumn = -1;
}

void CTextEditor::SetCursor(int index)
{
    if (inPaste) {
        return;
    }
    index = index < 0 ? 0 : (index > text.Size() ? text.Size() : index);
    // Asking for the step start from one past `index` finds the step that holds it: for a letter
    // at 0 with a combining mark at 1, index 1 gives 0.
    cursor = index < text.Size() ? stepStart(index + 1) : index;
    goalColumn = -1;
}

int CTextEditor::stepStart(int index) const
{
    if (index <= 0) {
        return 0;
    }
    --index;
    // The line feed is tested apart from its width, so that it ends the walk whatever columnsOf()
    // gives for it.
    while (index > 0 && text[index] != LineFeed && columnsOf(text[index]) == 0) {
        --index;  // zero-width characters go with the character before them
    }
    return index;
}

int CTextEditor::stepEnd(int index) const
{
    if (index >= text.Size()) {
        return text.Size();
    }
    ++index;
    while (index < text.Size() && text[index] != LineFeed && columnsOf(text[index]) == 0) {
        ++index;
    }
    return index;
}

int CTextEditor::lineStart(int index) const
{
    while (index > 0 && text[index - 1] != LineFeed) {
        --index;
    }
    return index;
}

int CTextEditor::lineEnd(int index) const
{
    while (index < text.Size() && text[index] != LineFeed) {
        ++index;
    }
    return index;
}

int CTextEditor::indexAtColumn(int row, int column)
{
    const CMenuRow& target = rows[row];
    int index = target.Start;
    int columns = 0;
    while (index < target.End) {
        const int next = stepEnd(index);
        const int stepColumns = columnsBetween(index, next > target.End ? target.End : next);
        // A step is passed only if it fits whole, so a column on the right half of a wide
        // character gives the index before it: two columns starting at 2, asked for column 3, stop
        // there.
        if (columns + stepColumns > column) {
            break;
        }
        columns += stepColumns;
        index = next;
    }
    // The end of a row that the wrapping ended belongs to the next row.
    const bool wrapped = target.End < text.Size() && text[target.End] != LineFeed && row + 1 < rows.Size()
        && rows[row + 1].Start == target.End;
    // CursorRow() would put this index on the next row, so the cursor goes before the last step
    // instead: for rows [0, 5) and [5, 9) of single-step characters, a column past the first row
    // gives 4, not 5.
    if (wrapped && index >= target.End && index > target.Start) {
        index = stepStart(target.End);
    }
    return index;
}

void CTextEditor::moveRows(int step)
{
    layOut();
    const int row = CursorRow();
    // Remembered at the first vertical move and kept through the following ones: from column 10,
    // Down onto a row of 3 columns stops at its end, and another Down returns to column 10 if that
    // row is long enough.
    if (goalColumn < 0) {
        goalColumn = CursorColumn();
    }
    int target = row + step;
    if (target < 0) {
        cursor = 0;
        return;
    }
    if (target >= rows.Size()) {
        cursor = text.Size();
        return;
    }
    target = target < 0 ? 0 : target;
    cursor = indexAtColumn(target, goalColumn);
}

void CTextEditor::insert(wchar_t character)
{
    if (maxCharacters >= 0 && text.Size() >= maxCharacters) {
        return;
    }
    const int tail = text.Size() - cursor;
    text.SetSize(text.Size() + 1);
    wchar_t* chars = text.Ptr();
    // The ranges overlap, hence memmove; `tail` was counted before the array grew.
    std::memmove(chars + cursor + 1, chars + cursor, sizeof(wchar_t) * static_cast<std::size_t>(tail));
    chars[cursor] = character;
    ++cursor;
    // The step is looked up again because the new character may also take in marks after it: a
    // letter put before a lone mark at index 0 leaves the cursor at 2. After a line feed the
    // cursor stays directly behind it, at the start of the new line.
    if (character != LineFeed) {
        cursor = stepEnd(stepStart(cursor));  // a mark typed after a character joins its step
    }
    laidOut = false;
}

void CTextEditor::erase(int from, int to)
{
    if (from >= to) {
        return;
    }
    text.DeleteAt(from, to - from);
    // A cursor behind the range moves back by its length, one inside it drops to its start:
    // erasing [2, 5) takes 7 to 4 and 3 to 2.
    cursor = cursor >= to ? cursor - (to - from) : cursor > from ? from : cursor;
    laidOut = false;
}

bool CTextEditor::takePasted(const CKey& key)
{
    switch (key.Code) {
    case KC_PasteEnd:
        // Nothing else leaves paste mode; until this key comes, Apply() sends every key here.
        inPaste = false;
        break;
    case KC_Character:
        insert(key.Character);
        break;
    case KC_Tab:
        insert(L' ');  // as the line editor takes a pasted tab
        break;
    case KC_Enter:
        // The terminal sends a pasted line end as CR, which its input
        // translation may make LF: either way one line feed.
        insert(LineFeed);
        break;
    default:
        break;  // any other control is dropped
    }
    return true;
}

TTextEditStep CTextEditor::Apply(const CKey& key)
{
    // Tested before anything else, so that pasted text cannot submit, escape or move the cursor by
    // its control keys. The goal column needs no reset here, as KC_PasteStart has already cleared
    // it.
    if (inPaste) {
        takePasted(key);
        return TE_Editing;
    }
    const bool keepsGoal = key.Code == KC_Up || key.Code == KC_Down || key.Code == KC_PageUp || key.Code == KC_PageDown;
    if (!keepsGoal) {
        goalColumn = -1;
    }
    const bool control = (key.Modifiers & KM_Control) != 0;
    switch (key.Code) {
    case KC_Character:
        // Shift is allowed since it is part of typing a capital; a character with any other
        // modifier is ignored.
        if ((key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0) {
            insert(key.Character);
        }
        break;
    case KC_Enter:
        insert(LineFeed);
        break;
    case KC_Tab: {
        // Counted from the start of the typed line, not of the wrapped row, so rewrapping does not
        // change the stops. At column 6 this gives 2 spaces, at column 8 a full 4.
        const int spaces = TabStop - columnsBetween(lineStart(cursor), cursor) % TabStop;
        for (int i = 0; i < spaces; ++i) {
            insert(L' ');
        }
        break;
    }
    case KC_Escape:
        return TE_Escape;
    case KC_PasteStart:
        inPaste = true;
        break;
    case KC_Left:
        cursor = stepStart(cursor);
        break;
    case KC_Right:
        cursor = stepEnd(cursor);
        break;
    case KC_Up:
        moveRows(-1);
        break;
    case KC_Down:
        moveRows(1);
        break;
    case KC_PageUp:
        moveRows(-height);
        break;
    case KC_PageDown:
        moveRows(height);
        break;
    case KC_Home:
        cursor = control ? 0 : lineStart(cursor);
        break;
    case KC_End:
        cursor = control ? text.Size() : lineEnd(cursor);
        break;
    case KC_Backspace:
        // At the start of the text both ends are 0, and erase() ignores the empty range.
        erase(stepStart(cursor), cursor);
        break;
    case KC_Delete:
        erase(cursor, stepEnd(cursor));
        break;
    case KC_Control:
        switch (key.Character) {
        case L'D':
            return TE_Submitted;
        case L'A':
            cursor = lineStart(cursor);
            break;
        case L'E':
            cursor = lineEnd(cursor);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return TE_Editing;
}

} // namespace ConsoleTools
} // namespace Torvane
