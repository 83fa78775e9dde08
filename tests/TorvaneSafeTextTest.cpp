// The text sanitizer of the torvane command: what outside text becomes
// before it reaches the terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/SafeText.h"
#include "Kestrum/String.h"

namespace {

using Kestrum::CUnicodeString;
using Torvane::Command::DecodeSafeText;
using Torvane::Command::MakeSafeForTerminal;

// The length is passed explicitly, so a NUL inside the text is kept and compared instead of ending
// the string.
std::wstring toWide(const CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

CUnicodeString fromWide(const std::wstring& text)
{
    return CUnicodeString(text.data(), static_cast<int>(text.size()));
}

// Input and Expected are std::wstring and not pointers so that a row can hold a NUL, as "Nul" does
// by giving the length 3.
struct CSafeTextCase {
    const char* Name;
    std::wstring Input;
    std::wstring Expected;
};

void PrintTo(const CSafeTextCase& example, std::ostream* os)
{
    *os << example.Name;
}

class SafeTextTable : public ::testing::TestWithParam<CSafeTextCase> {};

// Tabs fill up to the next multiple of eight columns: in "ab\tc" the tab starts at column 2 and
// becomes six spaces. In "a\t\tb" the first gives seven and the second a full eight.
TEST_P(SafeTextTable, ShowsControlsVisiblyAndExpandsTabs)
{
    const CSafeTextCase& example = GetParam();
    EXPECT_EQ(toWide(MakeSafeForTerminal(fromWide(example.Input))), example.Expected);
}

// A control below 0x20 is shown as a caret and the character 0x40 higher, so ESC (0x1b) gives
// "^["; one from 0x80 to 0x9f gets "M-^" and the character 0x40 lower, so 0x9b gives "M-^[".
// Columns count the shown form: "M-^[" takes four, leaving four spaces. Literals such as L"\x9b"
// L"2J" are split because a hex escape would swallow the digit after it.
INSTANTIATE_TEST_SUITE_P(Cases, SafeTextTable,
    ::testing::Values(
        CSafeTextCase{"PlainText", L"plain text", L"plain text"},
        CSafeTextCase{"LineEndsStay", L"a\r\nb\rc\n", L"a\r\nb\rc\n"},
        CSafeTextCase{"EscapeOfColourSequence", L"\x1b[31mred\x1b[0m", L"^[[31mred^[[0m"},
        CSafeTextCase{"CursorMove", L"\x1b[10;10H", L"^[[10;10H"},
        CSafeTextCase{"OscTitleEndedByBel", L"\x1b]0;evil\a", L"^[]0;evil^G"},
        CSafeTextCase{"Osc52Clipboard", L"\x1b]52;c;ZXZpbA==\x1b\\", L"^[]52;c;ZXZpbA==^[\\"},
        CSafeTextCase{"Nul", std::wstring(L"a\0b", 3), L"a^@b"},
        CSafeTextCase{"Backspace", L"x\by", L"x^Hy"},
        CSafeTextCase{"UnitSeparator", L"\x1f", L"^_"},
        CSafeTextCase{"Delete", L"\x7f", L"^?"},
        CSafeTextCase{"FirstC1", L"\x80", L"M-^@"},
        CSafeTextCase{"C1Csi", L"\x9b" L"2J", L"M-^[2J"},
        CSafeTextCase{"C1Osc", L"\x9d", L"M-^]"},
        CSafeTextCase{"LastC1", L"\x9f", L"M-^_"},
        CSafeTextCase{"NoBreakSpaceIsNoControl", L"\xa0", L"\xa0"},
        CSafeTextCase{"TabAtStart", L"\tx", L"        x"},
        CSafeTextCase{"TabAfterTwo", L"ab\tc", L"ab      c"},
        CSafeTextCase{"TabAtStopGivesFullStop", L"12345678\tx", L"12345678        x"},
        CSafeTextCase{"TwoTabs", L"a\t\tb", L"a               b"},
        CSafeTextCase{"ColumnRestartsAfterLineFeed", L"abcdef\nab\tc", L"abcdef\nab      c"},
        CSafeTextCase{"ColumnRestartsAfterCarriageReturn", L"abcdef\rab\tc", L"abcdef\rab      c"},
        CSafeTextCase{"CaretFormTakesTwoColumns", L"\x1b\tx", L"^[      x"},
        CSafeTextCase{"C1FormTakesFourColumns", L"\x9b\tx", L"M-^[    x"},
        CSafeTextCase{"WideCharactersCountTwoColumns", L"\x00e9\x4e2d\tx", L"\x00e9\x4e2d     x"},
        CSafeTextCase{"WideCharactersUpToTheStop", L"\x9577\x9577\x9577\x9577\tx", L"\x9577\x9577\x9577\x9577        x"},
        CSafeTextCase{"WideCharacterPastTheStop", L"abcdefg\xac00\tx", L"abcdefg\xac00       x"},
        CSafeTextCase{"EmojiCountTwo", L"\U0001F600\tx", L"\U0001F600      x"},
        CSafeTextCase{"LaterEmojiCountTwo", L"\U0001F970\tx", L"\U0001F970      x"},
        CSafeTextCase{"CombiningMarkCountsNone", L"e\x0301\tx", L"e\x0301       x"},
        CSafeTextCase{"ZeroWidthJoinerCountsNone", L"\U0001F468\x200d\U0001F469\tx",
            L"\U0001F468\x200d\U0001F469    x"},
        CSafeTextCase{"HangulVowelJamoCountsOne", L"\x1161\tx", L"\x1161       x"},
        CSafeTextCase{"WideColumnsRestartAfterLineFeed", L"\x9577\x9577\n\tx", L"\x9577\x9577\n        x"}),
    [](const ::testing::TestParamInfo<CSafeTextCase>& info) { return std::string(info.param.Name); });

// With escapes kept (view -R) ESC stays, what may be an SGR sequence after it
// takes no column before a tab, and every other control is shown as before.
class SafeTextKeepingEscapes : public ::testing::TestWithParam<CSafeTextCase> {};

// The second argument keeps ESC. In SgrTakesNoColumnBeforeATab only "ab" counts, so the tab
// becomes six spaces; in OtherSequenceTextCounts "]0;t" and "^G" count six columns, which leaves
// two.
TEST_P(SafeTextKeepingEscapes, KeepsEscAndCountsNoColumnForSgr)
{
    const CSafeTextCase& example = GetParam();
    EXPECT_EQ(toWide(MakeSafeForTerminal(fromWide(example.Input), true)), example.Expected);
}

// Only ESC itself passes through: the one-character C1 form of the sequence start, 0x9b, is still
// shown as "M-^[".
INSTANTIATE_TEST_SUITE_P(Cases, SafeTextKeepingEscapes,
    ::testing::Values(
        CSafeTextCase{"EscStays", L"\x1b[31mred\x1b[0m", L"\x1b[31mred\x1b[0m"},
        CSafeTextCase{"SgrTakesNoColumnBeforeATab", L"\x1b[1;31mab\x1b[m\tc", L"\x1b[1;31mab\x1b[m      c"},
        CSafeTextCase{"OtherSequenceTextCounts", L"\x1b]0;t\x07\tx", L"\x1b]0;t^G  x"},
        CSafeTextCase{"OtherControlsStillShown", L"a\x07\x9b" L"b", L"a^GM-^[b"}),
    [](const ::testing::TestParamInfo<CSafeTextCase>& info) { return std::string(info.param.Name); });

// Compares the pointers, not the text: a string with nothing to replace must come back on the same
// buffer, without a copy.
TEST(SafeText, NothingToChangeSharesTheBody)
{
    const CUnicodeString text(L"nothing to change here");
    const CUnicodeString safe = MakeSafeForTerminal(text);
    EXPECT_EQ(safe.Ptr(), text.Ptr());
}

TEST(SafeText, EveryCharacterOutsideTheControlsSurvives)
{
    std::wstring all;
    for (wchar_t c = 0x20; c < 0x7f; ++c) {
        all += c;
    }
    // Runs from just after the C1 controls to the last Unicode code point. The surrogates, 0xd800
    // to 0xdfff, are left out since they are not characters.
    for (long c = 0xa0; c <= 0x10ffff; ++c) {
        if (c < 0xd800 || c > 0xdfff) {
            all += static_cast<wchar_t>(c);
        }
    }
    // EXPECT_TRUE on the comparison, because EXPECT_EQ would print both strings of over a million
    // characters on failure.
    EXPECT_TRUE(toWide(MakeSafeForTerminal(fromWide(all))) == all);
}

// Passes all the C0 controls, DEL and the C1 controls in one string, NUL first, so it depends on
// the conversions that carry a length.
TEST(SafeText, NoControlOtherThanLineEndsIsLeft)
{
    std::wstring controls;
    for (wchar_t c = 0; c < 0x20; ++c) {
        controls += c;
    }
    for (wchar_t c = 0x7f; c <= 0x9f; ++c) {
        controls += c;
    }
    const std::wstring safe = toWide(MakeSafeForTerminal(fromWide(controls)));
    for (const wchar_t c : safe) {
        const bool lineEnd = c == L'\n' || c == L'\r';
        // The caret and "M-" forms are plain ASCII and the tab turns into spaces, so besides line
        // ends only 0x20 to 0x7e may remain. A failure names the character by its hexadecimal
        // code.
        EXPECT_TRUE(lineEnd || (c >= 0x20 && c < 0x7f)) << "U+" << std::hex << static_cast<long>(c);
    }
}

// Bytes is a std::string because the rows hold invalid UTF-8 and, in NulByte, a zero byte in the
// middle.
struct CDecodeCase {
    const char* Name;
    std::string Bytes;
    std::wstring Expected;
};

void PrintTo(const CDecodeCase& example, std::ostream* os)
{
    *os << example.Name;
}

class DecodeSafeTextTable : public ::testing::TestWithParam<CDecodeCase> {};

TEST_P(DecodeSafeTextTable, ReadsUtf8ThenMakesItSafe)
{
    const CDecodeCase& example = GetParam();
    // The size is passed along, so the zero byte in NulByte is decoded like any other and a
    // sequence cut off at the end stops there.
    const CUnicodeString decoded = DecodeSafeText(example.Bytes.data(), static_cast<int>(example.Bytes.size()));
    EXPECT_EQ(toWide(decoded), example.Expected);
}

// A cut-off sequence that began validly becomes one U+FFFD, as with e2 82. Bytes that cannot form
// a sequence are replaced one by one: c0 af gives two and the encoded surrogate ed a0 80 gives
// three. EncodedC1Csi shows why decoding comes first: c2 9b is a control only once it has been
// read as U+009B.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeSafeTextTable,
    ::testing::Values(
        CDecodeCase{"Ascii", "abc", L"abc"},
        CDecodeCase{"TwoByteLetter", "caf\xc3\xa9", L"caf\x00e9"},
        CDecodeCase{"StrayByte", "a\xff" "b", L"a\xfffd" L"b"},
        CDecodeCase{"LoneContinuation", "\x80", L"\xfffd"},
        CDecodeCase{"TruncatedThreeByteSequence", "\xe2\x82", L"\xfffd"},
        CDecodeCase{"TruncatedAtEnd", "a\xc3", L"a\xfffd"},
        CDecodeCase{"OverlongSlash", "\xc0\xaf", L"\xfffd\xfffd"},
        CDecodeCase{"EncodedSurrogate", "\xed\xa0\x80", L"\xfffd\xfffd\xfffd"},
        CDecodeCase{"EncodedC1Csi", "\xc2\x9b" "31m", L"M-^[31m"},
        CDecodeCase{"RawEscape", "\x1b[2J", L"^[[2J"},
        CDecodeCase{"NulByte", std::string("a\0b", 3), L"a^@b"}),
    [](const ::testing::TestParamInfo<CDecodeCase>& info) { return std::string(info.param.Name); });

} // namespace
