#include "ClearBytes.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Kestrum/Utf8Step.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

constexpr unsigned char LineFeed = '\n';
constexpr unsigned char CarriageReturn = '\r';

// Whether `byte` needs a closer look: a control, DEL or a byte of a
// multibyte sequence. Line feeds are the only controls that pass unseen.
inline bool needsLook(unsigned char byte) noexcept
{
    return (byte < 0x20 && byte != LineFeed) || byte >= 0x7F;
}

#if defined(__SSE2__)
// The bytes of a vector that need a look, as bits: one added to each byte
// (wrapping), DEL and every byte from 0x80 become negative and the controls
// 1 to 0x20, so one signed comparison finds them all; line feeds are taken out.
inline unsigned lookMask(__m128i v) noexcept
{
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(1));
    const __m128i odd = _mm_cmplt_epi8(shifted, _mm_set1_epi8(0x21));
    const __m128i lineFeeds = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(LineFeed)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(lineFeeds, odd)));
}
#endif

inline bool continues(unsigned char byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed character without C1 controls that starts
// at `at`, for the common leads (two bytes, and three outside the ranges
// E0 and ED restrict); 0 for any other, which the decoder judges.
inline std::size_t commonCharacterLength(const unsigned char* bytes, std::size_t at, std::size_t length) noexcept
{
    const unsigned char lead = bytes[at];
    if (lead >= 0xC2 && lead <= 0xDF && length - at >= 2 && continues(bytes[at + 1])) {
        return lead == 0xC2 && bytes[at + 1] < 0xA0 ? 0 : 2;  // C2 80 to C2 9F: C1 controls
    }
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && length - at >= 3 && continues(bytes[at + 1])
        && continues(bytes[at + 2])) {
        return 3;
    }
    return 0;
}

// How many bytes from `at` (one that needs a look) stay clear: a carriage
// return before a line feed or at the end, or a well-formed character
// beyond ASCII that is no C1 control; 0 when the byte makes its line unclear.
std::size_t clearBytesAt(const unsigned char* bytes, std::size_t at, std::size_t length) noexcept
{
    const unsigned char byte = bytes[at];
    if (byte == CarriageReturn) {
        return at + 1 == length || bytes[at + 1] == LineFeed ? 1 : 0;
    }
    if (byte < 0x80) {
        return 0;  // another C0 control, or DEL
    }
    if (const std::size_t common = commonCharacterLength(bytes, at, length)) {
        return common;
    }
    Kestrum::Utf8::CStepDecoder decoder;
    std::size_t next = at;
    Kestrum::Utf8::TStep step = decoder.Feed(bytes[next++]);
    while (step == Kestrum::Utf8::U8_NeedMore && next < length) {
        step = decoder.Feed(bytes[next++]);
    }
    return step == Kestrum::Utf8::U8_Done && decoder.Character() >= 0xA0 ? next - at : 0;
}

} // namespace

std::size_t FirstUnclearByte(const char* text, std::size_t length) noexcept
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    std::size_t clearTo = 0;  // the bytes before it are judged clear
#if defined(__SSE2__)
    // 32 bytes a step: each byte that needs a look is judged from the step's
    // mask, without loading the bytes again.
    for (; length - at >= 32; at = clearTo > at + 32 ? clearTo : at + 32) {
        unsigned mask = lookMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)))
            | (lookMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16))) << 16);
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t look = at + static_cast<std::size_t>(__builtin_ctz(mask));
            if (look < clearTo) {
                continue;  // a byte of the character judged before
            }
            const std::size_t clear = clearBytesAt(bytes, look, length);
            if (clear == 0) {
                return look;
            }
            clearTo = look + clear;
        }
    }
#endif
    for (at = at > clearTo ? at : clearTo; at < length;) {
        if (!needsLook(bytes[at])) {
            ++at;
            continue;
        }
        const std::size_t clear = clearBytesAt(bytes, at, length);
        if (clear == 0) {
            return at;
        }
        at += clear;
    }
    return length;
}

std::size_t LineStartOf(const char* bytes, std::size_t at, std::size_t floor) noexcept
{
    if (at <= floor) {
        return floor;
    }
    const void* lineFeed = memrchr(bytes + floor, LineFeed, at - floor);
    return lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes) + 1 : floor;
}

std::size_t LineEndOf(const char* bytes, std::size_t at, std::size_t length) noexcept
{
    if (at >= length) {
        return length;
    }
    const void* lineFeed = std::memchr(bytes + at, LineFeed, length - at);
    return lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes) : length;
}

std::size_t ShownLength(const char* line, std::size_t length) noexcept
{
    return length > 0 && static_cast<unsigned char>(line[length - 1]) == CarriageReturn ? length - 1 : length;
}

} // namespace ConsoleTools
} // namespace Torvane
