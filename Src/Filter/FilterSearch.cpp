// The search of a store in slices, narrowed, kept for queries typed again,
// and ranked as far as asked.

#include "Torvane/FilterSearch.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "FilterWorkers.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Fewer lines than this a share are looked at on the caller's thread alone:
// waking the threads would cost more than it saves.
constexpr std::int64_t SmallestShare = 2048;

} // namespace

CFilterSearch::CFilterSearch(const CLineStore& lines, bool sort, int threads)
    : lines(lines), sort(sort), workers(new CFilterWorkers(threads))
{
    for (int share = 0; share < workers->Shares(); ++share) {
        matchers.emplace_back(new CFilterMatcher(query));
    }
    shareFound.resize(static_cast<std::size_t>(workers->Shares()));
    shareBest.resize(static_cast<std::size_t>(workers->Shares()));
}

void CFilterSearch::CBestScores::Clear(std::size_t wanted)
{
    scores.clear();
    count = wanted;
}

void CFilterSearch::CBestScores::Add(int score)
{
    if (count == 0) {
        return;
    }
    if (scores.size() < count) {
        scores.push_back(score);
        std::push_heap(scores.begin(), scores.end(), std::greater<int>());
    } else if (score > scores.front()) {
        std::pop_heap(scores.begin(), scores.end(), std::greater<int>());
        scores.back() = score;
        std::push_heap(scores.begin(), scores.end(), std::greater<int>());
    }
}

CFilterSearch::~CFilterSearch() = default;

void CFilterSearch::keep()
{
    if (allMatch() || !Complete()) {
        return;
    }
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->Query.SameAs(query)) {
            kept.erase(it);
            break;
        }
    }
    CKept search;
    search.Query = query;
    search.Found = found;
    search.Lines = nextLine;
    kept.insert(kept.begin(), std::move(search));
    std::size_t total = 0;
    std::size_t count = 0;
    while (count < kept.size() && count < KeptSearches && total + kept[count].Found.size() <= KeptMatches) {
        total += kept[count].Found.size();
        ++count;
    }
    kept.resize(count);
}

bool CFilterSearch::takeKept(const CFilterQuery& next)
{
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->Query.SameAs(next) && it->Lines <= lines.Count()) {
            found = it->Found;
            nextLine = it->Lines;  // the lines added since are still to be looked at
            return true;
        }
    }
    return false;
}

void CFilterSearch::SetQuery(const CFilterQuery& next)
{
    keep();
    order.clear();
    rankedCount = 0;
    candidateBounds.clear();
    if (takeKept(next)) {
        candidates.clear();
    } else if (!allMatch() && next.Narrows(query)) {
        // Only what the last query matched, or had still to look at, can match
        // this one: both are in the lines' order, and all before `nextLine`.
        // With a known gain, each keeps the most it can score: the earlier
        // score (or bound) plus the gain; the candidates the earlier query had
        // not looked at yet have no score to start from and are scored.
        const int gain = next.ScoreGainOver(query);
        const bool bounded = gain >= 0 && sort && next.Ranks() && candidates.size() == nextCandidate;
        std::vector<std::uint32_t> narrowed;
        std::vector<std::int32_t> bounds;
        narrowed.reserve(found.size() + (candidates.size() - nextCandidate));
        std::size_t pending = nextCandidate;
        for (const CFilterMatch& match : found) {
            while (pending < candidates.size() && candidates[pending] < match.Line) {
                narrowed.push_back(candidates[pending++]);
            }
            narrowed.push_back(match.Line);
            if (bounded) {
                bounds.push_back(match.Score + gain);
            }
        }
        narrowed.insert(narrowed.end(), candidates.begin() + static_cast<std::ptrdiff_t>(pending), candidates.end());
        candidates.swap(narrowed);
        candidateBounds.swap(bounds);
        found.clear();
    } else {
        candidates.clear();
        candidateBounds.clear();
        found.clear();
        nextLine = 0;
    }
    nextCandidate = 0;
    query = next;
    for (auto& matcher : matchers) {
        matcher.reset(new CFilterMatcher(query));
    }
    for (CBestScores& best : shareBest) {
        best.Clear(ranks() ? ScoredForFloor : 0);
    }
}

void CFilterSearch::split(
    std::int64_t from, std::int64_t to, const std::function<void(int, std::int64_t, std::int64_t)>& work)
{
    if (workers->Shares() == 1 || to - from < SmallestShare * workers->Shares()) {
        work(0, from, to);
        return;
    }
    workers->Run([&](int share) {
        work(share, workers->ShareBegin(from, to, share), workers->ShareBegin(from, to, share + 1));
    });
}

