// The signal handlers a library host may install: SIGCHLD, SIGALRM and
// SIGWINCH caught without SA_RESTART, so that each one interrupts a blocked
// read or wait, and SIGWINCH reporting the terminal change to the toolkit.
// For children on a pseudo-terminal and for the test host program.
#pragma once

namespace TorvaneTest {

// Installs the three handlers; each counts its signal. The SIGWINCH handler
// also calls NotifyTerminalChanged.
void InstallInterruptingHandlers();

// How many of those signals were handled since they were installed.
int HandledSignals();

} // namespace TorvaneTest
