/// \file
/// Every control sequence the toolkit writes, under its ECMA-48 name.
///
/// The toolkit's own calls write these; a host or a signal handler that has
/// to put a terminal back after a dialog was cut off writes them itself.
/// All are plain byte strings with static storage, safe to use in a signal
/// handler.
#pragma once

namespace Torvane {
namespace ConsoleTools {
namespace ControlSequence {

/// ED 2 (erase the whole display), then CUP 1;1 (cursor to the top left).
constexpr char EraseDisplayAndHome[] = "\x1b[2J\x1b[1;1H";

/// CSI: starts every sequence below that takes parameters.
constexpr char ControlSequenceIntroducer[] = "\x1b[";

/// CUP, "\x1b[%i;%iH": cursor to line, column, both counted from 1.
constexpr char CursorPositionFinal = 'H';

/// SGR, "\x1b[%i;%im": foreground 30 + index, background 40 + index (index 9:
/// the terminal's default).
constexpr char SelectGraphicRenditionFinal = 'm';

/// SGR 7: negative image (foreground and background swapped), for what the
/// viewer's search found; the colours themselves stay.
constexpr char SelectNegativeImage[] = "\x1b[7m";

/// SGR 27: positive image again.
constexpr char SelectPositiveImage[] = "\x1b[27m";

/// SGR 1: bold (or brighter) characters.
constexpr char SelectBold[] = "\x1b[1m";

/// SGR 4: underlined characters.
constexpr char SelectUnderline[] = "\x1b[4m";

/// BEL: the terminal's bell (a sound or a flash of the screen).
constexpr char Bell[] = "\x07";

/// CAN: cancels a control sequence cut off halfway, so the bytes that follow
/// are read as a sequence of their own.
constexpr char Cancel[] = "\x18";

/// SGR 39;49: the terminal's default foreground and background.
constexpr char SelectDefaultColors[] = "\x1b[39;49m";

/// SM with DEC private mode 1049 (xterm's alternate screen): saves the cursor,
/// switches to the alternate screen and clears it. The normal screen keeps
/// what it showed, and the terminal keeps no scrollback of what is drawn here.
/// A terminal without an alternate screen ignores it.
constexpr char SetAlternateScreenMode[] = "\x1b[?1049h";

/// RM with DEC private mode 1049: back to the normal screen as it was, with
/// the cursor that SetAlternateScreenMode saved.
constexpr char ResetAlternateScreenMode[] = "\x1b[?1049l";

/// DECSET 2004 (a DEC private mode, CSI ? 2004 h): the terminal sends pasted
/// text between ESC [ 200 ~ and ESC [ 201 ~. ShowLineInput sets it when asked.
constexpr char BracketedPasteOn[] = "\x1b[?2004h";

/// DECRST 2004: pasted text comes as if typed again.
constexpr char BracketedPasteOff[] = "\x1b[?2004l";

/// DECTCEM reset (DEC private mode 25): the cursor is hidden. The lists and
/// the viewer hide it while they run.
constexpr char HideCursor[] = "\x1b[?25l";

/// DECTCEM set: the cursor is shown again.
constexpr char ShowCursor[] = "\x1b[?25h";

/// SGR with no parameter (0): default colours and no other rendition. The
/// screen model's shortest way back to the default colours.
constexpr char SelectDefaultRendition[] = "\x1b[m";

/// ED 2 alone: erase the whole display in the current background colour; the
/// cursor stays where it is.
constexpr char EraseDisplay[] = "\x1b[2J";

/// ED: the final byte; parameter 2 erases the whole display.
constexpr char EraseDisplayFinal = 'J';

/// IL, "\x1b[%iL": inserts that many blank lines at the cursor's line; the
/// lines from there down move down and the bottom ones go. The screen
/// model's renderer moves rows with it and DL instead of writing them again.
constexpr char InsertLineFinal = 'L';
/// DL, "\x1b[%iM": deletes that many lines from the cursor's line down; the
/// lines below move up and blank ones come in at the bottom.
constexpr char DeleteLineFinal = 'M';

/// The marker that makes a mode number a DEC private one ("\x1b[?1049h").
constexpr char PrivateModeMarker = '?';
/// SM (set mode): the final byte.
constexpr char SetModeFinal = 'h';
/// RM (reset mode): the final byte.
constexpr char ResetModeFinal = 'l';

/// DECSET 1000, 1002 and 1006: the terminal reports mouse buttons, drags and
/// the wheel, in SGR's form (ESC [ < b ; x ; y M), as one key each (Keys.h).
constexpr char MouseReportingOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";

/// DECRST 1006, 1002 and 1000: no mouse reports; the terminal selects text again.
constexpr char MouseReportingOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

/// DEC private mode 1049: the alternate screen with the cursor saved.
constexpr int AlternateScreenMode = 1049;
/// DEC private mode 25 (DECTCEM): the cursor is shown.
constexpr int CursorVisibleMode = 25;
/// DEC private mode 2004: bracketed paste (BracketedPasteOn and Off).
constexpr int BracketedPasteMode = 2004;

} // namespace ControlSequence
} // namespace ConsoleTools
} // namespace Torvane
