/*
 * Reads one argument as a decimal int through strtoll, clamping what is out of range and leaving
 * `value` untouched when the text is refused.
 */
#include "cli/PeerNumbers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Torvane {
namespace Command {

bool ParsePeerNumber(const std::string& text, int& value)
{
    // strtoll stops at a NUL, so "5", a NUL and more text would otherwise pass as 5.
    if (text.empty() || text.find('\0') != std::string::npos) {
        return false;
    }
    // strtoll does not clear errno: an old ERANGE would turn 5 into INT_MAX below.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') {
        return false;
    }
    if (number > INT_MAX || (errno == ERANGE && number > 0)) {
        value = INT_MAX;
    } else if (number < INT_MIN || errno == ERANGE) {
        value = INT_MIN;
    } else {
        value = static_cast<int>(number);
    }
    return true;
}

} // namespace Command
} // namespace Torvane
