/// \file
/// The scrolled-text viewer on a source of lines: a host shows large data of
/// its own without building one big string. ShowScrolledText is this viewer
/// on the lines of one string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Kestrum/UnicodeString.h"
#include "Torvane/Keys.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

/// What one LearnMore() step of a line source came to.
enum TLearnStep : int {
    LS_Learned = 0,   ///< it learned more of its input (lines, or more of a line); another step may learn more at once
    LS_MustWait = 1,  ///< nothing more to learn until InputDescriptor() becomes readable
    LS_AtEnd = 2,     ///< it knows every line its input holds now
    LS_Failed = 3,    ///< it cannot read or keep more of its input; what it knows stays readable
    LS_Paused = 4,    ///< it has read as far ahead of WantLines() as it reads; it learns more once more lines are wanted
};

/// A line of bytes that may match a search (CLineBytesMatcher).
struct CByteLineCandidate {
    std::size_t Start = 0;  ///< where the line starts in the bytes looked at
    bool Surely = false;    ///< true: the line matches; false: the viewer must look at it
};

/// What a search for a pattern (a regular expression, a text whose case is
/// ignored) looks for in a source's bytes, so that a source holding its lines
/// as UTF-8 can rule lines out without decoding them
/// (CLineSource::NextLineThatMayMatch). The viewer makes it from its
/// pattern; a source only calls it, from the viewer's thread.
///
/// It relies on one property of the source: a line whose bytes are
/// well-formed UTF-8 without control characters (C0 but a carriage return
/// right before the line feed, DEL, C1) is shown as those characters decoded,
/// less that carriage return. Any other line it cannot judge: it is a
/// candidate that is not sure.
class CLineBytesMatcher {
public:
    /// Appends to `found`, in order, each line of `bytes` that may match: the
    /// lines are the bytes split at line feeds (the last one may lack its
    /// line feed). A line it leaves out does not match; one marked Surely does.
    virtual void LinesThatMayMatch(const char* bytes, std::size_t length, std::vector<CByteLineCandidate>& found) const = 0;

    /// Changes whenever what it matches changes, so that a source may keep
    /// the candidates of bytes it looked at last for the same matcher.
    virtual std::uint64_t Identity() const = 0;

    /// The text of a literal pattern, for a source that has a faster way of
    /// its own to find a text in its bytes; `ignoresCase` says whether case
    /// counts (it is then ignored as Unicode folds case: K also matches
    /// U+212A). Null for a regular expression; the default.
    virtual const Kestrum::CUnicodeString* LiteralText(bool& ignoresCase) const;

protected:
    ~CLineBytesMatcher() = default;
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
/// - **Reading ahead.** The viewer says with WantLines() how far it looks:
///   the lines up to the end of its page, or every line while End, a search
///   or following needs them. A source whose reading costs storage (a pipe
///   kept on disk) reads only that far plus a bounded read-ahead and then
///   returns LS_Paused, so that the producer waits, as it would for less;
///   each key, and each WantLines() beyond, lets it read on. A source that
///   reads in place (a file, an array) may ignore it.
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

    /// How far the viewer looks now: it wants lines [0, `count`) known, and
    /// INT64_MAX when it wants every line there is (End, a search, following).
    /// Until the first call a source reads as if every line were wanted. A
    /// source may stop reading a bounded amount past the start of line
    /// `count` and return LS_Paused until a later call wants more (see
    /// "Reading ahead"). The default: nothing.
    virtual void WantLines(std::int64_t count);

    /// Why the text stops short, while it does: the source could not keep or
    /// read more of its input, or reached a limit, and says so in a few words
    /// ("cut short: No space left on device"). The viewer shows it in the
    /// position footer from the frame after the step that failed on. Empty
    /// while nothing is cut; the default.
    virtual Kestrum::CUnicodeString Notice();

    /// Whether Line(`index`) gives only the start of a longer line (a source
    /// that reads a bounded length of a line). The viewer names the first
    /// such line in view in the position footer, so that a cut is never
    /// silent. The default: false.
    virtual bool LineIsCut(std::int64_t index);

