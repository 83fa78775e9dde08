// Standard output through the screen model: a stdio stream of the toolkit's
// own (glibc's fopencookie) takes the place of stdout, so the toolkit keeps
// writing where it always does. Each time the stream is flushed, its bytes go
// through the screen updater, and what comes out is written to descriptor 1,
// which stays the terminal.

#include "Torvane/ScreenModelOutput.h"

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <memory>

#include "ScreenUpdater.h"
#include "TerminalLayer.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

bool streamInstalled = false;  // one at a time: stdout is one

} // namespace

class CScreenModelOutput::CStream {
public:
    CStream(int columns, int rows)
        : updater(columns, rows), seenChanges(TerminalChangeCount()), buffer(new char[BufferBytes])
    {
        output.reserve(OutputReserve);
    }

    bool Install();
    void Remove();
    int FirstWriteError() const { return firstWriteError; }

private:
    // Large enough that a frame of a large console goes out in one piece;
    // a frame cut in two is right too, only a little longer.
    static constexpr std::size_t BufferBytes = 256 * 1024;
    static constexpr std::size_t OutputReserve = 64 * 1024;

    static ssize_t writeThroughModel(void* cookie, const char* bytes, std::size_t count);
    ssize_t write(const char* bytes, std::size_t count) noexcept;
    void noticeTerminalChanges();
    bool writeToTerminal(const char* bytes, std::size_t count);

    CScreenUpdater updater;
    std::string output;
    unsigned seenChanges;
    bool echoedSinceLastFlush = true;  // unknown at first, as everything is
    bool lastWriteFailed = false;
    int firstWriteError = 0;
    // Left uninitialised: a frame touches only the pages it fills, and a
    // first frame does not pay for clearing the rest.
    std::unique_ptr<char[]> buffer;
    std::FILE* stream = nullptr;
    std::FILE* previous = nullptr;
};

bool CScreenModelOutput::CStream::Install()
{
#if defined(__GLIBC__)
    cookie_io_functions_t functions{};
    functions.write = &CStream::writeThroughModel;
    stream = fopencookie(this, "w", functions);
    if (stream == nullptr) {
        return false;
    }
    if (std::setvbuf(stream, buffer.get(), _IOFBF, BufferBytes) != 0) {
        std::fclose(stream);
        stream = nullptr;
        return false;
    }
    std::fflush(stdout);
    previous = stdout;
    stdout = stream;  // glibc's stdout is a variable that may be set
    return true;
#else
    return false;
#endif
}

void CScreenModelOutput::CStream::Remove()
{
#if defined(__GLIBC__)
    std::fflush(stream);
    stdout = previous;
    std::fclose(stream);
    stream = nullptr;
#endif
}

ssize_t CScreenModelOutput::CStream::writeThroughModel(void* cookie, const char* bytes, std::size_t count)
{
    return static_cast<CStream*>(cookie)->write(bytes, count);
}

ssize_t CScreenModelOutput::CStream::write(const char* bytes, std::size_t count) noexcept
{
    try {
        noticeTerminalChanges();
        output.clear();
        updater.Update(bytes, count, output);
    } catch (...) {
        // No memory for the model's work: from now on everything goes as written.
        std::string heldBack;
        updater.Abandon(heldBack);
        const bool written = writeToTerminal(heldBack.data(), heldBack.size()) && writeToTerminal(bytes, count);
        return written ? static_cast<ssize_t>(count) : 0;
    }
    // A short count tells stdio that the write failed; it sets the stream's error.
    return writeToTerminal(output.data(), output.size()) ? static_cast<ssize_t>(count) : 0;
}

void CScreenModelOutput::CStream::noticeTerminalChanges()
{
    const unsigned changes = TerminalChangeCount();
    winsize size{};
    const bool sized = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    const int columns = sized ? size.ws_col : updater.Columns();
    const int rows = sized ? size.ws_row : updater.Rows();
    if (changes != seenChanges || echoedSinceLastFlush || lastWriteFailed || columns != updater.Columns()
        || rows != updater.Rows()) {
        updater.TerminalChanged(columns, rows);
    }
    seenChanges = changes;
    lastWriteFailed = false;
    // Keys typed before the next flush show on the screen while the terminal echoes.
    termios modes{};
    echoedSinceLastFlush = tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

bool CScreenModelOutput::CStream::writeToTerminal(const char* bytes, std::size_t count)
{
    const int error = WriteToTerminal(bytes, count);
    if (error != 0) {
        lastWriteFailed = true;  // what the terminal got of it is not known
        if (firstWriteError == 0) {
            firstWriteError = error;
        }
        return false;
    }
    return true;
}

CScreenModelOutput::CScreenModelOutput() noexcept : stream(nullptr)
{
    if (streamInstalled || isatty(STDOUT_FILENO) == 0) {
        return;
    }
    const CPoint size = GetConsoleSize();
    CStream* made = nullptr;
    try {
        made = new CStream(size.x, size.y);
    } catch (...) {
        return;  // no memory: standard output stays as it is
    }
    if (!made->Install()) {
        delete made;
        return;
    }
    stream = made;
    streamInstalled = true;
}

int CScreenModelOutput::WriteError() const noexcept
{
    return stream == nullptr ? 0 : stream->FirstWriteError();
}

CScreenModelOutput::~CScreenModelOutput()
{
    if (stream == nullptr) {
        return;
    }
    stream->Remove();
    delete stream;
    streamInstalled = false;
}

} // namespace ConsoleTools
} // namespace Torvane
