// The matcher as a user meets it: which lines a query finds, in what order,
// and which characters are highlighted; then the whole matcher against a
// brute-force reference of the documented rules on random lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "FilterCharacters.h"
#include "FilterReference.h"
#include "Kestrum/String.h"
#include "Torvane/FilterSearch.h"
#include "Torvane/Matcher.h"

namespace {

using namespace Torvane::ConsoleTools;
using Kestrum::CUnicodeString;

// Checks which lines a query matches, with what score, at which positions and in what rank. The
// small helpers build a query from UTF-8 text and put one question to a CFilterMatcher or a
// CFilterSearch, and the tables of cases go through them. A search reads the store it was made
// with, takes a query by SetQuery, and has to be stepped until Step returns true before its ranks
// are final. The random tests work out the same answer in two ways, such as the matcher and a
// reference, or a search and a plain sort, and compare them.
CUnicodeString wide(const std::string& utf8)
{
    return Kestrum::CString(utf8.data(), static_cast<int>(utf8.size())).CreateUnicodeString(Kestrum::CP_UTF8);
}

CFilterQuery query(const std::string& text, bool exact = false)
{
    return CFilterQuery(wide(text), exact);
}

// Each call makes its own matcher, so nothing carries over from one case to the next. The score is
// dropped: only the match counts here.
bool matches(const std::string& queryText, const std::string& line, bool exact = false)
{
    CFilterMatcher matcher(query(queryText, exact));
    int score = 0;
    return matcher.Matches(line.data(), line.size(), score);
}

std::vector<int> positionsOf(const std::string& queryText, const std::string& line)
{
    CFilterMatcher matcher(query(queryText));
    Kestrum::CArray<int> positions;
    int score = 0;
    // EXPECT_TRUE records a failure but goes on, so after a failed match the caller still gets a
    // list to compare.
    EXPECT_TRUE(matcher.MatchPositions(line.data(), line.size(), positions, score)) << queryText << " in " << line;
    return std::vector<int>(positions.Ptr(), positions.Ptr() + positions.Size());
}

// The lines of `input` that `queryText` finds, in ranked order.
std::vector<std::string> ranked(const std::string& queryText, const std::vector<std::string>& input, bool sort = true)
{
    CLineStore store;
    for (const std::string& line : input) {
        store.AddLine(line.data(), line.size());
    }
    // The search goes on reading the store, and sees lines added to it later, so the store is
    // declared first and outlives it.
    CFilterSearch search(store, sort);
    search.SetQuery(query(queryText));
    // One slice as large as the store covers each line, so a single step finishes the search and
    // its result needs no check.
    search.Step(store.Count());
    std::vector<std::string> result;
    for (std::int64_t rank = 0; rank < search.MatchCount(); ++rank) {
        // A rank is a place in the result; MatchLine turns it into the line's index in the store.
        const CLineBytes line = store.Line(search.MatchLine(rank));
        result.emplace_back(line.Data, line.Length);
    }
    return result;
}

// ---- Ranking: what any user expects first -----------------------------------

struct CRankingCase {
    // Printed when a case fails, to name the ordering that broke.
    const char* Rule;
    const char* Query;
    std::vector<std::string> Lines;     // in input order
    std::vector<std::string> Expected;  // ranked
};

TEST(FilterRanking, OrdersAsUsersExpect)
{
    // Score goes before length, and length before input order. With query b, "ab" comes last
    // although it is the shortest, because its b is not at a word start; the four lines before it
    // tie and keep their input order. With query ab all three lines score the same, so lengths 2,
    // 3 and 6 decide.
    const CRankingCase cases[] = {
        {"consecutive before scattered", "abc", {"xaxbxcx", "xxabcxx"}, {"xxabcxx", "xaxbxcx"}},
        {"a run at a word start before scattered word starts", "abc", {"a_b_c", "abc_d"}, {"abc_d", "a_b_c"}},
        {"word start after a slash before inside a word", "foo", {"xfoox", "x/foo"}, {"x/foo", "xfoox"}},
        {"word start after a separator", "bar", {"foobar", "foo_bar"}, {"foo_bar", "foobar"}},
        {"word start at a case change", "bar", {"foobar", "fooBar"}, {"fooBar", "foobar"}},
        {"word start after a space, a dot, a colon, a hyphen", "b",
            {"ab", "a b", "a.b", "a:b", "a-b"}, {"a b", "a.b", "a:b", "a-b", "ab"}},
        {"initials at word starts", "fb", {"xfbx", "foo_bar"}, {"foo_bar", "xfbx"}},
        {"shorter first on equal scores", "ab", {"abcdef", "abc", "ab"}, {"ab", "abc", "abcdef"}},
        {"input order on ties", "a", {"ab", "ac", "ad"}, {"ab", "ac", "ad"}},
        {"the basename's match before a directory's", "conf", {"conf/a/b/x.c", "a/b/x/conf"}, {"conf/a/b/x.c", "a/b/x/conf"}},
        {"an earlier match before a later one", "x", {"aaaa/x", "a/x"}, {"a/x", "aaaa/x"}},
    };
    for (const CRankingCase& c : cases) {
        EXPECT_EQ(ranked(c.Query, c.Lines), c.Expected) << c.Rule;
    }
}

TEST(FilterRanking, NoSortAndNegationsOnlyKeepInputOrder)
{
    // All three lines match abc, and a ranked search would put the run in "xxabcxx" before the
    // scattered "xaxbxcx". Getting the input back unchanged therefore shows that no sorting took
    // place.
    const std::vector<std::string> lines{"xaxbxcx", "xxabcxx", "abc"};
    EXPECT_EQ(ranked("abc", lines, false), lines);
    // A term that only rules lines out gives nothing to rank by, and neither does an empty query,
    // so sorting stays off even where it was asked for.
    EXPECT_EQ(ranked("!zzz", lines), lines);
    EXPECT_EQ(ranked("", lines), lines);
}

TEST(FilterRanking, HighlightsTheAlignmentThatScores)
{
    EXPECT_EQ(positionsOf("abc", "a_abc"), (std::vector<int>{2, 3, 4}));  // the run, not the first a
    EXPECT_EQ(positionsOf("fb", "foo_bar"), (std::vector<int>{0, 4}));
    // "main" also occurs inside "domain", at 6 to 9, but the later one starts a word and scores
    // higher, so that is the one highlighted.
    EXPECT_EQ(positionsOf("main", "src/domain/main.c"), (std::vector<int>{11, 12, 13, 14}));
    // The positions of both terms come back as one ascending list: 0 to 2 for the prefix src, 6 to
    // 9 for the suffix main.
    EXPECT_EQ(positionsOf("^src main$", "src/domain"), (std::vector<int>{0, 1, 2, 6, 7, 8, 9}));
    // Positions count characters, not bytes.
    EXPECT_EQ(positionsOf("cafe", "\xc3\xa0 Caf\xc3\xa9"), (std::vector<int>{2, 3, 4, 5}));
}

// ---- Term kinds ------------------------------------------------------------------

struct CTermCase {
    // Also used by the table of case and accent rules further down.
    const char* Query;
    const char* Line;
    bool Matches;
};

TEST(FilterTerms, EveryKindAndTheirCombinations)
{
    const CTermCase cases[] = {
        {"abc", "a-b-c", true},      {"abc", "cba", false},       {"abc", "ab", false},
        {"'abc", "xabcx", true},     {"'abc", "a-b-c", false},
        {"^abc", "abcd", true},      {"^abc", "xabc", false},
        {"abc$", "xabc", true},      {"abc$", "abcx", false},
        {"^abc$", "abc", true},      {"^abc$", "abcd", false},    {"^abc$", "xabc", false},
        {"!abc", "xyz", true},       {"!abc", "xabcx", false},    {"!abc", "a-b-c", true},  // never fuzzy
        {"!^abc", "xabc", true},     {"!^abc", "abcx", false},
        {"!abc$", "abcx", true},     {"!abc$", "xabc", false},
        {"!^abc$", "abcd", true},    {"!^abc$", "abc", false},
        {"a b", "b a", true},        {"a b c", "a b", false},     {"^src .c$ !test", "src/x.c", true},
        {"^src .c$ !test", "src/test.c", false},                  {"^src .c$ !test", "lib/x.c", false},
        {"foo\\ bar", "foo bar", true}, {"foo\\ bar", "foobar", false},
        {"", "anything", true},      {"   ", "anything", true},
        // Marks with nothing to act on stand for themselves.
        {"^", "a^b", true},          {"^", "ab", false},          {"!", "a!", true},       {"$", "x$", true},
        {"'", "it's", true},
    };
    for (const CTermCase& c : cases) {
        EXPECT_EQ(matches(c.Query, c.Line), c.Matches) << "'" << c.Query << "' on '" << c.Line << "'";
    }
}

TEST(FilterTerms, ExactMakesPlainTermsSubstringsAndQuotedOnesFuzzy)
{
    // Exact swaps the meaning of the quote: a plain term must now occur in one piece, and a quoted
    // one may be scattered. Anchored terms stay as they are.
    EXPECT_TRUE(matches("abc", "xabcx", true));
    EXPECT_FALSE(matches("abc", "a-b-c", true));
    EXPECT_TRUE(matches("'abc", "a-b-c", true));
    EXPECT_TRUE(matches("^ab", "abc", true));
}

TEST(FilterTerms, ParsesKindsAndCase)
{
    // Four terms, one of each of the kinds that marks can make. Kind, negation and case are kept
    // per term, so the capital in the first does not make the last case-sensitive.
    const CFilterQuery parsed = query("!^Abc$ 'x y$ ^z");
    ASSERT_EQ(parsed.Terms().Size(), 4);
    EXPECT_EQ(parsed.Terms()[0].Kind, FT_Whole);
    EXPECT_TRUE(parsed.Terms()[0].Negated);
    EXPECT_TRUE(parsed.Terms()[0].CaseSensitive);
    // The marks are taken off before the text is stored: !, ^ and $ become the negation and the
    // kind, and only Abc is left to match.
    EXPECT_TRUE(parsed.Terms()[0].Text == wide("Abc"));
    EXPECT_EQ(parsed.Terms()[1].Kind, FT_Substring);
    EXPECT_EQ(parsed.Terms()[2].Kind, FT_Suffix);
    EXPECT_EQ(parsed.Terms()[3].Kind, FT_Prefix);
    EXPECT_FALSE(parsed.Terms()[3].CaseSensitive);
}

// ---- Smart case and accents ---------------------------------------------------------

TEST(FilterCharacters, SmartCaseAndAccents)
{
    // Only the query decides about case: a capital in it makes the term case-sensitive, capitals
    // in the line do not. Some literals are split, as in "\xff" "b", because a hex escape takes in
    // all hex digits that follow it, and b and e are hex digits.
    const CTermCase cases[] = {
        {"readme", "README.md", true},   {"ReadMe", "README.md", false},  {"ReadMe", "ReadMe.md", true},
        {"README", "readme", false},
        // Unicode simple case folding, not ASCII only.
        {"\xcf\x83\xce\xb1\xcf\x82", "\xce\xa3\xce\x91\xce\xa3", true},  // σας finds ΣΑΣ
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},                // été finds ÉTÉ
        {"stra\xc3\x9f" "e", "STRASSE", false},                            // ß folds to ss only fully
        {"k", "\xe2\x84\xaa", true},                                       // the Kelvin sign folds to k
        {"\xc4\xb0", "i", false},                                          // İ has no simple folding
        // An ASCII letter finds its accented forms; an accented letter only itself.
        {"cafe", "Caf\xc3\xa9", true},   {"resume", "r\xc3\xa9sum\xc3\xa9", true},
        {"caf\xc3\xa9", "cafe", false},  {"caf\xc3\xa9", "CAF\xc3\x89", true},
        {"e", "\xc3\xa8", true},         {"u", "\xc7\x98", true},           // ǘ decomposes to u and two marks
        {"o", "\xc3\xb8", false},        // ø has no decomposition
        // Under case sensitivity the base letter's case counts.
        {"Eu", "\xc3\x89u", true},       {"Eu", "\xc3\xa9u", false},        {"eU", "\xc3\xa9U", true},
        // Decomposed input: the mark is a character of its own.
        {"cafe", "cafe\xcc\x81", true},
        // Ill-formed bytes are U+FFFD and match nothing typed.
        {"ab", "a\xff" "b", true},        {"a\xef\xbf\xbd" "b", "a\xff" "b", true},
    };
    for (const CTermCase& c : cases) {
        EXPECT_EQ(matches(c.Query, c.Line), c.Matches) << "'" << c.Query << "' on '" << c.Line << "'";
    }
}

