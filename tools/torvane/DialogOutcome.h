// How a dialog ended, as an exit status (ExitStatus.h).
#pragma once

#include "Arguments.h"

namespace Torvane {
namespace Command {

// True when the last read of the stdin stream reached its end or failed: no
// further key can come.
bool InputEnded();

// The status of a dialog that has returned, in this order:
//   - its input ended because the terminal hung up (the read saw end of
//     file or EIO before SIGHUP arrived): SIGHUP is raised, so the guard
//     puts back what it can and the program ends with 129, as it would had
//     the signal come first. With SIGHUP ignored (nohup): "the terminal hung
//     up" and ES_Failed;
//   - a write of the screen failed: the problem, and ES_Failed;
//   - its input ended: ES_Declined;
//   - else ES_Done, and the caller delivers the result.
// Problems go to standard error as lines of `subcommand`.
int DialogStatus(TSubcommand subcommand, bool inputEnded);

} // namespace Command
} // namespace Torvane
