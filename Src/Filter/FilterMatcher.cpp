// The matcher: a line's characters prepared once, then each term found
// (greedily, to reject a line early), scored by the dynamic-programming pass
// of Torvane/Matcher.h, and traced back for its positions when asked.

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "FilterCharacters.h"
#include "LineOccurrences.h"
#include "Torvane/Matcher.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CArray;

namespace {

constexpr int Unreachable = INT_MIN / 4;  // far below any score, with room to add to it

// One character of a term, as lines are compared with it.
struct CTermCharacter {
    std::uint32_t Value = 0;   // folded when the term ignores case
    bool AsciiLetter = false;  // also matches characters that decompose to it
};

struct CPreparedTerm {
    TFilterTermKind Kind = FT_Fuzzy;
    bool Negated = false;
    bool CaseSensitive = false;
    bool Ascii = true;  // every character is ASCII: an ASCII line is compared byte for byte
    std::vector<CTermCharacter> Characters;
    std::vector<int> Occurrences;  // a fuzzy term's characters' bitmaps in CLineOccurrences, or none
};

CPreparedTerm prepare(const CFilterTerm& term)
{
    CPreparedTerm prepared;
    prepared.Kind = term.Kind;
    prepared.Negated = term.Negated;
    prepared.CaseSensitive = term.CaseSensitive;
    for (int i = 0; i < term.Text.Length(); ++i) {
        const std::uint32_t value = static_cast<std::uint32_t>(term.Text[i]);
        CTermCharacter character;
        character.Value = term.CaseSensitive ? value : SimpleCaseFold(value);
        character.AsciiLetter = IsAsciiLetter(value);
        // What is compared counts: the Kelvin sign folds to 'k', which ASCII lines hold.
        prepared.Ascii = prepared.Ascii && character.Value < 0x80;
        prepared.Characters.push_back(character);
    }
    return prepared;
}

bool isAscii(const char* bytes, std::size_t length) noexcept
{
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        high |= word;
    }
    for (; i < length; ++i) {
        high |= static_cast<unsigned char>(bytes[i]);
    }
    return (high & 0x8080808080808080ull) == 0;
}

struct CAsciiFoldTable {
    unsigned char Folded[128];
    CAsciiFoldTable()
    {
        for (int i = 0; i < 128; ++i) {
            Folded[i] = static_cast<unsigned char>(AsciiFold(static_cast<std::uint32_t>(i)));
        }
    }
};
const CAsciiFoldTable asciiFold;

// ---- The line's characters, as each kind of term compares them ----------------

// An ASCII line: its bytes.
struct CAsciiLine {
    const unsigned char* Bytes;
    int Length;
    std::uint32_t At(int j) const { return Bytes[j]; }
};

constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

// Where a byte of `word` is zero: the lowest set high bit marks the first one.
inline std::uint64_t zeroBytes(std::uint64_t word)
{
    return (word - EveryByte) & ~word & HighBits;
}

// The first position from `from` on whose byte is `a` or `b` (or, with
// `orWide`, beyond ASCII), or `length`: 16 or 8 bytes at a time, since most
// of a line is passed over. The last 16 bytes are read from the line's last
// 16, so that nothing past it is read.
template <bool orWide>
inline int findEitherIn(const unsigned char* bytes, int from, int length, unsigned char a, unsigned char b)
{
#if defined(__SSE2__)
    constexpr int Step = 16;
    if (length >= Step) {
        const __m128i wordA = _mm_set1_epi8(static_cast<char>(a));
        const __m128i wordB = _mm_set1_epi8(static_cast<char>(b));
        for (int j = from; j < length;) {
            const int at = std::min(j, length - Step);
            const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            __m128i found = _mm_or_si128(_mm_cmpeq_epi8(piece, wordA), _mm_cmpeq_epi8(piece, wordB));
            if (orWide) {
                found = _mm_or_si128(found, piece);  // a byte's high bit
            }
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(found)) & (~0u << (j - at));
            if (mask != 0) {
                return at + __builtin_ctz(mask);
            }
            j = at + Step;
        }
        return length;
    }
