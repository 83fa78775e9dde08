// Runs drawing code in the test process as if on a terminal of a chosen size,
// and hands over what it writes flush by flush, as the terminal would get it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace TorvaneTest {

// Descriptor 1 on a pseudo-terminal of the given size while the object lives,
// so that GetConsoleSize and the key-read modes work on it; nothing reads the
// terminal. The stdout stream itself is left alone (see CFlushRecorder).
class CSizedConsole {
public:
    CSizedConsole(int columns, int rows);
    ~CSizedConsole();
    CSizedConsole(const CSizedConsole&) = delete;
    CSizedConsole& operator=(const CSizedConsole&) = delete;

    // A new size, seen by the next GetConsoleSize.
    void Resize(int columns, int rows);

private:
    int master = -1;
    int slave = -1;
    int savedOutput = -1;
};

// Standard output, while the object lives, a fully buffered stream of
// `bufferSize` bytes whose every write (a flush, or a full buffer) goes to
// `onFlush`. The toolkit flushes before each key read, so each call is what
// one key's frame, or part of it, sends.
class CFlushRecorder {
public:
    CFlushRecorder(std::size_t bufferSize, std::function<void(const std::string&)> onFlush);
    ~CFlushRecorder();  // flushes, then puts standard output back
    CFlushRecorder(const CFlushRecorder&) = delete;
    CFlushRecorder& operator=(const CFlushRecorder&) = delete;

private:
    static ssize_t written(void* cookie, const char* bytes, std::size_t count);

    std::function<void(const std::string&)> onFlush;
    std::string buffer;
    std::FILE* stream = nullptr;
    std::FILE* previous = nullptr;
};

} // namespace TorvaneTest
