// The terminal layer: terminal modes, single-key input, cursor, screen,
// colours and the console size.
//
// Results of tcgetattr/tcsetattr, ioctl and the stream output are not looked
// at: a descriptor that is not a terminal simply keeps its modes, and output
// errors have no one to be reported to.

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "InterruptedReads.h"
#include "SequenceWriting.h"
#include "Kestrum/InternalError.h"
#include "TerminalLayer.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Terminal modes -------------------------------------------------------

CTerminalControlSwitcher::CTerminalControlSwitcher(int descriptor, unsigned int changedBits, unsigned int bitValues)
    : fileDescriptor(descriptor), mask(changedBits), values(bitValues), savedAttributes(),
      hasSavedAttributes(tcgetattr(descriptor, &savedAttributes) == 0)
{
    // Bits that already hold their values need no write, now or at the end:
    // a dialog that holds the key-read modes spares two mode switches a read.
    if (hasSavedAttributes && changedModes().c_lflag == savedAttributes.c_lflag) {
        return;
    }
    SetFlags();
}

CTerminalControlSwitcher::~CTerminalControlSwitcher()
{
    if (wroteAttributes) {
        ResetFlags();
    }
}

void CTerminalControlSwitcher::SetFlags()
{
    if (!hasSavedAttributes) {
        return;  // never write attributes that were not read
    }
    const termios changed = changedModes();
    tcsetattr(fileDescriptor, TCSANOW, &changed);
    wroteAttributes = true;
}

termios CTerminalControlSwitcher::changedModes() const
{
    termios changed = savedAttributes;
    changed.c_lflag = (changed.c_lflag & ~static_cast<tcflag_t>(mask)) | static_cast<tcflag_t>(mask & values);
    return changed;
}

void CTerminalControlSwitcher::ResetFlags()
{
    if (hasSavedAttributes) {
        tcsetattr(fileDescriptor, TCSANOW, &savedAttributes);
        wroteAttributes = true;
    }
}

// ---- Key input ------------------------------------------------------------

int GetChar()
{
    // Canonical input off: the byte arrives as soon as the key is pressed.
    // Echo off: the key does not show. ISIG and input translation stay, so
    // Ctrl-C still interrupts and Enter still arrives as a line feed.
    // Modes are addressed through standard output, as the size is.
    CTerminalControlSwitcher rawRead(STDOUT_FILENO, ICANON | ECHO, 0);
    // What was drawn reaches the terminal before the wait whatever the
    // stream's buffering (the screen-model stream is fully buffered). Flushed
    // with echo off, so that the screen model knows no key can show meanwhile.
    std::fflush(stdout);
    // A signal's handler, or a stop and continue, may have changed the modes
    // while the read waited: they are applied again before it waits anew.
    return getcRetryingInterrupted(stdin, [&rawRead] { rawRead.SetFlags(); });
}

// ---- Cursor and screen ----------------------------------------------------

namespace {

// Writes CSI first ; second final, both numbers as signed decimals: the bytes
// of printf("\x1b[%i;%i" final). Formatted here and written with fwrite, to the
// same buffered stream, because printf's own work was the larger part of a
// menu frame's cost.
void writeTwoParameterSequence(long long first, long long second, char final)
{
    char sequence[2 + 2 * MaxDecimalLength + 2];
    char* out = AppendIntroducer(sequence);
    out = AppendDecimal(out, first);
    *out++ = ';';
    out = AppendDecimal(out, second);
    *out++ = final;
    std::fwrite(sequence, 1, static_cast<std::size_t>(out - sequence), stdout);
}

} // namespace

void ClearScreen()
{
    std::fputs(ControlSequence::EraseDisplayAndHome, stdout);
}

void MoveConsoleCursor(int row, int column)
{
    // Counted in 64 bits, so that the largest int moves to its successor instead of overflowing.
    writeTwoParameterSequence(row + 1LL, column + 1LL, ControlSequence::CursorPositionFinal);
}

CPoint GetConsoleSize()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return CPoint(80, 24);  // not a terminal, or one that does not know its size
    }
    return CPoint(size.ws_col, size.ws_row);
}

// ---- Colours --------------------------------------------------------------

std::uint16_t getColorCode(TConsoleColor color)
{
    // TConsoleColor has blue in bit 0 and red in bit 2; ECMA-48 the other way round.
    static const std::uint16_t colorIndex[] = {0, 4, 2, 6, 1, 5, 3, 7, 9};
    const unsigned value = static_cast<unsigned>(color);
    if (value >= sizeof(colorIndex) / sizeof(colorIndex[0])) {
        Kestrum::GenerateInternalError(0, L"", L"", InternalErrorSite::TerminalLayerPath,
            InternalErrorSite::ColorOutOfRange, 0);
        return 0;
    }
    return colorIndex[value];
}

void SetConsoleColor(TConsoleColor foreground, TConsoleColor background)
{
    // The codes 30 to 39 and 40 to 49 have two digits each: "\x1b[%i;%im" is
    // always these eight bytes, laid out here without the number formatting.
    char sequence[8];
    char* out = AppendIntroducer(sequence);
    const std::uint16_t foregroundCode = getColorCode(foreground);
    const std::uint16_t backgroundCode = getColorCode(background);
    if (ThemeInEffect().NoColor) {
        std::fputs(ControlSequence::SelectDefaultRendition, stdout);  // no colour, and no rendition left on
        return;
    }
    if (foreground == CC_Default && background == CC_Default && ThemeTakesRole(TR_Text)) {
        UseRoleColors(TR_Text, CC_Default, CC_Default);
        return;
    }
    *out++ = '3';
    *out++ = static_cast<char>('0' + foregroundCode);
    *out++ = ';';
    *out++ = '4';
    *out++ = static_cast<char>('0' + backgroundCode);
    *out = ControlSequence::SelectGraphicRenditionFinal;
    std::fwrite(sequence, 1, sizeof sequence, stdout);
}

} // namespace ConsoleTools
} // namespace Torvane