TEST(FilterCharacters, SimpleFoldingTable)
{
    EXPECT_EQ(SimpleCaseFold(0x1E9E), 0xDFu);    // ẞ to ß (S entry)
    EXPECT_EQ(SimpleCaseFold(0xDF), 0xDFu);      // ß stays (F entry only)
    EXPECT_EQ(SimpleCaseFold(0x1F88), 0x1F80u);  // ᾈ to ᾀ (S entry)
    EXPECT_EQ(SimpleCaseFold(0x130), 0x130u);    // İ stays (F and T entries only)
    EXPECT_EQ(SimpleCaseFold(0x3C2), 0x3C3u);    // ς to σ
    EXPECT_EQ(SimpleCaseFold(0x212A), 0x6Bu);    // the Kelvin sign to k
    EXPECT_EQ(SimpleCaseFold(0x13F8), 0x13F0u);  // Cherokee folds to its uppercase
    // The base letter keeps its case, so É gives E and not e; that is how "Eu" can find "Éu" but
    // not "éu". A result of 0 means there is no ASCII base letter, as for ø.
    EXPECT_EQ(AsciiBaseLetter(0xC9), static_cast<std::uint32_t>('E'));
    EXPECT_EQ(AsciiBaseLetter(0xF8), 0u);
}

// ---- Narrowing ---------------------------------------------------------------------

