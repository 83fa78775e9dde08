// The subcommands of `torvane`, each returning its exit status (ExitStatus.h).
#pragma once

#include "cli/Arguments.h"
#include "terminal/TerminalRouting.h"

namespace Torvane {
namespace Command {

// What every subcommand works with besides its arguments.
struct CCommandContext {
    const CArguments& Arguments;
    CTerminalRouting& Terminal;
    bool UseAlternateScreen;      // neither --no-alternate-screen nor TORVANE_NO_ALTERNATE_SCREEN
    int EscapeDelayMilliseconds;  // TORVANE_ESCAPE_DELAY_MS, or the toolkit's usual wait
    bool Plain = false;           // --plain, TERM=dumb or no TERM: lines, never a full screen (PlainDialogs.h)
};

// Takes the terminal for a dialog, once its files are read: /dev/tty where
// standard input or output is none (TerminalRouting.h), then the terminal
// guard, the resize, stop and continue handlers (TerminalChanges.h) and the
// screen's stream. False after reporting the problem as a line of
// `subcommand` when there is no terminal.
bool TakeDialogTerminal(CCommandContext& context, TSubcommand subcommand);

int RunMenu(CCommandContext& context);       // ChoiceCommands.cpp
int RunChecklist(CCommandContext& context);  // ChoiceCommands.cpp
int RunYesNo(CCommandContext& context);      // ChoiceCommands.cpp
int RunView(CCommandContext& context);
int RunInput(CCommandContext& context);      // InputCommand.cpp
int RunPause(CCommandContext& context);
int RunGauge(CCommandContext& context);      // GaugeCommand.cpp
int RunMessage(CCommandContext& context);    // MessageCommand.cpp
int RunInfo(CCommandContext& context);       // InfoCommand.cpp
int RunForm(CCommandContext& context);       // FormCommand.cpp
int RunWrite(CCommandContext& context);      // WriteCommand.cpp
int RunSpin(CCommandContext& context);       // SpinCommand.cpp
int RunTable(CCommandContext& context);      // TableCommand.cpp
int RunFile(CCommandContext& context);       // FileCommand.cpp
int RunFilter(CCommandContext& context);     // FilterCommand.cpp

} // namespace Command
} // namespace Torvane
