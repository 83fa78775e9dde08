/*
 * Builds the text of problem lines as strings and writes nothing itself. Both kinds of line take
 * their prefix from programName, and a usage error goes through ProblemLine with the help hint
 * already filled in, so the program's name appears twice in it.
 */
#include "cli/ProblemLines.h"
#include "cli/Translated.h"

#include "sources/SafeText.h"
#include "Kestrum/String.h"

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
    return ProblemLine(subcommand, Filled(_("{1} (see '{2} --help')"), {problem, programName(subcommand)}));
}

std::string QuotedInProblem(const std::string& argument)
{
    const Kestrum::CString shown(DecodeSafeText(argument.data(), static_cast<int>(argument.size())),
        Kestrum::CP_UTF8);
    // Shown text keeps its line ends; a problem is one line, so they show in caret notation too.
    std::string quoted = "'";
    // Stops at the first zero byte of the converted text.
    for (const char* at = shown.Ptr(); *at != 0; ++at) {
        if (*at == '\n' || *at == '\r') {
            quoted += '^';
            // Caret notation adds 0x40: a line feed, 0x0A, becomes 0x4A, 'J', and a carriage
            // return, 0x0D, becomes 'M'.
            quoted += static_cast<char>(*at + 0x40);
        } else {
            quoted += *at;
        }
    }
    return quoted + "'";
}

} // namespace Command
} // namespace Torvane
