// The "/" query line of the dialogs' menus: the entries that match a typed
// query (Torvane/Matcher.h), in the menu's order, and the line drawn on the
// frame's last row.
#pragma once

#include <memory>

#include "LineEditor.h"
#include "MenuRows.h"
#include "ListTexts.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

class CMenuQueryLine {
public:
    // Matches the entries' own texts; shows them as `shown` does (the key
    // column, the checklist's marks). `shown` must outlive it.
    explicit CMenuQueryLine(const CListTexts& shown);

    bool IsOpen() const { return open; }
    // Opens the line with an empty query: every entry shows.
    void Open();
    void Close() { open = false; }

    // Applies an editing key to the query; true when the matches changed.
    bool Edit(const CKey& key);
    // The shown texts changed (a mark turned): the matches show them again.
    void Refresh();

    // The active entries whose text matches, as `shown` has them, in order;
    // with an empty query every entry, comments and separators too.
    const CArray<CMenuItem>& Matches() const { return matches; }
    CMenuRows& MatchRows() { return *rows; }
    // The entry of `shown` that match `index` is, and the match an entry of
    // `shown` is (-1 when it does not match).
    int EntryOf(int index) const { return entries[index]; }
    int MatchOf(int entry) const;
    // Active matches, that is, entries to select.
    int ActiveMatchCount() const { return activeMatches; }

    // Draws the line on `row`: "/", the query, and "N/M" at the right (active
    // matches of active entries); leaves the cursor where the query's is.
    void Draw(int row, int columns);

private:
    void match();

    const CListTexts& shown;
    const CArray<CMenuItem>& source;
    CLineEditor editor;
    CUnicodeString text;
    bool open = false;
    CArray<CMenuItem> matches;
    CArray<int> entries;
    int activeMatches = 0;
    int activeEntries = 0;
    std::unique_ptr<CMenuRows> rows;
};

} // namespace ConsoleTools
} // namespace Torvane
