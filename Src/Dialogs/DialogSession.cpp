// The terminal held by a dialog, its keys and its timeout.

#include "DialogSession.h"

#include <utf8proc.h>

#include <cstdio>

#include "Menu.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/TextWrap.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

// Takes the screen over: clears it, sets the modes and records the size. BeginFrame compares
// against that size, so a resize before the first frame still leads to a clear.
CDialogScreen::CDialogScreen(TDialogCursor wantedCursor, bool withBracketedPaste, CPoint smallestSize)
    : cursor(wantedCursor), bracketedPaste(withBracketedPaste), smallest(smallestSize)
{
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
    setModes();
    lastSize = GetConsoleSize();
}

// Undoes only what is in force now: `cursor` follows UseCursor, so a cursor already shown again is
// not shown twice.
CDialogScreen::~CDialogScreen()
{
    if (bracketedPaste) {
        std::fputs(ControlSequence::BracketedPasteOff, stdout);
    }
    if (cursor == TDialogCursor::Hidden) {
        std::fputs(ControlSequence::ShowCursor, stdout);
    }
    UseTerminalColors();  // the screen goes back cleared in the terminal's colours, whatever the theme
    ClearScreen();
}

// Sends only the modes that differ from a plain terminal. TerminalChanged calls it again, and it
// then follows the cursor last asked for, not the one given at construction.
void CDialogScreen::setModes()
{
    if (bracketedPaste) {
        std::fputs(ControlSequence::BracketedPasteOn, stdout);
    }
    if (cursor == TDialogCursor::Hidden) {
        std::fputs(ControlSequence::HideCursor, stdout);
    }
}

void CDialogScreen::UseCursor(TDialogCursor wanted)
{
    // Lets a caller ask before every frame, as runMenuKeyLoop does, with output only on a change.
    if (wanted == cursor) {
        return;
    }
    cursor = wanted;
    std::fputs(cursor == TDialogCursor::Hidden ? ControlSequence::HideCursor : ControlSequence::ShowCursor, stdout);
}

void CDialogScreen::Repaint()
{
    NotifyTerminalChanged();  // the next wait reports it: TerminalChanged, then a cleared frame
}

void CDialogScreen::DrawTooSmall()
{
    const CPoint size = BeginFrame();
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(0, 0);
    Write(TooSmallNotice(size.x), false);
    MoveConsoleCursor(0, 0);
}

// Clears only after a resize or TerminalChanged; otherwise the last frame stays and the caller
// must overwrite it. Lay the frame out with the returned size, the one compared here.
CPoint CDialogScreen::BeginFrame()
{
    const CPoint size = GetConsoleSize();
    if (clearBeforeFrame || size != lastSize) {
        SetConsoleColor(CC_Default, CC_Default);
        ClearScreen();
        clearBeforeFrame = false;
        lastSize = size;
    }
    return size;
}

void CDialogScreen::TerminalChanged()
{
    keyReadModes.SetFlags();
    setModes();
    clearBeforeFrame = true;
}

CDialogKeys::CDialogKeys(int timeoutMilliseconds, int escapeDelayMilliseconds)
    : timeout(timeoutMilliseconds), escapeDelay(escapeDelayMilliseconds), deadline(CDeadline::In(timeoutMilliseconds))
{
}

// Hands out what is already owed before reading: first the rest of a wheel turn, then a noted
// terminal change.
CKey CDialogKeys::Next()
{
    if (repeatsLeft > 0) {
        --repeatsLeft;
        return repeated;
    }
    if (changeNoted) {
        changeNoted = false;
        CKey change;
        change.Code = KC_TerminalChanged;
        return change;
    }
    CKeyReadOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    options.TimeoutMilliseconds = deadline.Left();
    const CKey key = ReadKey(options);
    // A resize or timeout is no sign of a user, so neither extends the deadline.
    if (key.Code != KC_TerminalChanged && key.Code != KC_TimedOut) {
        deadline = CDeadline::In(timeout);  // a user at the keys is given the whole time again
    }
    // With a MouseWheelStep of 3, one turn up gives KC_Up here and leaves two repeats for the next
    // calls.
    if (wheelAsArrows && IsWheelTurn(key)) {
        repeated = CKey();
        repeated.Code = key.Mouse.Action == MA_WheelUp ? KC_Up : KC_Down;
        repeatsLeft = MouseWheelStep - 1;
        return repeated;
    }
    return key;
}

