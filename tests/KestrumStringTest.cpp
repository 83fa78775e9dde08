// Shared bodies, copy-on-write and the string operations.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Kestrum/UnicodeString.h"
#include "StringTestAccess.h"

using Kestrum::CUnicodeString;

namespace {

// Checks a copy-on-write string through its text, its length, its buffer address and the number of
// holders of its body. The helper here builds a standard string from pointer and length, so
// characters after an embedded terminator would still be compared. Equal Ptr() values stand for a
// shared body, and a changed one shows that a string moved to another. Each test builds its own
// strings, so they can run in any order.
std::wstring text(const CUnicodeString& s)
{
    return std::wstring(s.Ptr(), s.Length());
}

TEST(UnicodeString, EmptyStringsShareOneStaticBody)
{
    const CUnicodeString a;
    const CUnicodeString b(L"");
    const CUnicodeString c(L'x', 0);
    EXPECT_EQ(a.Ptr(), b.Ptr());
    EXPECT_EQ(a.Ptr(), c.Ptr());
    // Three strings hold this body, yet the count is 0: the static empty body is not counted as an
    // ordinary one is.
    EXPECT_EQ(Kestrum::ShareCount(a), 0);
    EXPECT_EQ(a.Length(), 0);
    EXPECT_EQ(a.Ptr()[0], L'\0');
}

TEST(UnicodeString, ConstructorsMakeTheirText)
{
    EXPECT_EQ(text(CUnicodeString(L"abc")), L"abc");
    EXPECT_EQ(text(CUnicodeString(L'-', 4)), L"----");
    EXPECT_EQ(text(CUnicodeString(L"abcdef", 3)), L"abc");
    // A null pointer counts as empty text, and the negative count below gives an empty string too.
    EXPECT_EQ(CUnicodeString(static_cast<const wchar_t*>(nullptr)).Length(), 0);
    EXPECT_EQ(CUnicodeString(L'x', -3).Length(), 0);
}

TEST(UnicodeString, CopiesShareTheBodyUntilOneIsChanged)
{
    CUnicodeString original(L"shared");
    CUnicodeString copy(original);
    EXPECT_EQ(original.Ptr(), copy.Ptr());
    EXPECT_EQ(Kestrum::ShareCount(original), 2);
    // The write gives copy a body of its own first, so the count on original's body falls from 2
    // to 1.
    copy.SetAt(0, L'S');
    EXPECT_NE(original.Ptr(), copy.Ptr());
    EXPECT_EQ(text(original), L"shared");
    EXPECT_EQ(text(copy), L"Shared");
    EXPECT_EQ(Kestrum::ShareCount(original), 1);
}

// Every writing access must detach first: a copy taken before keeps its text.
TEST(UnicodeString, EveryWritingAccessLeavesACopyUnchanged)
{
    // The SetBufferLength entry also writes a character, because making room alone leaves the text
    // as it was.
    const std::pair<const char*, std::function<void(CUnicodeString&)>> writes[] = {
        {"SetAt", [](CUnicodeString& s) { s.SetAt(1, L'#'); }},
        {"ReplaceAll", [](CUnicodeString& s) { s.ReplaceAll(L"b", L"XYZ"); }},
        {"concatStr append", [](CUnicodeString& s) { s.concatStr(L"tail", 4); }},
        {"concatStr two runs", [](CUnicodeString& s) { s.concatStr(L"12", 2, L"34", 2); }},
        {"operator+=", [](CUnicodeString& s) { s += L'!'; }},
        {"SetBufferLength", [](CUnicodeString& s) { s.SetBufferLength(100); s.SetAt(0, L'_'); }},
        {"GetBufferSetLength", [](CUnicodeString& s) { s.GetBufferSetLength(2)[0] = L'Q'; s.ReleaseBuffer(2); }},
        {"Empty", [](CUnicodeString& s) { s.Empty(); }},
    };
    for (const auto& write : writes) {
        CUnicodeString changed(L"abcabc");
        // The body is shared from here on, so a write that skipped detaching would show in copy.
        const CUnicodeString copy(changed);
        write.second(changed);
        EXPECT_EQ(text(copy), L"abcabc") << write.first;
    }
}

TEST(UnicodeString, MidClampsToTheText)
{
    const CUnicodeString s(L"abcdef");
    // A negative first becomes 0 and the count is kept whole: -2 with 3 gives "abc", not "a". A
    // count past the end is cut, so 4 with 10 gives "ef".
    const struct {
        int first;
        int count;
        const wchar_t* expected;
    } cases[] = {
        {0, 3, L"abc"}, {2, 2, L"cd"}, {4, 10, L"ef"}, {-2, 3, L"abc"}, {6, 1, L""},
        {10, 1, L""}, {1, 0, L""}, {1, -4, L""}, {0, 6, L"abcdef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(s.Mid(c.first, c.count)), c.expected) << c.first << "," << c.count;
    }
}

TEST(UnicodeString, ReplaceAllReplacesEveryOccurrenceLeftToRight)
{
    // Matching resumes behind each match and inserted text is not searched again: "aaa" gives
    // "ba", and "-" can become "--" without end trouble. An empty pattern matches nothing.
    const struct {
        const wchar_t* text;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* expected;
    } cases[] = {
        {L"a\rb\r", L"\r", L"", L"ab"},
        {L"\r\r\r", L"\r", L"", L""},
        {L"aaa", L"aa", L"b", L"ba"},
        {L"abc", L"x", L"y", L"abc"},
        {L"abc", L"", L"y", L"abc"},
        {L"a-b", L"-", L"--", L"a--b"},
    };
    for (const auto& c : cases) {
        CUnicodeString s(c.text);
        s.ReplaceAll(c.from, c.to);
        EXPECT_EQ(text(s), c.expected) << c.text;
    }
}

TEST(UnicodeString, ConcatenationAppendsAndBuilds)
{
    CUnicodeString s(L"ab");
    s.concatStr(L"cdef", 2);
    EXPECT_EQ(text(s), L"abcd");
    // The source lies in the body being extended, so its characters must stay readable until they
    // are copied, even if the body is replaced.
    s.concatStr(s.Ptr(), s.Length());  // a part of itself
    EXPECT_EQ(text(s), L"abcdabcd");
    // With two runs the old text is replaced, not extended.
    s.concatStr(L"x", 1, L"yz", 2);
    EXPECT_EQ(text(s), L"xyz");
    s += s;
    EXPECT_EQ(text(s), L"xyzxyz");
    EXPECT_EQ(text(CUnicodeString(L"l") + CUnicodeString(L"r")), L"lr");
}

TEST(UnicodeString, RepeatedAppendsGrowGeometrically)
{
    CUnicodeString s;
    int reallocations = 0;
    const wchar_t* last = s.Ptr();
    // Growing by half each time needs about 23 moves for 10000 characters, while a fixed step of
    // 100 would need 100 and fail the limit.
    for (int i = 0; i < 10000; ++i) {
        s += L'x';
        if (s.Ptr() != last) {
            ++reallocations;
            last = s.Ptr();
        }
    }
    EXPECT_EQ(s.Length(), 10000);
    EXPECT_LT(reallocations, 40);
}

TEST(UnicodeString, BufferAccessSetsTheLength)
{
    CUnicodeString s(L"keep");
    s.SetBufferLength(50);
    EXPECT_EQ(text(s), L"keep");
    EXPECT_GE(s.Capacity(), 50);
    wchar_t* buffer = s.GetBufferSetLength(10);
    buffer[4] = L'!';
    buffer[5] = L'\0';
    // Without an argument the length is taken from the terminator written at index 5, so the ten
    // characters asked for shrink to 5.
    s.ReleaseBuffer();
    EXPECT_EQ(text(s), L"keep!");
    s.GetBufferSetLength(8);
    s.ReleaseBuffer(2);
    EXPECT_EQ(text(s), L"ke");
    s.ReleaseBuffer(99);  // beyond the buffer: clamped
    EXPECT_EQ(s.Length(), 2);
}

TEST(UnicodeString, ComparisonAndSearch)
{
    const CUnicodeString s(L"a\nb\n");
    EXPECT_TRUE(s == CUnicodeString(L"a\nb\n"));
    EXPECT_TRUE(s != CUnicodeString(L"a\nb"));
    EXPECT_TRUE(s == L"a\nb\n");
    EXPECT_EQ(s.Find(L'\n'), 1);
    EXPECT_EQ(s.Find(L'\n', 2), 3);
    EXPECT_EQ(s.Find(L'x'), -1);
    EXPECT_EQ(s.Find(L"b\n"), 2);
    // An empty pattern is not found, unlike in std::wstring, where it matches at 0.
    EXPECT_EQ(s.Find(L""), -1);
    EXPECT_EQ(s[1], L'\n');
    // An index outside the text, on either side, reads as a terminator.
    EXPECT_EQ(s[-1], L'\0');
    EXPECT_EQ(s[99], L'\0');
}

TEST(UnicodeString, AssignmentReleasesTheOldBody)
{
    CUnicodeString a(L"one");
    CUnicodeString b(L"two");
    const CUnicodeString keepB(b);
    a = b;
    // The holders are a, b and keepB.
    EXPECT_EQ(Kestrum::ShareCount(b), 3);
    a = std::move(b);
    EXPECT_EQ(text(a), L"two");
    const CUnicodeString& alsoA = a;  // named apart, so compilers don't flag the self-assignment
    a = alsoA;  // self-assignment keeps the text
    EXPECT_EQ(text(a), L"two");
}

} // namespace
