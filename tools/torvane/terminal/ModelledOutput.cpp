/*
 * Holds at most one screen model at a time and saves its write failure before destroying it.
 */
#include "terminal/ModelledOutput.h"

#include <cerrno>
#include <cstdio>

#include "cli/EnvironmentSwitch.h"
#include "terminal/ScreenOutput.h"

namespace Torvane {
namespace Command {

void CModelledOutput::Start() noexcept
{
    if (output.has_value() || SwitchedOnInEnvironment("TORVANE_NO_SCREEN_MODEL")) {
        return;
    }
    output.emplace();  // installs itself only on a terminal
}

void CModelledOutput::Stop() noexcept
{
    if (!output.has_value()) {
        return;
    }
    if (output->IsActive()) {
        // Flushed first, so that a failure of these last bytes counts below too.
        std::fflush(stdout);
        const int error = output->WriteError();
        if (error != 0 || std::ferror(stdout) != 0) {
            // With only the stream's flag set this is 0, which NoteScreenWriteFailed keeps as -1,
            // reason unknown, unless an earlier failure is already kept.
            errno = error;
            NoteScreenWriteFailed();
        }
    }
    output.reset();
}

} // namespace Command
} // namespace Torvane
