// A regular file's bytes mapped read-only instead of read: the pages are the
// page cache's own, so a large items file costs neither a copy nor a
// zero-filled buffer of its size.
//
// A file that another process truncates while it is mapped would raise
// SIGBUS on the pages past its new end. Such a page is covered with zeros
// instead (CoverTruncatedPage, from the fault handler): what was cut off
// reads as NUL bytes, shown as "^@", and the dialog goes on.
#pragma once

#include <signal.h>

#include <cstddef>

namespace Torvane {
namespace Command {

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps regular file `descriptor` whole when its offset is at the start,
    // and moves the offset to the end, as reading it would (the descriptor
    // may be closed afterwards): true, or false when it is no regular file,
    // is empty, is read from elsewhere or cannot be mapped; the caller reads
    // it then. One mapping at a time.
    bool Map(int descriptor);

    const char* Data() const { return data; }
    std::size_t Length() const { return length; }

private:
    const char* data = nullptr;
    std::size_t length = 0;
};

// For SIGBUS: when the fault's address lies in the mapped file, its page is
// replaced by one of zeros and true comes back, so that the faulting read
// can run again. Async-signal-safe.
bool CoverTruncatedPage(const siginfo_t& information);

} // namespace Command
} // namespace Torvane
