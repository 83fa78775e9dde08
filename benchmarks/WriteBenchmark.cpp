// Write of about a megabyte of mixed text against a loop that only encodes
// UTF-8 into a buffer and writes it once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Torvane/ConsoleTools.h"

namespace {

// Counted in wchar_t elements, not in encoded bytes.
constexpr int TextLength = 1000000;

// Lines of ASCII with Latin, Greek and CJK letters and an emoji among them.
const Kestrum::CUnicodeString& mixedText()
{
    // Built on the first call and shared from then on; both benchmarks fetch it before their
    // loops, so building it is not timed.
    static const Kestrum::CUnicodeString text = [] {
        const wchar_t pattern[] = L"Gr\u00fc\u00dfe, \u03ba\u03cc\u03c3\u03bc\u03b5 \u4e16\u754c \U0001F600 plain ascii words here\n";
        // Leaves out the terminating NUL, which would otherwise recur inside the text.
        const int patternLength = static_cast<int>(sizeof(pattern) / sizeof(pattern[0])) - 1;
        Kestrum::CUnicodeString built;
        wchar_t* out = built.GetBufferSetLength(TextLength);
        for (int i = 0; i < TextLength; ++i) {
            // With a 32-bit wchar_t the pattern has 41 characters: 24390 whole copies fill 999990,
            // and the text ends 10 characters into another, without a line feed.
            out[i] = pattern[i % patternLength];
        }
        return built;
    }();
    return text;
}

// The buffer needs room for four bytes per character, since nothing here checks its end.
void encodeAndWriteOnce(const Kestrum::CUnicodeString& text, std::vector<char>& buffer)
{
    char* out = buffer.data();
    for (int i = 0; i < text.Length(); ++i) {
        // Each element is taken as a whole code point; surrogate pairs are not joined.
        const unsigned c = static_cast<unsigned>(text.Ptr()[i]);
        // The ranges pick one to four bytes: U+00FC falls in the second and gives C3 BC.
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    std::fwrite(buffer.data(), 1, static_cast<std::size_t>(out - buffer.data()), stdout);
}

void BM_WriteMixedText(benchmark::State& state)
{
    const Kestrum::CUnicodeString& text = mixedText();
    for (auto _ : state) {
        Torvane::ConsoleTools::Write(text, false);
    }
    state.SetBytesProcessed(state.iterations() * TextLength);
}

void BM_WriteReferenceEncodeOnce(benchmark::State& state)
{
    const Kestrum::CUnicodeString& text = mixedText();
    // Sized for the longest encoding and allocated once, outside the timed loop.
    std::vector<char> buffer(static_cast<std::size_t>(TextLength) * 4);
    for (auto _ : state) {
        encodeAndWriteOnce(text, buffer);
    }
    // The same count as in BM_WriteMixedText, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * TextLength);
}

BENCHMARK(BM_WriteMixedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReferenceEncodeOnce)->Unit(benchmark::kMillisecond);

} // namespace
