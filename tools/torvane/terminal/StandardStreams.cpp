#include "terminal/StandardStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "sources/LocaleCharset.h"
#include "terminal/ScreenOutput.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace Command {
namespace {

// A full 80 x 24 menu frame is about 2 KB; large consoles take more.
constexpr std::size_t OutputBufferBytes = 64 * 1024;

// The stream's writes: all of `bytes` to descriptor 1, in the terminal's
// character set, or a failure.
ssize_t writeScreen(void*, const char* bytes, std::size_t length)
{
    const int error = ConsoleTools::WriteToTerminal(bytes, length);
    if (error != 0) {
        errno = error;
        NoteScreenWriteFailed();
        return -1;
    }
    return static_cast<ssize_t>(length);
}

} // namespace

namespace {

// Kept to the end: the last output at exit still goes out converted.
void convertTerminalCharset()
{
    static const ConsoleTools::CTerminalCharsetScope* const scope =
        LocaleCodeset().empty() ? nullptr : new ConsoleTools::CTerminalCharsetScope(LocaleCodeset().c_str(), false);
    static_cast<void>(scope);
}

void bufferScreen()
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

} // namespace

void PrepareStandardStreams()
{
    bufferScreen();
    convertTerminalCharset();
}

} // namespace Command
} // namespace Torvane
