// The layout of a box in its window, its frame, and its focus.

#include "BoxLayout.h"

#include <cstdio>
#include <cwctype>

#include "Torvane/ControlSequences.h"
#include "Torvane/Theme.h"

#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

constexpr int FrameColumns = 4;   // the frame and a blank column inside it on each side
constexpr int ButtonGap = 3;      // the least room between two buttons
constexpr int AutoTextMargin = 8; // an auto-sized box wraps its text this much narrower than the screen

// `focused` counts along the shown buttons, not the button kinds: with kinds 0 and 2 shown, 1
// means kind 2. -1 focuses none.
CButtonRow buttonRowOf(const CBoxOptions& options, int focused)
{
    CButtonRow row;
    const CArray<int> shown = shownButtons(options);
    for (int i = 0; i < shown.Size(); ++i) {
        row.Labels.Add(options.Buttons.Labels[shown[i]]);
    }
    row.Focused = focused;
    row.Style = options.ButtonStyle;
    return row;
}

int atLeast(int value, int least)
{
    return value < least ? least : value;
}

// Where each wrapped line's first character other than a space lies in
// `text`, found in order (a wrapped line may begin with an indent the text
// does not have there); -1 for a line of spaces only.
CArray<int> lineStarts(const CUnicodeString& text, const CArray<CUnicodeString>& lines)
{
    CArray<int> starts;
    int from = 0;
    for (int i = 0; i < lines.Size(); ++i) {
        const CUnicodeString& line = lines[i];
        int lead = 0;
        while (lead < line.Length() && line[lead] == L' ') {
            ++lead;
        }
        if (lead == line.Length()) {
            starts.Add(-1);
            continue;
        }
        const CUnicodeString rest = line.Mid(lead, line.Length() - lead);
        const int found = text.Find(rest.Ptr(), from);
        starts.Add(found);
        // Searching on from the end of the last match keeps repeated lines apart: "ab ab" wrapped
        // into "ab" and "ab" gives 0 and 3. A line that is not found leaves the search position
        // alone.
        from = found >= 0 ? found + rest.Length() : from;
    }
    return starts;
}

// Draws a line of the text in the colours its characters have.
void drawColoredLine(const CBoxLayout& layout, int row, int line, const CBoxOptions& options)
{
    const CUnicodeString& shown = layout.TextLines[line];
    const int start = layout.TextStarts[line];
    int lead = 0;
    while (lead < shown.Length() && shown[lead] == L' ') {
        ++lead;
    }
    int column = layout.TextColumn + lead;
    const int end = layout.TextColumn + layout.TextColumns;
    const CArray<int>& colors = options.TextColors;
    for (int i = lead; i < shown.Length() && column < end;) {
        // Maps a character of the wrapped line back to the text, whose indexes TextColors uses. A
        // line "  abc" that starts at 10 in the text has lead 2, so its "b" (i = 3) is character
        // 11. Without a start, or past the end of TextColors, the window's colours apply.
        const int at = start + (i - lead);
        const int color = start >= 0 && at < colors.Size() ? colors[at] : TextInWindowColors;
        // Gathers the neighbours of the same colour value, so a run is drawn with one call.
        int runEnd = i + 1;
        while (runEnd < shown.Length()) {
            const int next = start + (runEnd - lead);
            if ((start >= 0 && next < colors.Size() ? colors[next] : TextInWindowColors) != color) {
                break;
            }
            ++runEnd;
        }
        // Starts the run from the window's colours, so that a colour set for the run before does
        // not carry over.
        UseWindowColors(WP_Window, options.Look);
        const bool stressed = color != TextInWindowColors && (color & (TextInBold | TextUnderlined)) != 0;
        if (color != TextInWindowColors) {
            // Masks off the negative-image flag and what lies above it. A remainder outside
            // CC_Black to CC_White sets no colour, but the flags below still take effect, also
            // where colours are off.
            const int foreground = color & (TextInNegativeImage - 1);
            if (options.Look.Colors && !ThemeInEffect().NoColor && foreground >= CC_Black && foreground <= CC_White) {
                SetConsoleColor(static_cast<TConsoleColor>(foreground), CC_White);
            }
            if ((color & TextInNegativeImage) != 0) {
                std::fputs(ControlSequence::SelectNegativeImage, stdout);
            }
            if ((color & TextInBold) != 0) {
                std::fputs(ControlSequence::SelectBold, stdout);
            }
            if ((color & TextUnderlined) != 0) {
                std::fputs(ControlSequence::SelectUnderline, stdout);
            }
        }
        // The room shrinks by what was drawn, so later runs stay inside the text's columns.
        column += DrawTextCut(row, column, shown.Mid(i, runEnd - i), end - column);
        if (stressed) {
            // Colours alone do not end bold or underline: back to no rendition, the colours follow.
            std::fputs(ControlSequence::SelectDefaultRendition, stdout);
        }
        i = runEnd;
    }
    UseWindowColors(WP_Window, options.Look);
}

} // namespace

