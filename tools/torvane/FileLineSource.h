// The lines of a file for the viewer, without holding the file in memory.
//
// Opening scans the file once and keeps, for each fixed chunk of the file,
// only how many line feeds come before it; a line is found from there, read,
// decoded and made safe when a page asks for it. For any file the viewer shows
// the same as for the file's whole text split at line feeds: the first line
// starts at 0, every line feed ends a line, and a line feed at the very end
// starts no further line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

class CFileLineSource final : public ConsoleTools::CLineSource {
public:
    // A line longer than this many bytes is cut there: no terminal is wide
    // enough to show what follows, and a page stays cheap for any file.
    static constexpr int LongestLineRead = 256 * 1024;
    // The index keeps one count per this many bytes of the file, and finding
    // a line reads at most one such chunk. Chunks of bytes rather than of
    // lines bound that read for any line lengths.
    static constexpr int IndexChunk = 64 * 1024;

    CFileLineSource() = default;
    ~CFileLineSource() override;
    CFileLineSource(const CFileLineSource&) = delete;
    CFileLineSource& operator=(const CFileLineSource&) = delete;

    // Opens the regular file at `path` and finds its lines. Returns 0, or an
    // errno value: the file's own, or ENOTSUP when it is not a regular file
    // (it cannot be read at an offset).
    int Open(const char* path);

    std::int64_t LineCount() override { return lineCount; }
    Kestrum::CUnicodeString Line(std::int64_t index) override;

private:
    // Where the line feeds of one chunk are, as offsets into the chunk.
    struct CChunkLineFeeds {
        std::uint64_t Chunk = UINT64_MAX;
        std::vector<std::uint32_t> Offsets;
    };

    int countLineFeeds();
    std::uint64_t lineFeedOffset(std::uint64_t number);
    const CChunkLineFeeds& chunkLineFeeds(std::uint64_t chunk);

    int descriptor = -1;
    std::uint64_t fileSize = 0;
    std::uint64_t lineFeedCount = 0;
    std::int64_t lineCount = 0;
    // Per chunk, the line feeds before its first byte: 8 bytes per 64 KiB.
    std::vector<std::uint64_t> lineFeedsBefore;
    std::unique_ptr<char[]> chunkBytes;
    // The last two chunks visited: a page's lines lie in one or two of them,
    // so each chunk is read once per page at most, not once per line.
    CChunkLineFeeds visited[2];
    int lastVisited = 0;
};

} // namespace Command
} // namespace Torvane