TEST(FilterQueryNarrowing, ByTypingFurtherOnly)
{
    // One query narrows another when every line it finds is also found by the earlier one. Going
    // from !abc to !ab narrows, since a line without ab has no abc either. The other way does not:
    // "abx" is found by !abc but not by !ab. From 'ab to abc does not, as the fuzzy term finds
    // "a-b-c"; nor does ab$ to abc$, as a line ending in abc does not end in ab.
    struct {
        const char* Earlier;
        const char* Later;
        bool Narrows;
    } cases[] = {
        {"ab", "abc", true},      {"ab", "ab c", true},      {"ab", "abc$", true},   {"'ab", "'abc", true},
        {"^ab", "^abc", true},    {"ab$", "ab$", true},      {"ab", "aBc", true},    {"aB", "aBc", true},
        {"abc", "ab", false},     {"ab", "ba", false},       {"'ab", "abc", false},  {"aB", "abc", false},
        {"!abc", "!ab", true},    {"!ab", "!abc", false},    {"ab$", "abc$", false}, {"a b", "a", false},
        {"", "a", true},
    };
    for (const auto& c : cases) {
        // The later query is asked about the earlier one. A wrong yes would lose lines, because a
        // narrowed search looks only at the earlier matches; a wrong no would just cost a full
        // search.
        EXPECT_EQ(query(c.Later).Narrows(query(c.Earlier)), c.Narrows) << c.Earlier << " -> " << c.Later;
    }
}