// The first frame is always drawn; later ones are skipped while a key waits, so a burst of keys
// ends in one frame.
bool CDialogKeys::DrawNow()
{
    if (!drawn) {
        drawn = true;
        return true;
    }
    if (changeNoted) {
        return false;
    }
    switch (WaitForKey(0)) {
    case KW_KeyReady:
        return false;
    case KW_TerminalChanged:
        // Reported once by WaitForKey: kept for Next, after which the frame
        // is drawn for the terminal as it is then.
        changeNoted = true;
        return false;
    default:
        return true;
    }
}

// True only when `descriptor` is ready first. A key, a timeout or a terminal change gives false
// and is left for Next; the deadline is not restarted.
bool CDialogKeys::InputBeforeKey(int descriptor)
{
    if (changeNoted) {
        return false;
    }
    switch (WaitForKey(deadline.Left(), descriptor)) {
    case KW_DescriptorReady:
        return true;
    case KW_TerminalChanged:
        changeNoted = true;  // reported once by WaitForKey: kept for Next
        return false;
    default:
        return false;
    }
}

// True only when the whole `milliseconds` passed without a key and before the dialog's deadline; a
// negative time left means no deadline.
bool CDialogKeys::QuietFor(int milliseconds)
{
    if (changeNoted || repeatsLeft > 0) {
        return false;
    }
    const int left = deadline.Left();
    const bool forever = left < 0;
    if (!forever && left == 0) {
        return false;
    }
    // Asked for 500 with 2000 left, it waits 500 and may return true; with 200 left it waits 200
    // and returns false, since the deadline ended the wait.
    const int wait = forever || milliseconds < left ? milliseconds : left;
    switch (WaitForKey(wait)) {
    case KW_TimedOut:
        return forever || wait < left;
    case KW_TerminalChanged:
        changeNoted = true;  // reported once by WaitForKey: kept for Next
        return false;
    default:
        return false;
    }
}

wchar_t FoldedCase(wchar_t character)
{
    // The unsigned cast turns a negative wchar_t into a large value, so one test keeps everything
    // outside Unicode away from utf8proc.
    const unsigned long value = static_cast<unsigned long>(character);
    return value > 0x10FFFF ? character
                            : static_cast<wchar_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(value)));
}

CArray<CUnicodeString> CaptionLines(const CUnicodeString& caption, int columns)
{
    // The extra 1 keeps the last column free: with a CaptionColumn of 2, 80 columns leave 77 for
    // text.
    return WrapWords(caption, columns - MenuLayout::CaptionColumn - 1);
}

// Returns the row where content may start, after one blank row; an empty caption still takes one
// line.
int DrawCaption(const CUnicodeString& caption, const CPoint& size)
{
    const CArray<CUnicodeString> lines = CaptionLines(caption, size.x);
    const long long below = static_cast<long long>(MenuLayout::CaptionRow) + (lines.IsEmpty() ? 1 : lines.Size()) + 1;
    const int lastRow = size.y - 1;
    // With a CaptionRow of 1, three lines give row 5. On a 4-row screen that is cut to 3, and the
    // loop drops the third line to keep the last row free.
    const int belowRow = below > lastRow ? lastRow : static_cast<int>(below);
    const bool themed = ThemeTakesRole(TR_Caption) && !ThemeInEffect().NoColor;
    if (themed) {
        UseRoleColors(TR_Caption, CC_Default, CC_Default);
    } else {
        SetConsoleColor(CC_Default, CC_Default);
    }
    for (int i = 0; i < lines.Size() && MenuLayout::CaptionRow + i < belowRow; ++i) {
        MoveConsoleCursor(MenuLayout::CaptionRow + i, MenuLayout::CaptionColumn);
        Write(lines[i], false);
    }
    if (themed) {
        SetConsoleColor(CC_Default, CC_Default);
    }
    return belowRow;
}

} // namespace ConsoleTools
} // namespace Torvane
