// Puts the terminal back when a signal ends the program, or when a failure
// cuts a dialog off.
//
// The toolkit changes terminal modes only around each key read, but a signal
// can arrive in the middle of one, or in the middle of a control sequence. On
// every signal whose default action ends the program (HUP, INT, QUIT, TERM,
// ALRM, USR1, USR2, PIPE, XCPU, XFSZ, VTALRM, PROF) the handler puts the
// terminal back and then dies of the same signal, so the exit status is
// 128 + N. On the fault signals (SEGV, BUS, ILL, FPE, ABRT) the terminal is
// put back the same way, in one write, and then the action found at start
// (the default, or a sanitizer's) acts on the signal raised again. A signal ignored on entry (nohup, a
// background job) stays ignored.
//
// The terminal is put back only while it is this program's: while its
// foreground process group is ours, or when that cannot be told (no job
// control). A job stopped with Ctrl-Z has put it back already and the shell
// owns it now; `kill %1` must end such a job, not stop it again on SIGTTOU
// for touching a terminal it does not own.
//
// Putting back means: output resumed if Ctrl-S stopped it (or the write
// would block until Ctrl-Q), the modes found at start, CAN for a
// half-written sequence, the default colours, the cursor shown, bracketed
// paste off, and then the screen as the
// open dialog needs: the alternate screen left, or the normal screen
// cleared, or nothing when no full-screen dialog is open. Everything the
// handler uses is prepared before it can run, and it calls async-signal-safe
// functions only.
#pragma once

namespace Torvane {
namespace Command {

// What is on the terminal's screen, so that the guard knows what to put back.
enum class TGuardedScreen {
    Shell,              // no full-screen dialog: the screen is left as it is
    DialogOnNormal,     // a full-screen dialog on the normal screen: cleared
    DialogOnAlternate,  // a full-screen dialog on the alternate screen: left
};

// Saves the terminal's modes (from descriptor 1 when it is a terminal, else
// descriptor 0) and installs the handlers. Call once, after the terminal is
// attached (TerminalRouting.h) and before anything is drawn.
void InstallTerminalGuard();

// A plain dialog writes no control sequence, and neither does the guard
// from now on: it puts back the modes only.
void SilenceTerminalGuard();

// Tells the guard what the screen shows from now on. Async-signal-safe.
void NoteGuardedScreen(TGuardedScreen screen);

// Puts the terminal back as described above, without ending the program.
// Async-signal-safe: the handler calls it too. The caller drops or flushes
// what the standard output stream still holds first, or those bytes would
// follow the restoring ones.
void PutTerminalBack();

// True unless the terminal's foreground process group is known to be
// another one than this program's (a job continued with `bg`, or stopped).
// True without a terminal or job control. Async-signal-safe; keeps errno.
bool TerminalIsOurs();

// True when a signal that the guard catches waits, blocked, for its handler:
// the program is about to end. Async-signal-safe.
bool EndingSignalPending();

// While a command runs under `spin`, SIGINT is passed on to it instead of
// ending the program: `handler` takes it, until GuardInterruptAgain gives
// it back to the guard. Nothing when SIGINT was ignored on entry.
void DivertInterrupt(void (*handler)(int));
void GuardInterruptAgain();

// Installs `handler` for `signalNumber` as the guard installs its own:
// not when the signal was ignored on entry (then false), without
// SA_RESTART, and with every signal the command catches blocked while it
// runs, so that one handler does its work at a time. For the handlers of
// TerminalChanges.h; call after InstallTerminalGuard.
bool CatchSignal(int signalNumber, void (*handler)(int));

} // namespace Command
} // namespace Torvane
