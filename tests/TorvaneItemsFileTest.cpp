// Items files of `torvane menu --items`: lines to menu entries.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sources/ItemsEntries.h"
#include "sources/ItemsFile.h"
#include "Kestrum/String.h"

namespace {

using Kestrum::CArray;
using Torvane::ConsoleTools::CMenuItem;

using CEntries = std::vector<std::pair<std::wstring, std::wstring>>;

// Decodes the whole file in one call and copies the entries into standard pairs, which gtest can
// compare and print. The lengths are passed along, so a zero character inside a key or text would
// not cut it short.
CEntries parse(const std::string& fileBytes)
{
    CArray<CMenuItem> entries;
    Torvane::Command::AppendMenuItemsFromUtf8(fileBytes.data(), static_cast<int>(fileBytes.size()), entries);
    CEntries result;
    for (int i = 0; i < entries.Size(); ++i) {
        result.emplace_back(std::wstring(entries[i].Key.Ptr(), static_cast<std::size_t>(entries[i].Key.Length())),
            std::wstring(entries[i].Text.Ptr(), static_cast<std::size_t>(entries[i].Text.Length())));
    }
    return result;
}

// The same file kept as bytes and decoded entry by entry (ItemsEntries.h).
CEntries parseStored(const std::string& fileBytes)
{
    Torvane::Command::CItemsEntries entries;
    EXPECT_TRUE(entries.AdoptItemsFile(Kestrum::CString(fileBytes.data(), static_cast<int>(fileBytes.size()))));
    CEntries result;
    for (int i = 0; i < entries.Count(); ++i) {
        const Kestrum::CUnicodeString key = entries.Key(i);
        const Kestrum::CUnicodeString text = entries.Text(i);
        // An entry can be selected exactly when its key is not empty, and this is checked for
        // every entry of every case in the table.
        EXPECT_EQ(entries.IsActive(i), !key.IsEmpty()) << i;
        const char* plain = nullptr;
        std::size_t plainLength = 0;
        // Plain bytes are optional: a false result is accepted here, but bytes that are offered
        // must decode to the same text that Text gives.
        if (entries.PlainText(i, plain, plainLength)) {
            EXPECT_TRUE(Kestrum::CString(plain, static_cast<int>(plainLength)).CreateUnicodeString(Kestrum::CP_UTF8) == text)
                << "the plain bytes of entry " << i;
        }
        result.emplace_back(std::wstring(key.Ptr(), static_cast<std::size_t>(key.Length())),
            std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length())));
    }
    return result;
}

// One row of the table: the raw bytes of a file and the key and text pairs expected from it, an
// empty key standing for an entry that cannot be selected.
struct CItemsCase {
    const char* Name;
    std::string File;
    CEntries Expected;
};

// gtest finds this function by the argument's type and shows the name instead of dumping the
// struct's bytes.
void PrintTo(const CItemsCase& example, std::ostream* os)
{
    *os << example.Name;
}

// Both tests below run over the same rows, so decoding at once and decoding entry by entry are
// held to the same results.
class ItemsFileTable : public ::testing::TestWithParam<CItemsCase> {};

TEST_P(ItemsFileTable, GivesTheseEntries)
{
    EXPECT_EQ(parse(GetParam().File), GetParam().Expected);
}

TEST_P(ItemsFileTable, GivesTheseEntriesKeptAsBytes)
{
    EXPECT_EQ(parseStored(GetParam().File), GetParam().Expected);
}

