#include "Utf8.h"

#include <cstdint>

namespace Kestrum {
namespace Utf8 {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) noexcept
{
    return byte >= low && byte <= high;
}

// Decodes one character at `p`: returns the bytes taken (at least 1) and sets
// `character`. An ill-formed start takes its maximal subpart and gives U+FFFD.
std::size_t decodeOne(const unsigned char* p, const unsigned char* end, wchar_t& character) noexcept
{
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        character = static_cast<wchar_t>(lead);
        return 1;
    }
    int continuations = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    std::uint32_t value = 0;
    if (inRange(lead, 0xC2, 0xDF)) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        continuations = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            secondLow = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            secondHigh = 0x9F;  // no surrogates
        }
    } else if (inRange(lead, 0xF0, 0xF4)) {
        continuations = 3;
        value = lead & 0x07;
        if (lead == 0xF0) {
            secondLow = 0x90;  // no overlong forms
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        character = ReplacementCharacter;
        return 1;
    }
    std::size_t taken = 1;
    for (int i = 0; i < continuations; ++i, ++taken) {
        const unsigned char low = i == 0 ? secondLow : 0x80;
        const unsigned char high = i == 0 ? secondHigh : 0xBF;
        if (p + taken >= end || !inRange(p[taken], low, high)) {
            character = ReplacementCharacter;
            return taken;
        }
        value = (value << 6) | (p[taken] & 0x3F);
    }
    character = static_cast<wchar_t>(value);
    return taken;
}

// Whether every value of `text` is below 0x80: one OR of all of them, which
// the compiler vectorises.
bool allAscii(const wchar_t* text, std::size_t count) noexcept
{
    std::uint32_t any = 0;
    for (std::size_t i = 0; i < count; ++i) {
        any |= static_cast<std::uint32_t>(text[i]);
    }
    return (any & ~0x7Fu) == 0;
}

// Characters that the ASCII copy takes at once: a block of a fixed size, whose
// test and copy the compiler vectorises.
constexpr std::size_t AsciiBlock = 16;

// One character's UTF-8 bytes at `out`; returns the end of them.
char* encodeOne(std::uint32_t value, char* out) noexcept
{
    if (value < 0x80) {
        *out++ = static_cast<char>(value);
        return out;
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        value = ReplacementCharacter;
    }
    if (value < 0x800) {
        *out++ = static_cast<char>(0xC0 | (value >> 6));
    } else if (value < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (value >> 12));
        *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (value >> 18));
        *out++ = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (value & 0x3F));
    return out;
}

} // namespace

std::size_t EncodedLength(const wchar_t* text, std::size_t count) noexcept
{
    // Most text is ASCII, one byte a character.
    if (allAscii(text, count)) {
        return count;
    }
    // Branch-free so that the compiler can vectorise it. The sum of a block is
    // counted in 32 bits, which the vectors hold four to a register, and
    // cannot overflow there.
    constexpr std::size_t Block = std::size_t{1} << 28;
    std::size_t length = 0;
    for (std::size_t start = 0; start < count; start += Block) {
        const std::size_t end = count - start < Block ? count : start + Block;
        std::uint32_t blockLength = 0;
        for (std::size_t i = start; i < end; ++i) {
            const std::uint32_t value = static_cast<std::uint32_t>(text[i]);
            blockLength += 1u + (value >= 0x80u) + (value >= 0x800u) + (value - 0x10000u <= 0xFFFFFu);
        }
        length += blockLength;
    }
    return length;
}

char* Encode(const wchar_t* text, std::size_t count, char* out) noexcept
{
    // Block by block: an ASCII block is copied at once, any other is encoded
    // a character at a time, so each character is looked at once or twice.
    for (std::size_t i = 0; i < count;) {
        const std::size_t block = count - i < AsciiBlock ? count - i : AsciiBlock;
        if (block == AsciiBlock && allAscii(text + i, AsciiBlock)) {
            for (std::size_t j = 0; j < AsciiBlock; ++j) {
                out[j] = static_cast<char>(text[i + j]);
            }
            out += AsciiBlock;
            i += AsciiBlock;
            continue;
        }
        for (const std::size_t blockEnd = i + block; i < blockEnd; ++i) {
            out = encodeOne(static_cast<std::uint32_t>(text[i]), out);
        }
    }
    return out;
}

std::size_t DecodedLength(const char* bytes, std::size_t count) noexcept
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + count;
    std::size_t length = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
        } else {
            wchar_t ignored;
            p += decodeOne(p, end, ignored);
        }
        ++length;
    }
    return length;
}

wchar_t* Decode(const char* bytes, std::size_t count, wchar_t* out) noexcept
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + count;
    while (p < end) {
        if (*p < 0x80) {
            *out++ = static_cast<wchar_t>(*p++);
        } else {
            p += decodeOne(p, end, *out++);
        }
    }
    return out;
}

} // namespace Utf8
} // namespace Kestrum
