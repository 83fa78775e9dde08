/*
 * Builds the one-line text of a problem, led by the program's name and, unless the subcommand is
 * None, its command word. A usage error is that line plus a pointer to --help under the same name.
 */
#include "ProblemLines.h"

namespace Torvane {
namespace Command {
namespace {

std::string programName(TSubcommand subcommand)
{
    std::string program = "torvane";
    if (subcommand != TSubcommand::None) {
        program += ' ';
        program += SubcommandName(subcommand);
    }
    return program;
}

} // namespace

std::string ProblemLine(TSubcommand subcommand, const std::string& problem)
{
    return programName(subcommand) + ": " + problem;
}

std::string UsageErrorLine(TSubcommand subcommand, const std::string& problem)
{
    return ProblemLine(subcommand, problem) + " (see '" + programName(subcommand) + " --help')";
}

} // namespace Command
} // namespace Torvane
