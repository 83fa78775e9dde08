// The full-screen session of one dialog (menu, view, pause, demo): its screen,
// the terminal's alternate screen when wanted, so that the shell's screen comes
// back as it was when the dialog ends, however it ends.
//
// The guard (TerminalGuard.h) is told at each step what the screen shows, so
// that a signal leaves the alternate screen as well.
//
// While it is open, the dialog draws through the screen model
// (ModelledOutput.h), put in place after the alternate screen is entered and
// taken away before it is left.
#pragma once

#include "terminal/ModelledOutput.h"

namespace Torvane {
namespace Command {

class CFullScreenSession {
public:
    // Opens the dialog's screen: the alternate screen when
    // `useAlternateScreen` and standard output is a terminal, else the
    // normal screen, which the dialog clears as it draws.
    explicit CFullScreenSession(bool useAlternateScreen);
    // Normally the dialog has put back the colours and cleared its screen:
    // this only sends what is left through the model and leaves the
    // alternate screen. When an exception cuts the dialog off, the half-drawn
    // frame is dropped and the terminal is put back first: modes, colours,
    // and the screen.
    ~CFullScreenSession();
    CFullScreenSession(const CFullScreenSession&) = delete;
    CFullScreenSession& operator=(const CFullScreenSession&) = delete;

    // Switch to and from the alternate screen, if a dialog that uses it is
    // open, and tell the guard. A continue calls EnterAlternateScreen again
    // before the redraw (TerminalChanges.h), so both are async-signal-safe:
    // they write straight to descriptor 1 and never through the stream; the
    // caller flushes or drops what the stream holds first. The continue's
    // NotifyTerminalChanged after it also makes the screen model send a full
    // frame next (ModelledOutput.h). Either one does
    // nothing when the screen is already where it asks for.
    static void EnterAlternateScreen();
    static void LeaveAlternateScreen();

    // For a stop: PutTerminalBack, which leaves the alternate screen with
    // the rest, and the alternate screen noted as left, so that the guard
    // knows the normal screen is shown and the continue enters it again.
    // Async-signal-safe.
    static void PutTerminalBackForStop();

    // Mouse reporting (ControlSequences.h) while a session is open, unless
    // turned off (--no-mouse, TORVANE_NO_MOUSE) before the first session.
    // Entered with the session and after a continue, left before the screen
    // is; the guard's restoring bytes turn it off on every other way out.
    // The two last are async-signal-safe.
    static void AllowMouseReporting(bool allowed);
    static void EnterMouseReporting();
    static void LeaveMouseReporting();

    // The dialog draws on the alternate screen: blank when it opened, with
    // the cursor where the shell's screen had it.
    bool OnAlternateScreen() const { return alternate; }

private:
    int exceptionsAtStart;
    bool alternate = false;
    CModelledOutput drawing;
};

} // namespace Command
} // namespace Torvane
