// UTF-8 both ways.
//   Decoding: any bytes decode as the maximal-subpart model says, each
//   ill-formed subsequence to exactly one U+FFFD; well-formed input decodes
//   as the C library's iconv decodes it, and encoding gives the bytes back.
//   The step decoder fed a byte at a time, a refused byte fed again, gives
//   the same characters.
//   Encoding: any 32-bit values encode as the model says (U+FFFD for what is
//   not a scalar value), as iconv encodes the scalar values, and decode back.
// Buffers are sized exactly, so AddressSanitizer sees any access past them.

#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Kestrum/String.h"
#include "Utf8.h"
#include "Utf8Model.h"

namespace {

using namespace TorvaneFuzz;
namespace Utf8 = Kestrum::Utf8;

class CIconv {
public:
    CIconv(const char* to, const char* from) : descriptor(iconv_open(to, from))
    {
        FUZZ_CHECK(descriptor != reinterpret_cast<iconv_t>(-1), std::string("iconv_open ") + from + " -> " + to);
    }

    // Converts all of `input`; false when iconv rejects it.
    bool convert(const void* input, std::size_t inputBytes, std::string& output)
    {
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> in(static_cast<const char*>(input), static_cast<const char*>(input) + inputBytes);
        output.assign(inputBytes * 4 + 16, '\0');
        char* inPointer = in.data();
        std::size_t inLeft = in.size();
        char* outPointer = &output[0];
        std::size_t outLeft = output.size();
        const std::size_t result = iconv(descriptor, &inPointer, &inLeft, &outPointer, &outLeft);
        if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
            return false;
        }
        output.resize(output.size() - outLeft);
        return true;
    }

private:
    iconv_t descriptor;
};

// The bytes as native wide characters; a partial last character is dropped.
std::vector<wchar_t> widesFromBytes(const void* bytes, std::size_t count)
{
    std::vector<wchar_t> wides(count / sizeof(wchar_t));
    for (std::size_t i = 0; i < wides.size(); ++i) {
        std::memcpy(&wides[i], static_cast<const char*>(bytes) + i * sizeof(wchar_t), sizeof(wchar_t));
    }
    return wides;
}

std::vector<wchar_t> decodeWithCodec(const char* bytes, std::size_t count)
{
    const std::size_t length = Utf8::DecodedLength(bytes, count);
    std::vector<wchar_t> decoded(length);
    const wchar_t* end = Utf8::Decode(bytes, count, decoded.data());
    FUZZ_CHECK(end == decoded.data() + length, "Decode wrote another number of characters than DecodedLength gave");
    return decoded;
}

std::string encodeWithCodec(const wchar_t* text, std::size_t count)
{
    const std::size_t length = Utf8::EncodedLength(text, count);
    std::vector<char> encoded(length);
    const char* end = Utf8::Encode(text, count, encoded.data());
    FUZZ_CHECK(end == encoded.data() + length, "Encode wrote another number of bytes than EncodedLength gave");
    return std::string(encoded.begin(), encoded.end());
}

// The step decoder fed a byte at a time, as the key reader and the screen
// model feed it, a refused byte fed again: the same characters as the model's.
std::vector<std::uint32_t> decodeByteByByte(const unsigned char* data, std::size_t size)
{
    std::vector<std::uint32_t> characters;
    Utf8::CStepDecoder decoder;
    for (std::size_t i = 0; i < size;) {
        const bool pendingBefore = decoder.Pending();
        switch (decoder.Feed(data[i])) {
        case Utf8::U8_NeedMore:
            FUZZ_CHECK(decoder.Pending(), "more bytes wanted, none held");
            ++i;
            break;
        case Utf8::U8_Done:
            characters.push_back(decoder.Character());
            ++i;
            break;
        case Utf8::U8_IllFormed:
            FUZZ_CHECK(!pendingBefore, "a byte refused within a character was taken");
            characters.push_back(Utf8::ReplacementCharacter);
            ++i;
            break;
        case Utf8::U8_IllFormedBeforeByte:
            FUZZ_CHECK(pendingBefore, "a byte refused with nothing before it");
            characters.push_back(Utf8::ReplacementCharacter);
            break;  // fed again
        }
    }
    if (decoder.Finish()) {
        characters.push_back(Utf8::ReplacementCharacter);
    }
    FUZZ_CHECK(!decoder.Pending(), "bytes held after the end");
    return characters;
}

