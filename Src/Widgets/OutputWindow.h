// The last lines of a stream of output (a command's standard output and
// error), kept in bounded memory and shown inert: bytes in as they come,
// lines out as a window draws them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Kestrum/Utf8Step.h"

namespace Torvane {
namespace ConsoleTools {

// Splits bytes into lines:
// - UTF-8 is decoded across chunk boundaries; an ill-formed sequence shows
//   as one U+FFFD, as the toolkit decodes UTF-8 everywhere.
// - A line feed ends a line. A carriage return not followed by a line feed
//   starts the line over, as a terminal shows a progress counter; CR LF is
//   one line end.
// - A tab becomes spaces to the next multiple of 8 columns; any other control
//   its caret notation ("^[" for ESC), so that nothing of the output acts on
//   the terminal.
// - A line keeps at most `longestLine` characters (what comes after them is
//   counted, not kept), and only the last `keptLines` lines are kept, so the
//   memory is bounded whatever the output.
class COutputLines {
public:
    COutputLines(int keptLines, int longestLine);

    void Append(const char* bytes, std::size_t count);
    // The output ended: a sequence cut off at the end shows as U+FFFD.
    void Finish();

    // Complete lines seen so far, the dropped ones included.
    std::int64_t CompletedLines() const { return completed; }
    // The kept lines, oldest first, then the line being written when it is
    // not empty: at most keptLines + 1.
    int Count() const;
    Kestrum::CUnicodeString Line(int index) const;

private:
    void takeCharacter(wchar_t character);
    void endLine();
    // Counts, without decoding, the lines of a chunk that more than
    // keptLines line feeds after them drop anyway; gives the bytes taken so.
    std::size_t skipDroppedLines(const char* bytes, std::size_t count);

    Kestrum::CArray<Kestrum::CUnicodeString> ring;  // the kept complete lines, `start` the oldest
    int start = 0;
    int keptLines;
    int longestLine;
    Kestrum::CArray<wchar_t> current;
    int currentColumns = 0;       // columns of `current`, for the tab stops
    bool pendingReturn = false;   // a carriage return whose next character decides
    std::int64_t completed = 0;
    Kestrum::Utf8::CStepDecoder utf8;  // a character that the next chunk completes
};

// Where DrawOutputLines draws, in screen cells.
struct COutputArea {
    int Top = 0;
    int Left = 0;
    int Rows = 0;
    int Columns = 0;
};

// Draws the last lines in `area`, the newest at the bottom once the area is
// full, each cut to the width (with "..." when cut) and padded with spaces,
// in the colours set before the call.
void DrawOutputLines(const COutputLines& lines, const COutputArea& area);

} // namespace ConsoleTools
} // namespace Torvane
