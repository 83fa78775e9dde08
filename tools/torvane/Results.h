// Where results and messages go: results to the chosen descriptor, problems
// to standard error, both after the screen's last bytes are out.
#pragma once

#include <string>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// True when `descriptor` is open, so results can be written to it.
bool IsOpenDescriptor(int descriptor);

// Writes `result` as UTF-8 and a line feed to `descriptor`. Standard output
// is flushed first, so the result follows the dialog's closing screen.
void WriteResult(int descriptor, const Kestrum::CUnicodeString& result);

// Writes `line` (see ProblemLines.h) and a line feed to standard error, after
// flushing standard output.
void ReportProblem(const std::string& line);

} // namespace Command
} // namespace Torvane
