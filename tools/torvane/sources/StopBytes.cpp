/*
 * Finds the first offset that holds a byte of a set, or that begins a pair of bytes a fixed
 * distance apart. Additions update exact tables and the condensed forms the quick scans use; the
 * set and the pair may be added in either order, but before the scan that is to stop at them. A
 * scan uses AVX2 where the processor has it, else memchr while few bytes are looked for, else a
 * walk byte by byte. The quick ways only propose places and stopsAt decides, so each way gives the
 * same offset.
 */
#include "sources/StopBytes.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Torvane {
namespace Command {

// Keeps the distinct bytes memchr has to look for. A seventh is not stored but takes lookedCount
// to 7, which tells NextWithoutVectors that the list is incomplete. Since the count can exceed the
// array, the loop needs its second bound.
void CStopBytes::look(unsigned char byte)
{
    for (unsigned i = 0; i < lookedCount && i < MostLookedApart; ++i) {
        if (looked[i] == byte) {
            return;
        }
    }
    if (lookedCount < MostLookedApart) {
        looked[lookedCount] = byte;
    }
    lookedCount = lookedCount <= MostLookedApart ? lookedCount + 1 : lookedCount;
}

void CStopBytes::Add(unsigned char byte)
{
    stops[byte] = true;
    look(byte);
    // Made again from the whole set: the high nibbles grouped by the low nibbles they go with.
    std::uint16_t lows[16] = {};
    // Collects the low nibbles that occur with each high nibble: 0x09 and 0x0D set bits 9 and 13
    // of lows[0], 0xC2 sets bit 2 of lows[12].
    for (unsigned b = 0; b < 256; ++b) {
        if (stops[b]) {
            lows[b >> 4] = static_cast<std::uint16_t>(lows[b >> 4] | (1u << (b & 0x0F)));
        }
    }
    std::uint16_t groups[16] = {};
    unsigned groupCount = 0;
    for (auto& entry : lowNibbles) {
        entry = 0;
    }
    for (auto& entry : highNibbles) {
        entry = 0;
    }
    for (unsigned high = 0; high < 16; ++high) {
        if (lows[high] == 0) {
            continue;
        }
        unsigned group = 0;
        while (group < groupCount && groups[group] != lows[high]) {
            ++group;
        }
        if (group == groupCount) {
            groups[groupCount++] = lows[high];
        }
        // A ninth group reuses the first one's bit, so a low nibble of one can pass with a high
        // nibble of the other. That adds false candidates but loses no stop.
        const auto bit = static_cast<unsigned char>(1u << (group % 8));
        // The AVX2 byte shuffle looks up within each 16-byte lane separately, so both halves must
        // hold the same table.
        for (unsigned lane = 0; lane < 32; lane += 16) {
            highNibbles[lane + high] = static_cast<unsigned char>(highNibbles[lane + high] | bit);
            for (unsigned low = 0; low < 16; ++low) {
                if ((lows[high] >> low) & 1u) {
                    lowNibbles[lane + low] = static_cast<unsigned char>(lowNibbles[lane + low] | bit);
                }
            }
        }
    }
}

void CStopBytes::AddPair(unsigned char one, unsigned char other, std::size_t distance, bool caseless)
{
    const auto isLetter = [caseless](unsigned char byte) {
        return caseless && ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'));
    };
    const auto mark = [&](bool* table, unsigned char byte) {
        table[byte] = true;
        if (isLetter(byte)) {
            table[byte | 0x20] = true;
            table[byte & ~0x20] = true;
        }
    };
    hasPair = true;
    mark(pairFirst, one);
    // Only the pair's first byte is looked for, in both cases if it is a letter; stopsAt then
    // checks the second.
    look(isLetter(one) ? static_cast<unsigned char>(one | 0x20) : one);
    if (isLetter(one)) {
        look(static_cast<unsigned char>(one & ~0x20));
    }
    mark(pairSecond, other);
    pairDistance = distance;
    // Or'ing 0x20 brings just the two cases of a letter together: 0x45 and 0x65 both give 0x65.
    // Other bytes get no fold, as it would make different ones equal, such as 0x0D and 0x2D.
    firstFold = isLetter(one) ? 0x20 : 0;
    first = static_cast<unsigned char>(one | firstFold);
    secondFold = isLetter(other) ? 0x20 : 0;
    second = static_cast<unsigned char>(other | secondFold);
}

// Needs at < length. The remaining length is checked before the second byte is read: with distance
// 3 and length 10, a pair can start at 6 (its second at 9) but not at 7.
bool CStopBytes::stopsAt(const char* bytes, std::size_t at, std::size_t length) const
{
    const auto byte = static_cast<unsigned char>(bytes[at]);
    return stops[byte]
        || (hasPair && pairFirst[byte] && length - at > pairDistance
            && pairSecond[static_cast<unsigned char>(bytes[at + pairDistance])]);
}

std::size_t CStopBytes::nextByTable(const char* bytes, std::size_t from, std::size_t length) const
{
    for (std::size_t at = from; at < length; ++at) {
        if (stopsAt(bytes, at, length)) {
            return at;
        }
    }
    return length;
}

#if defined(__x86_64__)
namespace {

__attribute__((target("avx2"))) inline __m256i mayStop(__m256i v, __m256i low, __m256i high, __m256i nibble)
{
    // The shuffle gives zero for an index with its top bit set, so without the mask bytes from
    // 0x80 up would be missed.
    const __m256i byLow = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    // The shift works on 16-bit units and brings in bits of the neighbouring byte, which the mask
    // removes.
    const __m256i byHigh = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    return _mm256_and_si256(byLow, byHigh);
}

__attribute__((target("avx2"))) inline std::uint32_t stopMask(__m256i candidates)
{
    // The comparison marks the bytes that cannot stop, hence the inversion; bit i then stands for
    // byte i.
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(candidates, _mm256_setzero_si256())));
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

struct CVectorScan {
    const unsigned char* LowNibbles;
    const unsigned char* HighNibbles;
    unsigned char First, FirstFold, Second, SecondFold;
    std::size_t Distance;
};

template <bool Fold>
__attribute__((target("avx2"))) inline __m256i equalTo(__m256i v, __m256i byte, __m256i fold)
{
    return _mm256_cmpeq_epi8(Fold ? _mm256_or_si256(v, fold) : v, byte);
}

// The first step of 64 bytes from `step` (up to `last`, the last step that
// may start) where something may stop, and the places in it; `last` + 64
// when none. For each 32 bytes: two shuffles and an and for the set, and
// with a pair two compares (each after an or when it ignores case) and an
// and; made for each kind of pair, so that a step does only what it needs.
template <bool Pair, bool FoldFirst, bool FoldSecond>
__attribute__((target("avx2"))) const char* firstStep(const CVectorScan& scan, const char* step, const char* last,
    std::uint64_t& places)
{
    // Unlike the loads of the text, these two require 32-byte alignment, so the tables must keep
    // their alignas(32).
    const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(scan.LowNibbles));
    const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(scan.HighNibbles));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i first = _mm256_set1_epi8(static_cast<char>(scan.First));
    const __m256i firstFold = _mm256_set1_epi8(static_cast<char>(scan.FirstFold));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(scan.Second));
    const __m256i secondFold = _mm256_set1_epi8(static_cast<char>(scan.SecondFold));
    const std::size_t distance = scan.Distance;
    for (; step <= last; step += 64) {
        const __m256i lowerBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step));
        const __m256i upperBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + 32));
        __m256i lower = mayStop(lowerBytes, low, high, nibble);
        __m256i upper = mayStop(upperBytes, low, high, nibble);
        if (Pair) {
            // Loading `distance` bytes on puts each possible second byte in the position of its
            // first, so a match is marked where the pair begins.
            const __m256i lowerOther = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + distance));
            const __m256i upperOther = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + distance + 32));
            lower = _mm256_or_si256(lower, _mm256_and_si256(equalTo<FoldFirst>(lowerBytes, first, firstFold),
                                               equalTo<FoldSecond>(lowerOther, second, secondFold)));
            upper = _mm256_or_si256(upper, _mm256_and_si256(equalTo<FoldFirst>(upperBytes, first, firstFold),
                                               equalTo<FoldSecond>(upperOther, second, secondFold)));
        }
        const __m256i either = _mm256_or_si256(lower, upper);
        if (!_mm256_testz_si256(either, either)) {
            places = stopMask(lower) | static_cast<std::uint64_t>(stopMask(upper)) << 32;
            return step;
        }
    }
    // This is 1 to 64 bytes past `last`, not a fixed place, so the caller must test step > last.
    return step;
}

