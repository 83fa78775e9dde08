// Write: for any wide text and either addNewLine, the bytes on standard
// output are the text with CR LF appended when asked, cut at its first NUL,
// with a carriage return before every line feed that does not follow one,
// in UTF-8. The caller's string is neither changed nor kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "StdoutCapture.h"
#include "StringTestAccess.h"
#include "Torvane/ConsoleTools.h"
#include "Utf8Model.h"
#include "WideTextInput.h"

namespace {

using namespace TorvaneFuzz;

std::string expectedBytes(const std::vector<wchar_t>& text, bool addNewLine)
{
    std::vector<std::uint32_t> copy(text.begin(), text.end());
    if (addNewLine) {
        copy.push_back('\r');
        copy.push_back('\n');
    }
    std::string bytes;
    for (std::size_t i = 0; i < copy.size() && copy[i] != 0; ++i) {
        if (copy[i] == '\n' && (i == 0 || copy[i - 1] != '\r')) {
            bytes += '\r';
        }
        appendUtf8(bytes, copy[i]);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool addNewLine = (data[0] & 1) != 0;
    const std::vector<wchar_t> characters = wideTextFromBytes(data + 1, size - 1);
    const Torvane::ConsoleTools::CUnicodeString text(characters.data(), static_cast<int>(characters.size()));
    const Torvane::ConsoleTools::CUnicodeString callersCopy = text;
    const int shareCountBefore = Kestrum::ShareCount(text);

    const std::string written = captureStdout([&] { Torvane::ConsoleTools::Write(text, addNewLine); });

    const std::string expected = expectedBytes(characters, addNewLine);
    FUZZ_CHECK(written == expected, std::string("addNewLine ") + (addNewLine ? "true" : "false") + "\ntext     "
        + printableWide(characters.data(), characters.size()) + "\nwritten  " + printable(written)
        + "\nexpected " + printable(expected));
    FUZZ_CHECK(text.Ptr() == callersCopy.Ptr() && Kestrum::ShareCount(text) == shareCountBefore,
        "Write changed or kept the caller's string");
    return 0;
}
