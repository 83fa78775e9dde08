// Whether the dialog's screen reached the terminal. The toolkit does not look
// at its writes, and the stream flushes on its own before each key read;
// what fails there shows in the stream's error flag. A screen that could not
// be written is a failure (status 4), said on standard error.
#pragma once

#include <string>

namespace Torvane {
namespace Command {

// Flushes standard output; false, with the reason kept, when that fails.
bool FlushScreen();

// Keeps errno as the reason the screen could not be written. For writes that
// go straight to the descriptor; async-signal-safe.
void NoteScreenWriteFailed();

// Flushes standard output once more; true, with "cannot write the screen:
// REASON" in `problem`, when any write of the screen failed.
bool ScreenWriteFailed(std::string& problem);

} // namespace Command
} // namespace Torvane