    /// Where line `index` ends in the input's bytes: the offset just past its
    /// line feed (past its last byte for a last line without one), so that
    /// the page's last line gives how far into the input the page reaches, as
    /// less's "=" says. -1 for an index not known, and from a source that does
    /// not count bytes (the default).
    virtual std::int64_t LineEndByte(std::int64_t index);

    /// The descriptor that becomes readable when a source that said
    /// LS_MustWait can learn more (for WaitForKey's `otherDescriptor`), or -1
    /// when there is nothing to wait for. The source owns it: never read from
    /// it or close it. The default: -1.
    virtual int InputDescriptor();

    /// Narrows a search for `text` among the lines [from, to), where
    /// 0 <= from <= to <= LineCount(). A line "shows" `text` when the line,
    /// without its carriage returns, holds it: the text as the viewer draws it.
    ///
    /// - Forward: a line index in [from, to] such that no line in [from, index)
    ///   shows `text`; `to` says that none of them does.
    /// - Backward: a line index in [from - 1, to - 1] such that no line in
    ///   (index, to) shows `text`; `from - 1` says that none of them does.
    ///
    /// The line at the index given may or may not show `text`: the viewer
    /// looks at it with Line() and asks again from beyond it. So a source may
    /// stop early, to keep each call a bounded piece of work like a LearnMore()
    /// step, but it must never pass over a line that shows `text`. A source
    /// that can look at its bytes faster than at its lines (a file) answers
    /// from them. The default passes over nothing: `from` forward, `to - 1`
    /// backward.
    virtual std::int64_t NextLineThatMayShow(const Kestrum::CUnicodeString& text, std::int64_t from, std::int64_t to,
        bool forward);

    /// NextLineThatMayShow for a search with `matcher`: the same ranges and
    /// answers, a line "matching" as the viewer's pattern matches it as
    /// drawn. `surely` is set to true when the line given is known to match,
    /// so the viewer need not look at it (a line longer than Line() gives is
    /// found this way); false when it must. The default is sure of nothing:
    /// for a literal text whose case counts it answers as NextLineThatMayShow,
    /// else it passes over nothing.
    virtual std::int64_t NextLineThatMayMatch(const CLineBytesMatcher& matcher, std::int64_t from, std::int64_t to,
        bool forward, bool& surely);
};

