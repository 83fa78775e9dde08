/// \file
/// The bytes that the key tables of ShowMenu and ShowScrolledText act on.
///
/// Those calls read keys one byte per GetChar, so a key that sends an escape
/// sequence arrives as several bytes. Only the byte that tells the key apart
/// acts; ESC, "[", "O" and "~" act on nothing. A byte typed on its own acts
/// as the key it stands for (a typed "A" moves up).
///
/// | byte | name              | sent by                                                  |
/// |------|-------------------|----------------------------------------------------------|
/// | LF   | Enter             | Enter, through the terminal's CR-to-LF input translation |
/// | CR   | EnterUntranslated | Enter without that translation (`stty -icrnl`; the menu) |
/// | "A"  | Up                | ESC [ A, ESC O A                                         |
/// | "B"  | Down              | ESC [ B, ESC O B                                         |
/// | "1"  | Home              | ESC [ 1 ~ (the Linux console, tmux, screen)              |
/// | "H"  | XtermHome         | ESC [ H, ESC O H (xterm, VTE, kitty and their kind)      |
/// | "4"  | End               | ESC [ 4 ~ (the Linux console, tmux, screen)              |
/// | "F"  | XtermEnd          | ESC [ F, ESC O F (xterm, VTE, kitty and their kind)      |
/// | "5"  | PageUp            | ESC [ 5 ~                                                |
/// | "6"  | PageDown          | ESC [ 6 ~                                                |
/// | " "  | Space             | the space bar (the viewer: a page down)                  |
/// | "q"  | Quit              | the q key (the viewer: close)                            |
///
/// XtermHome acts as Home and XtermEnd as End, so a typed capital "H" or "F"
/// moves as a typed "A" does.
#pragma once

namespace Torvane {
namespace ConsoleTools {
/// The bytes of the table above, as GetChar returns them.
namespace KeyByte {

constexpr int Enter = '\n';            ///< Enter: chooses the menu's selection
constexpr int EnterUntranslated = '\r'; ///< Enter on a terminal that does not translate CR: chooses too
constexpr int Up = 'A';                 ///< Up: one entry or one line up
constexpr int Down = 'B';               ///< Down: one entry or one line down
constexpr int Home = '1';               ///< Home: the first entry, the start of the text
constexpr int XtermHome = 'H';          ///< Home as xterm-style terminals send it
constexpr int End = '4';                ///< End: the last entry, the end of the text
constexpr int XtermEnd = 'F';           ///< End as xterm-style terminals send it
constexpr int PageUp = '5';             ///< Page Up: a page up
constexpr int PageDown = '6';           ///< Page Down: a page down
constexpr int Space = ' ';              ///< space: a page down in the viewer
constexpr int Quit = 'q';               ///< q: closes the viewer

} // namespace KeyByte
} // namespace ConsoleTools
} // namespace Torvane
