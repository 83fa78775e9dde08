// Failure reporting for the fuzz targets: a broken property prints what broke
// and aborts, which libFuzzer records as a finding with the input that caused it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TorvaneFuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* condition, const std::string& details)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n%s\n", file, line, condition, details.c_str());
    std::abort();
}

// Bytes with everything outside printable ASCII as \xNN, for failure messages.
inline std::string printable(const std::string& bytes)
{
    std::string shown;
    for (unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown;
}

template <class TChar>
std::string printableWide(const TChar* text, std::size_t count)
{
    std::string shown;
    for (std::size_t i = 0; i < count; ++i) {
        char character[16];
        std::snprintf(character, sizeof character, "%sU+%04X", i == 0 ? "" : " ",
            static_cast<unsigned>(static_cast<std::uint32_t>(text[i])));
        shown += character;
    }
    return shown;
}

} // namespace TorvaneFuzz

#define FUZZ_CHECK(condition, details)                                          \
    do {                                                                        \
        if (!(condition)) {                                                     \
            ::TorvaneFuzz::fail(__FILE__, __LINE__, #condition, (details));    \
        }                                                                       \
    } while (false)
