#include "sources/FileLineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cerrno>

namespace Torvane {
namespace Command {
namespace {

// 0 when `descriptor` is a regular file that reads at offsets, from
// `start` on, else why it cannot be indexed.
int regularFileProblem(int descriptor, std::uint64_t start)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return errno;
    }
    return S_ISREG(status.st_mode) && !FileSizeSaysNothing(descriptor, start) ? 0 : ENOTSUP;
}

// Whether the file system of `descriptor` makes its files' bytes as they are
// read, with sizes of 0 or a page whatever the bytes (Linux's magic numbers).
bool onKernelFileSystem(int descriptor)
{
#if defined(__linux__)
    struct statfs system {};
    if (fstatfs(descriptor, &system) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(system.f_type)) {
    case 0x9fa0UL:      // procfs
    case 0x62656572UL:  // sysfs
    case 0x64626720UL:  // debugfs
    case 0x74726163UL:  // tracefs
    case 0x73636673UL:  // securityfs
    case 0x27e0ebUL:    // cgroup
    case 0x63677270UL:  // cgroup2
    case 0x62656570UL:  // configfs
    case 0xcafe4a11UL:  // bpf
    case 0x6165676cUL:  // pstore
    case 0xde5e81e4UL:  // efivarfs
        return true;
    default:
        return false;
    }
#else
    (void)descriptor;
    return false;
#endif
}

// `descriptor` as the bytes of a regular file, from `start` on; closes it when it is none.
int adoptRegularFile(int descriptor, std::uint64_t start, bool ownOffset, std::unique_ptr<CRandomAccessBytes>& bytes)
{
    const int problem = regularFileProblem(descriptor, start);
    if (problem != 0) {
        close(descriptor);
        return problem;
    }
    bytes.reset(new CDescriptorBytes(descriptor, start, ownOffset));
    return 0;
}

} // namespace

bool FileSizeSaysNothing(int descriptor, std::uint64_t start)
{
    if (onKernelFileSystem(descriptor)) {
        return true;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_size) > start) {
        return false;
    }
    // Nothing after `start` by its size: a byte read there all the same tells.
    char probe = 0;
    return pread(descriptor, &probe, 1, static_cast<off_t>(start)) == 1;
}

int CFileLineSource::Open(const char* path)
{
    const int problem = OpenLazily(path);
    if (problem != 0) {
        return problem;
    }
    ConsoleTools::TLearnStep step = ConsoleTools::LS_Learned;
    while (step == ConsoleTools::LS_Learned) {
        step = LearnMore();
    }
    return Error();
}

int CFileLineSource::OpenLazily(const char* path)
{
    // Not waiting for a writer when the path is a named pipe: that is for
    // the spool, while keys act.
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return errno;
    }
    std::unique_ptr<CRandomAccessBytes> bytes;
    const int problem = adoptRegularFile(descriptor, 0, true, bytes);
    if (problem == 0) {
        OpenLazily(std::move(bytes));
    }
    return problem;
}

int CFileLineSource::OpenLazily(int descriptor)
{
    const off_t offset = lseek(descriptor, 0, SEEK_CUR);
    if (offset < 0) {
        return errno == ESPIPE ? ENOTSUP : errno;
    }
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        return errno;
    }
    std::unique_ptr<CRandomAccessBytes> bytes;
    // A copy shares the file offset with the original, which is the shell's too: never move it.
    const int problem = adoptRegularFile(copy, static_cast<std::uint64_t>(offset), false, bytes);
    if (problem == 0) {
        OpenLazily(std::move(bytes));
    }
    return problem;
}

void CFileLineSource::OpenLazily(std::unique_ptr<CRandomAccessBytes> bytes)
{
    index.reset();
    file = std::move(bytes);
    index.reset(new CLineIndex(*file));
    caughtUp = false;
}

ConsoleTools::TLearnStep CFileLineSource::LearnMore()
{
    if (!index) {
        return ConsoleTools::LS_AtEnd;
    }
    switch (index->Step()) {
    case IS_Learned:
        caughtUp = false;
        return ConsoleTools::LS_Learned;
    case IS_CaughtUp:
        caughtUp = true;
        return ConsoleTools::LS_AtEnd;
    case IS_Failed:
        break;
    }
    return ConsoleTools::LS_Failed;
}

} // namespace Command
} // namespace Torvane
