// The waits of the dialogs that the command draws itself (the pause, the
// demo's line): a key or a line, or a terminal that changed under the frame
// (TerminalChanges.h), which the dialog then draws again.
#pragma once

namespace Torvane {
namespace Command {

// What ReadKeyOrChange gives instead of a byte: the terminal changed first,
// or the time passed with no key. Neither is a byte or EOF.
constexpr int TerminalChanged = -2;
constexpr int NoKeyInTime = -3;

// Waits for a key with canonical input and echo off, as the toolkit's
// GetChar reads it, for at most `timeoutMilliseconds` (negative: no limit),
// and returns its first byte (0 to 255), EOF at the end of input or on a read
// error, TerminalChanged, or NoKeyInTime. The modes are applied for this call
// only, so the next call applies them anew after a stop and continue.
int ReadKeyOrChange(int timeoutMilliseconds = -1);

// Waits until a whole line can be read in the terminal's own line mode (or
// input ended); true when the terminal changed first.
bool TerminalChangedBeforeLine();

} // namespace Command
} // namespace Torvane
