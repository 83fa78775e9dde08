// The texts of the dialogs' lists as shown: the key column and a
// checklist's mark before an entry's text, composed entry by entry.
#pragma once

#include <functional>

#include "MenuRows.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/MenuEntries.h"

namespace Torvane {
namespace ConsoleTools {

// The texts as the list shows them with CListOptions::ShowKeys: `prefix`
// (a key column, a checklist's mark) before the text, and the text's
// following lines indented to line up after it.
CUnicodeString withPrefix(const CUnicodeString& prefix, const CUnicodeString& text);
// The key column's width: the widest active key, at most 16 columns.
int keyColumnWidth(const CMenuEntries& entries);
// A key as the key column shows it: cut to `width` columns, controls as
// "?", padded to `width` and two spaces more.
CUnicodeString keyLabel(const CUnicodeString& key, int width);

// The texts a dialog's list shows: each active entry's text behind a prefix
// (the key column, a checklist's mark), the entries' own texts without one.
// A text is composed when a frame draws it, never for the whole list: a long
// list holds no second copy of its entries.
class CListTexts {
public:
    // The mark of active entry `index` (of MarkColumns columns), for a list with marks.
    using TMarkOf = std::function<const wchar_t*(int index)>;
    static constexpr int MarkColumns = 4;

    // Keeps a reference: `entries` must outlive the texts.
    CListTexts(const CMenuEntries& entries, bool showKeys, TMarkOf markOf = TMarkOf());

    const CMenuEntries& Entries() const { return entries; }
    // Entry `index`'s text as the list shows it.
    CUnicodeString TextOf(int index) const;
    // The entry as the list shows it: its key and TextOf(index).
    CMenuItem ShownEntry(int index) const;
    // The columns of the prefix before each line of an active entry's text; 0 without one.
    int PrefixColumns() const { return prefixColumns; }
    // Where an active entry's mark begins in its first line: after the key
    // column; -1 for a list without marks.
    int MarkStart() const { return markOf ? prefixColumns - MarkColumns : -1; }
    // The rows of entry `index`'s shown text at `width`, counted without composing it.
    long long RowsOf(int index, int width) const;
    // The rows of the shown texts, counted where a frame asks.
    CLazyMenuRows MakeRows() const;

private:
    const CMenuEntries& entries;
    const int keyWidth;  // of the key column; -1 without one
    const TMarkOf markOf;
    const int prefixColumns;
};

} // namespace ConsoleTools
} // namespace Torvane
