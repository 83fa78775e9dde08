#include "terminal/TerminalChanges.h"

#include <signal.h>

#include <cerrno>

#include "terminal/FullScreenSession.h"
#include "terminal/TerminalGuard.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {
namespace {

// Stops the program as the default action of `signalNumber` does, and
// returns once it is continued. The signal is blocked while its handler
// runs: raised with the default action in place, it stops the program as
// soon as it is unblocked, here, and the handler goes on from here after the
// continue. In an orphaned process group the kernel drops it instead, and
// this returns at once.
void stopAsByDefault(int signalNumber)
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    struct sigaction ours {};
    sigaction(signalNumber, &byDefault, &ours);
    raise(signalNumber);
    sigset_t justThis;
    sigemptyset(&justThis);
    sigaddset(&justThis, signalNumber);
    sigprocmask(SIG_UNBLOCK, &justThis, nullptr);
    // Continued. Blocked again before our handler is back, so that another
    // Ctrl-Z in between waits for it instead of stopping with nothing put back.
    sigprocmask(SIG_BLOCK, &justThis, nullptr);
    sigaction(signalNumber, &ours, nullptr);
}

bool isPending(int signalNumber)
{
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, signalNumber) == 1;
}

// After a continue: the open dialog's screen back and a redraw, once the
// terminal is ours. Continued in the background, the program stops at once
// on SIGTTOU, before it writes or sets a mode; the SIGCONT of `fg` that
// continues it is held until this handler returns, and comes here again.
// Not when a signal that ends the program waits for this handler to return
// (`kill %1` sends SIGTERM, then SIGCONT): a stop would hold it back.
void continueDialog()
{
    if (!TerminalIsOurs() && !EndingSignalPending()) {
        raise(SIGTTOU);
    }
    if (TerminalIsOurs()) {
        CFullScreenSession::EnterAlternateScreen();
        CFullScreenSession::EnterMouseReporting();
    }
    ConsoleTools::NotifyTerminalChanged();
}

extern "C" void redrawForNewSize(int)
{
    ConsoleTools::NotifyTerminalChanged();  // keeps errno
}

extern "C" void putTerminalBackAndStop(int)
{
    const int savedErrno = errno;
    if (TerminalIsOurs()) {
        CFullScreenSession::PutTerminalBackForStop();
    }
    stopAsByDefault(SIGTSTP);
    // The SIGCONT that continued the program waits for this handler to
    // return, and its own handler brings the dialog back, after any signal
    // that came with it to end the program. None waits when the program was
    // not stopped (an orphaned process group) or SIGCONT was ignored on
    // entry: then here, so that the dialog does not stay put back.
    if (!isPending(SIGCONT)) {
        continueDialog();
    }
    errno = savedErrno;
}

extern "C" void redrawAfterContinue(int)
{
    const int savedErrno = errno;
    continueDialog();
    errno = savedErrno;
}

} // namespace

void InstallTerminalChangeHandlers()
{
    CatchSignal(SIGWINCH, redrawForNewSize);
    CatchSignal(SIGTSTP, putTerminalBackAndStop);
    CatchSignal(SIGCONT, redrawAfterContinue);
}

} // namespace Command
} // namespace Torvane
