#include "sources/KeptBytes.h"

#include <cstdint>

#include "Kestrum/Utf8Step.h"

namespace Torvane {
namespace Command {
namespace {

constexpr std::uint32_t FirstKeptByte = 0xDC00;  // + the byte, 0x80 to 0xFF: U+DC80 to U+DCFF

void keepBytes(const unsigned char* from, const unsigned char* to, Kestrum::CUnicodeString& text)
{
    for (; from < to; ++from) {
        text += static_cast<wchar_t>(FirstKeptByte + *from);
    }
}

} // namespace

Kestrum::CUnicodeString DecodeKeepingBytes(const char* bytes, std::size_t count)
{
    using namespace Kestrum::Utf8;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + count;
    Kestrum::CUnicodeString text;
    CStepDecoder decoder;
    const unsigned char* start = p;  // the first byte of the character being decoded
    while (p < end) {
        switch (decoder.Feed(*p)) {
        case U8_NeedMore:
            ++p;
            continue;
        case U8_Done:
            text += static_cast<wchar_t>(decoder.Character());
            ++p;
            break;
        case U8_IllFormed:
            ++p;
            keepBytes(start, p, text);
            break;
        case U8_IllFormedBeforeByte:
            keepBytes(start, p, text);  // the byte starts anew
            break;
        }
        start = p;
    }
    if (decoder.Finish()) {
        keepBytes(start, end, text);  // cut short by the end
    }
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
