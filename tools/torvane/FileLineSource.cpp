#include "FileLineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "Kestrum/String.h"
#include "SafeText.h"

namespace Torvane {
namespace Command {
namespace {

// Small enough to stay in the cache between the read and the scan for line feeds.
constexpr std::size_t ScanChunk = 64 * 1024;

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
    return indexLines();
}

void CFileLineSource::addLineStart(std::uint64_t offset)
{
    const int inBlock = lineCount & (BlockSize - 1);
    if (inBlock == 0) {
        lineStarts.emplace_back(new std::uint64_t[BlockSize]);
    }
    lineStarts.back()[inBlock] = offset;
    ++lineCount;
}

int CFileLineSource::indexLines()
{
    const std::unique_ptr<char[]> chunk(new char[ScanChunk]);
    std::uint64_t offset = 0;
    std::uint64_t pendingStart = 0;  // where the next line starts, if any byte follows
    bool pending = true;
    for (;;) {
        const ssize_t got = read(descriptor, chunk.get(), ScanChunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            break;
        }
        const char* at = chunk.get();
        const char* const end = chunk.get() + got;
        while (at < end) {
            if (pending) {
                if (lineCount == INT_MAX) {
                    return EFBIG;
                }
                addLineStart(pendingStart);
                pending = false;
            }
            const void* lineFeed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            if (lineFeed == nullptr) {
                break;
            }
            at = static_cast<const char*>(lineFeed) + 1;
            pendingStart = offset + static_cast<std::uint64_t>(at - chunk.get());
            pending = true;
        }
        offset += static_cast<std::uint64_t>(got);
    }
    fileSize = offset;
    endsWithLineFeed = pending && fileSize > 0;
    return 0;
}

std::uint64_t CFileLineSource::lineStart(int index) const
{
    return lineStarts[static_cast<std::size_t>(index >> BlockBits)][index & (BlockSize - 1)];
}

std::uint64_t CFileLineSource::lineEnd(int index) const
{
    if (index + 1 < lineCount) {
        return lineStart(index + 1) - 1;  // the line feed before the next line
    }
    return endsWithLineFeed ? fileSize - 1 : fileSize;
}

Kestrum::CUnicodeString CFileLineSource::Line(int index) const
{
    const std::uint64_t start = lineStart(index);
    std::uint64_t length = lineEnd(index) - start;
    if (length > static_cast<std::uint64_t>(LongestLineRead)) {
        length = LongestLineRead;
    }
    Kestrum::CString bytes;
    char* buffer = bytes.GetBufferSetLength(static_cast<int>(length));
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = pread(descriptor, buffer + filled, length - filled, static_cast<off_t>(start + filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // the file shrank since it was indexed: show what is left
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.ReleaseBuffer(static_cast<int>(filled));
    return MakeSafeForTerminal(bytes.CreateUnicodeString(Kestrum::CP_UTF8));
}

} // namespace Command
} // namespace Torvane