void CFilterSearch::findInShares(
    std::int64_t from, std::int64_t to, const std::function<void(int, std::int64_t, std::int64_t)>& work)
{
    // A share that fails (out of memory) leaves no match behind: the lines are
    // looked at again by the next call, and must not be found twice.
    const std::size_t before = found.size();
    try {
        split(from, to, work);
        for (std::size_t share = 1; share < shareFound.size(); ++share) {
            found.insert(found.end(), shareFound[share].begin(), shareFound[share].end());
            shareFound[share].clear();
        }
    } catch (...) {
        found.resize(before);
        for (std::vector<CFilterMatch>& part : shareFound) {
            part.clear();
        }
        throw;
    }
}

bool CFilterSearch::Step(std::int64_t budget)
{
    if (allMatch()) {
        nextLine = lines.Count();
        return true;
    }
    // Each share's matches in the lines' order: the first share's straight
    // into `found`, the others' after it, so that `found` stays in order.
    if (budget > 0 && nextCandidate < candidates.size()) {
        const std::int64_t from = static_cast<std::int64_t>(nextCandidate);
        const std::int64_t to = std::min(static_cast<std::int64_t>(candidates.size()), from + budget);
        findInShares(from, to, [this](int share, std::int64_t begin, std::int64_t end) {
            CFilterMatcher& matcher = *matchers[static_cast<std::size_t>(share)];
            std::vector<CFilterMatch>& into = share == 0 ? found : shareFound[static_cast<std::size_t>(share)];
            CBestScores& best = shareBest[static_cast<std::size_t>(share)];
            CLineStore::CForwardReader reader(lines);
            for (std::int64_t i = begin; i < end; ++i) {
                const std::size_t at = static_cast<std::size_t>(i);
                const std::uint32_t line = candidates[at];
                const CLineBytes shown = reader.Shown(line);
                const std::uint32_t length = static_cast<std::uint32_t>(shown.Length);
                const int floor = best.Floor();
                if (at < candidateBounds.size() && candidateBounds[at] < floor) {
                    // Cannot rank among the best found: only found, scored if it ever may rank.
                    if (matcher.Matches(shown.Data, shown.Length)) {
                        into.push_back(CFilterMatch{line, candidateBounds[at], length, false});
                    }
                    continue;
                }
                int score = 0;
                bool exact = true;
                if (matcher.Matches(shown.Data, shown.Length, floor, score, exact)) {
                    if (exact) {
                        best.Add(score);
                    } else if (at < candidateBounds.size()) {
                        score = std::min(score, candidateBounds[at]);
                    }
                    into.push_back(CFilterMatch{line, score, length, exact});
                }
            }
        });
        budget -= to - from;
        nextCandidate = static_cast<std::size_t>(to);
    }
    if (nextCandidate == candidates.size() && !candidates.empty()) {
        candidates.clear();
        candidateBounds.clear();
        nextCandidate = 0;
    }
    if (budget > 0 && candidates.empty()) {
        const std::int64_t to = std::min({lines.Count(), nextLine + budget, std::int64_t(UINT32_MAX)});
        findInShares(nextLine, to, [this](int share, std::int64_t begin, std::int64_t end) {
            CFilterMatcher& matcher = *matchers[static_cast<std::size_t>(share)];
            std::vector<CFilterMatch>& into = share == 0 ? found : shareFound[static_cast<std::size_t>(share)];
            CBestScores& best = shareBest[static_cast<std::size_t>(share)];
            lines.VisitShownLines(begin, end, [&](std::int64_t line, const CLineBytes& shown) {
                int score = 0;
                bool exact = true;
                if (matcher.Matches(shown.Data, shown.Length, best.Floor(), score, exact)) {
                    if (exact) {
                        best.Add(score);
                    }
                    into.push_back(CFilterMatch{
                        static_cast<std::uint32_t>(line), score, static_cast<std::uint32_t>(shown.Length), exact});
                }
            });
        });
        nextLine = std::max(nextLine, to);
    }
    return Complete();
}

bool CFilterSearch::Complete() const
{
    return nextCandidate == candidates.size() && nextLine == std::min(lines.Count(), std::int64_t(UINT32_MAX));
}

std::int64_t CFilterSearch::MatchCount() const
{
    return allMatch() ? lines.Count() : static_cast<std::int64_t>(found.size());
}

