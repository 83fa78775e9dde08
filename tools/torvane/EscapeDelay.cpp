/*
 * Turns an environment setting into a wait in milliseconds: unset or empty gives the toolkit's
 * default, while a refused value leaves `milliseconds` untouched and fills `problem`.
 */
#include "EscapeDelay.h"

#include <cstdlib>

#include "Kestrum/String.h"
#include "SafeText.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace Command {

bool EscapeDelayFromEnvironment(int& milliseconds, std::string& problem)
{
    const char* setting = std::getenv("TORVANE_ESCAPE_DELAY_MS");
    if (setting == nullptr || *setting == '\0') {
        milliseconds = ConsoleTools::DefaultEscapeDelayMilliseconds;
        return true;
    }
    long value = 0;
    bool number = true;
    // The limit is checked after each digit, so `value` cannot overflow however long the text is:
    // 99999 stops at its fifth digit. A sign or a space is refused like a letter.
    for (const char* digit = setting; *digit != '\0' && number; ++digit) {
        number = *digit >= '0' && *digit <= '9';
        value = value * 10 + (*digit - '0');
        number = number && value <= LongestEscapeDelayMilliseconds;
    }
    if (number) {
        milliseconds = static_cast<int>(value);
        return true;
    }
    const std::string text(setting);
    const Kestrum::CString shown(DecodeSafeText(text.data(), static_cast<int>(text.size())), Kestrum::CP_UTF8);
    problem = "TORVANE_ESCAPE_DELAY_MS needs a number of milliseconds from 0 to "
        + std::to_string(LongestEscapeDelayMilliseconds) + ", not '" + shown.Ptr() + "'";
    return false;
}

} // namespace Command
} // namespace Torvane
