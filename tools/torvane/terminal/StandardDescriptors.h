// Descriptors 0, 1 and 2 always open, so that nothing the program opens
// later takes one of their numbers: with `torvane view FILE <&-` the file
// would otherwise become descriptor 0, and its bytes would be read as keys.
#pragma once

namespace Torvane {
namespace Command {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call first
// thing in main, before anything else opens a descriptor. A closed standard
// output or error then swallows what is written to it, as the shell's
// `>/dev/null` would.
void OpenNullOnClosedStandardDescriptors();

} // namespace Command
} // namespace Torvane
