// Entries read one at a time, and the array's entries as such.

#include "Torvane/MenuEntries.h"

#include "EntryKeys.h"

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

// Gives entry lists their default answers and compares keys. CEntryKey asks PlainKey first and
// decodes through Key only when that returns false, as the default does; Is then compares
// whichever form was kept.
CMenuEntries::~CMenuEntries() = default;

// Stops at the first active key that reaches `limit`: with limit 10 and keys of 4 and 12 columns
// it returns 10. A limit of 0 or less comes back with no key read.
int CMenuEntries::WidestKeyColumns(int limit) const
{
    long long widest = 0;
    for (int i = 0; i < Count() && widest < limit; ++i) {
        if (IsActive(i)) {
            const long long width = DisplayWidth(Key(i));
            widest = width > widest ? width : widest;
        }
    }
    return static_cast<int>(widest < limit ? widest : limit);
}

bool CMenuEntries::PlainText(int, const char*&, std::size_t&) const
{
    return false;
}

bool CMenuEntries::PlainKey(int, const char*&, std::size_t&) const
{
    return false;
}

CEntryKey::CEntryKey(const CMenuEntries& entries, int index)
{
    // Only the pointer is kept, so the bytes must stay valid until the last call of Is.
    plain = entries.PlainKey(index, bytes, length);
    if (!plain) {
        decoded = entries.Key(index);
    }
}

bool CEntryKey::Is(const CUnicodeString& key) const
{
    if (!plain) {
        return decoded == key;
    }
    if (length != static_cast<std::size_t>(key.Length())) {
        return false;  // a plain key has a character a byte
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Without the unsigned step, byte 0xE9 would turn negative where char is signed and not
        // match U+00E9.
        if (static_cast<wchar_t>(static_cast<unsigned char>(bytes[i])) != key[static_cast<int>(i)]) {
            return false;
        }
    }
    return true;
}

bool entryKeyIs(const CMenuEntries& entries, int index, const CUnicodeString& key)
{
    return CEntryKey(entries, index).Is(key);
}

bool HasActiveEntry(const CMenuEntries& entries)
{
    for (int i = 0; i < entries.Count(); ++i) {
        if (entries.IsActive(i)) {
            return true;
        }
    }
    return false;
}

} // namespace ConsoleTools
} // namespace Torvane
