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

// Work is cut into chunks of at least this many lines (or matches): fewer
// would cost more in waking threads and taking chunks than they save.
constexpr std::int64_t SmallestChunk = 2048;
// And into at most this many a thread, enough for a thread the system runs
// late to take fewer.
constexpr std::int64_t ChunksPerThread = 8;

} // namespace

CFilterSearch::CFilterSearch(const CLineStore& lines, bool sort, int threads)
    : lines(lines), sort(sort), workers(new CFilterWorkers(threads))
{
    for (int share = 0; share < workers->Shares(); ++share) {
        matchers.emplace_back(new CFilterMatcher(query));
    }
    shareBest.resize(static_cast<std::size_t>(workers->Shares()));
}

CFilterSearch::~CFilterSearch() = default;

namespace {

bool matchRanksBefore(const CFilterMatch& a, const CFilterMatch& b)
{
    return RanksBefore(a.Score, a.Length, a.Line, b.Score, b.Length, b.Line);
}

} // namespace

void CFilterSearch::CBestMatches::Clear(std::size_t wanted)
{
    matches.clear();
    count = wanted;
}

void CFilterSearch::CBestMatches::Add(const CFilterMatch& match)
{
    if (count == 0) {
        return;
    }
    // A heap whose top ranks last among them.
    if (matches.size() < count) {
        matches.push_back(match);
        std::push_heap(matches.begin(), matches.end(), matchRanksBefore);
    } else if (matchRanksBefore(match, matches.front())) {
        std::pop_heap(matches.begin(), matches.end(), matchRanksBefore);
        matches.back() = match;
        std::push_heap(matches.begin(), matches.end(), matchRanksBefore);
    }
}

bool CFilterSearch::keep()
{
    if (allMatch() || !Complete() || found.size() > KeptMatches) {
        return false;
    }
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->Query.SameAs(query)) {
            kept.erase(it);
            break;
        }
    }
    // The matches move: a copy of a million would cost a key milliseconds.
    CKept search;
    search.Query = query;
    search.Found.swap(found);
    search.Lines = nextLine;
    kept.insert(kept.begin(), std::move(search));
    std::size_t total = 0;
    std::size_t count = 0;
    while (count < kept.size() && count < KeptSearches && total + kept[count].Found.size() <= KeptMatches) {
        total += kept[count].Found.size();
        ++count;
    }
    if (count < kept.size()) {
        found.swap(kept.back().Found);  // the room of one let go, for the next matches
        found.clear();
    }
    kept.resize(count);
    return true;
}

bool CFilterSearch::takeKept(const CFilterQuery& next)
{
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->Query.SameAs(next) && it->Lines <= lines.Count()) {
            // Moved out: once complete again, it is kept again as the next query is set.
            found.swap(it->Found);
            nextLine = it->Lines;  // the lines added since are still to be looked at
            kept.erase(it);
            return true;
        }
    }
    return false;
}

