// `input --history FILE`: the lines typed before, one per line of a file that
// several runs share. Adding a line rewrites the file atomically (a new file
// beside it, flushed to the disk, renamed over it), under an exclusive lock,
// so that a crash leaves the old file whole and two runs lose neither's line.
#pragma once

#include <string>
#include <vector>

namespace Torvane {
namespace Command {

// The lines of a history file, oldest first, as their bytes (no line feed).
struct CHistoryRead {
    std::vector<std::string> Lines;
    int Error = 0;  // an errno value; 0 when read, or when the file does not exist
};

// The last `limit` lines of `path`; a missing file has none.
CHistoryRead ReadHistory(const std::string& path, int limit);

// The lines kept after `line` is added to `lines`: an empty line and a
// repeat of the newest one are not added; the oldest go beyond `limit`.
std::vector<std::string> WithLineAdded(std::vector<std::string> lines, const std::string& line, int limit);

// Adds `line` to the file as WithLineAdded does, to the lines the file holds
// now (another run may have added some). 0, or the errno value of the step
// that failed; the file is then as it was.
int AppendToHistory(const std::string& path, const std::string& line, int limit);

} // namespace Command
} // namespace Torvane
