/// \file
/// Full-screen choices that can be cancelled: a menu, a yes/no question and a
/// checklist. Beside ShowMenu, which keeps its own key table: these read
/// whole keys (ReadKey), so a typed letter is a letter, and Escape cancels.
///
/// Common to all three:
/// - Escape gives DS_Cancelled, the end of input DS_InputEnded; both leave
///   the result empty.
/// - A timeout (TimeoutMilliseconds, negative for none) counts the time with
///   no key; every key starts it again. When it passes the dialog ends with
///   its default answer where it has one, else with DS_TimedOut.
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
/// - Ctrl-C and the other signal keys keep their effect: the host's handlers
///   decide.
/// - Nothing reports an internal error: what cannot run gives DS_Failed.
/// - Not for a signal handler; no environment variable is read.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"
#include "Torvane/MenuEntries.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Lists ---------------------------------------------------------------------

/// What the menu dialog and the checklist show and take besides what ShowMenu
/// does; each is off by default, so that the list keys and draws as ShowMenu.
struct CListOptions {
    /// A column of keys before the texts: each active entry's key, cut to 16
    /// columns, its controls shown as "?", then two spaces; the texts line
    /// up after the widest key. Comments and separators have no key and keep
    /// their place.
    bool ShowKeys = false;
    /// Characters typed one after another, each within a second of the last
    /// (or waiting already, typed ahead), select the next active entry whose
    /// key begins with all of them, from the selection itself on; when none
    /// does, the last character alone starts again after the selection. Case
    /// is ignored unless an upper-case letter was typed. Off: one character,
    /// case as typed, after the selection.
    bool TypeAhead = false;
    /// A "^" in the last column of the window's top row while entries lie
    /// above it, a "v" in that of its bottom row while entries lie below; and,
    /// while not every entry fits, the selection's place among the active
    /// entries ("12/340") at the right end of the top row of the screen.
    bool ScrollHints = false;
};

// ---- Menu ---------------------------------------------------------------------

/// How ShowMenuDialog starts and when it gives up.
struct CMenuDialogOptions {
    /// The entry selected first (the last active entry with this key, as in
    /// ShowMenu), and the one chosen when the timeout passes. Empty, or a key
    /// that no active entry has: the first active entry is selected first,
    /// and the timeout ends with DS_TimedOut.
    CUnicodeString DefaultKey;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    CListOptions List;  ///< keys shown, type-ahead, scroll hints
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What ShowMenuDialog gives back.
struct CMenuDialogResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    CUnicodeString Key;  ///< DS_Chosen: a copy of the chosen entry's key; otherwise empty
};

/// Shows `entries` under `caption` as ShowMenu does, and gives the entry
/// chosen with Enter (DS_Chosen). Unlike ShowMenu, the caption wraps at words
/// (WrapWords, to the column before the last) and the entries begin on the
/// second row below it, and rows of the window that no entry reaches any more
/// are cleared.
///
/// Up/Down and Ctrl-P/Ctrl-N go to the previous/next active entry, round the
/// ends; Home/End to the first/last; Page Up/Page Down move by the window's
/// height (the active entry about that many rows back/on), stopping at the
/// ends. A typed character selects the next active entry, round the ends,
/// whose key begins with it (see CListOptions::TypeAhead).
///
/// "/" opens a query line on the last row ("/", the query, and "N/M" at the
/// right: the active entries that match, of all): only the active entries
/// whose text matches it (Matcher.h) show, in the menu's order; an empty
/// query shows every entry; with none, "no match". Printable keys and Space
/// go into the query, edited with the line editor's keys (LineInput.h),
/// except Home/End, which go to the first and last match; the other
/// navigation keys move among the matches (Page Up/Page Down by the window's
/// height in matches); Enter chooses the selected match. Esc closes the line
/// and shows every entry again with the selection kept; a second Esc
/// cancels. So "/" no longer selects an entry whose key begins with it.
///
/// A mouse report (Keys.h) of a left click selects the active entry drawn
/// under it, and a second click on it within half a second chooses it, as
/// Enter; with the query line open, the same goes for its matches, and a
/// click on the line places its cursor. A wheel
/// turn moves the selection three active entries (or matches), stopping at
/// the ends. Nothing turns the terminal's mouse reporting on: the host does
/// (ControlSequence::MouseReportingOn).
///
/// Other keys do nothing. An array without
/// an active entry gives DS_Failed and draws nothing. A terminal too small
/// for an entry row (under 4 rows or 7 columns) is too small for the dialog.
CMenuDialogResult ShowMenuDialog(const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    const CMenuDialogOptions& options = CMenuDialogOptions());

