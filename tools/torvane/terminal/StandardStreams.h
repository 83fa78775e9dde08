// Buffering of standard output, set once before the first dialog.
#pragma once

namespace Torvane {
namespace Command {

// A terminal on standard output gets a stream of its own in place of stdout:
//
// - Line-buffered, with a buffer large enough for a whole frame: frames hold
//   no line feed, so each goes out in one write when the next key is read,
//   instead of in pieces of the default buffer's size. Keys always come from
//   a terminal (TerminalRouting.h), whose reads flush standard output first,
//   so each frame is on the screen before the next key is taken.
// - A write that a signal interrupts goes on. The resize, stop and continue
//   handlers (TerminalChanges.h) are installed without SA_RESTART, and a
//   write waits long while Ctrl-S holds the output; the C library's own
//   stream would drop the rest of its buffer on EINTR and keep an error
//   that fails the program (status 4). A real write error is kept as the
//   screen's (ScreenOutput.h).
//
// In a locale whose set is not UTF-8 (LocaleCharset.h), the keys and the
// screen are converted from and to that set from here on
// (Torvane/TerminalCharset.h); the screen stream writes through
// WriteToTerminal, which does it.
//
// Call after the terminal is attached, before the first write. Nothing
// changes when standard output is not a terminal.
void PrepareStandardStreams();

} // namespace Command
} // namespace Torvane
