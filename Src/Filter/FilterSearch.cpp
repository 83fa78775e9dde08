// The search of a store in slices, narrowed and ranked.

#include "Torvane/FilterSearch.h"

#include <algorithm>

namespace Torvane {
namespace ConsoleTools {
namespace {

bool ranksBefore(const CFilterMatch& a, const CFilterMatch& b)
{
    return RanksBefore(a.Score, a.Length, a.Line, b.Score, b.Length, b.Line);
}

} // namespace

CFilterSearch::CFilterSearch(const CLineStore& lines, bool sort)
    : lines(lines), sort(sort), matcher(new CFilterMatcher(query))
{
}

CFilterSearch::~CFilterSearch() = default;

void CFilterSearch::SetQuery(const CFilterQuery& next)
{
    if (!allMatch() && next.Narrows(query)) {
        // Only what the last query matched, or had still to look at, can match this one.
        std::vector<std::uint32_t> narrowed;
        narrowed.reserve(found.size() + (candidates.size() - nextCandidate));
        for (const CFilterMatch& match : found) {
            narrowed.push_back(match.Line);
        }
        std::sort(narrowed.begin(), narrowed.end());
        const std::size_t middle = narrowed.size();
        narrowed.insert(narrowed.end(), candidates.begin() + static_cast<std::ptrdiff_t>(nextCandidate),
            candidates.end());
        std::inplace_merge(narrowed.begin(), narrowed.begin() + static_cast<std::ptrdiff_t>(middle), narrowed.end());
        candidates.swap(narrowed);
    } else {
        candidates.clear();
        nextLine = 0;
    }
    nextCandidate = 0;
    found.clear();
    rankedCount = 0;
    query = next;
    matcher.reset(new CFilterMatcher(query));
}

bool CFilterSearch::Step(std::int64_t budget)
{
    if (allMatch()) {
        nextLine = lines.Count();
        return true;
    }
    auto look = [this](std::uint32_t line) {
        const CLineBytes shown = lines.ShownLine(line);
        int score = 0;
        if (matcher->Matches(shown.Data, shown.Length, score)) {
            found.push_back(CFilterMatch{line, score, static_cast<std::uint32_t>(shown.Length)});
        }
    };
    while (budget > 0 && nextCandidate < candidates.size()) {
        look(candidates[nextCandidate++]);
        --budget;
    }
    if (nextCandidate == candidates.size() && !candidates.empty()) {
        candidates.clear();
        nextCandidate = 0;
    }
    const std::int64_t to = std::min(lines.Count(), nextLine + budget);
    lines.VisitShownLines(nextLine, to, [this](std::int64_t line, const CLineBytes& shown) {
        int score = 0;
        if (matcher->Matches(shown.Data, shown.Length, score)) {
            found.push_back(CFilterMatch{static_cast<std::uint32_t>(line), score, static_cast<std::uint32_t>(shown.Length)});
        }
    });
    nextLine = std::max(nextLine, to);
    return Complete();
}

bool CFilterSearch::Complete() const
{
    return nextCandidate == candidates.size() && nextLine == lines.Count();
}

std::int64_t CFilterSearch::MatchCount() const
{
    return allMatch() ? lines.Count() : static_cast<std::int64_t>(found.size());
}

void CFilterSearch::rank()
{
    if (rankedCount == found.size()) {
        return;
    }
    if (sort && query.Ranks()) {
        const auto middle = found.begin() + static_cast<std::ptrdiff_t>(rankedCount);
        std::sort(middle, found.end(), ranksBefore);
        std::inplace_merge(found.begin(), middle, found.end(), ranksBefore);
    }
    rankedCount = found.size();
}

std::uint32_t CFilterSearch::MatchLine(std::int64_t rankIndex)
{
    if (allMatch()) {
        return static_cast<std::uint32_t>(rankIndex);
    }
    rank();
    return found[static_cast<std::size_t>(rankIndex)].Line;
}

} // namespace ConsoleTools
} // namespace Torvane
