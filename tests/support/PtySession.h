// A scenario or a program running on a pseudo-terminal of a chosen size, with
// its output read through libvterm.
//
// Synchronise on what the child did, never on time: wait for its screen, its
// output or the terminal's modes, each with a generous timeout that only a
// broken program reaches.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Screen.h"

namespace TorvaneTest {

using namespace std::chrono_literals;

struct CPtyOptions {
    int Columns = 80;
    int Rows = 24;
    // Keys go through a pipe on standard input instead of the terminal; closing
    // it gives end of input. Standard output and error stay on the terminal.
    bool InputThroughPipe = false;
    // The master in packet mode (TIOCPKT), so that the session sees when the
    // terminal's output is stopped (Ctrl-S with IXON) and started again.
    bool WatchFlowControl = false;
    // The terminal shows its output as ISO-8859-1, a byte a character, as a
    // Latin-1 terminal does (CScreen::ShowAsLatin1).
    bool Latin1Terminal = false;
};

// Gives `terminal` the usual cooked modes (canonical input, echo, signal keys,
// CR to LF on input, LF to CR LF on output), whatever the machine's defaults.
// Every session's child starts with them.
void SetCookedModes(int terminal);

// The state letter of a process in /proc/PID/stat: 'R' running, 'S'
// sleeping, 'T' stopped, 'Z' ended and not yet reaped; '?' once it is gone.
char ProcessState(pid_t pid);

// The processes that `parent` started and that have not been reaped, from
// /proc; empty where it may not be read.
std::vector<pid_t> ChildProcesses(pid_t parent);

class CPtySession {
public:
    explicit CPtySession(const CPtyOptions& options = CPtyOptions());
    ~CPtySession();  // kills a child that still runs
    CPtySession(const CPtySession&) = delete;
    CPtySession& operator=(const CPtySession&) = delete;

    // Runs `scenario` in a forked child whose controlling terminal is the pty;
    // its result becomes the exit status (standard output is flushed first).
    void Start(const std::function<int()>& scenario);
    // Runs a program (argv[0] is its path) the same way, with `environment`
    // added to the inherited one ("NAME=value").
    void StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

    // Writes bytes as if typed (or into the input pipe).
    void Type(const std::string& bytes);
    // Closes the input pipe: end of input (InputThroughPipe only).
    void CloseInput();
    // Closes the master side, as a terminal window that is closed: the child's
    // terminal hangs up. Output and modes can no longer be read after it.
    void CloseTerminal();

    // Reads what the child wrote until `condition` holds or the timeout passes.
    bool WaitFor(const std::function<bool(const CScreen&)>& condition, std::chrono::milliseconds timeout = 10s);
    bool WaitForText(const std::string& utf8, std::chrono::milliseconds timeout = 10s);
    // Waits until the raw output, from byte `from` on, contains `bytes`.
    bool WaitForOutput(const std::string& bytes, std::size_t from = 0, std::chrono::milliseconds timeout = 10s);
    // Waits until the terminal's modes satisfy `condition`.
    bool WaitForModes(const std::function<bool(const termios&)>& condition, std::chrono::milliseconds timeout = 10s);
    // Waits until canonical input and echo are off: the child waits in GetChar.
    bool WaitForKeyRead(std::chrono::milliseconds timeout = 10s);
    // Waits until `process` (by default the child) sleeps in a read or a
    // wait for input (read, poll, select): a signal sent now interrupts that
    // call. Reads /proc.
    bool WaitForBlockedRead(pid_t process = -1, std::chrono::milliseconds timeout = 10s);
    // Waits until `process` (by default the child) sleeps in a write: its
    // output cannot go on (Ctrl-S stopped it). Reads /proc; false where it
    // may not be read.
    bool WaitForBlockedWrite(pid_t process = -1, std::chrono::milliseconds timeout = 10s);
    // Waits until no signal is pending for the child: each one sent has been
    // taken, so the child has left the call it interrupted. Reads /proc.
    bool WaitForSignalsTaken(std::chrono::milliseconds timeout = 10s);
    // Waits until the terminal's output is stopped (WatchFlowControl only).
    bool WaitForOutputStopped(std::chrono::milliseconds timeout = 10s);

    // The bytes the child has taken with read calls so far, from any
    // descriptor (the kernel's count for the process). A test that types a
    // key byte by byte waits until the child has read each byte before it
    // types the next, so that the bytes really arrive apart. `process`: one
    // of the child's own children instead (a command that a shell runs).
    unsigned long long ChildBytesRead(pid_t process = -1) const;
    bool WaitForChildBytesRead(unsigned long long atLeast, std::chrono::milliseconds timeout = 10s,
        pid_t process = -1);

    // Waits until the child sleeps waiting for input, then reads all it wrote
    // before: a dialog that waits for its next key shows its whole frame,
    // cursor included, never a frame cut where one read of the master ended.
    // `process`: one of the child's own children instead (a job of a shell).
    bool WaitForFrame(pid_t process = -1, std::chrono::milliseconds timeout = 10s);
    // Types `bytes`, then waits until the child has read every one of them
    // and waits for more, with all it drew for them read (WaitForFrame).
    // Not for bytes that end in a lone Escape: the child waits for the
    // escape delay as it waits for input, before it takes the key.
    bool TypeAndWaitForFrame(const std::string& bytes, std::chrono::milliseconds timeout = 10s);
    // Resizes, then waits until the child has taken the change (a program of
    // the toolkit reads a byte of its own pipe for it) and waits for input
    // again, its new frame read (WaitForFrame).
    bool ResizeAndWaitForFrame(int columns, int rows, std::chrono::milliseconds timeout = 10s);

    // Reads what the child has written so far, without waiting. Once it
    // sleeps waiting for input (WaitForBlockedRead), that is all it wrote
    // before: a read of the master takes in what is still on its way from
    // the slave.
    void ReadWritten();

    // The terminal's modes now, read from the master side.
    termios Modes() const;
    // The modes the child started with: read before it was let go, so that
    // nothing it does can come first.
    const termios& ModesAtStart() const { return modesAtStart; }
    // Changes the pty's size (the child gets SIGWINCH) and the emulator's.
    void Resize(int columns, int rows);
    void Signal(int signalNumber);

    // Waits for the child to end and reads the rest of its output. Returns its
    // exit status, 128 + N when signal N ended it, or -1 on timeout.
    int WaitForExit(std::chrono::milliseconds timeout = 10s);

    const CScreen& Screen() const { return screen; }
    const std::string& Output() const { return output; }
    pid_t ChildPid() const { return child; }

private:
    void launch(const std::function<void()>& inChild);
    // Reads what is there, waiting up to `wait` for output or the child's end.
    bool pump(std::chrono::milliseconds wait);
    // Reads the master until nothing is left for now; true when output came.
    bool readAvailable();
    // Pumps until `done` holds; false when the timeout passes first.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
        std::chrono::milliseconds slice);
    bool reap();

    CPtyOptions options;
    int master = -1;
    int inputPipe = -1;
    int childDescriptor = -1;  // a pidfd: readable once the child has ended
    pid_t child = -1;
    int exitStatus = -1;
    bool reaped = false;
    bool outputEnded = false;  // the master reported EIO: every writer is gone and all was read
    bool outputStopped = false;  // the last packet-mode status said stopped
    termios modesAtStart{};
    std::string output;
    CScreen screen;
};

} // namespace TorvaneTest
