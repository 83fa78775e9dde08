#include "terminal/FullScreenSession.h"

#include <signal.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "terminal/ScreenOutput.h"
#include "terminal/TerminalGuard.h"
#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace Command {
namespace {

namespace Sequence = ConsoleTools::ControlSequence;

// Set while a dialog on the alternate screen is open; `alternateShown` while
// the terminal shows it. Both are read and written in signal handlers too.
volatile sig_atomic_t alternateWanted = 0;
volatile sig_atomic_t alternateShown = 0;
// The same for mouse reporting, and whether the command lets it on at all.
volatile sig_atomic_t mouseAllowed = 1;
volatile sig_atomic_t mouseWanted = 0;
volatile sig_atomic_t mouseShown = 0;

void writeSequence(const char* sequence)
{
    const std::size_t length = std::strlen(sequence);
    ssize_t written = -1;
    do {
        written = write(STDOUT_FILENO, sequence, length);
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(length)) {
        NoteScreenWriteFailed();
    }
}

} // namespace

// The guard is told before the switch on the way in and after it on the way
// out, so that a signal during the write, which may wait long while Ctrl-S
// holds the output, still leaves the alternate screen. Blocking the signals
// instead would hold SIGTERM back for as long. At worst the terminal then
// gets one leave too many, which only puts the cursor where it was saved.

void CFullScreenSession::EnterAlternateScreen()
{
    if (alternateWanted == 0 || alternateShown != 0) {
        return;
    }
    NoteGuardedScreen(TGuardedScreen::DialogOnAlternate);
    alternateShown = 1;
    writeSequence(Sequence::SetAlternateScreenMode);
}

void CFullScreenSession::LeaveAlternateScreen()
{
    if (alternateShown == 0) {
        return;
    }
    writeSequence(Sequence::ResetAlternateScreenMode);
    alternateShown = 0;
    NoteGuardedScreen(TGuardedScreen::Shell);
}

void CFullScreenSession::AllowMouseReporting(bool allowed)
{
    mouseAllowed = allowed ? 1 : 0;
}

void CFullScreenSession::EnterMouseReporting()
{
    if (mouseWanted == 0 || mouseShown != 0) {
        return;
    }
    mouseShown = 1;
    writeSequence(Sequence::MouseReportingOn);
}

void CFullScreenSession::LeaveMouseReporting()
{
    if (mouseShown == 0) {
        return;
    }
    writeSequence(Sequence::MouseReportingOff);
    mouseShown = 0;
}

void CFullScreenSession::PutTerminalBackForStop()
{
    PutTerminalBack();
    mouseShown = 0;  // the restoring bytes turned it off
    if (alternateShown != 0) {
        alternateShown = 0;
        NoteGuardedScreen(TGuardedScreen::Shell);
    }
}

CFullScreenSession::CFullScreenSession(bool useAlternateScreen) : exceptionsAtStart(std::uncaught_exceptions())
{
    FlushScreen();
    if (useAlternateScreen && isatty(STDOUT_FILENO)) {
        alternateWanted = 1;
        alternate = true;
        EnterAlternateScreen();
    } else {
        NoteGuardedScreen(TGuardedScreen::DialogOnNormal);
    }
    if (mouseAllowed != 0 && isatty(STDOUT_FILENO)) {
        mouseWanted = 1;
        EnterMouseReporting();
    }
    drawing.Start();
}

CFullScreenSession::~CFullScreenSession()
{
    // The last bytes go out while the alternate screen is still wanted, so
    // that a stop and continue during them brings it back for them. Then it
    // is no longer wanted before it is left: a continue while it is being
    // left must not enter it again.
    if (std::uncaught_exceptions() > exceptionsAtStart) {
        // The frame was cut off: its buffered rest would land after the
        // restoring bytes. PutTerminalBack also leaves the alternate screen.
        __fpurge(stdout);
        drawing.Stop();
        alternateWanted = 0;
        mouseWanted = 0;
        PutTerminalBack();
        alternateShown = 0;
        mouseShown = 0;
    } else {
        FlushScreen();
        drawing.Stop();
        alternateWanted = 0;
        mouseWanted = 0;
        LeaveMouseReporting();
        LeaveAlternateScreen();
    }
    NoteGuardedScreen(TGuardedScreen::Shell);
}

} // namespace Command
} // namespace Torvane
