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

int nextWithKeyStarting(const CArray<CMenuItem>& entries, int selection, wchar_t character)
{
    const int count = entries.Size();
    for (int step = 1; step <= count; ++step) {
        const int i = (selection + step) % count;
        if (entries[i].IsActive() && entries[i].Key[0] == character) {
            return i;
        }
    }
    return selection;
}

bool hasUpperCase(const CUnicodeString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        if (FoldedCase(text[i]) != text[i]) {
            return true;
        }
    }
    return false;
}

bool beginsWith(const CUnicodeString& key, const CUnicodeString& prefix, bool ignoreCase)
{
    if (key.Length() < prefix.Length()) {
        return false;
    }
    for (int i = 0; i < prefix.Length(); ++i) {
        if (ignoreCase ? FoldedCase(key[i]) != prefix[i] : key[i] != prefix[i]) {
            return false;
        }
    }
    return true;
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

int selectionAfterWholeKey(const CArray<CMenuItem>& entries, int selection, const CKey& key)
{
    switch (key.Code) {
    case KC_Up:
        return findPreviousActiveIndex(entries, selection);
    case KC_Down:
        return findNextActiveIndex(entries, selection);
    case KC_Home:
        return findNextActiveIndex(entries, entries.Size() - 1);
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

int stepsWithoutGoingRound(const CArray<CMenuItem>& entries, int selection, const CKey& key, int steps)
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

int pageStepByRows(const CArray<CMenuItem>& entries, const CMenuRows& rows, int selection, int height, int direction)
{
    const long long from = rows.RowsBefore(selection);
    int target = selection;
    for (int i = selection + direction; i >= 0 && i < entries.Size(); i += direction) {
        const long long distance = direction > 0 ? rows.RowsBefore(i) - from : from - rows.RowsBefore(i);
        if (distance > height && target != selection) {
            break;
        }
        if (entries[i].IsActive()) {
            target = i;
            if (distance >= height) {
                break;
            }
        }
    }
    return target;
}

int nextWithKeyPrefix(const CArray<CMenuItem>& entries, int selection, const CUnicodeString& prefix, bool fromSelection)
{
    const bool ignoreCase = !hasUpperCase(prefix);
    const int count = entries.Size();
    for (int step = fromSelection ? 0 : 1; step <= count; ++step) {
        const int i = (selection + step) % count;
        if (entries[i].IsActive() && beginsWith(entries[i].Key, prefix, ignoreCase)) {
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

int keyColumnWidth(const CArray<CMenuItem>& entries)
{
    long long widest = 0;
    for (int i = 0; i < entries.Size() && widest < WidestKeyColumn; ++i) {
        const long long width = DisplayWidth(entries[i].Key);
        widest = width > widest ? width : widest;
    }
    return static_cast<int>(widest < WidestKeyColumn ? widest : WidestKeyColumn);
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

CListTexts::CListTexts(const CArray<CMenuItem>& listEntries, bool showKeys, TMarkOf marks)
    : entries(listEntries), keyWidth(showKeys ? keyColumnWidth(listEntries) : -1), markOf(std::move(marks)),
      prefixColumns((keyWidth >= 0 ? keyWidth + KeyColumnGap : 0) + (markOf ? MarkColumns : 0))
{
}

CUnicodeString CListTexts::TextOf(int index) const
{
    const CMenuItem& entry = entries[index];
    if (prefixColumns == 0 || !entry.IsActive()) {
        return entry.Text;  // comments and separators show as they are
    }
    CUnicodeString prefix = keyWidth >= 0 ? keyLabel(entry.Key, keyWidth) : CUnicodeString();
    if (markOf) {
        prefix += markOf(index);
    }
    return withPrefix(prefix, entry.Text);  // following lines line up with the first
}

CMenuItem CListTexts::ShownEntry(int index) const
{
    CMenuItem shown;
    shown.Key = entries[index].Key;
    shown.Text = TextOf(index);
    return shown;
}

CMenuRows CListTexts::MakeRows() const
{
    return CMenuRows(entries, prefixColumns, [this](int index) { return TextOf(index); });
}

// ---- The frame ----------------------------------------------------------------

CDialogMenuView::CDialogMenuView(const CUnicodeString& caption, const CListTexts& shown, const CListOptions& list)
    : caption(caption), shown(shown), list(list), rows(shown.MakeRows())
{
    const CArray<CMenuItem>& entries = shown.Entries();
    if (list.ScrollHints) {
        activeBefore.SetSize(entries.Size() + 1);
        activeBefore[0] = 0;
        for (int i = 0; i < entries.Size(); ++i) {
            activeBefore[i + 1] = activeBefore[i] + (entries[i].IsActive() ? 1 : 0);
        }
    }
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
    if (rows.TotalRows() <= height) {
        return;  // every entry in view: no place to tell
    }
    const int count = activeBefore[shown.Entries().Size()];
    const CUnicodeString total = numberText(count);
    const CUnicodeString position = numberText(activeBefore[selection] + 1) + L"/" + total;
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
    const long long wanted = rows.RowsBefore(drawnFirst) + (row - drawnTop);
    for (int index = drawnFirst; index < rows.EntryCount(); ++index) {
        if (wanted < rows.RowsBefore(index + 1)) {
            return index;
        }
    }
    return -1;
}

int CDialogMenuView::MarkAt(int row, int column) const
{
    const int index = EntryAtRow(row);
    const int markColumn = MenuLayout::EntryColumn + shown.MarkStart();
    if (index < 0 || shown.MarkStart() < 0 || !shown.Entries()[index].IsActive()
        || column < markColumn || column >= markColumn + CListTexts::MarkColumns - 1) {
        return -1;
    }
    // Only the entry's first row holds its mark.
    const bool firstRow = rows.RowsBefore(index) - rows.RowsBefore(drawnFirst) == row - drawnTop;
    return firstRow ? index : -1;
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
    const int count = shown.Entries().Size();
    CArray<CMenuItem> window;
    for (int i = first; i < count && rows.RowsBefore(i) - rows.RowsBefore(first) < height; ++i) {
        window.Add(shown.ShownEntry(i));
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
