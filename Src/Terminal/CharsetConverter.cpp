// One character at a time through iconv, between a locale's character set
// and Unicode. iconv is asked for one character per call so that each bad or
// missing character is told apart from its neighbours; the callers take
// ASCII themselves, which is most of what passes.

#include "Torvane/TerminalCharset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>

#include "Kestrum/Utf8Step.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const iconv_t NoConversion = reinterpret_cast<iconv_t>(-1);

iconv_t descriptor(void* handle)
{
    return static_cast<iconv_t>(handle);
}

// Little-endian UTF-32 has no byte-order mark and a fixed four bytes a character.
constexpr const char* Utf32 = "UTF-32LE";

std::uint32_t fromLittleEndian(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool isScalarValue(std::uint32_t character)
{
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

} // namespace

std::string EnvironmentCodeset()
{
    // The program's own LC_CTYPE stays as it is: numbers and character
    // classes keep the C locale's rules wherever the program relies on them.
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (environment == static_cast<locale_t>(0)) {
        return "ANSI_X3.4-1968";
    }
    const char* codeset = nl_langinfo_l(CODESET, environment);
    const std::string name = codeset != nullptr ? codeset : "ANSI_X3.4-1968";
    freelocale(environment);
    return name;
}

CCharsetConverter::CCharsetConverter(const char* codeset) noexcept
    : toUnicode(NoConversion), fromUnicode(NoConversion)
{
    if (codeset == nullptr || *codeset == '\0') {
        return;
    }
    toUnicode = iconv_open(Utf32, codeset);
    fromUnicode = iconv_open(codeset, "UTF-8");
    if (descriptor(toUnicode) != NoConversion && descriptor(fromUnicode) != NoConversion) {
        return;
    }
    // Both ways or neither.
    for (void** handle : {&toUnicode, &fromUnicode}) {
        if (descriptor(*handle) != NoConversion) {
            iconv_close(descriptor(*handle));
        }
        *handle = NoConversion;
    }
}

CCharsetConverter::~CCharsetConverter()
{
    if (descriptor(toUnicode) != NoConversion) {
        iconv_close(descriptor(toUnicode));
    }
    if (descriptor(fromUnicode) != NoConversion) {
        iconv_close(descriptor(fromUnicode));
    }
}

bool CCharsetConverter::Usable() const noexcept
{
    return descriptor(toUnicode) != NoConversion;
}

CCharsetConverter::TDecoded CCharsetConverter::DecodeOne(
    const char* bytes, std::size_t count, std::uint32_t& character, std::size_t& used) noexcept
{
    used = 1;
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80 || !Usable()) {
        character = first < 0x80 ? first : Kestrum::Utf8::ReplacementCharacter;
        return first < 0x80 ? CD_Character : CD_Invalid;
    }
    // A byte that is a character alone is that character whatever follows:
    // the sets of locales are prefix-free.
    CDecoded& known = decoded[first - 0x80];
    if (known.Known == 0) {
        std::uint32_t alone = 0;
        std::size_t aloneUsed = 0;
        known.Single = decodeWithIconv(bytes, 1, alone, aloneUsed) == CD_Character;
        known.Character = alone;
        known.Known = 1;
    }
    if (known.Single) {
        character = known.Character;
        return CD_Character;
    }
    return decodeWithIconv(bytes, count, character, used);
}

CCharsetConverter::TDecoded CCharsetConverter::decodeWithIconv(
    const char* bytes, std::size_t count, std::uint32_t& character, std::size_t& used) noexcept
{
    used = 1;
    // Room for exactly one character: iconv stops after the first.
    unsigned char decoded[4];
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = count;
    char* out = reinterpret_cast<char*>(decoded);
    std::size_t outLeft = sizeof decoded;
    const std::size_t result = iconv(descriptor(toUnicode), &in, &inLeft, &out, &outLeft);
    const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
    iconv(descriptor(toUnicode), nullptr, nullptr, nullptr, nullptr);  // no shift state carried over
    if (outLeft == 0) {
        character = fromLittleEndian(decoded);
        used = count - inLeft;
        return isScalarValue(character) && used > 0 ? CD_Character : CD_Invalid;
    }
    if (error == EINVAL) {
        return CD_Unfinished;
    }
    // A bad byte, or one that makes no character of its own (a shift
    // sequence, or two characters that do not fit): the first byte is bad.
    character = Kestrum::Utf8::ReplacementCharacter;
    return CD_Invalid;
}

std::size_t CCharsetConverter::EncodeOne(std::uint32_t character, char* out) noexcept
{
    if (character < 0x80) {
        *out = static_cast<char>(character);
        return 1;
    }
    if (!Usable() || !isScalarValue(character)) {
        return 0;
    }
    if (character < CachedCharacters) {
        CEncoded& known = encoded[character];
        if (known.Known == 0) {
            char bytes[MaxEncodedLength];
            const std::size_t length = encodeWithIconv(character, bytes);
            if (length > sizeof known.Bytes) {
                std::copy(bytes, bytes + length, out);  // too long to keep
                return length;
            }
            known.Length = static_cast<std::uint8_t>(length);
            std::copy(bytes, bytes + length, known.Bytes);
            known.Known = 1;
        }
        std::copy(known.Bytes, known.Bytes + known.Length, out);
        return known.Length;
    }
    return encodeWithIconv(character, out);
}

std::size_t CCharsetConverter::encodeWithIconv(std::uint32_t character, char* out) noexcept
{
    char utf8[Kestrum::Utf8::MaxEncodedLength];
    char* in = utf8;
    std::size_t inLeft = static_cast<std::size_t>(Kestrum::Utf8::EncodeOne(character, utf8) - utf8);
    char* written = out;
    std::size_t outLeft = MaxEncodedLength;
    const std::size_t result = iconv(descriptor(fromUnicode), &in, &inLeft, &written, &outLeft);
    // The shift back to the initial state, for a set that has one.
    const std::size_t reset = iconv(descriptor(fromUnicode), nullptr, nullptr, &written, &outLeft);
    if (result == static_cast<std::size_t>(-1) || reset == static_cast<std::size_t>(-1) || inLeft != 0) {
        iconv(descriptor(fromUnicode), nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    // glibc counts a character it replaced (no exact match) as irreversible.
    if (result != 0) {
        return 0;
    }
    return static_cast<std::size_t>(written - out);
}

} // namespace ConsoleTools
} // namespace Torvane