TEST(FilterSearchSteps, NarrowsCancelsAndSeesNewLines)
{
    CLineStore store;
    const std::vector<std::string> input{"alpha", "beta", "gamma", "delta", "alphabet"};
    for (const std::string& line : input) {
        store.AddLine(line.data(), line.size());
    }
    CFilterSearch search(store, true);
    search.SetQuery(query("a"));
    EXPECT_FALSE(search.Step(2));   // a slice: not done yet
    // Only two of the five lines have been looked at for "a", so the new query can't rely on that
    // result alone: "alphabet", the last line, must still be found.
    search.SetQuery(query("al"));   // typed on while it ran
    while (!search.Step(1)) {
    }
    ASSERT_EQ(search.MatchCount(), 2);
    // "alpha" and "alphabet" both start with the match and score the same, so the shorter one
    // comes first.
    EXPECT_EQ(search.MatchLine(0), 0u);
    EXPECT_EQ(search.MatchLine(1), 4u);
    const std::string late = "al";
    store.AddLine(late.data(), late.size());
    // Adding a line is enough to make the search incomplete again; the query need not be set anew,
    // only stepped.
    EXPECT_FALSE(search.Complete());
    search.Step(10);
    ASSERT_EQ(search.MatchCount(), 3);
    EXPECT_EQ(search.MatchLine(0), 5u);  // the shortest, ranked in
    search.SetQuery(query("alp"));  // narrowed from the three
    search.Step(10);
    EXPECT_EQ(search.MatchCount(), 2);
    // "beta" and "delta" were not among the matches of "alp", so a search that looked only at
    // those would find "alphabet" alone instead of three lines.
    search.SetQuery(query("e"));    // not narrowing: every line again
    search.Step(10);
    EXPECT_EQ(search.MatchCount(), 3);
}

