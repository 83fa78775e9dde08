// The dialogs' menus narrowed by a query.

#include "MenuQueryLine.h"

#include <algorithm>
#include <string>

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

CMenuQueryLine::CMenuQueryLine(const CListTexts& shown)
    : shown(shown), source(shown.Entries()), editor(CUnicodeString(), -1, LE_Text), matches(shown, entries),
      rows(0, CLazyMenuRows::TRowsAt())
{
}

void CMenuQueryLine::Open()
{
    if (activeEntries < 0) {
        // Counted when first asked for: a list that never opens the line never passes over its entries for it.
        activeEntries = 0;
        for (int i = 0; i < source.Count(); ++i) {
            activeEntries += source.IsActive(i) ? 1 : 0;
        }
    }
    open = true;
    editor = CLineEditor(CUnicodeString(), -1, LE_Text);
    text = CUnicodeString();
    match();
}

bool CMenuQueryLine::Edit(const CKey& key)
{
    editor.Apply(key);
    const CUnicodeString edited = editor.Text();
    if (edited == text) {
        return false;
    }
    text = edited;
    match();
    return true;
}

void CMenuQueryLine::match()
{
    const CFilterQuery query(text);
    CFilterMatcher matcher(query);
    entries = CArray<int>();
    activeMatches = 0;
    for (int i = 0; i < source.Count(); ++i) {
        const bool active = source.IsActive(i);
        int score = 0;
        // An empty query shows the menu as it is; any other only what can be chosen.
        bool matched = query.IsEmpty();
        const char* bytes = nullptr;
        std::size_t length = 0;
        if (!matched && active && source.PlainText(i, bytes, length)) {
            matched = matcher.Matches(bytes, length);
        } else if (!matched && active) {
            const CUnicodeString entryText = source.Text(i);
            matched = matcher.Matches(entryText.Ptr(), entryText.Length(), score);
        }
        if (matched) {
            entries.Add(i);
            activeMatches += active ? 1 : 0;
        }
    }
    // The rows of the shown texts, as the list counts them.
    rows = CLazyMenuRows(entries.Size(), [this](int index, int width) { return shown.RowsOf(entries[index], width); });
}

int CMenuQueryLine::MatchOf(int entry) const
{
    const int* first = entries.Ptr();
    const int* last = first + entries.Size();
    const int* found = std::lower_bound(first, last, entry);
    return found != last && *found == entry ? static_cast<int>(found - first) : -1;
}

void CMenuQueryLine::Draw(int row, int columns)
{
    const std::wstring countText = std::to_wstring(activeMatches) + L"/" + std::to_wstring(activeEntries);
    const CUnicodeString count(countText.c_str());
    const int field = columns - 1 - count.Length() - 1;
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(row, 0);
    Write(CUnicodeString(L"/"), false);
    const CLineView view = editor.View(field > 1 ? field : 1);
    Write(view.Shown, false);
    const int gap = columns - 1 - view.ShownColumns - count.Length();
    if (gap > 0) {
        Write(CUnicodeString(L' ', gap), false);
    }
    if (gap >= 0) {
        Write(count, false);
    }
    MoveConsoleCursor(row, 1 + view.CursorColumn);
}

} // namespace ConsoleTools
} // namespace Torvane