void checkDecoding(const unsigned char* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<char> exact(input.begin(), input.end());  // nothing readable after the last byte
    const std::vector<wchar_t> decoded = decodeWithCodec(exact.data(), exact.size());
    const CDecodedText expected = decodeUtf8(data, size);

    bool same = decoded.size() == expected.Characters.size();
    for (std::size_t i = 0; same && i < decoded.size(); ++i) {
        same = static_cast<std::uint32_t>(decoded[i]) == expected.Characters[i];
    }
    FUZZ_CHECK(same, "input " + printable(input) + "\ndecoded  " + printableWide(decoded.data(), decoded.size())
        + "\nexpected " + printableWide(expected.Characters.data(), expected.Characters.size()));
    FUZZ_CHECK(decodeByteByByte(data, size) == expected.Characters,
        "byte by byte, the step decoder differs for " + printable(input));

    // The string layer's conversion is the codec's.
    const Kestrum::CString narrow(input.data(), static_cast<int>(size));
    const Kestrum::CUnicodeString wide = narrow.CreateUnicodeString(Kestrum::CP_UTF8);
    FUZZ_CHECK(static_cast<std::size_t>(wide.Length()) == decoded.size()
            && std::equal(decoded.begin(), decoded.end(), wide.Ptr()),
        "CreateUnicodeString differs from the codec for " + printable(input));

    if (expected.IllFormedSubsequences != 0) {
        return;  // glibc's iconv is laxer than Unicode here (it takes F5 to F7 leads), so it is no judge
    }
    static CIconv toWide("WCHAR_T", "UTF-8");
    std::string fromIconv;
    FUZZ_CHECK(toWide.convert(data, size, fromIconv), "iconv rejects well-formed " + printable(input));
    const std::vector<wchar_t> iconvDecoded = widesFromBytes(fromIconv.data(), fromIconv.size());
    FUZZ_CHECK(fromIconv.size() % sizeof(wchar_t) == 0 && iconvDecoded == decoded,
        "decoder and iconv differ for " + printable(input));
    const std::string reencoded = encodeWithCodec(decoded.data(), decoded.size());
    FUZZ_CHECK(reencoded == input, "encoding does not give back " + printable(input) + " but " + printable(reencoded));
}

void checkEncoding(const unsigned char* data, std::size_t size)
{
    const std::vector<wchar_t> text = widesFromBytes(data, size);
    const std::string encoded = encodeWithCodec(text.data(), text.size());

    std::string expected;
    std::vector<wchar_t> scalars;
    for (wchar_t character : text) {
        const std::uint32_t value = static_cast<std::uint32_t>(character);
        appendUtf8(expected, value);
        scalars.push_back(isUnicodeScalar(value) ? character : static_cast<wchar_t>(ReplacementCharacter));
    }
    FUZZ_CHECK(encoded == expected, "text " + printableWide(text.data(), text.size()) + "\nencoded  "
        + printable(encoded) + "\nexpected " + printable(expected));

    static CIconv toUtf8("UTF-8", "WCHAR_T");
    std::string fromIconv;
    FUZZ_CHECK(toUtf8.convert(scalars.data(), scalars.size() * sizeof(wchar_t), fromIconv),
        "iconv rejects scalar values " + printableWide(scalars.data(), scalars.size()));
    FUZZ_CHECK(fromIconv == encoded, "encoder and iconv differ for " + printableWide(scalars.data(), scalars.size()));

    const std::vector<wchar_t> decoded = decodeWithCodec(encoded.data(), encoded.size());
    FUZZ_CHECK(decoded == scalars, "decoding the encoding does not give back " + printableWide(scalars.data(), scalars.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkDecoding(data, size);
    checkEncoding(data, size);
    return 0;
}
