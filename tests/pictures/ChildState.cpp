#include "ChildState.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace TorvanePictures {
namespace {

std::string procFile(pid_t pid, const char* name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Bytes of input the terminal on the program's standard input holds for it.
int unreadInput(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/fd/0";
    const int terminal = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0) {
        return -1;
    }
    int pending = -1;
    if (ioctl(terminal, FIONREAD, &pending) != 0) {
        pending = -1;
    }
    close(terminal);
    return pending;
}

// A wait for a key is a read of standard input, or a wait for it to become
// readable (with a timeout, or together with other descriptors).
bool waitsForKey(long call, const std::string& firstArgument)
{
    if (call == SYS_read) {
        return firstArgument == "0x0";
    }
#ifdef SYS_poll
    if (call == SYS_poll) {
        return true;
    }
#endif
#ifdef SYS_select
    if (call == SYS_select) {
        return true;
    }
#endif
    return call == SYS_ppoll || call == SYS_pselect6;
}

} // namespace

bool WaitsForInput(pid_t pid)
{
    // "NR ARG1 ...": the system call the process is blocked in and its arguments;
    // "running" when it is in none.
    std::istringstream call(procFile(pid, "syscall"));
    long number = -1;
    std::string firstArgument;
    if (!(call >> number >> firstArgument) || !waitsForKey(number, firstArgument)) {
        return false;
    }
    return unreadInput(pid) == 0;
}

namespace {

// One counter of /proc/PID/io ("syscr:", "rchar:", ...).
long long ioCounter(pid_t pid, const std::string& counter)
{
    std::istringstream io(procFile(pid, "io"));
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == counter) {
            return value;
        }
    }
    return -1;
}

} // namespace

long CompletedReads(pid_t pid)
{
    return static_cast<long>(ioCounter(pid, "syscr:"));
}

} // namespace TorvanePictures
