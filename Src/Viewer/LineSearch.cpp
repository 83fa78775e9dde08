#include "LineSearch.h"

#include <algorithm>

#include "ViewerRows.h"

namespace Torvane {
namespace ConsoleTools {

CLineSearch::CLineSearch(const Kestrum::CUnicodeString& searched, bool towardsEnd, std::int64_t start)
    : text(searched), forward(towardsEnd), next(start < 0 ? 0 : start)
{
}

CLineSearch::CLineSearch(const CSearchPattern& searched, bool towardsEnd, std::int64_t start)
    : text(searched.Text()), pattern(searched.IsPlainText() ? nullptr : &searched), whole(&searched),
      forward(towardsEnd), next(start < 0 ? 0 : start)
{
}

// The source's answer for the lines [from, to): a text is ruled out by what
// its bytes show, a pattern (a plain one too) by its matcher.
std::int64_t CLineSearch::narrowed(CLineSource& source, std::int64_t from, std::int64_t to, bool& surely) const
{
    surely = false;
    if (whole == nullptr) {
        return source.NextLineThatMayShow(text, from, to, forward);
    }
    return source.NextLineThatMayMatch(*whole, from, to, forward, surely);
}

TSearchStep CLineSearch::lookAtKnownLines(CLineSource& source)
{
    const std::int64_t count = source.LineCount();
    if (!forward) {
        next = std::min(next, count - 1);
    }
    std::int64_t looked = 0;
    while (looked < LinesPerStep) {
        if (forward ? next >= count : next < 0) {
            return forward ? TSearchStep::Searching : TSearchStep::NotFound;
        }
        // The source rules out what it can from its range, bounding its own
        // work; its answer is kept within the range, whatever it says.
        std::int64_t candidate = 0;
        bool surely = false;
        if (forward) {
            candidate = std::clamp(narrowed(source, next, count, surely), next, count);
            looked += candidate - next;
            if (candidate == count) {
                next = count;
                continue;
            }
        } else {
            const std::int64_t from = std::max<std::int64_t>(0, next - (LinesPerStep - looked) + 1);
            candidate = std::clamp(narrowed(source, from, next + 1, surely), from - 1, next);
            looked += next - candidate;
            if (candidate < from) {
                next = from - 1;
                continue;
            }
        }
        ++looked;
        if (surely || matches(source.Line(candidate)) || matchesPastTheCut(source, candidate)) {
            found = candidate;
            return TSearchStep::Found;
        }
        next = forward ? candidate + 1 : candidate - 1;
    }
    return TSearchStep::Searching;
}

bool CLineSearch::matches(const Kestrum::CUnicodeString& line) const
{
    return pattern != nullptr ? pattern->Matches(shownText(line)) : showsText(line, text);
}

// A line the source cut short may match beyond what it gives: its bytes,
// which the source reads whole, can tell.
bool CLineSearch::matchesPastTheCut(CLineSource& source, std::int64_t line) const
{
    if (whole == nullptr || !source.LineIsCut(line)) {
        return false;
    }
    bool surely = false;
    return source.NextLineThatMayMatch(*whole, line, line + 1, true, surely) == line && surely;
}

} // namespace ConsoleTools
} // namespace Torvane
