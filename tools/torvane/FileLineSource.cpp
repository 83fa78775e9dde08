#include "FileLineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Kestrum/String.h"
#include "SafeText.h"

namespace Torvane {
namespace Command {
namespace {

// Reads `length` bytes at `offset`, fewer only at the end of the file or on
// an error, whose errno is left in `error`.
std::size_t readAt(int descriptor, char* buffer, std::size_t length, std::uint64_t offset, int& error)
{
    error = 0;
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = pread(descriptor, buffer + filled, length - filled, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// Counts in runs short enough for a one-byte counter per vector lane, which
// compilers turn into a compare and a subtract per 16 or 32 bytes: three
// times as fast as a memchr call per line on lines of 60 bytes.
std::uint64_t countLineFeedsIn(const char* bytes, std::size_t length)
{
    constexpr std::size_t Run = 128;
    std::uint64_t count = 0;
    std::size_t at = 0;
    for (; length - at >= Run; at += Run) {
        unsigned char inRun = 0;
        for (std::size_t i = 0; i < Run; ++i) {
            inRun = static_cast<unsigned char>(inRun + (bytes[at + i] == '\n'));
        }
        count += inRun;
    }
    for (; at < length; ++at) {
        count += bytes[at] == '\n';
    }
    return count;
}

} // namespace

CFileLineSource::~CFileLineSource()
{
    if (descriptor >= 0) {
        close(descriptor);
    }
}

int CFileLineSource::Open(const char* path)
{
    descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return errno;
    }
    if (!S_ISREG(status.st_mode)) {
        return ENOTSUP;
    }
    // Sized for the file as it is now, so that the index never moves while it grows.
    lineFeedsBefore.reserve(static_cast<std::size_t>(status.st_size / IndexChunk + 1));
    return countLineFeeds();
}

int CFileLineSource::countLineFeeds()
{
    chunkBytes.reset(new char[IndexChunk]);
    char lastByte = '\n';
    for (;;) {
        int error = 0;
        const std::size_t got = readAt(descriptor, chunkBytes.get(), IndexChunk, fileSize, error);
        if (error != 0) {
            return error;
        }
        if (got == 0) {
            break;
        }
        lineFeedsBefore.push_back(lineFeedCount);
        lineFeedCount += countLineFeedsIn(chunkBytes.get(), got);
        lastByte = chunkBytes[got - 1];
        fileSize += got;
        if (got < static_cast<std::size_t>(IndexChunk)) {
            break;  // the end: reading on would leave the chunks unaligned
        }
    }
    // Bytes after the last line feed make one more line.
    lineCount = static_cast<std::int64_t>(lineFeedCount + (lastByte != '\n' ? 1 : 0));
    return 0;
}

const CFileLineSource::CChunkLineFeeds& CFileLineSource::chunkLineFeeds(std::uint64_t chunk)
{
    for (int slot = 0; slot < 2; ++slot) {
        if (visited[slot].Chunk == chunk) {
            lastVisited = slot;
            return visited[slot];
        }
    }
    lastVisited = 1 - lastVisited;
    CChunkLineFeeds& feeds = visited[lastVisited];
    feeds.Chunk = chunk;
    feeds.Offsets.clear();
    int error = 0;
    const char* const bytes = chunkBytes.get();
    const std::size_t got = readAt(descriptor, chunkBytes.get(), IndexChunk, chunk * IndexChunk, error);
    const char* at = bytes;
    while (const void* found = std::memchr(at, '\n', got - static_cast<std::size_t>(at - bytes))) {
        at = static_cast<const char*>(found);
        feeds.Offsets.push_back(static_cast<std::uint32_t>(at - bytes));
        ++at;
    }
    return feeds;
}

// Where line feed `number` (counted from 1) is; the end of the file for one
// past the last.
std::uint64_t CFileLineSource::lineFeedOffset(std::uint64_t number)
{
    if (number == 0 || number > lineFeedCount) {
        return fileSize;
    }
    const std::uint64_t before = number - 1;
    // The last chunk with fewer line feeds before it than `number` holds it.
    const auto following = std::upper_bound(lineFeedsBefore.begin(), lineFeedsBefore.end(), before);
    const std::size_t chunk = static_cast<std::size_t>(following - lineFeedsBefore.begin()) - 1;
    const CChunkLineFeeds& feeds = chunkLineFeeds(chunk);
    const std::uint64_t inChunk = before - lineFeedsBefore[chunk];
    if (inChunk >= feeds.Offsets.size()) {
        return fileSize;  // the file changed since it was indexed
    }
    return static_cast<std::uint64_t>(chunk) * IndexChunk + feeds.Offsets[inChunk];
}

Kestrum::CUnicodeString CFileLineSource::Line(std::int64_t index)
{
    if (index < 0 || index >= lineCount) {
        return Kestrum::CUnicodeString();
    }
    const std::uint64_t start = index == 0 ? 0 : lineFeedOffset(static_cast<std::uint64_t>(index)) + 1;
    const std::uint64_t end = lineFeedOffset(static_cast<std::uint64_t>(index) + 1);
    std::uint64_t length = end > start ? end - start : 0;
    if (length > static_cast<std::uint64_t>(LongestLineRead)) {
        length = LongestLineRead;
    }
    Kestrum::CString bytes;
    char* buffer = bytes.GetBufferSetLength(static_cast<int>(length));
    int error = 0;
    // A file that shrank since it was indexed shows what is left.
    const std::size_t filled = readAt(descriptor, buffer, static_cast<std::size_t>(length), start, error);
    bytes.ReleaseBuffer(static_cast<int>(filled));
    return MakeSafeForTerminal(bytes.CreateUnicodeString(Kestrum::CP_UTF8));
}

} // namespace Command
} // namespace Torvane
