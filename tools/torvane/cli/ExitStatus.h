// The exit statuses of `torvane`, one table for every subcommand. Scripts test
// them, so a number never changes its meaning.
#pragma once

namespace Torvane {
namespace Command {

enum TExitStatus : int {
    ES_Done = 0,        // chosen, answered yes, read, or closed
    ES_Declined = 1,    // answered no, cancelled, timed out without a default, or input ended
    ES_UsageError = 2,  // the command line is wrong; nothing was shown
    ES_FileError = 3,   // a file cannot be read
    ES_Failed = 4,      // out of memory, a write failed, an internal error, or no terminal for keys or screen
    // 128 + N: ended by signal N. The terminal guard puts the terminal back and
    // then dies of the same signal, so the shell itself reports 128 + N.
};

} // namespace Command
} // namespace Torvane
