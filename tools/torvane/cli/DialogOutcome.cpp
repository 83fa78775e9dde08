#include "cli/DialogOutcome.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "terminal/ScreenOutput.h"

namespace Torvane {
namespace Command {
namespace {

// Told apart without depending on when the kernel finishes the hangup. Once
// it has, the terminal answers every request with EIO (a pipe or a file
// answers ENOTTY). Until then it still answers, but its reads fail with EIO
// already. A read by the foreground job fails no other way (EINTR is retried,
// the descriptor blocks; EIO also meets an orphaned background job), while
// an end of file there is Ctrl-D in line mode.
bool keysTerminalHungUp()
{
    termios modes {};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
        return errno == EIO;
    }
    return std::ferror(stdin) != 0 && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

} // namespace

int HungUpStatus(TSubcommand subcommand)
{
    raise(SIGHUP);
    ReportProblem(ProblemLine(subcommand, _("the terminal hung up")));
    return ES_Failed;
}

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
        ReportProblem(ProblemLine(subcommand, _("the dialog has nothing that can be chosen")));
        return ES_Failed;
    }
    if (status == ConsoleTools::DS_InputEnded && keysTerminalHungUp()) {
        return HungUpStatus(subcommand);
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
