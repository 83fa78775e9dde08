// What a key asks of the viewer, in either of its key tables: the classic
// table of single bytes (ShowScrolledText) and the table of whole keys that
// the options of ShowScrolledLines turn on.
#pragma once

#include <cstdint>

#include "Torvane/Keys.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace ConsoleTools {

enum class TViewerCommand {
    None,  // not a key of the table: nothing is drawn
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Start,
    End,
    Left,
    Right,
    SearchForward,   // "/": ask for a text
    SearchBackward,  // "?"
    RepeatSearch,    // "n": the last search again, the same way
    RepeatSearchReversed,  // "N": the other way
    Close,           // "q", Escape when it closes, the end of input
};

// The classic table: the byte that tells a key's sequence apart acts, ESC,
// "[", "O" and "~" do nothing (KeyBytes.h); EOF closes.
TViewerCommand viewerCommandOfByte(int byte) noexcept;

// The table of whole keys, for the options that are on.
TViewerCommand viewerCommandOfKey(const CKey& key, const CScrolledLinesOptions& options) noexcept;

// The first line after a scroll command (LineUp, LineDown, PageUp, PageDown,
// Start, End; any other leaves it), held at the ends of the 64-bit range. A
// page step keeps one line of the old page in view; End goes to `lineCount`.
// The result may lie outside the text: the next page corrects it.
std::int64_t firstLineAfter(TViewerCommand command, std::int64_t firstLine, int pageHeight,
    std::int64_t lineCount) noexcept;

// Whether `options` turns on anything beyond the classic viewer, and with it
// the whole keys.
bool readsWholeKeys(const CScrolledLinesOptions& options) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
