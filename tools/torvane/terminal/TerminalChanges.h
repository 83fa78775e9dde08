// What happens to the open dialog when the terminal changes under it: a new
// size (SIGWINCH), a stop (Ctrl-Z, SIGTSTP) and a continue (fg, SIGCONT).
//
// Every dialog waits for its keys through the toolkit's WaitForKey, which
// ends when NotifyTerminalChanged is called; the dialog then draws its frame
// again, on a cleared screen and for the size of the moment. The handlers
// below call it, so:
//
// - A resize is drawn at once, with no key. A resize that comes while a frame
//   is being drawn is not lost: the toolkit keeps the change and the next wait
//   ends at once.
// - Ctrl-Z puts the terminal back as a signal that ends the program does
//   (TerminalGuard.h: modes, colours, the alternate screen left) and stops.
//   `fg` enters the alternate screen again and redraws; the key-read modes
//   come back with the next read, which applies them anew.
// - Continued in the background (`bg`), the program touches nothing: it
//   stops again on SIGTTOU at once, as the kernel would stop its first write
//   or mode change, and `fg` then continues it as above. Where SIGTTOU cannot
//   stop it (ignored on entry, or an orphaned process group), it goes on as
//   the kernel lets it.
//
// A signal ignored on entry stays ignored: a job started with SIGTSTP
// ignored (a shell without job control, `trap '' TSTP`) does not stop on
// Ctrl-Z. The handlers are installed without SA_RESTART, and they call only
// async-signal-safe functions.
#pragma once

namespace Torvane {
namespace Command {

// Installs the SIGWINCH, SIGTSTP and SIGCONT handlers. Call once, after
// InstallTerminalGuard.
void InstallTerminalChangeHandlers();

} // namespace Command
} // namespace Torvane
