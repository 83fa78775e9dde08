// A point in time that a wait must not pass, or none; WaitForKey and
// ReadKey take what is left of it in milliseconds.
#pragma once

#include <chrono>
#include <climits>

namespace Torvane {
namespace ConsoleTools {

class CDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // No limit.
    CDeadline() = default;

    // `milliseconds` from now; a negative count gives no limit.
    static CDeadline In(int milliseconds)
    {
        CDeadline deadline;
        deadline.limited = milliseconds >= 0;
        deadline.at = Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
        return deadline;
    }

    bool Limited() const { return limited; }

    // Milliseconds left: -1 without a limit, 0 once passed. Rounded up, so
    // that a wait does not end a fraction of a millisecond early and spin.
    int Left() const
    {
        if (!limited) {
            return -1;
        }
        const long long left = std::chrono::duration_cast<std::chrono::microseconds>(at - Clock::now()).count();
        const long long milliseconds = left <= 0 ? 0 : (left + 999) / 1000;
        return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
    }

private:
    bool limited = false;
    Clock::time_point at;
};

} // namespace ConsoleTools
} // namespace Torvane