void CFilterSearch::SetQuery(const CFilterQuery& next)
{
    const bool keptNow = keep();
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
        const std::vector<CFilterMatch>& previous = keptNow ? kept.front().Found : found;
        const int gain = next.ScoreGainOver(query);
        const bool bounded =
            gain >= 0 && sort && next.Ranks() && !scoreEveryMatch && candidates.size() == nextCandidate;
        std::vector<std::uint32_t> narrowed;
        narrowed.swap(spareCandidates);  // its room from the last time
        narrowed.clear();
        narrowed.reserve(previous.size() + (candidates.size() - nextCandidate));
        if (bounded) {
            candidateBounds.reserve(previous.size());
        }
        if (nextCandidate == candidates.size()) {
            // The usual case, the last search complete: its matches are the
            // candidates, one for one, copied on every thread.
            narrowed.resize(previous.size());
            if (bounded) {
                candidateBounds.resize(previous.size());
            }
            split(0, static_cast<std::int64_t>(previous.size()), [&](int, std::int64_t begin, std::int64_t end) {
                for (std::int64_t i = begin; i < end; ++i) {
                    const CFilterMatch& match = previous[static_cast<std::size_t>(i)];
                    narrowed[static_cast<std::size_t>(i)] = match.Line;
                    if (bounded) {
                        candidateBounds[static_cast<std::size_t>(i)] = match.Score + gain;
                    }
                }
            });
        } else {
            std::size_t pending = nextCandidate;
            for (const CFilterMatch& match : previous) {
                while (pending < candidates.size() && candidates[pending] < match.Line) {
                    narrowed.push_back(candidates[pending++]);
                }
                narrowed.push_back(match.Line);
                if (bounded) {
                    candidateBounds.push_back(match.Score + gain);
                }
            }
            narrowed.insert(narrowed.end(), candidates.begin() + static_cast<std::ptrdiff_t>(pending), candidates.end());
        }
        candidates.swap(narrowed);
        spareCandidates.swap(narrowed);
        found.clear();
        // Room for every candidate at once: growing a million matches step by
        // step costs copies and the system's filling of fresh pages.
        found.reserve(candidates.size());
    } else {
        candidates.clear();
        found.clear();
        nextLine = 0;
        found.reserve(static_cast<std::size_t>(std::min(lines.Count(), std::int64_t(UINT32_MAX))));
    }
    nextCandidate = 0;
    query = next;
    for (auto& matcher : matchers) {
        matcher.reset(new CFilterMatcher(query));
    }
    const bool keepBest = ranks() && !scoreEveryMatch;
    for (CBestMatches& best : shareBest) {
        best.Clear(keepBest ? BestKept : 0);
    }
    // Every match from here on is offered to the shares' best, unless they
    // came back with a kept search.
    bestHoldFirst = keepBest && found.empty();
    firstRanks.clear();
}

namespace {

// A vector of matches taken over for a while, given back however the work ends.
struct CTaken {
    explicit CTaken(std::vector<CFilterMatch>& owner) : owner(owner) { Matches.swap(owner); }
    ~CTaken() { Matches.swap(owner); }
    CTaken(const CTaken&) = delete;
    CTaken& operator=(const CTaken&) = delete;
    std::vector<CFilterMatch>& owner;
    std::vector<CFilterMatch> Matches;
};

} // namespace

std::int64_t CFilterSearch::chunksFor(std::int64_t items) const
{
    if (workers->Shares() == 1) {
        return 1;
    }
    return std::max<std::int64_t>(1, std::min(items / SmallestChunk, ChunksPerThread * workers->Shares()));
}

void CFilterSearch::split(
    std::int64_t from, std::int64_t to, const std::function<void(int, std::int64_t, std::int64_t)>& work)
{
    const std::int64_t chunks = chunksFor(to - from);
    if (chunks == 1) {
        work(0, from, to);
        return;
    }
    workers->Run(chunks, [&](int share, std::int64_t chunk) {
        work(share, from + (to - from) * chunk / chunks, from + (to - from) * (chunk + 1) / chunks);
    });
}

