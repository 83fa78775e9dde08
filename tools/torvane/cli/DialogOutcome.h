// How a dialog ended, as an exit status (ExitStatus.h).
#pragma once

#include "cli/Arguments.h"
#include "Torvane/DialogStatus.h"

namespace Torvane {
namespace Command {

// True when the last read of the stdin stream reached its end or failed: no
// further key can come.
bool InputEnded();

// How a dialog of the toolkit ended, from its end of input alone: for the
// calls that give no status of their own (the viewer, the message handler,
// ShowMenu). DS_InputEnded when the stdin stream ended, else DS_Chosen.
ConsoleTools::TDialogStatus StatusFromInput();

// The exit status of a dialog that ended with `status`; the one place where a
// dialog's status becomes the program's. In this order:
//   - DS_Failed: the dialog could not run: the problem, and ES_Failed;
//   - DS_InputEnded because the terminal hung up (the read saw end of file
//     or EIO before SIGHUP arrived, however far the kernel got with the
//     hangup): SIGHUP is raised, so the guard puts back
//     what it can and the program ends with 129, as it would had the signal
//     come first. With SIGHUP ignored (nohup): "the terminal hung up" and
//     ES_Failed;
//   - a write of the screen failed: the problem, and ES_Failed;
//   - DS_Chosen: ES_Done, and the caller delivers the result;
//   - DS_No, DS_Cancelled, DS_TimedOut and DS_InputEnded: ES_Declined.
// Problems go to standard error as lines of `subcommand`.
int DialogExitStatus(TSubcommand subcommand, ConsoleTools::TDialogStatus status);

// The terminal hung up, as a read of it found (EIO): SIGHUP raised, and with
// SIGHUP ignored, "the terminal hung up" and ES_Failed.
int HungUpStatus(TSubcommand subcommand);

} // namespace Command
} // namespace Torvane
