// less's "&PATTERN": the lines of a source that match a pattern, as a source
// of their own, learned in bounded steps as the viewer goes: each step looks
// at up to a block of the source's lines, and learns more of the source when
// it has looked at all it knows.
#pragma once

#include <cstdint>
#include <vector>

#include "SearchPattern.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace ConsoleTools {

class CFilteredLines final : public CLineSource {
public:
    // Lines looked at in one step.
    static constexpr std::int64_t LinesPerStep = 4096;

    // Keeps references: `source` and `pattern` (set) must outlive it. With
    // `rawColors` (-R) the pattern is matched on the lines without their
    // SGR sequences.
    CFilteredLines(CLineSource& source, const CSearchPattern& pattern, bool rawColors = false)
        : source(source), pattern(pattern), rawColors(rawColors)
    {
    }

    std::int64_t LineCount() override { return static_cast<std::int64_t>(matching.size()); }
    bool MoreMayCome() override { return looked < source.LineCount() || source.MoreMayCome(); }
    Kestrum::CUnicodeString Line(std::int64_t index) override;
    TLearnStep LearnMore() override;
    Kestrum::CUnicodeString Notice() override { return source.Notice(); }
    bool LineIsCut(std::int64_t index) override;
    std::int64_t LineEndByte(std::int64_t index) override;
    int InputDescriptor() override { return source.InputDescriptor(); }
    // Every line of the source is looked at: the filter wants them all.
    void WantLines(std::int64_t) override { source.WantLines(INT64_MAX); }

    // The source's line that line `index` of the filter is.
    std::int64_t SourceLine(std::int64_t index) const;

private:
    CLineSource& source;
    const CSearchPattern& pattern;
    std::vector<std::int64_t> matching;  // the source's lines that match, in order
    std::int64_t looked = 0;             // the source's lines looked at
    bool rawColors;
};

} // namespace ConsoleTools
} // namespace Torvane
