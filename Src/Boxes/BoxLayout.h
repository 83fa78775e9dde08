// Where the parts of a box go in its window, how its frame is drawn, and the
// focus among its list or field and its buttons.
#pragma once

#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Torvane/Keys.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Layout ---------------------------------------------------------------------

// A box on a screen: its window, its text wrapped to the window, the rows of
// its list, field or bar (the body), and the row of its buttons.
struct CBoxLayout {
    CPoint Screen;
    CWindowRect Window;
    CWindowRect Inside;
    CArray<CUnicodeString> TextLines;  // the whole text, wrapped to TextColumns
    CArray<int> TextStarts;  // with TextColors: where each line's first character other than a space lies in the text
    int TextRow = 0;
    int TextRows = 0;  // the rows the text may use; fewer lines leave them blank
    int TextColumn = 0;
    int TextColumns = 0;
    CWindowRect Body;     // no rows when the box has no body or no room for one
    int ButtonRow = -1;   // -1: no buttons
    int DividerRow = -1;  // -1: no divider
};

// The layout for `text` above a body that asks for `body` (x columns, y
// rows; y 0 for none, negative for every row there is), with the buttons of
// `options`, on a screen of `screen`.
CBoxLayout layOutBox(const CUnicodeString& text, const CPoint& body, const CBoxOptions& options, const CPoint& screen);

// The buttons `options` shows, left to right, as TBoxButton values.
CArray<int> shownButtons(const CBoxOptions& options);

// Draws the backdrop, the window, its title, the text from line `firstLine`
// (scroll marks where it goes on) and the buttons, `focused` (an index into
// shownButtons, -1 for none) highlighted.
void drawBoxFrame(const CBoxLayout& layout, const CBoxOptions& options, int focused, int firstLine);

// Where a frame drew its row of buttons: Row -1 for none.
struct CButtonPlace {
    int Row = -1;
    int Column = 0;
    int Columns = 0;
};
CButtonPlace buttonPlaceOf(const CBoxLayout& layout);

// The shown button (an index into shownButtons) that a left click on the
// buttons drawn at `place` presses; -1 for any other report or cell.
int clickedButton(const CKey& key, const CBoxOptions& options, const CButtonPlace& place);

class CBoxFocus;
// The same with `focus`'s button highlighted; `focus` notes where the
// buttons went, so that a click presses the one under it.
void drawBoxFrame(const CBoxLayout& layout, const CBoxOptions& options, CBoxFocus& focus, int firstLine);

// ---- Focus and buttons ------------------------------------------------------------

// The focus of a box: its body (when it has one) and then each shown button,
// and the keys that move it or end the box.
// How a box's body takes the focus.
enum TBodyFocus : int {
    BF_None = 0,  // no body, or one that takes no keys of its own
    BF_InRing,    // one of the parts the focus goes round, first
    BF_Always,    // takes its keys whatever button is focused
};

class CBoxFocus {
public:
    CBoxFocus(const CBoxOptions& options, TBodyFocus body);

    // The body takes the keys now.
    bool BodyActive() const { return body == BF_Always || (body == BF_InRing && ring.Current() == 0); }
    // The focused button as an index into the shown buttons; -1 on the body.
    int FocusedButton() const
    {
        return body == BF_InRing ? (ring.Current() == 0 ? -1 : ring.Current() - 1) : ring.Current();
    }

    // Escape, the end of input, the timeout, Enter, Tab and a left click on
    // a button (which presses it): true when the key was one of them;
    // `ended` then says whether the box ends, with `end`. Other mouse
    // reports are left for the body.
    bool TakeFirst(const CKey& key, bool& ended, TBoxEnd& end);
    // A click on the body: the focus goes to it when it is in the ring.
    void FocusBody()
    {
        if (body == BF_InRing) {
            ring.Focus(0);
        }
    }
    // Where the last frame drew the buttons (drawBoxFrame does this).
    void NoteButtons(const CBoxLayout& layout) { buttonsDrawn = buttonPlaceOf(layout); }
    // Left, Right and the buttons' hotkeys, after the body had its turn:
    // true when the key was taken; `ended` as above.
    bool TakeRest(const CKey& key, bool& ended, TBoxEnd& end);

private:
    TBoxEnd endOfButton(int shownIndex) const;

    const CBoxOptions& options;
    TBodyFocus body;
    CArray<int> buttons;  // TBoxButton values, left to right
    CFocusRing ring;
    CButtonPlace buttonsDrawn;  // no Row before the first frame
};

