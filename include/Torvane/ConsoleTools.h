/// \file
/// Torvane ConsoleTools: full-screen menus, a scrolled-text viewer and the
/// terminal primitives they are built on, for Unix terminals.
///
/// Every call is synchronous and runs on the caller's thread; none is safe to
/// call from a signal handler (ControlSequences.h has bytes that are). Output
/// goes to the buffered standard output stream and is never flushed
/// explicitly: the standard streams flush it when input is requested, so a
/// frame is on the screen before a key is awaited. Input comes from standard
/// input. The caller owns every string and array it passes; results are new
/// strings.
#pragma once

#include <termios.h>

#include "Kestrum/Array.h"
#include "Kestrum/Point.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;

/// Terminal colours. In 0 to 7, bit 0 is blue, bit 1 green and bit 2 red.
enum TConsoleColor : int {
    CC_Black = 0,    ///< black
    CC_Blue = 1,     ///< blue
    CC_Green = 2,    ///< green
    CC_Cyan = 3,     ///< cyan: blue and green
    CC_Red = 4,      ///< red
    CC_Magenta = 5,  ///< magenta: blue and red
    CC_Yellow = 6,   ///< yellow: green and red
    CC_White = 7,    ///< white: all three
    CC_Default = 8,  ///< the terminal's own default colour
};

/// One menu entry. A menu is a CArray of them in display order.
struct CMenuItem {
    /// A non-empty key makes the entry selectable and is what ShowMenu
    /// returns for it; an entry with an empty key is drawn but never selected.
    CUnicodeString Key;
    /// What is drawn; each line feed starts a new screen line.
    CUnicodeString Text;
};

/// Switches chosen bits of a terminal's local modes (c_lflag) for its lifetime
/// and then writes back the attributes it found.
///
/// Every change starts from the attributes saved at construction. When they
/// cannot be read (the descriptor is not a terminal) the switcher writes
/// nothing, ever. The destructor does not throw.
class CTerminalControlSwitcher {
public:
    /// Saves the attributes of `fileDescriptor` and applies the change.
    /// \param fileDescriptor  the terminal; the switcher does not own it
    /// \param mask            the c_lflag bits to change
    /// \param values          the state those bits take; bits outside `mask` have no effect
    CTerminalControlSwitcher(int fileDescriptor, unsigned int mask, unsigned int values);
    /// Writes the saved attributes back.
    ~CTerminalControlSwitcher();

    CTerminalControlSwitcher(const CTerminalControlSwitcher&) = delete;
    CTerminalControlSwitcher& operator=(const CTerminalControlSwitcher&) = delete;

    /// Applies the change again, computed from the saved attributes.
    void SetFlags();
    /// Writes the saved attributes back; the switcher stays, and SetFlags may apply the change again.
    void ResetFlags();

private:
    int fileDescriptor;
    unsigned int mask;
    unsigned int values;
    termios savedAttributes;
    bool hasSavedAttributes;
};

/// Reads one byte of standard input with canonical input and echo off for
/// that read only.
/// \return 0 to 255, or -1 at end of input or on a read error
int GetChar();

/// Erases the whole screen and puts the cursor at the top left. Colours stay.
void ClearScreen();

/// Puts the cursor on `row`, `column`, both counted from 0. No range check.
void MoveConsoleCursor(int row, int column);

/// The size of the terminal on standard output: columns in x, rows in y;
/// 80 x 24 when the size cannot be read.
CPoint GetConsoleSize();

/// Sets the foreground and background colours. A colour outside the
/// enumeration is an internal error; if the report returns, black stands in.
void SetConsoleColor(TConsoleColor foreground, TConsoleColor background);

/// Writes `text` up to its first NUL character as UTF-8, giving every line
/// feed that does not follow a carriage return one; CR LF is appended when
/// `addNewLine` is true.
void Write(const CUnicodeString& text, bool addNewLine);

/// Reads one line in the terminal's own line mode and returns it decoded from
/// UTF-8, without trailing CR and LF bytes. The rest of a longer line stays in
/// standard input.
/// \param maxLength  the size of the line buffer, its NUL included: at most
///                   `maxLength` - 1 bytes are read. Below 2, an empty string
///                   comes back without reading.
/// \return the line; at end of input before any byte an internal error is
///         reported, and if the report returns, an empty string
CUnicodeString ReadString(int maxLength);

/// Shows a full-screen menu and returns the key of the chosen entry.
///
/// Selection starts on the last active entry whose key equals `defaultKey`,
/// else on the first active entry. Up/Down, Home/End and Page Up/Page Down
/// move it (all wrapping), Enter chooses. The screen is cleared when the menu
/// opens and when it closes.
/// \return the chosen key; an empty string when input ends, or when the menu
///         has no active entry (after the internal-error report returns)
CUnicodeString ShowMenu(const CUnicodeString& caption, CArray<CMenuItem>& entries, const CUnicodeString& defaultKey);

/// Shows `text` under `caption` with a footer, scrolled by Up/Down, Page
/// Up/Page Down, space, Home/End, until "q" (or the end of input).
void ShowScrolledText(const CUnicodeString& caption, const CUnicodeString& text);

} // namespace ConsoleTools
} // namespace Torvane