// The kinds of the shown buttons in ascending order. Focus and clicks work with indexes into this
// list, and endOfButtonKind takes the kind found there.
CArray<int> shownButtons(const CBoxOptions& options)
{
    CArray<int> shown;
    for (int button = 0; button < BB_Count; ++button) {
        if (options.Buttons.Shown[button]) {
            shown.Add(button);
        }
    }
    return shown;
}

// Works in two passes: first the size the content would like, from which PlaceWindow makes the
// window, then the rows inside that window, shared out from the bottom up. A negative body.y asks
// for as many rows as there are, and 0 means no body.
CBoxLayout layOutBox(const CUnicodeString& text, const CPoint& body, const CBoxOptions& options, const CPoint& screen)
{
    CBoxLayout layout;
    layout.Screen = screen;
    const CButtonRow buttons = buttonRowOf(options, -1);
    const bool hasButtons = buttons.Labels.Size() > 0;
    const int buttonRows = hasButtons ? ButtonRows(options.ButtonStyle) : 0;
    const int dividerRows = hasButtons && options.ButtonDivider ? 1 : 0;
    const bool hasText = text.Length() > 0;

    // The content's own size, for a window asked to be 0 wide or high.
    const CArray<CUnicodeString> autoLines = WrapText(text, atLeast(screen.x - AutoTextMargin, 10));
    int contentColumns = WidestLine(autoLines);
    contentColumns = body.x > contentColumns ? body.x : contentColumns;
    const int buttonColumns = ButtonRowColumns(buttons, ButtonGap) + 2;
    contentColumns = buttonColumns > contentColumns ? buttonColumns : contentColumns;
    // The widest of text, body, buttons and title decides; title and buttons count 2 columns
    // extra.
    const long long titleColumns = DisplayWidth(options.Title) + 2;
    contentColumns = titleColumns > contentColumns ? static_cast<int>(titleColumns) : contentColumns;
    const int bodyRowsWanted = body.y < 0 ? screen.y : body.y;
    // Three lines of text, a body of 5 rows and a button row of one give 2 + 3 + (5 + 1) + (1 + 1)
    // = 13: the 1 after the body is the blank row below the text, the last one the divider or
    // blank row above the buttons.
    const int contentRows = 2 + autoLines.Size() + (bodyRowsWanted > 0 ? bodyRowsWanted + (hasText ? 1 : 0) : 0)
        + (hasButtons ? buttonRows + (dividerRows > 0 ? dividerRows : 1) : 0);
    CWindowPlacement placement = options.Placement;
    placement.BackTitle = options.BackTitle.Length() > 0;
    layout.Window = PlaceWindow(placement, CPoint(contentColumns + FrameColumns, contentRows), screen);
    layout.Inside = WindowInside(layout.Window);
    const CWindowRect& inside = layout.Inside;

    layout.TextColumn = inside.Column + 1;
    layout.TextColumns = atLeast(inside.Columns - 2, 0);
    layout.TextRow = inside.Row;
    // Wrapped anew, since the window may be narrower or wider than the width assumed for
    // autoLines. The width passed is at least 1 even when the window has no room for text.
    layout.TextLines = hasText ? WrapText(text, atLeast(layout.TextColumns, 1)) : CArray<CUnicodeString>();
    // Without colours TextStarts stays empty, which is how drawBoxFrame chooses the plain drawing.
    if (!options.TextColors.IsEmpty()) {
        layout.TextStarts = lineStarts(text, layout.TextLines);
    }

    // From the bottom up: the buttons, the divider or a blank row, then the body
    // and the text share what is left, the body first.
    int bottom = inside.Row + inside.Rows;  // the first row below the room for text and body
    const int textWanted = layout.TextLines.Size();
    // In a window too low for the buttons, ButtonRow keeps its initial value and the text and body
    // get the whole inside.
    if (hasButtons && inside.Rows >= buttonRows) {
        layout.ButtonRow = bottom - buttonRows;
        bottom = layout.ButtonRow;
        const int roomWithDivider = bottom - 1 - inside.Row;
        // One row for the body and one for the text, where they exist. With 3 rows inside and a
        // button row of one, a divider would leave 1 row for the two, so it is dropped and both
        // get a row.
        const int leastWanted = (bodyRowsWanted > 0 ? 1 : 0) + (textWanted > 0 ? 1 : 0);
        // The divider (or the blank row) above the buttons goes before the body or the text does.
        if (roomWithDivider >= leastWanted && bottom - 1 > inside.Row) {
            // A blank row is recorded as -1, so nothing is drawn there, but it takes up its row
            // all the same.
            layout.DividerRow = dividerRows > 0 ? bottom - 1 : -1;
            bottom -= 1;
        }
    }
    const int room = atLeast(bottom - inside.Row, 0);
    // The body first, but a row of text where there are two rows at least;
    // the text then takes the rest, after a blank row where it fits.
    int bodyRows = 0;
    if (bodyRowsWanted > 0 && room > 0) {
        const int leastText = textWanted > 0 && room >= 2 ? 1 : 0;
        // With 6 rows of room, a body of 10 and a text of 3 lines, the body gets 5 rows and the
        // text 1, which then has to scroll.
        bodyRows = bodyRowsWanted < room - leastText ? bodyRowsWanted : room - leastText;
        if (body.y < 0) {
            // An open-ended body gets what the whole text and a blank row leave: with 10 rows of
            // room and 3 lines of text, 10 - 4 = 6. A text too long for that pushes the body down
            // to one row and scrolls in the rest.
            bodyRows = atLeast(room - (textWanted > 0 ? textWanted + 1 : 0), room - leastText < 1 ? room : 1);
            bodyRows = bodyRows > room - leastText ? room - leastText : bodyRows;
        }
    }
    const int left = room - bodyRows;
    const int gap = bodyRows > 0 && textWanted > 0 && left >= 2 ? 1 : 0;
    const int textRoom = atLeast(left - gap, 0);
    // Above a body, TextRows shrinks to the text, so the body follows closely and spare rows fall
    // below it. Without a body the text area keeps the whole room.
    layout.TextRows = bodyRows > 0 && textWanted < textRoom ? textWanted : textRoom;
    if (bodyRows > 0) {
        layout.Body = CWindowRect{layout.TextRow + layout.TextRows + (layout.TextRows > 0 ? gap : 0),
            inside.Column + 1, bodyRows, layout.TextColumns};
    } else {
        // An absent body still gets a column and a width, but 0 rows.
        layout.Body = CWindowRect{bottom, inside.Column + 1, 0, layout.TextColumns};
    }
    return layout;
}

