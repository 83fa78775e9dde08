// The character rules of the matcher: simple case folding, the ASCII base
// letter of an accented character, what makes a term case-sensitive, and where
// a word starts. Every rule is utf8proc's tables plus the small steps written
// here, each in one function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

// Unicode simple case folding of `character`: the one-character folding of
// CaseFolding.txt's C and S entries, the character itself where there is none.
std::uint32_t SimpleCaseFold(std::uint32_t character) noexcept;

// The ASCII letter that the canonical decomposition of `character` begins
// with ('e' for "é", 'E' for "É"), the character itself for an ASCII letter,
// 0 for any other character.
std::uint32_t AsciiBaseLetter(std::uint32_t character) noexcept;

// An uppercase or titlecase letter: what makes a term case-sensitive.
bool IsUpperOrTitle(std::uint32_t character) noexcept;

// A lowercase letter (for the case-change bonus).
bool IsLower(std::uint32_t character) noexcept;

inline bool IsAsciiLetter(std::uint32_t character) noexcept
{
    return (character | 0x20u) >= 'a' && (character | 0x20u) <= 'z';
}

inline std::uint32_t AsciiFold(std::uint32_t character) noexcept
{
    return character >= 'A' && character <= 'Z' ? character + 0x20u : character;
}

// The bonus of a match at a character, from the character before it
// (`previous`, 0 at the line's start) and the character itself: for
// characters beyond ASCII.
int WideWordStartBonus(std::uint32_t previous, std::uint32_t current, bool atLineStart) noexcept;

// The same for any characters, without a call for ASCII ones.
inline int WordStartBonus(std::uint32_t previous, std::uint32_t current, bool atLineStart) noexcept
{
    if (atLineStart || previous == '/') {
        return FilterScore::BonusLineStartOrSlash;
    }
    if (previous >= 0x80 || current >= 0x80) {
        return WideWordStartBonus(previous, current, atLineStart);
    }
    switch (previous) {
    case ' ':
    case '_':
    case '-':
    case '.':
    case ':':
        return FilterScore::BonusAfterSeparator;
    default:
        return current >= 'A' && current <= 'Z' && previous >= 'a' && previous <= 'z' ? FilterScore::BonusCaseChange : 0;
    }
}

// WordStartBonus of two ASCII characters, not at the line's start, looked up
// instead of branched on: a pass takes a bonus for every match it looks at.
struct CAsciiBonusTable {
    signed char Bonus[128][128];
    CAsciiBonusTable() noexcept;
};
extern const CAsciiBonusTable AsciiBonusTable;

inline int AsciiWordStartBonus(std::uint32_t previous, std::uint32_t current) noexcept
{
    return AsciiBonusTable.Bonus[previous][current];
}

// Decodes `length` UTF-8 bytes into `out` (room for `length` characters) as
// the framework's decoder does (Kestrum/Utf8Step.h: each ill-formed sequence
// is one U+FFFD), so that a line's characters are those the screen shows.
// Returns the number of characters written.
std::size_t DecodeUtf8(const char* bytes, std::size_t length, std::uint32_t* out) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
