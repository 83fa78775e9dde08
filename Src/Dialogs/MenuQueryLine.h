// The "/" query line of the dialogs' menus: the entries that match a typed
// query (Torvane/Matcher.h), in the menu's order, and the line drawn on the
// frame's last row.
#pragma once

#include "LineEditor.h"
#include "MenuRows.h"
#include "ListTexts.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/MenuEntries.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

// Some entries of a list as the list shows them (the key column, a
// checklist's marks), by their indices in the list, in its order.
class CMatchedEntries final : public CMenuEntries {
public:
    // Keeps references: `shown` and `indices` must outlive it.
    CMatchedEntries(const CListTexts& shown, const CArray<int>& indices) : shown(shown), indices(indices) {}

    int Count() const override { return indices.Size(); }
    bool IsActive(int index) const override { return shown.Entries().IsActive(indices[index]); }
    CUnicodeString Key(int index) const override { return shown.Entries().Key(indices[index]); }
    CUnicodeString Text(int index) const override { return shown.TextOf(indices[index]); }

private:
    const CListTexts& shown;
    const CArray<int>& indices;
};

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
    // They are composed as they are drawn: nothing to do but to keep the
    // rows, which a mark does not change.
    void Refresh() {}

    // The active entries whose text matches, as `shown` has them, in order;
    // with an empty query every entry, comments and separators too.
    const CMenuEntries& Matches() const { return matches; }
    CListRows& MatchRows() { return rows; }
    // The entry of `shown` that match `index` is, and the match an entry of
    // `shown` is (-1 when it does not match).
    int EntryOf(int index) const { return entries[index]; }
    int MatchOf(int entry) const;
    // Active matches, that is, entries to select.
    int ActiveMatchCount() const { return activeMatches; }

    // Draws the line on `row`: "/", the query, and "N/M" at the right (active
    // matches of active entries); leaves the cursor where the query's is.
    void Draw(int row, int columns);
    // A click on the line's `column` as the last Draw drew it: the query's
    // cursor there (CLineEditor); on the "/" nothing.
    void Click(int column)
    {
        if (column >= 1) {
            editor.PlaceCursorAtColumn(column - 1);
        }
    }

private:
    void match();

    const CListTexts& shown;
    const CMenuEntries& source;
    CLineEditor editor;
    CUnicodeString text;
    bool open = false;
    CArray<int> entries;  // the matches' indices in `source`, rising
    CMatchedEntries matches;
    CLazyMenuRows rows;
    int activeMatches = 0;
    int activeEntries = -1;  // counted at the first Open
};

} // namespace ConsoleTools
} // namespace Torvane