#endif
    const std::uint64_t wordA = EveryByte * a;
    const std::uint64_t wordB = EveryByte * b;
    int j = from;
    for (; j + 8 <= length; j += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + j, 8);
        const std::uint64_t found = zeroBytes(word ^ wordA) | zeroBytes(word ^ wordB) | (orWide ? word & HighBits : 0);
        if (found != 0) {
            return j + (__builtin_ctzll(found) >> 3);  // little-endian: the lowest byte comes first
        }
    }
    for (; j < length; ++j) {
        if (bytes[j] == a || bytes[j] == b || (orWide && bytes[j] >= 0x80)) {
            return j;
        }
    }
    return length;
}

inline int findEither(const unsigned char* bytes, int from, int length, unsigned char a, unsigned char b)
{
    return findEitherIn<false>(bytes, from, length, a, b);
}

// findEither that also stops at a byte beyond ASCII, which may be part of a
// character that matches (an accented letter): a quick look that can only
// rule a line out.
inline int findEitherOrWide(const unsigned char* bytes, int from, int length, unsigned char a, unsigned char b)
{
    return findEitherIn<true>(bytes, from, length, a, b);
}

struct CAsciiSensitive : CAsciiLine {
    bool Equal(int j, const CTermCharacter& c) const { return Bytes[j] == c.Value; }
    int Find(int from, const CTermCharacter& c) const
    {
        const unsigned char value = static_cast<unsigned char>(c.Value);
        return findEither(Bytes, from, Length, value, value);
    }
};

struct CAsciiIgnoringCase : CAsciiLine {
    bool Equal(int j, const CTermCharacter& c) const { return asciiFold.Folded[Bytes[j]] == c.Value; }
    int Find(int from, const CTermCharacter& c) const
    {
        const unsigned char value = static_cast<unsigned char>(c.Value);
        const unsigned char other = IsAsciiLetter(value) ? static_cast<unsigned char>(value ^ 0x20) : value;
        return findEither(Bytes, from, Length, value, other);
    }
};

// Any other line: its characters and what the rules make of them.
struct CWideLine {
    const std::uint32_t* Raw;
    const std::uint32_t* Compared;  // folded when case is ignored
    const std::uint32_t* Base;      // the ASCII base letter (folded when case is ignored), or 0
    int Length;
    std::uint32_t At(int j) const { return Raw[j]; }
    bool Equal(int j, const CTermCharacter& c) const
    {
        return Compared[j] == c.Value || (c.AsciiLetter && Base[j] == c.Value);
    }
    int Find(int from, const CTermCharacter& c) const
    {
        while (from < Length && !Equal(from, c)) {
            ++from;
        }
        return from;
    }
};

template <class TLine>
int bonusAt(const TLine& line, int j)
{
    if (j == 0) {
        return FilterScore::BonusLineStartOrSlash;
    }
    const std::uint32_t previous = line.At(j - 1);
    const std::uint32_t current = line.At(j);
    if ((previous | current) < 0x80) {
        return AsciiWordStartBonus(previous, current);
    }
    return WordStartBonus(previous, current, false);
}

// ---- Terms of consecutive characters -----------------------------------------

template <class TLine>
bool occursAt(const TLine& line, const std::vector<CTermCharacter>& term, int start)
{
    const int length = static_cast<int>(term.size());
    for (int k = 0; k < length; ++k) {
        if (!line.Equal(start + k, term[k])) {
            return false;
        }
    }
    return true;
}

// What the fuzzy pass would score for the term matched at [start, start + length).
template <class TLine>
int runScore(const TLine& line, int start, int length)
{
    int score = FilterScore::Match * length + bonusAt(line, start) - FilterScore::Lead * start;
    for (int k = 1; k < length; ++k) {
        score += std::max(FilterScore::Consecutive, bonusAt(line, start + k));
    }
    return score;
}

