// The terminal's character set at its edge, for any bytes in any of a few
// sets (the first byte chooses the set, the second where the bytes are cut):
//   - the text side gives well-formed UTF-8, the same however the bytes are
//     cut between reads, ASCII where nothing is pending as it is; the keys'
//     side the same, but for an X10 mouse report's bytes;
//   - the screen's side gives no byte from 0x80 to 0x9F in a single-byte
//     ISO-8859 set, ASCII as it is, and the same however the UTF-8 is cut;
//   - in Latin-1 it writes one byte per character of Latin-1 and per
//     ill-formed part, and as many "?" as the columns of any other character;
//   - Latin-1 bytes decoded and written back are the same bytes, but for the
//     C1 controls, which come back as "?".

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Kestrum/Utf8Step.h"
#include "TerminalCharset.h"
#include "Torvane/DisplayWidth.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

struct CSet {
    const char* Name;
    bool SingleByteIso8859;
};

const CSet sets[] = {{"ISO-8859-1", true}, {"ISO-8859-15", true}, {"KOI8-R", false}, {"EUC-JP", false},
    {"GB18030", false}, {"BIG5", false}, {"SHIFT_JIS", false}};

bool wellFormedUtf8(const std::string& bytes)
{
    Kestrum::Utf8::CStepDecoder decoder;
    for (const char byte : bytes) {
        const Kestrum::Utf8::TStep step = decoder.Feed(static_cast<unsigned char>(byte));
        if (step == Kestrum::Utf8::U8_IllFormed || step == Kestrum::Utf8::U8_IllFormedBeforeByte) {
            return false;
        }
    }
    return !decoder.Pending();
}

// Feeds `bytes` cut at every `step` bytes (all at once for 0), then finishes.
template <class TConverter>
std::string converted(CCharsetConverter& charset, const std::string& bytes, std::size_t step)
{
    TConverter converter(charset);
    std::string out;
    if (step == 0) {
        converter.Feed(bytes.data(), bytes.size(), out);
    } else {
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            converter.Feed(bytes.data() + at, std::min(step, bytes.size() - at), out);
        }
    }
    converter.Finish(out);
    return out;
}

// What a Latin-1 terminal is written for `utf8`, by the rule itself.
std::size_t latin1Length(const std::string& utf8)
{
    std::size_t length = 0;
    Kestrum::Utf8::DecodeEach(utf8.data(), utf8.size(), [&length](std::uint32_t character) {
        if (character < 0x100) {
            ++length;  // a character of Latin-1, "?" for a C1 control or an ill-formed part (U+FFFD is not)
        } else if (character == Kestrum::Utf8::ReplacementCharacter) {
            ++length;
        } else {
            length += static_cast<std::size_t>(CharacterWidth(static_cast<wchar_t>(character)));
        }
    });
    return length;
}

void checkKeys(CCharsetConverter& charset, const std::string& bytes, std::size_t step)
{
    const std::string whole = converted<CCharsetStreamDecoder>(charset, bytes, 0);
    FUZZ_CHECK(wellFormedUtf8(whole), printable(bytes) + " gave " + printable(whole));
    const std::string cut = converted<CCharsetStreamDecoder>(charset, bytes, step);
    FUZZ_CHECK(cut == whole, printable(bytes) + " cut every " + std::to_string(step) + ": " + printable(cut)
            + " against " + printable(whole));
}

// The keys' bytes: the same however cut, and an X10 report's three bytes as
// they came; outside reports, what the text decoder gives.
void checkKeyBytes(CCharsetConverter& charset, const std::string& bytes, std::size_t step)
{
    const std::string whole = converted<CTerminalKeyBytesDecoder>(charset, bytes, 0);
    const std::string cut = converted<CTerminalKeyBytesDecoder>(charset, bytes, step);
    FUZZ_CHECK(cut == whole, printable(bytes) + " cut every " + std::to_string(step));
    if (bytes.find("\x1b[M") == std::string::npos) {
        FUZZ_CHECK(whole == converted<CCharsetStreamDecoder>(charset, bytes, 0), printable(bytes));
    }
}

void checkScreen(CCharsetConverter& charset, const CSet& set, const std::string& utf8, std::size_t step)
{
    const std::string whole = converted<CTerminalOutputEncoder>(charset, utf8, 0);
    const std::string cut = converted<CTerminalOutputEncoder>(charset, utf8, step);
    FUZZ_CHECK(cut == whole, printable(utf8) + " cut every " + std::to_string(step));
    if (set.SingleByteIso8859) {
        for (const char byte : whole) {
            const unsigned char value = static_cast<unsigned char>(byte);
            FUZZ_CHECK(value < 0x80 || value >= 0xA0, printable(utf8) + " wrote a C1 byte: " + printable(whole));
        }
    }
    if (std::string(set.Name) == "ISO-8859-1") {
        FUZZ_CHECK(whole.size() == latin1Length(utf8), printable(utf8) + " wrote " + printable(whole));
    }
}

void checkLatin1RoundTrip(CCharsetConverter& latin1, const std::string& bytes)
{
    const std::string utf8 = converted<CCharsetStreamDecoder>(latin1, bytes, 0);
    const std::string back = converted<CTerminalOutputEncoder>(latin1, utf8, 0);
    std::string expected = bytes;
    for (char& byte : expected) {
        const unsigned char value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value < 0xA0) {
            byte = '?';
        }
    }
    FUZZ_CHECK(back == expected, printable(bytes) + " came back as " + printable(back));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const CSet& set = sets[data[0] % (sizeof sets / sizeof sets[0])];
    const std::size_t step = 1 + data[1] % 7;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    static CCharsetConverter* converters[sizeof sets / sizeof sets[0]] = {};
    CCharsetConverter*& charset = converters[&set - sets];
    if (charset == nullptr) {
        charset = new CCharsetConverter(set.Name);  // kept: iconv_open is the slow part
    }
    FUZZ_CHECK(charset->Usable(), std::string("iconv knows no ") + set.Name);
    checkKeys(*charset, bytes, step);
    checkKeyBytes(*charset, bytes, step);
    checkScreen(*charset, set, bytes, step);
    if (std::string(set.Name) == "ISO-8859-1") {
        checkLatin1RoundTrip(*charset, bytes);
    }
    return 0;
}
