// A line's bitmaps of the terms' characters, and the fuzzy pass over them.

#include "LineOccurrences.h"

#include <algorithm>
#include <cstring>

#include "FilterCharacters.h"
#include "Torvane/Matcher.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Torvane {
namespace ConsoleTools {

namespace {

#if !defined(__SSE2__)
constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
constexpr std::uint64_t LowSevenBits = 0x7f7f7f7f7f7f7f7full;
constexpr std::uint64_t CaseBits = 0x2020202020202020ull;

// One bit for each byte of `word` that is zero, the first byte's lowest
// (exact for every byte, unlike the test for a first zero byte).
inline unsigned zeroByteBits(std::uint64_t word)
{
    const std::uint64_t high = ~(((word & LowSevenBits) + LowSevenBits) | word | LowSevenBits);
    return static_cast<unsigned>(((high >> 7) * 0x0102040810204080ull) >> 56);
}
#endif

} // namespace

int CLineOccurrences::Add(unsigned char value, bool eitherCase)
{
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i].Value == value && characters[i].EitherCase == eitherCase) {
            return static_cast<int>(i);
        }
    }
    if (characters.size() == MostCharacters) {
        return -1;
    }
    characters.push_back(CCharacter{value, eitherCase});
    return static_cast<int>(characters.size()) - 1;
}

bool CLineOccurrences::Fill(const unsigned char* bytes, int lineLength)
{
    length = lineLength;
    words = (lineLength + 63) / 64;
    const int count = static_cast<int>(characters.size());
    for (int c = 0; c < count; ++c) {
        std::fill(bits[c], bits[c] + words, 0);
    }
#if defined(__SSE2__)
    // 16 bytes at a time, each character's word of bits kept in a register.
    // The last piece is the line's last 16 bytes, its bits shifted into
    // place, so that nothing past the line is read; a line shorter than
    // that is copied first.
    constexpr int Step = 16;
    alignas(16) unsigned char shortLine[Step] = {};
    const unsigned char* line = bytes;
    if (lineLength < Step) {
        std::memcpy(shortLine, bytes, static_cast<std::size_t>(lineLength));
        line = shortLine;
    }
    __m128i values[MostCharacters];
    __m128i cases[MostCharacters];
    for (int c = 0; c < count; ++c) {
        values[c] = _mm_set1_epi8(static_cast<char>(characters[c].Value));
        cases[c] = _mm_set1_epi8(characters[c].EitherCase ? 0x20 : 0);
    }
    int wide = 0;
    for (int word = 0; word < words; ++word) {
        __m128i pieces[4];
        int shifts[4];
        int used = 0;
        for (int at = word * 64; at < lineLength && used < 4; at += Step, ++used) {
            const int from = lineLength < Step ? 0 : std::min(at, lineLength - Step);
            pieces[used] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + from));
            shifts[used] = at - from;  // bits of bytes before `at`, already counted
            wide |= _mm_movemask_epi8(pieces[used]);
        }
        for (int c = 0; c < count; ++c) {
            std::uint64_t found = 0;
            for (int k = 0; k < used; ++k) {
                const unsigned piece = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(pieces[k], cases[c]), values[c])));
                found |= static_cast<std::uint64_t>(piece >> shifts[k]) << (k * Step);
            }
            bits[c][word] = found;
        }
    }
    if (wide != 0) {
        return false;
    }
#else
    for (int c = 0; c < count; ++c) {
        std::fill(bits[c], bits[c] + words, 0);
    }
    constexpr int Step = 8;
    std::uint64_t wide = 0;
    for (int at = 0; at < lineLength; at += Step) {
        std::uint64_t piece = 0;
        std::memcpy(&piece, bytes + at, static_cast<std::size_t>(std::min(Step, lineLength - at)));
        wide |= piece;
        const int shift = at % 64;
        for (int c = 0; c < count; ++c) {
            const std::uint64_t compared = characters[c].EitherCase ? piece | CaseBits : piece;
            const unsigned found = zeroByteBits(compared ^ (EveryByte * characters[c].Value));
            bits[c][at / 64] |= static_cast<std::uint64_t>(found) << shift;
        }
    }
    if ((wide & ~LowSevenBits) != 0) {
        return false;
    }
#endif
    // Bytes after the line's end (a short line's padding) may have matched.
    if (lineLength % 64 != 0) {
        const std::uint64_t kept = (std::uint64_t(1) << (lineLength % 64)) - 1;
        for (int c = 0; c < count; ++c) {
            bits[c][words - 1] &= kept;
        }
    }
    return true;
}

