/// \file
/// The dialogs a script needs beside the menu and the questions of
/// Dialogs.h: a message, an info line, a form of several fields, a text of
/// several lines, a command run with a spinner, a table, a file picker.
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
#include "Kestrum/String.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"
#include "Torvane/LineInput.h"
#include "Torvane/TerminalCharset.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Message ----------------------------------------------------------------

/// How ShowMessageBox labels its button and when it gives up.
struct CMessageBoxOptions {
    /// The button's text; empty for the message MSG_TORVANE_OK ("OK").
    Kestrum::CUnicodeString Button;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// Shows `text` where a menu has its caption, broken into rows at the width
/// as WrapText (Windows.h) breaks it, between words, carriage returns left
/// out, and after a blank row the one button, in the focused button's
/// colours (black on white, as the menu highlights its selection, unless a
/// theme says otherwise). Enter, Escape and Space close it with DS_Chosen;
/// with a timeout that passes, DS_TimedOut. A text
/// taller than the rows above the button scrolls: Up/Down by a row, Page
/// Up/Page Down by the rows shown, Home/End to its start and end. A left
/// mouse click (Keys.h) on the button closes it with DS_Chosen; a wheel turn
/// scrolls the text by three rows. A terminal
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
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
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
/// last row says MSG_TORVANE_FORM_REQUIRED. Escape cancels. A left mouse
/// click (Keys.h) on a field's row focuses that field, and on its text puts
/// the cursor before the character drawn there. Fields that do
/// not fit the rows below the caption scroll with the focus. No field at all
/// gives DS_Failed and draws nothing. A terminal under 5 rows or 8 columns
/// is too small for it.
CFormResult ShowForm(const Kestrum::CUnicodeString& caption, const Kestrum::CArray<CFormField>& fields,
    const CFormOptions& options = CFormOptions());

// ---- Text of several lines ------------------------------------------------------

/// How ShowTextEditor starts and when it gives up.
struct CTextEditorOptions {
    /// The text to start from; the cursor starts at its end. Controls other
    /// than the line feed are dropped (CR LF and a lone CR become a line
    /// feed), and so are the characters beyond MaxCharacters.
    Kestrum::CUnicodeString DefaultText;
    /// The most characters (code points, line feeds included) the text
    /// holds; negative for no limit.
    int MaxCharacters = -1;
    /// Asks the terminal to mark pasted text (DEC mode 2004) while the dialog
    /// runs, so that a pasted line feed is text and not a key. Turned off
    /// again on every way out of the call, exceptions included.
    bool BracketedPaste = true;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What ShowTextEditor gives back.
struct CTextEditorResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    /// DS_Chosen: the text as typed, its line feeds the ones typed or pasted
    /// (the soft wrap adds none); otherwise empty.
    Kestrum::CUnicodeString Text;
};

/// Shows `caption` where a menu has its caption and below it the text,
/// broken into rows at the width as the menu breaks an entry's text, and the
/// keys on the last row.
///
/// Characters go in at the cursor, Enter puts in a line feed, Tab spaces to
/// the next multiple of 4 columns of the line. Left/Right move over one
/// character, Up/Down to the same column of the row above or below, Page
/// Up/Page Down by the rows shown, Home/End (and Ctrl-A/Ctrl-E) to the start
/// and end of the line as typed, Ctrl-Home/Ctrl-End to the start and end of
/// the text; Backspace and Delete remove the character before and under the
/// cursor. Pasted text goes in as it is (a tab as a space, each line end, CR
/// or LF, as a line feed, other controls dropped). A left mouse click
/// (Keys.h) on the text puts the cursor before the character drawn there (at
/// the end of the row past its text, at the end of the text below it); a
/// wheel turn is three Up or Down keys.
///
/// Ctrl-D ends with DS_Chosen. Escape ends with DS_Cancelled at once when the
/// text is as it started; after a change the last row asks
/// MSG_TORVANE_WRITE_DISCARD first: "y", "Y" or a second Escape cancel, any
/// other key goes back to the text (and does nothing else). A terminal under
/// 5 rows or 8 columns shows nothing until it grows; keys still act.
CTextEditorResult ShowTextEditor(const Kestrum::CUnicodeString& caption,
    const CTextEditorOptions& options = CTextEditorOptions());

// ---- Running a command --------------------------------------------------------

/// What RunCommandDialog runs and shows.
struct CRunCommandOptions {
    /// The program (looked up in PATH as execvp does, no shell) and its
    /// arguments, as bytes.
    Kestrum::CArray<Kestrum::CString> Command;
    /// Shows the last lines of the command's standard output and standard
    /// error below the spinner, as they come.
    bool ShowOutput = false;
    /// The command's standard input; negative for /dev/null. Never the
    /// terminal's keys: pass a terminal here only on purpose.
    int InputDescriptor = -1;
    /// Every byte of the command's standard output and standard error is
    /// written here as it comes, in the order it comes, nothing added;
    /// negative for none.
    int LogDescriptor = -1;
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What RunCommandDialog gives back.
struct CRunCommandResult {
    /// DS_Chosen once the command ran and ended, whatever its status;
    /// DS_Failed when it could not be started (Error says why).
    TDialogStatus Status = DS_Failed;
    int ExitStatus = -1;  ///< DS_Chosen: its exit status, or 128 + N when signal N ended it
    int Error = 0;        ///< DS_Failed: the errno value of the failed start
    int LogError = 0;     ///< the errno value of a failed write of the log (it stops there); 0: none
};

/// Runs `options.Command` in a process group of its own, its standard output
/// and standard error on one pipe, and shows `caption` where a menu has its
/// caption and below it a spinner, the time since the start and the keys; with
/// ShowOutput, the rows below show the last lines of the output (split as
/// lines, shown inert and cut to the width: a carriage return starts a line
/// over, a control shows in caret notation). The screen is drawn at most 30
/// times a second, whatever the output; memory stays bounded.
///
/// Ctrl-C is read as a key during the call (the terminal's interrupt
/// character is off) and sends SIGINT to the command's process group; the
/// next Ctrl-C sends SIGKILL. InterruptRunningCommand does the same from a
/// host's signal handler. Other keys do nothing; the end of input only stops
/// the reading of keys. The call returns once the command has ended and the
/// output it wrote has been read; output that processes it left behind write
/// later is not waited for.
///
/// The terminal's modes are changed only during the call and the screen is
/// left cleared, as for the other dialogs.
CRunCommandResult RunCommandDialog(const Kestrum::CUnicodeString& caption, const CRunCommandOptions& options);

/// Runs `options.Command` as RunCommandDialog does, without a screen and
/// without keys: its standard output and standard error are the caller's
/// descriptors 1 and 2, and with a LogDescriptor each byte also goes to the
/// log, in the order it comes. ShowOutput and EscapeDelayMilliseconds are not
/// used; InterruptRunningCommand acts as in the dialog. Returns once the
/// command has ended, with what RunCommandDialog would give.
CRunCommandResult RunCommandPassingOutput(const CRunCommandOptions& options);

/// Counts as a Ctrl-C in the running RunCommandDialog or
/// RunCommandPassingOutput (SIGINT to the command's group, SIGKILL the
/// second time); nothing when none runs.
/// Async-signal-safe: for a host's SIGINT handler, installed without
/// SA_RESTART so that the dialog's wait sees it at once.
void InterruptRunningCommand() noexcept;

// ---- Table --------------------------------------------------------------------------

/// The rows of a table for ShowTable, read as they are needed, so that a
/// table of any length shows at once.
class CTableRows {
public:
    virtual ~CTableRows() = default;
    /// Reads on until at least `count` rows are there or the input ended
    /// (or, for a slow producer, it has waited long enough: Stalled); gives
    /// how many rows there are now.
    virtual int Reach(int count) = 0;
    /// True once every row has been read (or reading failed).
    virtual bool Complete() const = 0;
    /// True when the last Reach stopped waiting before it had its rows: what
    /// is still to come shows once InputDescriptor() is readable, or at a
    /// later key. False by default.
    virtual bool Stalled() const { return false; }
    /// A descriptor that becomes readable when Reach can read more rows
    /// (the pipe a producer writes into), or -1 (the default): while the
    /// window has rows to fill, ShowTable waits on it with the keys and
    /// draws the rows that came without waiting for a key.
    virtual int InputDescriptor() const { return -1; }
    /// True when reading failed: the table ends with DS_Failed.
    virtual bool Failed() const = 0;
    /// The cells of row `index` (below what Reach gave) as shown: one row
    /// each, inert. A row may have fewer or more cells than others.
    virtual Kestrum::CArray<Kestrum::CUnicodeString> Cells(int index) = 0;
};

/// How ShowTable labels its columns and when it gives up.
struct CTableOptions {
    /// The header row, fixed on top; empty for none.
    Kestrum::CArray<Kestrum::CUnicodeString> Header;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What ShowTable gives back.
struct CTableResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    int Row = -1;                      ///< DS_Chosen: the index of the chosen row
};

/// Shows `caption` (when not empty) where a menu has its caption, then the
/// header, a rule under it and the rows, their cells in columns as wide as
/// the widest cell seen so far in each (the header's included, at most the
/// screen's width), two columns apart, cut to the screen; the last row
/// says which row is selected and of how many (">=" while more may come).
///
/// Only the rows drawn are read; while the window has room for more and
/// the rows' InputDescriptor() gives one, rows that come in are drawn as
/// they come, with no key. Up/Down move the selection by a row,
/// round the ends as in the menu (Up on the first row reads them all),
/// Page Up/Page Down by the rows shown, stopping at the ends, Home/End to the first and the last
/// row (End reads them all, or as far as a stalled producer has come),
/// Left/Right show the table from the column
/// before or after; Enter chooses the selected row (DS_Chosen), Escape
/// cancels. "/" reads every row and opens a query line on the last row: the
/// rows whose cells match it (Matcher.h, ranked as CFilterSearch ranks) take
/// the others' place, best first; the moving keys and Enter act on them, and
/// Escape closes the line, every row shown again with the selection kept.
/// A mouse wheel turn (Keys.h) scrolls the rows by three, stopping at the
/// ends, the selection kept in the window; a left click selects the row
/// under it and a second click on it within half a second chooses it, as
/// Enter; a click on the query line places its cursor. A table without
/// rows shows its header and ends with DS_Chosen
/// only when there is a row; Enter does nothing. Reading that fails ends the
/// dialog with DS_Failed.
CTableResult ShowTable(const Kestrum::CUnicodeString& caption, CTableRows& rows,
    const CTableOptions& options = CTableOptions());

// ---- File picker --------------------------------------------------------------------

/// Where ShowFilePicker starts and what it chooses.
struct CFilePickerOptions {
    /// The directory to start in, an absolute path as bytes; empty for the
    /// working directory.
    Kestrum::CString StartDirectory;
    /// Chooses a directory: only directories are listed, Enter opens one and
    /// Space chooses the selected one; the first entry, "./", stands for the
    /// directory shown (Enter or Space on it chooses it).
    bool ChooseDirectories = false;
    bool ShowHidden = false;  ///< dot-files shown from the start; "." shows or hides them
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The character set of the names (TerminalCharset.h), for a locale that
    /// is not UTF-8; null: UTF-8. The chosen path is its bytes either way.
    CCharsetConverter* NameCharset = nullptr;
};

/// What ShowFilePicker gives back.
struct CFilePickerResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended; DS_Failed: the start cannot be read
    Kestrum::CString Path;             ///< DS_Chosen: the absolute path, its bytes as the directory holds them
    int Error = 0;                     ///< DS_Failed: the errno value of the failed read
};

/// One entry of a directory as ShowFilePicker lists it.
struct CDirectoryName {
    Kestrum::CString Name;   ///< as the directory holds it, any bytes
    bool Directory = false;  ///< a directory, or a link to one
    bool Link = false;       ///< a symbolic link
};

/// The entries of `directory` (a path as bytes) in ShowFilePicker's order:
/// directories first, then files, each group in byte order, without "." and
/// ".."; only directories with `directoriesOnly`, names that start with "."
/// only with `showHidden`. For a host that lists them its own way (lines on
/// a plain terminal). False with errno's value in `error` when the directory
/// cannot be read.
bool ListDirectory(const Kestrum::CString& directory, bool directoriesOnly, bool showHidden,
    Kestrum::CArray<CDirectoryName>& names, int& error);

/// Shows `caption` (or, when empty, the directory's path) where a menu has its
/// caption and below it the entries of a directory, directories first (each
/// marked with "/", links with "@"), then files, each group in byte order; a
/// size and a date of change in columns beside each name. Names are shown
/// inert (a control in caret notation, a line feed as "^J"; bytes that are no
/// UTF-8, or no character of the NameCharset, as U+FFFD) and given back as
/// they are.
///
/// Up/Down (round the ends), Page Up/Page Down (by the rows shown, stopping
/// at the ends) and Home/End move as in the menu. Enter opens a directory, or chooses a file (DS_Chosen); Left and
/// Backspace go to the parent, its entry for the directory left selected;
/// "." shows or hides the entries whose names start with "."; Escape cancels.
/// A mouse wheel turn (Keys.h) moves the selection three rows, stopping at
/// the ends; a left click selects the row under it, and a second click on it
/// within half a second acts as Enter; a click on the query line places its
/// cursor.
/// "/" opens a query line on the last row that keeps the entries whose names
/// match it, as in ShowTable; opening a directory closes it.
/// A directory that cannot be opened stays closed, and the last row says why;
/// an entry gone since the listing was read shows as gone, and Enter on it
/// reads the directory again. Only the entries shown are looked at (size,
/// date), so a directory of any size shows as soon as it is read.
CFilePickerResult ShowFilePicker(const Kestrum::CUnicodeString& caption,
    const CFilePickerOptions& options = CFilePickerOptions());

} // namespace ConsoleTools
} // namespace Torvane