// The best-scoring occurrence of a term of consecutive characters that the
// kind allows, or -1; its score in `score`.
template <class TLine>
int bestOccurrence(const TLine& line, const CPreparedTerm& term, bool scoreIt, int& score)
{
    const int length = static_cast<int>(term.Characters.size());
    const int last = line.Length - length;
    if (last < 0) {
        return -1;
    }
    int from = 0;
    int to = last;
    switch (term.Kind) {
    case FT_Prefix:
        to = 0;
        break;
    case FT_Suffix:
        from = last;
        break;
    case FT_Whole:
        if (last != 0) {
            return -1;
        }
        break;
    default:
        break;
    }
    int best = -1;
    score = Unreachable;
    if (from == to) {
        if (!occursAt(line, term.Characters, from)) {
            return -1;
        }
        score = scoreIt ? runScore(line, from, length) : 0;
        return from;
    }
    for (int start = line.Find(from, term.Characters[0]); start <= to; start = line.Find(start + 1, term.Characters[0])) {
        if (!occursAt(line, term.Characters, start)) {
            continue;
        }
        if (!scoreIt) {
            return start;
        }
        const int here = runScore(line, start, length);
        if (here > score) {
            score = here;
            best = start;
        }
    }
    return best;
}

// ---- Fuzzy terms -------------------------------------------------------------

// The range the pass needs: from the first place the term's first character
// matches to the last place its last one does; false when the characters do
// not all appear in order.
template <class TLine>
bool fuzzyRange(const TLine& line, const std::vector<CTermCharacter>& term, int& first, int& last,
    std::vector<int>* low = nullptr)
{
    const int length = static_cast<int>(term.size());
    int j = 0;
    first = -1;
    if (low != nullptr) {
        low->resize(length);
    }
    for (int i = 0; i < length; ++i, ++j) {
        j = line.Find(j, term[i]);
        if (j == line.Length) {
            return false;
        }
        if (i == 0) {
            first = j;
        }
        if (low != nullptr) {
            (*low)[i] = j;
        }
    }
    last = line.Length - 1;
    while (!line.Equal(last, term[length - 1])) {
        --last;
    }
    return true;
}

struct CPassScratch {
    std::vector<int> RowM;
    std::vector<int> RowD;
    std::vector<int> Low;     // per character: the first column where it can be part of a match
    std::vector<int> High;    // and the last
    std::vector<int> Matrix;  // every row of M, when positions are traced
};

// Where each character of the term can be part of a match at all: from the
// leftmost placement of the characters before it to the rightmost placement
// of those after it. Columns are relative to `first`.
template <class TLine>
void feasibleColumns(const TLine& line, const std::vector<CTermCharacter>& term, int first, int last,
    CPassScratch& scratch)
{
    const int height = static_cast<int>(term.size());
    scratch.High.resize(height);
    for (int i = 0; i < height; ++i) {
        scratch.Low[i] -= first;  // fuzzyRange found them, as absolute positions
    }
    int j = last;
    for (int i = height - 1; i >= 0; --i, --j) {
        while (!line.Equal(j, term[i])) {
            --j;
        }
        scratch.High[i] = j - first;
    }
}

