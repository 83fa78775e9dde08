// The output window's line splitting, for any bytes cut into any chunks:
//   - the lines are the same however the bytes are cut (UTF-8 sequences and
//     CR LF split between chunks included);
//   - at most the kept lines plus the one being written, none longer than
//     the longest line, none holding a control character;
//   - the complete lines counted are the line feeds seen.
// Input: kept-lines byte, longest-line byte, then chunks, each a length byte
// and that many bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "OutputWindow.h"
#include "Torvane/InertText.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

std::vector<std::wstring> linesOf(const COutputLines& lines)
{
    std::vector<std::wstring> all;
    for (int i = 0; i < lines.Count(); ++i) {
        const Kestrum::CUnicodeString line = lines.Line(i);
        all.emplace_back(line.Ptr(), static_cast<std::size_t>(line.Length()));
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int kept = 1 + data[0] % 8;
    const int longest = 1 + data[1] % 32;
    COutputLines chunked(kept, longest);
    std::string whole;
    for (std::size_t at = 2; at < size;) {
        const std::size_t length = data[at] % 16;
        ++at;
        const std::size_t taken = length < size - at ? length : size - at;
        chunked.Append(reinterpret_cast<const char*>(data) + at, taken);
        whole.append(reinterpret_cast<const char*>(data) + at, taken);
        at += taken;
    }
    COutputLines atOnce(kept, longest);
    atOnce.Append(whole.data(), whole.size());
    const std::string context = "\n  kept " + std::to_string(kept) + ", longest " + std::to_string(longest)
        + ", bytes " + printable(whole);
    FUZZ_CHECK(linesOf(chunked) == linesOf(atOnce), "the chunks changed the lines" + context);
    chunked.Finish();
    atOnce.Finish();
    FUZZ_CHECK(linesOf(chunked) == linesOf(atOnce), "the chunks changed the lines at the end" + context);

    std::int64_t lineFeeds = 0;
    for (const char byte : whole) {
        lineFeeds += byte == '\n' ? 1 : 0;
    }
    FUZZ_CHECK(chunked.CompletedLines() == lineFeeds, "complete lines counted" + context);
    FUZZ_CHECK(chunked.Count() <= kept + 1, "more lines kept than asked" + context);
    for (const std::wstring& line : linesOf(chunked)) {
        FUZZ_CHECK(static_cast<int>(line.size()) <= longest, "a line longer than the longest" + context);
        for (const wchar_t character : line) {
            FUZZ_CHECK(!IsControlCharacter(character), "a control in a line" + context);
        }
    }
    return 0;
}
