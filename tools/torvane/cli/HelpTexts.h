// The --help texts of the program and of each subcommand.
#pragma once

#include "cli/Arguments.h"

namespace Torvane {
namespace Command {

// The help of `subcommand`, or of the program for TSubcommand::None.
const char* HelpText(TSubcommand subcommand);

} // namespace Command
} // namespace Torvane
