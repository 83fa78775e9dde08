#include "sources/LineInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "Kestrum/String.h"
#include "sources/KeptBytes.h"

namespace Torvane {
namespace Command {
namespace {

// The longest UTF-8 sequence, and the longest ill-formed subsequence that
// decodes as one U+FFFD, are at most this many bytes: so the first N
// characters lie within the first N times this many bytes.
constexpr std::size_t LongestCharacterBytes = 4;

} // namespace

CLineCollector::CLineCollector(int characters)
    : maxCharacters(characters), keptLimit(static_cast<std::size_t>(characters) * LongestCharacterBytes)
{
}

bool CLineCollector::Add(char byte)
{
    anyByte = true;
    if (byte == '\n') {
        return false;
    }
    if (kept.size() < keptLimit) {
        kept += byte;
    } else {
        allKept = false;
    }
    return true;
}

Kestrum::CUnicodeString CLineCollector::Line() const
{
    std::size_t length = kept.size();
    if (allKept && length > 0 && kept[length - 1] == '\r') {
        --length;  // a CR LF line end
    }
    const Kestrum::CUnicodeString decoded = DecodeKeepingBytes(kept.data(), length);
    return decoded.Length() > maxCharacters ? decoded.Mid(0, maxCharacters) : decoded;
}

namespace {

// True when a byte (or the end) can be read within the timeout.
bool byteComes(int descriptor, int timeoutMilliseconds)
{
    if (timeoutMilliseconds < 0) {
        return true;
    }
    pollfd waited {descriptor, POLLIN, 0};
    int ready;
    do {
        ready = poll(&waited, 1, timeoutMilliseconds);  // a signal starts the wait again: it is for a byte
    } while (ready < 0 && errno == EINTR);
    return ready != 0;
}

} // namespace

CLineRead ReadLine(int descriptor, int maxCharacters, int timeoutMilliseconds)
{
    CLineCollector collector(maxCharacters);
    CLineRead read;
    for (;;) {
        if (!byteComes(descriptor, timeoutMilliseconds)) {
            read.TimedOut = true;
            return read;
        }
        char byte = 0;
        const ssize_t got = ::read(descriptor, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            read.Error = errno;
            break;
        }
        if (got == 0) {
            read.Ended = collector.IsEmpty();
            break;
        }
        if (!collector.Add(byte)) {
            break;
        }
    }
    read.Line = collector.Line();
    return read;
}

} // namespace Command
} // namespace Torvane
