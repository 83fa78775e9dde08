/*
 * Makes SIGWINCH tell the console toolkit that the terminal has changed. The first sigaction call
 * passes no new action and so only reads the present one; if that is to ignore, nothing is
 * installed.
 */
#include "TerminalChanges.h"

#include <signal.h>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {
namespace {

extern "C" void redrawForNewSize(int)
{
    ConsoleTools::NotifyTerminalChanged();  // async-signal-safe, keeps errno
}

} // namespace

void InstallTerminalChangeHandlers()
{
    struct sigaction previous {};
    if (sigaction(SIGWINCH, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = redrawForNewSize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

} // namespace Command
} // namespace Torvane
