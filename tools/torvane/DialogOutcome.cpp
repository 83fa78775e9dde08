#include "DialogOutcome.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "ExitStatus.h"
#include "ProblemLines.h"
#include "Results.h"
#include "ScreenOutput.h"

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

int DialogStatus(TSubcommand subcommand, bool inputEnded)
{
    if (inputEnded && keysTerminalHungUp()) {
        raise(SIGHUP);
        ReportProblem(ProblemLine(subcommand, "the terminal hung up"));
        return ES_Failed;
    }
    std::string problem;
    if (ScreenWriteFailed(problem)) {
        ReportProblem(ProblemLine(subcommand, problem));
        return ES_Failed;
    }
    return inputEnded ? ES_Declined : ES_Done;
}

} // namespace Command
} // namespace Torvane
