// One SIGALRM, for tests of what a signal does to a wait.
#pragma once

#include <signal.h>
#include <sys/time.h>

namespace TorvaneTest {

// Arms SIGALRM with `handler` (installed without SA_RESTART) to fire once
// after 20 ms, and puts the old handler back at the end.
class COneAlarm {
public:
    explicit COneAlarm(void (*handler)(int))
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous);
        itimerval timer{};
        timer.it_value.tv_usec = 20000;
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    ~COneAlarm()
    {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previous, nullptr);
    }
    COneAlarm(const COneAlarm&) = delete;
    COneAlarm& operator=(const COneAlarm&) = delete;

private:
    struct sigaction previous {};
};

} // namespace TorvaneTest
