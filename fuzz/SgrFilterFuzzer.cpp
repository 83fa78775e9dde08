// The viewer's -R filter (SplitSgr) on any line:
//   - no control character is left in the text: nothing but the kept
//     sequences reaches the terminal unchanged;
//   - every kept sequence is "ESC [ params m" with params of digits, ';'
//     and ':' only, at most LongestSgrParameters long, and the changes stand
//     in order within the text;
//   - a line without controls comes back as it is, and the text split again
//     is the same text with nothing kept.
// Input: the line as wide text (WideTextInput.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "SgrFilter.h"
#include "Torvane/InertText.h"
#include "WideTextInput.h"

namespace {

using namespace Torvane::ConsoleTools;

bool isParameter(wchar_t character)
{
    return (character >= L'0' && character <= L'9') || character == L';' || character == L':';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 8192) {
        return 0;  // a longer line adds nothing but time
    }
    const std::vector<wchar_t> characters = TorvaneFuzz::wideTextFromBytes(data, size);
    const Kestrum::CUnicodeString line(characters.data(), static_cast<int>(characters.size()));
    const CStyledLine styled = SplitSgr(line);

    bool lineHasControls = false;
    for (const wchar_t character : characters) {
        lineHasControls = lineHasControls || IsControlCharacter(character);
    }
    for (int i = 0; i < styled.Text.Length(); ++i) {
        FUZZ_CHECK(!IsControlCharacter(styled.Text[i]), "a control left in the text at " + std::to_string(i));
    }
    int at = 0;
    for (const CSgrChange& change : styled.Changes) {
        FUZZ_CHECK(change.At >= at && change.At <= styled.Text.Length(), "a change out of order or past the text");
        at = change.At;
        const Kestrum::CUnicodeString& sequence = change.Sequence;
        const int length = sequence.Length();
        FUZZ_CHECK(length >= 3 && length - 3 <= LongestSgrParameters && sequence[0] == L'\x1b' && sequence[1] == L'['
                && sequence[length - 1] == L'm',
            "a kept sequence that is not ESC [ ... m");
        for (int i = 2; i < length - 1; ++i) {
            FUZZ_CHECK(isParameter(sequence[i]), "a kept sequence with a character that is no parameter");
        }
    }
    if (!lineHasControls) {
        FUZZ_CHECK(styled.Changes.empty() && styled.Text == line, "a line without controls changed");
    }
    const CStyledLine again = SplitSgr(styled.Text);
    FUZZ_CHECK(again.Changes.empty() && again.Text == styled.Text, "the text split again changed");
    return 0;
}
