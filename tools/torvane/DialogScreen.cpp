#include "DialogScreen.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "ScreenOutput.h"
#include "TerminalGuard.h"
#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace Command {
namespace {

namespace Sequence = ConsoleTools::ControlSequence;

// Set while a dialog on the alternate screen is open; `alternateShown` while
// the terminal shows it. Both are read and written in signal handlers too.
volatile sig_atomic_t alternateWanted = 0;
volatile sig_atomic_t alternateShown = 0;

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

void CDialogScreen::EnterAlternateScreen()
{
    if (alternateWanted == 0 || alternateShown != 0) {
        return;
    }
    CGuardedSignalsBlocked oneStep;
    writeSequence(Sequence::SetAlternateScreenMode);
    alternateShown = 1;
    NoteGuardedScreen(TGuardedScreen::DialogOnAlternate);
}

void CDialogScreen::LeaveAlternateScreen()
{
    if (alternateShown == 0) {
        return;
    }
    CGuardedSignalsBlocked oneStep;
    writeSequence(Sequence::ResetAlternateScreenMode);
    alternateShown = 0;
    NoteGuardedScreen(TGuardedScreen::Shell);
}

CDialogScreen::CDialogScreen(bool useAlternateScreen) : exceptionsAtStart(std::uncaught_exceptions())
{
    FlushScreen();
    if (useAlternateScreen && isatty(STDOUT_FILENO)) {
        alternateWanted = 1;
        alternate = true;
        EnterAlternateScreen();
    } else {
        NoteGuardedScreen(TGuardedScreen::DialogOnNormal);
    }
}

CDialogScreen::~CDialogScreen()
{
    if (std::uncaught_exceptions() > exceptionsAtStart) {
        // The frame was cut off: its buffered rest would land after the
        // restoring bytes. PutTerminalBack also leaves the alternate screen.
        __fpurge(stdout);
        CGuardedSignalsBlocked oneStep;
        PutTerminalBack();
        alternateShown = 0;
    } else {
        FlushScreen();
        LeaveAlternateScreen();
    }
    alternateWanted = 0;
    NoteGuardedScreen(TGuardedScreen::Shell);
}

} // namespace Command
} // namespace Torvane
