#include "terminal/ScreenOutput.h"
#include "cli/Translated.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Torvane {
namespace Command {
namespace {

// The first failure's errno; -1: one came whose reason is not known. Set in
// signal handlers too.
volatile sig_atomic_t firstWriteError = 0;

void keep(int error)
{
    if (firstWriteError == 0) {
        firstWriteError = error != 0 ? error : -1;
    }
}

} // namespace

bool FlushScreen()
{
    if (std::fflush(stdout) == 0) {
        return true;
    }
    keep(errno);
    return false;
}

void NoteScreenWriteFailed()
{
    keep(errno);
}

bool ScreenWriteFailed(std::string& problem)
{
    // The error flag also holds failures of the flushes that key reads did.
    if (FlushScreen() && std::ferror(stdout) == 0 && firstWriteError == 0) {
        return false;
    }
    problem = firstWriteError > 0 ? Filled(_("cannot write the screen: {1}"), {std::strerror(firstWriteError)})
                                  : std::string(_("cannot write the screen"));
    return true;
}

} // namespace Command
} // namespace Torvane
