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
int RunWhiptail(const std::vector<std::string>& words, const char* version);
// torvane dialog ARGS..., and torvane run as `dialog`.
int RunDialog(const std::vector<std::string>& words, const char* version);

// The front end to run when torvane was started under `programName`
// (argv[0]): "whiptail" or "dialog" as the base name, else None.
TSubcommand PeerProgramNamed(const char* programName);

// Runs `body` with a command context for `program`: its terminal routing,
// the escape delay and the alternate screen as for every command, and
// results to `outputDescriptor`. Gives the status `body` gives, or
// `errorStatus` after reporting why it could not start.
int WithPeerContext(TSubcommand program, int outputDescriptor, int errorStatus,
    int (*body)(CCommandContext& context, const CPeerRequest& request), const CPeerRequest& request);

} // namespace Command
} // namespace Torvane