void CFilterSearch::findInShares(std::int64_t from, std::int64_t to, const TFindWork& work)
{
    // A chunk that fails (out of memory) leaves no match behind: the lines are
    // looked at again by the next call, and must not be found twice.
    const std::size_t before = found.size();
    const std::int64_t chunks = chunksFor(to - from);
    try {
        if (chunks == 1) {
            work(0, found, from, to);
            return;
        }
        if (chunkFound.size() < static_cast<std::size_t>(chunks)) {
            chunkFound.resize(static_cast<std::size_t>(chunks));
        }
        // The first chunk goes straight into `found` when the caller's thread takes it.
        bool firstIsFound = false;
        workers->Run(chunks, [&](int share, std::int64_t chunk) {
            const bool intoFound = chunk == 0 && share == 0;
            if (intoFound) {
                firstIsFound = true;  // only the caller's thread writes it
            }
            // Matches are added to a vector on the thread's own stack: vectors
            // side by side would share the cache line that each addition writes.
            CTaken taken(intoFound ? found : chunkFound[static_cast<std::size_t>(chunk)]);
            work(share, taken.Matches, from + (to - from) * chunk / chunks, from + (to - from) * (chunk + 1) / chunks);
        });
        for (std::size_t chunk = firstIsFound ? 1 : 0; chunk < static_cast<std::size_t>(chunks); ++chunk) {
            found.insert(found.end(), chunkFound[chunk].begin(), chunkFound[chunk].end());
            chunkFound[chunk].clear();
        }
    } catch (...) {
        found.resize(before);
        for (std::vector<CFilterMatch>& part : chunkFound) {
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
    // Each chunk's matches in the lines' order, the chunks' in theirs, so
    // that `found` stays in order. The threads read only what they are
    // handed, never a member that another one writes beside.
    if (budget > 0 && nextCandidate < candidates.size()) {
        const std::int64_t from = static_cast<std::int64_t>(nextCandidate);
        const std::int64_t to = std::min(static_cast<std::int64_t>(candidates.size()), from + budget);
        const std::uint32_t* const candidateLines = candidates.data();
        const std::int32_t* const bounds = candidateBounds.data();
        const std::int64_t bounded = static_cast<std::int64_t>(candidateBounds.size());
        findInShares(from, to, [&](int share, std::vector<CFilterMatch>& into, std::int64_t begin, std::int64_t end) {
            CFilterMatcher& matcher = *matchers[static_cast<std::size_t>(share)];
            CBestMatches& best = shareBest[static_cast<std::size_t>(share)];
            CLineStore::CForwardReader reader(lines);
            for (std::int64_t at = begin; at < end; ++at) {
                const std::uint32_t line = candidateLines[at];
                const CLineBytes shown = reader.Shown(line);
                const std::uint32_t length = static_cast<std::uint32_t>(shown.Length);
                const int floor = best.Floor();
                if (at < bounded && bounds[at] < floor) {
                    // Cannot rank among the best found: only found, scored if it ever may rank.
                    if (matcher.Matches(shown.Data, shown.Length)) {
                        into.push_back(CFilterMatch{line, bounds[at], length, false});
                    }
                    continue;
                }
                int score = 0;
                bool exact = true;
                if (matcher.Matches(shown.Data, shown.Length, floor, score, exact)) {
                    if (exact) {
                        best.Add(CFilterMatch{line, score, length, true});
                    } else if (at < bounded) {
                        score = std::min(score, bounds[at]);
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
        findInShares(nextLine, to, [this](int share, std::vector<CFilterMatch>& into, std::int64_t begin, std::int64_t end) {
            CFilterMatcher& matcher = *matchers[static_cast<std::size_t>(share)];
            CBestMatches& best = shareBest[static_cast<std::size_t>(share)];
            lines.VisitShownLines(begin, end, [&](std::int64_t line, const CLineBytes& shown) {
                int score = 0;
                bool exact = true;
                if (matcher.Matches(shown.Data, shown.Length, best.Floor(), score, exact)) {
                    const CFilterMatch match{
                        static_cast<std::uint32_t>(line), score, static_cast<std::uint32_t>(shown.Length), exact};
                    if (exact) {
                        best.Add(match);
                    }
                    into.push_back(match);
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
        order.reserve(found.size());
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
    if (bestHoldFirst && rank < BestKept) {
        // The first ranks come from the shares' best: every other match
        // ranks after BestKept of one share's (see CBestMatches).
        if (firstRanks.empty() || firstRanksOf != found.size()) {
            firstRanks.clear();
            for (const CBestMatches& best : shareBest) {
                firstRanks.insert(firstRanks.end(), best.Matches().begin(), best.Matches().end());
            }
            std::sort(firstRanks.begin(), firstRanks.end(), matchRanksBefore);
            firstRanks.resize(std::min(firstRanks.size(), BestKept));
            firstRanksOf = found.size();
        }
        if (rank < firstRanks.size()) {
            return firstRanks[rank].Line;
        }
    }
    rankTo(rank + 1);
    return found[order[rank]].Line;
}

} // namespace ConsoleTools
} // namespace Torvane
