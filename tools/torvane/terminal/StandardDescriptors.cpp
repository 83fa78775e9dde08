#include "terminal/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace Torvane {
namespace Command {

void OpenNullOnClosedStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() takes the lowest free number: the one just found closed,
        // since those below it are open by now. If even /dev/null cannot be
        // opened, the number stays closed and writes to it fail as reported.
        static_cast<void>(open("/dev/null", O_RDWR));
    }
}

} // namespace Command
} // namespace Torvane
