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

// The first byte from `at` that needs a look, or `length`: printable ASCII
// and line feeds are passed 16 bytes a step where the vector unit allows.
std::size_t nextToLookAt(const unsigned char* bytes, std::size_t at, std::size_t length) noexcept
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i lineFeed = _mm_set1_epi8(static_cast<char>(LineFeed));
    for (; length - at >= 16; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        // Signed: bytes from 0x80 on are negative, below a space, as the controls are.
        const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del));
        const int mask = _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(v, lineFeed), odd));
        if (mask != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; at < length; ++at) {
        if (needsLook(bytes[at])) {
            return at;
        }
    }
    return length;
}

} // namespace

std::size_t FirstUnclearByte(const char* text, std::size_t length) noexcept
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while ((at = nextToLookAt(bytes, at, length)) < length) {
        const unsigned char byte = bytes[at];
        if (byte == CarriageReturn) {
            if (at + 1 == length || bytes[at + 1] == LineFeed) {
                ++at;
                continue;
            }
            return at;
        }
        if (byte < 0x80) {
            return at;  // another C0 control, or DEL
        }
        // A multibyte sequence: well formed and no C1 control, or the line is unclear.
        Kestrum::Utf8::CStepDecoder decoder;
        const std::size_t start = at;
        Kestrum::Utf8::TStep step = decoder.Feed(bytes[at++]);
        while (step == Kestrum::Utf8::U8_NeedMore && at < length) {
            step = decoder.Feed(bytes[at++]);
        }
        if (step != Kestrum::Utf8::U8_Done || decoder.Character() < 0xA0) {
            return start;
        }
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
