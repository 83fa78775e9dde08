// Puts the terminal back when a signal ends the program.
//
// The toolkit changes terminal modes only around each key read, but a signal
// can arrive in the middle of one, or in the middle of a control sequence. On
// SIGINT, SIGTERM, SIGHUP and SIGQUIT the handler writes back the modes found
// at start, cancels any half-written sequence, restores the default colours,
// clears the screen, and then dies of the same signal, so the exit status is
// 128 + N. The handler uses async-signal-safe calls only.
#pragma once

namespace Torvane {
namespace Command {

// Saves the terminal's modes (from standard output if it is a terminal, else
// standard input) and installs the handlers. Call once, before any drawing.
void InstallTerminalGuard();

} // namespace Command
} // namespace Torvane
