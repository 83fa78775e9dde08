// What happens to the open dialog when the terminal changes under it.
//
// A new size (SIGWINCH) calls the toolkit's NotifyTerminalChanged: the
// dialog waiting for a key draws its frame again at once, for the new size,
// and the screen model (ModelledOutput.h) sends that frame whole. Without the
// handler SIGWINCH is ignored, and a new size showed only with the next key.
//
// The handler is installed with SA_RESTART, so that the writes and reads it
// interrupts go on; the toolkit's wait for a key is woken through its own
// pipe all the same. A signal ignored on entry stays ignored.
#pragma once

namespace Torvane {
namespace Command {

// Installs the SIGWINCH handler. Call once, after InstallTerminalGuard.
void InstallTerminalChangeHandlers();

} // namespace Command
} // namespace Torvane
