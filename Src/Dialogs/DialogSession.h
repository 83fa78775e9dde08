// What every full-screen dialog shares: the terminal held for the call, keys
// with the dialog's timeout, and where text below a caption begins.
#pragma once

#include <unistd.h>

#include "Deadline.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// The terminal as a dialog holds it. Key-read modes for the whole call, so
// that a key typed between two reads does not echo; default colours and a
// cleared screen at the start and on every way out, exceptions included;
// and, when asked, bracketed paste, off again on every way out.
class CDialogScreen {
public:
    explicit CDialogScreen(bool bracketedPaste = false);
    ~CDialogScreen();
    CDialogScreen(const CDialogScreen&) = delete;
    CDialogScreen& operator=(const CDialogScreen&) = delete;

    // Starts a frame: gives the console size, and clears the screen first
    // when the size differs from the last frame's or the terminal changed
    // since, so that nothing of an earlier frame stays.
    CPoint BeginFrame();

    // After a terminal change: the key-read modes and bracketed paste again
    // (a stop and continue may have put the terminal back), and a cleared
    // screen for the next frame.
    void TerminalChanged();

private:
    CTerminalControlSwitcher keyReadModes{STDOUT_FILENO, ICANON | ECHO, 0};
    const bool bracketedPaste;
    CPoint lastSize;
    bool clearBeforeFrame = false;
};

// Keys for a dialog: ReadKey with the dialog's escape wait, and its timeout
// counted from the start and again from every key.
class CDialogKeys {
public:
    CDialogKeys(int timeoutMilliseconds, int escapeDelayMilliseconds);

    // The next key; KC_TimedOut once the dialog's time has passed with no key.
    CKey Next();

    // True when the dialog should draw its frame before the next key: at the
    // start, and then whenever no key is there to be read at once, so that a
    // paste or keys typed ahead cost one frame.
    bool DrawNow();

private:
    int timeout;
    int escapeDelay;
    CDeadline deadline;
    bool changeNoted = false;  // DrawNow saw a change; Next gives it first
    bool drawn = false;
};

// The key loop of every dialog: its frame drawn by `draw` at the start and
// whenever no key waits, drawn again after a terminal change, and every other
// key (the timeout and the end of input included) given to `act`, which
// returns true to end the loop.
template <class TDraw, class TAct>
void runKeyLoop(CDialogScreen& screen, CDialogKeys& keys, const TDraw& draw, const TAct& act)
{
    for (;;) {
        if (keys.DrawNow()) {
            draw();
        }
        const CKey key = keys.Next();
        if (key.Code == KC_TerminalChanged) {
            screen.TerminalChanged();
        } else if (act(key)) {
            return;
        }
    }
}

// `character` in lower case (utf8proc's simple mapping), for the letters
// that a dialog takes in either case.
wchar_t FoldedCase(wchar_t character);

// The rows of `caption` as the dialogs show it at (1, 4) on a console
// `columns` wide: each line feed starts a row, and a line wider than the
// columns up to the one before the last wraps at words (WrapWords).
CArray<CUnicodeString> CaptionLines(const CUnicodeString& caption, int columns);

// Draws the rows of `caption` from (1, 4) in the default colours and gives
// the row where what follows the caption goes: after a blank row, but never
// below the last row; caption rows that would reach it are not drawn.
int DrawCaption(const CUnicodeString& caption, const CPoint& size);

} // namespace ConsoleTools
} // namespace Torvane
