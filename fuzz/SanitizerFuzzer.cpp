// The torvane command's text sanitizer: for any text, what it hands to the
// toolkit holds no control character but line feed and carriage return, no
// DEL and no C1 control; every other character survives in order; tabs are
// spaces up to the next multiple of 8 terminal columns; and the result is the
// direct model of caret notation ("^[", "^?", "M-^[") for what is taken out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sources/SafeText.h"
#include "FuzzCheck.h"
#include "Torvane/DisplayWidth.h"
#include "Utf8Model.h"
#include "WideTextInput.h"

namespace {

using namespace TorvaneFuzz;
using Kestrum::CUnicodeString;

bool isControl(std::uint32_t value)
{
    return value < 0x20 || value == 0x7F || (value >= 0x80 && value <= 0x9F);
}

std::wstring caretNotation(std::uint32_t control)
{
    return std::wstring(1, L'^') + static_cast<wchar_t>(control == 0x7F ? L'?' : control + 0x40);
}

std::wstring modelSafe(const std::vector<wchar_t>& text)
{
    std::wstring safe;
    long long column = 0;  // terminal columns since the last line start
    auto append = [&](const std::wstring& shown) {
        safe += shown;
        column += static_cast<long long>(shown.size());  // caret notation and spaces: one column each
    };
    for (wchar_t character : text) {
        const std::uint32_t value = static_cast<std::uint32_t>(character);
        if (value == '\n' || value == '\r') {
            safe += character;
            column = 0;
        } else if (value == '\t') {
            append(std::wstring(static_cast<std::size_t>(8 - column % 8), L' '));
        } else if (value < 0x20 || value == 0x7F) {
            append(caretNotation(value));
        } else if (value >= 0x80 && value <= 0x9F) {
            append(L"M-" + caretNotation(value - 0x80));
        } else {
            safe += character;
            column += Torvane::ConsoleTools::CharacterWidth(character);
        }
    }
    return safe;
}

void checkSafe(const std::vector<wchar_t>& text, const CUnicodeString& safe, const char* what)
{
    const std::wstring got(safe.Ptr(), static_cast<std::size_t>(safe.Length()));
    for (wchar_t character : got) {
        const std::uint32_t value = static_cast<std::uint32_t>(character);
        FUZZ_CHECK(!isControl(value) || value == '\n' || value == '\r',
            std::string(what) + " left a control character in " + printableWide(got.data(), got.size()));
    }
    // Every character that is no control survives, in order.
    std::size_t found = 0;
    for (wchar_t character : text) {
        if (!isControl(static_cast<std::uint32_t>(character)) || character == L'\n' || character == L'\r') {
            found = got.find(character, found);
            FUZZ_CHECK(found != std::wstring::npos, std::string(what) + " lost a character of "
                + printableWide(text.data(), text.size()));
            ++found;
        }
    }
    const std::wstring expected = modelSafe(text);
    FUZZ_CHECK(got == expected, std::string(what) + " of " + printableWide(text.data(), text.size()) + "\ngave     "
        + printableWide(got.data(), got.size()) + "\nexpected " + printableWide(expected.data(), expected.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<wchar_t> text = wideTextFromBytes(data, size);
    checkSafe(text, Torvane::Command::MakeSafeForTerminal(CUnicodeString(text.data(), static_cast<int>(text.size()))),
        "MakeSafeForTerminal");

    // Bytes from outside: decoded (ill-formed parts become U+FFFD) and then made safe.
    const CDecodedText decoded = decodeUtf8(data, size);
    const std::vector<wchar_t> decodedText(decoded.Characters.begin(), decoded.Characters.end());
    checkSafe(decodedText,
        Torvane::Command::DecodeSafeText(reinterpret_cast<const char*>(data), static_cast<int>(size)), "DecodeSafeText");
    return 0;
}
