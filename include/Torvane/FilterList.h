/// \file
/// Type to filter: a query line over a list of lines that narrows and ranks
/// them (Matcher.h) as the user types, while more lines may still arrive.
#pragma once

#include <cstdint>

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"
#include "Torvane/LineStore.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

/// How ShowFilterList starts and what it lets the user do.
struct CFilterListOptions {
    /// What stands before the query on its row.
    Kestrum::CUnicodeString Prompt = Kestrum::CUnicodeString(L"> ");
    /// The query to start from; the cursor starts at its end.
    Kestrum::CUnicodeString Query;
    /// Tab marks lines, and Enter gives every marked line.
    bool Multi = false;
    /// Matches keep the lines' order instead of being ranked.
    bool NoSort = false;
    /// Plain terms are substrings (CFilterQuery's `exact`).
    bool Exact = false;
    /// Once the input has ended: when exactly one line matches the first
    /// query, it is chosen at once (DS_Chosen) without a key.
    bool SelectOne = false;
    /// Once the input has ended: when no line matches the first query, the
    /// dialog ends at once with DS_No.
    bool ExitZero = false;
    /// Lines still arriving, added to the store between keys; null when the
    /// store holds every line already. The dialog calls it only from within.
    CLineFeed* Feed = nullptr;
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// Threads that search between keys (CFilterSearch's `threads`): 1, the
    /// caller's thread alone; more, that many in all, the dialog's own
    /// started for the call and ended before it returns. They read the store
    /// only while the dialog searches, never while it feeds lines or draws.
    int SearchThreads = 1;
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
};

/// What ShowFilterList gives back.
struct CFilterListResult {
    TDialogStatus Status = DS_Failed;  ///< how the dialog ended
    /// DS_Chosen: the indices in the store of the chosen lines: the selected
    /// one, or with Multi every marked one in the store's order (the selected
    /// one when none is marked). Otherwise empty.
    Kestrum::CArray<std::int64_t> Lines;
};

/// Shows the lines of `lines` under `caption` with a query line on top and
/// lets the user narrow them by typing (the query's terms: Matcher.h).
///
/// - **Screen.** The caption at (1, 4) as the menu has it, when not empty;
///   then the query row: the prompt, the query, and at the right the count
///   "N/M" (matches of the lines known), with "+" after it while more lines
///   may come. Below, the matches, best first, each from column 2 and cut
///   with "..." to the width; the matched characters in green, the selected
///   match in negative image, with Multi a "*" in column 0 of a marked one.
///   No match shows "no match". Lines are shown inert: UTF-8 decoded (an
///   ill-formed sequence is U+FFFD), a tab as spaces to the next multiple of
///   8 columns, a control in caret notation (InertText.h); with the line
///   feed as delimiter, a carriage return before it is neither shown nor
///   matched. Widths are display columns (DisplayWidth.h).
/// - **Keys.** Printable characters and Space go into the query; the line
///   editor's keys edit it (ShowLineInput's, LineInput.h), except that
///   Home/End go to the first and last match (Ctrl-A/Ctrl-E move the cursor)
///   and Ctrl-D on an empty query does nothing. Up/Down move the selection by
///   one, Page Up/Page Down by the list's height, stopping at the ends. Enter
///   chooses (nothing when no line matches). With Multi, Tab turns the
///   selected line's mark on or off and moves down, Shift-Tab does so and
///   moves up, Alt-A marks every match; marks stay through every change of
///   the query. Esc ends with DS_Cancelled; the end of input with
///   DS_InputEnded.
/// - **Mouse** (reports as Keys.h decodes them; the host turns reporting
///   on). A wheel turn moves the selection by three matches, stopping at the
///   ends; a left click on a match selects it, and a second click on it
///   within half a second chooses it, as Enter; a left click on the query
///   puts its cursor before the character drawn there. Other reports do nothing.
/// - **Work between keys.** Lines are fed and searched in slices of a few
///   milliseconds; a key that comes stops the slice and acts, and a changed
///   query starts a new search (narrowed from the last one's matches when a
///   term was typed further). The first frame is drawn at once, and again
///   as lines arrive, at most 20 times a second; a frame after a key shows
///   that key's final ranking. Everything runs on the caller's thread,
///   unless SearchThreads asks for more to share the search.
/// - The terminal's modes, resizes, colours and the screen on every way out
///   are as for the other dialogs (Dialogs.h). Not for a signal handler;
///   reads no environment variable.
CFilterListResult ShowFilterList(const Kestrum::CUnicodeString& caption, CLineStore& lines,
    const CFilterListOptions& options = CFilterListOptions());

} // namespace ConsoleTools
} // namespace Torvane
