#include "TerminalGuard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "ControlSequences.h"

namespace Torvane {
namespace Command {
namespace {

constexpr int guardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Everything the handler needs, prepared before it can run.
termios savedModes;
int modesDescriptor = -1;        // -1: no terminal found, nothing to put back
bool screenIsTerminal = false;   // only a terminal gets the restoring bytes
char restoringBytes[32];
std::size_t restoringLength = 0;

extern "C" void restoreTerminalAndDie(int signalNumber)
{
    if (modesDescriptor >= 0) {
        tcsetattr(modesDescriptor, TCSANOW, &savedModes);
    }
    if (screenIsTerminal) {
        // Nothing to do if this fails: the program is ending either way.
        if (write(STDOUT_FILENO, restoringBytes, restoringLength) < 0) {
        }
    }
    // The signal is blocked while its handler runs: the re-raised one is
    // delivered, with the default action, as soon as the handler returns.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void prepareRestoringBytes()
{
    namespace Sequence = ConsoleTools::ControlSequence;
    restoringBytes[0] = 0;
    std::strcat(restoringBytes, Sequence::Cancel);
    std::strcat(restoringBytes, Sequence::SelectDefaultColors);
    std::strcat(restoringBytes, Sequence::EraseDisplayAndHome);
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
    static_assert(sizeof(restoringBytes) > 1 + 8 + 10, "room for CAN, SGR 39;49 and ED + CUP");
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
