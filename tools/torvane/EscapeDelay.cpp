#include "EscapeDelay.h"

#include <cstdlib>

#include "Torvane/Keys.h"

namespace Torvane {
namespace Command {

int EscapeDelayMilliseconds()
{
    const char* setting = std::getenv("TORVANE_ESCAPE_DELAY_MS");
    if (setting == nullptr || *setting == '\0') {
        return ConsoleTools::DefaultEscapeDelayMilliseconds;
    }
    long milliseconds = 0;
    for (const char* digit = setting; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return ConsoleTools::DefaultEscapeDelayMilliseconds;
        }
        milliseconds = milliseconds * 10 + (*digit - '0');
        if (milliseconds > LongestEscapeDelayMilliseconds) {
            return ConsoleTools::DefaultEscapeDelayMilliseconds;
        }
    }
    return static_cast<int>(milliseconds);
}

} // namespace Command
} // namespace Torvane
