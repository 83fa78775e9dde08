#include "sources/ShownTextFilter.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Kestrum/String.h"

namespace Torvane {
namespace Command {
namespace {

constexpr wchar_t ReplacementCharacter = L'\uFFFD';
// More byte sequences than this to look for, and one pass that tests every
// byte is faster than a pass for each.
// Whether `shown`, written somewhere in a line's shown text, can take part in
// an occurrence of `text` that is not all in the bytes' own characters: the
// text holds it, it holds the text, or they overlap at an end.
bool overlaps(std::wstring shown, std::wstring text, bool ignoreCase)
{
    if (ignoreCase) {
        // Caret notation is ASCII, and so is a text whose case is ignored here.
        for (std::wstring* folded : {&shown, &text}) {
            for (wchar_t& character : *folded) {
                character = character >= L'A' && character <= L'Z' ? character + (L'a' - L'A') : character;
            }
        }
    }
    if (text.find(shown) != std::wstring::npos || shown.find(text) != std::wstring::npos) {
        return true;
    }
    for (std::size_t k = 1; k < shown.size() && k < text.size(); ++k) {
        if (shown.compare(shown.size() - k, k, text, 0, k) == 0 || shown.compare(0, k, text, text.size() - k, k) == 0) {
            return true;
        }
    }
    return false;
}

// What caret notation makes of a C0 control (not tab, line feed or carriage
// return) or DEL: "^A", "^?"; of a C1 control, "M-" before its 7-bit
// counterpart's.
std::wstring caretNotation(unsigned code)
{
    if (code == 0x7F) {
        return L"^?";
    }
    if (code >= 0x80) {
        return L"M-" + caretNotation(code - 0x80);
    }
    return std::wstring(L"^") + static_cast<wchar_t>(code + 0x40);
}

// How often a byte comes in text, roughly, from 0 (never) up: the finder
// looks for the text's rarest byte with memchr, which skips the others at
// the speed of the vector unit, and compares the whole text only there.
int commonness(unsigned char byte)
{
    static const char lowercase[] = "etaoinshrdlcumwfgypbvkjxqz";
    static const char uppercase[] = "TAISOCMPBHWDRFLNEGJUKVYQXZ";
    if (byte == ' ') {
        return 255;
    }
    if (byte == '\n') {
        return 200;
    }
    if (const char* at = byte >= 'a' && byte <= 'z' ? std::strchr(lowercase, byte) : nullptr) {
        return 250 - 6 * static_cast<int>(at - lowercase);
    }
    if (const char* at = byte >= 'A' && byte <= 'Z' ? std::strchr(uppercase, byte) : nullptr) {
        return 70 - 2 * static_cast<int>(at - uppercase);
    }
    if (byte >= '0' && byte <= '9') {
        return 80;
    }
    if (byte == '.' || byte == ',') {
        return 90;
    }
    if (byte >= 0x80) {
        // The leads of Latin letters, general punctuation and the like begin
        // many characters each; any one continuation byte ends fewer.
        return byte == 0xC2 || byte == 0xC3 || byte == 0xE2 ? 65 : 45;
    }
    return byte < 0x20 || byte == 0x7F ? 5 : 40;
}

unsigned char lowerAscii(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

unsigned char upperAscii(unsigned char byte)
{
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// The first of two bytes in `length` bytes (memchr for either), 16 bytes a
// step where the vector unit allows.
const void* firstOfEither(const char* bytes, char one, char other, std::size_t length)
{
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(one);
    const __m128i second = _mm_set1_epi8(other);
    for (; length - at >= 16; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, first), _mm_cmpeq_epi8(v, second)));
        if (mask != 0) {
            return bytes + at + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
#endif
    for (; at < length; ++at) {
        if (bytes[at] == one || bytes[at] == other) {
            return bytes + at;
        }
    }
    return nullptr;
}

const void* lastOfEither(const char* bytes, char one, char other, std::size_t length)
{
    for (std::size_t at = length; at > 0; --at) {
        if (bytes[at - 1] == one || bytes[at - 1] == other) {
            return bytes + at - 1;
        }
    }
    return nullptr;
}

bool isAscii(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return static_cast<unsigned long>(c) < 0x80; });
}

bool holdsControl(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        const auto code = static_cast<unsigned long>(c);
        return code < 0x20 || (code >= 0x7F && code < 0xA0);
    });
}