// Paints from back to front, each layer over the one before: backdrop, what lies beneath,
// background windows, then the window with its text, marks, divider and buttons. `firstLine` is
// the text line shown in the top row and must not be negative, as it indexes TextLines.
void drawBoxFrame(const CBoxLayout& layout, const CBoxOptions& options, int focused, int firstLine)
{
    const CWindowLook& look = options.Look;
    DrawBackdrop(layout.Screen, options.BackTitle, look);
    if (options.Beneath) {
        options.Beneath(layout.Screen);
    }
    if (options.Background != nullptr) {
        options.Background->Draw(layout.Screen);
    }
    DrawWindow(layout.Window, options.Title, look);
    UseWindowColors(WP_Window, look);
    const int lines = layout.TextLines.Size();
    for (int row = 0; row < layout.TextRows && firstLine + row < lines; ++row) {
        // The sizes match when layOutBox worked out the starts, which it does for coloured text.
        if (layout.TextStarts.Size() == lines) {
            drawColoredLine(layout, layout.TextRow + row, firstLine + row, options);
        } else {
            DrawTextCut(layout.TextRow + row, layout.TextColumn, layout.TextLines[firstLine + row], layout.TextColumns);
        }
    }
    // The marks go on the window's right edge and cost the text no column. With 10 lines in 4
    // rows, both show at firstLine 3 (3 + 4 < 10), and at 6 the lower one is gone.
    const int markColumn = layout.Window.Column + layout.Window.Columns - 1;
    if (layout.TextRows > 0 && firstLine > 0) {
        DrawScrollMark(layout.TextRow, markColumn, SM_MoreAbove, look);
    }
    if (layout.TextRows > 0 && firstLine + layout.TextRows < lines) {
        DrawScrollMark(layout.TextRow + layout.TextRows - 1, markColumn, SM_MoreBelow, look);
    }
    if (layout.DividerRow >= 0) {
        DrawWindowDivider(layout.Window, layout.DividerRow, look);
    }
    if (layout.ButtonRow >= 0) {
        DrawButtons(buttonRowOf(options, focused), layout.ButtonRow, layout.Inside.Column, layout.Inside.Columns, look);
    }
    UseWindowColors(WP_Window, look);
}

