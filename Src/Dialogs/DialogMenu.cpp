// The dialogs' menus: the menu's own single steps driven by whole keys, and
// the menu's own frame.

#include "DialogMenu.h"

#include "Menu.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Up to a page of single steps by `step`, stopping where the next would go
// round an end of the list.
int pageStep(const CArray<CMenuItem>& entries, int selection, int (*step)(const CArray<CMenuItem>&, int),
    int direction)
{
    for (int i = 0; i < MenuLayout::PageSteps; ++i) {
        const int next = step(entries, selection);
        if ((next - selection) * direction <= 0) {
            break;
        }
        selection = next;
    }
    return selection;
}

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

// The menu's drawing cuts a line wider than its row, and below a row of 4
// columns a cut is an internal error; under 4 rows there is no entry row:
// the smallest dialog is the menu's smallest terminal.
static_assert(SmallestDialogColumns - MenuLayout::ColumnsBesidesLine == 4, "a line of 4 columns");
static_assert(SmallestDialogRows - MenuLayout::RowsBesidesWindow == 1, "one entry row");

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
    case KC_PageUp:
        return pageStep(entries, selection, findPreviousActiveIndex, -1);
    case KC_PageDown:
        return pageStep(entries, selection, findNextActiveIndex, +1);
    case KC_Character:
        return key.Modifiers == KM_None ? nextWithKeyStarting(entries, selection, key.Character) : selection;
    default:
        return selection;
    }
}

void drawMenuDialogFrame(CDialogScreen& screen, const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    int selection, CMenuRows& rows)
{
    // Checked again: the terminal may have shrunk since the key loop looked.
    if (TooSmallForDialog(screen.BeginFrame())) {
        MoveConsoleCursor(0, 0);
        return;
    }
    printMenuText(caption, entries, selection, 0, rows);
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
        Write(CUnicodeString(L"no match"), false);
    }
    query.Draw(size.y - 1, size.x);
}

} // namespace ConsoleTools
} // namespace Torvane
