#include "StandardStreams.h"

#include <unistd.h>

#include <cstdio>

namespace Torvane {
namespace Command {
namespace {

// A full 80 x 24 menu frame is about 2 KB; large consoles take more.
constexpr std::size_t OutputBufferBytes = 64 * 1024;

} // namespace

void PrepareStandardStreams()
{
    if (isatty(STDOUT_FILENO)) {
        // The C library takes the size only together with a buffer of the caller's.
        static char outputBuffer[OutputBufferBytes];
        std::setvbuf(stdout, outputBuffer, _IOLBF, sizeof outputBuffer);
    }
}

} // namespace Command
} // namespace Torvane
