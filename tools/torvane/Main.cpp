// torvane: the toolkit's dialogs for shell scripts.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "Demo.h"
#include "ExitStatus.h"
#include "HelpTexts.h"
#include "ProblemLines.h"
#include "StandardStreams.h"
#include "Results.h"
#include "TerminalGuard.h"

#ifndef TORVANE_VERSION
#define TORVANE_VERSION "unknown"
#endif

namespace {

using namespace Torvane::Command;

int runSubcommand(const CArguments& arguments)
{
    switch (arguments.Subcommand) {
    case TSubcommand::Menu:
        return RunMenu(arguments);
    case TSubcommand::View:
        return RunView(arguments);
    case TSubcommand::Input:
        return RunInput(arguments);
    case TSubcommand::Pause:
        return RunPause(arguments);
    case TSubcommand::Demo:
        return RunDemo();
    case TSubcommand::None:
        break;
    }
    return ES_UsageError;
}

int run(const std::vector<std::string>& words)
{
    const CParsedArguments parsed = ParseArguments(words);
    if (!parsed.IsValid) {
        ReportProblem(parsed.Problem);
        return ES_UsageError;
    }
    const CArguments& arguments = parsed.Arguments;
    if (arguments.Help) {
        std::fputs(HelpText(arguments.Subcommand), stdout);
        return ES_Done;
    }
    if (arguments.Version) {
        std::printf("torvane %s\n", TORVANE_VERSION);
        return ES_Done;
    }
    if (!IsOpenDescriptor(arguments.OutputDescriptor)) {
        ReportProblem(UsageErrorLine(arguments.Subcommand,
            "--output-fd " + std::to_string(arguments.OutputDescriptor) + " is not an open descriptor"));
        return ES_UsageError;
    }
    InstallTerminalGuard();
    PrepareStandardStreams();
    return runSubcommand(arguments);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& failure) {
        // Out of memory, or a broken invariant of the toolkit: nothing was chosen.
        ReportProblem(ProblemLine(TSubcommand::None, failure.what()));
        return ES_NothingChosen;
    }
}
