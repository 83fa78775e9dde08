// What every full-screen dialog and the viewer do alike with keys: Ctrl-L
// draws the whole screen again, and while the terminal is too small to draw
// them, no key acts on what nobody sees.
#pragma once

#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// Ctrl-L, as in shells and editors: the screen drawn again whole, whatever
// another program wrote on it.
inline bool IsRepaintKey(const CKey& key)
{
    return key.Code == KC_Control && key.Character == L'L' && key.Modifiers == KM_None;
}

// The smallest terminal a dialog is drawn on: the menu's caption column and
// a line of 4 columns beside it, and one row below the caption's blank row.
constexpr int SmallestDialogColumns = 7;
constexpr int SmallestDialogRows = 4;

inline bool TooSmallForDialog(const CPoint& size)
{
    return size.x < SmallestDialogColumns || size.y < SmallestDialogRows;
}

// What the screen says while it is too small: "too small"
// (MSG_TORVANE_TOO_SMALL) where it fits on a row of `columns`, else "!".
inline Kestrum::CUnicodeString TooSmallNotice(int columns)
{
    static const Kestrum::CMessage message(L"MSG_TORVANE_TOO_SMALL");
    const Kestrum::CUnicodeString text = message.UnicodeStr();
    return DisplayWidth(text) <= columns ? text : Kestrum::CUnicodeString(L"!");
}

// What still acts while the terminal is too small: Escape, and the timeout
// and the end of input, which are no keys. Ctrl-C is the terminal's signal
// and a resize a terminal change, so both act too.
inline bool ActsOnTooSmallTerminal(const CKey& key)
{
    return key.Code == KC_Escape || key.Code == KC_TimedOut || key.Code == KC_EndOfInput;
}

} // namespace ConsoleTools
} // namespace Torvane
