// Searching a file's bytes for a pattern (CSearchPattern as a
// CLineBytesMatcher, CLineIndex::NextLineThatMayMatch) against the reference:
// each line decoded, made inert and matched as drawn. The byte search must
// find exactly the lines the reference finds, for patterns and bytes made to
// trip it: controls and their caret notation, tabs, carriage returns,
// ill-formed and C1 sequences, Unicode case folding, assertions that look
// past a line's ends, lines across window edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "ClearBytes.h"
#include "FilteredLines.h"
#include "LineSearch.h"
#include "LineSourceTestHelpers.h"
#include "SearchPattern.h"
#include "ViewerRows.h"
#include "sources/FileLineSource.h"
#include "sources/LineIndex.h"
#include "sources/ShownTextFilter.h"

namespace {

using Kestrum::CUnicodeString;
using Torvane::Command::CFileLineSource;
using Torvane::Command::CLineIndex;
using Torvane::Command::CLineIndexSizes;
using Torvane::ConsoleTools::CByteLineCandidate;
using Torvane::ConsoleTools::CFilteredLines;
using Torvane::ConsoleTools::CLineSearch;
using Torvane::ConsoleTools::CSearchPattern;
using Torvane::ConsoleTools::TPatternKind;
using Torvane::ConsoleTools::TSearchStep;
using TorvaneTest::CMemoryBytes;

// Checks line finding by bytes against line finding by drawn text, over bytes held in memory. In
// the table and random tests, expectTheSameLines steps an index to its end, takes the expected
// lines from referenceLines, and compares them with walks in both directions through walkedLines.
// A walk gets its candidates from a callback and settles the unsure ones with lineMatches, so a
// line the callback skips shows up as a difference in the result. The later tests put
// CFilteredLines and CLineSearch over a CFileLineSource instead. Learning has to run until it
// stops reporting progress before line counts are compared.
struct CPatternCase {
    const wchar_t* Text;
    TPatternKind Kind;
};

// What the byte search must agree with: every line as the viewer draws it,
// matched one by one.
std::vector<std::int64_t> referenceLines(CLineIndex& index, const CSearchPattern& pattern)
{
    std::vector<std::int64_t> lines;
    for (std::int64_t line = 0; line < index.LineCount(); ++line) {
        const CUnicodeString shown = Torvane::ConsoleTools::shownText(Torvane::Command::ShownLine(index.LineBytes(line)));
        if (pattern.Matches(shown)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The reference for a single line. The walks use it both to settle a candidate that is not sure
// and to catch one wrongly called sure, so it must draw the line the same way as referenceLines
// does.
bool lineMatches(CLineIndex& index, const CSearchPattern& pattern, std::int64_t line)
{
    return pattern.Matches(Torvane::ConsoleTools::shownText(Torvane::Command::ShownLine(index.LineBytes(line))));
}

// How a walk asks for the next line: the index's matcher, or its filter for a literal text.
using TNarrow = std::function<std::int64_t(std::int64_t from, std::int64_t to, bool forward, bool& surely)>;

// Declared ahead of its definition because byteSearchLines calls it first.
std::vector<std::int64_t> walkedLines(CLineIndex& index, const CSearchPattern& pattern, bool forward,
    const TNarrow& narrow);

// The lines the byte search finds, walking the whole range forward or
// backward; a candidate it is not sure of is looked at as the viewer does,
// and one it is sure of must match.
std::vector<std::int64_t> byteSearchLines(CLineIndex& index, const CSearchPattern& pattern, bool forward)
{
    // The lambda captures by reference, which holds because walkedLines calls it only while this
    // function is still running.
    return walkedLines(index, pattern, forward, [&](std::int64_t from, std::int64_t to, bool way, bool& surely) {
        return index.NextLineThatMayMatch(pattern, from, to, way, surely);
    });
}

// Asks narrow for one candidate after another and keeps those that match. Forward, an answer lies
// between from and to, and to itself means there is none; backward, it lies below to, and -1 means
// there is none. The result is ascending in both directions, so one expected list serves both.
std::vector<std::int64_t> walkedLines(CLineIndex& index, const CSearchPattern& pattern, bool forward,
    const TNarrow& narrow)
{
    std::vector<std::int64_t> lines;
    const std::int64_t count = index.LineCount();
    if (forward) {
        for (std::int64_t from = 0; from < count;) {
            // Reset before each question, so that a yes for one line cannot carry over to the next
            // if the callback leaves the flag alone.
            bool surely = false;
            const std::int64_t next = narrow(from, count, true, surely);
            EXPECT_GE(next, from);
            EXPECT_LE(next, count);
            // The expectations above report a bad answer but do not stop the loop. Without this
            // break an answer below from would move the walk back, perhaps for ever, and one past
            // the count would be read as a line.
            if (next >= count || next < from) {
                break;
            }
            if (surely) {
                EXPECT_TRUE(lineMatches(index, pattern, next)) << "line " << next << " is said to match surely";
            }
            // A line wrongly called sure is still added here, so besides the failure just reported
            // it also shows as an extra line in the caller's comparison.
            if (surely || lineMatches(index, pattern, next)) {
                lines.push_back(next);
            }
            from = next + 1;
        }
        return lines;
    }
    // The end of the range is exclusive, so setting it to the candidate leaves that line out of
    // the next question. With 3 lines and candidates 2 and 0, to goes 3, 2, 0 and the loop ends
    // without asking about an empty range.
    for (std::int64_t to = count; to > 0;) {
        bool surely = false;
        const std::int64_t next = narrow(0, to, false, surely);
        EXPECT_GE(next, -1);
        EXPECT_LT(next, to);
        if (next < 0 || next >= to) {
            break;
        }
        if (surely) {
            EXPECT_TRUE(lineMatches(index, pattern, next)) << "line " << next << " is said to match surely";
        }
        if (surely || lineMatches(index, pattern, next)) {
            // Lines arrive from last to first here, and inserting at the front restores ascending
            // order.
            lines.insert(lines.begin(), next);
        }
        to = next;
    }
    return lines;
}

// Compares up to four walks with one reference: the pattern's own matcher forward and backward,
// then the text filter forward and backward where there is one. They share a single index, so a
// later walk also meets whatever state the earlier ones left in it.
void expectTheSameLines(const std::string& bytes, const CPatternCase& example, const CLineIndexSizes& sizes)
{
    CSearchPattern pattern;
    if (!pattern.Set(example.Text, example.Kind, true)) {
        return;  // nothing to compare: it matches nothing either way
    }
    CMemoryBytes memory(bytes);
    CLineIndex index(memory, sizes);
    // The index learns its lines in steps. The reference and the walks both go by LineCount, so
    // stopping early would leave the lines not yet learned out of both sides and the comparison
    // would miss them.
    while (index.Step() == Torvane::Command::IS_Learned) {
    }
    const std::vector<std::int64_t> expected = referenceLines(index, pattern);
    for (const bool forward : {true, false}) {
        EXPECT_EQ(byteSearchLines(index, pattern, forward), expected)
            << (forward ? "forward" : "backward") << ", pattern " << testing::PrintToString(std::wstring(example.Text))
            << ", bytes " << TorvaneTest::Printable(bytes.substr(0, 300));
    }
    // A literal text: the source's own way, its bytes and the signs of what shows otherwise.
    bool ignoresCase = false;
    const CUnicodeString* literal = pattern.LiteralText(ignoresCase);
    // A null here means the pattern has no literal text to filter by, so the matcher's two walks
    // are the whole check.
    if (literal == nullptr) {
        return;
    }
    const Torvane::Command::CShownTextFilter filter(*literal, ignoresCase);
    // A filter can decline a text it cannot narrow by; such a text has already been compared
    // through the matcher above.
    if (!filter.Useful()) {
        return;
    }
    // The same walk and the same expected lines as before, with only the source of candidates
    // changed. An unsure candidate is still settled by the pattern, so the filter may offer too
    // many lines but must not leave out one that matches.
    for (const bool forward : {true, false}) {
        EXPECT_EQ(walkedLines(index, pattern, forward,
                      [&](std::int64_t from, std::int64_t to, bool way, bool& surely) {
                          return index.NextLineThatMayShow(filter, from, to, way, surely);
                      }),
            expected)
            << "text filter " << (forward ? "forward" : "backward") << ", pattern "
            << testing::PrintToString(std::wstring(example.Text)) << ", bytes " << TorvaneTest::Printable(bytes.substr(0, 300));
    }
}

// Small sizes, so that short bytes cross the windows' and chunks' edges.
CLineIndexSizes smallSizes()
{
    CLineIndexSizes sizes;
    // With 16 bytes to a chunk and 8 in the first read, a line of 20 bytes already spans more than
    // one chunk.
    sizes.Chunk = 16;
    sizes.FirstRead = 8;
    // 1048576 bytes, well above the longest line in the table below (200000 bytes), so these sizes
    // move the edges without cutting a line short.
    sizes.LongestLineRead = 1 << 20;
    return sizes;
}

const TPatternKind Regular = TPatternKind::Regular;
const TPatternKind Literal = TPatternKind::Literal;

// One row of the table. Name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores. Bytes is a std::string rather than a pointer so that a row can
// hold a NUL, given an explicit length.
struct CByteCase {
    const char* Name;
    std::string Bytes;
    CPatternCase Pattern;
};

class ByteSearchTest : public testing::TestWithParam<CByteCase> {};

// Each row runs twice, with the default sizes and with the small ones, so the answer may not
// depend on where the reads happen to be split.
TEST_P(ByteSearchTest, FindsTheLinesTheDrawnLinesMatch)
{
    expectTheSameLines(GetParam().Bytes, GetParam().Pattern, CLineIndexSizes());
    expectTheSameLines(GetParam().Bytes, GetParam().Pattern, smallSizes());
}

// Some literals are split, as in "a\x01" "b", because a hex escape takes in every hex digit that
// follows and would swallow the b. In CaretNotationOfAControl byte 01 is drawn as ^A, so the first
// line reads a^Ab and matches although its bytes hold no caret. NulInALine passes its length, 7,
// since the string would otherwise end at the NUL. In MatchAcrossAWindowEdge needle starts at byte
// 131068, so four of its letters lie before byte 131072 and two after it.
INSTANTIATE_TEST_SUITE_P(Cases, ByteSearchTest,
    testing::Values(CByteCase{"PlainExpression", "alpha\nbeta 12\ngamma\nbeta x\n", {L"beta [0-9]+", Regular}},
        CByteCase{"CaretNotationOfAControl", "a\x01" "b\n^Ab\nplain\n", {L"\\^ab", Regular}},
        CByteCase{"CaretNotationCaselessLiteral", "a\x01" "b\nplain\n", {L"^a", Literal}},
        CByteCase{"SpacesOfATab", "a\tb\nab\na b\n", {L"a {2,}b", Regular}},
        CByteCase{"CarriageReturnInsideALine", "ab\rcd\nabcd\nab cd\n", {L"bc", Regular}},
        CByteCase{"CarriageReturnBeforeTheLineFeed", "one\r\ntwo \r\nthree\r", {L"o$", Regular}},
        CByteCase{"SpaceBeforeACarriageReturnAtTheEnd", "two\r\ntwo \r\n", {L"\\s$", Regular}},
        CByteCase{"ReplacementCharacterOfIllFormedBytes", "a\xff" "b\nab\n\xed\xa0\x80\n", {L"a.b", Regular}},
        CByteCase{"IllFormedBytesMatchAsOneCharacter", "x\xe2\x82y\nxzzy\n", {L"^x.y$", Regular}},
        CByteCase{"C1Control", "a\xc2\x9b" "b\nM-^[\n", {L"M-\\^\\[", Regular}},
        CByteCase{"KelvinSignFoldsToK", "\xe2\x84\xaa" "elvin\nKelvin\nelvin\n", {L"kelvin", Literal}},
        CByteCase{"LongSFoldsToS", "\xc5\xbfun\nSUN\nun\n", {L"sun", Regular}},
        CByteCase{"LookbehindAtALineStart", "x\nfoo\n foo\nxfoo\n", {L"(?<!\\S)foo", Regular}},
        CByteCase{"LookaheadAtALineEnd", "foo\nbar\nfoo \n", {L"foo(?!\\s)", Regular}},
        CByteCase{"StartOfSubject", "foo\nfoo\nbar\n", {L"\\Afoo", Regular}},
        CByteCase{"EndOfSubject", "foo\nfoo\nbar\n", {L"o\\z", Regular}},
        CByteCase{"AtomicGroupAcrossLines", "a \n\nb\na\n", {L"a(?>\\s*)$", Regular}},
        CByteCase{"PossessiveAcrossLines", "a \n\nb\na\n", {L"a\\s*+$", Regular}},
        CByteCase{"EmptyMatchesEveryLine", "one\n\ntwo\n", {L"x*", Regular}},
        CByteCase{"EmptyLines", "one\n\n\ntwo\n\n", {L"^$", Regular}},
        CByteCase{"NewlineInThePattern", "a\nb\nab\n", {L"a\\nb|a\\s+b", Regular}},
        CByteCase{"AnyNewline", "a\r\nb\n", {L"\\R", Regular}},
        CByteCase{"OneCodeUnitIsRefused", "\xc3\xa9\ne\n", {L"\\C", Regular}},
        CByteCase{"Backreference", "abab\nabba\n", {L"(ab)\\1", Regular}},
        CByteCase{"WordBoundaryAtLineEnds", "cat\nconcat\ncat s\n", {L"\\bcat\\b", Regular}},
        CByteCase{"EscapeKeptForRawColors", "\x1b[31mred\x1b[m\nred\n", {L"^red$", Regular}},
        CByteCase{"NulInALine", std::string("a\0b\nab\n", 7), {L"a\\^@b", Regular}},
        CByteCase{"LastLineWithoutLineFeed", "one\ntwo", {L"two$", Regular}},
        CByteCase{"LongLineAcrossWindows",
            std::string(70000, 'x') + "needle" + std::string(70000, 'y') + "\nneedle\n" + std::string(200000, 'z'),
            {L"needle", Regular}},
        CByteCase{"MatchAcrossAWindowEdge", std::string(131068, 'x') + "needle\n" + std::string(100, 'x') + "\n",
            {L"x+needle", Regular}}),
    [](const testing::TestParamInfo<CByteCase>& info) { return std::string(info.param.Name); });

// Random lines of bytes that trip the byte search, with patterns of every kind.
TEST(ByteSearch, FindsTheLinesTheDrawnLinesMatchForRandomBytes)
{
    // Many of these match text that exists only once a line is drawn, such as ^ and M- from
    // control bytes, or the replacement character from ill-formed ones. The letters k and s are
    // there because the Kelvin sign and the long s fold to them, and the assertions because they
    // look at what stands beside a match.
    const std::vector<CPatternCase> patterns = {{L"a", Literal}, {L"ak", Literal}, {L"A k", Literal},
        {L"k", Literal}, {L"s a", Literal}, {L"^a", Literal}, {L"m-^", Literal}, {L"a\u00e9", Literal},
        {L"\u00e9", Literal}, {L"^", Literal}, {L"a.", Regular}, {L"^a", Regular}, {L"a$", Regular},
        {L"\\s$", Regular}, {L"^\\s*$", Regular}, {L"(?<=\\s)a", Regular}, {L"(?<!\\S)a", Regular},
        {L"\\Aa", Regular}, {L"a\\z", Regular}, {L"\\^[A-Z@?\\[]", Regular}, {L"M-", Regular},
        {L"\\x{FFFD}", Regular}, {L"[^a ]", Regular}, {L"\\W\\W", Regular}, {L"\u00e9|\u00c9", Regular},
        {L"(?i)k", Regular}, {L"a(?>\\s*)$", Regular}, {L"a\\s*+$", Regular}, {L"\\bA\\b", Regular},
        {L"\\R", Regular}, {L"\\N{3}", Regular}, {L".{6,}", Regular}, {L"\\p{Lu}", Regular},
        {L"(a|k)\\1", Regular}, {L"s", Regular}, {L"a *k", Regular}, {L"a\tk", Literal}, {L"-ak s", Literal},
        {L"a-k M", Literal}, {L"sa\u00e9", Literal}};
    // The length, 33, counts bytes and not characters. Since bytes are drawn one at a time, a
    // multi-byte sequence comes out whole only when its bytes happen to follow each other, so
    // ill-formed pieces are frequent.
    const std::string alphabet = std::string("aAkKsM-^?@_ \t\r\x01\x1b\x7f\xc2\x9b\xc3\xa9\xc3\x89\xe2\x84\xaa"
                                             "\xc5\xbf\xff\x80\xed\xa0\x80",
        33);
    // The fixed seed gives the same engine output in each run, so a failing round can be repeated.
    std::mt19937 random(20270102);
    for (int round = 0; round < 150; ++round) {
        std::string bytes;
        // Length 0 is allowed, so empty content can come up as well.
        const int length = std::uniform_int_distribution<int>(0, 300)(random);
        for (int i = 0; i < length; ++i) {
            // Picks run from 0 to 35, and the three values past the alphabet (33, 34 and 35)
            // become line feeds. That makes one byte in twelve a line end on average, giving short
            // lines and now and then empty ones.
            const int pick = std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()) + 2)(random);
            bytes += pick >= static_cast<int>(alphabet.size()) ? '\n' : alphabet[static_cast<std::size_t>(pick)];
        }
        for (const CPatternCase& pattern : patterns) {
            // Even rounds use the small sizes and odd rounds the defaults, 75 of each.
            expectTheSameLines(bytes, pattern, round % 2 == 0 ? smallSizes() : CLineIndexSizes());
            // Stops at the first pattern that fails, so that one cause does not fill the output
            // with the remaining patterns and rounds.
            if (HasFailure()) {
                return;
            }
        }
    }
}

// The matcher on its own: candidates are line starts in order, and a sure one matches.
TEST(ByteSearch, CandidatesAreLineStartsInOrder)
{
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Set(L"b", Regular, true));
    // The lines start at bytes 0, 4, 9, 13, 15 and 16. Those at 4 (xyz) and 15 (empty) hold no b,
    // which leaves four candidates.
    const std::string bytes = "abc\nxyz\r\nb\tb\nB\n\nab";
    std::vector<CByteLineCandidate> found;
    pattern.LinesThatMayMatch(bytes.data(), bytes.size(), found);
    // An assertion rather than an expectation, because the lines below index found up to 3.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].Start, 0u);
    EXPECT_TRUE(found[0].Surely);
    EXPECT_EQ(found[1].Start, 9u);  // "b\tb": a tab, so the line is looked at
    EXPECT_FALSE(found[1].Surely);
    EXPECT_EQ(found[2].Start, 13u);  // "B": smart case ignores case
    EXPECT_TRUE(found[2].Surely);
    // The last line has no line feed after it and is a candidate all the same.
    EXPECT_EQ(found[3].Start, 16u);
    EXPECT_TRUE(found[3].Surely);
}

TEST(ByteSearch, UnclearBytesAreControlsIllFormedAndC1Sequences)
{
    using Torvane::ConsoleTools::FirstUnclearByte;
    // Unclear is the offset of the first such byte, or the size when there is none, as in the
    // first two rows. A carriage return is clear before a line feed or at the very end
    // ("ab\r\ncd\r" gives 7) but not inside a line ("ab\rcd" gives 2). For a bad sequence the
    // offset is that of its lead byte. C2 85 is a C1 control, while C2 A0 lies just past that
    // range; the rows starting with x hold a truncated sequence, a surrogate, an overlong form and
    // a value above U+10FFFF.
    const struct {
        std::string Bytes;
        std::size_t Unclear;
    } cases[] = {{"plain text\nand more\n", 20}, {"caf\xc3\xa9 \xe4\xb8\xad\xf0\x9f\x98\x80\n", 14},
        {"ab\r\ncd\r", 7}, {"ab\rcd", 2}, {"a\tb", 1}, {"abc\x7f", 3}, {"ab\xc2\x85", 2}, {"ab\xc2\xa0", 4},
        {"x\xe2\x82", 1}, {"x\xed\xa0\x80", 1}, {"x\xc0\xaf", 1}, {"x\xf4\x90\x80\x80", 1},
        {std::string(40, 'a') + "\x1b", 40}, {std::string(33, 'a') + "\xff" + std::string(20, 'b'), 33}};
    for (const auto& c : cases) {
        EXPECT_EQ(FirstUnclearByte(c.Bytes.data(), c.Bytes.size()), c.Unclear) << TorvaneTest::Printable(c.Bytes);
    }
}

// Builds lines of random words, with the planted ones at their given numbers. The planted list
// must be in ascending order without repeats and below the line count: only its next entry is
// compared with the current line, so one that cannot be reached holds back those after it.
std::string textWithPlantedLines(int lines, const std::vector<std::pair<int, std::string>>& planted)
{
    std::string text;
    std::mt19937 random(7);
    // The words include a tab, a control byte and two-byte letters, so that filler lines are not
    // all plain. None contains needle, which leaves the planted lines as the only ones to match
    // it.
    const char* const words[] = {"lorem", "Ipsum", "dolor", "sit\tamet", "caf\xc3\xa9", "na\xc3\xafve", "x\x01y", "zed"};
    std::size_t next = 0;
    for (int line = 0; line < lines; ++line) {
        if (next < planted.size() && planted[next].first == line) {
            text += planted[next++].second + "\n";
            continue;
        }
        const int count = std::uniform_int_distribution<int>(1, 8)(random);
        for (int w = 0; w < count; ++w) {
            text += std::string(w > 0 ? " " : "") + words[std::uniform_int_distribution<int>(0, 7)(random)];
        }
        text += "\n";
    }
    return text;
}

// "&PATTERN" over a file: the lines that pass are the reference's, whichever
// way a line was decided, and a search in the viewer's steps finds the first
// and the last of them.
TEST(ByteSearch, FilterAndSearchOfAFileAgreeWithTheDrawnLines)
{
    // One match stands near each end of the 30000 lines, so a search from either side has a long
    // way to go to the other. The second holds a tab, which keeps its bytes from being plain text.
    const std::string text = textWithPlantedLines(30000, {{7, "the Needle here"}, {29990, "needle\tat the end"}});
    for (const CPatternCase& example : std::vector<CPatternCase>{{L"needle", Literal}, {L"n[e]+dle", Regular},
             {L"^(lorem|zed)$", Regular}, {L"x\\^ay", Regular}, {L"caf\u00c9", Literal}, {L"amet$", Regular}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(example.Text)));
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Set(example.Text, example.Kind, true));
        CMemoryBytes memory(text);
        CLineIndex index(memory);
        while (index.Step() == Torvane::Command::IS_Learned) {
        }
        const std::vector<std::int64_t> expected = referenceLines(index, pattern);

