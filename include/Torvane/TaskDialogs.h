/// \file
/// The dialogs a script needs beside the menu and the questions of
/// Dialogs.h: a message, an info line, a form of several fields.
///
/// Common to the full-screen ones (all but ShowInfo), as in Dialogs.h:
/// - Keys come through ReadKey; Escape gives DS_Cancelled, the end of input
///   DS_InputEnded.
/// - A timeout (TimeoutMilliseconds, negative for none) counts the time with
///   no key; every key starts it again. When it passes the dialog ends with
///   DS_TimedOut.
/// - A terminal change (NotifyTerminalChanged, a signal) draws the frame
///   again for the terminal as it is, at once.
/// - The terminal's modes are changed only during the call; the screen is
///   left cleared in the default colours, the cursor at the top left, on
///   every way out, exceptions included. Lists and buttons hide the cursor
///   while they run (ControlSequence::HideCursor) and editors leave it at the
///   insertion point; a host's signal handler that ends the program during
///   the call writes ControlSequence::ShowCursor (and BracketedPasteOff) itself.
/// - Ctrl-L draws the whole screen again (NotifyTerminalChanged), so that
///   what another program wrote on it goes.
/// - A terminal too small for the dialog (under 7 columns or 4 rows, or what
///   the dialog names) shows MSG_TORVANE_TOO_SMALL ("too small") at the top
///   left, or "!" where that does not fit; until it grows, only Escape, the
///   timeout and the end of input act, so that no key chooses what nobody sees.
/// - Texts are drawn as given: a caller showing outside text makes it inert
///   first. Widths are display columns (DisplayWidth.h).
/// - Ctrl-C and the other signal keys keep their effect: the host's handlers
///   decide. Not for a signal handler; no environment variable is read.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Message ----------------------------------------------------------------

/// How ShowMessageBox labels its button and when it gives up.
struct CMessageBoxOptions {
    /// The button's text; empty for the message MSG_TORVANE_OK ("OK").
    Kestrum::CUnicodeString Button;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
};

/// Shows `text` where a menu has its caption, broken into rows between words
/// at the width (a word wider than the width is cut; its own line feeds are
/// kept), and below
/// it, on the last row, the one button highlighted as the menu highlights
/// its selection. Enter, Escape and Space close it with DS_Chosen. A text
/// taller than the rows above the button scrolls: Up/Down by a row, Page
/// Up/Page Down by the rows shown, Home/End to its start and end. A terminal
/// under 4 rows or 7 columns is too small for it.
TDialogStatus ShowMessageBox(const Kestrum::CUnicodeString& text,
    const CMessageBoxOptions& options = CMessageBoxOptions());

// ---- Info -------------------------------------------------------------------

/// Writes `text` at the cursor, in the colours set, as printed output
/// would be (the terminal wraps it), followed by a line feed so that the
/// cursor ends at the start of the next line; it waits for nothing and
/// changes no mode, so the text stays on the screen while the host goes on.
/// Gives DS_Chosen.
TDialogStatus ShowInfo(const Kestrum::CUnicodeString& text);

// ---- Form -------------------------------------------------------------------

/// One field of ShowForm.
struct CFormField {
    Kestrum::CUnicodeString Label;    ///< shown in the column of labels, on the field's row
    Kestrum::CUnicodeString Default;  ///< the text to start from; the cursor starts at its end
    TLineEcho Echo = LE_Text;         ///< LE_Stars or LE_Nothing for a password
    bool Required = false;            ///< the form is not submitted while this field is empty
};

/// How ShowForm starts and when it gives up.
struct CFormOptions {
    /// The most characters (code points) each field holds; negative for no limit.
    int MaxCharacters = -1;
    /// Bracketed paste while the form runs, as CLineInputOptions::BracketedPaste:
    /// a pasted line feed or tab goes into the field as a space.
    bool BracketedPaste = false;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
};

/// What ShowForm gives back.
struct CFormResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    /// DS_Chosen: each field's text as typed, in the fields' order; otherwise empty.
    Kestrum::CArray<Kestrum::CUnicodeString> Values;
};

/// Shows `caption` where a menu has its caption and below it the fields,
/// one row each: the labels in one column as wide as the widest (at most
/// half the row), then the field, highlighted as the menu's selection. Each
/// field is edited with the keys of ShowLineInput; its text scrolls sideways
/// when it is wider than the field. The last row names the keys.
///
/// Tab and Down focus the next field, Shift-Tab and Up the previous one,
/// round the ends. Enter focuses the next field, and on the last one submits;
/// Ctrl-D submits from any field (so Delete, not Ctrl-D, removes the
/// character under the cursor). A submit while a required field is empty
/// keeps the form open: a "*" marks the field, the focus goes to it and the
/// last row says MSG_TORVANE_FORM_REQUIRED. Escape cancels. Fields that do
/// not fit the rows below the caption scroll with the focus. No field at all
/// gives DS_Failed and draws nothing. A terminal under 5 rows or 8 columns
/// is too small for it.
CFormResult ShowForm(const Kestrum::CUnicodeString& caption, const Kestrum::CArray<CFormField>& fields,
    const CFormOptions& options = CFormOptions());

} // namespace ConsoleTools
} // namespace Torvane
