/// \file
/// Torvane ConsoleTools: full-screen menus, a scrolled-text viewer and the
/// terminal primitives they are built on, for Unix terminals.
///
/// Every call is synchronous and runs on the caller's thread; none is safe to
/// call from a signal handler but NotifyTerminalChanged (ControlSequences.h
/// has bytes that are). Output goes to the buffered standard output stream,
/// which GetChar, ReadString and WaitForKey flush before they wait, so a frame
/// or a prompt is on the screen before a key or a line is awaited whatever the
/// stream's buffering. Input comes from standard input. The caller owns every string and array it passes;
/// results are new strings.
///
/// The menu and the viewer count widths in terminal columns (DisplayWidth.h):
/// a double-width character (CJK, Hangul, most emoji) takes two, a combining
/// mark or another zero-width character none. Menu entries wrap and are
/// filled, and the viewer's rows and caption are cut ("...") and filled, by
/// those columns, so that none of them runs past the console's width. The
/// menu's caption is written as it is.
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

    /// True when the entry can be selected: its key is not empty.
    bool IsActive() const { return !Key.IsEmpty(); }
};

/// True when some entry of `entries` can be selected (CMenuItem::IsActive):
/// a menu of none has nothing to choose.
bool HasActiveEntry(const CArray<CMenuItem>& entries);

/// Switches chosen bits of a terminal's local modes (c_lflag) for its lifetime
/// and then writes back the attributes it found.
///
/// Every change starts from the attributes saved at construction. When they
/// cannot be read (the descriptor is not a terminal) the switcher writes
/// nothing, ever. When the chosen bits already hold their values, the
/// construction writes nothing, and neither does the destruction unless
/// SetFlags or ResetFlags wrote meanwhile: a caller that holds the modes of a
/// key read around many reads spares each read its two mode switches.
/// SetFlags and ResetFlags always write. The destructor does not throw.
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
    termios changedModes() const;

    int fileDescriptor;
    unsigned int mask;
    unsigned int values;
    termios savedAttributes;
    bool hasSavedAttributes;
    bool wroteAttributes = false;  // by SetFlags or ResetFlags: the destruction writes the saved attributes back
};

/// Reads one byte of standard input with canonical input and echo off for
/// that read only. A read that a signal interrupts (a handler installed
/// without SA_RESTART) is no end of input: the modes are applied again, since
/// a handler or a stop and continue may have changed them, and the read goes on.
/// Standard output is flushed first, once echo is off.
/// \return 0 to 255, or -1 at end of input or on a read error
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
///
/// A library host gets a resize shown at once by installing, for as long as
/// it shows menus or texts, a SIGWINCH handler without SA_RESTART that calls
/// this:
///
///     struct sigaction action {};
///     action.sa_handler = [](int) { NotifyTerminalChanged(); };
///     sigemptyset(&action.sa_mask);
///     sigaction(SIGWINCH, &action, nullptr);
///
/// Without one, the default disposition ignores SIGWINCH and a new size shows
/// at the next key.
///
/// Under a CScreenModelOutput (Torvane/ScreenModelOutput.h) the next flush of
/// standard output also goes to the terminal as a full frame.
void NotifyTerminalChanged() noexcept;

/// Erases the whole screen and puts the cursor at the top left. Colours stay.
void ClearScreen();

/// Puts the cursor on `row`, `column`, both counted from 0. No range check.
void MoveConsoleCursor(int row, int column);

/// The size of the terminal on standard output: columns in x, rows in y;
/// 80 x 24 when the size cannot be read.
CPoint GetConsoleSize();

/// Sets the foreground and background colours. A colour outside the
/// enumeration is an internal error; if the report returns, black stands in.
/// Under a theme (Torvane/Theme.h) with NoColor, SGR 0 instead, whatever the
/// colours; under one that sets the text role's colours, the default colours
/// are those. With no theme, always "\x1b[3F;4Bm".
void SetConsoleColor(TConsoleColor foreground, TConsoleColor background);

/// Writes `text` up to its first NUL character as UTF-8, giving every line
/// feed that does not follow a carriage return one; CR LF is appended when
/// `addNewLine` is true. Of a run of zero-width characters (combining marks,
/// joiners, variation selectors) only the first 8 are written: a terminal
/// stacks them all on one cell, and no text may make a cell cost more.
void Write(const CUnicodeString& text, bool addNewLine);

/// Reads one line of at most `maxLength` - 1 bytes (maxLength counts the NUL
/// of the line buffer) and returns it decoded from UTF-8, without trailing CR
/// and LF bytes, in the terminal's own line mode. A NUL byte cuts the result;
/// the rest of that line is consumed. The rest of a longer line stays in
/// standard input. A read that a signal interrupts goes on, and no byte of the
/// line is lost. At end of input (or a read error) before any byte: an
/// internal error; if the report returns, an empty string. After some bytes,
/// those bytes. A maxLength below 2 returns an empty string without reading.
/// Standard output is flushed before the read, so a prompt shows.
CUnicodeString ReadString(int maxLength);

/// Shows a full-screen menu and returns the key of the chosen entry. Selection
/// starts on the last active entry whose key equals `defaultKey`, else on the
/// first active entry. Up/Down, Home/End and Page Up/Page Down move it (all
/// wrapping; Home and End in their xterm form too, see KeyBytes.h), Enter
/// chooses, as a line feed or, on a terminal that does not translate it, a
/// carriage return. Returns an empty string when input ends or when the menu
/// has no active entry (after the internal-error report returns).
///
/// Signals and resizes (both full-screen calls): a signal that interrupts the
/// wait for a key is no end of input; the frame is drawn again, on a cleared
/// screen, and the wait goes on. Every frame is drawn for the console size of
/// the moment, on a cleared screen when that size differs from the last
/// frame's. A resize shows at once when the host installs a SIGWINCH handler
/// without SA_RESTART that calls NotifyTerminalChanged, else at the next key.
CUnicodeString ShowMenu(const CUnicodeString& caption, CArray<CMenuItem>& entries, const CUnicodeString& defaultKey);

/// Shows `text` under `caption` with a footer, scrolled by Up/Down, Page
/// Up/Page Down, space, Home/End (in their xterm form too), until "q" (or the
/// end of input). Signals and resizes as for ShowMenu.
void ShowScrolledText(const CUnicodeString& caption, const CUnicodeString& text);

} // namespace ConsoleTools
} // namespace Torvane
