// Torvane ConsoleTools: full-screen menus, a scrolled-text viewer and the
// terminal primitives they are built on, for Unix terminals.
//
// Every call is synchronous and runs on the caller's thread. Output goes to
// the buffered standard output stream, which GetChar, ReadString and
// WaitForKey flush before they wait, so a frame is on the screen before a key
// is awaited whatever the stream's buffering. Input comes from standard input.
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

// Terminal colours. In 0 to 7, bit 0 is blue, bit 1 green and bit 2 red.
enum TConsoleColor : int {
    CC_Black = 0,
    CC_Blue = 1,
    CC_Green = 2,
    CC_Cyan = 3,
    CC_Red = 4,
    CC_Magenta = 5,
    CC_Yellow = 6,
    CC_White = 7,
    CC_Default = 8,  // the terminal's own default colour
};

// One menu entry. A non-empty Key makes the entry selectable and is what
// ShowMenu returns for it; an entry with an empty Key is drawn but never
// selected. Each line feed in Text starts a new screen line.
struct CMenuItem {
    CUnicodeString Key;
    CUnicodeString Text;
};

// Switches chosen bits of a terminal's local modes (c_lflag) for its lifetime
// and then writes back the attributes it found.
//   mask    the bits to change
//   values  the state those bits take; bits outside mask have no effect
// Every change starts from the attributes saved at construction. When they
// cannot be read (the descriptor is not a terminal) the switcher writes nothing.
class CTerminalControlSwitcher {
public:
    CTerminalControlSwitcher(int fileDescriptor, unsigned int mask, unsigned int values);
    ~CTerminalControlSwitcher();

    CTerminalControlSwitcher(const CTerminalControlSwitcher&) = delete;
    CTerminalControlSwitcher& operator=(const CTerminalControlSwitcher&) = delete;

    // Applies the change again, computed from the saved attributes.
    void SetFlags();
    // Writes the saved attributes back.
    void ResetFlags();

private:
    int fileDescriptor;
    unsigned int mask;
    unsigned int values;
    termios savedAttributes;
    bool hasSavedAttributes;
};

// Reads one byte of standard input with canonical input and echo off for that
// read only: 0 to 255, or -1 at end of input or on a read error. Standard
// output is flushed first, once echo is off.
int GetChar();

/// What WaitForKey saw first.
enum TKeyWait : int {
    KW_KeyReady = 0,         ///< a byte of standard input can be read without waiting
    KW_TerminalChanged = 1,  ///< NotifyTerminalChanged was called, or a signal interrupted the wait
    KW_TimedOut = 2,         ///< the time passed with neither
    KW_DescriptorReady = 3,  ///< `otherDescriptor` became readable
};

/// Waits until a byte of standard input can be read without blocking, the
/// terminal changed, `otherDescriptor` (when 0 or more) became readable, or
/// `timeoutMilliseconds` passed (negative: no limit; 0: only look).
///
/// - Standard output is flushed first, so what was drawn is on the screen
///   while the wait lasts.
/// - A byte that the stdin stream has buffered already counts, and so do the
///   end of input and a read error: the next read returns at once.
/// - A terminal in line mode hands over a key only after Enter: wait inside a
///   CTerminalControlSwitcher that turns ICANON off, as GetChar reads.
/// - When several hold at once, a terminal change comes first, then a key,
///   then the other descriptor. A change is reported once.
/// - Reads nothing: the byte stays for GetChar or ReadString.
TKeyWait WaitForKey(int timeoutMilliseconds, int otherDescriptor = -1);

/// Tells the toolkit that the terminal changed (a resize, a continue after a
/// stop), so that the full-screen call waiting for a key redraws its frame
/// for the terminal as it is now, at once. Async-signal-safe: call it from a
/// SIGWINCH or SIGCONT handler. A handler installed without SA_RESTART also
/// wakes the wait by interrupting it; calling this as well makes sure that a
/// signal that arrives while a frame is being drawn is not missed. Keeps errno.
/// Under a CScreenModelOutput (Torvane/ScreenModelOutput.h) the next flush of
/// standard output also goes to the terminal as a full frame.
void NotifyTerminalChanged() noexcept;

// Erases the whole screen and puts the cursor at the top left. Colours stay.
void ClearScreen();

// Puts the cursor on `row`, `column`, both counted from 0. No range check.
void MoveConsoleCursor(int row, int column);

// Columns (x) and rows (y) of the terminal on standard output; 80 x 24 when
// the size cannot be read.
CPoint GetConsoleSize();

// Sets the foreground and background colours. A colour outside the
// enumeration is an internal error; if the report returns, black stands in.
void SetConsoleColor(TConsoleColor foreground, TConsoleColor background);

// Writes `text` up to its first NUL character as UTF-8, giving every line feed
// that does not follow a carriage return one; CR LF is appended when
// `addNewLine` is true.
void Write(const CUnicodeString& text, bool addNewLine);

// Reads one line of at most `maxLength` - 1 bytes (maxLength counts the NUL
// of the line buffer) and returns it decoded from UTF-8, without trailing CR
// and LF bytes. The rest of a longer line stays in standard input. At end of
// input before any byte: an internal error; if the report returns, an empty
// string. A maxLength below 2 returns an empty string without reading.
// Standard output is flushed before the read, so a prompt shows.
CUnicodeString ReadString(int maxLength);

// Shows a full-screen menu and returns the key of the chosen entry. Selection
// starts on the last active entry whose key equals `defaultKey`, else on the
// first active entry. Up/Down, Home/End and Page Up/Page Down move it (all
// wrapping), Enter chooses. Returns an empty string when input ends or when
// the menu has no active entry (after the internal-error report returns).
CUnicodeString ShowMenu(const CUnicodeString& caption, CArray<CMenuItem>& entries, const CUnicodeString& defaultKey);

// Shows `text` under `caption` with a footer, scrolled by Up/Down, Page
// Up/Page Down, space, Home/End, until "q" (or the end of input).
void ShowScrolledText(const CUnicodeString& caption, const CUnicodeString& text);

} // namespace ConsoleTools
} // namespace Torvane
