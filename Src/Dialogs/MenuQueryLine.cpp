// The dialogs' menus narrowed by a query.

#include "MenuQueryLine.h"

#include <string>

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

CMenuQueryLine::CMenuQueryLine(const CListTexts& shown)
    : shown(shown), source(shown.Entries()), editor(CUnicodeString(), -1, LE_Text)
{
    for (int i = 0; i < source.Size(); ++i) {
        activeEntries += source[i].Key.IsEmpty() ? 0 : 1;
    }
}

void CMenuQueryLine::Open()
{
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
    matches = CArray<CMenuItem>();
    entries = CArray<int>();
    activeMatches = 0;
    for (int i = 0; i < source.Size(); ++i) {
        const bool active = !source[i].Key.IsEmpty();
        int score = 0;
        // An empty query shows the menu as it is; any other only what can be chosen.
        const bool matched = query.IsEmpty() || (active && matcher.Matches(source[i].Text.Ptr(), source[i].Text.Length(), score));
        if (matched) {
            matches.Add(shown.ShownEntry(i));
            entries.Add(i);
            activeMatches += active ? 1 : 0;
        }
    }
    rows.reset(new CMenuRows(matches));
}

void CMenuQueryLine::Refresh()
{
    for (int i = 0; i < matches.Size(); ++i) {
        matches[i].Text = shown.TextOf(entries[i]);
    }
}

int CMenuQueryLine::MatchOf(int entry) const
{
    for (int i = 0; i < entries.Size(); ++i) {
        if (entries[i] == entry) {
            return i;
        }
    }
    return -1;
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
