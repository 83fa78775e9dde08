/// \file
/// The scrolled-text viewer on a source of lines: a host shows large data of
/// its own without building one big string. ShowScrolledText is this viewer
/// on the lines of one string.
#pragma once

#include <cstdint>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

/// What one LearnMore() step of a line source came to.
enum TLearnStep : int {
    LS_Learned = 0,   ///< it learned more of its input (lines, or more of a line); another step may learn more at once
    LS_MustWait = 1,  ///< nothing more to learn until InputDescriptor() becomes readable
    LS_AtEnd = 2,     ///< it knows every line its input holds now
    LS_Failed = 3,    ///< it cannot read or keep more of its input; what it knows stays readable
};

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
///   whose count may still grow (a file not counted to its end yet, a pipe
///   still open) says so with MoreMayCome(). The source keeps its growing
///   state itself, so the viewer takes it by non-const reference: asking may
///   make it read. A line is known once its line feed has been read, or once
///   nothing followed its bytes when the source last looked (the last line
///   of a file; on a pipe, a line as far as it has arrived, which Line()
///   then gives longer as more of it comes).
/// - **Learning in steps.** A source that finds its lines as it reads learns
///   them in bounded steps, so that a viewer stays responsive without
///   threads. Between keys the viewer calls LearnMore() while it returns
///   LS_Learned and no key is waiting; on LS_MustWait it waits for a key or
///   for InputDescriptor() (WaitForKey takes both). HasAtLeast() answers the
///   first line's correction ("is there a full page below this line?") by
///   learning only as far as that needs. End calls LearnMore() until it
///   returns something other than LS_Learned (or a key comes), then goes to
///   LineCount(). A source that knows all its lines from the start (an
///   array) needs none of this: the defaults say that it is at its end.
/// - **Changing input.** LineCount() is read again after every step: it may
///   fall when the input turned out shorter than it was (a file truncated
///   while shown). Line() for an index that is no longer there gives an empty
///   string; a line is never made of bytes that are not in the input.
/// - **Failure.** A source that cannot read a line returns what it could read
///   of it, an empty string at worst; it reports nothing through the viewer.
///   A step that cannot read or keep more input returns LS_Failed, and so does
///   every later step; the lines known before stay as they were. Why it failed
///   is for the source's owner to ask of the source itself. An exception of
///   the framework (out of memory) passes to the caller of ShowScrolledLines.
class CLineSource {
public:
    virtual ~CLineSource();

    /// The number of lines known so far, 0 or more. Cheap: it learns nothing.
    virtual std::int64_t LineCount() = 0;

    /// True while lines beyond LineCount() may still come: part of the input
    /// is not counted yet, or more input may still arrive. False once a step
    /// has reached the end of an input that cannot grow, or has failed; for a
    /// file that was counted to its end, a later LearnMore() still looks for
    /// lines added since. The default: never.
    virtual bool MoreMayCome();

    /// The line at `index`, without its line feed.
    virtual Kestrum::CUnicodeString Line(std::int64_t index) = 0;

    /// Learns more lines with a bounded piece of work: at most one read of the
    /// input (a file: up to 64 KiB, or a hole of a sparse file passed over
    /// unread; a pipe: what has arrived, up to 64 KiB, and never a wait for
    /// more) and a count of the line feeds in it: tens of microseconds. May be
    /// called at any time and again after any result: after LS_AtEnd a source
    /// whose input may have grown or shrunk since (a file) looks again, which
    /// is what lets End show a file's new end. The default: LS_AtEnd.
    virtual TLearnStep LearnMore();

    /// Whether at least `count` lines exist: true as soon as LineCount()
    /// reaches `count`, learning with LearnMore() until it does or a step
    /// returns anything but LS_Learned (then LineCount() < `count`, and the
    /// answer may change once more input arrives). Its cost is that of the
    /// steps up to line `count`: a page below what is known costs a step or
    /// two. Never waits for input.
    bool HasAtLeast(std::int64_t count);

    /// The descriptor that becomes readable when a source that said
    /// LS_MustWait can learn more (for WaitForKey's `otherDescriptor`), or -1
    /// when there is nothing to wait for. The source owns it: never read from
    /// it or close it. The default: -1.
    virtual int InputDescriptor();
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
/// for the same lines. It reads LineCount() once, when it opens, and calls no
/// LearnMore(): a source that learns in steps has its lines learned before
/// (for example LearnMore() until it says LS_AtEnd).
void ShowScrolledLines(const Kestrum::CUnicodeString& caption, CLineSource& source,
    const CScrolledLinesOptions& options = CScrolledLinesOptions());

} // namespace ConsoleTools
} // namespace Torvane
