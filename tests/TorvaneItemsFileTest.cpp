// Items files of `torvane menu --items`: lines to menu entries.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ItemsFile.h"
#include "Kestrum/String.h"

namespace {

using Kestrum::CArray;
using Torvane::ConsoleTools::CMenuItem;

using CEntries = std::vector<std::pair<std::wstring, std::wstring>>;

CEntries parse(const std::string& fileBytes)
{
    const Kestrum::CString bytes(fileBytes.data(), static_cast<int>(fileBytes.size()));
    CArray<CMenuItem> entries;
    Torvane::Command::AppendMenuItems(bytes.CreateUnicodeString(Kestrum::CP_UTF8), entries);
    CEntries result;
    for (int i = 0; i < entries.Size(); ++i) {
        result.emplace_back(std::wstring(entries[i].Key.Ptr(), static_cast<std::size_t>(entries[i].Key.Length())),
            std::wstring(entries[i].Text.Ptr(), static_cast<std::size_t>(entries[i].Text.Length())));
    }
    return result;
}

struct CItemsCase {
    const char* Name;
    std::string File;
    CEntries Expected;
};

void PrintTo(const CItemsCase& example, std::ostream* os)
{
    *os << example.Name;
}

class ItemsFileTable : public ::testing::TestWithParam<CItemsCase> {};

TEST_P(ItemsFileTable, GivesTheseEntries)
{
    EXPECT_EQ(parse(GetParam().File), GetParam().Expected);
}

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
        CItemsCase{"IllFormedBytesReplaced", "1\ta\xff" "b\n", {{L"1", L"a\xfffd" L"b"}}}),
    [](const ::testing::TestParamInfo<CItemsCase>& info) { return std::string(info.param.Name); });

TEST(ItemsFile, LargeFileIsStoredWithOneAllocationOfTheArray)
{
    std::string file;
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        file += std::to_string(i) + "\tEntry " + std::to_string(i) + "\n";
    }
    const Kestrum::CString bytes(file.data(), static_cast<int>(file.size()));
    CArray<CMenuItem> entries;
    Torvane::Command::AppendMenuItems(bytes.CreateUnicodeString(Kestrum::CP_UTF8), entries);
    ASSERT_EQ(entries.Size(), count);
    EXPECT_EQ(entries.BufferSize(), count);
    EXPECT_TRUE(entries[count - 1].Key == L"99999");
    EXPECT_TRUE(entries[count - 1].Text == L"Entry 99999");
}

TEST(ItemsFile, AppendsAfterEntriesAlreadyThere)
{
    CArray<CMenuItem> entries;
    CMenuItem first;
    first.Key = L"0";
    entries.Add(first);
    Torvane::Command::AppendMenuItems(L"1\ta\n2\tb\n", entries);
    ASSERT_EQ(entries.Size(), 3);
    EXPECT_TRUE(entries[0].Key == L"0");
    EXPECT_TRUE(entries[2].Key == L"2");
}

} // namespace
