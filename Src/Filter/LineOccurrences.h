// Where the characters of a query's fuzzy ASCII terms occur in an ASCII
// line: one bitmap a character (bit j set where byte j is it), all made in
// one pass over the line's bytes. A fuzzy term is then found by stepping from
// bit to bit, and scored by the pass of Torvane/Matcher.h over only the
// places where its characters occur, instead of every cell of the matrix:
// most characters of a line match none of the term's.
#pragma once

#include <cstdint>
#include <vector>

namespace Torvane {
namespace ConsoleTools {

class CLineOccurrences {
public:
    static constexpr int LongestLine = 1024;  // longer lines take the matrix pass
    static constexpr int MostCharacters = 16;  // distinct characters of all the terms

    // The bitmap index of `value` (an ASCII byte), added when new; `eitherCase`
    // for a lowercase letter that also matches its uppercase. -1 when
    // MostCharacters are taken already.
    int Add(unsigned char value, bool eitherCase);
    bool Empty() const { return characters.empty(); }

    // The bitmaps of a line of `length` <= LongestLine bytes; false (and no
    // bitmaps) when a byte is beyond ASCII.
    bool Fill(const unsigned char* bytes, int length);

    // The first position from `from` on where character `index` occurs, or the line's length.
    int Next(int index, int from) const;

private:
    friend class CSparseFuzzyPass;
    struct CCharacter {
        unsigned char Value;
        bool EitherCase;
    };
    static constexpr int Words = LongestLine / 64;

    std::vector<CCharacter> characters;
    std::uint64_t bits[MostCharacters][Words];
    int length = 0;
    int words = 0;
};

// The pass of Torvane/Matcher.h for one fuzzy term over a line's bitmaps:
// the same score, since it is the same recurrence on the cells where the
// row's character matches (every other cell of M is unreachable, and D is
// the best earlier M less the gap, carried as a running maximum).
class CSparseFuzzyPass {
public:
    // The best score of the term (bitmap indices `term[0..count)`) in the
    // line `bytes` whose bitmaps `occurrences` holds; false when its
    // characters do not occur in order.
    bool Score(const CLineOccurrences& occurrences, const unsigned char* bytes, const int* term, int count,
        int& score);
    // Only whether its characters occur in order.
    static bool Occurs(const CLineOccurrences& occurrences, const int* term, int count);
    // Whether they occur in order, and if so, in `bound`, the most the term
    // can score in the line: every character the most it can gain, less the
    // least that leading characters and gaps cost given where the last one
    // can first be (a few bit steps instead of the pass).
    static bool Bound(const CLineOccurrences& occurrences, const int* term, int count, int& bound);
    // That bound, for a term of `count` characters whose last one can first be at `last`.
    static int BoundAt(int count, int last);

private:
    // A row's cells: their positions, then their scores.
    int previous[2][CLineOccurrences::LongestLine];
    int current[2][CLineOccurrences::LongestLine];
};

} // namespace ConsoleTools
} // namespace Torvane
