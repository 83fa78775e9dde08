// The viewer's patterns: smart case, regular expressions and literal texts,
// what they match and which spans they highlight.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SearchPattern.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Sets a pattern from a text and a kind, then checks what Spans and Matches give for a line. The
// table takes a fresh CSearchPattern for each row, with smart case on. Two of the later tests call
// Set several times on one object, so a new Set has to replace whatever the previous one left,
// even when that one failed.
struct CPatternCase {
    const char* Name;
    const wchar_t* Text;
    TPatternKind Kind;
    const wchar_t* Line;
    // Pairs of start and length, not start and end: in "Error and ERROR" the second match is {10,
    // 5}, the five characters from index 10.
    std::vector<std::pair<int, int>> Spans;  // none: no match
};

TEST(SearchPatternTest, SmartCaseRegularExpressionsAndLiterals)
{
    const TPatternKind regular = TPatternKind::Regular;
    const TPatternKind literal = TPatternKind::Literal;
    // A pattern that can match nothing still yields no zero-length span: x* on "axxb" could match
    // emptily before the a, but the one span expected is {1, 2}.
    const std::vector<CPatternCase> cases = {
        {"lower case ignores case", L"error", regular, L"Error and ERROR", {{0, 5}, {10, 5}}},
        {"an upper-case letter makes case count", L"Error", regular, L"error and Error", {{10, 5}}},
        {"smart case knows other scripts", L"\u00e9t\u00e9", regular, L"\u00c9T\u00c9", {{0, 3}}},
        {"an upper-case letter of another script counts too", L"\u00c9t\u00e9", regular, L"\u00e9t\u00e9", {}},
        {"a regular expression", L"^line [0-9]+$", regular, L"line 42", {{0, 7}}},
        {"anchors hold", L"^line [0-9]+$", regular, L"a line 42", {}},
        {"alternatives", L"cat|dog", regular, L"dog and cat", {{0, 3}, {8, 3}}},
        {"a literal text keeps its dots", L"a.b", literal, L"axb a.b", {{4, 3}}},
        {"a literal text with smart case", L"a.b", literal, L"A.B", {{0, 3}}},
        {"a literal text with upper case is plain", L"A.b", literal, L"a.b A.b", {{4, 3}}},
        {"empty matches are passed over", L"x*", regular, L"axxb", {{1, 2}}},
        {"wide characters", L"\u9577+", regular, L"a\u9577\u9577b", {{1, 2}}},
    };
    for (const CPatternCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Set(c.Text, c.Kind, true)) << std::string(pattern.Problem().Length(), '?');
        EXPECT_EQ(pattern.Spans(c.Line), c.Spans);
        // Matches has to agree with Spans, so a line counts as matching just when there is
        // something to highlight.
        EXPECT_EQ(pattern.Matches(c.Line), !c.Spans.empty());
    }
}

TEST(SearchPatternTest, OnlyALiteralWhoseCaseCountsIsPlainText)
{
    CSearchPattern pattern;
    pattern.Set(L"Abc", TPatternKind::Literal, true);
    EXPECT_TRUE(pattern.IsPlainText()) << "the sources can rule lines out from their bytes";
    pattern.Set(L"abc", TPatternKind::Literal, true);
    EXPECT_FALSE(pattern.IsPlainText());
    // The same lower-case text as before, but with smart case off its case counts, so it is plain
    // again.
    pattern.Set(L"abc", TPatternKind::Literal, false);
    EXPECT_TRUE(pattern.IsPlainText()) << "without smart case, as the classic search";
    pattern.Set(L"Abc", TPatternKind::Regular, true);
    EXPECT_FALSE(pattern.IsPlainText());
}

TEST(SearchPatternTest, ARegularExpressionThatDoesNotCompileMatchesNothingAndSaysWhy)
{
    CSearchPattern pattern;
    EXPECT_FALSE(pattern.Set(L"(unclosed", TPatternKind::Regular, true));
    EXPECT_FALSE(pattern.Problem().IsEmpty());
    // The line equals the pattern's text, so a fallback to a literal search after the failed Set
    // would show up here.
    EXPECT_FALSE(pattern.Matches(L"(unclosed"));
    EXPECT_TRUE(pattern.Spans(L"(unclosed").empty());
    EXPECT_TRUE(pattern.Set(L"(unclosed", TPatternKind::Literal, true)) << "as a literal it is a text like any";
    EXPECT_TRUE(pattern.Matches(L"an (unclosed one"));
}

TEST(SearchPatternTest, AnIllFormedLineMatchesWhatIsWellFormedInIt)
{
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Set(L"ok", TPatternKind::Regular, true));
    // A lone surrogate is ill-formed but still takes one index, so "ok" starts at 2.
    const wchar_t line[] = {L'a', static_cast<wchar_t>(0xD800), L'o', L'k', 0};
    EXPECT_EQ(pattern.Spans(line), (std::vector<std::pair<int, int>>{{2, 2}}));
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
