/*
 * Picks out the commands that take the escape wait and turns its environment setting into
 * milliseconds.
 */
#include "cli/EscapeDelay.h"

#include <cstdlib>

#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace Command {

bool UsesEscapeDelay(TSubcommand subcommand)
{
    switch (subcommand) {
    case TSubcommand::Menu:
    case TSubcommand::View:
    case TSubcommand::Input:
    case TSubcommand::Demo:
    case TSubcommand::YesNo:
    case TSubcommand::Checklist:
    case TSubcommand::Message:
    case TSubcommand::Form:
    case TSubcommand::Write:
    case TSubcommand::Spin:
    case TSubcommand::Table:
    case TSubcommand::File:
    case TSubcommand::Filter:
        return true;
    // Pause, Gauge and Info land here; a new command whose dialog reads whole keys needs a case
    // above.
    default:
        return false;
    }
}

bool EscapeDelayFromEnvironment(int& milliseconds, std::string& problem)
{
    const char* setting = std::getenv("TORVANE_ESCAPE_DELAY_MS");
    if (setting == nullptr || *setting == 0) {
        milliseconds = ConsoleTools::DefaultEscapeDelayMilliseconds;
        return true;
    }
    long long value = 0;
    // The limit of 10000 fits an int, so narrowing an accepted value loses nothing.
    if (ParseWholeNumber(setting, LongestEscapeDelayMilliseconds, value)) {
        milliseconds = static_cast<int>(value);
        return true;
    }
    // On this path milliseconds is left unset, so the caller must test the result before using it.
    problem = Filled(_("TORVANE_ESCAPE_DELAY_MS needs a number of milliseconds from 0 to {1}, not {2}"),
        {std::to_string(LongestEscapeDelayMilliseconds), QuotedInProblem(setting)});
    return false;
}

} // namespace Command
} // namespace Torvane
