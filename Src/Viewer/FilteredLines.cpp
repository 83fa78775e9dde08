#include "FilteredLines.h"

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
    const std::int64_t end = source.LineCount() < looked + LinesPerStep ? source.LineCount() : looked + LinesPerStep;
    for (; looked < end; ++looked) {
        if (pattern.Matches(searchedText(source.Line(looked), rawColors))) {
            matching.push_back(looked);
        }
    }
    return LS_Learned;
}

} // namespace ConsoleTools
} // namespace Torvane
