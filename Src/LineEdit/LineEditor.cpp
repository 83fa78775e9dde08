// Editing one line: the keys, the steps the cursor takes, and the sideways
// scroll, all counted in the display columns the echo takes.

#include "LineEditor.h"

#include <cstring>

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

constexpr wchar_t Space = L' ';
constexpr wchar_t Star = L'*';

bool isControl(wchar_t character)
{
    const unsigned long value = static_cast<unsigned long>(character);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

} // namespace

CLineEditor::CLineEditor(const Kestrum::CUnicodeString& initial, int maximum, TLineEcho echoMode)
    : maxCharacters(maximum), echo(echoMode)
{
    for (int i = 0; i < initial.Length(); ++i) {
        if (!isControl(initial[i])) {
            insert(initial[i]);
        }
    }
}

Kestrum::CUnicodeString CLineEditor::Text() const
{
    return Kestrum::CUnicodeString(text.Ptr(), text.Size());
}

int CLineEditor::columnsOf(int index) const
{
    switch (echo) {
    case LE_Nothing:
        return 0;
    case LE_Stars:
        return 1;
    case LE_Text:
        break;
    }
    return CharacterWidth(text[index]);
}

int CLineEditor::clusterStart(int index) const
{
    if (index <= 0) {
        return 0;
    }
    --index;
    // Zero-width characters go with the character before them.
    while (echo == LE_Text && index > 0 && columnsOf(index) == 0) {
        --index;
    }
    return index;
}

int CLineEditor::clusterEnd(int index) const
{
    if (index >= text.Size()) {
        return text.Size();
    }
    ++index;
    while (echo == LE_Text && index < text.Size() && columnsOf(index) == 0) {
        ++index;
    }
    return index;
}

int CLineEditor::columnsBetween(int from, int to, int limit) const
{
    int columns = 0;
    for (int i = from; i < to && columns <= limit; ++i) {
        columns += columnsOf(i);
    }
    return columns;
}

void CLineEditor::insert(wchar_t character)
{
    if (maxCharacters >= 0 && text.Size() >= maxCharacters) {
        return;  // full: a character goes in whole or not at all
    }
    const int tail = text.Size() - cursor;
    text.SetSize(text.Size() + 1);
    wchar_t* chars = text.Ptr();
    std::memmove(chars + cursor + 1, chars + cursor, sizeof(wchar_t) * static_cast<std::size_t>(tail));
    chars[cursor] = character;
    // After the step the character is now part of: a character typed before
    // marks that had nothing to go with takes them.
    cursor = clusterEnd(clusterStart(cursor + 1));
}

void CLineEditor::erase(int from, int to)
{
    if (from >= to) {
        return;
    }
    text.DeleteAt(from, to - from);
    if (cursor >= to) {
        cursor -= to - from;
    } else if (cursor > from) {
        cursor = from;
    }
}

int CLineEditor::wordStartBefore(int index) const
{
    while (index > 0 && text[clusterStart(index)] == Space) {
        index = clusterStart(index);
    }
    while (index > 0 && text[clusterStart(index)] != Space) {
        index = clusterStart(index);
    }
    return index;
}

TLineEditStep CLineEditor::Apply(const CKey& key)
{
    if (inPaste) {
        // Pasted text goes in as it is; a line feed or a tab cannot be part
        // of one line and becomes a space, any other key is dropped.
        switch (key.Code) {
        case KC_Character:
            insert(key.Character);
            break;
        case KC_Enter:
        case KC_Tab:
            insert(Space);
            break;
        case KC_PasteEnd:
            inPaste = false;
            break;
        default:
            break;
        }
        return LS_Editing;
    }
    const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
    switch (key.Code) {
    case KC_Character:
        if (plain) {
            insert(key.Character);
        }
        break;
    case KC_Enter:
        return LS_Accepted;
    case KC_Escape:
        return LS_Cancelled;
    case KC_PasteStart:
        inPaste = true;
        break;
    case KC_Left:
        cursor = clusterStart(cursor);
        break;
    case KC_Right:
        cursor = clusterEnd(cursor);
        break;
    case KC_Home:
        cursor = 0;
        break;
    case KC_End:
        cursor = text.Size();
        break;
    case KC_Backspace:
        erase(clusterStart(cursor), cursor);
        break;
    case KC_Delete:
        erase(cursor, clusterEnd(cursor));
        break;
    case KC_Control:
        switch (key.Character) {
        case L'A':
            cursor = 0;
            break;
        case L'E':
            cursor = text.Size();
            break;
        case L'D':
            if (text.Size() == 0) {
                return LS_Ended;
            }
            erase(cursor, clusterEnd(cursor));  // as Delete
            break;
        case L'K':
            erase(cursor, text.Size());
            break;
        case L'U':
            erase(0, cursor);
            break;
        case L'W':
            erase(wordStartBefore(cursor), cursor);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return LS_Editing;
}

int CLineEditor::startFitting(int end, int room) const
{
    int start = end;
    int used = 0;
    while (start > 0) {
        const int previous = clusterStart(start);
        const int columns = columnsBetween(previous, start, room);
        if (used + columns > room) {
            break;
        }
        used += columns;
        start = previous;
    }
    return start;
}

CLineView CLineEditor::View(int width)
{
    CLineView view;
    if (width <= 0) {
        return view;
    }
    if (scroll > cursor) {
        scroll = cursor;  // the cursor is always at the start of a step
    } else if (scroll < text.Size()) {
        scroll = clusterStart(scroll + 1);  // a mark typed at the first shown character joined it to the one before
    }
    // The cell under the cursor: the character there, or one blank cell at the end.
    const int cursorCell = cursor < text.Size() ? columnsBetween(cursor, clusterEnd(cursor), width) : 1;
    const int roomBeforeCursor = width - (cursorCell > 0 ? cursorCell : 1);
    if (columnsBetween(scroll, cursor, roomBeforeCursor) > roomBeforeCursor) {
        scroll = startFitting(cursor, roomBeforeCursor);  // scroll right just enough
    } else {
        // With the end of the line in view, scroll left as far as the field
        // allows, so that deleting at the end brings text back into view.
        const int tail = columnsBetween(scroll, text.Size(), width) + 1;
        if (tail <= width) {
            scroll = startFitting(scroll, width - tail);
        }
    }

    Kestrum::CUnicodeString shown;
    int column = 0;
    for (int start = scroll; start < text.Size();) {
        const int end = clusterEnd(start);
        const int columns = columnsBetween(start, end, width);
        if (column + columns > width) {
            break;  // a double-width character at the edge does not show in halves
        }
        if (start < cursor) {
            view.CursorColumn = column + columns;
        }
        for (int i = start; i < end && echo != LE_Nothing; ++i) {
            shown += echo == LE_Stars ? Star : text[i];
        }
        column += columns;
        start = end;
    }
    if (cursor <= scroll) {
        view.CursorColumn = 0;
    }
    view.Shown = shown;
    view.ShownColumns = column;
    return view;
}

} // namespace ConsoleTools
} // namespace Torvane
