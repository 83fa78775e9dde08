// The kept-bytes decoding of the command's keys and lines, for any bytes:
//   - encoding the decoded text gives the bytes back, whatever they were;
//   - every code point is a Unicode scalar value or a kept byte (U+DC80 to
//     U+DCFF), never another surrogate;
//   - well-formed UTF-8 decodes as the framework's decoder has it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Kestrum/Utf8Step.h"
#include "sources/KeptBytes.h"

using namespace TorvaneFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Kestrum::CUnicodeString text = Torvane::Command::DecodeKeepingBytes(bytes.data(), bytes.size());
    FUZZ_CHECK(Torvane::Command::EncodeKeepingBytes(text) == bytes, "not given back: " + printable(bytes));
    bool anyKept = false;
    for (int i = 0; i < text.Length(); ++i) {
        const std::uint32_t value = static_cast<std::uint32_t>(text[i]);
        const bool kept = value >= 0xDC80 && value <= 0xDCFF;
        anyKept = anyKept || kept;
        FUZZ_CHECK(kept || ((value < 0xD800 || value > 0xDFFF) && value <= 0x10FFFF),
            "U+" + std::to_string(value) + " from " + printable(bytes));
    }
    if (!anyKept) {
        std::vector<std::uint32_t> expected;
        Kestrum::Utf8::DecodeEach(bytes.data(), bytes.size(), [&](std::uint32_t c) { expected.push_back(c); });
        bool same = expected.size() == static_cast<std::size_t>(text.Length());
        for (std::size_t i = 0; same && i < expected.size(); ++i) {
            same = expected[i] == static_cast<std::uint32_t>(text[static_cast<int>(i)]);
        }
        FUZZ_CHECK(same, "well-formed UTF-8 decoded otherwise: " + printable(bytes));
    }
    return 0;
}