/// The same menu, frames and keys over entries read one at a time
/// (MenuEntries.h): a frame reads the entries it draws and those next to the
/// selection that its window and Page Up/Page Down count rows of, so that
/// opening a list of a million entries costs what opening one of a screenful
/// does, but for one IsActive of every entry (and, with
/// CListOptions::ShowKeys, WidestKeyColumns). The default key, type-ahead and
/// the query line read keys and texts as they search.
CMenuDialogResult ShowMenuDialog(const CUnicodeString& caption, const CMenuEntries& entries,
    const CMenuDialogOptions& options = CMenuDialogOptions());

// ---- Yes or no ------------------------------------------------------------------

/// The answer AskYesNo focuses first and gives when its time passes.
enum TYesNoDefault : int {
    YN_NoDefault = 0,  ///< Yes is focused first; the timeout ends with DS_TimedOut
    YN_DefaultYes,     ///< Yes is focused first and given when the time passes
    YN_DefaultNo,      ///< No is focused first and given when the time passes
};

/// How AskYesNo starts and when it gives up.
struct CYesNoOptions {
    /// The answer focused first and the one given when the timeout passes.
    TYesNoDefault Default = YN_NoDefault;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The answers' texts instead of MSG_TORVANE_YES and MSG_TORVANE_NO (each
    /// empty: that message, translated as Kestrum/Message.h says). When the
    /// two texts shown begin with letters that differ, ignoring case, those
    /// letters are the hotkeys (y and n in English, j and n in German);
    /// else y and n.
    CUnicodeString YesLabel;
    CUnicodeString NoLabel;  ///< see YesLabel
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// Asks `question` (drawn where a menu draws its caption, wrapped at words
/// as WrapWords does to the column before the last) with two answers, Yes
/// and No, on a row below it; the focused answer is highlighted as the menu
/// highlights its selection. Their texts are the messages MSG_TORVANE_YES
/// and MSG_TORVANE_NO, or the options' labels.
///
/// "y" or "Y" answers yes (DS_Chosen), "n" or "N" no (DS_No), at once (the
/// answers' first letters, see CYesNoOptions::YesLabel). Left focuses Yes
/// (drawn on the left), Right No, Tab and Shift-Tab the other answer; Enter
/// and Space give the focused one. A left mouse click (Keys.h) on an
/// answer's bar gives that answer. Other keys do nothing. A terminal
/// under 4 rows or 7 columns is too small for it.
TDialogStatus AskYesNo(const CUnicodeString& question, const CYesNoOptions& options = CYesNoOptions());

// ---- Checklist ------------------------------------------------------------------

/// Which entries of ShowChecklist are on at the start, and how many may be.
struct CChecklistOptions {
    /// Keys of the entries that are on at the start; a key that no active
    /// entry has is passed over. In radio mode only the first entry, in the
    /// menu's order, whose key is among them is on.
    CArray<CUnicodeString> InitiallyOn;
    /// Exactly one entry is on: Space turns the selected entry on and the one
    /// that was on off. With no initially-on entry, the first active entry is on.
    bool Radio = false;
    /// The timeout ends with DS_TimedOut: a checklist has no default answer.
    int TimeoutMilliseconds = -1;
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    CListOptions List;  ///< keys shown (before the marks), type-ahead, scroll hints
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What ShowChecklist gives back.
struct CChecklistResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    /// DS_Chosen: the keys of the entries that are on, in the entries' order
    /// (none at all is a valid answer outside radio mode); otherwise empty.
    CArray<CUnicodeString> Keys;
};

/// Shows `entries` as the menu does, each active entry's text after a mark,
/// "[x] " for on and "[ ] " for off ("(*) " and "( ) " in radio mode);
/// comments and separators (entries with an empty key) are drawn as in the
/// menu, with no mark. The following lines of an active entry's text are
/// indented to line up with its first.
///
/// Space turns the selected entry on or off; Enter ends with DS_Chosen. The
/// selection starts on the first entry that is on, else on the first active
/// entry, and moves as in ShowMenuDialog. "/" opens the query line of
/// ShowMenuDialog, on which Space goes into the query; Tab turns the selected
/// match on or off and moves down, Shift-Tab does so and moves up, Alt-A
/// turns every match on (not in radio mode); Enter ends as on the list. A
/// left click on an entry's mark turns it, as Space does; the mouse acts as
/// in ShowMenuDialog otherwise. The
/// marks stay through every change of the query. An array without an active
/// entry gives DS_Failed; a terminal under 4 rows or 7 columns is too small
/// for it.
CChecklistResult ShowChecklist(const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    const CChecklistOptions& options = CChecklistOptions());

/// The same checklist over entries read one at a time (MenuEntries.h), read
/// as ShowMenuDialog's overload reads them; the keys of InitiallyOn are
/// looked for only when there are some. Besides the entries it keeps one byte
/// an entry for its mark.
CChecklistResult ShowChecklist(const CUnicodeString& caption, const CMenuEntries& entries,
    const CChecklistOptions& options = CChecklistOptions());

} // namespace ConsoleTools
} // namespace Torvane
