#include "terminal/StandardStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "terminal/ScreenOutput.h"

namespace Torvane {
namespace Command {
namespace {

// A full 80 x 24 menu frame is about 2 KB; large consoles take more.
constexpr std::size_t OutputBufferBytes = 64 * 1024;

// The stream's writes: all of `bytes` to descriptor 1, or a failure.
ssize_t writeScreen(void*, const char* bytes, std::size_t length)
{
    std::size_t written = 0;
    while (written < length) {
        const ssize_t count = write(STDOUT_FILENO, bytes + written, length - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            NoteScreenWriteFailed();
            return -1;
        }
        written += static_cast<std::size_t>(count);
    }
    return static_cast<ssize_t>(length);
}

} // namespace

void PrepareStandardStreams()
{
    if (!isatty(STDOUT_FILENO)) {
        return;
    }
    cookie_io_functions_t screenWrites{};
    screenWrites.write = writeScreen;
    FILE* screen = fopencookie(nullptr, "w", screenWrites);
    if (screen != nullptr) {
        std::fflush(stdout);
        // glibc's stdout is a variable that every user of the stream reads,
        // the toolkit's calls too. Without memory for the new stream, the C
        // library's own stays, with the larger buffer.
        stdout = screen;
    }
    // The C library takes the size only together with a buffer of the caller's.
    static char outputBuffer[OutputBufferBytes];
    std::setvbuf(stdout, outputBuffer, _IOLBF, sizeof outputBuffer);
}

} // namespace Command
} // namespace Torvane
