#include "TerminalGuard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace Command {
namespace {

constexpr int guardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Everything the handler needs, prepared before it can run.
termios savedModes;
int modesDescriptor = -1;        // -1: no terminal found, nothing to put back
bool screenIsTerminal = false;   // only a terminal gets the restoring bytes
namespace Sequence = ConsoleTools::ControlSequence;

// Room for the bytes that put the screen back: each sequence's size counts
// its NUL, so the sum leaves room for the one terminating NUL and more.
char restoringBytes[sizeof Sequence::Cancel + sizeof Sequence::SelectDefaultColors
    + sizeof Sequence::EraseDisplayAndHome];
std::size_t restoringLength = 0;

extern "C" void restoreTerminalAndDie(int signalNumber)
{
    if (modesDescriptor >= 0) {
        tcsetattr(modesDescriptor, TCSANOW, &savedModes);
    }
    if (screenIsTerminal) {
        // A failed write is left alone: the program is ending either way, and
        // a handler has no one to tell.
        const ssize_t ignored = write(STDOUT_FILENO, restoringBytes, restoringLength);
        static_cast<void>(ignored);
    }
    // The signal is blocked while its handler runs: the re-raised one is
    // delivered, with the default action, as soon as the handler returns.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void prepareRestoringBytes()
{
    restoringBytes[0] = 0;
    for (const char* part : {Sequence::Cancel, Sequence::SelectDefaultColors, Sequence::EraseDisplayAndHome}) {
        std::strcat(restoringBytes, part);
    }
    restoringLength = std::strlen(restoringBytes);
}

void saveModes()
{
    screenIsTerminal = isatty(STDOUT_FILENO) != 0;
    for (const int descriptor : {STDOUT_FILENO, STDIN_FILENO}) {
        if (isatty(descriptor) && tcgetattr(descriptor, &savedModes) == 0) {
            modesDescriptor = descriptor;
            return;
        }
    }
}

} // namespace

void InstallTerminalGuard()
{
    prepareRestoringBytes();
    saveModes();
    struct sigaction action {};
    action.sa_handler = restoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a second signal waits until the first has done its work.
    for (const int signalNumber : guardedSignals) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (const int signalNumber : guardedSignals) {
        struct sigaction previous {};
        // A signal ignored on entry (nohup, a background job) stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace Command
} // namespace Torvane
