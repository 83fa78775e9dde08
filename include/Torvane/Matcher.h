/// \file
/// Type-to-filter matching: a query of terms, which lines it matches, how well
/// (the score that ranks them), and which characters matched (for highlighting).
///
/// ## The query
/// A query is split at spaces into terms (a space preceded by a backslash is
/// part of a term); a line matches when every term matches. A term is:
///
/// | term        | matches a line that                                    |
/// |-------------|--------------------------------------------------------|
/// | `word`      | holds its characters in order, not necessarily next to each other (fuzzy) |
/// | `'word`     | holds it as a substring                                |
/// | `^word`     | begins with it                                         |
/// | `word$`     | ends with it                                           |
/// | `^word$`    | is it                                                  |
/// | `!word`     | does not hold it as a substring (also `!^word`, `!word$`, `!^word$`; never fuzzy) |
///
/// With `exact`, a plain `word` is a substring and `'word` fuzzy. A term whose
/// text is empty once its marks are taken off (`^`, `!`, `'`, `$`) stands for
/// its characters as a plain term.
///
/// ## Characters
/// - **Smart case**: a term with an uppercase or titlecase letter matches
///   case-sensitively; any other term ignores case by Unicode simple case
///   folding (utf8proc's tables: "straße" finds "STRASSE" only where the
///   simple folding does, so not; "ΣΑΣ" is found by "σας").
/// - **Accents**: an ASCII letter of a term also matches every character
///   whose canonical decomposition begins with that letter ("cafe" finds
///   "Café", "resume" "résumé"; under case sensitivity "E" finds "É" but not
///   "é"). A letter that is itself accented matches only itself (and, when
///   case is ignored, its other case).
/// - Lines are UTF-8 bytes, decoded by the maximal-subpart rule (each
///   ill-formed sequence is one U+FFFD); positions count the characters so
///   decoded. Wide text (CUnicodeString) is matched as it is.
///
/// ## The score (one dynamic-programming pass)
/// For a fuzzy term q[0..m) over a line l[0..n), with bonus(j) the bonus of
/// a match at position j:
///
///     bonus(j) = 10  at the line's start, or after '/'
///                 9  after ' ', '_', '-', '.' or ':'
///                 8  on an uppercase letter after a lowercase one
///                 0  otherwise
///
///     M[i][j] = best score of q[0..i] with q[i] matched at l[j]
///             = Match + max( (i == 0) ? bonus(j) - Lead * j : D[i-1][j-1] + bonus(j),
///                            M[i-1][j-1] + max(Consecutive, bonus(j)) )   (only where l[j] matches q[i])
///     D[i][j] = max(M[i][j], D[i][j-1] - Gap)    best of q[0..i] within l[0..j]
///     score   = max over j of M[m-1][j]           (characters after the last match cost nothing)
///
/// with Match = 16, Consecutive = 10, Gap = 2 per character skipped between
/// two matches, Lead = 1 per character before the first. So characters that
/// match next to each other score above scattered ones, and a match at a
/// word's start above one inside a word. The positions are those of the
/// alignment that gives the score, traced back through the same matrix M
/// (where two alignments tie, the one that ends first, keeping runs of
/// consecutive matches together). A substring, prefix, suffix or whole-line term scores as that
/// one alignment would, at its best occurrence. A line's score is the sum of
/// its terms' scores; negated terms add nothing.
///
/// ## The ranking
/// Higher score first; among equal scores the shorter line (in bytes as
/// shown; in characters for wide text), then the earlier line. A query with no term other than negated ones ranks
/// nothing: lines keep their order.
///
/// Positions for lines where the matrix would exceed MaxTracedCells
/// (a term of 10 characters on a line of about 400,000) are the leftmost
/// alignment instead; the score is the same pass's either way.
///
/// Not thread-safe per object: a matcher keeps scratch space between calls.
/// Distinct objects may be used on distinct threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

/// The scoring's constants, as the file comment uses them.
namespace FilterScore {
constexpr int Match = 16;                  ///< each matched character
constexpr int Consecutive = 10;            ///< at least this for a match right after the last one
constexpr int Gap = 2;                     ///< less for each character skipped between two matches
constexpr int Lead = 1;                    ///< less for each character before the first match
constexpr int BonusLineStartOrSlash = 10;  ///< a match at the line's start or after '/'
constexpr int BonusAfterSeparator = 9;     ///< after ' ', '_', '-', '.' or ':'
constexpr int BonusCaseChange = 8;         ///< an uppercase letter after a lowercase one
/// Above this many cells (term characters x line characters) positions are the leftmost alignment.
constexpr std::int64_t MaxTracedCells = std::int64_t(1) << 22;
} // namespace FilterScore

