/*
 * Looks the variable up at each call; only empty text and the exact "0" count as off, so "00" or
 * "no" turns it on.
 */
#include "cli/EnvironmentSwitch.h"

#include <cstdlib>
#include <cstring>

namespace Torvane {
namespace Command {

bool SwitchedOnInEnvironment(const char* name)
{
    const char* setting = std::getenv(name);
    return setting != nullptr && *setting != 0 && std::strcmp(setting, "0") != 0;
}

} // namespace Command
} // namespace Torvane
