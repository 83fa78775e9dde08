#include "Utf8.h"

#include <cstdint>

namespace Kestrum {
namespace Utf8 {
namespace {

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
            out = EncodeOne(static_cast<std::uint32_t>(text[i]), out);
        }
    }
    return out;
}

std::size_t DecodedLength(const char* bytes, std::size_t count) noexcept
{
    std::size_t length = 0;
    DecodeEach(bytes, count, [&length](std::uint32_t) { ++length; });
    return length;
}

wchar_t* Decode(const char* bytes, std::size_t count, wchar_t* out) noexcept
{
    DecodeEach(bytes, count, [&out](std::uint32_t character) { *out++ = static_cast<wchar_t>(character); });
    return out;
}

} // namespace Utf8
} // namespace Kestrum
