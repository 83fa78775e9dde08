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
    // less's keys (CScrolledLinesOptions::LessKeys):
    HalfPageUp,      // "u", Ctrl-U
    HalfPageDown,    // "d", Ctrl-D
    GoToLine,        // a number, then "g" or "G"
    GoToPercent,     // a number, then "%"
    Info,            // "=": where the page is, in the footer
    Help,            // "h": the keys, on a screen of their own
    Repaint,         // "r" (Ctrl-L repaints in every table)
    FollowEnd,       // "F": to the end, following it until a key
    SetMark,         // "m" and a letter
    GoToMark,        // "'" and a letter
    Option,          // "-" and a letter: an option toggled at run time ("-i")
    Filter,          // "&": only the lines that match a pattern, with PatternSearch
    NextSource,      // ":n", with FileKeys
    PreviousSource,  // ":p", with FileKeys
};

// The classic table: the byte that tells a key's sequence apart acts, ESC,
// "[", "O" and "~" do nothing (KeyBytes.h); EOF closes.
TViewerCommand viewerCommandOfByte(int byte) noexcept;

// The table of whole keys, for the options that are on.
TViewerCommand viewerCommandOfKey(const CKey& key, const CScrolledLinesOptions& options) noexcept;

// What a key of less's table asks: a command, with the number typed
// before it (-1 for none) and the letter typed after "m" or "'".
struct CLessAction {
    TViewerCommand Command = TViewerCommand::None;
    std::int64_t Count = -1;
    wchar_t Letter = 0;
};

// less's keys, one key at a time: digits build a number for the key after
// them, "m" and "'" wait for a letter. A key of no command drops what was
// pending.
class CLessKeys {
public:
    // The action `key` completes; None while a number or a mark is pending.
    CLessAction Feed(const CKey& key, const CScrolledLinesOptions& options) noexcept;

    // The number typed so far, -1 for none: shown while it is typed.
    std::int64_t PendingCount() const noexcept { return count; }

private:
    std::int64_t count = -1;
    TViewerCommand waitingForLetter = TViewerCommand::None;  // SetMark, GoToMark, Option or NextSource for ":"
};

// How far a command that moves the page by lines (LineUp, LineDown, PageUp,
// PageDown, HalfPageUp, HalfPageDown) moves it, back when negative: `count`
// lines when one was typed (0 or more; -1 for none), else a line, a page less
// one line, or half a page (at least one). False for every other command.
bool relativeStep(TViewerCommand command, std::int64_t count, int pageHeight, std::int64_t& step) noexcept;

// The first line after a scroll command (LineUp, LineDown, PageUp, PageDown,
// Start, End; any other leaves it), held at the ends of the 64-bit range. A
// page step keeps one line of the old page in view; End goes to `lineCount`.
// The result may lie outside the text: the next page corrects it.
std::int64_t firstLineAfter(TViewerCommand command, std::int64_t firstLine, int pageHeight,
    std::int64_t lineCount) noexcept;

// The same for less's commands with a number: the number of lines for a
// line, page or half-page step (a half page, height / 2, without one), line
// `count` (from 1) for GoToLine, `count` percent of `lineCount` for
// GoToPercent. Other commands as firstLineAfter.
std::int64_t firstLineAfterLess(const CLessAction& action, std::int64_t firstLine, int pageHeight,
    std::int64_t lineCount) noexcept;

// Whether `options` turns on anything beyond the classic viewer, and with it
// the whole keys.
bool readsWholeKeys(const CScrolledLinesOptions& options) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
