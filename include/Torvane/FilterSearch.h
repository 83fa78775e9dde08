/// \file
/// A query's matches among the lines of a store (LineStore.h), found in
/// slices so that a dialog reads its keys between them, narrowed from the
/// last query's matches when a term was typed further, and ranked
/// (Matcher.h) as they are asked for.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Torvane/LineStore.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

/// One match: the line, its score and its length as shown.
struct CFilterMatch {
    std::uint32_t Line = 0;    ///< its index in the store
    std::int32_t Score = 0;    ///< CFilterMatcher's score, or while not Exact the most it can be
    std::uint32_t Length = 0;  ///< bytes as shown, for the ranking
    bool Exact = true;         ///< Score is the matcher's, not a bound
};

class CFilterWorkers;

/// The search of one store, for one query at a time.
///
/// - SetQuery starts the search for a query; the old one stops wherever it
///   was. When the new query narrows the old one (CFilterQuery::Narrows),
///   only the old one's matches and the lines it had not looked at yet are
///   looked at; otherwise every line.
/// - Step looks at a bounded number of lines; lines added to the store since
///   are looked at too, so a search is complete only for the lines there are.
/// - MatchLine ranks what was found so far (unless sorting is off, or the
///   query ranks nothing: then in the lines' order), as far as the rank asked
///   for: a screen's worth costs a selection over the matches, not a sort of
///   them all. A line found later is ranked in among them at the next call.
///   The empty query matches every line without storing a match for each.
/// - The last few complete searches are kept (up to KeptMatches matches in
///   all), so that a query typed again, as when deleting back, costs only the
///   lines added since.
/// - Scores are computed lazily: a line that cannot score as much as the
///   ScoredForFloor-th best line found so far is only found, with a bound
///   for its score: the matcher's (Matches with `least`), or when a term was
///   typed further, the last query's score plus the most the new characters
///   can gain (ScoreGainOver). It is scored once it could rank among those
///   asked for. The ranks given are those of the exact scores either way.
/// - Lines are counted in 32 bits: a store of more than 4,294,967,295 lines
///   is searched as far as that.
/// - Single-threaded by default: it runs only inside the calls, on the
///   caller's thread. Asked for `threads` > 1, the search starts threads - 1
///   threads of its own, kept until it is destroyed, and Step and MatchLine
///   split their lines among them and the caller's thread; each call returns
///   only once every share is done, so the store is read only inside the
///   calls, as with one thread, and the caller may add lines between them.
///   The matches and their ranks are the same for any number of threads.
class CFilterSearch {
public:
    /// At most this many matches are kept for queries typed again.
    static constexpr std::size_t KeptMatches = std::size_t(4) << 20;
    /// At most this many searches are kept.
    static constexpr std::size_t KeptSearches = 8;

    /// Searches `lines`, which must outlive the search. `sort`: rank matches
    /// (false keeps the lines' order for every query). `threads`: how many
    /// threads share the work (see above); 1 or less: the caller's alone.
    CFilterSearch(const CLineStore& lines, bool sort, int threads = 1);
    ~CFilterSearch();
    CFilterSearch(const CFilterSearch&) = delete;
    CFilterSearch& operator=(const CFilterSearch&) = delete;

    /// Starts the search for `query` (see above).
    void SetQuery(const CFilterQuery& query);
    /// Every match's rank will be asked for, as when all are written out:
    /// from the next SetQuery on, each line is scored as it is found instead
    /// of bounded until it may rank among the first (which would then cost a
    /// second look at most of them). The ranks are the same either way.
    void WillRankEveryMatch() { scoreEveryMatch = true; }
    /// The query searched for.
    const CFilterQuery& Query() const { return query; }

    /// Looks at up to `budget` more lines; true when every line of the store
    /// has been looked at.
    bool Step(std::int64_t budget);
    /// Every line the store holds now has been looked at.
    bool Complete() const;

