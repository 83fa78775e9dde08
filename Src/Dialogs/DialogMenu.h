// The menu of the dialogs (the menu dialog and the checklist): its selection
// moved by whole keys, and its frame drawn with the menu's own window and
// entry drawing below a caption wrapped at words.
#pragma once

#include <chrono>

#include "DialogSession.h"
#include "MenuQueryLine.h"
#include "MenuRows.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Dialogs.h"
#include "Torvane/Keys.h"
#include "Torvane/MenuEntries.h"

namespace Torvane {
namespace ConsoleTools {

// Moves `selection` (an active entry) for the keys that move as the menu
// moves: Up/Down (and Ctrl-P/Ctrl-N) round the ends, Home/End, and a typed
// character to the next active entry, round the ends, whose key begins with
// it. Other keys (the page keys among them) leave it.
int selectionAfterWholeKey(const CMenuEntries& entries, int selection, const CKey& key);

// Page Down (`direction` +1) or Page Up (-1) by `height` rows: the farthest
// active entry whose first row is at most `height` rows from the
// selection's, or the nearest active entry that way when none is that near;
// the selection itself at an end. `rows` are measured.
int pageStepByRows(const CMenuEntries& entries, const CListRows& rows, int selection, int height, int direction);
int pageStepByRows(const CArray<CMenuItem>& entries, const CListRows& rows, int selection, int height, int direction);

// The next active entry whose key begins with `prefix`, going round, from
// the selection itself when `fromSelection`, else from the one after it; -1
// when none does. Case is ignored unless `prefix` holds an upper-case letter.
int nextWithKeyPrefix(const CMenuEntries& entries, int selection, const CUnicodeString& prefix, bool fromSelection);

// The characters of one type-ahead search.
class CTypeAhead {
public:
    // How long after a character the next one still joins it.
    static constexpr std::chrono::milliseconds JoinWithin{1000};

    // The search with `character` added when `continuing`, else begun anew with it.
    const CUnicodeString& Feed(wchar_t character, bool continuing);

private:
    CUnicodeString typed;
};

// The places of active entries among the active entries, for a long list
// without a number per entry: the count before every Stride-th entry, and
// the entries since then looked at.
class CActivePlaces {
public:
    // Counts nothing unless `counted`: then Total and Before are 0.
    CActivePlaces(const CMenuEntries& entries, bool counted);
    int Total() const { return total; }
    // The active entries before `index` (0 to the entries' count).
    int Before(int index) const;

private:
    static constexpr int Stride = 1024;
    const CMenuEntries& entries;
    CArray<int> countsBefore;  // before entry k * Stride
    int total = 0;
};

// The frames of a dialog's menu: what the last one drew, so that the next
// clears what no entry covers any more, and the hints.
class CDialogMenuView {
public:
    // Keeps references: `caption` and `shown` must outlive the view, and
    // `shown`'s texts may change but not their rows.
    CDialogMenuView(const CUnicodeString& caption, const CListTexts& shown, const CListOptions& list);

    // One frame with `selection` highlighted; a terminal too small for an
    // entry row (under 4 rows or 7 columns) shows a blank screen.
    void Draw(CDialogScreen& screen, int selection);

    // The window's height at the last frame, for Page Up and Page Down.
    int PageRows() const { return pageRows; }
    const CListRows& Rows() const { return rows; }
    // The entry drawn on screen row `row` at the last frame; -1 for none.
    int EntryAtRow(int row) const;
    // The active entry whose mark ("[x]", the space after it aside) the last
    // frame drew at the cell; -1 for none, and for a list without marks.
    int MarkAt(int row, int column) const;

private:
    void clearRowsBelow(int row, const CPoint& size);
    void drawHints(const CPoint& size, int top, int height, int selection, bool above, bool below);