void CFilterSearch::selectFirst(std::vector<std::uint32_t>::iterator from, std::vector<std::uint32_t>::iterator to)
{
    const auto before = [this](std::uint32_t a, std::uint32_t b) {
        const CFilterMatch& x = found[a];
        const CFilterMatch& y = found[b];
        return RanksBefore(x.Score, x.Length, x.Line, y.Score, y.Length, y.Line);
    };
    // Each share keeps its best `wanted` in a heap whose top is the worst of
    // them, which most matches fail to beat in one comparison; the best
    // `wanted` of all the shares' give the last one that belongs among the
    // first, and one pass puts those first. Ranks are a total order (the line
    // decides a tie), so exactly `wanted` come first.
    const std::size_t wanted = static_cast<std::size_t>(to - from);
    const std::int64_t first = from - order.begin();
    std::vector<std::vector<std::uint32_t>> bests(matchers.size());
    split(first, static_cast<std::int64_t>(order.size()), [&](int share, std::int64_t begin, std::int64_t end) {
        std::vector<std::uint32_t>& best = bests[static_cast<std::size_t>(share)];
        best.reserve(wanted);
        for (std::int64_t i = begin; i < end; ++i) {
            const std::uint32_t match = order[static_cast<std::size_t>(i)];
            if (best.size() < wanted) {
                best.push_back(match);
                std::push_heap(best.begin(), best.end(), before);
            } else if (before(match, best.front())) {
                std::pop_heap(best.begin(), best.end(), before);
                best.back() = match;
                std::push_heap(best.begin(), best.end(), before);
            }
        }
    });
    std::vector<std::uint32_t> all;
    for (const std::vector<std::uint32_t>& best : bests) {
        all.insert(all.end(), best.begin(), best.end());
    }
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(wanted - 1), all.end(), before);
    const std::uint32_t last = all[wanted - 1];
    std::partition(from, order.end(), [&](std::uint32_t match) { return match == last || before(match, last); });
}

void CFilterSearch::rankTo(std::size_t count)
{
    bool rescored = false;
    auto before = [this](std::uint32_t a, std::uint32_t b) {
        const CFilterMatch& x = found[a];
        const CFilterMatch& y = found[b];
        return RanksBefore(x.Score, x.Length, x.Line, y.Score, y.Length, y.Line);
    };
    if (order.size() < found.size()) {
        const std::size_t first = order.size();
        for (std::size_t i = first; i < found.size(); ++i) {
            order.push_back(static_cast<std::uint32_t>(i));
        }
        // A line found since may rank among those ranked already: rank again.
        for (std::size_t i = first; i < found.size() && rankedCount > 0; ++i) {
            if (before(static_cast<std::uint32_t>(i), order[rankedCount - 1])) {
                rankedCount = 0;
            }
        }
    }
    if (count <= rankedCount) {
        return;
    }
    // Twice as far as asked, so that paging on ranks in steps that double.
    const std::size_t target = std::min(order.size(), std::max({count, rankedCount * 2, std::size_t(64)}));
    const auto from = order.begin() + static_cast<std::ptrdiff_t>(rankedCount);
    const auto to = order.begin() + static_cast<std::ptrdiff_t>(target);
    for (;;) {
        if (to != order.end()) {
            // A screenful among many: the shares' heaps; a large part (as when
            // every match is written out): one selection, fewer comparisons.
            if ((to - from) * 16 <= order.end() - from) {
                selectFirst(from, to);
            } else {
                std::nth_element(from, to, order.end(), before);
            }
        }
        // Every bound that reaches the last of the first ones may stand for a
        // score among them: those are scored, all at once, and the first ones
        // chosen again. None left to score: the first ones are exact, and they
        // rank before every other line, whose bound is at least its score.
        int threshold = found[*from].Score;  // the lowest score among the first ones (they are not in order yet)
        for (auto it = from; it != to; ++it) {
            threshold = std::min(threshold, found[*it].Score);
        }
        // In the lines' order, not the ranks': the lines are then read one
        // after the other. The ranked ones are all exact already.
        std::vector<unsigned char> rescoredBy(matchers.size(), 0);
        split(0, static_cast<std::int64_t>(found.size()),
            [&](int share, std::int64_t begin, std::int64_t end) {
                CFilterMatcher& matcher = *matchers[static_cast<std::size_t>(share)];
                CLineStore::CForwardReader reader(lines);
                for (std::int64_t i = begin; i < end; ++i) {
                    CFilterMatch& match = found[static_cast<std::size_t>(i)];
                    if (!match.Exact && match.Score >= threshold) {
                        score(matcher, reader.Shown(match.Line), match);
                        rescoredBy[static_cast<std::size_t>(share)] = 1;
                    }
                }
            });
        rescored = std::find(rescoredBy.begin(), rescoredBy.end(), 1) != rescoredBy.end();
        if (!rescored) {
            break;
        }
        rescored = false;
    }
    std::sort(from, to, before);
    rankedCount = target;
}

void CFilterSearch::score(CFilterMatcher& with, const CLineBytes& shown, CFilterMatch& match)
{
    int exact = 0;
    with.Matches(shown.Data, shown.Length, exact);
    match.Score = exact;
    match.Exact = true;
}

std::uint32_t CFilterSearch::MatchLine(std::int64_t rankIndex)
{
    if (allMatch()) {
        return static_cast<std::uint32_t>(rankIndex);
    }
    const std::size_t rank = static_cast<std::size_t>(rankIndex);
    if (!ranks()) {
        return found[rank].Line;
    }
    rankTo(rank + 1);
    return found[order[rank]].Line;
}

} // namespace ConsoleTools
} // namespace Torvane
