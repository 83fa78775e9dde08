// Waiting for a key, a terminal change or another descriptor, without
// missing a change that a signal reports while a frame is being drawn.
//
// NotifyTerminalChanged sets a flag and writes a byte into a pipe of the
// toolkit's own (the self-pipe). A wait looks at the flag first and then
// polls standard input together with the pipe: a change noted before the
// poll is seen through the flag, one during it wakes the poll. The pipe is
// made on the first wait, outside any signal handler; until then the flag
// alone carries a change.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "TerminalLayer.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

volatile sig_atomic_t changePending = 0;
std::atomic<int> changePipeWriteEnd{-1};  // read by signal handlers: lock-free on every target
int changePipeReadEnd = -1;
// Every change counted, for the screen model, which reads it at its own pace.
std::atomic<unsigned> changeCount{0};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the pipe's descriptor");
static_assert(std::atomic<unsigned>::is_always_lock_free, "a signal handler counts changes");

void openChangePipe()
{
    if (changePipeReadEnd >= 0) {
        return;
    }
    int ends[2];
    // Non-blocking, so that a handler never waits on a full pipe (a full pipe
    // already says "changed"); the pipe is the toolkit's alone.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        changePipeReadEnd = ends[0];
        changePipeWriteEnd.store(ends[1]);
    }
}

void drainChangePipe()
{
    char bytes[64];
    while (changePipeReadEnd >= 0 && read(changePipeReadEnd, bytes, sizeof bytes) > 0) {
    }
}

bool takePendingChange()
{
    if (changePending == 0) {
        return false;
    }
    changePending = 0;
    drainChangePipe();
    return true;
}

// Bytes the stdin stream holds already: the next getchar takes one without
// reading the descriptor, so polling it would wait in vain.
bool stdinHasBufferedBytes()
{
#if defined(__GLIBC__)
    return stdin->_IO_read_ptr < stdin->_IO_read_end;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return stdin->_r > 0;
#else
#error "Reading the stdin stream's buffer is not known on this C library"
#endif
}

bool readable(const pollfd& polled)
{
    return (polled.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

void NotifyTerminalChanged() noexcept
{
    const int savedErrno = errno;
    changeCount.fetch_add(1);
    changePending = 1;
    const int writeEnd = changePipeWriteEnd.load();
    if (writeEnd >= 0) {
        const char byte = 1;
        // A full pipe holds a change already; nothing else can fail here.
        const ssize_t ignored = write(writeEnd, &byte, 1);
        static_cast<void>(ignored);
    }
    errno = savedErrno;
}

unsigned TerminalChangeCount() noexcept
{
    return changeCount.load();
}

TKeyWait WaitForKey(int timeoutMilliseconds, int otherDescriptor)
{
    std::fflush(stdout);
    openChangePipe();
    if (takePendingChange()) {
        return KW_TerminalChanged;
    }
    if (stdinHasBufferedBytes() || std::feof(stdin) != 0 || std::ferror(stdin) != 0) {
        return KW_KeyReady;
    }
    pollfd polled[3] = {{STDIN_FILENO, POLLIN, 0}, {changePipeReadEnd, POLLIN, 0}, {otherDescriptor, POLLIN, 0}};
    const nfds_t count = otherDescriptor >= 0 ? 3 : 2;
    const int ready = poll(polled, count, timeoutMilliseconds < 0 ? -1 : timeoutMilliseconds);
    if (ready < 0) {
        // A signal came: its handler may have changed what the frame shows or
        // the terminal's modes, so the caller redraws whatever it was.
        takePendingChange();
        return KW_TerminalChanged;
    }
    if (readable(polled[1])) {
        changePending = 0;
        drainChangePipe();
        return KW_TerminalChanged;
    }
    if (readable(polled[0])) {
        return KW_KeyReady;
    }
    if (count == 3 && readable(polled[2])) {
        return KW_DescriptorReady;
    }
    return KW_TimedOut;
}

} // namespace ConsoleTools
} // namespace Torvane
