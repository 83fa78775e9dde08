// Searching the command's lines in their bytes: the filter never passes over
// a line whose shown form holds the text, for texts and bytes made to trip it
// (controls, tabs, carriage returns, ill-formed and C1 sequences, caret
// notation's own characters), and a search reads about what it looks at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sources/FileLineSource.h"
#include "sources/ShownTextFilter.h"
#include "sources/StopBytes.h"
#include "CaptureStdout.h"
#include "LineSearch.h"
#include "LineSourceTestHelpers.h"
#include "ViewerRows.h"

namespace {

using Kestrum::CUnicodeString;
using Torvane::Command::CFileLineSource;
using Torvane::Command::CLineIndex;
using Torvane::Command::CShownTextFilter;
using Torvane::ConsoleTools::CLineSearch;
using Torvane::ConsoleTools::TSearchStep;
using TorvaneTest::CMemoryBytes;

// The lines that show `text`, decoded one by one: what the filter must never miss.
std::vector<std::int64_t> linesShowing(const std::string& bytes, const CUnicodeString& text)
{
    // Decodes every line in full, with neither index nor filter, so the result can serve as the
    // measure for both.
    const auto lines = TorvaneTest::ExpectedLines(bytes);
    std::vector<std::int64_t> showing;
    for (int i = 0; i < lines.Size(); ++i) {
        if (Torvane::ConsoleTools::showsText(lines[i], text)) {
            showing.push_back(i);
        }
    }
    return showing;
}

// Every line the index's narrowing does not pass over, forward and backward
// over the whole range, with the windows as they come.
std::vector<std::int64_t> candidates(CLineIndex& index, const CShownTextFilter& filter, bool forward)
{
    std::vector<std::int64_t> found;
    const std::int64_t count = index.LineCount();
    if (forward) {
        // Each call looks at the lines from `from` up to but not including `count`, and an answer
        // of `count` means none is left. Going on at next + 1 keeps a line from being found twice.
        for (std::int64_t from = 0; from < count;) {
            const std::int64_t next = index.NextLineThatMayShow(filter, from, count, true);
            EXPECT_GE(next, from);
            EXPECT_LE(next, count);
            if (next >= count) {
                break;
            }
            found.push_back(next);
            from = next + 1;
        }
    } else {
        // `to` is exclusive, so setting it to the line just found leaves that line out of the next
        // call. Here -1 means that none is left.
        for (std::int64_t to = count; to > 0;) {
            const std::int64_t next = index.NextLineThatMayShow(filter, 0, to, false);
            EXPECT_GE(next, -1);
            EXPECT_LT(next, to);
            if (next < 0) {
                break;
            }
            // Lines come last one first; putting each at the front gives the same ascending order
            // as the forward pass.
            found.insert(found.begin(), next);
            to = next;
        }
    }
    return found;
}

// The check goes one way only: each line that shows the text must be among the candidates, while
// candidates that do not show it are allowed, since the filter only narrows what is then looked
// at.
void expectNoLineShowingItPassedOver(const std::string& bytes, const std::wstring& text)
{
    CMemoryBytes memory(bytes);
    CLineIndex index(memory);
    // The whole text is learned first, because `candidates` takes the index's line count as the
    // end of its range.
    while (index.Step() == Torvane::Command::IS_Learned) {
    }
    const CUnicodeString searched(text.c_str());
    const CShownTextFilter filter(searched);
    const std::vector<std::int64_t> showing = linesShowing(bytes, searched);
    for (const bool forward : {true, false}) {
        const std::vector<std::int64_t> looked = candidates(index, filter, forward);
        for (const std::int64_t line : showing) {
            EXPECT_TRUE(std::find(looked.begin(), looked.end(), line) != looked.end())
                << "line " << line << " shows the text but was passed over " << (forward ? "forward" : "backward")
                << "; text " << testing::PrintToString(text) << ", bytes "
                << TorvaneTest::Printable(bytes.substr(0, 200));
        }
    }
}

// No expected lines are kept here: they are worked out from `Bytes` and `Text` by decoding.
struct CFilterCase {
    const char* Name;
    std::string Bytes;
    std::wstring Text;
};

class ShownTextFilterTest : public testing::TestWithParam<CFilterCase> {};

TEST_P(ShownTextFilterTest, PassesOverNoLineThatShowsTheText)
{
    expectNoLineShowingItPassedOver(GetParam().Bytes, GetParam().Text);
}

// In most of these the bytes differ from what is shown. Byte 5 is shown as ^E, so "\x05RROR" holds
// ERROR on the screen though not in its bytes. The text with a zero byte is given its length, 4,
// as a plain literal would end at the zero. In the last case "needle" starts at byte 65533 and so
// lies across byte 65536.
INSTANTIATE_TEST_SUITE_P(Cases, ShownTextFilterTest,
    testing::Values(CFilterCase{"PlainWord", "alpha\nbeta\ngamma beta\n", L"beta"},
        CFilterCase{"JoinedByACarriageReturn", "ab\rcd\nabcd\n", L"bc"},
        CFilterCase{"SpacesOfATab", "a\tb\nab\n", L"a  "},
        CFilterCase{"CaretNotationOfAControl", "x\x01y\n^Ay\n", L"^A"},
        CFilterCase{"CapitalsOfCaretNotation", "\x05RROR\nERROR\n", L"ERROR"},
        CFilterCase{"CaretOfDelete", "a\x7f\n", L"^?"},
        CFilterCase{"CaretOfANul", std::string("a\0b\n", 4), L"^@b"},
        CFilterCase{"C1Control", "a\xc2\x9b" "b\n", L"M-^["},
        CFilterCase{"ReplacementCharacterNeedsEveryLine", "a\xff" "b\nplain\n", L"\uFFFD"},
        CFilterCase{"MultibyteText", "gr\xc3\xbc\xc3\x9f" "e\nGr\xc3\xbc" "n\n", L"\u00fc\u00df"},
        CFilterCase{"AfterAnIllFormedByte", "\xe2" "abc\n", L"abc"},
        CFilterCase{"LastLineWithoutLineFeed", "one\ntwo", L"two"},
        CFilterCase{"LongLinesAcrossWindows",
            std::string(70000, 'x') + "needle" + std::string(70000, 'y') + "\nneedle\n" + std::string(200000, 'z'),
            L"needle"},
        CFilterCase{"TextAcrossAWindowEdge", std::string(65533, 'x') + "needle\n" + std::string(100, 'x'),
            L"needle"}),
    [](const testing::TestParamInfo<CFilterCase>& info) { return std::string(info.param.Name); });

// Random lines of bytes that trip the filter, and texts drawn from what they show.
TEST(ShownTextFilter, PassesOverNoLineThatShowsTheTextForRandomBytes)
{
    // A fixed seed, so that a failing round comes again on the next run.
    std::mt19937 random(20261224);
    // The length is given because the string is built from raw bytes. Lead and continuation bytes
    // are drawn separately, so both whole and broken sequences turn up.
    const std::string alphabet = std::string("aAM-^?@_ \t\r\x01\x1b\x7f\xc2\x9b\xc3\xa9\xe4\xb8\xad\xff\x80", 23);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < length; ++i) {
            // The upper bound is inclusive: 0 to 22 pick from the alphabet, and 23, one past its
            // end, stands for a line feed.
            const int pick = std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()))(random);
            bytes += pick == static_cast<int>(alphabet.size()) ? '\n' : alphabet[static_cast<std::size_t>(pick)];
        }
        // A text taken from a shown line, so that it does occur.
        const auto lines = TorvaneTest::ExpectedLines(bytes);
        std::wstring text = L"a";
        // Without lines, or with an empty shown line below, the distribution's upper bound would
        // be -1, which is not allowed; the text then stays "a".
        if (lines.Size() > 0) {
            const CUnicodeString shown =
                Torvane::ConsoleTools::shownText(lines[std::uniform_int_distribution<int>(0, lines.Size() - 1)(random)]);
            if (shown.Length() > 0) {
                const int start = std::uniform_int_distribution<int>(0, shown.Length() - 1)(random);
                // At most four characters, and never past the end: with 10 shown and a start of 8,
                // the size is 1 or 2.
                const int size = std::uniform_int_distribution<int>(1, std::min(4, shown.Length() - start))(random);
                text.assign(shown.Ptr() + start, static_cast<std::size_t>(size));
            }
        }
        expectNoLineShowingItPassedOver(bytes, text);
        // The expectations do not stop the test themselves, so this ends it at the first failing
        // round.
        if (HasFailure()) {
            return;
        }
    }
}

