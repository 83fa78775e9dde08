// `torvane gauge TEXT`: the toolkit's progress gauge (Torvane/ProgressGauge.h),
// fed by the script through standard input, one percentage a line.

#include <cstdio>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "sources/LocaleCharset.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/ProgressGauge.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

int RunGauge(CCommandContext& context)
{
    if (context.Plain) {
        return RunPlainGauge(context);
    }
    // Standard input is the script's percentages, not keys: only the screen
    // goes to the terminal.
    std::string problem;
    if (!TakeScreen(context, problem)) {
        ReportProblem(ProblemLine(TSubcommand::Gauge, problem));
        return ES_Failed;
    }
    ConsoleTools::TDialogStatus status = ConsoleTools::DS_Failed;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        status = ConsoleTools::ShowProgressGauge(TextArgument(context.Arguments.Text), 0, LocaleCharset());
    }
    // The gauge ends at the end of its input; a read that failed is no end.
    if (std::ferror(stdin) != 0) {
        ReportProblem(ProblemLine(TSubcommand::Gauge, _("cannot read the percentages from standard input")));
        return ES_Failed;
    }
    return DialogExitStatus(TSubcommand::Gauge, status);
}

} // namespace Command
} // namespace Torvane
