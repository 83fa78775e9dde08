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
    : text(searched.Text()), pattern(searched.IsPlainText() ? nullptr : &searched), forward(towardsEnd),
      next(start < 0 ? 0 : start)
{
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
        // The source rules out what it can from its range; its answer is kept
        // within the range, whatever it says.
        std::int64_t candidate = 0;
        if (forward) {
            const std::int64_t to = std::min(count, next + (LinesPerStep - looked));
            // Only a plain text can be ruled out by the source's bytes.
            candidate = pattern != nullptr ? next : std::clamp(source.NextLineThatMayShow(text, next, to, true), next, to);
            looked += candidate - next;
            if (candidate == to) {
                next = to;
                continue;
            }
        } else {
            const std::int64_t from = std::max<std::int64_t>(0, next - (LinesPerStep - looked) + 1);
            candidate = pattern != nullptr ? next
                                           : std::clamp(source.NextLineThatMayShow(text, from, next + 1, false), from - 1, next);
            looked += next - candidate;
            if (candidate < from) {
                next = from - 1;
                continue;
            }
        }
        ++looked;
        if (pattern != nullptr ? pattern->Matches(shownText(source.Line(candidate))) : showsText(source.Line(candidate), text)) {
            found = candidate;
            return TSearchStep::Found;
        }
        next = forward ? candidate + 1 : candidate - 1;
    }
    return TSearchStep::Searching;
}

} // namespace ConsoleTools
} // namespace Torvane
