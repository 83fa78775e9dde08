// The command line of dialog, as `torvane dialog` takes it:
//
//   dialog [COMMON OPTION]... BOX TEXT HEIGHT WIDTH [BOX ARGUMENT]...
//          [--and-widget [COMMON OPTION]... BOX ...]...
//
// Each box takes exactly its own words (dialog is stricter than whiptail):
// too few or too many, or a height that is no number, is an error with
// dialog's error status. Options given before a box hold for the boxes after
// it; --and-widget, or simply the next box option, starts the next box.
// A box or an option of dialog's that torvane does not build is refused,
// named, with the error status; so is an option dialog does not have.
#pragma once

#include <string>
#include <vector>

#include "cli/PeerRequest.h"

namespace Torvane {
namespace Command {

CPeerRequest ParseDialogArguments(const std::vector<std::string>& words);

// dialog's status for an error (its -1) and for Escape, when DIALOG_ERROR
// and DIALOG_ESC do not change them.
constexpr int DialogErrorStatus = 255;

} // namespace Command
} // namespace Torvane
