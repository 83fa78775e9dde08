/*
 * Picks the front end to run from the name the program was started under, and prepares the context
 * in which that front end's body runs. The escape delay from the environment and the descriptor
 * for the results are checked first, and the first check to fail is reported and ends the run with
 * the caller's status before the body has shown anything.
 */
#include "commands/PeerCommand.h"

#include <cstdlib>
#include <cstring>

#include "cli/EnvironmentSwitch.h"
#include "cli/EscapeDelay.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/PlainDialogs.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

TSubcommand PeerProgramNamed(const char* programName)
{
    if (programName == nullptr) {
        return TSubcommand::None;
    }
    // Only what follows the last slash counts: "/usr/bin/dialog" is compared as "dialog", and a
    // name without a slash is compared whole. The match is exact and minds case, so "Dialog" gives
    // None.
    const char* slash = std::strrchr(programName, '/');
    const char* base = slash != nullptr ? slash + 1 : programName;
    if (std::strcmp(base, "whiptail") == 0) {
        return TSubcommand::Whiptail;
    }
    if (std::strcmp(base, "dialog") == 0) {
        return TSubcommand::Dialog;
    }
    return TSubcommand::None;
}

int WithPeerContext(TSubcommand program, int outputDescriptor, int errorStatus, bool plainOption,
    int (*body)(CCommandContext& context, const CPeerRequest& request), const CPeerRequest& request)
{
    int escapeDelay = 0;
    std::string problem;
    if (!EscapeDelayFromEnvironment(escapeDelay, problem)) {
        ReportProblem(ProblemLine(program, problem));
        return errorStatus;
    }
    // Tested before the body runs, so that a bad descriptor does not come to light only after the
    // user has answered.
    if (!IsOpenDescriptor(outputDescriptor)) {
        ReportProblem(ProblemLine(program,
            Filled(_("--output-fd {1} is not an open descriptor"), {std::to_string(outputDescriptor)})));
        return errorStatus;
    }
    if (!IsWritableDescriptor(outputDescriptor, problem)) {
        ReportProblem(ProblemLine(program, problem));
        return errorStatus;
    }
    CArguments arguments;
    arguments.Subcommand = program;
    arguments.OutputDescriptor = outputDescriptor;
    CTerminalRouting terminal;
    CCommandContext context{arguments, terminal, !SwitchedOnInEnvironment("TORVANE_NO_ALTERNATE_SCREEN"), escapeDelay,
        PlainTerminalWanted(plainOption, std::getenv("TERM"))};
    return body(context, request);
}

} // namespace Command
} // namespace Torvane
