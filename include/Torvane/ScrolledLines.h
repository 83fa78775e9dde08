/// \file
/// The scrolled-text viewer on a source of lines: a host shows large data of
/// its own without building one big string. ShowScrolledText is this viewer
/// on the lines of one string.
#pragma once

#include <cstdint>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

/// Where ShowScrolledLines takes its lines from. The viewer asks only for the
/// line count and for the lines of the page it draws, so a source may keep its
/// lines in memory or produce each one when it is asked for.
///
/// - **Ownership.** Line() returns a string the caller owns; strings share
///   their bodies, so a source may hand out copies of lines it keeps.
/// - **When.** The viewer calls the source only from within ShowScrolledLines,
///   on the caller's thread, and calls Line(index) only with
///   0 <= index < the count that LineCount() returned last.
/// - **Growth.** LineCount() is the number of lines known so far. A source
///   whose count may still grow (a file being written, a pipe still open) says
///   so with MoreMayCome(). The source keeps its growing state itself, so the
///   viewer takes it by non-const reference: asking may make it read.
/// - **Failure.** A source that cannot read a line returns what it could read
///   of it, an empty string at worst; it reports nothing through the viewer.
///   An exception of the framework (out of memory) passes to the caller of
///   ShowScrolledLines.
class CLineSource {
public:
    virtual ~CLineSource();

    /// The number of lines known so far, 0 or more.
    virtual std::int64_t LineCount() = 0;

    /// True while lines beyond LineCount() may still come. The default: never.
    virtual bool MoreMayCome();

    /// The line at `index`, without its line feed.
    virtual Kestrum::CUnicodeString Line(std::int64_t index) = 0;
};

/// How ShowScrolledLines behaves beyond the viewer of ShowScrolledText. The
/// defaults give exactly that viewer: its key table (Up/Down a line, Page
/// Up/Page Down/space a page, Home/End, "q" closes) and its footer message.
struct CScrolledLinesOptions {
};

/// Shows the lines of `source` under `caption`, scrolled line by line and page
/// by page until "q" or the end of input, then clears the screen and leaves the
/// cursor at the top left. The console size is read for every page, so a
/// resized terminal shows at the next key, or at once when the host's SIGWINCH
/// handler calls NotifyTerminalChanged (see ShowMenu in ConsoleTools.h for
/// signals and resizes). Draws nothing but what ShowScrolledText would draw
/// for the same lines.
void ShowScrolledLines(const Kestrum::CUnicodeString& caption, CLineSource& source,
    const CScrolledLinesOptions& options = CScrolledLinesOptions());

} // namespace ConsoleTools
} // namespace Torvane