// The pass of Torvane/Matcher.h over [first, last] (absolute positions), with
// M kept for a trace when `keep`; gives the score and, in `end`, the first
// position where the last character's best match ends. Row i is computed only
// where it can matter: from where its character can first be matched to the
// column before the next character's last place (its D carries that far).
template <class TLine>
int fuzzyPass(const TLine& line, const std::vector<CTermCharacter>& term, int first, int last, bool keep,
    CPassScratch& scratch, int& end)
{
    const int width = last - first + 1;
    const int height = static_cast<int>(term.size());
    if (scratch.RowM.size() < static_cast<std::size_t>(width)) {
        scratch.RowM.resize(width);
        scratch.RowD.resize(width);
    }
    if (keep) {
        scratch.Matrix.assign(static_cast<std::size_t>(width) * height, Unreachable);
    }
    int* rowM = scratch.RowM.data();
    int* rowD = scratch.RowD.data();
    int previousTo = -1;  // the last column row i - 1 computed
    for (int i = 0; i < height; ++i) {
        const CTermCharacter& character = term[i];
        const int from = scratch.Low[i];
        const int high = scratch.High[i];
        const int to = i + 1 < height ? scratch.High[i + 1] - 1 : high;
        // Row i is computed from row i - 1 in place, left to right: the values
        // of row i - 1 at j - 1 are taken before they are overwritten.
        int previousM = i > 0 && from - 1 <= previousTo ? rowM[from - 1] : Unreachable;  // row i - 1 at j - 1
        int previousD = i > 0 && from - 1 <= previousTo ? rowD[from - 1] : Unreachable;
        int carriedD = Unreachable;  // row i at j - 1
        for (int j = from; j <= to; ++j) {
            const bool above = i > 0 && j <= previousTo;
            const int aboveM = above ? rowM[j] : Unreachable;
            const int aboveD = above ? rowD[j] : Unreachable;
            int m = Unreachable;
            if (j <= high && line.Equal(first + j, character)) {
                const int bonus = bonusAt(line, first + j);  // only where a character matches
                int best;
                if (i == 0) {
                    best = bonus - FilterScore::Lead * (first + j);
                } else {
                    best = std::max(previousD + bonus, previousM + std::max(FilterScore::Consecutive, bonus));
                }
                if (best > Unreachable / 2) {
                    m = FilterScore::Match + best;
                }
            }
            carriedD = std::max(m, carriedD - FilterScore::Gap);
            if (carriedD < Unreachable / 2) {
                carriedD = Unreachable;
            }
            rowM[j] = m;
            rowD[j] = carriedD;
            previousM = aboveM;
            previousD = aboveD;
        }
        if (keep) {
            std::copy(rowM + from, rowM + to + 1,
                scratch.Matrix.begin() + static_cast<std::ptrdiff_t>(i) * width + from);
        }
        previousTo = to;
    }
    int score = Unreachable;
    end = -1;
    for (int j = scratch.Low[height - 1]; j <= scratch.High[height - 1]; ++j) {
        if (rowM[j] > score) {
            score = rowM[j];
            end = j;
        }
    }
    end += first;
    return score;
}

// A term of one character: the pass comes down to its best occurrence.
template <class TLine>
int singleCharacterScore(const TLine& line, const CTermCharacter& character, int first, int last, int& at)
{
    int score = Unreachable;
    at = first;
    for (int j = first; j <= last; j = line.Find(j + 1, character)) {
        // A later occurrence gains at most the largest bonus and loses Lead for each column.
        if (FilterScore::Lead * (j - first) > FilterScore::BonusLineStartOrSlash) {
            break;
        }
        const int here = FilterScore::Match + bonusAt(line, j) - FilterScore::Lead * j;
        if (here > score) {
            score = here;
            at = j;
        }
    }
    return score;
}

// The positions of the alignment that gave the pass's score, from the kept matrix.
template <class TLine>
void tracePositions(const TLine& line, const std::vector<CTermCharacter>& term, int first, int last, int end,
    const CPassScratch& scratch, std::vector<int>& positions)
{
    const int width = last - first + 1;
    const int height = static_cast<int>(term.size());
    auto matrix = [&](int i, int j) { return scratch.Matrix[static_cast<std::size_t>(i) * width + j]; };
    int j = end - first;
    for (int i = height - 1; i >= 0; --i) {
        positions.push_back(first + j);
        if (i == 0) {
            break;
        }
        const int wanted = matrix(i, j) - FilterScore::Match;
        const int bonus = bonusAt(line, first + j);
        if (j > 0 && matrix(i - 1, j - 1) > Unreachable &&
            matrix(i - 1, j - 1) + std::max(FilterScore::Consecutive, bonus) == wanted) {
            --j;
            continue;
        }
        // From D: the nearest earlier match of the previous character whose
        // score, less the gap after it, is what this match was built on.
        const int fromD = wanted - bonus;
        int k = j - 1;
        while (k >= 0 && !(matrix(i - 1, k) > Unreachable && matrix(i - 1, k) - FilterScore::Gap * (j - 1 - k) == fromD)) {
            --k;
        }
        j = k < 0 ? 0 : k;  // never below 0: the matrix holds the alignment
    }
    std::reverse(positions.end() - height, positions.end());
}

// The leftmost alignment: for lines too long to trace.
template <class TLine>
void leftmostPositions(const TLine& line, const std::vector<CTermCharacter>& term, std::vector<int>& positions)
{
    int j = 0;
    for (const CTermCharacter& character : term) {
        while (j < line.Length && !line.Equal(j, character)) {
            ++j;
        }
        positions.push_back(j++);
    }
}

} // namespace

