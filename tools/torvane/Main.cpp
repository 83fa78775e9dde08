// torvane: the toolkit's dialogs for shell scripts.

#include <exception>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/EnvironmentSwitch.h"
#include "cli/EscapeDelay.h"
#include "cli/ExitStatus.h"
#include "cli/HelpTexts.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/Commands.h"
#include "commands/Demo.h"
#include "commands/PeerCommand.h"
#include "terminal/StandardDescriptors.h"
#include "terminal/TerminalRouting.h"

#ifndef TORVANE_VERSION
#define TORVANE_VERSION "unknown"
#endif

namespace {

using namespace Torvane::Command;

// Scripts that want the dialog's last screen to stay set it once for all.
bool alternateScreenTurnedOff(const CArguments& arguments)
{
    return arguments.NoAlternateScreen || SwitchedOnInEnvironment("TORVANE_NO_ALTERNATE_SCREEN");
}

int runSubcommand(CCommandContext& context)
{
    switch (context.Arguments.Subcommand) {
    case TSubcommand::Menu:
        return RunMenu(context);
    case TSubcommand::View:
        return RunView(context);
    case TSubcommand::Input:
        return RunInput(context);
    case TSubcommand::Pause:
        return RunPause(context);
    case TSubcommand::Demo:
        return RunDemo(context);
    case TSubcommand::YesNo:
        return RunYesNo(context);
    case TSubcommand::Checklist:
        return RunChecklist(context);
    case TSubcommand::Gauge:
        return RunGauge(context);
    case TSubcommand::Message:
        return RunMessage(context);
    case TSubcommand::Info:
        return RunInfo(context);
    case TSubcommand::Form:
        return RunForm(context);
    case TSubcommand::Write:
        return RunWrite(context);
    case TSubcommand::Spin:
        return RunSpin(context);
    case TSubcommand::Table:
        return RunTable(context);
    case TSubcommand::File:
        return RunFile(context);
    case TSubcommand::Filter:
        return RunFilter(context);
    case TSubcommand::None:
    case TSubcommand::Whiptail:  // run before the program's own command line is read
    case TSubcommand::Dialog:
        break;
    }
    return ES_UsageError;
}

// The front ends that speak another program's command line: `torvane
// whiptail ...`, or torvane run through a link named whiptail.
int runPeer(TSubcommand peer, const std::vector<std::string>& words)
{
    switch (peer) {
    case TSubcommand::Whiptail:
        return RunWhiptail(words, TORVANE_VERSION);
    case TSubcommand::Dialog:
        return RunDialog(words, TORVANE_VERSION);
    default:
        return ES_UsageError;
    }
}

int run(const std::vector<std::string>& words)
{
    if (!words.empty() && PeerProgramNamed(words.front().c_str()) != TSubcommand::None
        && words.front().find('/') == std::string::npos) {
        return runPeer(PeerProgramNamed(words.front().c_str()), std::vector<std::string>(words.begin() + 1, words.end()));
    }
    const CParsedArguments parsed = ParseArguments(words);
    if (!parsed.IsValid) {
        ReportProblem(parsed.Problem);
        return ES_UsageError;
    }
    const CArguments& arguments = parsed.Arguments;
    if (arguments.Help) {
        return WriteProgramText(HelpText(arguments.Subcommand), "help") ? ES_Done : ES_Failed;
    }
    if (arguments.Version) {
        return WriteProgramText(std::string("torvane ") + TORVANE_VERSION + "\n", "version") ? ES_Done : ES_Failed;
    }
    int escapeDelay = 0;
    std::string problem;
    if (UsesEscapeDelay(arguments.Subcommand) && !EscapeDelayFromEnvironment(escapeDelay, problem)) {
        ReportProblem(UsageErrorLine(arguments.Subcommand, problem));
        return ES_UsageError;
    }
    const int resultDescriptor = arguments.OutputDescriptor;
    if (!IsOpenDescriptor(resultDescriptor)) {
        ReportProblem(UsageErrorLine(arguments.Subcommand,
            "--output-fd " + std::to_string(resultDescriptor) + " is not an open descriptor"));
        return ES_UsageError;
    }
    if (!IsWritableDescriptor(resultDescriptor, problem)) {
        ReportProblem(ProblemLine(arguments.Subcommand, problem));
        return ES_Failed;
    }
    CTerminalRouting terminal;
    CCommandContext context{arguments, terminal, !alternateScreenTurnedOff(arguments), escapeDelay};
    return runSubcommand(context);
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is opened: a closed 0, 1 or 2 must not be taken by a file.
    OpenNullOnClosedStandardDescriptors();
    try {
        const std::vector<std::string> words(argv + 1, argv + argc);
        const TSubcommand peer = PeerProgramNamed(argc > 0 ? argv[0] : nullptr);
        return peer != TSubcommand::None ? runPeer(peer, words) : run(words);
    } catch (const std::exception& failure) {
        // Out of memory, or a broken invariant of the toolkit: the dialog's
        // screen has already put the terminal back on the way here.
        ReportProblem(ProblemLine(TSubcommand::None, failure.what()));
        return ES_Failed;
    }
}
