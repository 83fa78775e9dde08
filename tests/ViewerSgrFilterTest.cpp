// The viewer's -R filter: which sequences of a line are kept as SGR and
// written where they stood, and which show as text. Each case gives a line
// and the split written back with every kept sequence as {PARAMS} at its
// place ({!PARAMS} when it starts from the default rendition).

#include <gtest/gtest.h>

#include <string>

#include "SgrFilter.h"

namespace {

using namespace Torvane::ConsoleTools;

// Turns the split back into one string, so a single comparison checks the text, the place of each
// change, its parameters and its reset flag.
std::wstring splitWrittenBack(const std::wstring& line)
{
    const CStyledLine styled = SplitSgr(Kestrum::CUnicodeString(line.data(), static_cast<int>(line.size())));
    const std::wstring text(styled.Text.Ptr(), static_cast<std::size_t>(styled.Text.Length()));
    std::wstring marked;
    std::size_t next = 0;
    // Runs one step past the last character, because a change may stand at the end: "text"
    // followed by a reset has its change at 4, the length of the text.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        // Several changes can share a place and are written in their order. The walk needs Changes
        // sorted by At: one that lies behind the current place stops it, and the count after the
        // loop then fails.
        for (; next < styled.Changes.size() && styled.Changes[next].At == static_cast<int>(at); ++next) {
            const Kestrum::CUnicodeString& sequence = styled.Changes[next].Sequence;
            // Every kept sequence is "ESC [ params m".
            EXPECT_GE(sequence.Length(), 3);
            EXPECT_EQ(sequence[0], L'\x1b');
            EXPECT_EQ(sequence[1], L'[');
            EXPECT_EQ(sequence[sequence.Length() - 1], L'm');
            // Leaves out the two characters in front and the final "m": a sequence of five
            // characters for red gives the two characters "31". An empty parameter list gives
            // "{}", or "{!}" with the reset mark.
            marked += std::wstring(L"{") + (styled.Changes[next].Resets ? L"!" : L"")
                + std::wstring(sequence.Ptr() + 2, static_cast<std::size_t>(sequence.Length() - 3)) + L"}";
        }
        if (at < text.size()) {
            marked += text[at];
        }
    }
    EXPECT_EQ(next, styled.Changes.size()) << "a change past the end of the text";
    return marked;
}

// Line is the raw input and Split the expected result in the notation of splitWrittenBack.
struct CSgrCase {
    const char* Name;
    std::wstring Line;
    std::wstring Split;
};

// GoogleTest finds this overload by argument-dependent lookup and names the case in a failure
// instead of dumping the object's bytes.
void PrintTo(const CSgrCase& example, std::ostream* os)
{
    *os << example.Name;
}

class SplitSgrTest : public testing::TestWithParam<CSgrCase> {};

TEST_P(SplitSgrTest, KeepsSgrAndShowsEveryOtherControlAsText)
{
    EXPECT_EQ(splitWrittenBack(GetParam().Line), GetParam().Split);
}

// A sequence that is not kept stays in the text with its escape shown as "^[", so nothing of it is
// lost. In EscapeInsideSgr the second escape ends the unfinished first sequence, which becomes
// text, and starts one that is kept. Some literals are split in two because a hex escape takes in
// each hex digit that follows: "\x07b" would be one character. The two length cases sit on both
// sides of the limit, LongestSgrParameters characters of parameters and one more.
INSTANTIATE_TEST_SUITE_P(Cases, SplitSgrTest,
    testing::Values(
        CSgrCase{"PlainText", L"no colour", L"no colour"},
        CSgrCase{"Colour", L"a \x1b[31mred\x1b[0m b", L"a {31}red{!0} b"},
        CSgrCase{"EmptyResets", L"\x1b[1;4mbold\x1b[m", L"{1;4}bold{!}"},
        CSgrCase{"ZerosResetThenSet", L"\x1b[00;32mgreen", L"{!00;32}green"},
        CSgrCase{"Reverse", L"\x1b[7mrev\x1b[27m", L"{7}rev{27}"},
        CSgrCase{"Colours256AndDirect", L"\x1b[38;5;196mx\x1b[48:2::1:2:3my", L"{38;5;196}x{48:2::1:2:3}y"},
        CSgrCase{"AtTheEnd", L"text\x1b[0m", L"text{!0}"},
        CSgrCase{"SeveralInARow", L"\x1b[1m\x1b[31m\x1b[4mx", L"{1}{31}{4}x"},
        CSgrCase{"ClearScreenIsText", L"\x1b[2Jx", L"^[[2Jx"},
        CSgrCase{"CursorMoveIsText", L"\x1b[10;10Hx", L"^[[10;10Hx"},
        CSgrCase{"PrivateMarkerIsText", L"\x1b[?1049hx", L"^[[?1049hx"},
        CSgrCase{"KeyModifiersAreText", L"\x1b[>4;2mx", L"^[[>4;2mx"},
        CSgrCase{"IntermediateIsText", L"\x1b[1 mx", L"^[[1 mx"},
        CSgrCase{"OscTitleIsText", L"\x1b]0;title\x07 x", L"^[]0;title^G x"},
        CSgrCase{"CharsetIsText", L"\x1b(0q", L"^[(0q"},
        CSgrCase{"LoneEscapeAtEnd", L"x\x1b", L"x^["},
        CSgrCase{"CutOffSgr", L"x\x1b[31", L"x^[[31"},
        CSgrCase{"EscapeBracketAtEnd", L"x\x1b[", L"x^[["},
        CSgrCase{"EscapeInsideSgr", L"\x1b[3\x1b[1mx", L"^[[3{1}x"},
        CSgrCase{"EightBitCsiIsText", L"\x9b" L"31mx", L"M-^[31mx"},
        CSgrCase{"OtherControls", L"a\x07" L"b\x08" L"c\x7f", L"a^Gb^Hc^?"},
        CSgrCase{"LongestKept", L"\x1b[" + std::wstring(LongestSgrParameters, L'1') + L"mx",
            L"{" + std::wstring(LongestSgrParameters, L'1') + L"}x"},
        CSgrCase{"TooLongIsText", L"\x1b[" + std::wstring(LongestSgrParameters + 1, L'1') + L"mx",
            L"^[[" + std::wstring(LongestSgrParameters + 1, L'1') + L"mx"},
        CSgrCase{"WideText", L"\x1b[32m\u65e5\u672c\x1b[0m", L"{32}\u65e5\u672c{!0}"}),
    [](const testing::TestParamInfo<CSgrCase>& info) { return std::string(info.param.Name); });

} // namespace