        CFileLineSource source;
        // The source gets its own copy of the text and is opened lazily, so its lines are learned
        // by the filter's loop below and not by the index that gave the reference.
        source.OpenLazily(std::make_unique<CMemoryBytes>(text));
        CFilteredLines filtered(source, pattern);
        while (filtered.LearnMore() == Torvane::ConsoleTools::LS_Learned) {
        }
        std::vector<std::int64_t> passed;
        for (std::int64_t i = 0; i < filtered.LineCount(); ++i) {
            passed.push_back(filtered.SourceLine(i));
        }
        EXPECT_EQ(passed, expected);

        for (const bool forward : {true, false}) {
            // The backward search starts from the last line known so far, so it counts on the
            // filter's loop above having taken the source to its end.
            CLineSearch search(pattern, forward, forward ? 0 : source.LineCount() - 1);
            TSearchStep step = TSearchStep::Searching;
            while (step == TSearchStep::Searching) {
                // A step may stop before it has an answer, so the loop goes on while it reports
                // Searching. The callback lets the search ask the source for more lines when it
                // needs them.
                step = search.Step(source, [&source] { return source.LearnMore(); });
            }
            if (expected.empty()) {
                EXPECT_EQ(step, TSearchStep::NotFound);
            } else {
                ASSERT_EQ(step, TSearchStep::Found);
                // The filter's list and the search must agree on the ends: the first expected line
                // going forward, the last going backward.
                EXPECT_EQ(search.Found(), forward ? expected.front() : expected.back());
            }
        }
    }
}