// Tabs in a text go to the next multiple of 8 columns: in "a\tb" the tab stands at column 1 and
// becomes seven spaces, while right after an escaped line feed it stands at column 0 and becomes
// eight. Escapes are read from the left, so two backslashes and an "n" give one backslash and the
// letter. An ill-formed byte becomes 0xDC00 plus its value, as 0xFE gives U+DCFE.
INSTANTIATE_TEST_SUITE_P(Cases, ItemsFileTable,
    ::testing::Values(
        CItemsCase{"EmptyFile", "", {}},
        CItemsCase{"OneEntry", "1\tApple\n", {{L"1", L"Apple"}}},
        CItemsCase{"LastLineWithoutLineFeed", "1\tApple\n2\tPear", {{L"1", L"Apple"}, {L"2", L"Pear"}}},
        CItemsCase{"LineWithoutTabIsComment", "Fruit of the day\n", {{L"", L"Fruit of the day"}}},
        CItemsCase{"EmptyLineIsSeparator", "1\ta\n\n2\tb\n", {{L"1", L"a"}, {L"", L""}, {L"2", L"b"}}},
        CItemsCase{"LoneLineFeedIsOneSeparator", "\n", {{L"", L""}}},
        CItemsCase{"EmptyKeyBeforeTabIsInactive", "\tnot selectable\n", {{L"", L"not selectable"}}},
        CItemsCase{"EmptyTextAfterTab", "k\t\n", {{L"k", L""}}},
        CItemsCase{"EscapedLineFeed", "1\tTwo\\nlines\n", {{L"1", L"Two\nlines"}}},
        CItemsCase{"EscapedBackslash", "1\tC:\\\\dir\n", {{L"1", L"C:\\dir"}}},
        CItemsCase{"ByteOrderMarkAtTheStartIsDropped", "\xEF\xBB\xBF" "1\tApple\n", {{L"1", L"Apple"}}},
        CItemsCase{"ByteOrderMarkElsewhereStays", "1\ta\n\xEF\xBB\xBF" "2\tb\n", {{L"1", L"a"}, {L"\ufeff" L"2", L"b"}}},
        CItemsCase{"EscapedBackslashBeforeN", "1\ta\\\\n\n", {{L"1", L"a\\n"}}},
        CItemsCase{"OtherBackslashKept", "1\tkeep \\t and \\x\n", {{L"1", L"keep \\t and \\x"}}},
        CItemsCase{"TrailingBackslashKept", "1\tend\\\n", {{L"1", L"end\\"}}},
        CItemsCase{"EscapesInComments", "one\\ntwo\n", {{L"", L"one\ntwo"}}},
        CItemsCase{"CrLfLineEnds", "1\tApple\r\n\r\n2\tPear\r\n", {{L"1", L"Apple"}, {L"", L""}, {L"2", L"Pear"}}},
        CItemsCase{"FurtherTabsInTextBecomeSpaces", "1\ta\tb\n", {{L"1", L"a       b"}}},
        CItemsCase{"TabColumnsRestartAtEscapedLineFeed", "1\tabc\\n\tx\n", {{L"1", L"abc\n        x"}}},
        CItemsCase{"EscapeSequenceInTextShownInert", "1\t\x1b[2Jgone\n", {{L"1", L"^[[2Jgone"}}},
        CItemsCase{"KeyKeptAsWritten", "k\x1b\tx\n", {{L"k\x1b", L"x"}}},
        CItemsCase{"Utf8Decoded", "\xc3\xa9\tcaf\xc3\xa9\n", {{L"\x00e9", L"caf\x00e9"}}},
        // Kept as bytes, so that a key comes back as given; shown as U+FFFD.
        CItemsCase{"IllFormedBytesKept", "\xfe\ta\xff" "b\n", {{L"\xdcfe", L"a\xdcff" L"b"}}},
        CItemsCase{"CutSequenceBeforeTabKeptInTheKey", "a\xc3\tb\n", {{L"a\xdcc3", L"b"}}},
        CItemsCase{"LoneCarriageReturnLineIsSeparator", "\r\n1\ta", {{L"", L""}, {L"1", L"a"}}},
        CItemsCase{"CarriageReturnInsideStays", "1\ta\rb\n", {{L"1", L"a\rb"}}},
        CItemsCase{"KeyOf300Bytes", std::string(300, 'k') + "\tlong\n",
            {{std::wstring(300, L'k'), L"long"}}}),
    [](const ::testing::TestParamInfo<CItemsCase>& info) { return std::string(info.param.Name); });

// Large files are decoded in blocks cut at line feeds: no entry may be lost,
// split or doubled at a cut, and the array is still sized once.
TEST(ItemsFile, LargeFileIsDecodedInBlocksWithOneAllocationOfTheArray)
{
    std::string file;
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        // The number stands in both the key and the text, so an entry lost, doubled or joined from
        // two lines shows up at its own index. The file comes to about 2 MB, with a character of
        // two bytes in each line.
        file += std::to_string(i) + "\tEntry \u00e9 " + std::to_string(i) + "\n";
    }
    CArray<CMenuItem> entries;
    Torvane::Command::AppendMenuItemsFromUtf8(file.data(), static_cast<int>(file.size()), entries);
    ASSERT_EQ(entries.Size(), count);
    // Room for exactly the number of entries shows that the lines were counted first; an array
    // grown in steps would be likely to end with some to spare.
    EXPECT_EQ(entries.BufferSize(), count);
    for (int i = 0; i < count; ++i) {
        const std::wstring number = std::to_wstring(i);
        // ASSERT stops at the first wrong entry, where EXPECT could print a failure for each one
        // after it.
        ASSERT_TRUE(entries[i].Key == number.c_str()) << i;
        ASSERT_TRUE(entries[i].Text == (L"Entry \u00e9 " + number).c_str()) << i;
    }
}

TEST(ItemsFile, LineLongerThanADecodeBlockStaysWhole)
{
    // The short lines before and after the long one show that the entries around it are neither
    // swallowed nor split.
    const std::string longText(300000, 'x');
    const CEntries expected = {{L"1", L"a"}, {L"2", std::wstring(longText.begin(), longText.end())}, {L"3", L"b"}};
    EXPECT_EQ(parse("1\ta\n2\t" + longText + "\n3\tb\n"), expected);
    // Without a line feed at its end the long line is the last one, so only the first two expected
    // entries remain.
    EXPECT_EQ(parse("1\ta\n2\t" + longText), CEntries(expected.begin(), expected.begin() + 2));
}

TEST(ItemsFile, AppendsAfterEntriesAlreadyThere)
{
    CArray<CMenuItem> entries;
    CMenuItem first;
    first.Key = L"0";
    entries.Add(first);
    // This call takes text that is already decoded. The entry added before keeps index 0, and the
    // two lines follow at 1 and 2.
    Torvane::Command::AppendMenuItems(L"1\ta\n2\tb\n", entries);
    ASSERT_EQ(entries.Size(), 3);
    EXPECT_TRUE(entries[0].Key == L"0");
    EXPECT_TRUE(entries[2].Key == L"2");
}

TEST(ItemsFile, DecodedTextDropsItsByteOrderMarkToo)
{
    CArray<CMenuItem> entries;
    // Decoded, the mark is one character and not three bytes. Were it kept, it would become part
    // of the first key, which would no longer equal "1".
    Torvane::Command::AppendMenuItems(L"\ufeff" L"1\ta\n", entries);
    ASSERT_EQ(entries.Size(), 1);
    EXPECT_TRUE(entries[0].Key == L"1");
}

} // namespace