TEST(ShownTextFilter, AMissingWordReadsEachByteAboutOnce)
{
    const std::string text = TorvaneTest::NumberedLines(20000);
    CFileLineSource source;
    auto counted = std::make_unique<TorvaneTest::CCountingBytes>(std::make_unique<CMemoryBytes>(text));
    // Taken before the move: the source then owns the object, but it stays at the same address, so
    // the counter can still be read.
    TorvaneTest::CCountingBytes& reads = *counted;
    source.OpenLazily(std::move(counted));
    CLineSearch search(L"xyzzy", true, 0);
    TSearchStep step = TSearchStep::Searching;
    while (step == TSearchStep::Searching) {
        // The source knows no line at first; the search gets more through this callback, one
        // learning step at a time.
        step = search.Step(source, [&source] { return source.LearnMore(); });
    }
    EXPECT_EQ(step, TSearchStep::NotFound);
    // NotFound may only come once the last line is known, so the count must be complete.
    EXPECT_EQ(source.LineCount(), 20000);
    // Counting reads the bytes once, the search once more, finding lines once
    // more at most, and a line at each window's end.
    EXPECT_LT(reads.BytesRead, 4 * text.size()) << reads.BytesRead << " bytes read for " << text.size();
}

TEST(ShownTextFilter, FindsTheLineInAFileLearnedAsItGoes)
{
    const std::string text = TorvaneTest::NumberedLines(50000) + "the needle\n" + TorvaneTest::NumberedLines(10);
    CFileLineSource source;
    source.OpenLazily(std::make_unique<CMemoryBytes>(text));
    CLineSearch search(L"needle", true, 0);
    TSearchStep step = TSearchStep::Searching;
    while (step == TSearchStep::Searching) {
        step = search.Step(source, [&source] { return source.LearnMore(); });
    }
    ASSERT_EQ(step, TSearchStep::Found);
    // Lines count from 0, so the 50000 numbered lines are 0 to 49999 and the needle is the next
    // one.
    EXPECT_EQ(search.Found(), 50000);
    CLineSearch backward(L"line 7", false, 50000);
    // The step is still Found from the first search, and the loop would not run without this.
    step = TSearchStep::Searching;
    while (step == TSearchStep::Searching) {
        step = backward.Step(source, [&source] { return source.LearnMore(); });
    }
    ASSERT_EQ(step, TSearchStep::Found);
    EXPECT_EQ(backward.Found(), 7998);  // "line 7999": the last number that starts with 7
}

} // namespace

