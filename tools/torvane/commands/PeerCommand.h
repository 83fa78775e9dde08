// What the whiptail and dialog front ends share around their boxes: the
// context a command runs in, built from their own options, and the problem
// lines they write.
#pragma once

#include <string>
#include <vector>

#include "cli/PeerRequest.h"
#include "commands/Commands.h"

namespace Torvane {
namespace Command {

// torvane whiptail ARGS..., and torvane run as `whiptail`; `version` is torvane's.
// `plainOption`: --plain before the front end's name (PlainDialogs.h).
int RunWhiptail(const std::vector<std::string>& words, const char* version, bool plainOption = false);
// torvane dialog ARGS..., and torvane run as `dialog`.
int RunDialog(const std::vector<std::string>& words, const char* version, bool plainOption = false);

// The front end to run when torvane was started under `programName`
// (argv[0]): "whiptail" or "dialog" as the base name, else None.
TSubcommand PeerProgramNamed(const char* programName);

// Runs `body` with a command context for `program`: its terminal routing,
// the escape delay, the alternate screen and a plain terminal (`plainOption`
// or TERM) as for every command, and results to `outputDescriptor`. Gives
// the status `body` gives, or `errorStatus` after reporting why it could
// not start.
int WithPeerContext(TSubcommand program, int outputDescriptor, int errorStatus, bool plainOption,
    int (*body)(CCommandContext& context, const CPeerRequest& request), const CPeerRequest& request);

} // namespace Command
} // namespace Torvane
