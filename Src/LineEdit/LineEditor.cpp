// Editing one line: the keys, the steps the cursor takes, and the sideways
// scroll, all counted in the display columns the echo takes.

#include "LineEditor.h"

#include <cstring>

#include <utf8proc.h>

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

// Readline's words: letters and digits, with the marks that go with them.
bool IsWordCharacter(wchar_t character)
{
    const unsigned long value = static_cast<unsigned long>(character);
    if (value > 0x10FFFF) {
        return false;
    }
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(value))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
        return true;
    default:
        return false;
    }
}

} // namespace

CLineEditor::CLineEditor(const Kestrum::CUnicodeString& initial, int maximum, TLineEcho echoMode,
    const Kestrum::CArray<Kestrum::CUnicodeString>* lines)
    : maxCharacters(maximum), echo(echoMode), history(lines)
{
    historyPosition = history != nullptr ? history->Size() : 0;
    replaceText(initial);
}

void CLineEditor::replaceText(const Kestrum::CUnicodeString& line)
{
    text.SetSize(0);
    cursor = 0;
    for (int i = 0; i < line.Length(); ++i) {
        if (!isControl(line[i])) {
            insert(line[i]);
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

void CLineEditor::insertAll(const Kestrum::CArray<wchar_t>& characters)
{
    for (int i = 0; i < characters.Size(); ++i) {
        insert(characters[i]);
    }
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

void CLineEditor::kill(int from, int to)
{
    if (from >= to) {
        return;  // as readline: a kill of nothing keeps what Ctrl-Y gives
    }
    killed.SetSize(0);
    for (int i = from; i < to; ++i) {
        killed.Add(text[i]);
    }
    erase(from, to);
}

// Ctrl-T: the step before the cursor and the one under it change places and
// the cursor passes both; at the end of the line, the last two steps.
void CLineEditor::transpose()
{
    int after = cursor;
    if (cursor == text.Size()) {
        after = clusterStart(cursor);
    }
    const int before = clusterStart(after);
    if (before == after || after == text.Size()) {
        return;  // fewer than two steps around the cursor
    }
    const int end = clusterEnd(after);
    Kestrum::CArray<wchar_t> swapped;
    for (int i = after; i < end; ++i) {
        swapped.Add(text[i]);
    }
    for (int i = before; i < after; ++i) {
        swapped.Add(text[i]);
    }
    for (int i = before; i < end; ++i) {
        text[i] = swapped[i - before];
    }
    cursor = end;
}

bool CLineEditor::isWordStep(int index) const
{
    return IsWordCharacter(text[index]);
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

int CLineEditor::wordBoundaryBefore(int index) const
{
    while (index > 0 && !isWordStep(clusterStart(index))) {
        index = clusterStart(index);
    }
    while (index > 0 && isWordStep(clusterStart(index))) {
        index = clusterStart(index);
    }
    return index;
}

int CLineEditor::wordBoundaryAfter(int index) const
{
    while (index < text.Size() && !isWordStep(index)) {
        index = clusterEnd(index);
    }
    while (index < text.Size() && isWordStep(index)) {
        index = clusterEnd(index);
    }
    return index;
}

// ---- History ------------------------------------------------------------------

void CLineEditor::walkHistory(int position)
{
    if (history == nullptr || position < 0 || position > history->Size() || position == historyPosition) {
        return;
    }
    if (historyPosition == history->Size()) {
        draft = Text();  // this edit's line comes back below the newest entry
    }
    historyPosition = position;
    replaceText(position == history->Size() ? draft : (*history)[position]);
}

Kestrum::CUnicodeString CLineEditor::SearchQuery() const
{
    return Kestrum::CUnicodeString(query.Ptr(), query.Size());
}

void CLineEditor::startSearch()
{
    searching = true;
    searchFailed = false;
    query.SetSize(0);
    searchStart = historyPosition;
    matchEntry = -1;
    textBeforeSearch = Text();
    cursorBeforeSearch = cursor;
    if (historyPosition == (history != nullptr ? history->Size() : 0)) {
        draft = textBeforeSearch;
    }
}

// The newest entry from `newestEntry` back that holds the query, shown with
// the cursor where the query begins; none leaves the line as it was.
void CLineEditor::search(int newestEntry)
{
    if (query.IsEmpty()) {
        replaceText(textBeforeSearch);
        cursor = cursorBeforeSearch;
        matchEntry = -1;
        searchFailed = false;
        return;
    }
    const Kestrum::CUnicodeString wanted = SearchQuery();
    const int size = history != nullptr ? history->Size() : 0;
    for (int entry = newestEntry < size ? newestEntry : size - 1; entry >= 0; --entry) {
        CLineEditor candidate((*history)[entry], maxCharacters, echo);
        const int found = candidate.Text().Find(wanted.Ptr());
        if (found >= 0) {
            text = candidate.text;
            cursor = clusterStart(clusterEnd(found));  // a query that starts with a mark: its character
            matchEntry = entry;
            searchFailed = false;
            return;
        }
    }
    searchFailed = true;
}

void CLineEditor::endSearch(bool keepMatch)
{
    searching = false;
    searchFailed = false;
    if (!keepMatch) {
        replaceText(textBeforeSearch);
        cursor = cursorBeforeSearch;
    } else if (matchEntry >= 0) {
        historyPosition = matchEntry;
    }
}

// Keys while Ctrl-R's search runs: typed characters grow the query,
// Backspace shrinks it, Ctrl-R looks further back, Escape and Ctrl-G give up
// and bring the line back. Any other key keeps the line found and then does
// what it does when editing.
bool CLineEditor::applySearchKey(const CKey& key)
{
    const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
    if (key.Code == KC_Character && plain) {
        query.Add(key.Character);
        search(matchEntry >= 0 ? matchEntry : searchStart);
        return true;
    }
    if (key.Code == KC_Backspace && plain) {
        if (!query.IsEmpty()) {
            query.SetSize(query.Size() - 1);
            search(searchStart);
        }
        return true;
    }
    if (key.Code == KC_Control && key.Character == L'R') {
        if (matchEntry >= 0) {
            const int kept = matchEntry;
            search(matchEntry - 1);
            if (searchFailed) {
                matchEntry = kept;  // the line still shows the older match
            }
        }
        return true;
    }
    if (key.Code == KC_Escape || (key.Code == KC_Control && key.Character == L'G')) {
        endSearch(false);
        return true;
    }
    endSearch(true);
    return false;
}

// ---- Keys ---------------------------------------------------------------------

TLineEditStep CLineEditor::applyInPaste(const CKey& key)
{
    // Pasted text goes in as it is; a line feed or a tab cannot be part of
    // one line and becomes a space, any other key is dropped.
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
    return ED_Editing;
}

TLineEditStep CLineEditor::Apply(const CKey& key)
{
    refused = false;
    if (inPaste) {
        return applyInPaste(key);
    }
    if (searching && applySearchKey(key)) {
        return ED_Editing;
    }
    const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
    const bool byWords = (key.Modifiers & (KM_Control | KM_Alt)) != 0;
    const bool alt = (key.Modifiers & (KM_Alt | KM_Meta)) != 0;
    switch (key.Code) {
    case KC_Character:
        if (plain) {
            insert(key.Character);
        } else if (alt && (key.Character == L'b' || key.Character == L'B')) {
            cursor = wordBoundaryBefore(cursor);
        } else if (alt && (key.Character == L'f' || key.Character == L'F')) {
            cursor = wordBoundaryAfter(cursor);
        } else if (alt && (key.Character == L'd' || key.Character == L'D')) {
            kill(cursor, wordBoundaryAfter(cursor));
        }
        break;
    case KC_Enter:
        return ED_Accepted;
    case KC_Escape:
        return ED_Cancelled;
    case KC_Tab:
        refused = true;  // nothing to complete
        break;
    case KC_PasteStart:
        inPaste = true;
        break;
    case KC_Left:
        cursor = byWords ? wordBoundaryBefore(cursor) : clusterStart(cursor);
        break;
    case KC_Right:
        cursor = byWords ? wordBoundaryAfter(cursor) : clusterEnd(cursor);
        break;
    case KC_Up:
        walkHistory(historyPosition - 1);
        break;
    case KC_Down:
        walkHistory(historyPosition + 1);
        break;
    case KC_Home:
        cursor = 0;
        break;
    case KC_End:
        cursor = text.Size();
        break;
    case KC_Backspace:
        if (alt) {
            kill(wordBoundaryBefore(cursor), cursor);
        } else {
            erase(clusterStart(cursor), cursor);
        }
        break;
    case KC_Delete:
        erase(cursor, clusterEnd(cursor));
        break;
    case KC_Control:
        return applyControl(key.Character);
    default:
        break;
    }
    return ED_Editing;
}

TLineEditStep CLineEditor::applyControl(wchar_t letter)
{
    switch (letter) {
    case L'A':
        cursor = 0;
        break;
    case L'E':
        cursor = text.Size();
        break;
    case L'B':
        cursor = clusterStart(cursor);
        break;
    case L'F':
        cursor = clusterEnd(cursor);
        break;
    case L'D':
        if (text.Size() == 0) {
            return ED_Ended;
        }
        erase(cursor, clusterEnd(cursor));  // as Delete
        break;
    case L'K':
        kill(cursor, text.Size());
        break;
    case L'U':
        kill(0, cursor);
        break;
    case L'W':
        kill(wordStartBefore(cursor), cursor);
        break;
    case L'Y':
        insertAll(killed);
        break;
    case L'T':
        transpose();
        break;
    case L'P':
        walkHistory(historyPosition - 1);
        break;
    case L'N':
        walkHistory(historyPosition + 1);
        break;
    case L'R':
        if (history != nullptr) {
            startSearch();  // without a history (a query line, a form's field) there is nothing to search
        }
        break;
    default:
        break;
    }
    return ED_Editing;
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
    viewWidth = width > 0 ? width : 0;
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

void CLineEditor::PlaceCursorAtColumn(int column)
{
    if (echo == LE_Nothing || inPaste || searching || column < 0) {
        return;
    }
    int start = scroll < text.Size() ? scroll : text.Size();
    for (int used = 0; start < text.Size();) {
        const int end = clusterEnd(start);
        const int columns = columnsBetween(start, end, viewWidth);
        if (used + columns > viewWidth || column < used + columns) {
            break;  // the step the click fell on, or the first one not shown
        }
        used += columns;
        start = end;
    }
    cursor = start;
}

} // namespace ConsoleTools
} // namespace Torvane
