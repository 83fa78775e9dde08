// The menu of the dialogs (the menu dialog and the checklist): its selection
// moved by whole keys, and its frame drawn as ShowMenu draws it.
#pragma once

#include "DialogSession.h"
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

// The key loop of the dialogs built on the menu: ShowMenu's frames of
// `shown`, the selection moved by the navigation keys, and the keys that end
// it. `use` is offered every other key first and returns true when it took
// it (the checklist's Space). Gives how the loop ended: DS_Chosen for Enter,
// DS_Cancelled, DS_InputEnded or DS_TimedOut. The rows of `shown` are
// counted once for the call: its texts may change, their rows may not.
template <class TUse>
TDialogStatus runMenuKeyLoop(const CUnicodeString& caption, const CArray<CMenuItem>& shown, int& selection,
    int timeoutMilliseconds, int escapeDelayMilliseconds, const TUse& use)
{
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(timeoutMilliseconds, escapeDelayMilliseconds);
    CMenuRows rows(shown);
    TDialogStatus status = DS_Failed;
    runKeyLoop(
        screen, keys, [&] { drawMenuDialogFrame(screen, caption, shown, selection, rows); },
        [&](const CKey& key) {
            switch (key.Code) {
            case KC_Enter:
                status = DS_Chosen;
                return true;
            case KC_Escape:
                status = DS_Cancelled;
                return true;
            case KC_EndOfInput:
                status = DS_InputEnded;
                return true;
            case KC_TimedOut:
                status = DS_TimedOut;
                return true;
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
