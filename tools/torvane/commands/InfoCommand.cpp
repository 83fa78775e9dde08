// `torvane info`: a text written at the cursor on the normal screen, with no
// wait, so that it stays while the script goes on (Torvane/TaskDialogs.h).

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {

int RunInfo(CCommandContext& context)
{
    if (context.Plain) {
        return RunPlainMessage(context, false);
    }
    std::string problem;
    if (!TakeScreen(context, problem)) {
        ReportProblem(ProblemLine(TSubcommand::Info, problem));
        return ES_Failed;
    }
    // No alternate screen and no screen model: the text is printed output,
    // left where the shell's next lines follow it.
    const ConsoleTools::TDialogStatus status = ConsoleTools::ShowInfo(SafeArgument(context.Arguments.Text));
    return DialogExitStatus(TSubcommand::Info, status);
}

} // namespace Command
} // namespace Torvane
