// The modes of a key read (canonical input and echo off, as the toolkit's
// GetChar reads) held for the whole of a menu's or a viewer's call.
//
// The toolkit switches them around each read only. Held here:
// - a key typed while a frame is being drawn does not echo onto the screen,
//   where it would stay, behind the screen model's back, until the cells
//   under it change;
// - each of the toolkit's reads finds the modes as it needs them and writes
//   none (CTerminalControlSwitcher), two mode switches a byte fewer.
// Not around a line read (the demo's), which needs the terminal's own line
// mode and echo. A stop puts the shell's modes back; after the continue each
// read switches them again, as without this. The terminal guard puts back the
// modes found at start on a signal, as before.
#pragma once

#include <termios.h>
#include <unistd.h>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {

class CKeyReadModes {
public:
    CKeyReadModes() = default;
    CKeyReadModes(const CKeyReadModes&) = delete;
    CKeyReadModes& operator=(const CKeyReadModes&) = delete;

private:
    // Through standard output, as the toolkit addresses the modes.
    ConsoleTools::CTerminalControlSwitcher modes{STDOUT_FILENO, ICANON | ECHO, 0};
};

} // namespace Command
} // namespace Torvane
