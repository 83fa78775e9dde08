// Standard input read from bytes in memory while the object lives: the
// stream itself is swapped, so getchar and fgets read the bytes, then meet
// the end of input. Also the fuzz input taken apart: bytes from its front
// (CByteReader), or words (wordsOf).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"

namespace TorvaneFuzz {

class CStdinFromBytes {
public:
    explicit CStdinFromBytes(std::string& input) : original(stdin)
    {
        stdin = input.empty() ? std::fopen("/dev/null", "r") : fmemopen(&input[0], input.size(), "r");
        FUZZ_CHECK(stdin != nullptr, "cannot open the input");
    }
    ~CStdinFromBytes()
    {
        std::fclose(stdin);
        stdin = original;
    }
    CStdinFromBytes(const CStdinFromBytes&) = delete;
    CStdinFromBytes& operator=(const CStdinFromBytes&) = delete;

private:
    FILE* original;
};

// Takes bytes from the front of the fuzz input; past its end every read gives 0.
class CByteReader {
public:
    CByteReader(const unsigned char* bytes, std::size_t count) : data(bytes), size(count) {}

    unsigned char Next() { return at < size ? data[at++] : 0; }
    int Int(int low, int high) { return low + static_cast<int>((Next() | (Next() << 8)) % (high - low + 1)); }
    std::string Rest()
    {
        const std::string rest(reinterpret_cast<const char*>(data) + at, size - at);
        at = size;
        return rest;
    }

private:
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
};

// The input as command-line words, split at its zero bytes.
inline std::vector<std::string> wordsOf(const unsigned char* data, std::size_t size)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    return words;
}

} // namespace TorvaneFuzz
