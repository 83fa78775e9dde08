// The gauge's input: what a line says, and how the input is cut into lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestHelpers.h"
#include "GaugeInput.h"
#include "Torvane/ProgressGauge.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// "percent 42", "text [Copying]", "nothing".
std::string said(const CGaugeLine& line)
{
    if (line.HasPercent && line.HasText) {
        return "both";  // never expected
    }
    if (line.HasPercent) {
        return "percent " + std::to_string(line.Percent);
    }
    if (line.HasText) {
        return "text [" + Utf8Of(line.Text) + "]";
    }
    return "nothing";
}

std::string parsed(const std::string& line)
{
    // The length is passed along with the pointer, so the parser is told where the line ends and
    // needs no terminator.
    return said(ParseGaugeLine(line.data(), line.size()));
}

TEST(GaugeLineTest, WhatALineSays)
{
    // Numbers are clamped to 0 to 100, so "-3" gives 0 and "250" gives 100, and a fraction is
    // dropped, not rounded: "42.9" gives 42. One "%" directly after the digits is accepted, but
    // "42 %" is text. Blanks around a number are ignored, while those around a text are kept.
    const struct {
        const char* Line;
        const char* Said;
    } cases[] = {
        {"42", "percent 42"},
        {"0", "percent 0"},
        {"100", "percent 100"},
        {" \t42 ", "percent 42"},
        {"42%", "percent 42"},
        {"42 %", "text [42 %]"},
        {"+7", "percent 7"},
        {"-3", "percent 0"},
        {"250", "percent 100"},
        {"99999999999999999999999", "percent 100"},
        {"007", "percent 7"},
        {"42.9", "percent 42"},
        {"5.", "percent 5"},
        {"42\r", "percent 42"},
        {"", "nothing"},
        {"  \t ", "nothing"},
        {"\r", "nothing"},
        {".5", "text [.5]"},
        {"4 2", "text [4 2]"},
        {"42%%", "text [42%%]"},
        {"%", "text [%]"},
        {"-", "text [-]"},
        {"1e2", "text [1e2]"},
        {"Copying files", "text [Copying files]"},
        {"  spaces kept  ", "text [  spaces kept  ]"},
        {"caf\xc3\xa9", "text [caf\xc3\xa9]"},
        {"bad \xff byte", "text [bad \xef\xbf\xbd byte]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.Line), c.Said) << "line \"" << c.Line << "\"";
    }
}

// Feeds the splitter one byte at a time, as a stream would arrive, and collects each finished line
// in the wording of said.
std::vector<std::string> linesOf(const std::string& input)
{
    std::vector<std::string> lines;
    CGaugeLineSplitter splitter;
    CGaugeLine line;
    for (char byte : input) {
        // The cast keeps bytes from 0x80 up positive where char is signed. Feed returns true when
        // the byte completes a line, which is then in `line`.
        if (splitter.Feed(static_cast<unsigned char>(byte), line)) {
            lines.push_back(said(line));
        }
    }
    // Hands over a last line that has no line feed, such as the "90" below. After a final line
    // feed, or with no input, it returns false, so no empty line is added.
    if (splitter.Finish(line)) {
        lines.push_back(said(line));
    }
    return lines;
}

TEST(GaugeLineTest, TheInputInLines)
{
    EXPECT_EQ(linesOf("10\n20\nhalf way\n\n90"),
        (std::vector<std::string>{"percent 10", "percent 20", "text [half way]", "nothing", "percent 90"}));
    EXPECT_EQ(linesOf("10\r\n20\r\n"), (std::vector<std::string>{"percent 10", "percent 20"}));
    EXPECT_EQ(linesOf(""), std::vector<std::string>{});
}

TEST(GaugeLineTest, ALongLineKeepsWholeCharactersUpToTheLimit)
{
    // The limit falls inside the third byte of a character: the character goes.
    const std::string start(GaugeLineLimit - 2, 'a');
    // After GaugeLineLimit - 2 letters only two of the character's three bytes fit, so all three
    // are dropped. The rest of the long line is skipped up to its line feed, and "5" starts
    // afresh.
    const std::vector<std::string> cut = linesOf(start + "\xe9\x95\xb7" "tail\n5\n");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], "text [" + start + "]");
    EXPECT_EQ(cut[1], "percent 5") << "the next line is whole";
    // A character that ends at the limit stays.
    const std::string fits(GaugeLineLimit - 3, 'a');
    // GaugeLineLimit - 3 letters and three bytes fill the limit exactly, so only "more" is lost.
    EXPECT_EQ(linesOf(fits + "\xe9\x95\xb7" "more"), std::vector<std::string>{"text [" + fits + "\xe9\x95\xb7]"});
    // A number cut at the limit is still a number.
    EXPECT_EQ(linesOf(std::string(GaugeLineLimit + 10, '9')), std::vector<std::string>{"percent 100"});
}

TEST(GaugeLineTest, TheCutNeverSplitsACharacter)
{
    // Every cut within a run of characters of one, two, three and four bytes.
    const std::string text = "a\xc3\xa9\xe9\x95\xb7\xf0\x9f\x98\x80" "b";
    // Runs up to and including the full size, so a limit that cuts nothing is covered as well.
    for (std::size_t limit = 0; limit <= text.size(); ++limit) {
        const std::size_t kept = utf8PrefixWithin(text.data(), text.size(), limit);
        EXPECT_LE(kept, limit);
        // Running sums of the character lengths 1, 2, 3, 4 and 1; a cut at another offset would
        // split a character.
        const std::vector<std::size_t> boundaries = {0, 1, 3, 6, 10, 11};
        EXPECT_NE(std::find(boundaries.begin(), boundaries.end(), kept), boundaries.end()) << "limit " << limit;
        // A character has at most four bytes, so at most three can be given up: limit 9 falls
        // inside the four-byte one and keeps 6, and 6 + 4 > 9. This also rules out an answer of 0
        // for every limit.
        EXPECT_GT(kept + 4, limit) << "no more than one character is dropped";
    }
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