// The focus of a box that goes round its buttons first and then `parts`
// parts of its body (the number and calendar boxes, as dialog orders
// them), the default button focused first.
class CButtonsFirstFocus {
public:
    CButtonsFirstFocus(const CBoxOptions& options, int parts);

    int ButtonCount() const { return buttons.Size(); }
    // The focused button as an index into the shown buttons; -1 on a part.
    int FocusedButton() const { return ring.Current() < buttons.Size() ? ring.Current() : -1; }
    // The focused part of the body, from 0; -1 on a button.
    int FocusedPart() const { return ring.Current() >= buttons.Size() ? ring.Current() - buttons.Size() : -1; }
    void FocusButton(int button) { ring.Focus(button); }
    void FocusPart(int part) { ring.Focus(buttons.Size() + part); }
    // Where the last frame drew the buttons, so that a click presses the one under it.
    void NoteButtons(const CBoxLayout& layout) { buttonsDrawn = buttonPlaceOf(layout); }

    // Escape, the end of input, the timeout, a click on a button (endsBoxAtOnce),
    // Enter (the focused button, or Ok on a part) and Tab: true when the key
    // was one of them; `ended` then says whether the box ends, with `end`.
    bool TakeFirst(const CKey& key, bool& ended, TBoxEnd& end);

private:
    const CBoxOptions& options;
    CArray<int> buttons;  // TBoxButton values, left to right
    CFocusRing ring;
    CButtonPlace buttonsDrawn;  // no Row before the first frame
};

// A bar `columns` wide from (`row`, `column`), filled to `percent` (held
// to 0 to 100), with `label` in its middle.
void drawBar(int row, int column, int columns, int percent, const CUnicodeString& label, const CWindowLook& look);

// The box's end for a key that no box takes otherwise.
TBoxEnd endOfKey(TKeyCode code);

// The shown button (an index into `buttons`, shownButtons of `options`)
// that options.Buttons.Default names; 0 when it names none of them.
int defaultButtonIndex(const CArray<int>& buttons, const CBoxOptions& options);

// Escape, the end of input, the timeout and a left click on one of
// `buttons` drawn at `drawn`: true when `key` ends the box so, with `end`.
bool endsBoxAtOnce(const CKey& key, const CBoxOptions& options, const CArray<int>& buttons,
    const CButtonPlace& drawn, TBoxEnd& end);

// Tab focuses the next part of `ring`, Shift-Tab the one before.
void stepRingByTab(CFocusRing& ring, const CKey& tab);

// The first of `count` entries in view, moved as little as it takes from
// `top`, so that `selection` shows in `rows` rows.
int topFor(int top, int selection, int rows, int count);

// How the box ends when the button (a TBoxButton of shownButtons) is pressed.
TBoxEnd endOfButtonKind(int button);

// ---- The windows beneath a box ---------------------------------------------------

// Takes `key` when it is for the windows of CBoxOptions::Background (Tab
// and Shift-Tab while one is open; every key but the timeout and the end of
// input while one has the focus), moving `focused` (an index among the open
// windows, -1 for the box) as CBackgroundWindows says. True when taken;
// `ended` then says whether the box ends, with BE_BackgroundClosed.
bool takeBackgroundKey(CBackgroundWindows& windows, const CKey& key, int& focused, bool& ended);

// Draws the focused window (-1: none) above the box.
void drawFocusedBackground(CBackgroundWindows& windows, int focused);

// While a window is open: waits for a key, looking at the windows' files
// every FollowMilliseconds; DrawAgain when one gained something.
TBesideKeys awaitBackground(CBackgroundWindows& windows, CDialogKeys& keys);

// The key loop of every box that takes keys (runKeyLoop), with the windows
// of `options`.Background taking the focus in turn with the box; `end` is
// set when the last of them is closed.
template <class TDraw, class TAct>
void runBoxKeyLoop(CDialogScreen& screen, CDialogKeys& keys, const CBoxOptions& options, TBoxEnd& end,
    const TDraw& draw, const TAct& act)
{
    CBackgroundWindows* const windows = options.Background;
    if (windows == nullptr) {
        runKeyLoop(screen, keys, draw, act);
        return;
    }
    int focused = -1;
    runKeyLoopBeside(
        screen, keys,
        [&] {
            draw();
            drawFocusedBackground(*windows, focused);
        },
        [&](const CKey& key) {
            bool ended = false;
            if (takeBackgroundKey(*windows, key, focused, ended)) {
                end = ended ? BE_BackgroundClosed : end;
                return ended;
            }
            return act(key);
        },
        [&] { return awaitBackground(*windows, keys); });
}

} // namespace ConsoleTools
} // namespace Torvane
