#include "terminal/DialogWait.h"

#include <termios.h>
#include <unistd.h>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {

using ConsoleTools::KW_TerminalChanged;

int ReadKeyOrChange(int timeoutMilliseconds)
{
    // The wait needs the modes GetChar reads in: in line mode a key is not
    // ready before Enter. Addressed through standard output, as GetChar does.
    ConsoleTools::CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
    // With no other descriptor, the wait ends with a key, a change or the time.
    switch (ConsoleTools::WaitForKey(timeoutMilliseconds)) {
    case KW_TerminalChanged:
        return TerminalChanged;
    case ConsoleTools::KW_TimedOut:
        return NoKeyInTime;
    default:
        return ConsoleTools::GetChar();
    }
}

bool TerminalChangedBeforeLine()
{
    // In line mode the terminal reports input only once a line is complete.
    return ConsoleTools::WaitForKey(-1) == KW_TerminalChanged;
}

} // namespace Command
} // namespace Torvane
