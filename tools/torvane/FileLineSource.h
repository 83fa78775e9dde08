// The lines of a file for the viewer, without holding the file in memory.
//
// Opening scans the file once for line feeds and keeps only where each line
// starts; a line is read, decoded and made safe when a page asks for it. For
// any file the viewer shows the same as for the file's whole text split at
// line feeds: the first line starts at 0, every line feed ends a line, and a
// line feed at the very end starts no further line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "LineSource.h"

namespace Torvane {
namespace Command {

class CFileLineSource final : public ConsoleTools::CLineSource {
public:
    // A line longer than this many bytes is cut there: no terminal is wide
    // enough to show what follows, and a page stays cheap for any file.
    static constexpr int LongestLineRead = 256 * 1024;

    CFileLineSource() = default;
    ~CFileLineSource() override;
    CFileLineSource(const CFileLineSource&) = delete;
    CFileLineSource& operator=(const CFileLineSource&) = delete;

    // Opens the regular file at `path` and finds its lines. Returns 0, or an
    // errno value: the file's own, ENOTSUP when it is not a regular file
    // (it cannot be read at an offset), EFBIG beyond INT_MAX lines.
    int Open(const char* path);

    int LineCount() const override { return lineCount; }
    Kestrum::CUnicodeString Line(int index) const override;

private:
    static constexpr int BlockBits = 16;
    static constexpr int BlockSize = 1 << BlockBits;

    int indexLines();
    void addLineStart(std::uint64_t offset);
    std::uint64_t lineStart(int index) const;
    std::uint64_t lineEnd(int index) const;

    int descriptor = -1;
    std::uint64_t fileSize = 0;
    bool endsWithLineFeed = false;
    int lineCount = 0;
    // Offsets in fixed blocks: growing never copies what is already stored.
    std::vector<std::unique_ptr<std::uint64_t[]>> lineStarts;
};

} // namespace Command
} // namespace Torvane
