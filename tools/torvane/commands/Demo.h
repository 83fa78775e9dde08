// `torvane demo`: every dialog of the toolkit, reached from one menu.
#pragma once

#include "commands/Commands.h"

namespace Torvane {
namespace Command {

// Loops on the demo menu until "Quit" is chosen (status 0), Escape leaves it
// or input ends (1).
int RunDemo(CCommandContext& context);

} // namespace Command
} // namespace Torvane
