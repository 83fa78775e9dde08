// One line of input, as `torvane input` takes it.
//
// The line is read a byte at a time, straight from the descriptor, and
// nothing past its line feed: what follows stays for the next reader, as with
// the shell's `read`, so `printf 'a\nb\n' | { torvane input A; torvane input
// B; }` gives a, then b. From a terminal the line comes in the terminal's own
// line mode, edited and echoed by it.
#pragma once

#include <string>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// Collects the bytes of one line and gives its first characters.
class CLineCollector {
public:
    // `maxCharacters` >= 1: the most characters Line() gives.
    explicit CLineCollector(int maxCharacters);

    // Takes one byte; false once it was the line feed, which ends the line.
    // Bytes past what the first maxCharacters characters can take (4 each)
    // are counted but not kept, so a long line costs no memory.
    bool Add(char byte);

    // True until the first byte.
    bool IsEmpty() const { return !anyByte; }

    // The line without its line feed and a carriage return before it,
    // decoded as UTF-8 with every other byte kept (KeptBytes.h), and cut
    // after at most maxCharacters characters (a kept byte counts as one):
    // never inside one.
    Kestrum::CUnicodeString Line() const;

private:
    int maxCharacters;
    std::size_t keptLimit;
    std::string kept;
    bool anyByte = false;
    bool allKept = true;
};

struct CLineRead {
    Kestrum::CUnicodeString Line;
    bool Ended = false;  // input ended before its first byte: no line
    int Error = 0;       // the errno of a read that failed; Line holds what came before
    bool TimedOut = false;  // no byte came within the timeout: no line
};

// Reads one line from `descriptor`, retrying reads that a signal interrupted.
// A last line without a line feed counts as a line. With `timeoutMilliseconds`
// >= 0, a wait that long for a byte, the first or any later one, ends the
// read with TimedOut.
CLineRead ReadLine(int descriptor, int maxCharacters, int timeoutMilliseconds = -1);

} // namespace Command
} // namespace Torvane