void drawBoxFrame(const CBoxLayout& layout, const CBoxOptions& options, CBoxFocus& focus, int firstLine)
{
    // The focus gets the very layout being drawn, so that later clicks can be matched with the
    // buttons on the screen.
    focus.NoteButtons(layout);
    drawBoxFrame(layout, options, focus.FocusedButton(), firstLine);
}

void drawBar(int row, int column, int columns, int percent, const CUnicodeString& label, const CWindowLook& look)
{
    // Leaves before `columns` is used as the length of the string of cells below.
    if (columns <= 0) {
        return;
    }
    const int held = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    // Rounds down, so the bar is full at 100 percent and not before: 40 columns at 37 percent fill
    // 14. The product is taken in long long because it could overflow an int.
    const int filled = static_cast<int>(static_cast<long long>(columns) * held / 100);
    // The label's cells take the colours of the part of the bar they lie on.
    CUnicodeString cells(L' ', columns);
    const long long labelWidth = DisplayWidth(label);
    // Centres the label: width 4 in 20 columns starts at 8. One as wide as the bar or wider starts
    // at 0 and loses its end.
    const int labelStart = labelWidth < columns ? static_cast<int>((columns - labelWidth) / 2) : 0;
    for (int i = 0; i < label.Length() && labelStart + i < columns; ++i) {
        cells.SetAt(labelStart + i, label[i]);
    }
    UseWindowColors(WP_Selection, look);
    // Both parts are cut from the same cells at `filled`, so a label lying across the boundary
    // reads on without a break.
    DrawTextCut(row, column, cells.Left(filled), filled);
    UseWindowColors(WP_Field, look);
    if (!look.Colors) {
        UseWindowColors(WP_Window, look);  // without colours the empty part is plain
    }
    DrawTextCut(row, column + filled, cells.Mid(filled, columns - filled), columns - filled);
    UseWindowColors(WP_Window, look);
}

// ---- Focus -------------------------------------------------------------------------

namespace {

// The keys both focus rings take first: those that end a box at once, Enter
// (the focused button, or Ok off the buttons) and Tab.
bool takeEndsAndTab(const CKey& key, const CBoxOptions& options, const CArray<int>& buttons,
    const CButtonPlace& drawn, CFocusRing& ring, int focusedButton, bool& ended, TBoxEnd& end)
{
    // The return value says whether the key was taken, `ended` whether the box closes with `end`.
    // Tab is taken without ending the box.
    ended = endsBoxAtOnce(key, options, buttons, drawn, end);
    if (ended) {
        return true;
    }
    switch (key.Code) {
    case KC_Enter:
        ended = true;
        end = focusedButton < 0 ? BE_Ok : endOfButtonKind(buttons[focusedButton]);
        return true;
    case KC_Tab:
        stepRingByTab(ring, key);
        return true;
    default:
        return false;
    }
}

// Gives a ring position, not a button index: a body in the ring holds position 0 and moves the
// buttons up by one. If the second button is the default and gets the focus first, the result is
// 2.
int firstFocus(const CBoxOptions& options, TBodyFocus body, const CArray<int>& buttons)
{
    if (body == BF_InRing && !options.FocusButtonFirst) {
        return 0;
    }
    const int offset = body == BF_InRing ? 1 : 0;
    return buttons.Size() > 0 ? defaultButtonIndex(buttons, options) + offset : 0;
}

} // namespace

int defaultButtonIndex(const CArray<int>& buttons, const CBoxOptions& options)
{
    for (int i = 0; i < buttons.Size(); ++i) {
        if (buttons[i] == options.Buttons.Default) {
            return i;
        }
    }
    // Covers a default button that is not shown. An empty list gives 0 as well, so callers have to
    // check the size before using it as an index.
    return 0;
}

