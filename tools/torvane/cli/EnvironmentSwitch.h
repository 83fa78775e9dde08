// Settings that scripts turn on in the environment, all read the same way.
#pragma once

namespace Torvane {
namespace Command {

// True when the environment variable `name` holds any value but an empty one
// or "0" (TORVANE_NO_ALTERNATE_SCREEN=1, =yes, ...).
bool SwitchedOnInEnvironment(const char* name);

} // namespace Command
} // namespace Torvane
