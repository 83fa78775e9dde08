// The subcommands of `torvane`, each returning its exit status.
#pragma once

#include "Arguments.h"

namespace Torvane {
namespace Command {

int RunMenu(const CArguments& arguments);
int RunView(const CArguments& arguments);
int RunInput(const CArguments& arguments);
int RunPause(const CArguments& arguments);

} // namespace Command
} // namespace Torvane