    /// The number of matches found so far.
    std::int64_t MatchCount() const;
    /// The line of match `rank` (0 <= rank < MatchCount()), in ranked order.
    std::uint32_t MatchLine(std::int64_t rank);

private:
    // Each share keeps the BestKept exact matches that rank first among
    // those it found. A line whose score cannot reach the last of them ranks
    // after them all: a bound stands for its score until it may rank
    // (CFilterMatcher's Matches with `least`). So the first BestKept ranks of
    // the search are among the shares' best, and come from them alone.
    static constexpr std::size_t BestKept = 256;
    class CBestMatches {
    public:
        void Clear(std::size_t wanted);  // none wanted: the floor stays INT_MIN
        void Add(const CFilterMatch& match);  // an exact one
        int Floor() const { return count > 0 && matches.size() == count ? matches.front().Score : INT_MIN; }
        const std::vector<CFilterMatch>& Matches() const { return matches; }

    private:
        std::vector<CFilterMatch> matches;  // a heap, the one that ranks last on top
        std::size_t count = 0;
    };

    // A complete search kept for a query typed again (deleting what was typed).
    struct CKept {
        CFilterQuery Query;
        std::vector<CFilterMatch> Found;
        std::int64_t Lines = 0;  // the lines it had looked at
    };

    void rankTo(std::size_t count);
    // Puts the matches that rank first among [from, order.end()) in [from, to).
    void selectFirst(std::vector<std::uint32_t>::iterator from, std::vector<std::uint32_t>::iterator to);
    static void score(CFilterMatcher& with, const CLineBytes& shown, CFilterMatch& match);
    // How many chunks `items` lines or matches are cut into: 1 on one thread.
    std::int64_t chunksFor(std::int64_t items) const;
    // Calls work(share, begin, end) for contiguous chunks of [from, to), on
    // the search's threads when there is enough to share (`share`: which
    // thread, so that it may use what is its own).
    void split(std::int64_t from, std::int64_t to, const std::function<void(int, std::int64_t, std::int64_t)>& work);
    // split() for Step: `work` adds the matches of [begin, end) to `into`,
    // which are appended to `found` in the chunks' order.
    using TFindWork = std::function<void(int, std::vector<CFilterMatch>&, std::int64_t, std::int64_t)>;
    void findInShares(std::int64_t from, std::int64_t to, const TFindWork& work);
    // Keeps the search, complete, for its query typed again (moving its
    // matches out of `found`); false when it is not kept.
    bool keep();
    bool takeKept(const CFilterQuery& next);
    bool allMatch() const { return query.IsEmpty(); }
    bool ranks() const { return sort && query.Ranks(); }

    const CLineStore& lines;
    const bool sort;
    CFilterQuery query;
    std::unique_ptr<CFilterWorkers> workers;
    std::vector<std::unique_ptr<CFilterMatcher>> matchers;  // one for each share: a matcher keeps scratch space
    std::vector<std::vector<CFilterMatch>> chunkFound;      // what chunks found, to gather in order
    std::vector<CBestMatches> shareBest;                    // the best exact matches each share found
    bool scoreEveryMatch = false;  // WillRankEveryMatch: no bounds, no shares' best
    bool bestHoldFirst = false;  // every match was offered to shareBest: the first ranks are among them
    std::vector<CFilterMatch> firstRanks;  // the shares' best, ranked
    std::size_t firstRanksOf = 0;          // for `found` of this size
    std::vector<CFilterMatch> found;        // in the lines' order
    std::vector<std::uint32_t> order;       // indices into `found`: the first rankedCount ranked, the rest not yet
    std::size_t rankedCount = 0;
    std::vector<std::uint32_t> candidates;  // lines to look at before `nextLine`, in order
    std::vector<std::uint32_t> spareCandidates;  // the room of the last candidates, for the next
    std::vector<std::int32_t> candidateBounds;  // with a known gain: the most each candidate can score
    std::size_t nextCandidate = 0;
    std::int64_t nextLine = 0;  // the lines from here on are still to be looked at
    std::vector<CKept> kept;    // most recent first
};

} // namespace ConsoleTools
} // namespace Torvane