// ---- The matcher ---------------------------------------------------------------

class CFilterMatcher::CImpl {
public:
    explicit CImpl(const CFilterQuery& query) : query(query)
    {
        for (int i = 0; i < query.Terms().Size(); ++i) {
            terms.push_back(prepare(query.Terms()[i]));
        }
        for (CPreparedTerm& term : terms) {
            if (term.Kind != FT_Fuzzy || term.Negated || !term.Ascii) {
                continue;
            }
            for (const CTermCharacter& character : term.Characters) {
                const unsigned char value = static_cast<unsigned char>(character.Value);
                const int index = occurrences.Add(value, !term.CaseSensitive && IsAsciiLetter(value));
                if (index < 0) {
                    term.Occurrences.clear();  // too many characters: the matrix pass
                    break;
                }
                term.Occurrences.push_back(index);
            }
        }
        everyTermFuzzyAscii = std::all_of(terms.begin(), terms.end(), [](const CPreparedTerm& term) {
            return !term.Negated && term.Kind == FT_Fuzzy && term.Ascii && !term.Characters.empty();
        });
        oneAsciiCharacter = everyTermFuzzyAscii && terms.size() == 1 && terms.front().Characters.size() == 1;
        everyScoreBounded = std::any_of(terms.begin(), terms.end(), [](const CPreparedTerm& term) { return !term.Negated; }) &&
                            std::all_of(terms.begin(), terms.end(), [](const CPreparedTerm& term) {
                                return term.Negated || !term.Occurrences.empty();
                            });
    }

    const CFilterQuery& Query() const { return query; }

    // Whether the line matches, without the pass that scores it.
    bool FindBytes(const char* bytes, std::size_t length)
    {
        findOnly = true;
        const CReset reset(findOnly, false);
        int ignored = 0;
        return MatchBytes(bytes, length, nullptr, ignored);
    }

    // Whether the line matches, scored by the pass only where a bound says
    // that the score may reach `floor`.
    bool MatchBytesAtLeast(const char* bytes, std::size_t length, int floor, int& score, bool& exact)
    {
        least = floor;
        bounded = false;
        const CReset reset(least, INT_MIN);
        const bool found = MatchBytes(bytes, length, nullptr, score);
        exact = !bounded;
        return found;
    }

    bool MatchBytes(const char* bytes, std::size_t length, std::vector<int>* positions, int& score)
    {
        if (terms.empty()) {
            score = 0;
            return true;
        }
        const int shortLength = static_cast<int>(std::min<std::size_t>(length, INT_MAX / 2));
        lineBytes = reinterpret_cast<const unsigned char*>(bytes);
        lineBitmaps = false;
        int bound = 0;
        int last = 0;
        bool boundIsScore = false;
        const TGreedyLook look = greedyLook(lineBytes, shortLength, bound, last, boundIsScore);
        if (look == TGreedyLook::RuledOut) {
            return false;
        }
        if (look == TGreedyLook::Placed && positions == nullptr) {
            if (findOnly) {
                return true;
            }
            if (boundIsScore) {
                score = bound;
                return true;
            }
            if (bound < least) {
                score = bound;
                bounded = true;
                return true;
            }
            if (oneAsciiCharacter && scoreOneCharacter(lineBytes, shortLength, last, score)) {
                return true;
            }
        }
        // Scores without positions, of an ASCII line that is not too long,
        // come from the bitmaps; the one pass that makes them also tells
        // whether the line is ASCII.
        lineBitmaps = positions == nullptr && !occurrences.Empty() && length <= CLineOccurrences::LongestLine &&
                      occurrences.Fill(lineBytes, shortLength);
        if (lineBitmaps || isAscii(bytes, length)) {
            CAsciiLine ascii{lineBytes, shortLength};
            return matchAll(
                [&](const CPreparedTerm& term, auto&& use) {
                    if (!term.Ascii) {
                        return false;  // a character beyond ASCII cannot be among ASCII bytes
                    }
                    if (term.CaseSensitive) {
                        return use(CAsciiSensitive{ascii});
                    }
                    return use(CAsciiIgnoringCase{ascii});
                },
                positions, score);
        }
        raw.resize(length);
        const std::size_t count = DecodeUtf8(bytes, length, raw.data());
        return matchWide(static_cast<int>(std::min<std::size_t>(count, INT_MAX / 2)), positions, score);
    }

