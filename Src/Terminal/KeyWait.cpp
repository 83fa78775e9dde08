// Waiting for a key, a terminal change or another descriptor, without
// missing a change that a signal reports while a frame is being drawn.
//
// NotifyTerminalChanged sets a flag and writes a byte into a pipe of the
// toolkit's own (the self-pipe). A wait looks at the flag first and then
// polls standard input together with the pipe: a change noted before the
// poll is seen through the flag, one during it wakes the poll. The pipe is
// made on the first wait, outside any signal handler; until then the flag
// alone carries a change. A process forked from one that made it makes a pipe
// of its own, so that a change in one never wakes the other's wait.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "TerminalCharset.h"
#include "TerminalLayer.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

volatile sig_atomic_t changePending = 0;
std::atomic<int> changePipeWriteEnd{-1};  // read by signal handlers: lock-free on every target
std::atomic<pid_t> changePipeOwner{0};    // the process that made the pipe
int changePipeReadEnd = -1;
struct stat changePipeIdentity {};        // its device and inode, to know it again
// Every change counted, for the screen model, which reads it at its own pace.
std::atomic<unsigned> changeCount{0};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the pipe's descriptor");
static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the pipe's owner");
static_assert(std::atomic<unsigned>::is_always_lock_free, "a signal handler counts changes");

bool ownsChangePipe()
{
    return changePipeOwner.load() == getpid();
}

bool isChangePipe(int descriptor)
{
    struct stat status {};
    return descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode)
        && status.st_dev == changePipeIdentity.st_dev && status.st_ino == changePipeIdentity.st_ino;
}

// After a fork the ends are shared with the parent. The child closes its
// copies, unless it closed them itself and the numbers now name something else.
void leaveInheritedChangePipe()
{
    const int writeEnd = changePipeWriteEnd.exchange(-1);
    for (int end : {changePipeReadEnd, writeEnd}) {
        if (isChangePipe(end)) {
            close(end);
        }
    }
    changePipeReadEnd = -1;
}

void openChangePipe()
{
    if (changePipeReadEnd >= 0 && ownsChangePipe()) {
        return;
    }
    if (changePipeReadEnd >= 0) {
        leaveInheritedChangePipe();
    }
    int ends[2];
    // Non-blocking, so that a handler never waits on a full pipe (a full pipe
    // already says "changed"); the pipe is the toolkit's alone.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        fstat(ends[0], &changePipeIdentity);
        changePipeReadEnd = ends[0];
        changePipeOwner.store(getpid());  // before the write end: a handler checks both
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

bool readable(const pollfd& polled)
{
    return (polled.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

bool StdinHasBufferedBytes() noexcept
{
    if (ConvertedInputWaiting()) {
        return true;
    }
#if defined(__GLIBC__)
    return stdin->_IO_read_ptr < stdin->_IO_read_end;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return stdin->_r > 0;
#else
#error "Reading the stdin stream's buffer is not known on this C library"
#endif
}

void NotifyTerminalChanged() noexcept
{
    const int savedErrno = errno;
    changeCount.fetch_add(1);
    changePending = 1;
    const int writeEnd = changePipeWriteEnd.load();
    // A forked child that has not waited yet holds its parent's pipe: the flag
    // alone carries its change until it makes its own.
    if (writeEnd >= 0 && ownsChangePipe()) {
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
    // A stream without a descriptor (a memory stream put in place of stdin)
    // never waits for one: its next read returns at once.
    const int input = KeyInputDescriptor();
    if (input < 0 || StdinHasBufferedBytes() || std::feof(stdin) != 0 || std::ferror(stdin) != 0) {
        return KW_KeyReady;
    }
    pollfd polled[3] = {{input, POLLIN, 0}, {changePipeReadEnd, POLLIN, 0}, {otherDescriptor, POLLIN, 0}};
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
