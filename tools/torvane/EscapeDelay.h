// How long the dialogs wait after ESC for the rest of a key's sequence: set
// by the script's environment, as the toolkit itself reads none.
#pragma once

namespace Torvane {
namespace Command {

// The longest wait TORVANE_ESCAPE_DELAY_MS may ask for: a slow link needs a
// second at most, and a wait longer than this would feel like a hang.
constexpr int LongestEscapeDelayMilliseconds = 10000;

// TORVANE_ESCAPE_DELAY_MS, when it holds a whole number of milliseconds from
// 0 to LongestEscapeDelayMilliseconds; otherwise (unset, empty, not a number,
// too large) the toolkit's default, DefaultEscapeDelayMilliseconds.
int EscapeDelayMilliseconds();

} // namespace Command
} // namespace Torvane