// The ring's size and start are computed from `buttons`, so the class must declare `buttons`
// before `ring`; members are initialised in the order of declaration.
CBoxFocus::CBoxFocus(const CBoxOptions& boxOptions, TBodyFocus bodyFocus)
    : options(boxOptions), body(bodyFocus), buttons(shownButtons(boxOptions)),
      ring(buttons.Size() + (bodyFocus == BF_InRing ? 1 : 0), firstFocus(boxOptions, bodyFocus, buttons))
{
}

TBoxEnd endOfButtonKind(int button)
{
    switch (button) {
    case BB_Extra:
        return BE_Extra;
    case BB_Cancel:
        return BE_Cancel;
    case BB_Help:
        return BE_Help;
    default:
        return BE_Ok;
    }
}

// Takes an index along the shown buttons, unlike endOfButtonKind, which takes the kind.
TBoxEnd CBoxFocus::endOfButton(int shownIndex) const
{
    return endOfButtonKind(buttons[shownIndex]);
}

TBoxEnd endOfKey(TKeyCode code)
{
    switch (code) {
    case KC_Escape:
        return BE_Escape;
    case KC_TimedOut:
        return BE_TimedOut;
    default:
        // Reached from endsBoxAtOnce with KC_EndOfInput.
        return BE_InputEnded;
    }
}

// A negative ButtonRow passes through, and clickedButton then reports no hit.
CButtonPlace buttonPlaceOf(const CBoxLayout& layout)
{
    return CButtonPlace{layout.ButtonRow, layout.Inside.Column, layout.Inside.Columns};
}

// The result is an index along the shown buttons, or -1 for other keys, releases, other mouse
// buttons and presses beside the buttons.
int clickedButton(const CKey& key, const CBoxOptions& options, const CButtonPlace& place)
{
    if (place.Row < 0 || key.Code != KC_MouseReport || key.Mouse.Action != MA_Press || key.Mouse.Button != 0) {
        return -1;
    }
    // Where each button lies does not hang on which one is focused.
    return ButtonAt(buttonRowOf(options, -1), place.Row, place.Column, place.Columns, key.Mouse.Row, key.Mouse.Column);
}

bool endsBoxAtOnce(const CKey& key, const CBoxOptions& options, const CArray<int>& buttons,
    const CButtonPlace& drawn, TBoxEnd& end)
{
    switch (key.Code) {
    case KC_MouseReport: {
        const int pressed = clickedButton(key, options, drawn);
        if (pressed < 0) {
            // A mouse report off the buttons is not taken here, so the body can still have it;
            // `end` stays untouched.
            return false;
        }
        end = endOfButtonKind(buttons[pressed]);
        return true;
    }
    case KC_Escape:
    case KC_EndOfInput:
    case KC_TimedOut:
        end = endOfKey(key.Code);
        return true;
    default:
        return false;
    }
}

// Scrolls no further than needed to show the selection: top 0, selection 7, 5 rows and 20 entries
// give 3.
int topFor(int top, int selection, int rows, int count)
{
    if (rows <= 0) {
        return selection;
    }
    if (selection < top) {
        top = selection;
    } else if (selection >= top + rows) {
        top = selection - rows + 1;
    }
    // Keeps blank rows from showing below the last entry after a list has shrunk: with 8 entries
    // in 5 rows, an old top of 10 and selection 7 end at 3.
    const int lastTop = count - rows > 0 ? count - rows : 0;
    return top > lastTop ? lastTop : (top < 0 ? 0 : top);
}

void stepRingByTab(CFocusRing& ring, const CKey& tab)
{
    if ((tab.Modifiers & KM_Shift) != 0) {
        ring.Previous();
    } else {
        ring.Next();
    }
}

// Buttons take the first ring positions and the `parts` follow, the reverse of CBoxFocus, so a
// button's index is its ring position without an offset.
CButtonsFirstFocus::CButtonsFirstFocus(const CBoxOptions& boxOptions, int parts)
    : options(boxOptions), buttons(shownButtons(boxOptions)),
      ring(buttons.Size() + parts, defaultButtonIndex(buttons, boxOptions))
{
}

bool CButtonsFirstFocus::TakeFirst(const CKey& key, bool& ended, TBoxEnd& end)
{
    return takeEndsAndTab(key, options, buttons, buttonsDrawn, ring, FocusedButton(), ended, end);
}