// A growing file: what was looked at before the bytes grew is not taken for
// the longer last line.
TEST(ByteSearch, ALastLineThatGrowsIsLookedAtAgain)
{
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Set(L"needle$", Regular, true));
    auto owned = std::make_unique<CMemoryBytes>("one\ntwo needle");
    CMemoryBytes& memory = *owned;
    CLineIndex index(memory);
    while (index.Step() == Torvane::Command::IS_Learned) {
    }
    bool surely = false;
    EXPECT_EQ(index.NextLineThatMayMatch(pattern, 0, index.LineCount(), true, surely), 1);
    EXPECT_TRUE(surely);
    memory.Content += "s and more\n";
    while (index.Step() == Torvane::Command::IS_Learned) {
    }
    // The line count as an answer means no line was found. An answer kept from the first question
    // would give 1 again.
    EXPECT_EQ(index.NextLineThatMayMatch(pattern, 0, index.LineCount(), true, surely), index.LineCount());
}

// A line longer than the page's cut: a match in its last bytes is found by
// the search and by "&", whatever the pattern's kind, and one in a line
// longer than the search reads is not claimed.
TEST(ByteSearch, AMatchPastTheCutOfALongLineIsFound)
{
    const std::string text = "first\n" + std::string(300000, 'x') + "the Needle\n" + std::string(200000, 'y') + "\nlast\n";
    for (const CPatternCase& example : std::vector<CPatternCase>{{L"Needle", Literal}, {L"needle", Literal},
             {L"ne+dle$", Regular}, {L"x{3}the", Regular}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(example.Text)));
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Set(example.Text, example.Kind, true));
        CFileLineSource source;
        source.OpenLazily(std::make_unique<CMemoryBytes>(text));
        CLineSearch search(pattern, true, 0);
        TSearchStep step = TSearchStep::Searching;
        while (step == TSearchStep::Searching) {
            step = search.Step(source, [&source] { return source.LearnMore(); });
        }
        ASSERT_EQ(step, TSearchStep::Found);
        EXPECT_EQ(search.Found(), 1);
        // Shows that the case is the intended one: the line is cut for the page, yet the match
        // behind the cut was found.
        EXPECT_TRUE(source.LineIsCut(1));
        CFilteredLines filtered(source, pattern);
        while (filtered.LearnMore() == Torvane::ConsoleTools::LS_Learned) {
        }
        // Asserted so that the next line does not ask for the source line of an empty filter.
        ASSERT_EQ(filtered.LineCount(), 1);
        EXPECT_EQ(filtered.SourceLine(0), 1);
    }
    // A long line without the text is passed over as a whole.
    CSearchPattern missing;
    ASSERT_TRUE(missing.Set(L"zzz", Regular, true));
    CMemoryBytes memory(text);
    CLineIndex index(memory);
    while (index.Step() == Torvane::Command::IS_Learned) {
    }
    EXPECT_EQ(byteSearchLines(index, missing, true), std::vector<std::int64_t>());
}