    const CUnicodeString& caption;
    const CListTexts& shown;
    const CListOptions list;
    CLazyMenuRows rows;
    CActivePlaces places;  // for the position among the active entries
    int previousBottom = 0;  // the row below the last one the last frame drew
    int pageRows = 1;
    int drawnFirst = -1;  // the first entry of the last frame's window, -1 before one
    int drawnTop = 0;     // the row it began on
};

// Draws a frame of the menu narrowed by its query line: the matching
// entries above the query line on the last row, "no match" when none does.
// The screen is cleared first, since the list changes its length.
void drawMenuQueryFrame(CDialogScreen& screen, const CUnicodeString& caption, CMenuQueryLine& query, int selection);

// The match that drawMenuQueryFrame, on a console of `size`, draws on screen
// row `row` with `selection` selected; -1 for none.
int matchAtRow(CMenuQueryLine& query, int selection, int row, const CPoint& size);

// What the query line's Tab, Shift-Tab and Alt-A do to an entry of a menu
// without marks: nothing.
struct CNoMarks {
    bool Toggle(int) const { return false; }
    bool TurnOn(int) const { return false; }
};

// Up to `steps` single steps among `entries` by `key` (Up or Down),
// stopping where the next would go round an end.
int stepsWithoutGoingRound(const CMenuEntries& entries, int selection, const CKey& key, int steps);

// The key loop of the dialogs built on the menu: the frames of `shown`, the
// selection moved by the navigation keys (pages by the window's rows,
// type-ahead as `list` says), and the keys that end it. `use` is offered
// every other key first and returns true when it took it (the checklist's
// Space). Gives how the loop ended: DS_Chosen for Enter, DS_Cancelled,
// DS_InputEnded or DS_TimedOut. The rows of `shown` are counted once for the
// call: its texts may change, their rows may not.
//
// "/" opens the query line over the entries (CMenuQueryLine, matching the
// entries' own texts): printable keys and Space edit the query with the line
// editor's keys, except Home/End (the first and last match); the navigation
// keys move among the matches; Enter acts as on the list; Tab and Shift-Tab
// turn the selected entry's mark (`marks.Toggle`) and move down or up; Alt-A
// turns every match on (`marks.TurnOn`). Esc closes the line, every entry
// shows again with the selection kept; a second Esc cancels.
template <class TUse, class TMarks>
TDialogStatus runMenuKeyLoop(const CUnicodeString& caption, const CListTexts& shown, int& selection,
    int timeoutMilliseconds, int escapeDelayMilliseconds, const CListOptions& list, const TUse& use, TMarks& marks)
{
    using Clock = std::chrono::steady_clock;
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(timeoutMilliseconds, escapeDelayMilliseconds);
    CDialogMenuView view(caption, shown, list);
    const CMenuEntries& source = shown.Entries();
    CMenuQueryLine query(shown);
    CTypeAhead typeAhead;
    Clock::time_point lastTyped;
    CDoubleClick clicks;
    bool drawnBeforeKey = false;
    bool clearNext = false;  // the query line was open: the full menu on a cleared screen
    TDialogStatus status = DS_Failed;
    auto drawFrame = [&] {
        drawnBeforeKey = true;
        screen.UseCursor(query.IsOpen() ? TDialogCursor::InsertionPoint : TDialogCursor::Hidden);
        if (query.IsOpen()) {
            drawMenuQueryFrame(screen, caption, query, selection);
            return;
        }
        if (clearNext) {
            SetConsoleColor(CC_Default, CC_Default);
            ClearScreen();
            clearNext = false;
        }
        view.Draw(screen, selection);
    };
    // Moves the selection among the matches for a navigation key.
    auto moveAmongMatches = [&](const CKey& key) {
        const int match = query.MatchOf(selection);
        if (query.ActiveMatchCount() <= 0 || match < 0) {
            return;
        }
        int moved = match;
        if (key.Code == KC_PageUp || key.Code == KC_PageDown) {
            CKey step;
            step.Code = key.Code == KC_PageUp ? KC_Up : KC_Down;
            moved = stepsWithoutGoingRound(query.Matches(), match, step, view.PageRows());
        } else {
            moved = selectionAfterWholeKey(query.Matches(), match, key);
        }
        selection = query.EntryOf(moved);
    };
    auto queryKey = [&](const CKey& key) {
        switch (key.Code) {
        case KC_Enter:
            if (query.MatchOf(selection) >= 0 && query.ActiveMatchCount() > 0) {
                status = DS_Chosen;
                return true;
            }
            return false;
        case KC_Escape:
            query.Close();
            clearNext = true;
            return false;
        case KC_Up:
        case KC_Down:
        case KC_PageUp:
        case KC_PageDown:
        case KC_Home:
        case KC_End:
            moveAmongMatches(key);
            return false;
        case KC_Tab:
            if (query.MatchOf(selection) >= 0 && marks.Toggle(selection)) {
                query.Refresh();
                CKey step;
                step.Code = key.Modifiers == KM_Shift ? KC_Up : KC_Down;
                moveAmongMatches(step);
            }
            return false;
        default:
            break;
        }
        if (key.Code == KC_Character && key.Modifiers == KM_Alt && (key.Character == L'a' || key.Character == L'A')) {
            for (int i = 0; i < query.Matches().Count(); ++i) {
                marks.TurnOn(query.EntryOf(i));
            }
            query.Refresh();
            return false;
        }
        if (query.Edit(key) && query.MatchOf(selection) < 0) {
            for (int i = 0; i < query.Matches().Count(); ++i) {
                if (query.Matches().IsActive(i)) {
                    selection = query.EntryOf(i);  // the first match that can be chosen
                    break;
                }
            }
        }
        return false;
    };
    // A typed character: type-ahead over several characters, or the menu's one.
    auto typed = [&](const CKey& key, bool typedAhead) {
        const Clock::time_point now = Clock::now();
        const bool continuing = typedAhead || now - lastTyped < CTypeAhead::JoinWithin;
        lastTyped = now;
        const CUnicodeString& prefix = typeAhead.Feed(key.Character, continuing);
        int found = nextWithKeyPrefix(source, selection, prefix, prefix.Length() > 1);
        if (found < 0 && prefix.Length() > 1) {
            found = nextWithKeyPrefix(source, selection, typeAhead.Feed(key.Character, false), false);
        }
        selection = found >= 0 ? found : selection;
    };
    runKeyLoop(screen, keys, drawFrame, [&](const CKey& key) {
        // A key read without a frame before it was waiting already: typed ahead.
        const bool typedAhead = !drawnBeforeKey;
        drawnBeforeKey = false;
        if (EndsAnyDialog(key, status)) {
            return true;
        }
        if (IsWheelTurn(key)) {
            // Three entries (or matches) on or back, stopping at the ends: a wheel does not go round.
            CKey step;
            step.Code = key.Mouse.Action == MA_WheelUp ? KC_Up : KC_Down;
            const int match = query.IsOpen() ? query.MatchOf(selection) : -1;
            if (!query.IsOpen()) {
                selection = stepsWithoutGoingRound(source, selection, step, MouseWheelStep);
            } else if (match >= 0 && query.ActiveMatchCount() > 0) {
                selection = query.EntryOf(stepsWithoutGoingRound(query.Matches(), match, step, MouseWheelStep));
            }
            return false;
        }
        if (query.IsOpen() && key.Code == KC_MouseReport) {
            // A click on the query line (the last row) places its cursor; on a
            // match it selects it, and a second one soon after chooses it.
            const CPoint size = GetConsoleSize();
            if (!IsLeftPress(key)) {
                return false;
            }
            if (key.Mouse.Row == size.y - 1) {
                query.Click(key.Mouse.Column);
                return false;
            }
            const int clicked = matchAtRow(query, selection, key.Mouse.Row, size);
            if (clicked < 0 || !query.Matches().IsActive(clicked)) {
                return false;
            }
            selection = query.EntryOf(clicked);
            if (clicks.Press(selection)) {
                status = DS_Chosen;
                return true;
            }
            return false;
        }
        if (query.IsOpen()) {
            return queryKey(key);
        }
        if (key.Code == KC_MouseReport) {
            // A left click selects the entry under it and turns its mark when
            // on the mark; a second one on it soon after chooses it, as Enter.
            if (!IsLeftPress(key)) {
                return false;
            }
            const int clicked = view.EntryAtRow(key.Mouse.Row);
            if (clicked < 0 || !source.IsActive(clicked)) {
                return false;
            }
            selection = clicked;
            if (view.MarkAt(key.Mouse.Row, key.Mouse.Column) == clicked && marks.Toggle(clicked)) {
                clicks.Forget();  // quick clicks on a mark turn it, never choose
                return false;
            }
            if (clicks.Press(clicked)) {
                status = DS_Chosen;
                return true;
            }
            return false;
        }
        switch (key.Code) {
        case KC_Enter:
            status = DS_Chosen;
            return true;
        case KC_Escape:
            status = DS_Cancelled;
            return true;
        case KC_Character:
            if (key.Character == L'/' && key.Modifiers == KM_None) {
                query.Open();
                return false;
            }
            break;
        default:
            break;
        }
        if (use(key)) {
            return false;
        }
        if (key.Code == KC_PageUp || key.Code == KC_PageDown) {
            selection = pageStepByRows(source, view.Rows(), selection, view.PageRows(), key.Code == KC_PageDown ? 1 : -1);
        } else if (list.TypeAhead && key.Code == KC_Character && key.Modifiers == KM_None) {
            typed(key, typedAhead);
        } else {
            selection = selectionAfterWholeKey(source, selection, key);
        }
        return false;
    });
    return status;
}

} // namespace ConsoleTools
} // namespace Torvane
