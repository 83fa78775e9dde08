/*
 * Writes whole lines straight to descriptors with write(), past stdio, so both writers flush
 * stdout first: bytes still in its buffer would otherwise come out after the line. The shared loop
 * goes on after an interrupted call.
 */
#include "Results.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Kestrum/String.h"

namespace Torvane {
namespace Command {
namespace {

void writeAll(int descriptor, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // a closed pipe or a full disk: nobody is left to tell
        }
        // write() may take fewer bytes than asked; the next turn sends the rest.
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

} // namespace

bool IsOpenDescriptor(int descriptor)
{
    return fcntl(descriptor, F_GETFD) != -1;
}

void WriteResult(int descriptor, const Kestrum::CUnicodeString& result)
{
    std::fflush(stdout);
    Kestrum::CString line(result, Kestrum::CP_UTF8);
    line += "\n";
    writeAll(descriptor, line.Ptr(), static_cast<std::size_t>(line.Length()));
}

void ReportProblem(const std::string& line)
{
    std::fflush(stdout);
    const std::string message = line + '\n';
    writeAll(STDERR_FILENO, message.data(), message.size());
}

} // namespace Command
} // namespace Torvane
