/// \file
/// Framed windows on the full screen, and what boxes put in them: a back
/// title, buttons with one of them focused, scroll marks, wrapped text, and
/// the order in which the parts of a box take the focus.
///
/// Placement, button layout, wrapping and focus are pure values, to be
/// computed before a frame is drawn. The drawing calls write through the
/// toolkit's output calls (MoveConsoleCursor, SetConsoleColor, Write) to the
/// buffered standard output, so that under a CScreenModelOutput the terminal
/// gets only what changed. They draw only inside the rectangle or the columns
/// they are given (PlaceWindow keeps a window on the screen), and nothing at
/// all in a rectangle too small to hold what they draw. Widths
/// are display columns (DisplayWidth.h); text wider than its room is cut,
/// never wrapped by the terminal. No environment variable is read; not for a
/// signal handler.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/Point.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;

// ---- The look -------------------------------------------------------------------

/// How windows are drawn: their lines and whether colours are used.
struct CWindowLook {
    /// Unicode box-drawing characters (for a UTF-8 terminal); false: ASCII
    /// "+", "-" and "|", which every terminal shows.
    bool UnicodeLines = false;
    /// Eight-colour backdrop, windows and highlights. False: the terminal's
    /// default colours throughout, and what is focused or selected drawn in
    /// negative image, so that a monochrome terminal or NO_COLOR still
    /// shows it.
    bool Colors = true;
    /// The full-screen dialogs' look, without windows: the terminal's own
    /// colours for every part, and the focused button and the selection in
    /// black on white, as the menu highlights its selection. The theme's
    /// roles apply as for windows (a part that the theme leaves alone keeps
    /// the terminal's colours), but for the window and the backdrop: the
    /// screen stays the terminal's. Without colours the look is the same as
    /// for windows.
    bool TerminalColors = false;
};

/// True when `codeset` (a name as nl_langinfo(CODESET) gives it) is UTF-8,
/// in any of its spellings ("UTF-8", "utf8"); false for a null pointer.
bool IsUtf8Codeset(const char* codeset) noexcept;

/// The parts of a box, each drawn in colours of its own.
enum TWindowPart : int {
    WP_Backdrop = 0,   ///< the screen around the windows, and the back title
    WP_Window,         ///< a window's inside and its frame
    WP_Title,          ///< a window's title in its top border
    WP_Button,         ///< a button that is not focused
    WP_FocusedButton,  ///< the focused button
    WP_Selection,      ///< the selected entry of a list that has the focus
    WP_Field,          ///< an input field or a gauge's bar
    WP_ScrollMark,     ///< the marks that say a list or a text goes on
};

/// Sets the colours (and the negative image) of `part` for the next output.
/// With colours: white on blue for the backdrop, the selection and the
/// focused button; black on white for windows and other buttons, blue on
/// white for titles and scroll marks, white on blue for fields. Without:
/// default colours, negative image for the selection, the focused button and
/// fields. With CWindowLook::TerminalColors, see there. Every part ends a
/// negative image another part began. Each part's colours are its theme
/// role's (Torvane/Theme.h) where the theme in effect sets them.
void UseWindowColors(TWindowPart part, const CWindowLook& look);

// ---- Placement -----------------------------------------------------------------

/// A rectangle of cells: its top-left cell (counted from 0) and its size.
struct CWindowRect {
    int Row = 0;      ///< the top row
    int Column = 0;   ///< the left column
    int Rows = 0;     ///< the height
    int Columns = 0;  ///< the width
};

/// Two rectangles are equal when all four values are.
inline bool operator==(const CWindowRect& left, const CWindowRect& right)
{
    return left.Row == right.Row && left.Column == right.Column && left.Rows == right.Rows
        && left.Columns == right.Columns;
}

/// Where a window goes and how big it is asked to be.
struct CWindowPlacement {
    /// Rows and columns of the whole window, frame included: a positive
    /// value as given, 0 for the content's own size, a negative one for the
    /// whole screen (below the back title when there is one).
    int Rows = 0;
    int Columns = 0;  ///< see Rows
    /// The top-left cell; a negative value centres the window that way.
    int Row = -1;
    int Column = -1;  ///< see Row
    /// Keeps the two top rows for a back title: a centred or full-screen
    /// window starts below them.
    bool BackTitle = false;
};

/// The rectangle of a window on a screen of `screen` (x columns, y rows)
/// that holds content asking for `content` (x columns, y rows, frame
/// included) where the placement says 0.
///
/// The size is cut to the screen (to the rows below the back title when the
/// placement keeps them); a given corner moves up or left as far as it must
/// for the window to fit, never above row 0 or left of column 0. A centred
/// window leaves the extra row or column below or right of it. A screen of no
/// size gives a rectangle of no size.
CWindowRect PlaceWindow(const CWindowPlacement& placement, const CPoint& content, const CPoint& screen);

/// The inside of `window`: its rectangle without the frame; of no size when
/// the window is under 3 by 3.
CWindowRect WindowInside(const CWindowRect& window);

// ---- Drawing ---------------------------------------------------------------------

/// Fills the whole screen of `screen` size with the backdrop and writes
/// `backTitle`, when not empty, on row 0 from column 1, cut to the width,
/// with a line under it on row 1.
void DrawBackdrop(const CPoint& screen, const CUnicodeString& backTitle, const CWindowLook& look);

