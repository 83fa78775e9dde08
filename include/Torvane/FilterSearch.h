/// \file
/// A query's matches among the lines of a store (LineStore.h), found in
/// slices so that a dialog reads its keys between them, narrowed from the
/// last query's matches when a term was typed further, and ranked
/// (Matcher.h) as they are asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Torvane/LineStore.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

/// One match: the line, its score and its length as shown.
struct CFilterMatch {
    std::uint32_t Line = 0;    ///< its index in the store
    std::int32_t Score = 0;    ///< CFilterMatcher's score
    std::uint32_t Length = 0;  ///< bytes as shown, for the ranking
};

/// The search of one store, for one query at a time.
///
/// - SetQuery starts the search for a query; the old one stops wherever it
///   was. When the new query narrows the old one (CFilterQuery::Narrows),
///   only the old one's matches and the lines it had not looked at yet are
///   looked at; otherwise every line.
/// - Step looks at a bounded number of lines; lines added to the store since
///   are looked at too, so a search is complete only for the lines there are.
/// - Matches() ranks what was found so far (unless sorting is off, or the
///   query ranks nothing: then in the lines' order) and gives it; a line found
///   later is ranked in among them at the next call. The empty query matches
///   every line without storing a match for each.
/// - Single-threaded: it runs only inside the calls, on the caller's thread.
class CFilterSearch {
public:
    /// Searches `lines`, which must outlive the search. `sort`: rank matches
    /// (false keeps the lines' order for every query).
    CFilterSearch(const CLineStore& lines, bool sort);
    ~CFilterSearch();
    CFilterSearch(const CFilterSearch&) = delete;
    CFilterSearch& operator=(const CFilterSearch&) = delete;

    /// Starts the search for `query` (see above).
    void SetQuery(const CFilterQuery& query);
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
    void rank();
    bool allMatch() const { return query.IsEmpty(); }

    const CLineStore& lines;
    const bool sort;
    CFilterQuery query;
    std::unique_ptr<CFilterMatcher> matcher;
    std::vector<CFilterMatch> found;      // [0, rankedCount) ranked, the rest in the lines' order
    std::size_t rankedCount = 0;
    std::vector<std::uint32_t> candidates;  // lines to look at before `nextLine`, in order
    std::size_t nextCandidate = 0;
    std::int64_t nextLine = 0;  // the lines from here on are still to be looked at
};

} // namespace ConsoleTools
} // namespace Torvane
