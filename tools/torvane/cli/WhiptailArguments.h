// The command line of whiptail, as `torvane whiptail` takes it:
//
//   whiptail [OPTION]... BOX TEXT HEIGHT WIDTH [BOX ARGUMENTS]...
//
// Options may come anywhere, also after the box's text; "--" ends them. A
// value follows its option or comes after "=". The box's words are taken in
// order from what is not an option, and extra words after them are ignored.
// Mistakes end as whiptail ends: an unknown option, a missing value or a bad
// --output-fd with status 1; a missing or bad box argument, or two boxes,
// with the usage and status 255.
#pragma once

#include <string>
#include <vector>

#include "cli/PeerRequest.h"

namespace Torvane {
namespace Command {

CPeerRequest ParseWhiptailArguments(const std::vector<std::string>& words);

// The status whiptail ends with on a usage error, an error, or Escape.
constexpr int WhiptailErrorStatus = 255;

} // namespace Command
} // namespace Torvane
