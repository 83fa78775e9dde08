// A test-only program that faults inside a full-screen session, so that a
// test can see what the command's fault handler leaves on the terminal:
//   torvane-fault-host SIGNAL HOW
// SIGNAL: segv (a read of a page that allows none), abrt (abort), bus, ill or
// fpe (raised). HOW: "default", the signal's default action found at start;
// or "chained", a handler found at start, as a sanitizer installs one, which
// writes "[earlier handler]" and then dies of the signal by default.
// It opens the session on the alternate screen with mouse reporting, hides
// the cursor, takes the keys' modes, writes "ready" and faults at once.

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Torvane/ControlSequences.h"
#include "terminal/FullScreenSession.h"
#include "terminal/StandardStreams.h"
#include "terminal/TerminalGuard.h"

namespace {

using Torvane::Command::CFullScreenSession;

struct CFault {
    const char* Name;
    int Signal;
};
constexpr CFault faults[] = {{"segv", SIGSEGV}, {"abrt", SIGABRT}, {"bus", SIGBUS}, {"ill", SIGILL}, {"fpe", SIGFPE}};

void writeAll(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (write(STDOUT_FILENO, text, length) != static_cast<ssize_t>(length)) {
        _exit(3);
    }
}

extern "C" void earlierHandler(int signalNumber)
{
    writeAll("[earlier handler]");
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

[[noreturn]] void fault(int signalNumber)
{
    if (signalNumber == SIGABRT) {
        std::abort();
    }
    if (signalNumber == SIGSEGV) {
        // A real fault, not a raised signal: the kernel delivers it on the
        // read, and again on the retry once the handler returns.
        const long page = sysconf(_SC_PAGESIZE);
        void* mapped = mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            const volatile char* unreadable = static_cast<const volatile char*>(mapped);
            std::printf("%d", *unreadable);
        }
    }
    raise(signalNumber);
    _exit(2);  // the signal did not end the program: the test sees this status
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: torvane-fault-host segv|abrt|bus|ill|fpe default|chained\n");
        return 64;
    }
    int signalNumber = 0;
    for (const CFault& candidate : faults) {
        if (std::strcmp(argv[1], candidate.Name) == 0) {
            signalNumber = candidate.Signal;
        }
    }
    const bool chained = std::strcmp(argv[2], "chained") == 0;
    if (signalNumber == 0 || (!chained && std::strcmp(argv[2], "default") != 0)) {
        std::fprintf(stderr, "torvane-fault-host: unknown signal or way: %s %s\n", argv[1], argv[2]);
        return 64;
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // no core file left in the test's folder
    struct sigaction atStart {};
    atStart.sa_handler = chained ? earlierHandler : SIG_DFL;
    sigemptyset(&atStart.sa_mask);
    sigaction(signalNumber, &atStart, nullptr);

    Torvane::Command::InstallTerminalGuard();
    Torvane::Command::PrepareStandardStreams();
    CFullScreenSession session(true);
    termios modes {};
    tcgetattr(STDOUT_FILENO, &modes);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    writeAll(Torvane::ConsoleTools::ControlSequence::HideCursor);
    writeAll("ready");
    fault(signalNumber);
}
