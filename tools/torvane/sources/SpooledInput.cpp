#include "sources/SpooledInput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sources/FileContents.h"
#include "sources/SafeText.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

using ConsoleTools::TLearnStep;

CSpooledLineSource::~CSpooledLineSource()
{
    closeInput();
}

bool CSpooledLineSource::fail(TSpoolFailure what, int why)
{
    failure = what;
    error = why;
    const std::string reason = Filled(_("cut short: {1}"), {std::strerror(why)});
    notice = Kestrum::CString(reason.c_str()).CreateUnicodeString(Kestrum::CP_UTF8);
    closeInput();
    return false;
}

void CSpooledLineSource::closeInput()
{
    if (input >= 0) {
        close(input);
        input = -1;
    }
}

bool CSpooledLineSource::Open(int source, const std::string& spoolFolder)
{
    folder = spoolFolder;
    input = fcntl(source, F_DUPFD_CLOEXEC, 0);
    if (input < 0) {
        return fail(SF_CannotRead, errno);
    }
    std::string pattern = folder + "/torvane-view-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return fail(SF_CannotStore, errno);
    }
    // Unlinked at once: the spool goes with the process, however it ends.
    unlink(name.data());
    spool.reset(new CDescriptorBytes(descriptor));
    index.reset(new CLineIndex(*spool));
    return true;
}

bool CSpooledLineSource::OpenPath(const char* path, const std::string& spoolFolder)
{
    // A named pipe opens at once, not when a writer comes: the steps wait
    // for it while keys act. Then reads block again, as they do for any input.
    const int opened = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0) {
        folder = spoolFolder;
        return fail(SF_CannotRead, errno);
    }
    const int flags = fcntl(opened, F_GETFL);
    if (flags >= 0) {
        fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    }
    const bool spooled = Open(opened, spoolFolder);
    close(opened);
    return spooled;
}

namespace {

// write(2) with SIGXFSZ held back. Past the file-size limit (ulimit -f) the
// kernel raises SIGXFSZ, whose default action (and the command's guard) ends
// the program; for a spool that limit is a full disk, a failure to report.
// Held back, the write fails with EFBIG instead, and the signal it raised is
// taken here. One that was pending before stays pending, and comes once the
// mask is back.
ssize_t writeHoldingFileSizeSignal(int descriptor, const char* bytes, std::size_t length)
{
    sigset_t fileSize;
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &fileSize, &previous);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGXFSZ) == 1;
    const ssize_t put = write(descriptor, bytes, length);
    const int writeError = errno;
    if (put < 0 && writeError == EFBIG && !pendingBefore) {
        const timespec noWait{0, 0};
        sigtimedwait(&fileSize, nullptr, &noWait);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    return put;
}

} // namespace

