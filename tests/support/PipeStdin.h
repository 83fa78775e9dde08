// Standard input on the read end of a pipe that stays open, for tests that
// run in the test process itself: a wait finds no key and no end of input
// until the test writes one or closes the pipe.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace TorvaneTest {

class CPipeStdin {
public:
    CPipeStdin()
    {
        std::fflush(stdin);
        savedStdin = dup(STDIN_FILENO);
        if (pipe(ends) == 0) {
            dup2(ends[0], STDIN_FILENO);
        }
        clearerr(stdin);
    }
    ~CPipeStdin()
    {
        dup2(savedStdin, STDIN_FILENO);
        close(savedStdin);
        close(ends[0]);
        closeWriteEnd();
        clearerr(stdin);
    }
    CPipeStdin(const CPipeStdin&) = delete;
    CPipeStdin& operator=(const CPipeStdin&) = delete;

    void Type(const std::string& bytes)
    {
        EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The end of input, after what was typed.
    void Close() { closeWriteEnd(); }
    // For a signal handler that types.
    int WriteEnd() const { return ends[1]; }

private:
    void closeWriteEnd()
    {
        if (ends[1] >= 0) {
            close(ends[1]);
            ends[1] = -1;
        }
    }

    int savedStdin = -1;
    int ends[2] = {-1, -1};
};

} // namespace TorvaneTest
