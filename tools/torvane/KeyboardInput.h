// Keys from the controlling terminal once standard input has been read.
#pragma once

#include <string>

namespace Torvane {
namespace Command {

// Keys from a pipe or a file: the stdin stream is made line buffered, so that
// every read from it flushes standard output first, as reads from a terminal
// do, and each frame is on the screen before the next key is taken. Call
// before the first read.
void PrepareStandardInput();

// Makes standard input (descriptor 0 and the stdin stream) read from
// /dev/tty. Returns false, with the reason in `problem`, when the program has
// no controlling terminal.
bool ReadKeysFromTerminal(std::string& problem);

// True when the last read of standard input reached its end or failed: no
// further key can come.
bool InputEnded();

} // namespace Command
} // namespace Torvane