    bool MatchWide(const wchar_t* text, int length, std::vector<int>* positions, int& score)
    {
        if (terms.empty()) {
            score = 0;
            return true;
        }
        lineBitmaps = false;
        raw.resize(length);
        for (int i = 0; i < length; ++i) {
            raw[i] = static_cast<std::uint32_t>(text[i]);
        }
        return matchWide(length, positions, score);
    }

private:
    enum class TGreedyLook { RuledOut, MayMatch, Placed };

    // Each fuzzy term of ASCII characters placed leftmost in the bytes, as
    // far as they are ASCII: most lines of a search are ruled out by this one
    // look at them, and most of the others need no more than it. RuledOut
    // when a term's characters are plainly not there in order; Placed when
    // every term is such a term and was placed whole (the line matches), with
    // `bound` the most the line can score (CSparseFuzzyPass::Bound, from the
    // same places); MayMatch when the full look decides.
    TGreedyLook greedyLook(const unsigned char* bytes, int length, int& bound, int& lastPlaced, bool& boundIsScore) const
    {
        bool placedAll = everyTermFuzzyAscii;
        bound = 0;
        boundIsScore = true;
        for (const CPreparedTerm& term : terms) {
            if (term.Negated || term.Kind != FT_Fuzzy || !term.Ascii) {
                continue;
            }
            int j = 0;
            int last = 0;
            int first = -1;
            bool together = true;  // each character right after the one before
            bool placed = true;
            for (const CTermCharacter& character : term.Characters) {
                const unsigned char value = static_cast<unsigned char>(character.Value);
                const unsigned char other =
                    !term.CaseSensitive && IsAsciiLetter(value) ? static_cast<unsigned char>(value ^ 0x20) : value;
                j = findEitherOrWide(bytes, j, length, value, other);
                if (j == length) {
                    return TGreedyLook::RuledOut;
                }
                if (bytes[j] >= 0x80) {
                    placed = false;  // beyond ASCII: the full look decides
                    break;
                }
                together = together && (first < 0 || j == last + 1);
                first = first < 0 ? j : first;
                last = j++;
            }
            placedAll = placedAll && placed;
            lastPlaced = last;
            if (placedAll) {
                bound += CSparseFuzzyPass::BoundAt(static_cast<int>(term.Characters.size()), last);
                // Placed next to each other from a line's start or a '/', the
                // characters score the bound itself: no alignment can score more.
                boundIsScore = boundIsScore && together && (first == 0 || bytes[first - 1] == '/');
            }
        }
        return placedAll ? TGreedyLook::Placed : TGreedyLook::MayMatch;
    }

    // The score of a query of one ASCII character whose first place in the
    // line is `first` (all ASCII before it): only the few places after it
    // can score more (singleCharacterScore), so when those bytes are ASCII
    // too, the rest of the line cannot matter. False when the full look must
    // decide.
    bool scoreOneCharacter(const unsigned char* bytes, int length, int first, int& score) const
    {
        const int window = static_cast<int>(
            std::min<std::int64_t>(length, std::int64_t(first) + FilterScore::BonusLineStartOrSlash / FilterScore::Lead + 1));
        for (int j = first; j < window; ++j) {
            if (bytes[j] >= 0x80) {
                return false;
            }
        }
        const CPreparedTerm& term = terms.front();
        const CAsciiLine ascii{bytes, window};
        int at = 0;
        score = term.CaseSensitive
                    ? singleCharacterScore(CAsciiSensitive{ascii}, term.Characters.front(), first, window - 1, at)
                    : singleCharacterScore(CAsciiIgnoringCase{ascii}, term.Characters.front(), first, window - 1, at);
        return true;
    }

