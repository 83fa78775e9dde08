#include "sources/KeptBytes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Kestrum/Utf8Step.h"
#include "sources/LocaleCharset.h"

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

bool isKeptByte(std::uint32_t character)
{
    return character >= FirstKeptByte + 0x80 && character <= FirstKeptByte + 0xFF;
}

void checkLength(std::size_t count)
{
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("text too long to decode");
    }
}

// A character of the set is kept as the character only when it encodes back
// to the same bytes; otherwise its bytes are kept, so the result is the bytes given.
Kestrum::CUnicodeString decodeCharsetKeepingBytes(
    ConsoleTools::CCharsetConverter& charset, const char* bytes, std::size_t count)
{
    checkLength(count);
    Kestrum::CUnicodeString text;
    wchar_t* const first = text.GetBufferSetLength(static_cast<int>(count));
    wchar_t* out = first;
    std::size_t at = 0;
    while (at < count) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            *out++ = static_cast<wchar_t>(byte);
            ++at;
            continue;
        }
        std::uint32_t character = 0;
        std::size_t used = 1;
        char again[ConsoleTools::CCharsetConverter::MaxEncodedLength];
        if (charset.DecodeOne(bytes + at, count - at, character, used) == ConsoleTools::CCharsetConverter::CD_Character
            && charset.EncodeOne(character, again) == used && std::equal(again, again + used, bytes + at)) {
            *out++ = static_cast<wchar_t>(character);
            at += used;
            continue;
        }
        *out++ = static_cast<wchar_t>(FirstKeptByte + byte);
        ++at;
    }
    text.ReleaseBuffer(static_cast<int>(out - first));
    return text;
}

// `text` with each kept byte as itself and every other character as
// `appendEncoded(character, bytes)` appends it.
template <class TAppendEncoded>
std::string encodeKeepingBytesBy(const Kestrum::CUnicodeString& text, TAppendEncoded&& appendEncoded)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.Length()));
    for (int i = 0; i < text.Length(); ++i) {
        const std::uint32_t character = static_cast<std::uint32_t>(text[i]);
        if (isKeptByte(character)) {
            bytes += static_cast<char>(character - FirstKeptByte);
            continue;
        }
        appendEncoded(character, bytes);
    }
    return bytes;
}

std::string encodeCharsetKeepingBytes(ConsoleTools::CCharsetConverter& charset, const Kestrum::CUnicodeString& text)
{
    char encoded[ConsoleTools::CCharsetConverter::MaxEncodedLength];
    return encodeKeepingBytesBy(text, [&](std::uint32_t character, std::string& bytes) {
        const std::size_t length = charset.EncodeOne(character, encoded);
        if (length == 0) {
            bytes += '?';  // typed, and not in the locale's set
        } else {
            bytes.append(encoded, length);
        }
    });
}

} // namespace

Kestrum::CUnicodeString DecodeKeepingBytes(const char* bytes, std::size_t count)
{
    using namespace Kestrum::Utf8;
    if (ConsoleTools::CCharsetConverter* charset = LocaleCharset()) {
        return decodeCharsetKeepingBytes(*charset, bytes, count);
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + count;
    checkLength(count);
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
    ConsoleTools::CCharsetConverter* charset = LocaleCharset();
    return charset != nullptr ? encodeCharsetKeepingBytes(*charset, text) : EncodeUtf8KeepingBytes(text);
}

std::string EncodeUtf8KeepingBytes(const Kestrum::CUnicodeString& text)
{
    char encoded[Kestrum::Utf8::MaxEncodedLength];
    return encodeKeepingBytesBy(text, [&](std::uint32_t character, std::string& bytes) {
        bytes.append(encoded, Kestrum::Utf8::EncodeOne(character, encoded));
    });
}

} // namespace Command
} // namespace Torvane
