// The menu of the dialogs (the menu dialog and the checklist): its selection
// moved by whole keys, and its frame drawn as ShowMenu draws it.
#pragma once

#include "DialogSession.h"
#include "MenuQueryLine.h"
#include "MenuRows.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// True when `entries` has an entry that can be selected.

// Moves `selection` (an active entry) for a navigation key: Up/Down round
// the ends, Home/End, Page Up/Page Down by up to 15 active entries without
// going round, and a typed character to the next active entry, round the
// ends, whose key begins with it. Other keys leave it.
int selectionAfterWholeKey(const CArray<CMenuItem>& entries, int selection, const CKey& key);

// Draws one frame with the menu's own drawing, or, on a terminal too small
// for an entry row, nothing. `rows` counts the rows of `entries`.
void drawMenuDialogFrame(CDialogScreen& screen, const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    int selection, CMenuRows& rows);

// Draws a frame of the menu narrowed by its query line: the matching
// entries above the query line on the last row, "no match" when none does.
// The screen is cleared first, since the list changes its length.
void drawMenuQueryFrame(CDialogScreen& screen, const CUnicodeString& caption, CMenuQueryLine& query, int selection);

// What the query line's Tab, Shift-Tab and Alt-A do to an entry of a menu
// without marks: nothing.
struct CNoMarks {
    bool Toggle(int) const { return false; }
    bool TurnOn(int) const { return false; }
};

// The key loop of the dialogs built on the menu: ShowMenu's frames of
// `shown`, the selection moved by the navigation keys, and the keys that end
// it. `use` is offered every other key first and returns true when it took
// it (the checklist's Space). Gives how the loop ended: DS_Chosen for Enter,
// DS_Cancelled, DS_InputEnded or DS_TimedOut. The rows of `shown` are
// counted once for the call: its texts may change, their rows may not.
//
// "/" opens the query line over the entries (CMenuQueryLine, matching the
// texts of `source`): printable keys and Space edit the query with the line
// editor's keys, except Home/End (the first and last match); the navigation
// keys move among the matches; Enter acts as on the list; Tab and Shift-Tab
// turn the selected entry's mark (`marks.Toggle`) and move down or up; Alt-A
// turns every match on (`marks.TurnOn`). Esc closes the line, every entry
// shows again with the selection kept; a second Esc cancels.
template <class TUse, class TMarks>
TDialogStatus runMenuKeyLoop(const CUnicodeString& caption, const CArray<CMenuItem>& shown,
    const CArray<CMenuItem>& source, int& selection, int timeoutMilliseconds, int escapeDelayMilliseconds,
    const TUse& use, TMarks& marks)
{
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(timeoutMilliseconds, escapeDelayMilliseconds);
    CMenuRows rows(shown);
    CMenuQueryLine query(source, shown);
    bool clearNext = false;  // the query line was open: the full menu on a cleared screen
    TDialogStatus status = DS_Failed;
    auto drawFrame = [&] {
        if (query.IsOpen()) {
            drawMenuQueryFrame(screen, caption, query, selection);
            return;
        }
        if (clearNext) {
            SetConsoleColor(CC_Default, CC_Default);
            ClearScreen();
            clearNext = false;
        }
        drawMenuDialogFrame(screen, caption, shown, selection, rows);
    };
    // Moves the selection among the matches for a navigation key.
    auto moveAmongMatches = [&](const CKey& key) {
        const int match = query.MatchOf(selection);
        if (query.ActiveMatchCount() > 0 && match >= 0) {
            selection = query.EntryOf(selectionAfterWholeKey(query.Matches(), match, key));
        }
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
            for (int i = 0; i < query.Matches().Size(); ++i) {
                marks.TurnOn(query.EntryOf(i));
            }
            query.Refresh();
            return false;
        }
        if (query.Edit(key) && query.MatchOf(selection) < 0) {
            for (int i = 0; i < query.Matches().Size(); ++i) {
                if (!query.Matches()[i].Key.IsEmpty()) {
                    selection = query.EntryOf(i);  // the first match that can be chosen
                    break;
                }
            }
        }
        return false;
    };
    runKeyLoop(screen, keys, drawFrame, [&](const CKey& key) {
        switch (key.Code) {
        case KC_EndOfInput:
            status = DS_InputEnded;
            return true;
        case KC_TimedOut:
            status = DS_TimedOut;
            return true;
        default:
            break;
        }
        if (query.IsOpen()) {
            return queryKey(key);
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
        if (!use(key)) {
            selection = selectionAfterWholeKey(shown, selection, key);
        }
        return false;
    });
    return status;
}

} // namespace ConsoleTools
} // namespace Torvane