// Writes all of `bytes` at the spool's end; false on an error, with what was
// written before it in `written`.
bool CSpooledLineSource::writeToSpool(const char* bytes, std::size_t length, std::size_t& written)
{
    written = 0;
    while (written < length) {
        const ssize_t put = writeHoldingFileSizeSignal(spool->Descriptor(), bytes + written, length - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

void CSpooledLineSource::WantLines(std::int64_t count)
{
    const std::int64_t atLeastNone = count < 0 ? 0 : count;
    if (atLeastNone != wanted) {
        wanted = atLeastNone;
        pauseAtKnown = false;
    }
}

// Whether ReadAhead bytes are kept past the start of line `wanted` (or of the
// last line begun, while that one is not reached yet).
bool CSpooledLineSource::readFarEnough()
{
    if (wanted == INT64_MAX) {
        return false;
    }
    if (!pauseAtKnown) {
        if (static_cast<std::uint64_t>(wanted) > index->LineFeedCount()) {
            return index->IndexedBytes() >= index->LastLineStart() + ReadAhead;
        }
        pauseAt = index->LineStartOffset(static_cast<std::uint64_t>(wanted)) + ReadAhead;
        pauseAtKnown = true;
    }
    return index->IndexedBytes() >= pauseAt;
}

std::size_t CSpooledLineSource::roomUnderLimit() const
{
    const std::uint64_t kept = index->IndexedBytes();
    if (limit == 0) {
        return ReadSize;
    }
    return kept >= limit ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(ReadSize, limit - kept));
}

TLearnStep CSpooledLineSource::LearnMore()
{
    if (failure != SF_None || reachedLimit) {
        return ConsoleTools::LS_Failed;
    }
    if (input < 0) {
        return ConsoleTools::LS_AtEnd;
    }
    if (readFarEnough()) {
        return ConsoleTools::LS_Paused;
    }
    pollfd arrival{input, POLLIN, 0};
    const int ready = poll(&arrival, 1, 0);
    if (ready < 0 && errno != EINTR) {
        fail(SF_CannotRead, errno);
        return ConsoleTools::LS_Failed;
    }
    if (ready <= 0) {
        return ConsoleTools::LS_MustWait;
    }
    if ((arrival.revents & POLLNVAL) != 0) {
        fail(SF_CannotRead, EBADF);
        return ConsoleTools::LS_Failed;
    }
    if (!readBuffer) {
        readBuffer.reset(new char[ReadSize]);
    }
    const std::size_t room = roomUnderLimit();
    if (room == 0) {
        // The input stays open and unread: its producer waits until the viewer closes.
        reachedLimit = true;
        const std::string reason = Filled(_("cut short at --spool-max {1}"), {DescribeSize(limit)});
        notice = Kestrum::CString(reason.c_str()).CreateUnicodeString(Kestrum::CP_UTF8);
        return ConsoleTools::LS_Failed;
    }
    // Readable (or hung up): this read returns at once.
    const ssize_t got = read(input, readBuffer.get(), room);
    if (got < 0) {
        // Someone else made the input non-blocking: nothing has arrived after all.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
            return ConsoleTools::LS_MustWait;
        }
        fail(SF_CannotRead, errno);
        return ConsoleTools::LS_Failed;
    }
    if (got == 0) {
        closeInput();
        return ConsoleTools::LS_AtEnd;
    }
    std::size_t written = 0;
    const bool stored = writeToSpool(readBuffer.get(), static_cast<std::size_t>(got), written);
    const int writeError = errno;
    index->Append(readBuffer.get(), written);
    if (!stored) {
        fail(SF_CannotStore, writeError);
        return ConsoleTools::LS_Failed;
    }
    return ConsoleTools::LS_Learned;
}

std::string DescribeSize(std::uint64_t bytes)
{
    static const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    std::size_t unit = 0;
    std::uint64_t count = bytes;
    while (count != 0 && count % 1024 == 0 && unit + 1 < sizeof units / sizeof units[0]) {
        count /= 1024;
        ++unit;
    }
    return std::to_string(count) + " " + units[unit];
}

std::string SpoolFolder()
{
    const char* folder = getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

namespace {

std::string shown(const std::string& text)
{
    return Kestrum::CString(DecodeSafeText(text.data(), static_cast<int>(text.size())), Kestrum::CP_UTF8).Ptr();
}

} // namespace

std::string DescribeSpoolFailure(const char* path, const CSpooledLineSource& source)
{
    if (source.Failure() != SF_CannotStore) {
        return DescribeReadError(path, source.Error());
    }
    return Filled(_("cannot keep '{1}' in a temporary file in '{2}': {3}"),
        {shown(path), shown(source.Folder()), std::strerror(source.Error())});
}

TLearnStep LearnAllLines(ConsoleTools::CLineSource& source)
{
    source.WantLines(INT64_MAX);
    for (;;) {
        const TLearnStep step = source.LearnMore();
        if (step == ConsoleTools::LS_AtEnd || step == ConsoleTools::LS_Failed) {
            return step;
        }
        if (step == ConsoleTools::LS_MustWait) {
            pollfd arrival{source.InputDescriptor(), POLLIN, 0};
            if (arrival.fd < 0) {
                return ConsoleTools::LS_AtEnd;  // nothing will come to wait for
            }
            poll(&arrival, 1, -1);  // an interruption only means another look
        }
    }
}

} // namespace Command
} // namespace Torvane