TEST(FilterSearchSteps, AQueryTypedAgainIsKeptAndSeesTheLinesAddedSince)
{
    CLineStore store;
    for (const std::string line : {"alpha", "beta", "alps"}) {
        store.AddLine(line.data(), line.size());
    }
    CFilterSearch search(store, true);
    search.SetQuery(query("al"));
    search.Step(10);
    search.SetQuery(query("alp"));
    search.Step(10);
    const std::string late = "salt";
    store.AddLine(late.data(), late.size());
    search.SetQuery(query("al"));  // deleted back: kept, and only the new line is looked at
    // The two matches are there before any step, so they come from the kept result and not from a
    // new search.
    EXPECT_EQ(search.MatchCount(), 2);
    EXPECT_FALSE(search.Complete());
    // A slice of one line finishes the search. Had it started over, four lines would be waiting
    // and Step would return false.
    EXPECT_TRUE(search.Step(1));
    ASSERT_EQ(search.MatchCount(), 3);
    EXPECT_EQ(search.MatchLine(0), 2u);  // "alps": shorter than "alpha"
    EXPECT_EQ(search.MatchLine(1), 0u);
    EXPECT_EQ(search.MatchLine(2), 3u);  // "salt": not at a word start
}

// ---- Against a brute-force reference -----------------------------------------------

std::string randomText(std::mt19937& random, int maximum, bool forQuery)
{
    // Order matters here: queries draw only from the first 18 pieces, up to Σ. The final ς, the
    // ill-formed byte, x, X and the carriage return after them turn up in lines only, though a σ
    // in a query can still find a ς by folding.
    static const char* const pieces[] = {"a", "b", "c", "A", "B", "e", "E", "/", "_", "-", ".", " ", ":",
        "\xc3\xa9", "\xc3\x89", "\xc3\xa0", "\xcf\x83", "\xce\xa3", "\xcf\x82", "\xff", "x", "X", "\r"};
    // The empty entries are weights: three of the seven leave the term unmarked.
    static const char* const marks[] = {"", "", "", "'", "^", "!", "!^"};
    std::uniform_int_distribution<int> lengthOf(forQuery ? 1 : 0, maximum);
    std::uniform_int_distribution<int> pieceOf(0, forQuery ? 17 : 22);
    std::string text;
    if (forQuery) {
        text = marks[std::uniform_int_distribution<int>(0, 6)(random)];
    }
    const int length = lengthOf(random);
    for (int i = 0; i < length; ++i) {
        const char* piece = pieces[pieceOf(random)];
        // A space would split the term in two. Skipping it makes the text shorter than the length
        // drawn, so a query can end up as a bare mark or empty.
        if (forQuery && piece[0] == ' ') {
            continue;
        }
        text += piece;
    }
    if (forQuery && random() % 5 == 0) {
        text += "$";
    }
    return text;
}

