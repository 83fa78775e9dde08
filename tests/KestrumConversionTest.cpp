// UTF-8 conversions of the code pages.

#include <gtest/gtest.h>

#include <string>

#include "Kestrum/Exceptions.h"
#include "Kestrum/String.h"

using Kestrum::CString;
using Kestrum::CUnicodeString;

namespace {

// Both helpers pass explicit lengths, so zero bytes inside a text survive. Their default code
// pages differ: encoding uses CP_UTF8, decoding CP_OEMCP, so the ill-formed input below is tested
// through the OEM page.
std::string encode(const std::wstring& wide, unsigned codePage = Kestrum::CP_UTF8)
{
    const CString bytes(CUnicodeString(wide.data(), static_cast<int>(wide.size())), codePage);
    return std::string(bytes.Ptr(), bytes.Length());
}

std::wstring decode(const std::string& bytes, unsigned codePage = Kestrum::CP_OEMCP)
{
    const CUnicodeString wide = CString(bytes.data(), static_cast<int>(bytes.size())).CreateUnicodeString(codePage);
    return std::wstring(wide.Ptr(), wide.Length());
}

TEST(Conversion, EncodesEveryLengthOfUtf8)
{
    EXPECT_EQ(encode(L"a"), "a");
    EXPECT_EQ(encode(L"\u00e9"), "\xc3\xa9");
    EXPECT_EQ(encode(L"\u20ac"), "\xe2\x82\xac");
    EXPECT_EQ(encode(L"\U0001F600"), "\xf0\x9f\x98\x80");
    // A zero character is data like any other and gives one zero byte, not an empty string.
    EXPECT_EQ(encode(std::wstring(1, L'\0')), std::string(1, '\0'));
}

TEST(Conversion, SurrogatesAndValuesBeyondUnicodeEncodeAsReplacement)
{
    // The first and last surrogate, the first value after U+10FFFF and a negative value all give
    // the three bytes of U+FFFD. This needs a wchar_t wide enough to hold 0x110000.
    EXPECT_EQ(encode(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xef\xbf\xbd");
    EXPECT_EQ(encode(std::wstring(1, static_cast<wchar_t>(0xDFFF))), "\xef\xbf\xbd");
    EXPECT_EQ(encode(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xef\xbf\xbd");
    EXPECT_EQ(encode(std::wstring(1, static_cast<wchar_t>(-1))), "\xef\xbf\xbd");
}

TEST(Conversion, OemAndUtf8CodePagesRoundTrip)
{
    // The text mixes characters of one, two, three and four bytes, so each length passes through
    // both directions.
    const std::wstring text = L"Gr\u00fc\u00dfe \u4e16\u754c \U0001F600 \u00e9t\u00e9";
    EXPECT_EQ(decode(encode(text, Kestrum::CP_OEMCP), Kestrum::CP_OEMCP), text);
    EXPECT_EQ(decode(encode(text), Kestrum::CP_UTF8), text);
}

// One U+FFFD for each maximal ill-formed subsequence.
TEST(Conversion, IllFormedInputDecodesToOneReplacementPerMaximalSubpart)
{
    // A subpart is the longest start of a form that could still have become valid. E2 82 is such a
    // start and gives one replacement. F4 allows only 80..8F next, so in F4 90 80 80 it stands
    // alone, and the three bytes after it cannot start a form: four replacements. A valid byte
    // that breaks a form off, like the z, is kept.
    const struct {
        const char* bytes;
        const wchar_t* expected;
    } cases[] = {
        {"\x80", L"\uFFFD"},
        {"a\xffz", L"a\uFFFDz"},
        {"\xc3", L"\uFFFD"},                         // truncated at the end
        {"\xe2\x82", L"\uFFFD"},                     // truncated 3-byte form: one subpart
        {"\xe2\x82z", L"\uFFFDz"},
        {"\xc0\xaf", L"\uFFFD\uFFFD"},               // C0 never starts a form
        {"\xe0\x80\xaf", L"\uFFFD\uFFFD\uFFFD"},     // overlong: E0 needs A0..BF next
        {"\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"},     // a surrogate
        {"\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xf0\x9f\x98", L"\uFFFD"},
        {"\xf0\x9f\x98\x80\x80", L"\U0001F600\uFFFD"},
        {"\xf5\x80", L"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.expected) << c.bytes;
    }
}

TEST(Conversion, UnknownCodePageIsAnError)
{
    // Neither direction falls back to UTF-8 for a code page it does not know; both throw.
    EXPECT_THROW(CString(L"x", 1252), Kestrum::CException);
    EXPECT_THROW(CString("x").CreateUnicodeString(437), Kestrum::CException);
}

} // namespace
