// Finding the next of a small set of bytes in one pass over the bytes, at
// the speed of the vector unit whatever the set: what lets a search look for
// its text's anchor byte and for every byte that may begin a sign at once,
// instead of one memchr pass over the bytes for each of them.
#pragma once

#include <cstddef>

namespace Torvane {
namespace Command {

class CStopBytes {
public:
    // A byte that stops the scan wherever it is.
    void Add(unsigned char byte);
    bool Holds(unsigned char byte) const { return stops[byte]; }
    // Also stop at `first` where `second` follows `distance` bytes on (an
    // ASCII letter in either case when `caseless`): two bytes of a text, so
    // that even a text of common bytes stops the scan seldom.
    void AddPair(unsigned char first, unsigned char second, std::size_t distance, bool caseless);

    // The offset of the first stop in [from, length), or `length`.
    std::size_t Next(const char* bytes, std::size_t from, std::size_t length) const;
    // The same without the vector unit, as where the processor has no AVX2:
    // memchr for each byte that may stop while they are few, else a table.
    std::size_t NextWithoutVectors(const char* bytes, std::size_t from, std::size_t length) const;

private:
    void look(unsigned char byte);
    bool stopsAt(const char* bytes, std::size_t at, std::size_t length) const;
    std::size_t nextByTable(const char* bytes, std::size_t from, std::size_t length) const;
#if defined(__x86_64__)
    std::size_t nextByVectors(const char* bytes, std::size_t from, std::size_t length) const;
#endif

    bool stops[256] = {};
    // The bytes that may stop the scan (the pair's first in both cases too), while they are few.
    static constexpr unsigned MostLookedApart = 6;
    unsigned char looked[MostLookedApart] = {};
    unsigned lookedCount = 0;  // MostLookedApart + 1 when there are more
    bool hasPair = false;
    bool pairFirst[256] = {};
    bool pairSecond[256] = {};
    std::size_t pairDistance = 0;
    // The pair for the vector unit: a byte or'ed with its fold (0x20 for a letter whose case is ignored) is compared.
    unsigned char first = 0, firstFold = 0, second = 0, secondFold = 0;
    // The set as two 16-entry tables, for the vector unit's byte shuffle: a
    // byte may be in it when the entries of its low and of its high nibble
    // share a bit (each group of high nibbles that go with the same low
    // nibbles has a bit of its own). Exact up to 8 such groups, a wider set
    // beyond: `stops` tells in the end.
    alignas(32) unsigned char lowNibbles[32] = {};
    alignas(32) unsigned char highNibbles[32] = {};
};

} // namespace Command
} // namespace Torvane
