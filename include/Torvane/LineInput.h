/// \file
/// A line typed with editing keys, in a full-screen dialog.
#pragma once

#include "Kestrum/UnicodeString.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"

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
};

/// What ShowLineInput gives back.
struct CLineInputResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    /// DS_Chosen: the line as typed. DS_InputEnded: what was typed before the
    /// end. Otherwise empty.
    Kestrum::CUnicodeString Line;
};

/// Shows `caption` at the top of a cleared screen and a one-row field below
/// it, as the menu places its caption and entries, and lets the user type a
/// line:
///
/// - Left/Right move over one character (a character with the zero-width
///   characters after it, as the screen shows it); Home/End and Ctrl-A/Ctrl-E
///   go to the start and the end; Backspace and Delete remove the character
///   before and under the cursor; Ctrl-K removes the rest of the line, Ctrl-U
///   what is before the cursor, Ctrl-W the word before it (spaces, then
///   non-spaces). Ctrl-D removes the character under the cursor, as Delete
///   does; on an empty line it ends the dialog with DS_InputEnded, as a
///   shell's read takes it for the end of input.
/// - Typed and pasted characters go in at the cursor until MaxCharacters is
///   reached; the rest of a paste is dropped, never half a character. In a
///   bracketed paste a line feed or tab is a space, other controls are dropped.
/// - Widths are display columns: a double-width character takes two, a
///   combining mark none. A line wider than the field scrolls sideways so
///   that the cursor stays in view.
/// - Enter ends with DS_Chosen, Escape with DS_Cancelled, the end of input
///   with DS_InputEnded; every other key is ignored.
///
/// Keys come through ReadKey; the frame is drawn again for a terminal change
/// (a resize shows at once). The terminal's modes are changed only during the
/// call, the screen is left cleared in the default colours, the cursor at the
/// top left, on every way out. Too small a terminal (fewer than 4 rows or 4
/// columns) shows nothing until it grows; keys still act. Ctrl-C and the
/// other signal keys keep their effect. Not for a signal handler; reads no
/// environment variable.
CLineInputResult ShowLineInput(const Kestrum::CUnicodeString& caption, const CLineInputOptions& options = CLineInputOptions());

} // namespace ConsoleTools
} // namespace Torvane