namespace {

TEST(ByteFinder, FindsTheFirstAndLastOccurrenceWhereverItsRarestByteIs)
{
    struct CCase {
        std::string Bytes;
        std::string Needle;
        std::size_t First;
        std::size_t Last;
    };
    const std::string none = "(none)";
    const std::vector<CCase> cases = {
        {"hello world", "world", 6, 6},
        {"Xyzzy at the start, Xyzzy", "Xyzzy", 0, 20},
        {"aaaaZaaaaZ", "aZ", 3, 8},      // the rare byte at the needle's end
        {"Zaaa Zaab Zaac", "Zaab", 5, 5},  // at its start, with near misses
        {"abababab", "abab", 0, 4},      // overlapping occurrences
        {"short", "longer than it", 5, 5},
        {"", "x", 0, 0},
        {"caf\xc3\xa9 caf\xc3\xa9", "\xc3\xa9", 3, 9},
        {"one\0two\0", std::string("\0t", 2), 3, 3},
    };
    for (const CCase& example : cases) {
        const Torvane::Command::CByteFinder finder(example.Needle);
        EXPECT_EQ(finder.First(example.Bytes.data(), example.Bytes.size()), example.First)
            << TorvaneTest::Printable(example.Needle) << " in " << TorvaneTest::Printable(example.Bytes);
        EXPECT_EQ(finder.Last(example.Bytes.data(), example.Bytes.size()), example.Last)
            << TorvaneTest::Printable(example.Needle) << " in " << TorvaneTest::Printable(example.Bytes);
    }
}

TEST(ShownTextFilter, SignsAreOnlyBytesThatCanMakeTheText)
{
    struct CCase {
        std::string Bytes;
        std::wstring Text;
        std::size_t First;  // the first sign, or the length for none
    };
    const std::vector<CCase> cases = {
        // Line ends of Windows join nothing; a carriage return inside a line does.
        {"Line one\r\nLine two\r\n", L"Xyzzy", 20},
        {"ab\rcd\r\n", L"Xyzzy", 2},
        {"ab\r", L"Xyzzy", 2},  // more may follow it past the bytes looked at
        // Caret notation: ^E can start "Error", no other control can.
        {"\x01\x02\x03\x04 then \x05rror", L"Error", 10},
        {"\x01\x02\x03 and \xc2\x85rror", L"Error", 8},  // M-^E, a C1 control
        {"\x01\x02\x03\x04\x06", L"Error", 5},
        // A tab's spaces can be a text's spaces.
        {"a\tb", L"Xy Z", 1},
        {"a\tb", L"XyZ", 3},
        {"no such text here", L"Quokka!", 17},
        {"a Quokka! there", L"Quokka!", 2},
    };
    for (const CCase& example : cases) {
        const CShownTextFilter filter(CUnicodeString(example.Text.c_str()));
        EXPECT_EQ(filter.FirstSign(example.Bytes.data(), example.Bytes.size()), example.First)
            << testing::PrintToString(example.Text) << " in " << TorvaneTest::Printable(example.Bytes);
    }
}

} // namespace