using TFirstStep = const char* (*)(const CVectorScan&, const char*, const char*, std::uint64_t&);

TFirstStep firstStepFor(bool pair, bool foldFirst, bool foldSecond)
{
    if (!pair) {
        return firstStep<false, false, false>;
    }
    if (foldFirst) {
        return foldSecond ? firstStep<true, true, true> : firstStep<true, true, false>;
    }
    return foldSecond ? firstStep<true, false, true> : firstStep<true, false, false>;
}

} // namespace

std::size_t CStopBytes::nextByVectors(const char* bytes, std::size_t from, std::size_t length) const
{
    const std::size_t reach = 64 + pairDistance;  // the bytes a step reads
    if (length - from < reach) {
        return nextByTable(bytes, from, length);
    }
    const CVectorScan scan{lowNibbles, highNibbles, first, firstFold, second, secondFold, pairDistance};
    const TFirstStep stepper = firstStepFor(hasPair, firstFold != 0, secondFold != 0);
    // A step starting here ends its furthest read exactly at `length`. With length 200 and
    // distance 3, reach is 67 and `last` is 133: steps start at 0, 64 and 128, and the table takes
    // 192 to 199.
    const char* const last = bytes + (length - reach);
    const char* step = bytes + from;
    while (true) {
        std::uint64_t places = 0;
        step = stepper(scan, step, last, places);
        if (step > last) {
            break;
        }
        // Takes the places from the lowest bit up, clearing each in turn, so the first one
        // confirmed is the nearest.
        for (; places != 0; places &= places - 1) {
            const std::size_t candidate = static_cast<std::size_t>(step - bytes) + static_cast<std::size_t>(__builtin_ctzll(places));
            if (stopsAt(bytes, candidate, length)) {
                return candidate;
            }
        }
        step += 64;
    }
    // The tail starts at most at length - pairDistance, so the offset never exceeds `length`.
    return nextByTable(bytes, static_cast<std::size_t>(step - bytes), length);
}
#endif

std::size_t CStopBytes::NextWithoutVectors(const char* bytes, std::size_t from, std::size_t length) const
{
    if (lookedCount > MostLookedApart) {
        return nextByTable(bytes, from, length);
    }
    // The nearest of the bytes looked for; a pair's first without its second is passed.
    for (std::size_t at = from; at < length;) {
        std::size_t nearest = length;
        for (unsigned i = 0; i < lookedCount; ++i) {
            // Each search ends at the nearest find so far, so a later find is always nearer: if
            // the first byte is found at 5, the next is sought only before 5.
            if (const void* found = std::memchr(bytes + at, looked[i], nearest - at)) {
                nearest = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
            }
        }
        if (nearest >= length || stopsAt(bytes, nearest, length)) {
            return nearest;
        }
        at = nearest + 1;
    }
    return length;
}

std::size_t CStopBytes::Next(const char* bytes, std::size_t from, std::size_t length) const
{
    // Also keeps length - from in nextByVectors from wrapping round.
    if (from >= length) {
        return length;
    }
#if defined(__x86_64__)
    if (hasAvx2()) {
        return nextByVectors(bytes, from, length);
    }
#endif
    return NextWithoutVectors(bytes, from, length);
}

} // namespace Command
} // namespace Torvane