std::string utf8Of(const Kestrum::CUnicodeString& text)
{
    const Kestrum::CString encoded(text, Kestrum::CP_UTF8);
    return std::string(encoded.Ptr(), static_cast<std::size_t>(encoded.Length()));  // a NUL among them too
}

std::uint64_t nextIdentity()
{
    static std::atomic<std::uint64_t> last{0};
    return 2 * ++last + 1;
}

} // namespace

CByteFinder::CByteFinder(const std::string& text, bool caseless) : needle(text), ignoreCase(caseless)
{
    // Case ignored, a letter comes as often as both its cases.
    const auto often = [this](unsigned char byte) {
        return ignoreCase && std::isalpha(byte) ? commonness(lowerAscii(byte)) + commonness(upperAscii(byte))
                                                : commonness(byte);
    };
    for (char& byte : needle) {
        byte = ignoreCase ? static_cast<char>(lowerAscii(static_cast<unsigned char>(byte))) : byte;
    }
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (often(static_cast<unsigned char>(needle[i])) < often(static_cast<unsigned char>(needle[rare]))) {
            rare = i;
        }
    }
    rareSecond = needle.size() > 1 && rare == 0 ? 1 : 0;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (i != rare && often(static_cast<unsigned char>(needle[i])) < often(static_cast<unsigned char>(needle[rareSecond]))) {
            rareSecond = i;
        }
    }
    const unsigned char rareByte = needle.empty() ? 0 : static_cast<unsigned char>(needle[rare]);
    rareOther = ignoreCase && std::isalpha(rareByte) ? static_cast<char>(upperAscii(rareByte)) : 0;
}

void CByteFinder::AddAnchorTo(CStopBytes& stops) const
{
    if (!needle.empty()) {
        const std::size_t one = std::min(rare, rareSecond);
        const std::size_t other = std::max(rare, rareSecond);
        stops.AddPair(static_cast<unsigned char>(needle[one]), static_cast<unsigned char>(needle[other]), other - one,
            ignoreCase);
    }
}

bool CByteFinder::equalsAt(const char* at) const
{
    if (!ignoreCase) {
        return std::memcmp(at, needle.data(), needle.size()) == 0;
    }
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (lowerAscii(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(needle[i])) {
            return false;
        }
    }
    return true;
}

std::size_t CByteFinder::First(const char* bytes, std::size_t length) const
{
    const std::size_t size = needle.size();
    if (size == 0 || size > length) {
        return length;
    }
    const char* const last = bytes + (length - size);  // the last place an occurrence may start
    for (const char* at = bytes; at <= last;) {
        const std::size_t span = static_cast<std::size_t>(last - at) + 1;
        const void* found = rareOther != 0 ? firstOfEither(at + rare, needle[rare], rareOther, span)
                                           : std::memchr(at + rare, needle[rare], span);
        if (found == nullptr) {
            break;
        }
        const char* start = static_cast<const char*>(found) - rare;
        if (equalsAt(start)) {
            return static_cast<std::size_t>(start - bytes);
        }
        at = start + 1;
    }
    return length;
}

std::size_t CByteFinder::Last(const char* bytes, std::size_t length) const
{
    const std::size_t size = needle.size();
    if (size == 0 || size > length) {
        return length;
    }
    // Occurrences start in [0, length - size]: their rare byte is in [rare, length - size + rare].
    std::size_t end = length - size + 1;  // the starts left to look at: [0, end)
    while (end > 0) {
        const void* found = rareOther != 0 ? lastOfEither(bytes + rare, needle[rare], rareOther, end)
                                           : memrchr(bytes + rare, needle[rare], end);
        if (found == nullptr) {
            break;
        }
        const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(found) - bytes) - rare;
        if (equalsAt(bytes + start)) {
            return start;
        }
        end = start;
    }
    return length;
}

