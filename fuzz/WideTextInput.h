// Turns fuzz bytes into wide text that reaches the interesting characters
// often: a byte below 0x80 is that character (NUL, CR and LF among them); a
// byte from 0x80 on starts a 32-bit value taken from the next four bytes, any
// value at all (surrogates, beyond U+10FFFF, negative).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace TorvaneFuzz {

inline std::vector<wchar_t> wideTextFromBytes(const std::uint8_t* data, std::size_t size)
{
    std::vector<wchar_t> text;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t byte = data[at++];
        if (byte < 0x80) {
            text.push_back(static_cast<wchar_t>(byte));
            continue;
        }
        std::uint8_t valueBytes[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < 4 && at < size; ++i) {
            valueBytes[i] = data[at++];
        }
        std::uint32_t value;
        std::memcpy(&value, valueBytes, sizeof value);
        if (byte < 0xC0) {
            value %= 0x110000;  // half of them within the code space, so that real characters dominate
        }
        wchar_t character;
        std::memcpy(&character, &value, sizeof character);
        text.push_back(character);
    }
    return text;
}

} // namespace TorvaneFuzz
