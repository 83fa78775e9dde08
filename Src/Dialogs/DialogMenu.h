// The menu of the dialogs (the menu dialog and the checklist): its selection
// moved by whole keys, and its frame drawn as ShowMenu draws it.
#pragma once

#include "DialogSession.h"
#include "MenuRows.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// True when `entries` has an entry that can be selected.
bool hasActiveEntry(const CArray<CMenuItem>& entries);

// Moves `selection` (an active entry) for a navigation key: Up/Down round
// the ends, Home/End, Page Up/Page Down by up to 15 active entries without
// going round, and a typed character to the next active entry, round the
// ends, whose key begins with it. Other keys leave it.
int selectionAfterWholeKey(const CArray<CMenuItem>& entries, int selection, const CKey& key);

// Draws one frame with the menu's own drawing, or, on a terminal too small
// for an entry row, nothing. `rows` counts the rows of `entries`.
void drawMenuDialogFrame(CDialogScreen& screen, const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    int selection, CMenuRows& rows);

} // namespace ConsoleTools
} // namespace Torvane
