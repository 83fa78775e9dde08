#include "sources/IndexedLineSource.h"

#include "sources/LineIndex.h"

namespace Torvane {
namespace Command {

Kestrum::CUnicodeString CIndexedLineSource::Line(std::int64_t number)
{
    return index ? ShownLine(index->LineBytes(number)) : Kestrum::CUnicodeString();
}

std::int64_t CIndexedLineSource::NextLineThatMayShow(const Kestrum::CUnicodeString& text, std::int64_t from,
    std::int64_t to, bool forward)
{
    return index ? index->NextLineThatMayShow(filter.For(text), from, to, forward) : (forward ? from : to - 1);
}

} // namespace Command
} // namespace Torvane
