#include "sources/IndexedLineSource.h"

#include "sources/LineIndex.h"
#include "sources/LocaleCharset.h"

namespace Torvane {
namespace Command {

Kestrum::CUnicodeString CIndexedLineSource::Line(std::int64_t number)
{
    return index ? ShownLine(index->LineBytes(number), keepsEscapes) : Kestrum::CUnicodeString();
}

std::int64_t CIndexedLineSource::LineEndByte(std::int64_t number)
{
    if (!index || number < 0 || number >= index->LineCount()) {
        return -1;
    }
    const auto line = static_cast<std::uint64_t>(number);
    // A line ended by a line feed ends where the next starts; the last line
    // without one ends with the bytes indexed.
    return static_cast<std::int64_t>(
        line < index->LineFeedCount() ? index->LineStartOffset(line + 1) : index->IndexedBytes());
}

// The bytes tell what a line shows only when they are UTF-8: in a locale of
// another set (Latin-1, say) they are that set's, and every line is looked at.
bool CIndexedLineSource::bytesAreUtf8() const
{
    return index && LocaleCharset() == nullptr;
}

std::int64_t CIndexedLineSource::NextLineThatMayShow(const Kestrum::CUnicodeString& text, std::int64_t from,
    std::int64_t to, bool forward)
{
    return bytesAreUtf8() ? index->NextLineThatMayShow(filter.For(text), from, to, forward) : (forward ? from : to - 1);
}

std::int64_t CIndexedLineSource::NextLineThatMayMatch(const ConsoleTools::CLineBytesMatcher& matcher,
    std::int64_t from, std::int64_t to, bool forward, bool& surely)
{
    surely = false;
    if (!bytesAreUtf8()) {
        return forward ? from : to - 1;
    }
    // A literal text is found by its bytes and those whose shown form can
    // take part, without a look at every byte; with -R's escapes kept, a
    // line's text is not what its bytes show.
    bool ignoresCase = false;
    const Kestrum::CUnicodeString* literal = matcher.LiteralText(ignoresCase);
    if (literal != nullptr && !keepsEscapes) {
        const CShownTextFilter& textFilter = filter.For(*literal, ignoresCase);
        if (textFilter.Useful()) {
            return index->NextLineThatMayShow(textFilter, from, to, forward, surely);
        }
    }
    return index->NextLineThatMayMatch(matcher, from, to, forward, surely);
}

} // namespace Command
} // namespace Torvane