// The vector scan, and the scan without it, stop where a byte at a time would: sets of every size
// (more than 8 groups of high nibbles make the tables a wider set), pairs
// near and far, in either case, over bytes that hold many of them.
TEST(StopBytes, StopsWhereAByteAtATimeWould)
{
    std::mt19937 random(20270102);
    for (int round = 0; round < 400; ++round) {
        Torvane::Command::CStopBytes stops;
        bool stopping[256] = {};
        const int setSize = std::uniform_int_distribution<int>(0, round % 4 == 0 ? 60 : 5)(random);
        for (int i = 0; i < setSize; ++i) {
            const auto byte = static_cast<unsigned char>(std::uniform_int_distribution<int>(0, 255)(random));
            stops.Add(byte);
            stopping[byte] = true;
        }
        const bool pair = round % 3 != 0;
        const bool caseless = round % 2 == 0;
        const unsigned char first = "aZ-\xc3"[round % 4];
        const unsigned char second = "k!Q\x80"[(round / 4) % 4];
        const std::size_t distance = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 70)(random));
        if (pair) {
            stops.AddPair(first, second, distance, caseless);
        }
        const auto same = [caseless](unsigned char byte, unsigned char wanted) {
            const auto lower = [](unsigned char b) { return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b; };
            return byte == wanted || (caseless && std::isalpha(wanted) && lower(byte) == lower(wanted));
        };
        // With its closing NUL: a NUL is a byte like any other here.
        const char alphabetBytes[] = "aAzZkKqQ!-\r\n\t\x05\xc2\x85\xc3\x80\xe2\x84\xaa\x7f";
        const std::string alphabet(alphabetBytes, sizeof alphabetBytes);
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < length; ++i) {
            const bool any = std::uniform_int_distribution<int>(0, 3)(random) == 0;
            bytes += any ? static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random))
                         : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        const auto stopsAt = [&](std::size_t at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            return stopping[byte]
                || (pair && same(byte, first) && at + distance < bytes.size()
                    && same(static_cast<unsigned char>(bytes[at + distance]), second));
        };
        for (std::size_t from = 0; from <= bytes.size(); ++from) {
            std::size_t expected = from;
            while (expected < bytes.size() && !stopsAt(expected)) {
                ++expected;
            }
            ASSERT_EQ(stops.Next(bytes.data(), from, bytes.size()), expected)
                << "round " << round << " from " << from << " bytes " << TorvaneTest::Printable(bytes);
            ASSERT_EQ(stops.NextWithoutVectors(bytes.data(), from, bytes.size()), expected)
                << "without vectors, round " << round << " from " << from << " bytes " << TorvaneTest::Printable(bytes);
        }
    }
}
