// less's -R: the SGR sequences of a line (colours, bold, underline, reverse)
// kept apart from its text, so that the viewer measures, cuts and searches
// the text and writes the sequences where they stood. Every other control
// stays inert (caret notation), a stray ESC included.
#pragma once

#include <vector>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

// One SGR sequence of the input, to be written before text character At.
struct CSgrChange {
    int At = 0;
    Kestrum::CUnicodeString Sequence;  // "ESC [ params m", params only digits, ';' and ':'
    bool Resets = false;               // it starts from the default rendition (no parameter, or 0 first)
};

struct CStyledLine {
    Kestrum::CUnicodeString Text;     // what shows, no control left in it
    std::vector<CSgrChange> Changes;  // in order of At, 0 <= At <= Text.Length()
};

// Longest parameter list kept: a longer "SGR" is shown as text.
constexpr int LongestSgrParameters = 64;

// Splits `line` (without carriage returns) into its text and its SGR
// sequences. An ESC that does not start a well-formed SGR (CSI with a private
// marker, an intermediate, any other final, too long, cut off) shows as "^["
// with what follows as text; any other control shows in caret notation.
CStyledLine SplitSgr(const Kestrum::CUnicodeString& line);

} // namespace ConsoleTools
} // namespace Torvane
