// What every full-screen dialog shares: the terminal held for the call, keys
// with the dialog's timeout, and where text below a caption begins.
#pragma once

#include <unistd.h>

#include <chrono>

#include "Deadline.h"
#include "FullScreenKeys.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// Where a dialog wants the terminal's cursor.
enum class TDialogCursor {
    Hidden,          // a list or buttons: the selection shows where the user is
    InsertionPoint,  // an editor: the frame leaves it where text goes in
};

// The terminal as a dialog holds it. Key-read modes for the whole call, so
// that a key typed between two reads does not echo; default colours and a
// cleared screen at the start and on every way out, exceptions included;
// the cursor hidden when asked, and bracketed paste when asked, both put back
// on every way out.
class CDialogScreen {
public:
    // `smallest`: the terminal the dialog needs, when more than the smallest
    // dialog's (FullScreenKeys.h).
    explicit CDialogScreen(TDialogCursor cursor, bool bracketedPaste = false, CPoint smallest = CPoint());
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

    // Too small to draw the dialog on.
    bool TooSmall(const CPoint& size) const
    {
        return TooSmallForDialog(size) || size.x < smallest.x || size.y < smallest.y;
    }

    // Ctrl-L: the whole screen drawn again, whatever another program wrote
    // on it; a screen model in between is told to send a full frame.
    void Repaint();

    // While the terminal is too small for the dialog, the frame says so in
    // whatever fits: "too small" (MSG_TORVANE_TOO_SMALL), else "!".
    void DrawTooSmall();

    // A list that opens an editor line (the menu's "/" query) shows the
    // cursor while the line is open, hidden again once it closes; the
    // terminal hears only of a change.
    void UseCursor(TDialogCursor wanted);

private:
    // The modes asked for, again after a continue may have put them back.
    void setModes();

    CTerminalControlSwitcher keyReadModes{STDOUT_FILENO, ICANON | ECHO, 0};
    TDialogCursor cursor;
    const bool bracketedPaste;
    const CPoint smallest;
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

    // Waits, within the dialog's time, for a key or for `descriptor` to be
    // readable; true when the descriptor came first. A key, the timeout or a
    // terminal change is left for Next.
    bool InputBeforeKey(int descriptor);

    // Waits, within the dialog's time, up to `milliseconds` for a key; true
    // when none came and the dialog's time goes on, so that the dialog can
    // look at what changes by itself. A key, the timeout or a terminal change
    // is left for Next.
    bool QuietFor(int milliseconds);

    // A list's keys: a turn of the mouse wheel comes as MouseWheelStep Up or Down keys.
    void TurnWheelIntoArrows() { wheelAsArrows = true; }

private:
    bool wheelAsArrows = false;
    CKey repeated;        // the arrow a wheel turn still gives
    int repeatsLeft = 0;
    int timeout;
    int escapeDelay;
    CDeadline deadline;
    bool changeNoted = false;  // DrawNow saw a change; Next gives it first
    bool drawn = false;
};

// The entries or rows one turn of the mouse wheel moves a list by.
constexpr int MouseWheelStep = 3;

// The keys that end every dialog, whatever it shows: the timeout with
// DS_TimedOut, the end of input with DS_InputEnded. True when `key` is one,
// `status` then set.
inline bool EndsAnyDialog(const CKey& key, TDialogStatus& status)
{
    switch (key.Code) {
    case KC_TimedOut:
        status = DS_TimedOut;
        return true;
    case KC_EndOfInput:
        status = DS_InputEnded;
        return true;
    default:
        return false;
    }
}

// True for a report of a turn of the mouse wheel.
inline bool IsWheelTurn(const CKey& key)
{
    return key.Code == KC_MouseReport && (key.Mouse.Action == MA_WheelUp || key.Mouse.Action == MA_WheelDown);
}