/// What kind of term a query term is.
enum TFilterTermKind : int {
    FT_Fuzzy = 0,  ///< its characters in order
    FT_Substring,  ///< next to each other, anywhere
    FT_Prefix,     ///< at the line's start
    FT_Suffix,     ///< at the line's end
    FT_Whole,      ///< the whole line
};

/// One term of a parsed query.
struct CFilterTerm {
    TFilterTermKind Kind = FT_Fuzzy;  ///< how its characters are found
    bool Negated = false;        ///< the line must not hold it (never with FT_Fuzzy)
    bool CaseSensitive = false;  ///< the term has an uppercase or titlecase letter
    Kestrum::CUnicodeString Text;  ///< the characters to find, marks taken off
};

/// A query parsed into its terms (see the file comment).
class CFilterQuery {
public:
    /// The empty query: every line matches, in its order.
    CFilterQuery() = default;
    /// Parses `text`; with `exact`, plain terms are substrings and `'` terms fuzzy.
    explicit CFilterQuery(const Kestrum::CUnicodeString& text, bool exact = false);

    /// The terms, in the query's order.
    const Kestrum::CArray<CFilterTerm>& Terms() const { return terms; }
    /// No term at all: every line matches.
    bool IsEmpty() const { return terms.IsEmpty(); }
    /// At least one term that is not negated: matches are ranked.
    bool Ranks() const;
    /// The same terms as `other`: the two match the same lines alike.
    bool SameAs(const CFilterQuery& other) const;
    /// When this query is `earlier` with characters typed at the end of one
    /// fuzzy term, the most that a line's score can gain by them (each adds
    /// a match, at most Match plus the larger of Consecutive and the largest
    /// bonus); -1 otherwise. What lets a search score lazily: only the lines
    /// whose earlier score plus the gain could still rank among those shown.
    int ScoreGainOver(const CFilterQuery& earlier) const;
    /// True when every line this query matches is matched by `earlier` too,
    /// so a search may look only among the earlier one's matches (a term
    /// typed further, a term added). False when in doubt.
    bool Narrows(const CFilterQuery& earlier) const;

private:
    Kestrum::CArray<CFilterTerm> terms;
};

/// Tells whether lines match a query, with their score and matched positions.
class CFilterMatcher {
public:
    /// Keeps a copy of `query`.
    explicit CFilterMatcher(const CFilterQuery& query);
    ~CFilterMatcher();
    CFilterMatcher(const CFilterMatcher&) = delete;
    CFilterMatcher& operator=(const CFilterMatcher&) = delete;

    /// The query it matches.
    const CFilterQuery& Query() const;

    /// Whether the line of `length` UTF-8 bytes matches; sets `score` when it does.
    bool Matches(const char* utf8, std::size_t length, int& score);
    /// Whether the line matches, found without the pass that scores it.
    bool Matches(const char* utf8, std::size_t length);
    /// Whether the line matches, scored by the pass only where it may score
    /// `least` or more: then `exact` is true and `score` the score Matches
    /// gives; elsewhere `exact` may be false and `score` is then below
    /// `least` and at least the score (a bound from where the characters
    /// can first be, for lines and terms that allow one cheaply). What lets
    /// a search that ranks only the first matches skip most passes.
    bool Matches(const char* utf8, std::size_t length, int least, int& score, bool& exact);
    /// The same for wide text.
    bool Matches(const wchar_t* text, int length, int& score);

    /// Whether the line matches; when it does, `positions` gets the indices
    /// of the characters that matched, ascending and without repeats (every
    /// term's that is not negated), and `score` is what Matches gives.
    bool MatchPositions(const char* utf8, std::size_t length, Kestrum::CArray<int>& positions, int& score);
    /// The same for wide text.
    bool MatchPositions(const wchar_t* text, int length, Kestrum::CArray<int>& positions, int& score);

private:
    class CImpl;
    std::unique_ptr<CImpl> impl;
};

/// Whether the line at (`scoreA`, `lengthA`, `indexA`) ranks before the one at
/// (`scoreB`, ...): the ranking of the file comment, in one place.
inline bool RanksBefore(int scoreA, std::int64_t lengthA, std::int64_t indexA, int scoreB, std::int64_t lengthB,
    std::int64_t indexB) noexcept
{
    if (scoreA != scoreB) {
        return scoreA > scoreB;
    }
    if (lengthA != lengthB) {
        return lengthA < lengthB;
    }
    return indexA < indexB;
}

} // namespace ConsoleTools
} // namespace Torvane
