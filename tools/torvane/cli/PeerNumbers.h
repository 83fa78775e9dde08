// Numbers in the arguments of whiptail and dialog, as both read them.
#pragma once

#include <string>

namespace Torvane {
namespace Command {

// A whole decimal number, with blanks and a sign before it allowed, held to
// the range of an int; false when anything else is in `text` or it is empty.
bool ParsePeerNumber(const std::string& text, int& value);

} // namespace Command
} // namespace Torvane
