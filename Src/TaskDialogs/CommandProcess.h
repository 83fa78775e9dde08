// A command run in a process group of its own, its standard output and
// standard error in one pipe, in the order written: started, read, signalled
// and reaped without blocking, for the spin dialog's loop.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "Kestrum/Array.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace ConsoleTools {

class CCommandProcess {
public:
    CCommandProcess() = default;
    ~CCommandProcess();  // a command still running is killed and reaped
    CCommandProcess(const CCommandProcess&) = delete;
    CCommandProcess& operator=(const CCommandProcess&) = delete;

    // How the command's standard output and standard error are taken.
    enum TOutput {
        OneOutputPipe,   // both into one pipe, in the order written
        TwoOutputPipes,  // each into a pipe of its own (ErrorDescriptor)
        Inherited,       // the caller's own descriptors 1 and 2
    };

    // Starts `command` (looked up in PATH, no shell) with `input` as its
    // standard input (-1: /dev/null), in a new process group, with an empty
    // signal mask. False with errno's value in `error` when it cannot start.
    bool Start(const Kestrum::CArray<Kestrum::CString>& command, int input, TOutput taken, int& error);

    // The read end of the output pipe, non-blocking; -1 once it ended.
    int OutputDescriptor() const { return output; }

    // The read end of the standard error pipe with TwoOutputPipes; else -1.
    int ErrorDescriptor() const { return errors; }

    // Reads what the (output or error) pipe holds now into `buffer`, at most
    // `size` bytes: the bytes read, 0 when nothing is there, -1 when the pipe
    // ended (every writer closed it).
    long Read(char* buffer, std::size_t size) { return readPipe(output, buffer, size); }
    long ReadErrors(char* buffer, std::size_t size) { return readPipe(errors, buffer, size); }

    // Sends `signalNumber` to the command's process group.
    void Signal(int signalNumber) const;

    // True once the command ended; its status as a shell gives it (128 + N
    // for signal N) in ExitStatus.
    bool Reap();
    // The same, waiting for the end; false when a signal interrupted the wait first.
    bool WaitForEnd();
    bool Ended() const { return ended; }
    int ExitStatus() const { return exitStatus; }

private:
    static long readPipe(int& descriptor, char* buffer, std::size_t size);

    pid_t child = -1;
    int output = -1;
    int errors = -1;
    bool ended = false;
    int exitStatus = -1;
};

} // namespace ConsoleTools
} // namespace Torvane
