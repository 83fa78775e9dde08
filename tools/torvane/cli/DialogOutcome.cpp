#include "cli/DialogOutcome.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "terminal/ScreenOutput.h"

namespace Torvane {
namespace Command {
namespace {

// A terminal that hung up answers every request with EIO; a pipe or a file
// answers ENOTTY, a terminal that is still there answers.
bool keysTerminalHungUp()
{
    termios modes {};
    return tcgetattr(STDIN_FILENO, &modes) != 0 && errno == EIO;
}

} // namespace

bool InputEnded()
{
    return std::feof(stdin) != 0 || std::ferror(stdin) != 0;
}

ConsoleTools::TDialogStatus StatusFromInput()
{
    return InputEnded() ? ConsoleTools::DS_InputEnded : ConsoleTools::DS_Chosen;
}

int DialogExitStatus(TSubcommand subcommand, ConsoleTools::TDialogStatus status)
{
    if (status == ConsoleTools::DS_Failed) {
        // The commands check their entries first: this is a broken invariant.
        ReportProblem(ProblemLine(subcommand, "the dialog has nothing that can be chosen"));
        return ES_Failed;
    }
    if (status == ConsoleTools::DS_InputEnded && keysTerminalHungUp()) {
        raise(SIGHUP);
        ReportProblem(ProblemLine(subcommand, "the terminal hung up"));
        return ES_Failed;
    }
    std::string problem;
    if (ScreenWriteFailed(problem)) {
        ReportProblem(ProblemLine(subcommand, problem));
        return ES_Failed;
    }
    return status == ConsoleTools::DS_Chosen ? ES_Done : ES_Declined;
}

} // namespace Command
} // namespace Torvane