    bool matchWide(int length, std::vector<int>* positions, int& score)
    {
        foldedAndBase(length);
        const CWideLine sensitive{raw.data(), raw.data(), base.data(), length};
        const CWideLine ignoringCase{raw.data(), folded.data(), baseFolded.data(), length};
        return matchAll(
            [&](const CPreparedTerm& term, auto&& use) { return use(term.CaseSensitive ? sensitive : ignoringCase); },
            positions, score);
    }

    void foldedAndBase(int length)
    {
        folded.resize(length);
        base.resize(length);
        baseFolded.resize(length);
        for (int j = 0; j < length; ++j) {
            const std::uint32_t c = raw[j];
            folded[j] = SimpleCaseFold(c);
            base[j] = AsciiBaseLetter(c);
            baseFolded[j] = AsciiFold(base[j]);
        }
    }

    // Every term against the line, each seen through the view `withView`
    // gives it: every term found first, then the negated ones, then the
    // scores, from the cheapest look to the dearest.
    template <class TWithView>
    bool matchAll(const TWithView& withView, std::vector<int>* positions, int& score)
    {
        // Every term is found before any is scored: the pass costs more than finding.
        for (const CPreparedTerm& term : terms) {
            if (term.Negated || (terms.size() == 1 && !findOnly)) {
                continue;
            }
            int ignored = 0;
            const bool holds = withView(term, [&](const auto& line) {
                int first = 0;
                int last = 0;
                if (term.Characters.empty()) {
                    return true;
                }
                if (term.Kind != FT_Fuzzy) {
                    return bestOccurrence(line, term, false, ignored) >= 0;
                }
                if (fromBitmaps(term)) {
                    return CSparseFuzzyPass::Occurs(
                        occurrences, term.Occurrences.data(), static_cast<int>(term.Occurrences.size()));
                }
                return fuzzyRange(line, term.Characters, first, last);
            });
            if (!holds) {
                return false;
            }
        }
        // Then the negated terms: most lines were ruled out by the others already.
        for (const CPreparedTerm& term : terms) {
            if (!term.Negated) {
                continue;
            }
            int ignored = 0;
            const bool holds = withView(term, [&](const auto& line) { return bestOccurrence(line, term, false, ignored) >= 0; });
            if (holds) {
                return false;
            }
        }
        if (findOnly) {
            return true;
        }
        if (least > INT_MIN && lineBitmaps && everyScoreBounded && positions == nullptr) {
            int bound = 0;
            for (const CPreparedTerm& term : terms) {
                int termBound = 0;
                if (!term.Negated) {
                    if (!CSparseFuzzyPass::Bound(occurrences, term.Occurrences.data(),
                            static_cast<int>(term.Occurrences.size()), termBound)) {
                        return false;
                    }
                    bound += termBound;
                }
            }
            if (bound < least) {
                score = bound;
                bounded = true;
                return true;
            }
        }
        int total = 0;
        for (const CPreparedTerm& term : terms) {
            if (term.Negated) {
                continue;
            }
            int termScore = 0;
            const bool matched =
                withView(term, [&](const auto& line) { return matchTerm(line, term, positions, termScore); });
            if (!matched) {
                return false;
            }
            total += termScore;
        }
        score = total;
        if (positions != nullptr) {
            std::sort(positions->begin(), positions->end());
            positions->erase(std::unique(positions->begin(), positions->end()), positions->end());
        }
        return true;
    }

