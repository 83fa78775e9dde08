// The dialogs' menus: the menu's single steps driven by whole keys, pages by
// the window's rows, type-ahead, the key column, and a frame that keeps its
// window, wraps its caption and clears what no entry covers any more.

#include "DialogMenu.h"

#include <string>
#include <utility>

#include "Menu.h"
#include "Kestrum/Message.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

bool hasUpperCase(const CUnicodeString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        if (FoldedCase(text[i]) != text[i]) {
            return true;
        }
    }
    return false;
}

// Whether characters[0..length) begin with `prefix`.
template <class TChar>
bool beginsWith(const TChar* characters, int length, const CUnicodeString& prefix, bool ignoreCase)
{
    if (length < prefix.Length()) {
        return false;
    }
    for (int i = 0; i < prefix.Length(); ++i) {
        const wchar_t character = static_cast<wchar_t>(characters[i]);
        if (ignoreCase ? FoldedCase(character) != prefix[i] : character != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Whether entry `index`'s key begins with `prefix`; a plain key is looked at
// in its bytes, without decoding it (type-ahead may pass over every entry).
bool keyBeginsWith(const CMenuEntries& entries, int index, const CUnicodeString& prefix, bool ignoreCase)
{
    const char* bytes = nullptr;
    std::size_t length = 0;
    if (entries.PlainKey(index, bytes, length)) {
        const unsigned char* characters = reinterpret_cast<const unsigned char*>(bytes);
        return beginsWith(characters, static_cast<int>(length), prefix, ignoreCase);
    }
    const CUnicodeString key = entries.Key(index);
    return beginsWith(key.Ptr(), key.Length(), prefix, ignoreCase);
}

int nextWithKeyStarting(const CMenuEntries& entries, int selection, wchar_t character)
{
    const CUnicodeString first(character, 1);
    const int count = entries.Count();
    for (int step = 1; step <= count; ++step) {
        const int i = (selection + step) % count;
        if (entries.IsActive(i) && keyBeginsWith(entries, i, first, false)) {
            return i;
        }
    }
    return selection;
}

// The menu's drawing cuts a line wider than its row, and below a row of 4
// columns a cut is an internal error; under 4 rows there is no entry row:
// the smallest dialog is the menu's smallest terminal.
static_assert(SmallestDialogColumns - MenuLayout::ColumnsBesidesLine == 4, "a line of 4 columns");
static_assert(SmallestDialogRows - MenuLayout::RowsBesidesWindow == 1, "one entry row");

constexpr int WidestKeyColumn = 16;
constexpr int KeyColumnGap = 2;
constexpr wchar_t AboveMark = L'^';
constexpr wchar_t BelowMark = L'v';

bool isControl(wchar_t character)
{
    const unsigned long value = static_cast<unsigned long>(character);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

CUnicodeString numberText(int number)
{
    const std::string digits = std::to_string(number);
    CUnicodeString text;
    for (const char digit : digits) {
        text += static_cast<wchar_t>(digit);
    }
    return text;
}

} // namespace

int selectionAfterWholeKey(const CMenuEntries& entries, int selection, const CKey& key)
{
    switch (key.Code) {
    case KC_Up:
        return findPreviousActiveIndex(entries, selection);
    case KC_Down:
        return findNextActiveIndex(entries, selection);
    case KC_Home:
        return findNextActiveIndex(entries, entries.Count() - 1);
    case KC_End:
        return findPreviousActiveIndex(entries, 0);
    case KC_Control:
        if (key.Character == L'P') {
            return findPreviousActiveIndex(entries, selection);
        }
        return key.Character == L'N' ? findNextActiveIndex(entries, selection) : selection;
    case KC_Character:
        return key.Modifiers == KM_None ? nextWithKeyStarting(entries, selection, key.Character) : selection;
    default:
        return selection;
    }
}

int stepsWithoutGoingRound(const CMenuEntries& entries, int selection, const CKey& key, int steps)
{
    const int direction = key.Code == KC_Up ? -1 : 1;
    for (int i = 0; i < steps; ++i) {
        const int next = selectionAfterWholeKey(entries, selection, key);
        if ((next - selection) * direction <= 0) {
            break;
        }
        selection = next;
    }
    return selection;
}

int pageStepByRows(const CMenuEntries& entries, const CListRows& rows, int selection, int height, int direction)
{
    // The rows from the selection's first to entry i's first (going down), or
    // from entry i's first to the selection's (going up).
    long long distance = 0;
    int target = selection;
    for (int i = selection + direction; i >= 0 && i < entries.Count(); i += direction) {
        distance += rows.RowsOf(direction > 0 ? i - 1 : i);
        if (distance > height && target != selection) {
            break;
        }
        if (entries.IsActive(i)) {
            target = i;
            if (distance >= height) {
                break;
            }
        }
    }
    return target;
}

int pageStepByRows(const CArray<CMenuItem>& entries, const CListRows& rows, int selection, int height, int direction)
{
    return pageStepByRows(CMenuItemEntries(entries), rows, selection, height, direction);
}

int nextWithKeyPrefix(const CMenuEntries& entries, int selection, const CUnicodeString& prefix, bool fromSelection)
{
    const bool ignoreCase = !hasUpperCase(prefix);
    const int count = entries.Count();
    for (int step = fromSelection ? 0 : 1; step <= count; ++step) {
        const int i = (selection + step) % count;
        if (entries.IsActive(i) && keyBeginsWith(entries, i, prefix, ignoreCase)) {
            return i;
        }
    }
    return -1;
}

constexpr std::chrono::milliseconds CTypeAhead::JoinWithin;

const CUnicodeString& CTypeAhead::Feed(wchar_t character, bool continuing)
{
    if (!continuing) {
        typed = CUnicodeString();
    }
    typed += character;
    return typed;
}

CUnicodeString withPrefix(const CUnicodeString& prefix, const CUnicodeString& text)
{
    const long long width = DisplayWidth(prefix);
    CUnicodeString shown = text;
    shown.ReplaceAll(L"\n", (CUnicodeString(L"\n") + CUnicodeString(L' ', static_cast<int>(width))).Ptr());
    return prefix + shown;
}

int keyColumnWidth(const CMenuEntries& entries)
{
    return entries.WidestKeyColumns(WidestKeyColumn);
}

CUnicodeString keyLabel(const CUnicodeString& key, int width)
{
    CUnicodeString label;
    int columns = 0;
    for (int i = 0; i < key.Length(); ++i) {
        const wchar_t shown = isControl(key[i]) ? L'?' : key[i];
        const int characterColumns = isControl(key[i]) ? 1 : CharacterWidth(shown);
        if (columns + characterColumns > width) {
            break;
        }
        label += shown;
        columns += characterColumns;
    }
    return label + CUnicodeString(L' ', width - columns + KeyColumnGap);
}

// ---- The shown texts ------------------------------------------------------------

constexpr int CListTexts::MarkColumns;

CListTexts::CListTexts(const CMenuEntries& listEntries, bool showKeys, TMarkOf marks)
    : entries(listEntries), keyWidth(showKeys ? keyColumnWidth(listEntries) : -1), markOf(std::move(marks)),
      prefixColumns((keyWidth >= 0 ? keyWidth + KeyColumnGap : 0) + (markOf ? MarkColumns : 0))
{
}

CUnicodeString CListTexts::TextOf(int index) const
{
    if (prefixColumns == 0 || !entries.IsActive(index)) {
        return entries.Text(index);  // comments and separators show as they are
    }
    CUnicodeString prefix = keyWidth >= 0 ? keyLabel(entries.Key(index), keyWidth) : CUnicodeString();
    if (markOf) {
        prefix += markOf(index);
    }
    return withPrefix(prefix, entries.Text(index));  // following lines line up with the first
}

CMenuItem CListTexts::ShownEntry(int index) const
{
    CMenuItem shown;
    shown.Key = entries.Key(index);
    shown.Text = TextOf(index);
    return shown;
}

long long CListTexts::RowsOf(int index, int width) const
{
    const int indent = entries.IsActive(index) ? prefixColumns : 0;
    return countRowsBehindPrefix(entries.Text(index), indent, width, [this, index] { return TextOf(index); });
}

CLazyMenuRows CListTexts::MakeRows() const
{
    return CLazyMenuRows(entries.Count(), [this](int index, int width) { return RowsOf(index, width); });
}

// ---- The frame ----------------------------------------------------------------

constexpr int CActivePlaces::Stride;

CActivePlaces::CActivePlaces(const CMenuEntries& listEntries, bool counted) : entries(listEntries)
{
    if (!counted) {
        return;
    }
    const int count = entries.Count();
    countsBefore.SetSize(count / Stride + 1);
    for (int i = 0; i < count; ++i) {
        if (i % Stride == 0) {
            countsBefore[i / Stride] = total;
        }
        total += entries.IsActive(i) ? 1 : 0;
    }
}

int CActivePlaces::Before(int index) const
{
    if (countsBefore.IsEmpty()) {
        return 0;
    }
    const int mark = index / Stride;
    if (mark >= countsBefore.Size()) {
        return total;  // the end, at a multiple of Stride
    }
    int before = countsBefore[mark];
    for (int i = mark * Stride; i < index; ++i) {
        before += entries.IsActive(i) ? 1 : 0;
    }
    return before;
}

CDialogMenuView::CDialogMenuView(const CUnicodeString& caption, const CListTexts& shown, const CListOptions& list)
    : caption(caption), shown(shown), list(list), rows(shown.MakeRows()), places(shown.Entries(), list.ScrollHints)
{
}

void CDialogMenuView::clearRowsBelow(int row, const CPoint& size)
{
    const int end = previousBottom < size.y ? previousBottom : size.y;
    SetConsoleColor(CC_Default, CC_Default);
    for (int i = row; i < end; ++i) {
        MoveConsoleCursor(i, 0);
        Write(CUnicodeString(L' ', size.x - 1), false);
    }
}

void CDialogMenuView::drawHints(const CPoint& size, int top, int height, int selection, bool above, bool below)
{
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(top, size.x - 1);
    Write(CUnicodeString(above ? AboveMark : L' ', 1), false);
    MoveConsoleCursor(top + height - 1, size.x - 1);
    Write(CUnicodeString(below ? BelowMark : L' ', 1), false);
    if (rows.FitIn(height)) {
        return;  // every entry in view: no place to tell
    }
    const CUnicodeString total = numberText(places.Total());
    const CUnicodeString position = numberText(places.Before(selection) + 1) + L"/" + total;
    // Padded to the widest position, so that a shorter one covers a longer.
    const int room = total.Length() * 2 + 1;
    if (room + MenuLayout::CaptionColumn + 1 < size.x) {
        MoveConsoleCursor(0, size.x - 1 - room);
        Write(CUnicodeString(L' ', room - position.Length()) + position, false);
    }
}

int CDialogMenuView::EntryAtRow(int row) const
{
    if (drawnFirst < 0 || row < drawnTop || row >= previousBottom) {
        return -1;
    }
    long long rowsLeft = row - drawnTop;  // of the window's rows above the wanted one
    for (int index = drawnFirst; index < rows.EntryCount(); ++index) {
        rowsLeft -= rows.RowsOf(index);
        if (rowsLeft < 0) {
            return index;
        }
    }
    return -1;
}

int CDialogMenuView::MarkAt(int row, int column) const
{
    const int index = EntryAtRow(row);
    const int markColumn = MenuLayout::EntryColumn + shown.MarkStart();
    if (index < 0 || shown.MarkStart() < 0 || !shown.Entries().IsActive(index)
        || column < markColumn || column >= markColumn + CListTexts::MarkColumns - 1) {
        return -1;
    }
    // Only the entry's first row holds its mark.
    long long rowsAbove = 0;  // the window's rows above the entry
    for (int i = drawnFirst; i < index; ++i) {
        rowsAbove += rows.RowsOf(i);
    }
    return rowsAbove == row - drawnTop ? index : -1;
}

void CDialogMenuView::Draw(CDialogScreen& screen, int selection)
{
    const CPoint size = screen.BeginFrame();
    // Checked again: the terminal may have shrunk since the key loop looked.
    if (TooSmallForDialog(size)) {
        MoveConsoleCursor(0, 0);
        return;
    }
    const int top = DrawCaption(caption, size);
    const int height = size.y - top;  // at least the last row
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    pageRows = height;
    rows.Measure(width);
    // ShowMenu's window: the fewest entries before the selection, from the first on.
    const int first = recalculateFirstIndex(rows, 0, selection, height);
    // Only the entries whose rows the window reaches are composed as shown.
    const int count = shown.Entries().Count();
    CArray<CMenuItem> window;
    long long windowRows = 0;
    for (int i = first; i < count && windowRows < height; ++i) {
        window.Add(shown.ShownEntry(i));
        windowRows += rows.RowsOf(i);
    }
    CMenuWindowDrawn drawn = printMenuWindow(window, selection - first, 0, top, height, width);
    drawn.LastIndex += first;
    drawnFirst = first;
    drawnTop = top;
    clearRowsBelow(drawn.NextRow, size);
    previousBottom = drawn.NextRow;
    if (list.ScrollHints) {
        const bool below = drawn.LastCut || drawn.LastIndex < count - 1;
        drawHints(size, top, height, selection, first > 0, below);
    }
    MoveConsoleCursor(0, 0);
}

int matchAtRow(CMenuQueryLine& query, int selection, int row, const CPoint& size)
{
    const int match = query.MatchOf(selection);
    const CPoint menuSize(size.x, size.y - 1);
    if (query.ActiveMatchCount() <= 0 || match < 0 || TooSmallForDialog(menuSize)) {
        return -1;  // "no match", or no frame
    }
    // The window printMenuText draws for the query frame: its first match, from the first entry row on.
    const int height = menuSize.y - MenuLayout::RowsBesidesWindow;
    CListRows& rows = query.MatchRows();
    rows.Measure(menuSize.x - MenuLayout::ColumnsBesidesLine);
    long long top = MenuLayout::FirstEntryRow;
    for (int index = recalculateFirstIndex(rows, 0, match, height); index < rows.EntryCount(); ++index) {
        const long long next = top + rows.RowsOf(index);
        if (row >= top && row < next && row < MenuLayout::FirstEntryRow + height) {
            return index;
        }
        top = next;
    }
    return -1;
}

void drawMenuQueryFrame(CDialogScreen& screen, const CUnicodeString& caption, CMenuQueryLine& query, int selection)
{
    const CPoint size = screen.BeginFrame();
    const CPoint menuSize(size.x, size.y - 1);  // the last row is the query line's
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
    if (TooSmallForDialog(menuSize)) {
        MoveConsoleCursor(0, 0);
        return;
    }
    const int match = query.MatchOf(selection);
    if (query.ActiveMatchCount() > 0 && match >= 0) {
        printMenuText(caption, query.Matches(), match, 0, query.MatchRows(), menuSize);
    } else {
        DrawCaption(caption, menuSize);
        MoveConsoleCursor(MenuLayout::FirstEntryRow, MenuLayout::EntryColumn);
        Write(Kestrum::CMessage(L"MSG_TORVANE_NO_MATCH").UnicodeStr(), false);
    }
    query.Draw(size.y - 1, size.x);
}

} // namespace ConsoleTools
} // namespace Torvane