/// How ShowScrolledLines behaves beyond the viewer of ShowScrolledText. The
/// defaults give exactly that viewer: its key table (Up/Down a line, Page
/// Up/Page Down/space a page, Home/End, "q" closes; keys read a byte at a
/// time, so a typed "A" is Up) and its footer message.
///
/// With any of EscapeCloses, Search, Sideways, PositionFooter, Follow, LessKeys, PatternSearch, RawColors or
/// WrapLines on,
/// keys are read whole instead (ReadKey, Keys.h): Up, Down, Page Up, Page
/// Down, Home and End in every form that ReadKey knows, space a page, "q"
/// closes, and a typed letter is a letter. Whatever the options, a mouse
/// wheel report (Keys.h) scrolls three lines, and a left click on the search
/// prompt places its cursor; the host turns reporting on.
struct CScrolledLinesOptions {
    /// Escape closes the viewer, as "q" does. A lone ESC is told from the
    /// start of a key's sequence by EscapeDelayMilliseconds.
    bool EscapeCloses = false;
    /// "/" asks for a text on the footer row (with the line editor of
    /// ShowLineInput: Enter searches, Escape, or Ctrl-D on an empty prompt, gives up) and searches forward
    /// from the top line shown, that line included; "?" backward. "n" repeats
    /// the last search in its direction, "N" in the other, from beyond the
    /// line found last while it is shown, else from the top line shown. An
    /// empty text repeats the last search. The search is literal and
    /// case-sensitive, over each line without its carriage returns (the text
    /// as drawn). The line found comes to the top of the page (as near as the
    /// last page allows) and every occurrence of the text on the page is shown
    /// in negative image (SGR 7); "not found" shows in the footer. A key that
    /// comes once a search has run for a while stops it, and is taken for that.
    bool Search = false;
    /// Left and Right scroll every line sideways by half the console's width
    /// in terminal columns (DisplayWidth.h). Right stops once no line of the
    /// page reaches past the right edge; Left stops at the start.
    bool Sideways = false;
    /// The footer shows where the page is instead of the footer message:
    /// "lines FIRST-LAST of TOTAL (P%)", P the share of the lines up to the
    /// page's last one. While the source may still learn more lines
    /// (MoreMayCome()) the total is "≥ N" and the share "≤ P%"; while it waits
    /// for more input, ", more coming" follows; then the source's Notice(),
    /// and the first line in view that the source cut (LineIsCut()).
    /// Without it, a Notice() shows in place of the footer message.
    bool PositionFooter = false;
    /// Opens at the end and keeps the last page in view as lines come in, as
    /// `tail -f` does: a key that moves towards the start (Up, Page Up, Home,
    /// a search that finds a line) stops it, and End starts it again. A source
    /// without a descriptor to wait on (a file) is looked at again four times
    /// a second while following.
    bool Follow = false;
    /// less's keys besides the ones above (which stay):
    ///
    /// | keys                                   | do                                       |
    /// |----------------------------------------|------------------------------------------|
    /// | j e Enter Ctrl-N Ctrl-E, k y Ctrl-P Ctrl-Y Ctrl-K | a line down, up               |
    /// | f z Ctrl-F Ctrl-V, b w Ctrl-B Alt-v    | a page down, up                          |
    /// | d Ctrl-D, u Ctrl-U                     | half a page down, up                     |
    /// | g < Alt-<, G > Alt->                   | the start, the end                       |
    /// | N g or N G, N %                        | line N (from 1), N percent of the lines  |
    /// | N before j k f b d u (and their others)| that many lines                          |
    /// | =                                      | caption, lines in view, byte offset of   |
    /// |                                        | the page's end (LineEndByte) in the footer|
    /// | h                                      | these keys, on a screen of their own     |
    /// | r                                      | repaint, as Ctrl-L                       |
    /// | F                                      | the end, followed (as Follow) until a key|
    /// | m and a letter, ' and a letter         | mark the top line, go back to it         |
    /// | -i                                     | with PatternSearch: smart case off, on   |
    /// | -N                                     | line numbers before the lines, on, off   |
    /// | -S                                     | long lines cut (as WrapLines off), wrapped|
    /// | :n, :p                                 | with FileKeys: the next, previous source |
    /// | & and a pattern                        | with PatternSearch: only the lines that  |
    /// |                                        | match (as a search does) show, "&PATTERN"|
    /// |                                        | in the footer; an empty one: every line  |
    ///
    /// N is a number typed before the key (shown in the footer as it is
    /// typed). With Search, the prompt keeps the texts searched in this call
    /// for Up and Down.
    bool LessKeys = false;
    /// With Search: the text searched is a regular expression (PCRE2's
    /// syntax, matched on each line as drawn), with smart case: case is
    /// ignored unless the text holds an upper-case letter. Ctrl-R at the
    /// prompt makes this search literal ("literal /" before the prompt), as
    /// less's Ctrl-R does; a second Ctrl-R takes it back. Every match on the
    /// page shows in negative image; a regular expression that does not
    /// compile finds nothing and the footer says why.
    bool PatternSearch = false;
    /// With LessKeys: ":n" and ":p" close the viewer so that the host shows
    /// its next or its previous source (ShowScrolledLinesOf says which).
    bool FileKeys = false;
    /// less's -R: the SGR sequences in the lines (ESC [ digits, ';' and ':'
    /// m: colours, bold, underline, reverse) are written where they stand
    /// and take no column; every other control, a stray ESC included, shows
    /// in caret notation ("^["). Each text row starts and ends in the default
    /// rendition, so no colour reaches past its line, and a highlighted match
    /// gives the line its own rendition back after it. Searches, "&", the
    /// sideways steps and the highlights look at the text without the
    /// sequences (the source's NextLineThatMayShow is then not asked). Off:
    /// lines are written as the source gives them.
    bool RawColors = false;
    /// Long lines are wrapped at the console's width in terminal columns
    /// (DisplayWidth.h), as less shows them, instead of cut with "...": a
    /// row takes the characters that fit, a double-width character that
    /// would pass the last column starts the next row, a zero-width one
    /// stays with the character before it, and with -N only a line's first
    /// row is numbered. Positions then count in rows: a line down or up, a
    /// page and half a page move that many rows, the top row may be any row
    /// of a line, and the last page ends on the last row of the last line.
    /// A number before g or G, a percentage, a mark, "&" and the start go to
    /// a line's first row; a line found by a search comes to the top, or,
    /// when the match lies lower in the line than a page, the row that holds
    /// it. The footer still counts lines: the first and the last line with a
    /// row in view. With Sideways, Right shows the lines cut (as with the
    /// option off) from half the width further right, as less does, and
    /// Left back at the first column wraps them again; a resized console
    /// keeps the character that began the top row on it. With
    /// LessKeys, "-S" turns wrapping off and on while the viewer runs. Off
    /// (the default): lines are cut, as ShowScrolledText cuts them.
    bool WrapLines = false;
    /// The longest gap between the bytes of one key (CKeyReadOptions); only
    /// when keys are read whole.
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// Shows the lines of `source` under `caption`, scrolled line by line and page
/// by page until "q" or the end of input, then clears the screen and leaves the
/// cursor at the top left. The console size is read for every page, so a
/// resized terminal shows at the next key, or at once when the host's SIGWINCH
/// handler calls NotifyTerminalChanged (see ShowMenu in ConsoleTools.h for
/// signals and resizes). With the default options it draws nothing but what
/// ShowScrolledText would draw for the same lines.
///
/// When it reads whole keys (any option above on), the viewer also hides the
/// cursor but in the search prompt, where it stands at the insertion point;
/// with Search it turns bracketed paste on, so that a pasted line feed is a
/// space in the prompt; both are put back on every way out (a host's signal
/// handler writes ControlSequence::ShowCursor and BracketedPasteOff itself).
/// Ctrl-L draws the whole screen again. A terminal under 4 rows or 7 columns
/// shows MSG_TORVANE_TOO_SMALL ("too small", or "!") until it grows, and only
/// Escape, when it closes, acts meanwhile.
///
/// A source that learns its lines in steps is learned as the viewer goes:
///
/// - The first page is drawn once the source has a page of lines below the
///   first line, or has come to its end or failed, or 100 ms after it first
///   learned something (500 ms after the viewer began while it has learned
///   nothing), or when a key comes; whichever is first. A file's
///   first page thus reads only what the page shows.
/// - Each page's first line is corrected with what HasAtLeast(first line +
///   page height) answers, stepping for at most about 100 ms: a page whose
///   lines take longer to find is drawn with the lines known, and the
///   learning goes on between keys. The count is read again after every step.
/// - Between keys the viewer calls LearnMore() for as long as it learns and no
///   key is waiting, waits on InputDescriptor() after LS_MustWait, and stops
///   after LS_AtEnd or LS_Failed; each key looks once more. A page that the
///   new lines change (a page not yet full, the position footer, following)
///   is drawn again once learning pauses, at most ten times a second.
///   After LS_Paused it waits for a key only; each key looks once more.
/// - Before each page the viewer calls WantLines() with the line after the
///   page; End, a search and following want every line while they run.
/// - End learns until the source is at its end, waits for input, or fails;
///   a key that comes once it has counted for a while stops it, and End then
///   goes to the last line known, and the key acts.
///
/// Once the source knows all its lines and learns no more, what the viewer
/// writes for any keys is what it writes for the same lines known from the
/// start. No threads: everything runs on the caller's thread.
void ShowScrolledLines(const Kestrum::CUnicodeString& caption, CLineSource& source,
    const CScrolledLinesOptions& options = CScrolledLinesOptions());

/// How ShowScrolledLinesOf ended.
enum TScrolledLinesEnd : int {
    SL_Closed = 0,      ///< "q", Escape, the end of input: every way out but these
    SL_NextSource,      ///< ":n" (FileKeys): the host shows its next source
    SL_PreviousSource,  ///< ":p" (FileKeys): the host shows its previous source
};

/// ShowScrolledLines, saying how it ended, for a host that shows several
/// sources in turn (less's ":n" and ":p"); it writes what ShowScrolledLines
/// writes for the same keys.
TScrolledLinesEnd ShowScrolledLinesOf(const Kestrum::CUnicodeString& caption, CLineSource& source,
    const CScrolledLinesOptions& options = CScrolledLinesOptions());

} // namespace ConsoleTools
} // namespace Torvane
