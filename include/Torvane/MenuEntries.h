/// \file
/// The entries of a list read one at a time: what ShowMenuDialog and
/// ShowChecklist (Dialogs.h) take beside a CArray of CMenuItem, so that a
/// long list can stay in a compact form of its own (say a file's bytes and
/// one offset an entry) and only the entries a frame shows are decoded.
#pragma once

#include <cstddef>

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

/// A list's entries by index, in display order, as CMenuItem has them.
///
/// - The entries must not change while a dialog shows them; the dialog asks
///   for an entry as often as it draws or searches it, so an implementation
///   may decode it each time instead of keeping it.
/// - Key and Text are asked only with 0 <= index < Count().
/// - A dialog asks IsActive of every entry once at its start and again as
///   the selection moves: it should take a constant time.
class CMenuEntries {
public:
    virtual ~CMenuEntries();

    /// The number of entries.
    virtual int Count() const = 0;
    /// True when entry `index` can be selected: its key is not empty (CMenuItem::IsActive).
    virtual bool IsActive(int index) const = 0;
    /// Entry `index`'s key, as CMenuItem::Key: empty for comments and separators.
    virtual CUnicodeString Key(int index) const = 0;
    /// Entry `index`'s text, as CMenuItem::Text: what is drawn, as it is drawn.
    virtual CUnicodeString Text(int index) const = 0;
    /// The columns (DisplayWidth) of the widest key among the active
    /// entries, or `limit` when one is at least that wide; 0 without active
    /// entries. By default every active key is decoded and measured until one
    /// reaches `limit`; a store that knows a bound for each key's width (its
    /// bytes, say) may skip the keys that cannot be wider.
    virtual int WidestKeyColumns(int limit) const;
    /// When Text(index) is exactly the characters of some UTF-8 bytes that
    /// the entries hold anyway: true, with those bytes in `utf8` and
    /// `length` (valid while the entries are), so that a search over every
    /// text (the query line) matches them without decoding. False by
    /// default, and wherever the text differs from its bytes; Text gives it
    /// then.
    virtual bool PlainText(int index, const char*& utf8, std::size_t& length) const;
    /// The same for Key(index), for type-ahead: true when the key is exactly
    /// the characters of these UTF-8 bytes. False by default.
    virtual bool PlainKey(int index, const char*& utf8, std::size_t& length) const;
};

/// The entries of an array as CMenuEntries. Keeps a reference: `items` must
/// outlive it and not change while it is used.
class CMenuItemEntries final : public CMenuEntries {
public:
    /// The entries of `items`, read where they are.
    explicit CMenuItemEntries(const CArray<CMenuItem>& items) : items(items) {}

    int Count() const override { return items.Size(); }  ///< items.Size()
    bool IsActive(int index) const override { return items[index].IsActive(); }  ///< the item's IsActive()
    CUnicodeString Key(int index) const override { return items[index].Key; }  ///< a copy of the item's key
    CUnicodeString Text(int index) const override { return items[index].Text; }  ///< a copy of the item's text

private:
    const CArray<CMenuItem>& items;
};

/// True when some entry of `entries` can be selected: a list of none has
/// nothing to choose.
bool HasActiveEntry(const CMenuEntries& entries);

} // namespace ConsoleTools
} // namespace Torvane
