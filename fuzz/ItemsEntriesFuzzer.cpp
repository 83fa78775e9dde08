// The items file kept as bytes (ItemsEntries.h), for any bytes: the same
// entries, keys and texts as the file decoded whole into an array
// (ItemsFile.h), a plain text's or key's bytes those of its text or key, and the widest key
// as the interface's own rule measures it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Kestrum/String.h"
#include "sources/ItemsEntries.h"
#include "sources/ItemsFile.h"

using namespace TorvaneFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Kestrum::CArray<Torvane::ConsoleTools::CMenuItem> expected;
    Torvane::Command::AppendMenuItemsFromUtf8(bytes.data(), static_cast<int>(bytes.size()), expected);
    Torvane::Command::CItemsEntries entries;
    FUZZ_CHECK(entries.AdoptItemsFile(Kestrum::CString(bytes.data(), static_cast<int>(bytes.size()))),
        "refused: " + printable(bytes));
    FUZZ_CHECK(entries.Count() == expected.Size(), "entry count differs: " + printable(bytes));
    for (int i = 0; i < expected.Size(); ++i) {
        FUZZ_CHECK(entries.IsActive(i) == expected[i].IsActive(), "active differs at " + std::to_string(i));
        FUZZ_CHECK(entries.Key(i) == expected[i].Key, "key differs at " + std::to_string(i) + ": " + printable(bytes));
        FUZZ_CHECK(entries.Text(i) == expected[i].Text, "text differs at " + std::to_string(i) + ": " + printable(bytes));
        const char* plain = nullptr;
        std::size_t plainLength = 0;
        if (entries.PlainText(i, plain, plainLength)) {
            FUZZ_CHECK(Kestrum::CString(plain, static_cast<int>(plainLength)).CreateUnicodeString(Kestrum::CP_UTF8)
                    == expected[i].Text,
                "plain text differs at " + std::to_string(i) + ": " + printable(bytes));
        }
        if (entries.PlainKey(i, plain, plainLength)) {
            FUZZ_CHECK(Kestrum::CString(plain, static_cast<int>(plainLength)).CreateUnicodeString(Kestrum::CP_UTF8)
                    == expected[i].Key,
                "plain key differs at " + std::to_string(i) + ": " + printable(bytes));
        }
    }
    for (const int limit : {1, 16, 1000}) {
        FUZZ_CHECK(entries.WidestKeyColumns(limit) == entries.CMenuEntries::WidestKeyColumns(limit),
            "widest key differs at limit " + std::to_string(limit) + ": " + printable(bytes));
    }
    return 0;
}
