#include "sources/KeptBytes.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Kestrum/Utf8Step.h"

namespace Torvane {
namespace Command {
namespace {

constexpr std::uint32_t FirstKeptByte = 0xDC00;  // + the byte, 0x80 to 0xFF: U+DC80 to U+DCFF

wchar_t* keepBytes(const unsigned char* from, const unsigned char* to, wchar_t* out)
{
    for (; from < to; ++from) {
        *out++ = static_cast<wchar_t>(FirstKeptByte + *from);
    }
    return out;
}

} // namespace

Kestrum::CUnicodeString DecodeKeepingBytes(const char* bytes, std::size_t count)
{
    using namespace Kestrum::Utf8;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + count;
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("text too long to decode");
    }
    Kestrum::CUnicodeString text;
    // Every byte gives at most one character: written in place, not appended
    // one by one (a million-line items file is mostly such bytes).
    wchar_t* const first = text.GetBufferSetLength(static_cast<int>(count));
    wchar_t* out = first;
    CStepDecoder decoder;
    const unsigned char* start = p;  // the first byte of the character being decoded
    while (p < end) {
        if (p == start && *p < 0x80) {
            *out++ = static_cast<wchar_t>(*p++);  // between characters the decoder is as new
            start = p;
            continue;
        }
        switch (decoder.Feed(*p)) {
        case U8_NeedMore:
            ++p;
            continue;
        case U8_Done:
            *out++ = static_cast<wchar_t>(decoder.Character());
            ++p;
            break;
        case U8_IllFormed:
            ++p;
            out = keepBytes(start, p, out);
            break;
        case U8_IllFormedBeforeByte:
            out = keepBytes(start, p, out);  // the byte starts anew
            break;
        }
        start = p;
    }
    if (decoder.Finish()) {
        out = keepBytes(start, end, out);  // cut short by the end
    }
    text.ReleaseBuffer(static_cast<int>(out - first));
    return text;
}

std::string EncodeKeepingBytes(const Kestrum::CUnicodeString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.Length()));
    char encoded[Kestrum::Utf8::MaxEncodedLength];
    for (int i = 0; i < text.Length(); ++i) {
        const std::uint32_t character = static_cast<std::uint32_t>(text[i]);
        if (character >= FirstKeptByte + 0x80 && character <= FirstKeptByte + 0xFF) {
            bytes += static_cast<char>(character - FirstKeptByte);
            continue;
        }
        bytes.append(encoded, Kestrum::Utf8::EncodeOne(character, encoded));
    }
    return bytes;
}

} // namespace Command
} // namespace Torvane
