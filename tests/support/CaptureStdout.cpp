/*
 * Swaps a standard descriptor for a temporary file while a caller's function runs, and turns raw
 * bytes into readable text. Both runners rely on scope: the temporary file is made first, the
 * descriptor is redirected to it next, and the stream guard comes last. Destruction runs in
 * reverse, so the stream is settled while the descriptor still points at the file, even when the
 * body throws.
 */
#include "CaptureStdout.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace TorvaneTest {
namespace {

// Points `descriptor` at `replacement` while it lives, then back.
class CRedirection {
public:
    CRedirection(int descriptor, int replacement) : target(descriptor), saved(dup(descriptor))
    {
        if (saved < 0 || dup2(replacement, target) < 0) {
            throw std::runtime_error("cannot redirect a standard descriptor");
        }
    }
    ~CRedirection()
    {
        dup2(saved, target);
        close(saved);
    }
    CRedirection(const CRedirection&) = delete;
    CRedirection& operator=(const CRedirection&) = delete;

private:
    int target;
    int saved;
};

class CTemporaryFile {
public:
    CTemporaryFile() : file(std::tmpfile())
    {
        if (file == nullptr) {
            throw std::runtime_error("tmpfile failed");
        }
    }
    ~CTemporaryFile() { std::fclose(file); }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    int Descriptor() const { return fileno(file); }

    std::string ReadAll() const
    {
        std::string bytes;
        char buffer[4096];
        off_t offset = 0;
        for (;;) {
            // pread takes its own offset, so the file position that the body's writes moved does
            // not matter here.
            const ssize_t got = pread(Descriptor(), buffer, sizeof(buffer), offset);
            if (got <= 0) {
                return bytes;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
            offset += got;
        }
    }

    void WriteAll(const std::string& bytes) const
    {
        std::size_t written = 0;
        while (written < bytes.size()) {
            // pwrite may take only part of the bytes, so each pass goes on after those already
            // written.
            const ssize_t count = pwrite(Descriptor(), bytes.data() + written, bytes.size() - written,
                static_cast<off_t>(written));
            if (count <= 0) {
                throw std::runtime_error("cannot write the input file");
            }
            written += static_cast<std::size_t>(count);
        }
    }

private:
    std::FILE* file;
};

// Flushes standard output on the way out too, so that what the body wrote
// lands in the capture even when it throws.
class CFlushOnExit {
public:
    ~CFlushOnExit() { std::fflush(stdout); }
};

// Forgets what standard input buffered and that it met its end, on the way
// in and on the way out.
class CFreshStdin {
public:
    CFreshStdin() { reset(); }
    ~CFreshStdin() { reset(); }
    CFreshStdin(const CFreshStdin&) = delete;
    CFreshStdin& operator=(const CFreshStdin&) = delete;

private:
    static void reset()
    {
        // Purging drops input read ahead but not consumed; clearerr lifts the end-of-file mark,
        // which could otherwise end later reads at once.
        __fpurge(stdin);
        clearerr(stdin);
    }
};

} // namespace

std::string CaptureStdout(const std::function<void()>& body)
{
    // Text buffered before the call must reach the old destination, not the capture.
    std::fflush(stdout);
    CTemporaryFile capture;
    {
        CRedirection redirection(STDOUT_FILENO, capture.Descriptor());
        CFlushOnExit flush;
        body();
    }
    // Read after the inner scope has closed, since its last flush completes the file.
    return capture.ReadAll();
}

void WithStdin(const std::string& input, const std::function<void()>& body)
{
    CTemporaryFile source;
    source.WriteAll(input);
    lseek(source.Descriptor(), 0, SEEK_SET);
    CRedirection redirection(STDIN_FILENO, source.Descriptor());
    CFreshStdin fresh;
    body();
}

std::string Printable(const std::string& bytes)
{
    static const char hexDigits[] = "0123456789abcdef";
    std::string text;
    for (const char character : bytes) {
        // A plain char may be signed, and a negative value would index outside the digits. Byte
        // 0x1b splits into 1 and 11, giving "\x1b".
        const unsigned char byte = static_cast<unsigned char>(character);
        if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            text += "\\n";
        } else if (byte < 0x20 || byte >= 0x7f) {
            text += "\\x";
            text += hexDigits[byte >> 4];
            text += hexDigits[byte & 0x0f];
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

} // namespace TorvaneTest