/// Draws the frame of `window` and fills its inside with blanks, in the
/// window's colours; `title`, when not empty, goes centred into the top
/// border between a space on each side, cut to leave a corner and a line on
/// each side. A window under 2 by 2 is not drawn.
void DrawWindow(const CWindowRect& window, const CUnicodeString& title, const CWindowLook& look);

/// Draws a line across `window` on `row` (a row of its inside) that joins
/// both sides of the frame, as above a row of buttons.
void DrawWindowDivider(const CWindowRect& window, int row, const CWindowLook& look);

/// Writes `text` at (`row`, `column`) in the current colours, cut to
/// `columns` display columns (nothing for 0 or less); gives the columns written.
int DrawTextCut(int row, int column, const CUnicodeString& text, int columns);

/// Which way a scroll mark points.
enum TScrollMark : int {
    SM_MoreAbove = 0,  ///< "↑" ("^" in ASCII): there is more above
    SM_MoreBelow,      ///< "↓" ("v" in ASCII): there is more below
};

/// Draws one scroll mark at (`row`, `column`) in the scroll marks' colours.
void DrawScrollMark(int row, int column, TScrollMark mark, const CWindowLook& look);

// ---- Buttons ---------------------------------------------------------------------

/// How a button's label is framed.
enum TButtonStyle : int {
    BS_Compact = 0,  ///< "<Ok>", one row
    BS_Padded,       ///< "< Ok >", one row
    BS_Full,         ///< "│ Ok │" in a box of its own, three rows
    BS_Bar,          ///< " Ok ", one row: the label in a bar of the button's colours
};

/// A row of buttons: their labels, the one focused (-1 for none) and their style.
struct CButtonRow {
    CArray<CUnicodeString> Labels;    ///< the buttons' texts, left to right
    int Focused = -1;                 ///< the index of the focused button; -1 for none
    TButtonStyle Style = BS_Compact;  ///< how each label is framed
    /// Negative: the buttons spread over the row (ButtonStarts); 0 or more:
    /// from the row's left end, this many columns apart.
    int Gap = -1;
};

/// The columns one button of `label` takes in `style`: the label's display
/// width and its brackets (2 for BS_Compact and BS_Bar, 4 for the others).
int ButtonColumns(const CUnicodeString& label, TButtonStyle style);

/// The rows a row of buttons in `style` takes: 3 for BS_Full, else 1.
int ButtonRows(TButtonStyle style);

/// Where each button of `buttons` starts, counted from the left of a space
/// `width` columns wide: spread with equal gaps before, between and after
/// them; with too little room, one column apart from column 0, the last ones
/// past the width (DrawButtons cuts them). With a Gap of 0 or more, from
/// column 0 that many columns apart, whatever the width.
CArray<int> ButtonStarts(const CButtonRow& buttons, int width);

/// The columns all buttons of `buttons` need with a gap of `gap` columns
/// between them: the least width for a box that shows them.
int ButtonRowColumns(const CButtonRow& buttons, int gap);

/// Draws `buttons` spread over `columns` columns from (`row`, `column`), the
/// focused one in the focused button's colours; what passes the right end
/// is cut.
void DrawButtons(const CButtonRow& buttons, int row, int column, int columns, const CWindowLook& look);

/// The button of `buttons` that DrawButtons, called with the same
/// `row`, `column` and `columns`, draws on the cell (`cellRow`,
/// `cellColumn`): any of its rows and its brackets included, what is cut off
/// at the right end not; -1 for a cell that holds no button, as a mouse
/// click there presses none.
int ButtonAt(const CButtonRow& buttons, int row, int column, int columns, int cellRow, int cellColumn);

// ---- Focus -------------------------------------------------------------------------

/// The focus among `count` parts of a box (a list, a field, each button),
/// moved round in their order: Tab goes on, Shift-Tab back. A ring of no
/// parts has no focus (Current() is -1) and does not move.
class CFocusRing {
public:
    /// `count` parts, `first` focused (brought into 0 to count - 1).
    explicit CFocusRing(int count, int first = 0) noexcept
        : count(count > 0 ? count : 0), current(count > 0 ? clamp(first, count) : -1)
    {
    }

    int Count() const noexcept { return count; }  ///< how many parts the ring has
    int Current() const noexcept { return current; }  ///< the focused part; -1 when there are none

    void Next() noexcept { current = count > 0 ? (current + 1) % count : -1; }  ///< Tab: the next part, round
    void Previous() noexcept { current = count > 0 ? (current + count - 1) % count : -1; }  ///< Shift-Tab
    void Focus(int part) noexcept { current = count > 0 ? clamp(part, count) : -1; }  ///< brought into range

private:
    static int clamp(int part, int count) noexcept { return part < 0 ? 0 : (part >= count ? count - 1 : part); }

    int count;
    int current;
};

// ---- Text -----------------------------------------------------------------------------

/// `text` broken into lines of at most `width` display columns as WrapWords
/// (Torvane/TextWrap.h) breaks it: each line feed ends a line; a line breaks
/// at its last space that fits, and a word wider than the width breaks where
/// the width ends (never inside a wide character, and a zero-width character
/// stays with the one before it); the spaces at a break are dropped, other
/// spaces are kept; the lines that continue an indented line begin with its
/// indent. A width under 1 counts as 1. Empty text gives no line, and a final
/// line feed no empty line after it.
CArray<CUnicodeString> WrapText(const CUnicodeString& text, int width);

/// The display width of the widest of `lines`; 0 for none.
int WidestLine(const CArray<CUnicodeString>& lines);

} // namespace ConsoleTools
} // namespace Torvane
