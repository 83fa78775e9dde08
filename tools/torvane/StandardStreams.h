// Buffering of standard output, set once before the first dialog.
#pragma once

namespace Torvane {
namespace Command {

// A terminal on standard output gets a line buffer large enough for a whole
// frame: frames hold no line feed, so each goes out in one write when the next
// key is read, instead of in pieces of the default buffer's size. Keys always
// come from a terminal (TerminalRouting.h), whose reads flush standard output
// first, so each frame is on the screen before the next key is taken.
// Call after the terminal is attached, before the first write.
void PrepareStandardStreams();

} // namespace Command
} // namespace Torvane