TEST(FilterDifferential, SameMatchesAndScoresAsTheReference)
{
    // A fixed seed repeats the same cases on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random(20270102);
    for (int round = 0; round < 300; ++round) {
        std::string queryText = randomText(random, 3, true);
        if (random() % 3 == 0) {
            queryText += " " + randomText(random, 2, true);
        }
        const bool exact = random() % 6 == 0;
        const CFilterQuery parsed(wide(queryText), exact);
        CFilterMatcher matcher(parsed);
        std::vector<std::string> lines;
        std::vector<int> scores;
        for (int i = 0; i < 40; ++i) {
            lines.push_back(randomText(random, 10, false));
        }
        CLineStore store;
        std::vector<std::pair<int, std::size_t>> expected;  // score, line
        for (std::size_t i = 0; i < lines.size(); ++i) {
            store.AddLine(lines[i].data(), lines[i].size());
            // The shown line is compared, not lines[i], because the store leaves a carriage return
            // at the end out of it, and the search matches what is shown.
            const CLineBytes shown = store.ShownLine(static_cast<std::int64_t>(i));
            CFilterReference reference;
            // Room for one character per byte is the most that decoding can need; the second
            // resize cuts the list to the number of characters really decoded.
            reference.Characters.resize(shown.Length);
            reference.Characters.resize(DecodeUtf8(shown.Data, shown.Length, reference.Characters.data()));
            int referenceScore = 0;
            const bool referenceMatch = reference.Match(parsed, referenceScore);
            int score = 0;
            Kestrum::CArray<int> positions;
            const bool matched = matcher.MatchPositions(shown.Data, shown.Length, positions, score);
            ASSERT_EQ(matched, referenceMatch) << "'" << queryText << "' on '" << lines[i] << "'";
            if (!matched) {
                continue;
            }
            EXPECT_EQ(score, referenceScore) << "'" << queryText << "' on '" << lines[i] << "'";
            // Positions must be inside the line, counted in characters, and strictly ascending, so
            // a character that two terms share is listed once.
            for (int p = 0; p < positions.Size(); ++p) {
                ASSERT_LT(positions[p], static_cast<int>(reference.Characters.size()));
                ASSERT_TRUE(p == 0 || positions[p - 1] < positions[p]);
            }
            expected.emplace_back(referenceScore, i);
        }
        // A query that does not rank leaves `expected` as it was filled, in input order, which is
        // also what the search has to give.
        if (parsed.Ranks()) {
            std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
                return RanksBefore(a.first, store.ShownLine(a.second).Length, a.second, b.first,
                    store.ShownLine(b.second).Length, b.second);
            });
        }
        CFilterSearch search(store, true);
        // Narrowed from a shorter query, searched whole: scores come lazily.
        const std::string shorter = queryText.substr(0, queryText.size() - 1 - random() % 2);
        search.SetQuery(CFilterQuery(wide(shorter), exact));
        while (!search.Step(5)) {
        }
        search.SetQuery(parsed);
        // Slices of 5 and 7 lines split the 40 lines at different places, so the second search
        // does not stop where the first one did.
        while (!search.Step(7)) {
        }
        ASSERT_EQ(search.MatchCount(), static_cast<std::int64_t>(expected.size())) << queryText;
        for (std::size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(search.MatchLine(static_cast<std::int64_t>(r)), expected[r].second) << queryText;
        }
    }
}

// ASCII lines of every length up to past the longest that the bitmaps take
// (the pieces fall at every offset of their 16- and 64-byte words), scored
// from the bitmaps and through the matrix of the traced pass: the same
// scores; and a bound given instead of a score is at least the score and
// below the floor asked for.
TEST(FilterDifferential, BitmapScoresAndBoundsAgreeWithTheTracedPass)
{
    std::mt19937 random(20270104);
    // ASCII only, unlike the pieces of randomText. Pieces of several characters give runs and word
    // starts more often than single letters would.
    static const char* const pieces[] = {"a", "b", "c", "A", "B", "C", "/", "_", "-", ".", " ", ":", "x", "X", "ab",
        "src/", "Ab", "\\", "0", "\t"};
    const auto text = [&](int most) {
        std::string made;
        const int count = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < count; ++i) {
            made += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        return made;
    };
    static const char* const kinds[] = {"", "", "", "", "'", "^", "!"};
    for (int round = 0; round < 200; ++round) {
        std::string queryText;
        const int terms = 1 + static_cast<int>(random() % 3);
        for (int t = 0; t < terms; ++t) {
            std::string term = text(4);
            // Without its spaces the text stays one term, and an empty one becomes "a" so that the
            // mark before it has something to act on.
            term.erase(std::remove(term.begin(), term.end(), ' '), term.end());
            queryText += (t > 0 ? " " : "") + std::string(kinds[random() % 7]) + (term.empty() ? "a" : term);
        }
        CFilterMatcher matcher(query(queryText));
        for (int i = 0; i < 30; ++i) {
            // Three of the 30 lines may have up to 700 pieces, to get past the length that the
            // bitmaps take; the others stay short.
            const std::string line = i % 10 == 0 ? text(700) : text(60);
            int traced = 0;
            Kestrum::CArray<int> positions;
            const bool matched = matcher.MatchPositions(line.data(), line.size(), positions, traced);
            int score = 0;
            ASSERT_EQ(matcher.Matches(line.data(), line.size(), score), matched) << "'" << queryText << "' on '" << line << "'";
            if (!matched) {
                continue;
            }
            ASSERT_EQ(score, traced) << "'" << queryText << "' on '" << line << "'";
            // An inexact result must be at least the score and below the floor, which is
            // impossible while the floor is not above the score. With a score of 50, floors of 49
            // and 50 therefore demand the exact score, and a floor of 51 allows no other bound
            // than 50. INT_MIN and INT_MAX are the two extremes.
            for (const int least : {INT_MIN, traced - 1, traced, traced + 1, INT_MAX}) {
                int given = 0;
                bool exact = false;
                ASSERT_TRUE(matcher.Matches(line.data(), line.size(), least, given, exact)) << queryText;
                if (exact) {
                    EXPECT_EQ(given, traced) << "'" << queryText << "' on '" << line << "' from " << least;
                } else {
                    EXPECT_GE(given, traced) << "'" << queryText << "' on '" << line << "' from " << least;
                    EXPECT_LT(given, least) << "'" << queryText << "' on '" << line << "' from " << least;
                }
            }
        }
    }
}

