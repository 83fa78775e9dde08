// Word wrapping: where rows break, what the continuation rows begin with, and
// widths counted in display columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestHelpers.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/TextWrap.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Checks WrapWords in two ways: a table of exact rows for chosen texts and widths, and a sweep of
// one mixed text over many widths that checks only general properties. Rows come back as wide
// strings and are turned into UTF-8 by Utf8Of before they are compared. The sweep also measures
// each row with DisplayWidth, so wrapping and measuring must agree on how many columns a character
// takes.
struct CWrapCase {
    const char* Name;
    const wchar_t* Text;
    int Width;
    std::vector<std::string> Rows;  // UTF-8
};

TEST(TextWrapTest, BreaksAtWordsAndIndentsTheContinuation)
{
    const std::vector<CWrapCase> cases = {
        {"fits", L"short text", 20, {"short text"}},
        {"breaks at the last space that fits", L"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"spaces at a break are dropped", L"aaaa    bbbb", 6, {"aaaa", "bbbb"}},
        {"a space exactly at the edge", L"abcde fgh", 5, {"abcde", "fgh"}},
        {"a word longer than the row is broken by columns", L"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
        {"line feeds start lines", L"one\ntwo three", 20, {"one", "two three"}},
        {"an empty line is an empty row", L"a\n\nb", 20, {"a", "", "b"}},
        {"a carriage return is dropped", L"a\r\nb", 20, {"a", "b"}},
        {"the continuation keeps the indent", L"  - one two three", 9, {"  - one", "  two", "  three"}},
        {"an indent of half the width or more is not repeated", L"     ab cd ef", 8, {"     ab", "cd ef"}},
        {"wide characters take two columns", L"\u65e5\u672c\u8a9e\u65e5\u672c", 5,
            {"\xe6\x97\xa5\xe6\x9c\xac", "\xe8\xaa\x9e\xe6\x97\xa5", "\xe6\x9c\xac"}},
        {"a mark stays with its character", L"abe\u0301cd", 3, {"abe\xcc\x81", "cd"}},
        {"a character wider than the row gets its own", L"\u65e5a", 1, {"\xe6\x97\xa5", "a"}},
        {"trailing spaces of the last row stay", L"ab  ", 10, {"ab  "}},
        {"the empty text is one empty row", L"", 10, {""}},
    };
    for (const CWrapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Kestrum::CArray<Kestrum::CUnicodeString> rows = WrapWords(c.Text, c.Width);
        std::vector<std::string> got;
        for (int i = 0; i < rows.Size(); ++i) {
            got.push_back(Utf8Of(rows[i]));
        }
        EXPECT_EQ(got, c.Rows);
    }
}

TEST(TextWrapTest, NoWidthNoRows)
{
    // A width of zero or less gives no rows at all, unlike the empty text at a usable width, which
    // gives one empty row.
    EXPECT_EQ(WrapWords(L"text", 0).Size(), 0);
    EXPECT_EQ(WrapWords(L"text", -3).Size(), 0);
}

// Every width from 1 to beyond a line of words, marks and wide characters:
// no row is wider than the width, and the rows hold the line's words in order.
TEST(TextWrapTest, RowsFitAndKeepEveryWordAtEveryWidth)
{
    const Kestrum::CUnicodeString text(L"a\u9577b cde\u0301 fg  hijklmnop \u9577\u9577 q");
    // Two is the narrowest width that holds a wide character. At 1 such a character still gets a
    // row, two columns wide, and the check on DisplayWidth would fail.
    for (int width = 2; width <= 30; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        const Kestrum::CArray<Kestrum::CUnicodeString> rows = WrapWords(text, width);
        Kestrum::CUnicodeString joined;
        for (int i = 0; i < rows.Size(); ++i) {
            EXPECT_LE(DisplayWidth(rows[i]), width) << Utf8Of(rows[i]);
            for (int j = 0; j < rows[i].Length(); ++j) {
                // Spaces are left out of the comparison because those at a break are dropped, and
                // which ones those are changes with the width. Lost, repeated or reordered
                // characters still show up in the joined text.
                if (rows[i][j] != L' ') {
                    joined += rows[i][j];
                }
            }
        }
        EXPECT_EQ(Utf8Of(joined), Utf8Of(Kestrum::CUnicodeString(L"a\u9577bcde\u0301fghijklmnop\u9577\u9577q")));
    }
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
