// What the line sources that index their bytes (a file read at offsets, a
// spooled input) have in common: their lines, cut marks and search filter
// come from one CLineIndex; how the bytes are opened and learned is each
// source's own.
#pragma once

#include <cstdint>
#include <memory>

#include "sources/LineIndex.h"
#include "sources/ShownTextFilter.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

class CIndexedLineSource : public ConsoleTools::CLineSource {
public:
    std::int64_t LineCount() override { return index ? index->LineCount() : 0; }
    // The line as shown: its bytes decoded and made safe (ShownLine).
    Kestrum::CUnicodeString Line(std::int64_t number) override;
    bool LineIsCut(std::int64_t number) override { return index && index->LineIsCut(number); }
    std::int64_t LineEndByte(std::int64_t number) override;

    // -R: the lines keep their ESC characters, for a viewer with RawColors,
    // which makes every one but an SGR sequence's inert.
    void KeepEscapes(bool keep) { keepsEscapes = keep; }
    // From the bytes of the lines (CShownTextFilter), one read at a time.
    std::int64_t NextLineThatMayShow(const Kestrum::CUnicodeString& text, std::int64_t from, std::int64_t to,
        bool forward) override;
    // From the bytes of the lines too (the matcher), one read at a time.
    std::int64_t NextLineThatMayMatch(const ConsoleTools::CLineBytesMatcher& matcher, std::int64_t from,
        std::int64_t to, bool forward, bool& surely) override;

protected:
    CIndexedLineSource() = default;
    CIndexedLineSource(const CIndexedLineSource&) = delete;
    CIndexedLineSource& operator=(const CIndexedLineSource&) = delete;

    // The index of the bytes, once they are open; no lines before.
    std::unique_ptr<CLineIndex> index;

private:
    bool bytesAreUtf8() const;

    CSearchFilterCache filter;
    bool keepsEscapes = false;
};

} // namespace Command
} // namespace Torvane