CShownTextFilter::CShownTextFilter(const Kestrum::CUnicodeString& searched, bool caseless)
    : text(searched), utf8(utf8Of(searched)), finder(utf8, caseless), ignoreCase(caseless), identity(nextIdentity())
{
    const std::wstring wide(searched.Ptr(), static_cast<std::size_t>(searched.Length()));
    useful = !utf8.empty() && wide.find(ReplacementCharacter) == std::wstring::npos && (!caseless || isAscii(wide));
    occurrencesShow = !holdsControl(wide);
    // The bytes whose shown form can take part in an occurrence: a tab's
    // spaces, and the controls whose caret notation overlaps the text.
    if (wide.find(L' ') != std::wstring::npos) {
        addReplaced("\t");
    }
    for (unsigned code = 0; code < 0x20; ++code) {
        if (code != '\t' && code != '\n' && code != '\r' && overlaps(caretNotation(code), wide, caseless)) {
            addReplaced(std::string(1, static_cast<char>(code)));
        }
    }
    if (overlaps(caretNotation(0x7F), wide, caseless)) {
        addReplaced("\x7f");
    }
    for (unsigned code = 0x80; code < 0xA0; ++code) {
        if (overlaps(caretNotation(code), wide, caseless)) {
            addReplaced(std::string("\xc2") + static_cast<char>(code));  // its UTF-8
        }
    }
    // Case ignored, K and S match the Kelvin sign and the long s too.
    if (caseless && utf8.find_first_of("kK") != std::string::npos) {
        addReplaced("\xe2\x84\xaa");
    }
    if (caseless && utf8.find_first_of("sS") != std::string::npos) {
        addReplaced("\xc5\xbf");
    }
    finder.AddAnchorTo(stops);
    stops.Add('\r');
}

void CShownTextFilter::addReplaced(const std::string& sequence)
{
    const unsigned char first = static_cast<unsigned char>(sequence[0]);
    stops.Add(first);
    if (sequence.size() == 1) {
        replacedByte[first] = true;
    } else if (sequence.size() == 2 && first == 0xC2) {
        replacedC1[static_cast<unsigned char>(sequence[1]) - 0x80] = true;
    } else {
        replacedOther.push_back(sequence);
    }
}

bool CShownTextFilter::isReplaced(const char* bytes, std::size_t at, std::size_t length) const
{
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\r') {
        return carriageReturnJoins(bytes, at, length);
    }
    if (replacedByte[byte]) {
        return true;
    }
    for (const std::string& other : replacedOther) {
        if (length - at >= other.size() && std::memcmp(bytes + at, other.data(), other.size()) == 0) {
            return true;
        }
    }
    if (byte != 0xC2 || at + 1 >= length) {
        return false;
    }
    const unsigned char next = static_cast<unsigned char>(bytes[at + 1]);
    return next >= 0x80 && next < 0xA0 && replacedC1[next - 0x80];
}

// A carriage return goes from the shown line, joining what stood around it;
// one that a line feed or another carriage return follows joins nothing that
// was not joined anyway. One at the end of the bytes may be followed by more.
bool CShownTextFilter::carriageReturnJoins(const char* bytes, std::size_t at, std::size_t length)
{
    return at + 1 >= length || (bytes[at + 1] != '\n' && bytes[at + 1] != '\r');
}

std::size_t CShownTextFilter::occurrenceIn(const char* bytes, std::size_t from, std::size_t before,
    std::size_t length) const
{
    for (std::size_t start = from; start < before; ++start) {
        if (finder.StartsAt(bytes, start, length)) {
            return start;
        }
    }
    return before;
}

// One pass for every byte where a sign may begin. A replaced byte counts
// only before the first occurrence, and an occurrence that starts before a
// replaced byte has its anchor after it when the anchor is not its first
// byte: those few starts are tried there.
std::size_t CShownTextFilter::FirstSign(const char* bytes, std::size_t length, bool& occurrence) const
{
    occurrence = false;
    const std::size_t anchor = finder.AnchorIndex();
    for (std::size_t at = stops.Next(bytes, 0, length); at < length; at = stops.Next(bytes, at + 1, length)) {
        if (stops.Holds(static_cast<unsigned char>(bytes[at])) && isReplaced(bytes, at, length)) {
            const std::size_t start = occurrenceIn(bytes, at > anchor ? at - anchor : 0, at, length);
            occurrence = start < at && occurrencesShow;
            return start;
        }
        if (at >= anchor && finder.StartsAt(bytes, at - anchor, length)) {
            occurrence = occurrencesShow;
            return at - anchor;
        }
    }
    return length;
}

} // namespace Command
} // namespace Torvane
