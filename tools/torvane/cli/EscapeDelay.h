// TORVANE_ESCAPE_DELAY_MS: how long the dialogs wait after ESC for the rest
// of a key, before they take it as Escape. A slow link (a serial line, ssh
// over a long path) may need more than the usual 50 ms; a user who finds
// Escape slow may want less.
#pragma once

#include <string>

#include "cli/Arguments.h"

namespace Torvane {
namespace Command {

// The longest wait the variable may ask for: a second is already very long
// for a key's bytes; ten leave room for odd links without hiding a typo.
constexpr int LongestEscapeDelayMilliseconds = 10000;

// The commands whose dialogs read whole keys, and so take the variable.
bool UsesEscapeDelay(TSubcommand subcommand);

// The wait the environment asks for: unset or empty gives the toolkit's
// usual wait (DefaultEscapeDelayMilliseconds); a whole number from 0 to
// LongestEscapeDelayMilliseconds gives that many milliseconds. Anything else
// is refused, with the problem in `problem`: a setting that cannot be read is
// a mistake to be told, not a wait to be guessed.
bool EscapeDelayFromEnvironment(int& milliseconds, std::string& problem);

} // namespace Command
} // namespace Torvane
