// `torvane pause`: a message that waits for a key, through the command's own
// message handler (terminal/RedrawnMessageHandler.h).
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "commands/CommandSupport.h"
#include "terminal/FullScreenSession.h"
#include "terminal/RedrawnMessageHandler.h"
#include "Kestrum/MessageHandler.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {

using Kestrum::CUnicodeString;

int RunPause(CCommandContext& context)
{
    if (context.Plain) {
        return RunPlainMessage(context, true);
    }
    if (!TakeDialogTerminal(context, TSubcommand::Pause)) {
        return ES_Failed;
    }
    const CUnicodeString message = TextArgument(context.Arguments.Text);
    const int timeout = context.Arguments.TimeoutMilliseconds;
    ConsoleTools::TDialogStatus status = ConsoleTools::DS_Chosen;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        if (screen.OnAlternateScreen()) {
            ConsoleTools::MoveConsoleCursor(0, 0);  // the message at the top of the blank screen
        }
        CRedrawnMessageHandler handler(timeout, TextArgument(context.Arguments.Prompt));
        Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
        Kestrum::ShowMessage(message.Ptr());
        if (handler.TimedOut()) {
            status = ConsoleTools::DS_TimedOut;
        }
    }
    return DialogExitStatus(TSubcommand::Pause, status == ConsoleTools::DS_Chosen ? StatusFromInput() : status);
}

} // namespace Command
} // namespace Torvane
