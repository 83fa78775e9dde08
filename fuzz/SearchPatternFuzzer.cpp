// The viewer's search patterns, as typed at its prompt: any text as a regular
// expression or a literal, with or without smart case, against any line.
//   - compiling never fails but with a reason, and then nothing matches;
//   - the spans lie in the line, in order, without overlaps, none empty, and
//     a line with a span matches;
//   - a literal whose case counts matches exactly the lines that hold it.
// Input: a byte of options (bit 0: literal, bit 1: smart case), then the
// pattern and the line, half and half, as wide text (WideTextInput.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "SearchPattern.h"
#include "WideTextInput.h"

namespace {

using namespace Torvane::ConsoleTools;

Kestrum::CUnicodeString wideString(const std::vector<wchar_t>& characters)
{
    return Kestrum::CUnicodeString(characters.data(), static_cast<int>(characters.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096) {
        return 0;  // a longer pattern adds nothing but time
    }
    const bool literal = (data[0] & 1) != 0;
    const bool smartCase = (data[0] & 2) != 0;
    const std::size_t half = (size - 1) / 2;
    const std::vector<wchar_t> patternCharacters = TorvaneFuzz::wideTextFromBytes(data + 1, half);
    const std::vector<wchar_t> lineCharacters = TorvaneFuzz::wideTextFromBytes(data + 1 + half, size - 1 - half);
    if (patternCharacters.empty()) {
        return 0;
    }
    const Kestrum::CUnicodeString text = wideString(patternCharacters);
    const Kestrum::CUnicodeString line = wideString(lineCharacters);
    const std::string context = std::string(literal ? ", literal" : ", regular") + (smartCase ? ", smart case" : "");

    CSearchPattern pattern;
    const bool compiled = pattern.Set(text, literal ? TPatternKind::Literal : TPatternKind::Regular, smartCase);
    FUZZ_CHECK(compiled == pattern.Problem().IsEmpty(), "a failure without a reason, or a reason without one" + context);
    const std::vector<std::pair<int, int>> spans = pattern.Spans(line);
    const bool matches = pattern.Matches(line);
    if (!compiled) {
        FUZZ_CHECK(spans.empty() && !matches, "a pattern that did not compile matched" + context);
        return 0;
    }
    int end = 0;
    for (const auto& span : spans) {
        FUZZ_CHECK(span.first >= end && span.second > 0 && span.first + span.second <= line.Length(),
            "span " + std::to_string(span.first) + "+" + std::to_string(span.second) + " after " + std::to_string(end)
                + " in a line of " + std::to_string(line.Length()) + context);
        end = span.first + span.second;
    }
    FUZZ_CHECK(spans.empty() || matches, "spans in a line that does not match" + context);
    if (pattern.IsPlainText()) {
        const std::wstring haystack(line.Ptr(), static_cast<std::size_t>(line.Length()));
        const std::wstring needle(text.Ptr(), static_cast<std::size_t>(text.Length()));
        FUZZ_CHECK(matches == (haystack.find(needle) != std::wstring::npos), "a plain text matched wrongly" + context);
    }
    return 0;
}
