// Where the message breaks its text between words.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Kestrum/String.h"
#include "TextRows.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Runs BreakAtWords over a table of texts and widths and compares the rows it returns. Each case
// goes through one parameterised test body, which turns the returned Start and End offsets back
// into strings cut from the text, so a case fails when a row is missing, extra or cut elsewhere.
// Name also becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct CWordCase {
    const char* Name;
    const wchar_t* Text;
    int Width;
    std::vector<std::wstring> Rows;
};

void PrintTo(const CWordCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TextRowsAtWords : public ::testing::TestWithParam<CWordCase> {};

TEST_P(TextRowsAtWords, BreakAfterTheLastSpaceThatFits)
{
    const Kestrum::CUnicodeString text(GetParam().Text);
    std::vector<std::wstring> rows;
    // The lambda copies the rows into a vector, which the range-for keeps alive for the whole
    // loop. End is exclusive: L"one two three" at width 8 gives 0 to 7 and 8 to 13, which drops
    // the space at 7.
    for (const CMenuRow& row : [&] {
             const Kestrum::CArray<CMenuRow> broken = BreakAtWords(text, GetParam().Width);
             return std::vector<CMenuRow>(broken.Ptr(), broken.Ptr() + broken.Size());
         }()) {
        rows.emplace_back(text.Ptr() + row.Start, static_cast<std::size_t>(row.End - row.Start));
    }
    EXPECT_EQ(rows, GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextRowsAtWords,
    ::testing::Values(CWordCase{"Fits", L"one two", 10, {L"one two"}},
        CWordCase{"BetweenWords", L"one two three", 8, {L"one two", L"three"}},
        CWordCase{"SpacesAtTheBreakDropped", L"one    two", 5, {L"one", L"two"}},
        CWordCase{"ExactWidth", L"abcd efgh", 4, {L"abcd", L"efgh"}},
        CWordCase{"AWordWiderThanTheWidthIsCut", L"abcdefgh ij", 3, {L"abc", L"def", L"gh", L"ij"}},
        CWordCase{"LineFeedsKept", L"a\n\nb", 5, {L"a", L"", L"b"}},
        CWordCase{"WideCharactersCountTwo", L"\u4e00\u4e00 \u4e00\u4e00", 4, {L"\u4e00\u4e00", L"\u4e00\u4e00"}},
        CWordCase{"Empty", L"", 5, {L""}},
        CWordCase{"WidthBelowOne", L"ab", 0, {L"a", L"b"}}),
    [](const ::testing::TestParamInfo<CWordCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
