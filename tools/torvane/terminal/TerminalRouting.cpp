#include "terminal/TerminalRouting.h"
#include "cli/Translated.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace Torvane {
namespace Command {
namespace {

// A second number for what `descriptor` points to, above the standard three
// so that it never takes the place of one of them; -1 when none is left.
int keptCopy(int descriptor)
{
    return fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

std::string openProblem(bool forKeys, const char* what, int error)
{
    return Filled(forKeys ? _("no terminal to read keys from: {1}: {2}") : _("no terminal to draw on: {1}: {2}"),
        {what, std::strerror(error)});
}

} // namespace

bool CTerminalRouting::Attach(std::string& problem)
{
    inputWasTerminal = isatty(STDIN_FILENO) != 0;
    return attach(!inputWasTerminal, isatty(STDOUT_FILENO) == 0, problem);
}

bool CTerminalRouting::AttachScreen(std::string& problem)
{
    inputWasTerminal = isatty(STDIN_FILENO) != 0;
    return attach(false, isatty(STDOUT_FILENO) == 0, problem);
}

bool CTerminalRouting::attach(bool needsKeys, bool needsScreen, std::string& problem)
{
    if (!needsKeys && !needsScreen) {
        return true;
    }
    // Read and write: one descriptor serves for the keys and for the screen.
    // No O_NONBLOCK, ever: the open file's flags would be the shell's too.
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        problem = openProblem(needsKeys, "/dev/tty", errno);
        return false;
    }
    // Both copies first: a failure then leaves every descriptor as it was.
    const int input = needsKeys ? keptCopy(STDIN_FILENO) : -1;
    const int output = needsScreen ? keptCopy(STDOUT_FILENO) : -1;
    if ((needsKeys && input < 0) || (needsScreen && output < 0)) {
        problem = openProblem(needsKeys, _("cannot keep the original descriptor"), errno);
        for (const int copy : {input, output, terminal}) {
            if (copy >= 0) {
                close(copy);
            }
        }
        return false;
    }
    if (needsKeys) {
        dup2(terminal, STDIN_FILENO);
        originalInput = input;
    }
    if (needsScreen) {
        dup2(terminal, STDOUT_FILENO);
        originalOutput = output;
    }
    close(terminal);
    return true;
}

int CTerminalRouting::Original(int descriptor) const
{
    if (descriptor == STDIN_FILENO && originalInput >= 0) {
        return originalInput;
    }
    if (descriptor == STDOUT_FILENO && originalOutput >= 0) {
        return originalOutput;
    }
    return descriptor;
}

bool CTerminalRouting::KeysFromTerminal() const
{
    return isatty(STDIN_FILENO) != 0;
}

bool CTerminalRouting::ScreenOnTerminal() const
{
    return isatty(STDOUT_FILENO) != 0;
}

} // namespace Command
} // namespace Torvane
