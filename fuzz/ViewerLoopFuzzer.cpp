// The viewer's loop with every combination of its options, over a source that
// learns its lines in steps of any size and may fail: for any text and keys it
// ends (the keys run out, and the end of input closes it), asks for no line
// beyond the count it last gave, and leaves the closing on the screen.
//
// Input: the options (one byte of bits), the lines learned a step (1 to 40), the step
// that fails (0: none), then the text and the keys, half and half.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "StdinFromBytes.h"
#include "StdoutCapture.h"
#include "Viewer.h"
#include "WideTextInput.h"

namespace {

using namespace Torvane::ConsoleTools;

class CSteppedSource final : public CLineSource {
public:
    CSteppedSource(const CArray<CUnicodeString>& lines, int perStep, int failingStep)
        : lines(lines), perStep(perStep), failingStep(failingStep)
    {
    }
    std::int64_t LineCount() override { return known; }
    bool MoreMayCome() override { return !done; }
    CUnicodeString Line(std::int64_t index) override
    {
        FUZZ_CHECK(index >= 0 && index < known, "a line asked for beyond the count");
        return lines[static_cast<int>(index)];
    }
    TLearnStep LearnMore() override
    {
        if (done) {
            return failed ? LS_Failed : LS_AtEnd;
        }
        if (++steps == failingStep) {
            done = failed = true;
            return LS_Failed;
        }
        known = std::min<std::int64_t>(known + perStep, lines.Size());
        done = known == lines.Size();
        return done ? LS_AtEnd : LS_Learned;
    }

private:
    const CArray<CUnicodeString>& lines;
    int perStep;
    int failingStep;
    std::int64_t known = 0;
    int steps = 0;
    bool done = false;
    bool failed = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TorvaneFuzz::CByteReader bytes(data, size);
    const unsigned bits = bytes.Next();
    CScrolledLinesOptions options;
    options.EscapeCloses = (bits & 1) != 0;
    options.Search = (bits & 2) != 0;
    options.Sideways = (bits & 4) != 0;
    options.PositionFooter = (bits & 8) != 0;
    options.Follow = (bits & 16) != 0;
    options.EscapeDelayMilliseconds = 0;
    const int perStep = bytes.Int(1, 40);  // a step that says it learned does learn
    const int failingStep = bytes.Int(0, 10);
    const std::string rest = bytes.Rest();
    const std::string textBytes = rest.substr(0, rest.size() / 2);
    std::string keys = rest.substr(rest.size() / 2, 256);
    const std::vector<wchar_t> characters =
        TorvaneFuzz::wideTextFromBytes(reinterpret_cast<const std::uint8_t*>(textBytes.data()), textBytes.size());
    CArray<CUnicodeString> lines;
    splitString(CUnicodeString(characters.data(), static_cast<int>(characters.size())), L'\n', lines);
    CSteppedSource source(lines, perStep, failingStep);
    const std::string written = TorvaneFuzz::captureStdout([&] {
        TorvaneFuzz::CStdinFromBytes input(keys);
        ShowScrolledLines(L"Caption", source, options);
    });
    const std::string closing = "\x1b[1;1H\x1b[2J\x1b[1;1H";
    FUZZ_CHECK(written.size() >= closing.size() && written.compare(written.size() - closing.size(), closing.size(),
                                                       closing) == 0,
        "the viewer did not leave a cleared screen");
    return 0;
}
