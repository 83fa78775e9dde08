// The output window's lines: how bytes become inert lines, and which are kept.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Kestrum/String.h"
#include "OutputWindow.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Reads the kept lines from index 0 up to Count(), which gives them oldest first: after six lines
// in a store of four, "3" comes first.
std::vector<std::string> linesOf(const COutputLines& lines)
{
    std::vector<std::string> all;
    for (int i = 0; i < lines.Count(); ++i) {
        const Kestrum::CString utf8(lines.Line(i), Kestrum::CP_UTF8);
        all.emplace_back(utf8.Ptr(), static_cast<std::size_t>(utf8.Length()));
    }
    return all;
}

struct CSplitCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const CSplitCase& example, std::ostream* os)
{
    *os << example.Name;
}

class OutputLinesSplit : public ::testing::TestWithParam<CSplitCase> {};

TEST_P(OutputLinesSplit, GivesInertLines)
{
    COutputLines lines(4, 12);
    lines.Append(GetParam().Bytes.data(), GetParam().Bytes.size());
    // Ends the input, so a last line without a line feed, as in "one\ntw", is read only after this
    // call.
    lines.Finish();
    EXPECT_EQ(linesOf(lines), GetParam().Lines);
}

// The tab case puts c at column 8, six spaces after ab. Control 0x1b shows as ^ and 0x1b + 0x40,
// which is [, and U+009B takes M- before the same pair. Literals are split after \x9b and \xff
// because a hex escape would swallow the 2 or the b that follows.
INSTANTIATE_TEST_SUITE_P(Cases, OutputLinesSplit,
    ::testing::Values(CSplitCase{"LineFeeds", "one\ntwo\n", {"one", "two"}},
        CSplitCase{"TheLineBeingWritten", "one\ntw", {"one", "tw"}},
        CSplitCase{"CarriageReturnStartsTheLineOver", "10%\r50%\r100%\ndone", {"100%", "done"}},
        CSplitCase{"CarriageReturnLineFeedIsOneEnd", "a\r\nb\r\n", {"a", "b"}},
        CSplitCase{"TabsToTheNextStop", "ab\tc\n", {"ab      c"}},
        CSplitCase{"ControlsInCaretNotation", "\x1b[31mred\x07\n", {"^[[31mred^G"}},
        CSplitCase{"C1Controls", "\xc2\x9b" "2J\n", {"M-^[2J"}},
        CSplitCase{"IllFormedUtf8", "a\xff" "b\xe2\x82\n", {"a\xef\xbf\xbd" "b\xef\xbf\xbd"}},
        CSplitCase{"LongLineCutAtTheLongest", "0123456789abcdef\nz\n", {"0123456789ab", "z"}},
        CSplitCase{"OnlyTheLastKept", "1\n2\n3\n4\n5\n6\n", {"3", "4", "5", "6"}}),
    [](const ::testing::TestParamInfo<CSplitCase>& info) { return std::string(info.param.Name); });

TEST(OutputLines, SequencesSplitBetweenChunksDecodeAsWhole)
{
    const std::string bytes = "\xe2\x82\xac euro\r\nnext\n";
    COutputLines lines(4, 40);
    // One byte for each call cuts the euro sign's three bytes and the \r\n apart, so the decoder
    // has to keep its state between calls.
    for (const char byte : bytes) {
        lines.Append(&byte, 1);
    }
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"\xe2\x82\xac euro", "next"}));
    EXPECT_EQ(lines.CompletedLines(), 2);
}

TEST(OutputLines, AMillionLinesKeepOnlyTheLastAndCountEvery)
{
    COutputLines lines(3, 80);
    std::string chunk;
    for (int i = 0; i < 1000000; ++i) {
        chunk += "line " + std::to_string(i) + "\n";
        if (chunk.size() > 60000) {
            lines.Append(chunk.data(), chunk.size());
            chunk.clear();
        }
    }
    // Passes on the rest that did not reach the chunk limit; without it the newest lines would be
    // missing from both checks.
    lines.Append(chunk.data(), chunk.size());
    EXPECT_EQ(lines.CompletedLines(), 1000000);
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"line 999997", "line 999998", "line 999999"}));
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
