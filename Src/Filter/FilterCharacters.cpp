// The matcher's character rules on utf8proc's tables.

#include "FilterCharacters.h"

#include <utf8proc.h>

#include "Kestrum/Utf8Step.h"

#include "Kestrum/Utf8Step.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

bool isScalarValue(std::uint32_t value) noexcept
{
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// The full case folding of `character` (CaseFolding.txt's C and F entries),
// as utf8proc gives it; at most a few characters.
int fullFolding(std::uint32_t character, utf8proc_int32_t* out, int room) noexcept
{
    int boundary = 0;
    const utf8proc_ssize_t written = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), out, room,
        UTF8PROC_CASEFOLD, &boundary);
    return written < 0 || written > room ? 0 : static_cast<int>(written);
}

bool sameFolding(const utf8proc_int32_t* a, int lengthA, const utf8proc_int32_t* b, int lengthB) noexcept
{
    if (lengthA != lengthB) {
        return false;
    }
    for (int i = 0; i < lengthA; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

std::uint32_t computeSimpleFold(std::uint32_t character) noexcept
{
    constexpr int Room = 8;
    utf8proc_int32_t folded[Room];
    const int length = fullFolding(character, folded, Room);
    if (length == 1) {
        return static_cast<std::uint32_t>(folded[0]);  // a C entry: simple and full folding agree
    }
    if (length == 0) {
        return character;
    }
    // An F entry ("ß" to "ss"). Its S entry, where it has one, is the
    // lowercase mapping, which folds fully to the same characters ("ẞ" to
    // "ß"); where the lowercase mapping folds otherwise ("İ" to "i"), there
    // is no S entry and the character folds to itself.
    const std::uint32_t lower = static_cast<std::uint32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(character)));
    utf8proc_int32_t lowerFolded[Room];
    const int lowerLength = fullFolding(lower, lowerFolded, Room);
    return sameFolding(folded, length, lowerFolded, lowerLength) ? lower : character;
}

std::uint32_t computeBase(std::uint32_t character) noexcept
{
    utf8proc_int32_t decomposed[8];
    int boundary = 0;
    const utf8proc_ssize_t written = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), decomposed, 8,
        UTF8PROC_DECOMPOSE, &boundary);
    if (written < 1 || written > 8) {
        return 0;
    }
    const std::uint32_t first = static_cast<std::uint32_t>(decomposed[0]);
    return IsAsciiLetter(first) ? first : 0;
}

// The rules' results for recently seen characters: a line's text repeats its
// few scripts, and utf8proc's decomposition takes a while per call.
struct CCachedRules {
    std::uint32_t Character = 0xFFFFFFFFu;
    std::uint32_t Fold = 0;
    std::uint32_t Base = 0;
};

constexpr std::size_t CacheSize = 1024;
thread_local CCachedRules cache[CacheSize];

const CCachedRules& rulesOf(std::uint32_t character) noexcept
{
    CCachedRules& slot = cache[(character ^ (character >> 10)) % CacheSize];
    if (slot.Character != character) {
        slot.Character = character;
        slot.Fold = isScalarValue(character) ? computeSimpleFold(character) : character;
        slot.Base = isScalarValue(character) ? computeBase(character) : 0;
    }
    return slot;
}

} // namespace

std::uint32_t SimpleCaseFold(std::uint32_t character) noexcept
{
    if (character < 0x80) {
        return AsciiFold(character);
    }
    return rulesOf(character).Fold;
}

std::uint32_t AsciiBaseLetter(std::uint32_t character) noexcept
{
    if (character < 0x80) {
        return IsAsciiLetter(character) ? character : 0;
    }
    return rulesOf(character).Base;
}

bool IsUpperOrTitle(std::uint32_t character) noexcept
{
    if (character < 0x80) {
        return character >= 'A' && character <= 'Z';
    }
    if (!isScalarValue(character)) {
        return false;
    }
    const utf8proc_int32_t value = static_cast<utf8proc_int32_t>(character);
    return utf8proc_isupper(value) || utf8proc_category(value) == UTF8PROC_CATEGORY_LT;
}

bool IsLower(std::uint32_t character) noexcept
{
    if (character < 0x80) {
        return character >= 'a' && character <= 'z';
    }
    return isScalarValue(character) && utf8proc_islower(static_cast<utf8proc_int32_t>(character));
}

int WideWordStartBonus(std::uint32_t previous, std::uint32_t current, bool atLineStart) noexcept
{
    if (atLineStart || previous == '/') {
        return FilterScore::BonusLineStartOrSlash;
    }
    switch (previous) {
    case ' ':
    case '_':
    case '-':
    case '.':
    case ':':
        return FilterScore::BonusAfterSeparator;
    default:
        break;
    }
    return IsUpperOrTitle(current) && IsLower(previous) ? FilterScore::BonusCaseChange : 0;
}

std::size_t DecodeUtf8(const char* text, std::size_t length, std::uint32_t* out) noexcept
{
    std::uint32_t* written = out;
    Kestrum::Utf8::DecodeEach(text, length, [&written](std::uint32_t character) { *written++ = character; });
    return static_cast<std::size_t>(written - out);
}

CAsciiBonusTable::CAsciiBonusTable() noexcept
{
    for (std::uint32_t previous = 0; previous < 128; ++previous) {
        for (std::uint32_t current = 0; current < 128; ++current) {
            Bonus[previous][current] = static_cast<signed char>(WordStartBonus(previous, current, false));
        }
    }
}

const CAsciiBonusTable AsciiBonusTable;

} // namespace ConsoleTools
} // namespace Torvane
