// The exit statuses of `torvane`; a signal N ends it with 128 + N.
#pragma once

namespace Torvane {
namespace Command {

enum TExitStatus : int {
    ES_Done = 0,         // an entry chosen, a line read, the viewer or the message closed
    ES_NothingChosen = 1, // input ended first, or no terminal to read keys from
    ES_UsageError = 2,
    ES_FileError = 3,    // a file that cannot be read
};

} // namespace Command
} // namespace Torvane
