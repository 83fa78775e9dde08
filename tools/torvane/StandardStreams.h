// Buffering of the standard streams, set once before the first dialog.
#pragma once

namespace Torvane {
namespace Command {

// Keys from a pipe or a file: the stdin stream is made line buffered, so that
// every read from it flushes standard output first, as reads from a terminal
// do, and each frame is on the screen before the next key is taken.
// A terminal on standard output gets a line buffer large enough for a whole
// frame: frames hold no line feed, so each goes out in one write when the next
// key is read, instead of in pieces of the default buffer's size.
// Call before the first read or write.
void PrepareStandardStreams();

} // namespace Command
} // namespace Torvane
