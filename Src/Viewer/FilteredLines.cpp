#include "FilteredLines.h"

#include <algorithm>
#include <climits>

#include "ViewerRows.h"

namespace Torvane {
namespace ConsoleTools {

Kestrum::CUnicodeString CFilteredLines::Line(std::int64_t index)
{
    return index >= 0 && index < LineCount() ? source.Line(matching[static_cast<std::size_t>(index)])
                                             : Kestrum::CUnicodeString();
}

std::int64_t CFilteredLines::LineEndByte(std::int64_t index)
{
    return index >= 0 && index < LineCount() ? source.LineEndByte(matching[static_cast<std::size_t>(index)]) : -1;
}

bool CFilteredLines::LineIsCut(std::int64_t index)
{
    return index >= 0 && index < LineCount() && source.LineIsCut(matching[static_cast<std::size_t>(index)]);
}

std::int64_t CFilteredLines::SourceLine(std::int64_t index) const
{
    return index >= 0 && index < static_cast<std::int64_t>(matching.size()) ? matching[static_cast<std::size_t>(index)]
                                                                            : -1;
}

TLearnStep CFilteredLines::LearnMore()
{
    if (looked >= source.LineCount()) {
        const TLearnStep step = source.LearnMore();
        if (looked >= source.LineCount()) {
            return step == LS_Learned ? LS_Learned : step;  // nothing new to look at yet
        }
    }
    // The source rules out lines in its bytes, and vouches for those it can;
    // the others are looked at as drawn. A step ends after a block of lines.
    const std::int64_t count = source.LineCount();
    const std::int64_t stepEnd = count < looked + LinesPerStep ? count : looked + LinesPerStep;
    while (looked < stepEnd) {
        bool surely = false;
        const std::int64_t candidate = source.NextLineThatMayMatch(pattern, looked, count, true, surely);
        const std::int64_t line = std::clamp(candidate, looked, count);
        surely = surely && line == candidate;
        if (line >= count) {
            looked = count;
            break;
        }
        if (surely || pattern.Matches(searchedText(source.Line(line), rawColors))) {
            matching.push_back(line);
        }
        looked = line + 1;
    }
    return LS_Learned;
}

} // namespace ConsoleTools
} // namespace Torvane