// Over enough lines that the first ranks are chosen among many and every
// slice is shared, narrowing, kept and fresh queries alike: a search on one
// thread, on three, and one that scores every match as found rank as the
// matcher's scores sorted whole do.
TEST(FilterDifferential, ThreadsRankAsOneThreadDoes)
{
    std::mt19937 random(20270103);
    CLineStore store;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = randomText(random, 12, false);
        store.AddLine(line.data(), line.size());
    }
    // The three searches share one store, which no longer changes, and live through all the
    // rounds, so each keeps results from earlier queries that a later one may narrow or take up
    // again.
    CFilterSearch alone(store, true);
    CFilterSearch shared(store, true, 3);
    CFilterSearch everyScored(store, true, 2);
    // Said before the first query is set, so it holds for every search this object makes.
    everyScored.WillRankEveryMatch();
    const auto ranks = [](CFilterSearch& search, const CFilterQuery& query, std::int64_t slice) {
        search.SetQuery(query);
        while (!search.Step(slice)) {
        }
        std::vector<std::uint32_t> lines;
        for (std::int64_t rank = 0; rank < search.MatchCount(); ++rank) {
            lines.push_back(search.MatchLine(rank));
        }
        return lines;
    };
    for (int round = 0; round < 8; ++round) {
        const std::string word = randomText(random, 3, true);
        // The word typed a character at a time, then deleted back.
        std::vector<std::string> typed;
        // Lengths are in bytes, so a two-byte letter is cut in half for one step and the query
        // then ends in an ill-formed byte.
        for (std::size_t length = 1; length <= word.size(); ++length) {
            typed.push_back(word.substr(0, length));
        }
        // The length is lowered before the body runs: for "abc" the lists are a, ab, abc and then
        // ab, a. An empty word adds nothing, and its round checks nothing.
        for (std::size_t length = word.size(); length-- > 1;) {
            typed.push_back(word.substr(0, length));
        }
        for (const std::string& text : typed) {
            const CFilterQuery parsed(wide(text), false);
            CFilterMatcher matcher(parsed);
            std::vector<std::pair<int, std::uint32_t>> scored;  // score, line
            for (std::uint32_t line = 0; line < store.Count(); ++line) {
                const CLineBytes shown = store.ShownLine(line);
                int score = 0;
                if (matcher.Matches(shown.Data, shown.Length, score)) {
                    scored.emplace_back(score, line);
                }
            }
            if (parsed.Ranks()) {
                // A stable sort is not needed as long as RanksBefore settles equal scores and
                // lengths by the line index it is given.
                std::sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
                    return RanksBefore(a.first, store.ShownLine(a.second).Length, a.second, b.first,
                        store.ShownLine(b.second).Length, b.second);
                });
            }
            std::vector<std::uint32_t> expected;
            for (const auto& match : scored) {
                expected.push_back(match.second);
            }
            // 40000 is more than the 20000 lines, so one step can take them all; 7 cuts a full
            // pass into thousands of slices. The search on one thread always gets the large slice.
            const std::int64_t slice = round % 3 == 0 ? 7 : 40000;
            ASSERT_EQ(ranks(alone, parsed, 40000), expected) << "'" << text << "'";
            ASSERT_EQ(ranks(shared, parsed, slice), expected) << "'" << text << "'";
            ASSERT_EQ(ranks(everyScored, parsed, slice), expected) << "'" << text << "'";
        }
    }
}

