#include "sources/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "sources/SafeText.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {
namespace {

constexpr int FirstChunk = 64 * 1024;
// CString lengths are int; keep well below the limit so growth cannot overflow.
constexpr long long LargestFile = INT_MAX / 2;

// Closes a descriptor when the read is over, however it ended.
class CDescriptorCloser {
public:
    explicit CDescriptorCloser(int opened) : descriptor(opened) {}
    ~CDescriptorCloser() { close(descriptor); }
    CDescriptorCloser(const CDescriptorCloser&) = delete;
    CDescriptorCloser& operator=(const CDescriptorCloser&) = delete;

private:
    int descriptor;
};

// The size to read at once: the file's own for a regular file, so that one
// read fills one buffer, else a first chunk that doubles as needed.
long long expectedSize(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        return status.st_size;
    }
    return FirstChunk;
}

} // namespace

CFileContents ReadToEnd(int descriptor)
{
    CFileContents contents;
    long long room = expectedSize(descriptor);
    if (room > LargestFile) {
        contents.Error = EFBIG;
        return contents;
    }
    // One byte more than expected, so reaching the end needs no second buffer.
    char* buffer = contents.Bytes.GetBufferSetLength(static_cast<int>(room) + 1);
    long long filled = 0;
    for (;;) {
        if (filled == room + 1) {
            if (room * 2 > LargestFile) {
                contents.Bytes.ReleaseBuffer(0);
                contents.Error = EFBIG;
                return contents;
            }
            room *= 2;
            contents.Bytes.ReleaseBuffer(static_cast<int>(filled));
            buffer = contents.Bytes.GetBufferSetLength(static_cast<int>(room) + 1);
        }
        const ssize_t got = read(descriptor, buffer + filled, static_cast<std::size_t>(room + 1 - filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            contents.Error = errno;
            contents.Bytes.ReleaseBuffer(0);
            return contents;
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    contents.Bytes.ReleaseBuffer(static_cast<int>(filled));
    return contents;
}

CFileContents ReadWholeFile(const char* path)
{
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        CFileContents failed;
        failed.Error = errno;
        return failed;
    }
    CDescriptorCloser closer(descriptor);
    return ReadToEnd(descriptor);
}

std::string DescribeReadError(const char* path, int error)
{
    const int pathLength = static_cast<int>(std::strlen(path));
    const Kestrum::CString shownPath(DecodeSafeText(path, pathLength), Kestrum::CP_UTF8);
    return Filled(_("cannot read '{1}': {2}"), {shownPath.Ptr(), std::strerror(error)});
}

} // namespace Command
} // namespace Torvane