int CLineOccurrences::Next(int index, int from) const
{
    if (from >= length) {
        return length;
    }
    const std::uint64_t* row = bits[index];
    int word = from / 64;
    std::uint64_t rest = row[word] & (~std::uint64_t(0) << (from % 64));
    while (rest == 0) {
        if (++word == words) {
            return length;
        }
        rest = row[word];
    }
    return word * 64 + __builtin_ctzll(rest);
}

bool CSparseFuzzyPass::Occurs(const CLineOccurrences& occurrences, const int* term, int count)
{
    int at = 0;
    for (int i = 0; i < count; ++i) {
        at = occurrences.Next(term[i], at);
        if (at == occurrences.length) {
            return false;
        }
        ++at;
    }
    return true;
}

int CSparseFuzzyPass::BoundAt(int count, int last)
{
    // With p0 the first character's place and pl the last one's, an alignment
    // scores at most Match + Largest for each character, less Lead * p0 and
    // Gap * (pl - p0 - (count - 1)) for the characters skipped between. As
    // Gap >= Lead, that is largest for p0 as great as it can be, pl - (count - 1),
    // which leaves Lead * (count - 1 - pl); and pl is at least `last`.
    static_assert(FilterScore::Gap >= FilterScore::Lead, "a gap costs at least a leading character");
    constexpr int Largest = std::max({FilterScore::Consecutive, FilterScore::BonusLineStartOrSlash,
        FilterScore::BonusAfterSeparator, FilterScore::BonusCaseChange});
    return count * (FilterScore::Match + Largest) + FilterScore::Lead * (count - 1 - last);
}

bool CSparseFuzzyPass::Bound(const CLineOccurrences& occurrences, const int* term, int count, int& bound)
{
    int at = 0;
    int last = 0;
    for (int i = 0; i < count; ++i) {
        last = occurrences.Next(term[i], at);
        if (last == occurrences.length) {
            return false;
        }
        at = last + 1;
    }
    bound = BoundAt(count, last);
    return true;
}

bool CSparseFuzzyPass::Score(
    const CLineOccurrences& occurrences, const unsigned char* bytes, const int* term, int count, int& score)
{
    if (!Occurs(occurrences, term, count)) {
        return false;
    }
    const auto bonus = [bytes](int j) {
        return j == 0 ? FilterScore::BonusLineStartOrSlash : AsciiWordStartBonus(bytes[j - 1], bytes[j]);
    };
    // Calls visit(j) for each position of character `index`, ascending.
    const auto eachPosition = [&occurrences](int index, auto&& visit) {
        const std::uint64_t* row = occurrences.bits[index];
        for (int word = 0; word < occurrences.words; ++word) {
            for (std::uint64_t rest = row[word]; rest != 0; rest &= rest - 1) {
                visit(word * 64 + __builtin_ctzll(rest));
            }
        }
    };
    // Row i - 1's cells in `previous`, row i's into `current`: plain arrays,
    // since a cell is written and read again at once.
    int* previousAt = previous[0];
    int* previousScore = previous[1];
    int* currentAt = current[0];
    int* currentScore = current[1];
    int cells = 0;
    eachPosition(term[0], [&](int j) {
        previousAt[cells] = j;
        previousScore[cells++] = FilterScore::Match + bonus(j) - FilterScore::Lead * j;
    });
    for (int i = 1; i < count; ++i) {
        int before = 0;       // the cells of row i - 1 left of j taken into `carried`
        int carried = 0;      // the best M[i-1][k] + Gap * k over them
        int diagonal = 0;     // M[i-1][j-1], when `diagonalAt` == j - 1
        int diagonalAt = -2;
        int made = 0;
        eachPosition(term[i], [&](int j) {
            if (before == 0 && previousAt[0] >= j) {
                return;  // no earlier character to follow
            }
            for (; before < cells && previousAt[before] < j; ++before) {
                carried = std::max(carried, previousScore[before] + FilterScore::Gap * previousAt[before]);
                diagonal = previousScore[before];
                diagonalAt = previousAt[before];
            }
            const int b = bonus(j);
            int best = carried - FilterScore::Gap * (j - 1) + b;  // D[i-1][j-1] + bonus
            if (diagonalAt == j - 1) {
                best = std::max(best, diagonal + std::max(FilterScore::Consecutive, b));
            }
            currentAt[made] = j;
            currentScore[made++] = FilterScore::Match + best;
        });
        std::swap(previousAt, currentAt);
        std::swap(previousScore, currentScore);
        cells = made;
    }
    score = *std::max_element(previousScore, previousScore + cells);
    return true;
}

} // namespace ConsoleTools
} // namespace Torvane
