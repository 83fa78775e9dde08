#include "terminal/TerminalGuard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "sources/MappedFile.h"
#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace Command {
namespace {

namespace Sequence = ConsoleTools::ControlSequence;

constexpr int guardedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF};
// Caught by TerminalChanges.h. SIGTTOU is not among them: a continue in the
// background stops on it, and it must stop at once.
constexpr int terminalChangeSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

constexpr std::size_t largerOf(std::size_t a, std::size_t b)
{
    return a > b ? a : b;
}

// The bytes that put one kind of screen back. Each sequence's size counts its
// NUL, so the sum leaves room for the one terminating NUL and more.
struct CRestoringBytes {
    char Bytes[sizeof Sequence::Cancel + sizeof Sequence::SelectDefaultColors + sizeof Sequence::ShowCursor
        + sizeof Sequence::BracketedPasteOff + sizeof Sequence::MouseReportingOff
        + largerOf(sizeof Sequence::EraseDisplayAndHome, sizeof Sequence::ResetAlternateScreenMode)];
    std::size_t Length;
};

// Everything the handler needs, prepared before it can run; indexed by TGuardedScreen.
CRestoringBytes restoringBytes[3];
termios savedModes;
int modesDescriptor = -1;       // -1: no terminal found, no modes to put back
bool screenIsTerminal = false;  // only a terminal gets the restoring bytes
volatile sig_atomic_t guardIsSilent = 0;  // a plain dialog: no restoring bytes at all
volatile sig_atomic_t guardedScreen = static_cast<sig_atomic_t>(TGuardedScreen::Shell);

void prepare(TGuardedScreen screen, std::initializer_list<const char*> parts)
{
    CRestoringBytes& prepared = restoringBytes[static_cast<int>(screen)];
    prepared.Bytes[0] = 0;
    for (const char* part : parts) {
        std::strcat(prepared.Bytes, part);
    }
    prepared.Length = std::strlen(prepared.Bytes);
}

