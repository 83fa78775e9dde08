// What the tests of the command's line sources share: bytes kept in memory
// that a test changes at will and that count what is read of them, files and
// folders that clean up after themselves, and the lines a text should give.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/LineIndex.h"
#include "sources/SafeText.h"
#include "Viewer.h"

#if defined(__SANITIZE_ADDRESS__)
#define TORVANE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVANE_TEST_ASAN 1
#endif
#endif
#ifdef TORVANE_TEST_ASAN
// From the sanitizer's runtime (sanitizer/allocator_interface.h, not installed everywhere).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace TorvaneTest {

// Heap bytes in use now, from whichever allocator the build has.
inline std::size_t HeapInUse()
{
#ifdef TORVANE_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}


// "line 1", "line 2", ... each followed by `tail`.
inline std::string NumberedLines(int count, const std::string& tail = "\n")
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + tail;
    }
    return text;
}

// The lines the viewer shows for `bytes` when it has them whole.
inline Kestrum::CArray<Kestrum::CUnicodeString> ExpectedLines(const std::string& bytes)
{
    Kestrum::CArray<Kestrum::CUnicodeString> lines;
    Torvane::ConsoleTools::splitString(
        Torvane::Command::DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())), L'\n', lines);
    return lines;
}

// Bytes in memory that a test may grow, cut or replace between steps. Counts
// what is read: bytes, reads, and the end of the furthest read.
class CMemoryBytes final : public Torvane::Command::CRandomAccessBytes {
public:
    explicit CMemoryBytes(std::string initial = std::string()) : Content(std::move(initial)) {}

    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override
    {
        error = FailWith;
        if (FailWith != 0 || offset >= Content.size()) {
            return 0;
        }
        const std::size_t got = std::min<std::size_t>(length, Content.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, Content.data() + offset, got);
        BytesRead += got;
        ++Reads;
        FurthestRead = std::max<std::uint64_t>(FurthestRead, offset + got);
        return got;
    }

    std::uint64_t Size(int& error) override
    {
        error = FailWith;
        return FailWith != 0 ? 0 : Content.size();
    }

    std::string Content;
    int FailWith = 0;  // an errno that every call then fails with
    std::uint64_t BytesRead = 0;
    std::uint64_t Reads = 0;
    std::uint64_t FurthestRead = 0;
};

// The same counts for bytes read through other bytes, which it owns.
class CCountingBytes final : public Torvane::Command::CRandomAccessBytes {
public:
    explicit CCountingBytes(std::unique_ptr<Torvane::Command::CRandomAccessBytes> counted) : inner(std::move(counted)) {}

    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override
    {
        const std::size_t got = inner->ReadAt(buffer, length, offset, error);
        BytesRead += got;
        FurthestRead = std::max<std::uint64_t>(FurthestRead, offset + got);
        return got;
    }
    std::uint64_t Size(int& error) override { return inner->Size(error); }
    std::uint64_t DataFrom(std::uint64_t offset) override { return inner->DataFrom(offset); }

    std::uint64_t BytesRead = 0;
    std::uint64_t FurthestRead = 0;

private:
    std::unique_ptr<Torvane::Command::CRandomAccessBytes> inner;
};

// A file under /tmp holding `bytes`, removed with the object.
class CTemporaryFile {
public:
    explicit CTemporaryFile(const std::string& bytes)
    {
        char pattern[] = "/tmp/torvane-lines-XXXXXX";
        const int descriptor = mkstemp(pattern);
        EXPECT_GE(descriptor, 0);
        close(descriptor);
        path = pattern;
        Write(bytes);
    }
    ~CTemporaryFile() { unlink(path.c_str()); }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    const char* Path() const { return path.c_str(); }
    void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
    void Append(const std::string& bytes) const { std::ofstream(path, std::ios::binary | std::ios::app) << bytes; }

private:
    std::string path;
};

// Writes all of `bytes`; false when the descriptor will take no more.
inline bool WriteAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (put <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

// A pipe whose write end a child process feeds with `produce`, then closes
// by exiting. The read end is the test's; the child is waited for at the end.
class CProducer {
public:
    explicit CProducer(const std::function<void(int)>& produce)
    {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        child = fork();
        if (child == 0) {
            close(ends[0]);
            produce(ends[1]);
            _exit(0);
        }
        close(ends[1]);
        ReadEnd = ends[0];
    }
    ~CProducer()
    {
        close(ReadEnd);
        int status = 0;
        waitpid(child, &status, 0);
    }
    CProducer(const CProducer&) = delete;
    CProducer& operator=(const CProducer&) = delete;

    int ReadEnd = -1;

private:
    pid_t child = -1;
};

} // namespace TorvaneTest
