// Keys from the controlling terminal once standard input has been read.
#pragma once

#include <string>

namespace Torvane {
namespace Command {

// Makes standard input (descriptor 0 and the stdin stream) read from
// /dev/tty. Returns false, with the reason in `problem`, when the program has
// no controlling terminal.
bool ReadKeysFromTerminal(std::string& problem);

// True when the last read of standard input reached its end or failed: no
// further key can come.
bool InputEnded();

} // namespace Command
} // namespace Torvane
