/*
 * Counts signals in a handler that interrupts blocked calls, and passes window size changes on to
 * the toolkit.
 */
#include "HostSignals.h"

#include <signal.h>

#include "Torvane/ConsoleTools.h"

namespace TorvaneTest {
namespace {

// Written in the handler and read outside it, hence the volatile sig_atomic_t; a new installation
// restarts it at zero.
volatile sig_atomic_t handled = 0;

void countSignal(int signalNumber)
{
    handled = handled + 1;
    if (signalNumber == SIGWINCH) {
        Torvane::ConsoleTools::NotifyTerminalChanged();
    }
}

} // namespace

void InstallInterruptingHandlers()
{
    handled = 0;
    struct sigaction action {};
    action.sa_handler = countSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read fails with EINTR
    for (int signalNumber : {SIGCHLD, SIGALRM, SIGWINCH}) {
        sigaction(signalNumber, &action, nullptr);
    }
}

int HandledSignals()
{
    return handled;
}

} // namespace TorvaneTest
