/// \file
/// A line typed with editing keys, in a full-screen dialog.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

/// What the line shows while it is typed.
enum TLineEcho : int {
    LE_Text = 0,  ///< the characters
    LE_Nothing,   ///< nothing at all: the cursor stays at the start of the field
    LE_Stars,     ///< one "*" per character
};

/// How ShowLineInput starts, shows what is typed, and when it gives up.
struct CLineInputOptions {
    /// The line to start from; the cursor starts at its end. Controls (C0,
    /// DEL, C1) in it are dropped, and so are the characters beyond
    /// MaxCharacters.
    Kestrum::CUnicodeString DefaultText;
    TLineEcho Echo = LE_Text;  ///< what is shown of the typed characters
    /// The most characters (code points) the line holds; negative for no limit.
    int MaxCharacters = -1;
    /// Asks the terminal to mark pasted text (DEC mode 2004) while the dialog
    /// runs, so that a pasted line feed is a space instead of Enter. Turned
    /// off again on every way out of the call, exceptions included; a host's
    /// signal handler that ends the program during the call writes
    /// ControlSequence::BracketedPasteOff itself.
    bool BracketedPaste = false;
    /// No key for this long ends the dialog with DS_TimedOut; each key starts
    /// the time again. Negative: no limit.
    int TimeoutMilliseconds = -1;
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// Earlier lines, oldest first, for Up/Down and Ctrl-R. The call reads
    /// them and never changes them; adding the new line is the caller's.
    /// Their controls are dropped and they are cut to MaxCharacters as shown.
    Kestrum::CArray<Kestrum::CUnicodeString> History;
    /// Tab, which completes nothing here, rings the terminal's bell
    /// (ControlSequence::Bell). Off: Tab does nothing at all.
    bool Bell = false;
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What ShowLineInput gives back.
struct CLineInputResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    /// DS_Chosen: the line as typed. DS_InputEnded: what was typed before the
    /// end. Otherwise empty.
    Kestrum::CUnicodeString Line;
};

/// Shows `caption` at the top of a cleared screen (wrapped at words as
/// WrapWords does, to the column before the last) and a one-row field below
/// it, as the menu places its caption and entries, and lets the user type a
/// line with readline's keys (its emacs mode):
///
/// | key                                   | does                                             |
/// |---------------------------------------|--------------------------------------------------|
/// | Left/Right, Ctrl-B/Ctrl-F             | one character back/on                            |
/// | Ctrl-Left/Right, Alt-B/Alt-F          | to the start of this or the previous word / the end of this or the next |
/// | Home/End, Ctrl-A/Ctrl-E               | to the start/end of the line                     |
/// | Backspace, Delete                     | removes the character before/under the cursor    |
/// | Ctrl-D                                | as Delete; on an empty line ends with DS_InputEnded |
/// | Ctrl-K, Ctrl-U                        | kills the rest of the line / what is before the cursor |
/// | Ctrl-W                                | kills the word before the cursor (spaces, then non-spaces) |
/// | Alt-Backspace, Alt-D                  | kills back to the word start / on to the word end |
/// | Ctrl-Y                                | inserts what the last kill removed               |
/// | Ctrl-T                                | swaps the characters before and under the cursor (the last two at the end) |
/// | Up/Down, Ctrl-P/Ctrl-N                | the previous/next History line; below the newest, the line being typed |
/// | Ctrl-R                                | searches History backwards as typed (see below)  |
/// | Tab                                   | nothing (the bell when Bell is set)              |
/// | Enter, Escape                         | DS_Chosen, DS_Cancelled                          |
///
/// - A word is a run of letters, digits and marks. A "character" is one with
///   the zero-width characters after it, as the screen shows it.
/// - Ctrl-R shows "search: QUERY" on the row below the field and the newest
///   History line holding QUERY (case as typed) with the cursor where it
///   begins; typed characters grow QUERY, Backspace shrinks it, Ctrl-R again
///   looks further back ("failed search:" when nothing holds it); Enter
///   ends the dialog with the line found, Escape or Ctrl-G bring back the line
///   as it was, any other key keeps the line found and acts as above.
/// - Typed and pasted characters go in at the cursor until MaxCharacters is
///   reached; the rest of a paste is dropped, never half a character. In a
///   bracketed paste a line feed or tab is a space, other controls are dropped.
/// - Widths are display columns: a double-width character takes two, a
///   combining mark none. A line wider than the field scrolls sideways so
///   that the cursor stays in view.
/// - A mouse report (Keys.h) of a left click on the field puts the cursor
///   before the character drawn there (after the last one shown for a click
///   past them); other mouse reports do nothing. The host turns the
///   terminal's mouse reporting on (ControlSequence::MouseReportingOn).
/// - The end of input ends with DS_InputEnded; every other key is ignored.
///
/// Keys come through ReadKey; the frame is drawn again for a terminal change
/// (a resize shows at once). The terminal's modes are changed only during the
/// call, the screen is left cleared in the default colours, the cursor at the
/// top left, on every way out. Ctrl-L draws the whole screen again. A
/// terminal under 4 rows or 7 columns shows MSG_TORVANE_TOO_SMALL ("too
/// small", or "!" where that does not fit) until it grows, and only Escape,
/// the timeout and the end of input act meanwhile. Ctrl-C and the
/// other signal keys keep their effect. Not for a signal handler; reads no
/// environment variable.
CLineInputResult ShowLineInput(const Kestrum::CUnicodeString& caption, const CLineInputOptions& options = CLineInputOptions());

} // namespace ConsoleTools
} // namespace Torvane
