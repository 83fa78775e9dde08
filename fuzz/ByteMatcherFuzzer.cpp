// Searching a file's bytes for a pattern: for any pattern and any bytes, a
// line index's byte search (CSearchPattern as the matcher) walked forward
// and backward over all lines, each candidate it is not sure of looked at
// as the viewer does, finds exactly the lines whose drawn form (decoded,
// made inert, carriage returns dropped) the pattern matches; a line it is
// sure of matches; every answer stays within its range.
//
// Input: a byte of options (bit 0: literal, bit 1: smart case, bit 2: small
// index sizes, so that short bytes cross window edges, bit 3: a literal
// searched by the text filter instead), the pattern's length
// in bytes, the pattern (UTF-8, ill-formed too), then the file's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryBytes.h"
#include "SearchPattern.h"
#include "StdinFromBytes.h"
#include "ViewerRows.h"
#include "sources/LineIndex.h"
#include "sources/ShownTextFilter.h"

namespace {

using namespace Torvane::Command;
using Torvane::ConsoleTools::CSearchPattern;
using Torvane::ConsoleTools::TPatternKind;

bool drawnLineMatches(CLineIndex& index, const CSearchPattern& pattern, std::int64_t line)
{
    return pattern.Matches(Torvane::ConsoleTools::shownText(ShownLine(index.LineBytes(line))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 8192) {
        return 0;  // longer inputs add nothing but time
    }
    TorvaneFuzz::CByteReader reader(data, size);
    const unsigned options = reader.Next();
    const std::size_t patternLength = 1 + reader.Next() % 16;
    const std::string rest = reader.Rest();
    const std::string patternBytes = rest.substr(0, patternLength);
    const std::string file = rest.substr(std::min(patternLength, rest.size()));
    const Kestrum::CUnicodeString text = Kestrum::CString(patternBytes.data(), static_cast<int>(patternBytes.size()))
                                             .CreateUnicodeString(Kestrum::CP_UTF8);
    CSearchPattern pattern;
    if (text.IsEmpty() || !pattern.Set(text, (options & 1) != 0 ? TPatternKind::Literal : TPatternKind::Regular,
                              (options & 2) != 0)) {
        return 0;
    }
    CLineIndexSizes sizes;
    if ((options & 4) != 0) {
        sizes.Chunk = 16;
        sizes.FirstRead = 8;
    }
    sizes.LongestLineRead = 1 << 20;
    TorvaneFuzz::CMemoryBytes bytes(file);
    CLineIndex index(bytes, sizes);
    while (index.Step() == IS_Learned) {
    }
    const std::int64_t count = index.LineCount();
    std::string context = ", pattern " + TorvaneFuzz::printable(patternBytes) + ", bytes " + TorvaneFuzz::printable(file);
    // A literal text is also searched the source's own way (bit 3): its bytes
    // and the signs of what shows otherwise (CShownTextFilter).
    bool ignoresCase = false;
    const Kestrum::CUnicodeString* literal = pattern.LiteralText(ignoresCase);
    const bool byFilter = literal != nullptr && (options & 8) != 0;
    const CShownTextFilter filter(byFilter ? *literal : Kestrum::CUnicodeString(L"x"), ignoresCase);
    const auto narrow = [&](std::int64_t from, std::int64_t to, bool forward, bool& surely) {
        return byFilter ? index.NextLineThatMayShow(filter, from, to, forward, surely)
                        : index.NextLineThatMayMatch(pattern, from, to, forward, surely);
    };
    context += byFilter ? ", by the text filter" : "";
    std::vector<bool> found(static_cast<std::size_t>(count), false);
    for (std::int64_t from = 0; from < count;) {
        bool surely = false;
        const std::int64_t next = narrow(from, count, true, surely);
        FUZZ_CHECK(next >= from && next <= count, "a forward answer outside its range" + context);
        if (next >= count) {
            break;
        }
        const bool matches = drawnLineMatches(index, pattern, next);
        FUZZ_CHECK(!surely || matches, "forward, a line said to match surely does not" + context);
        found[static_cast<std::size_t>(next)] = matches;
        from = next + 1;
    }
    std::vector<bool> foundBack(static_cast<std::size_t>(count), false);
    for (std::int64_t to = count; to > 0;) {
        bool surely = false;
        const std::int64_t next = narrow(0, to, false, surely);
        FUZZ_CHECK(next >= -1 && next < to, "a backward answer outside its range" + context);
        if (next < 0) {
            break;
        }
        const bool matches = drawnLineMatches(index, pattern, next);
        FUZZ_CHECK(!surely || matches, "backward, a line said to match surely does not" + context);
        foundBack[static_cast<std::size_t>(next)] = matches;
        to = next;
    }
    for (std::int64_t line = 0; line < count; ++line) {
        if (drawnLineMatches(index, pattern, line)) {
            FUZZ_CHECK(found[static_cast<std::size_t>(line)], "forward, a matching line was passed over" + context);
            FUZZ_CHECK(foundBack[static_cast<std::size_t>(line)], "backward, a matching line was passed over" + context);
        }
    }
    return 0;
}
