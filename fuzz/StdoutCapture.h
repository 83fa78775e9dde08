// Captures what the toolkit writes to standard output, for fuzz targets that
// call it many thousand times: descriptor 1 goes once to an anonymous file
// opened for appending, and each capture empties it, runs the call, flushes
// and reads the file back.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace TorvaneFuzz {

inline int capturedOutputDescriptor()
{
    static const int descriptor = [] {
        std::fflush(stdout);
        FILE* file = std::tmpfile();
        if (file == nullptr) {
            std::perror("tmpfile");
            std::abort();
        }
        const int fd = fileno(file);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);  // writes land after a truncation too
        dup2(fd, STDOUT_FILENO);
        return fd;
    }();
    return descriptor;
}

inline std::string captureStdout(const std::function<void()>& body)
{
    const int fd = capturedOutputDescriptor();
    std::fflush(stdout);
    if (ftruncate(fd, 0) != 0) {
        std::abort();
    }
    body();
    std::fflush(stdout);
    std::string bytes;
    char chunk[4096];
    off_t offset = 0;
    for (ssize_t got; (got = pread(fd, chunk, sizeof chunk, offset)) > 0; offset += got) {
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace TorvaneFuzz
