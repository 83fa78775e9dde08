#include "KeyboardInput.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Torvane {
namespace Command {

void PrepareStandardInput()
{
    if (!isatty(STDIN_FILENO)) {
        std::setvbuf(stdin, nullptr, _IOLBF, BUFSIZ);
    }
}

bool ReadKeysFromTerminal(std::string& problem)
{
    const int terminal = open("/dev/tty", O_RDONLY | O_CLOEXEC);
    if (terminal < 0) {
        problem = std::string("no terminal to read keys from: /dev/tty: ") + std::strerror(errno);
        return false;
    }
    if (terminal != STDIN_FILENO) {
        dup2(terminal, STDIN_FILENO);
        close(terminal);
    }
    // The stream saw the end of the piped text: forget it, and any bytes it buffered.
    __fpurge(stdin);
    clearerr(stdin);
    return true;
}

bool InputEnded()
{
    return std::feof(stdin) != 0 || std::ferror(stdin) != 0;
}

} // namespace Command
} // namespace Torvane
