// What a program on a pty is doing, read from /proc: whether it waits for
// input with nothing left to read, and how many reads it has made. A picture
// is taken only when the program waits for a key, so that its frame is whole.
#pragma once

#include <sys/types.h>

namespace TorvanePictures {

// True when `pid` is blocked reading its standard input, the terminal, or
// waiting for it in poll or select, and the terminal holds no input that it
// has not read yet.
bool WaitsForInput(pid_t pid);

// The read(2) calls `pid` has completed so far; -1 when /proc cannot tell.
long CompletedReads(pid_t pid);

} // namespace TorvanePictures
