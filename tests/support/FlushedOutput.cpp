#include "FlushedOutput.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

namespace TorvaneTest {

CSizedConsole::CSizedConsole(int columns, int rows)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    // Sends pending text to the old descriptor before it is replaced.
    std::fflush(stdout);
    savedOutput = dup(STDOUT_FILENO);
    if (savedOutput < 0 || dup2(slave, STDOUT_FILENO) < 0) {
        throw std::runtime_error("cannot put descriptor 1 on the pseudo-terminal");
    }
}

CSizedConsole::~CSizedConsole()
{
    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    close(slave);
    close(master);
}

void CSizedConsole::Resize(int columns, int rows)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &size);
}

CFlushRecorder::CFlushRecorder(std::size_t bufferSize, std::function<void(const std::string&)> onFlushed)
    : onFlush(std::move(onFlushed)), buffer(bufferSize, '\0')
{
    cookie_io_functions_t functions{};
    functions.write = &CFlushRecorder::written;
    stream = fopencookie(this, "w", functions);
    // The stream borrows this object's buffer, so the destructor closes it before the members go.
    if (stream == nullptr || std::setvbuf(stream, &buffer[0], _IOFBF, buffer.size()) != 0) {
        throw std::runtime_error("cannot make the recording stream");
    }
    std::fflush(stdout);
    previous = stdout;
    stdout = stream;
}

CFlushRecorder::~CFlushRecorder()
{
    std::fflush(stream);
    stdout = previous;
    std::fclose(stream);
}

ssize_t CFlushRecorder::written(void* cookie, const char* bytes, std::size_t count)
{
    // Runs inside the stdio write, so the callback gets one chunk per call; returning the full
    // count reports it all as taken.
    static_cast<CFlushRecorder*>(cookie)->onFlush(std::string(bytes, count));
    return static_cast<ssize_t>(count);
}

} // namespace TorvaneTest