// True for a report of the left mouse button going down: what selects,
// presses or places the cursor.
inline bool IsLeftPress(const CKey& key)
{
    return key.Code == KC_MouseReport && key.Mouse.Action == MA_Press && key.Mouse.Button == 0;
}

// Tells a double click from single ones: the second left press on the same
// target (an entry, a row) within half a second, as desktop lists take it.
// A third press starts a new pair.
class CDoubleClick {
public:
    static constexpr std::chrono::milliseconds Within{500};

    // A left press on `target` (negative: on none); true when it is the second of a double click.
    bool Press(long long target)
    {
        const Clock::time_point now = Clock::now();
        const bool twice = target >= 0 && target == last && now - lastAt < Within;
        last = twice ? -1 : target;
        lastAt = now;
        return twice;
    }

    // What comes next starts a new pair (a click that toggled a mark, a key).
    void Forget() { last = -1; }

private:
    using Clock = std::chrono::steady_clock;
    long long last = -1;
    Clock::time_point lastAt;
};

// What a dialog's key loop found while it waited besides the keys.
enum class TBesideKeys {
    KeyFirst,   // nothing else: the next key (or the timeout, or a change) is read
    DrawAgain,  // something the frame shows changed: drawn again, no key read
    End,        // the dialog is over
};

// The key loop of every dialog: its frame drawn by `draw` at the start and
// whenever no key waits, drawn again after a terminal change or Ctrl-L, and
// every other key (the timeout and the end of input included) given to `act`,
// which returns true to end the loop. While the terminal is too small for a
// dialog, the frame says so instead, and `act` gets only what
// ActsOnTooSmallTerminal lets through: a key must not choose what nobody sees.
// Before each key `besideKeys()` waits for what else the dialog follows (see
// TBesideKeys).
template <class TDraw, class TAct, class TBeside>
void runKeyLoopBeside(CDialogScreen& screen, CDialogKeys& keys, const TDraw& draw, const TAct& act,
    const TBeside& besideKeys)
{
    bool tooSmall = false;
    for (;;) {
        if (keys.DrawNow()) {
            tooSmall = screen.TooSmall(GetConsoleSize());
            if (tooSmall) {
                screen.DrawTooSmall();
            } else {
                draw();
            }
        }
        const TBesideKeys beside = besideKeys();
        if (beside == TBesideKeys::End) {
            return;
        }
        if (beside == TBesideKeys::DrawAgain) {
            continue;
        }
        const CKey key = keys.Next();
        if (key.Code == KC_TerminalChanged) {
            screen.TerminalChanged();
        } else if (IsRepaintKey(key)) {
            screen.Repaint();
        } else if (tooSmall && !ActsOnTooSmallTerminal(key)) {
            continue;
        } else if (act(key)) {
            return;
        }
    }
}

// runKeyLoopBeside with a descriptor: `watched()` gives one that the dialog
// reads besides the keys (a pipe of rows), or -1: while it gives one, the
// loop waits on it with the keys, and when it is readable first, `arrived()`
// takes what came (true ends the loop) and the frame is drawn again without
// a key.
template <class TDraw, class TAct, class TWatched, class TArrived>
void runKeyLoop(CDialogScreen& screen, CDialogKeys& keys, const TDraw& draw, const TAct& act, const TWatched& watched,
    const TArrived& arrived)
{
    runKeyLoopBeside(screen, keys, draw, act, [&] {
        const int descriptor = watched();
        if (descriptor < 0 || !keys.InputBeforeKey(descriptor)) {
            return TBesideKeys::KeyFirst;
        }
        return arrived() ? TBesideKeys::End : TBesideKeys::DrawAgain;
    });
}

template <class TDraw, class TAct>
void runKeyLoop(CDialogScreen& screen, CDialogKeys& keys, const TDraw& draw, const TAct& act)
{
    runKeyLoopBeside(screen, keys, draw, act, [] { return TBesideKeys::KeyFirst; });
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