// ---- The store ---------------------------------------------------------------------------

TEST(FilterLineStore, SplitsInputAcrossBlocksAndKeepsLinesAsRead)
{
    CLineStore store;
    std::string input;
    for (int i = 0; i < 40000; ++i) {
        input += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    input += "last";
    std::size_t offset = 0;
    while (offset < input.size()) {
        std::size_t room = 0;
        // Space lends memory inside the store and says how much there is; Commit then tells how
        // much of it was filled. No piece may be larger than the room given, and the limit of 1000
        // makes pieces end in the middle of lines.
        char* space = store.Space(room);
        const std::size_t piece = std::min<std::size_t>({room, input.size() - offset, 1000});
        std::copy(input.data() + offset, input.data() + offset + piece, space);
        store.Commit(piece);
        offset += piece;
    }
    EXPECT_TRUE(store.HasPending());
    store.EndInput();
    ASSERT_EQ(store.Count(), 40001);
    for (int i : {0, 1, 2, 39999}) {
        const CLineBytes line = store.Line(i);
        const CLineBytes shown = store.ShownLine(i);
        const std::string expected = "line " + std::to_string(i);
        EXPECT_EQ(std::string(shown.Data, shown.Length), expected);
        EXPECT_EQ(std::string(line.Data, line.Length), expected + (i % 3 == 0 ? "\r" : ""));
    }
    const CLineBytes last = store.Line(40000);
    EXPECT_EQ(std::string(last.Data, last.Length), "last");
    std::int64_t visited = 0;
    store.VisitShownLines(0, store.Count(), [&](std::int64_t index, const CLineBytes& line) {
        const CLineBytes shown = store.ShownLine(index);
        // The pointers are compared, not the text: both ways must lead to the same bytes in the
        // store, not to a copy.
        EXPECT_EQ(line.Data, shown.Data);
        EXPECT_EQ(line.Length, shown.Length);
        ++visited;
    });
    EXPECT_EQ(visited, 40001);
    // Ascending indices that skip lines and cross blocks, as a narrowed search reads them.
    CLineStore::CForwardReader reader(store);
    // Index 3 comes twice because the reader has to allow a repeat; only going back is not tried.
    for (std::int64_t index : {std::int64_t(3), std::int64_t(3), std::int64_t(17000), std::int64_t(39999), std::int64_t(40000)}) {
        const CLineBytes read = reader.Shown(index);
        const CLineBytes shown = store.ShownLine(index);
        EXPECT_EQ(read.Data, shown.Data) << index;
        EXPECT_EQ(read.Length, shown.Length) << index;
    }
}

TEST(FilterLineStore, NulDelimitedKeepsLineFeedsAndCarriageReturns)
{
    CLineStore store('\0');
    // The length is given because the text holds NUL bytes; without it the string would end at the
    // first one, after "a\nb".
    const std::string input("a\nb\0c\r\0", 7);
    std::size_t room = 0;
    char* space = store.Space(room);
    std::copy(input.begin(), input.end(), space);
    store.Commit(input.size());
    store.EndInput();
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(std::string(store.ShownLine(0).Data, store.ShownLine(0).Length), "a\nb");
    // The carriage return is part of the shown line here, unlike in a store that splits at line
    // feeds.
    EXPECT_EQ(std::string(store.ShownLine(1).Data, store.ShownLine(1).Length), "c\r");
}

TEST(FilterLineStore, LongLineIsMatchedWhole)
{
    // Only two characters differ from the filler, one near each end, so the match has to span
    // nearly all of the 1048576 bytes. Cutting the line off at some shorter length would lose the
    // z at 1048571.
    std::string line(1 << 20, 'x');
    line[10] = 'a';
    line[(1 << 20) - 5] = 'z';
    CLineStore store;
    store.AddLine(line.data(), line.size());
    CFilterMatcher matcher(query("az"));
    int score = 0;
    Kestrum::CArray<int> positions;
    const CLineBytes stored = store.ShownLine(0);
    ASSERT_TRUE(matcher.MatchPositions(stored.Data, stored.Length, positions, score));
    ASSERT_EQ(positions.Size(), 2);
    EXPECT_EQ(positions[0], 10);
    EXPECT_EQ(positions[1], (1 << 20) - 5);
}

} // namespace
