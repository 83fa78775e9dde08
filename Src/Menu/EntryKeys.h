// Keys of entries read one at a time, compared without decoding them where
// the entries give a key as its bytes (CMenuEntries::PlainKey): a search for
// the default key or the keys that start on passes over every entry.
#pragma once

#include <cstddef>

#include "Torvane/MenuEntries.h"

namespace Torvane {
namespace ConsoleTools {

// One entry's key, read once to be compared with many: its bytes when plain,
// else decoded.
class CEntryKey {
public:
    CEntryKey(const CMenuEntries& entries, int index);
    bool Is(const CUnicodeString& key) const;

private:
    const char* bytes = nullptr;
    std::size_t length = 0;
    bool plain = false;
    CUnicodeString decoded;
};

// Whether entry `index`'s key is `key`.
bool entryKeyIs(const CMenuEntries& entries, int index, const CUnicodeString& key);

} // namespace ConsoleTools
} // namespace Torvane
