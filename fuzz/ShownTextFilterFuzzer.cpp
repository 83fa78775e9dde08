// Searching the command's lines in their bytes: for any bytes and any text,
// walking a line index's narrowing forward and backward over all its lines
// passes over no line whose shown form (decoded, made inert, carriage returns
// dropped) holds the text, and every answer stays within its range.
//
// Input: the text's length in bytes, the text (UTF-8, ill-formed too), then
// the file's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sources/LineIndex.h"
#include "sources/ShownTextFilter.h"
#include "FuzzCheck.h"
#include "MemoryBytes.h"
#include "StdinFromBytes.h"
#include "Viewer.h"
#include "ViewerRows.h"

namespace {

using namespace Torvane::Command;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TorvaneFuzz::CByteReader reader(data, size);
    const std::size_t textLength = 1 + reader.Next() % 8;
    const std::string rest = reader.Rest();
    const std::string textBytes = rest.substr(0, textLength);
    const std::string file = rest.substr(std::min(textLength, rest.size()));
    const Kestrum::CUnicodeString text = Kestrum::CString(textBytes.data(), static_cast<int>(textBytes.size()))
                                             .CreateUnicodeString(Kestrum::CP_UTF8);
    if (text.IsEmpty()) {
        return 0;
    }
    TorvaneFuzz::CMemoryBytes bytes(file);
    CLineIndex index(bytes);
    while (index.Step() == IS_Learned) {
    }
    const CShownTextFilter filter(text);
    const std::int64_t count = index.LineCount();
    std::vector<bool> looked(static_cast<std::size_t>(count), false);
    for (std::int64_t from = 0; from < count;) {
        const std::int64_t next = index.NextLineThatMayShow(filter, from, count, true);
        FUZZ_CHECK(next >= from && next <= count, "a forward answer outside its range");
        if (next >= count) {
            break;
        }
        looked[static_cast<std::size_t>(next)] = true;
        from = next + 1;
    }
    std::vector<bool> lookedBack(static_cast<std::size_t>(count), false);
    for (std::int64_t to = count; to > 0;) {
        const std::int64_t next = index.NextLineThatMayShow(filter, 0, to, false);
        FUZZ_CHECK(next >= -1 && next < to, "a backward answer outside its range");
        if (next < 0) {
            break;
        }
        lookedBack[static_cast<std::size_t>(next)] = true;
        to = next;
    }
    for (std::int64_t line = 0; line < count; ++line) {
        if (Torvane::ConsoleTools::showsText(ShownLine(index.LineBytes(line)), text)) {
            FUZZ_CHECK(looked[static_cast<std::size_t>(line)], "forward, a line that shows the text was passed over");
            FUZZ_CHECK(lookedBack[static_cast<std::size_t>(line)], "backward, a line that shows the text was passed over");
        }
    }
    return 0;
}
