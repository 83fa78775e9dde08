// Reading standard input when the host catches signals: a handler installed
// without SA_RESTART makes a blocked read fail with EINTR, which the stream
// reports as EOF with its error indicator set. That is no end of input, and
// every layer that reads a byte treats it alike through this one rule.
#pragma once

#include <cerrno>
#include <cstdio>

namespace Torvane {
namespace ConsoleTools {

// True when the read that just gave EOF on `stream` was interrupted by a
// signal, not ended: errno must have been cleared before that read.
inline bool readWasInterrupted(std::FILE* stream)
{
    return errno == EINTR && std::ferror(stream) != 0 && std::feof(stream) == 0;
}

// The next byte of `stream`, as getc gives it, except that a read a signal
// interrupted is tried again: its error indicator is cleared, `beforeRetry()`
// runs, and the stream reads on. So EOF means a real end of input or a read
// error. The end-of-file indicator is never cleared.
template <typename TBeforeRetry>
int getcRetryingInterrupted(std::FILE* stream, TBeforeRetry beforeRetry)
{
    for (;;) {
        errno = 0;
        const int byte = std::getc(stream);
        if (byte != EOF || !readWasInterrupted(stream)) {
            return byte;
        }
        std::clearerr(stream);
        beforeRetry();
    }
}

} // namespace ConsoleTools
} // namespace Torvane