// The cursor shown and bracketed paste off whatever the screen: a list hides
// the cursor and an editor asks for pasted text to be marked, and a shell
// that finds either left so shows no cursor or takes pastes for garbage.
void prepareRestoringBytes()
{
    prepare(TGuardedScreen::Shell,
        {Sequence::Cancel, Sequence::SelectDefaultColors, Sequence::ShowCursor, Sequence::BracketedPasteOff});
    // A full-screen dialog has turned mouse reporting on (unless told not to):
    // off again, or the shell gets the reports as typed text.
    prepare(TGuardedScreen::DialogOnNormal, {Sequence::Cancel, Sequence::SelectDefaultColors, Sequence::ShowCursor,
        Sequence::BracketedPasteOff, Sequence::MouseReportingOff, Sequence::EraseDisplayAndHome});
    prepare(TGuardedScreen::DialogOnAlternate, {Sequence::Cancel, Sequence::SelectDefaultColors,
        Sequence::ShowCursor, Sequence::BracketedPasteOff, Sequence::MouseReportingOff,
        Sequence::ResetAlternateScreenMode});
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

// Output stopped by tcflow(TCOOFF) resumes with TCOON. Output stopped by the
// STOP character (Ctrl-S) does not on Linux; there, turning IXON off resumes
// it. The saved modes come back right after the write, IXON with them.
void resumeOutput()
{
    tcflow(modesDescriptor, TCOON);
    termios withoutFlowControl = savedModes;
    withoutFlowControl.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(modesDescriptor, TCSANOW, &withoutFlowControl);
}

// Every signal the command catches: blocked while one of its handlers runs.
void fillCaughtSignals(sigset_t& signals)
{
    sigemptyset(&signals);
    for (const int signalNumber : guardedSignals) {
        sigaddset(&signals, signalNumber);
    }
    for (const int signalNumber : terminalChangeSignals) {
        sigaddset(&signals, signalNumber);
    }
}

bool ignoredOnEntry(int signalNumber)
{
    struct sigaction previous {};
    return sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
}

extern "C" void restoreTerminalAndDie(int signalNumber)
{
    if (TerminalIsOurs()) {
        PutTerminalBack();
    }
    // The signal is blocked while its handler runs: the re-raised one is
    // delivered, with the default action, as soon as the handler returns.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

} // namespace

void PutTerminalBack()
{
    if (modesDescriptor >= 0) {
        resumeOutput();
    }
    if (screenIsTerminal && guardIsSilent == 0) {
        // A failed write is left alone: the terminal may be gone (a hangup),
        // and there is no one to tell.
        const CRestoringBytes& bytes = restoringBytes[guardedScreen];
        const ssize_t ignored = write(STDOUT_FILENO, bytes.Bytes, bytes.Length);
        static_cast<void>(ignored);
    }
    if (modesDescriptor >= 0) {
        tcsetattr(modesDescriptor, TCSANOW, &savedModes);
    }
}

void DivertInterrupt(void (*handler)(int))
{
    CatchSignal(SIGINT, handler);
}

void GuardInterruptAgain()
{
    CatchSignal(SIGINT, restoreTerminalAndDie);
}

void SilenceTerminalGuard()
{
    guardIsSilent = 1;
}

void NoteGuardedScreen(TGuardedScreen screen)
{
    guardedScreen = static_cast<sig_atomic_t>(screen);
}

bool TerminalIsOurs()
{
    if (modesDescriptor < 0) {
        return true;
    }
    const int savedErrno = errno;
    // -1: not our controlling terminal, or one that hung up; 0: no group
    // has it. Neither says that another job owns it.
    const pid_t owner = tcgetpgrp(modesDescriptor);
    errno = savedErrno;
    return owner <= 0 || owner == getpgrp();
}

bool EndingSignalPending()
{
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    for (const int signalNumber : guardedSignals) {
        if (sigismember(&pending, signalNumber) == 1) {
            return true;
        }
    }
    return false;
}

bool CatchSignal(int signalNumber, void (*handler)(int))
{
    if (ignoredOnEntry(signalNumber)) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    // One handler at a time: a second signal waits until the first has done its work.
    fillCaughtSignals(action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for a key ends, and the dialog redraws
    return sigaction(signalNumber, &action, nullptr) == 0;
}

namespace {

// The fault signals: the terminal put back in one write, then the action
// found at start (the default, or a sanitizer's) again, and the signal raised
// again, so that the core dump or the sanitizer's report still comes.
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction faultActionsAtStart[sizeof faultSignals / sizeof faultSignals[0]];

extern "C" void restoreTerminalAndFault(int signalNumber)
{
    if (TerminalIsOurs()) {
        PutTerminalBack();
    }
    for (std::size_t i = 0; i < sizeof faultSignals / sizeof faultSignals[0]; ++i) {
        if (faultSignals[i] == signalNumber) {
            sigaction(signalNumber, &faultActionsAtStart[i], nullptr);
        }
    }
    raise(signalNumber);
}

// A SIGBUS in a mapped items file that was cut short is no fault of ours:
// zeros cover the page and the read runs again (MappedFile.h).
extern "C" void coverOrRestoreAndFault(int signalNumber, siginfo_t* information, void*)
{
    if (signalNumber == SIGBUS && CoverTruncatedPage(*information)) {
        return;
    }
    restoreTerminalAndFault(signalNumber);
}

void catchFaults()
{
    for (std::size_t i = 0; i < sizeof faultSignals / sizeof faultSignals[0]; ++i) {
        struct sigaction action {};
        action.sa_sigaction = coverOrRestoreAndFault;
        sigemptyset(&action.sa_mask);
        // Not blocked in its own handler: the signal raised again acts at once.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        if (sigaction(faultSignals[i], &action, &faultActionsAtStart[i]) != 0) {
            sigaction(faultSignals[i], nullptr, &faultActionsAtStart[i]);
        }
    }
}

} // namespace

void InstallTerminalGuard()
{
    prepareRestoringBytes();
    saveModes();
    for (const int signalNumber : guardedSignals) {
        CatchSignal(signalNumber, restoreTerminalAndDie);
    }
    catchFaults();
}

} // namespace Command
} // namespace Torvane
