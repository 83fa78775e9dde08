// A deliberately plain UTF-8 model for the fuzz targets to check the
// framework's codec against: the table of well-formed byte sequences, read
// row by row, with no shared code or shortcuts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TorvaneFuzz {

constexpr std::uint32_t ReplacementCharacter = 0xFFFD;

struct CByteRange {
    unsigned char Low;
    unsigned char High;
};

// One row of the table of well-formed UTF-8 byte sequences: the ranges its
// bytes must lie in, first byte first.
struct CWellFormedRow {
    std::vector<CByteRange> Bytes;
};

inline const std::vector<CWellFormedRow>& wellFormedRows()
{
    static const std::vector<CWellFormedRow> rows = {
        {{{0x00, 0x7F}}},
        {{{0xC2, 0xDF}, {0x80, 0xBF}}},
        {{{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}},
        {{{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}},
        {{{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}},
        {{{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}},
        {{{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
        {{{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
        {{{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
    };
    return rows;
}

// How many bytes from `at` match the start of `row`.
inline std::size_t matchingPrefix(const CWellFormedRow& row, const unsigned char* bytes, std::size_t at,
    std::size_t count)
{
    std::size_t matched = 0;
    while (matched < row.Bytes.size() && at + matched < count) {
        const unsigned char byte = bytes[at + matched];
        if (byte < row.Bytes[matched].Low || byte > row.Bytes[matched].High) {
            break;
        }
        ++matched;
    }
    return matched;
}

// The scalar value of a complete sequence of `length` bytes.
inline std::uint32_t sequenceValue(const unsigned char* sequence, std::size_t length)
{
    static const unsigned leadPayload[] = {0, 0x80, 0x20, 0x10, 0x08};
    std::uint32_t value = sequence[0] % leadPayload[length];
    for (std::size_t i = 1; i < length; ++i) {
        value = value * 64 + (sequence[i] - 0x80u);
    }
    return value;
}

struct CDecodedText {
    std::vector<std::uint32_t> Characters;
    std::size_t IllFormedSubsequences = 0;
};

// Walks `bytes` by the maximal-subpart rule: each well-formed sequence goes
// to onCharacter(value); where no row matches completely, the longest
// matching start of a row (at least one byte) is one ill-formed subsequence,
// which goes to onIllFormed(start, length).
template <class TOnCharacter, class TOnIllFormed>
inline void walkUtf8(const unsigned char* bytes, std::size_t count, TOnCharacter&& onCharacter,
                     TOnIllFormed&& onIllFormed)
{
    std::size_t at = 0;
    while (at < count) {
        std::size_t longest = 0;
        bool complete = false;
        for (const CWellFormedRow& row : wellFormedRows()) {
            const std::size_t matched = matchingPrefix(row, bytes, at, count);
            if (matched == row.Bytes.size()) {
                complete = true;
                longest = matched;
                break;
            }
            if (matched > longest) {
                longest = matched;
            }
        }
        if (complete) {
            onCharacter(sequenceValue(bytes + at, longest));
        } else {
            longest = longest == 0 ? 1 : longest;
            onIllFormed(bytes + at, longest);
        }
        at += longest;
    }
}

// Decodes with each ill-formed subsequence as one U+FFFD.
inline CDecodedText decodeUtf8(const unsigned char* bytes, std::size_t count)
{
    CDecodedText decoded;
    walkUtf8(bytes, count, [&](std::uint32_t value) { decoded.Characters.push_back(value); },
             [&](const unsigned char*, std::size_t) {
                 decoded.Characters.push_back(ReplacementCharacter);
                 ++decoded.IllFormedSubsequences;
             });
    return decoded;
}

inline bool isUnicodeScalar(std::uint32_t value)
{
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// Encodes one character; what is not a Unicode scalar value becomes U+FFFD.
inline void appendUtf8(std::string& out, std::uint32_t value)
{
    if (!isUnicodeScalar(value)) {
        value = ReplacementCharacter;
    }
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 + value / 64);
        out += static_cast<char>(0x80 + value % 64);
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 + value / 4096);
        out += static_cast<char>(0x80 + value / 64 % 64);
        out += static_cast<char>(0x80 + value % 64);
    } else {
        out += static_cast<char>(0xF0 + value / 262144);
        out += static_cast<char>(0x80 + value / 4096 % 64);
        out += static_cast<char>(0x80 + value / 64 % 64);
        out += static_cast<char>(0x80 + value % 64);
    }
}

} // namespace TorvaneFuzz