// -R: the source's lines keep their escapes and the viewer matches them
// without their SGR sequences, so a text inside a sequence is no match, and
// "&" lets through exactly the lines the reference does.
TEST(ByteSearch, RawColorsMatchTheLinesWithoutTheirSequences)
{
    // Without its sequences the first line reads "red alert", so it matches ^red alert$ just as
    // the second does. 31m is found only in the line that spells it out, and \[ in none, since the
    // brackets here all belong to sequences.
    const std::string text = "\x1b[31mred\x1b[m alert\nred alert\n\x1b[1mbold\x1b[0m\n31m literal\nplain\n";
    for (const CPatternCase& example : std::vector<CPatternCase>{{L"31m", Literal}, {L"^red alert$", Regular},
             {L"red", Literal}, {L"RED", Literal}, {L"\\[", Regular}, {L"bold$", Regular}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(example.Text)));
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Set(example.Text, example.Kind, true));
        CFileLineSource source;
        source.OpenLazily(std::make_unique<CMemoryBytes>(text));
        // Set before any line is learned or read, so the reference and the filter both see lines
        // with their escapes kept.
        source.KeepEscapes(true);
        while (source.LearnMore() == Torvane::ConsoleTools::LS_Learned) {
        }
        std::vector<std::int64_t> expected;
        for (std::int64_t line = 0; line < source.LineCount(); ++line) {
            // Passes true for the raw colors, as the filter below does; the two must agree or they
            // would be matching different texts.
            if (pattern.Matches(Torvane::ConsoleTools::searchedText(source.Line(line), true))) {
                expected.push_back(line);
            }
        }
        CFilteredLines filtered(source, pattern, true);
        while (filtered.LearnMore() == Torvane::ConsoleTools::LS_Learned) {
        }
        std::vector<std::int64_t> passed;
        for (std::int64_t i = 0; i < filtered.LineCount(); ++i) {
            passed.push_back(filtered.SourceLine(i));
        }
        EXPECT_EQ(passed, expected);
    }
}

} // namespace