    template <class TLine>
    bool matchTerm(const TLine& line, const CPreparedTerm& term, std::vector<int>* positions, int& score)
    {
        const int length = static_cast<int>(term.Characters.size());
        if (length == 0) {
            score = 0;
            return true;
        }
        if (term.Kind != FT_Fuzzy) {
            const int start = bestOccurrence(line, term, true, score);
            if (start < 0) {
                return false;
            }
            for (int k = 0; positions != nullptr && k < length; ++k) {
                positions->push_back(start + k);
            }
            return true;
        }
        if (positions == nullptr && fromBitmaps(term)) {
            return sparsePass.Score(occurrences, lineBytes, term.Occurrences.data(), length, score);
        }
        int first = 0;
        int last = 0;
        if (length == 1) {
            // No range to find: the best occurrence is near the first one.
            first = line.Find(0, term.Characters[0]);
            if (first == line.Length) {
                return false;
            }
            int at = 0;
            score = singleCharacterScore(line, term.Characters[0], first, line.Length - 1, at);
            if (positions != nullptr) {
                positions->push_back(at);
            }
            return true;
        }
        if (!fuzzyRange(line, term.Characters, first, last, &scratch.Low)) {
            return false;
        }
        feasibleColumns(line, term.Characters, first, last, scratch);
        const bool trace = positions != nullptr &&
                           static_cast<std::int64_t>(last - first + 1) * length <= FilterScore::MaxTracedCells;
        int end = 0;
        score = fuzzyPass(line, term.Characters, first, last, trace, scratch, end);
        if (positions != nullptr) {
            if (trace) {
                tracePositions(line, term.Characters, first, last, end, scratch, *positions);
            } else {
                leftmostPositions(line, term.Characters, *positions);
            }
        }
        return true;
    }

    // The line's bitmaps hold this term's characters.
    bool fromBitmaps(const CPreparedTerm& term) const { return lineBitmaps && !term.Occurrences.empty(); }

    // Puts a flag back as a call leaves, however it leaves.
    template <class T>
    struct CReset {
        CReset(T& value, T original) : value(value), original(original) {}
        ~CReset() { value = original; }
        T& value;
        T original;
    };

    CFilterQuery query;
    std::vector<CPreparedTerm> terms;
    CLineOccurrences occurrences;
    CSparseFuzzyPass sparsePass;
    const unsigned char* lineBytes = nullptr;  // the line being matched, as bytes
    bool lineBitmaps = false;  // `occurrences` holds the bitmaps of this ASCII line
    bool everyScoreBounded = false;  // every term that scores is found through the bitmaps
    bool everyTermFuzzyAscii = false;  // greedyLook may place them all
    bool oneAsciiCharacter = false;    // and they are one character
    int least = INT_MIN;    // MatchBytesAtLeast: below this a bound stands for the score
    bool bounded = false;   // and it did
    bool findOnly = false;  // FindBytes: every term found, none scored
    std::vector<std::uint32_t> raw;
    std::vector<std::uint32_t> folded;
    std::vector<std::uint32_t> base;
    std::vector<std::uint32_t> baseFolded;
    CPassScratch scratch;
};

CFilterMatcher::CFilterMatcher(const CFilterQuery& query) : impl(new CImpl(query)) {}

CFilterMatcher::~CFilterMatcher() = default;

const CFilterQuery& CFilterMatcher::Query() const
{
    return impl->Query();
}

bool CFilterMatcher::Matches(const char* utf8, std::size_t length, int& score)
{
    return impl->MatchBytes(utf8, length, nullptr, score);
}

bool CFilterMatcher::Matches(const char* utf8, std::size_t length)
{
    return impl->FindBytes(utf8, length);
}

bool CFilterMatcher::Matches(const char* utf8, std::size_t length, int least, int& score, bool& exact)
{
    return impl->MatchBytesAtLeast(utf8, length, least, score, exact);
}

bool CFilterMatcher::Matches(const wchar_t* text, int length, int& score)
{
    return impl->MatchWide(text, length, nullptr, score);
}

namespace {

bool withPositions(const std::vector<int>& found, CArray<int>& positions, bool matched)
{
    positions = CArray<int>();
    for (const int position : found) {
        positions.Add(position);
    }
    return matched;
}

} // namespace

bool CFilterMatcher::MatchPositions(const char* utf8, std::size_t length, CArray<int>& positions, int& score)
{
    std::vector<int> found;
    const bool matched = impl->MatchBytes(utf8, length, &found, score);
    return withPositions(matched ? found : std::vector<int>(), positions, matched);
}

bool CFilterMatcher::MatchPositions(const wchar_t* text, int length, CArray<int>& positions, int& score)
{
    std::vector<int> found;
    const bool matched = impl->MatchWide(text, length, &found, score);
    return withPositions(matched ? found : std::vector<int>(), positions, matched);
}

} // namespace ConsoleTools
} // namespace Torvane
