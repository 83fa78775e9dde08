// The lines torvane writes to standard error when something goes wrong: every
// one names the program, and the subcommand when one was given.
#pragma once

#include <string>

#include "cli/Arguments.h"

namespace Torvane {
namespace Command {

// "torvane: PROBLEM", or "torvane SUBCOMMAND: PROBLEM".
std::string ProblemLine(TSubcommand subcommand, const std::string& problem);

// A usage error: the problem line and where the help is,
// "torvane menu: PROBLEM (see 'torvane menu --help')".
std::string UsageErrorLine(TSubcommand subcommand, const std::string& problem);

// An argument, or a setting, quoted in a problem line: "'VALUE'", made safe,
// since it is outside text that ends up on the terminal, and kept on one
// line: a line feed shows as ^J, a carriage return as ^M.
std::string QuotedInProblem(const std::string& argument);

} // namespace Command
} // namespace Torvane
