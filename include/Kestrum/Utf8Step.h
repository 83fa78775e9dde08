/// \file
/// UTF-8 one character at a time: a decoder fed one byte at a time, for
/// readers that get bytes as they come (keys, a terminal's output), and the
/// encoding of one character. The framework's text conversions use the same two.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kestrum {
namespace Utf8 {

/// What decoders put in place of an ill-formed sequence.
constexpr std::uint32_t ReplacementCharacter = 0xFFFD;

/// What one byte did to the character being decoded.
enum TStep : int {
    U8_NeedMore = 0,          ///< the byte starts or continues a character that is not complete yet
    U8_Done,                  ///< the byte completed the character: CStepDecoder::Character()
    U8_IllFormed,             ///< the byte ended an ill-formed sequence and belongs to it: one U+FFFD
    U8_IllFormedBeforeByte,   ///< the bytes before it were an ill-formed sequence (one U+FFFD) and the
                              ///< byte was not taken: feed it again, and it is taken
};

/// Decodes UTF-8 one byte at a time, by the maximal-subpart rule: each maximal
/// ill-formed subsequence is one U+FFFD. Overlong forms, surrogates and values
/// above U+10FFFF are told as soon as their second byte shows them. A byte
/// below 0x80 is a character of its own when nothing is pending. After any
/// step but U8_NeedMore, the decoder is as new.
class CStepDecoder {
public:
    /// Takes the next byte (see TStep). U8_IllFormedBeforeByte is given only
    /// when bytes were pending, so the same byte fed again never gives it.
    TStep Feed(unsigned char byte) noexcept
    {
        if (remaining == 0) {
            return start(byte);
        }
        if (byte < low || byte > high) {
            remaining = 0;
            return U8_IllFormedBeforeByte;
        }
        value = (value << 6) | (byte & 0x3Fu);
        low = 0x80;
        high = 0xBF;
        return --remaining == 0 ? U8_Done : U8_NeedMore;
    }

    /// The character that the last U8_Done completed: a Unicode scalar value.
    std::uint32_t Character() const noexcept { return value; }

    /// True while the bytes of an unfinished character are held.
    bool Pending() const noexcept { return remaining != 0; }

    /// No more byte comes: true when bytes were pending, which are then one
    /// ill-formed sequence (one U+FFFD). The decoder is as new afterwards.
    bool Finish() noexcept
    {
        const bool pending = remaining != 0;
        remaining = 0;
        return pending;
    }

private:
    TStep start(unsigned char lead) noexcept
    {
        // The lead byte fixes the number of continuation bytes and the range
        // of the first one, which rules out overlong forms, surrogates and
        // values beyond U+10FFFF.
        low = 0x80;
        high = 0xBF;
        if (lead < 0x80) {
            value = lead;
            return U8_Done;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            remaining = 1;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            remaining = 2;
            value = lead & 0x0Fu;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            remaining = 3;
            value = lead & 0x07u;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return U8_IllFormed;  // a continuation byte, or a byte that starts no character
        }
        return U8_NeedMore;
    }

    std::uint32_t value = 0;
    std::uint8_t remaining = 0;  // continuation bytes still to come
    std::uint8_t low = 0x80;     // the range the next continuation byte must fall in
    std::uint8_t high = 0xBF;
};

/// Decodes `count` bytes as CStepDecoder does and gives each character to
/// `put` in order, U+FFFD for each ill-formed part (one cut short by the end
/// too). ASCII is taken without the decoder.
template <typename TPut>
void DecodeEach(const char* bytes, std::size_t count, TPut put)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + count;
    CStepDecoder decoder;
    while (p < end) {
        if (*p < 0x80) {
            put(static_cast<std::uint32_t>(*p++));
            continue;
        }
        TStep step = decoder.Feed(*p++);
        while (step == U8_NeedMore && p < end) {
            step = decoder.Feed(*p++);
        }
        if (step == U8_Done) {
            put(decoder.Character());
            continue;
        }
        if (step == U8_IllFormedBeforeByte) {
            --p;  // the byte that broke the character starts the next one
        }
        decoder.Finish();
        put(ReplacementCharacter);
    }
}

/// The most bytes EncodeOne writes.
constexpr std::size_t MaxEncodedLength = 4;

/// Bytes that EncodeOne writes for `character`: 1 to 4.
inline std::size_t EncodedLengthOne(std::uint32_t character) noexcept
{
    if (character < 0x80) {
        return 1;
    }
    if (character < 0x800) {
        return 2;
    }
    if (character < 0x10000 || (character > 0x10FFFF)) {
        return 3;  // above U+10FFFF: U+FFFD is written
    }
    return 4;
}

/// Writes the UTF-8 of `character` at `out` (room for MaxEncodedLength bytes)
/// and returns the end of what was written. A surrogate or a value above
/// U+10FFFF is written as U+FFFD.
inline char* EncodeOne(std::uint32_t character, char* out) noexcept
{
    if (character < 0x80) {
        *out++ = static_cast<char>(character);
        return out;
    }
    if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) {
        character = ReplacementCharacter;
    }
    if (character < 0x800) {
        *out++ = static_cast<char>(0xC0 | (character >> 6));
    } else if (character < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (character >> 12));
        *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (character >> 18));
        *out++ = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (character & 0x3F));
    return out;
}

} // namespace Utf8
} // namespace Kestrum