bool CBoxFocus::TakeFirst(const CKey& key, bool& ended, TBoxEnd& end)
{
    return takeEndsAndTab(key, options, buttons, buttonsDrawn, ring, FocusedButton(), ended, end);
}

// Handles Left and Right, Space and the hotkeys. With buttons shown, the arrows are taken even
// when the focus cannot move, so a body that uses them itself must get them before this call.
bool CBoxFocus::TakeRest(const CKey& key, bool& ended, TBoxEnd& end)
{
    ended = false;
    const int focused = FocusedButton();
    const int count = buttons.Size();
    const int offset = body == BF_InRing ? 1 : 0;
    if ((key.Code == KC_Left || key.Code == KC_Right) && count > 0) {
        const bool left = key.Code == KC_Left;
        if (focused < 0) {
            if (!left) {
                ring.Focus(offset);  // from the list or field to the first button
            }
        } else if (options.WrapButtons) {
            // Wraps among the buttons alone and passes over the body: with 3 buttons, Left from 0
            // gives (0 + 2) % 3 = 2 and Right from 2 gives 0.
            ring.Focus((focused + (left ? count - 1 : 1)) % count + offset);
        } else if (left) {
            ring.Focus(focused - 1 + offset);  // from the first button back to the body, when there is one
        } else if (focused + 1 < count) {
            ring.Focus(focused + 1 + offset);
        }
        return true;
    }
    // Tested before the hotkeys, and needs a focused button; otherwise the space goes on to the
    // tests below.
    if (key.Code == KC_Character && key.Character == L' ' && options.SpaceActivates && focused >= 0) {
        ended = true;
        end = endOfButton(focused);
        return true;
    }
    // Compares with the first character of the label, ignoring case, wherever the focus is. If two
    // labels begin alike, the one further left wins.
    if (key.Code == KC_Character && options.ButtonHotkeys && key.Modifiers == KM_None) {
        const wint_t typed = std::towlower(static_cast<wint_t>(key.Character));
        for (int i = 0; i < count; ++i) {
            const CUnicodeString& label = options.Buttons.Labels[buttons[i]];
            if (label.Length() > 0 && std::towlower(static_cast<wint_t>(label[0])) == typed) {
                ended = true;
                end = endOfButton(i);
                return true;
            }
        }
    }
    return false;
}

// ---- The windows beneath a box ------------------------------------------------------

bool takeBackgroundKey(CBackgroundWindows& windows, const CKey& key, int& focused, bool& ended)
{
    ended = false;
    // A timeout and the end of input concern the box itself, so they are left to it even while a
    // window has the focus.
    if (windows.OpenCount() == 0 || key.Code == KC_TimedOut || key.Code == KC_EndOfInput) {
        return false;
    }
    if (key.Code == KC_Tab) {
        // A negative `focused` stands for the box itself; NextFocus picks who comes next,
        // backwards with Shift.
        focused = windows.NextFocus(focused, (key.Modifiers & KM_Shift) != 0);
        return true;
    }
    if (focused < 0) {
        return false;
    }
    // Closes the focused window and hands the focus back to the box. `ended` tells the caller that
    // this was the last open one.
    if (key.Code == KC_Enter || key.Code == KC_Escape) {
        windows.Close(focused);
        focused = -1;
        ended = windows.OpenCount() == 0;
    }
    return true;  // a window has no keys of its own
}

void drawFocusedBackground(CBackgroundWindows& windows, int focused)
{
    if (focused < 0) {
        return;
    }
    windows.DrawOne(focused, GetConsoleSize());
    // Goes back to the default colours, so that the window's own do not colour what is written
    // next.
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(0, 0);
}

// Waits for a key in slices of FollowMilliseconds and looks for new window content after each
// quiet one. DrawAgain asks the caller to repaint and come back; KeyFirst means that a key is
// there or no window is open, in which case it returns without waiting.
TBesideKeys awaitBackground(CBackgroundWindows& windows, CDialogKeys& keys)
{
    while (windows.OpenCount() > 0 && keys.QuietFor(CBackgroundWindows::FollowMilliseconds)) {
        if (windows.ReadNew()) {
            return TBesideKeys::DrawAgain;
        }
    }
    return TBesideKeys::KeyFirst;
}

} // namespace ConsoleTools
} // namespace Torvane
