// `torvane message`: a text and one button (Torvane/TaskDialogs.h).

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {

// The exit status is all the caller gets back. Plain mode is settled first, before any terminal is
// taken.
int RunMessage(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    if (context.Plain) {
        return RunPlainMessage(context, true);
    }
    if (!TakeDialogTerminal(context, TSubcommand::Message)) {
        return ES_Failed;
    }
    ConsoleTools::CMessageBoxOptions options;
    options.Button = SafeArgument(arguments.ButtonLabel);
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    // Declared outside the block because it is read after the screen session has ended.
    ConsoleTools::TDialogStatus status = ConsoleTools::DS_Failed;
    {
        // The block bounds the session's life: its destructor has run, and the screen is given
        // back, before the exit status is worked out.
        CFullScreenSession screen(context.UseAlternateScreen);
        status = ConsoleTools::ShowMessageBox(SafeArgument(arguments.Text), options);
    }
    // Closed is the answer: nothing is written.
    return DialogExitStatus(TSubcommand::Message, status);
}

} // namespace Command
} // namespace Torvane
