// The line that `torvane input` keeps: for any bytes and any --max, the line
// ends at the first line feed and nothing after it is taken; a CR before the
// line feed goes; what is kept is the direct model's decoding of the whole
// line, every byte of an ill-formed subsequence kept as U+DC00 + the byte, cut
// to --max characters, although only 4 bytes per character are kept of a
// long line; and no character is split.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sources/LineInput.h"
#include "FuzzCheck.h"
#include "Utf8Model.h"

namespace {

using namespace TorvaneFuzz;

// The model's decoding with the bytes of each ill-formed subsequence kept one
// character each, as the command keeps them to write them back.
std::vector<std::uint32_t> decodeKeepingBytes(const unsigned char* bytes, std::size_t count)
{
    std::vector<std::uint32_t> characters;
    walkUtf8(bytes, count, [&](std::uint32_t value) { characters.push_back(value); },
             [&](const unsigned char* start, std::size_t length) {
                 for (std::size_t i = 0; i < length; ++i) {
                     characters.push_back(0xDC00u | start[i]);
                 }
             });
    return characters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int maxCharacters = 1 + data[0] % 64;
    const unsigned char* bytes = data + 1;
    const std::size_t count = size - 1;

    Torvane::Command::CLineCollector collector(maxCharacters);
    std::size_t taken = 0;
    bool ended = false;
    while (taken < count && !ended) {
        ended = !collector.Add(static_cast<char>(bytes[taken]));
        ++taken;
    }
    std::size_t lineEnd = 0;
    while (lineEnd < count && bytes[lineEnd] != '\n') {
        ++lineEnd;
    }
    FUZZ_CHECK(taken == (lineEnd < count ? lineEnd + 1 : count), "the collector did not stop at the line feed");
    FUZZ_CHECK(collector.IsEmpty() == (count == 0), "IsEmpty after bytes");

    std::size_t contentEnd = lineEnd;
    if (contentEnd > 0 && bytes[contentEnd - 1] == '\r') {
        --contentEnd;
    }
    std::vector<std::uint32_t> expected = decodeKeepingBytes(bytes, contentEnd);
    if (expected.size() > static_cast<std::size_t>(maxCharacters)) {
        expected.resize(static_cast<std::size_t>(maxCharacters));
    }
    const Kestrum::CUnicodeString line = collector.Line();
    std::vector<std::uint32_t> got;
    for (int i = 0; i < line.Length(); ++i) {
        got.push_back(static_cast<std::uint32_t>(line[i]));
    }
    FUZZ_CHECK(got == expected, "the line of " + printable(std::string(reinterpret_cast<const char*>(bytes), count))
        + " with --max " + std::to_string(maxCharacters) + "\ngave     "
        + printableWide(got.data(), got.size()) + "\nexpected " + printableWide(expected.data(), expected.size()));
    return 0;
}
