/// \file
/// Boxes in framed windows, as shell scripts know them from whiptail and
/// dialog: a message, a question, an information that stays, a line to type,
/// a list to choose from (a menu, a checklist, a radio list), a text to
/// read, a gauge and a pause that counts down.
///
/// Every box is a window (Windows.h) placed as CBoxOptions::Placement asks,
/// its title in the top border, the back title above it, its text wrapped to
/// the window's width, and a row of buttons at the bottom with one of them
/// focused. Common to all but ShowInfoBox:
/// - Tab gives the focus to the next part (the list or the field, then each
///   button, round), Shift-Tab to the one before. Left and Right move among
///   the buttons (see WrapButtons); from a list, Right goes to the first
///   button. Enter activates the focused button, or, on the list or field,
///   the first one (Ok). Escape ends with BE_Escape.
/// - With ButtonHotkeys a typed letter that begins a button's label (in
///   either case) activates that button, unless a list entry's tag takes it
///   first.
/// - A left mouse click (Keys.h) on a button activates it. On a list box's
///   entry it selects the entry (and gives the list the focus), on its mark
///   turns it as Space does, and a second click on the entry within half a
///   second acts as Enter; a wheel turn moves its selection three entries,
///   stopping at the ends, wherever the focus is. A click on an input box's
///   or form box's field focuses it and puts its cursor there; a text box's
///   wheel scrolls three lines. The host turns the terminal's mouse
///   reporting on.
/// - A timeout (TimeoutMilliseconds, negative for none) counts the time with
///   no key; every key starts it again. When it passes the box ends with
///   BE_TimedOut.
/// - A terminal change (NotifyTerminalChanged, a signal) draws the frame
///   again for the terminal as it is, at once.
/// - The terminal's modes are changed only during the call; the screen is
///   left cleared in the default colours, the cursor at the top left, on
///   every way out, exceptions included.
/// - Nothing reports an internal error; no environment variable is read; not
///   for a signal handler.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/Keys.h"
#include "Torvane/LineInput.h"
#include "Torvane/Windows.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

// ---- What every box shares ------------------------------------------------------------

/// The buttons a box can have, in the order they are drawn, left to right.
enum TBoxButton : int {
    BB_Ok = 0,  ///< Ok or Yes
    BB_Extra,   ///< a third answer of the script's own
    BB_Cancel,  ///< Cancel or No
    BB_Help,    ///< asks the script for help
    BB_Count,   ///< how many kinds there are
};

/// How a box ended.
enum TBoxEnd : int {
    BE_Ok = 0,      ///< the Ok (Yes) button, or Enter on the list or field
    BE_Extra,       ///< the extra button
    BE_Cancel,      ///< the Cancel (No) button
    BE_Help,        ///< the help button
    BE_Escape,      ///< Escape
    BE_TimedOut,    ///< no key within the timeout
    BE_InputEnded,  ///< standard input ended before an answer
    BE_Failed,      ///< the box cannot run (a list with no entry)
    /// the last open window of CBoxOptions::Background was closed from the
    /// keys (dialog then ends as on an error)
    BE_BackgroundClosed,
};

/// The buttons of a box and their labels.
struct CBoxButtons {
    /// The labels, by TBoxButton.
    CUnicodeString Labels[BB_Count] = {L"Ok", L"Extra", L"Cancel", L"Help"};
    /// Which buttons the box shows, by TBoxButton.
    bool Shown[BB_Count] = {true, false, true, false};
    /// The button focused first (when the box has no list or field, or
    /// FocusButtonFirst): one that is shown, else the first shown.
    TBoxButton Default = BB_Ok;
};

class CBackgroundWindows;

/// How a box looks and behaves, beside its own options.
struct CBoxOptions {
    CUnicodeString Title;      ///< in the window's top border; empty: none
    CUnicodeString BackTitle;  ///< on the screen's top row; empty: none
    /// The window's size and corner. A size of 0 takes the box's own.
    CWindowPlacement Placement;
    CWindowLook Look;                  ///< lines and colours
    TButtonStyle ButtonStyle = BS_Compact;  ///< how the buttons are framed
    bool ButtonDivider = false;        ///< a line across the window above the buttons
    CBoxButtons Buttons;               ///< which buttons, their labels and the first focused
    bool ButtonHotkeys = false;        ///< a letter that begins a label activates its button
    /// Left and Right go round the row of buttons. False: they stop at its
    /// ends, and Left on the first button goes back to the list or field.
    bool WrapButtons = false;
    /// A list is one of the parts the focus goes round. False: the list
    /// takes its keys whatever button is focused, and the focus goes round
    /// the buttons alone, Ok first.
    bool ListTakesFocus = true;
    /// Space activates the focused button (and, on a menu, chooses).
    bool SpaceActivates = false;
    /// The focus starts on the default button even where the box has a list
    /// or a field.
    bool FocusButtonFirst = false;
    /// In a line field (ShowInputBox, ShowFormBox, ShowPathBox, a renamed
    /// item) Delete with nothing after the cursor erases the character
    /// before it.
    bool DeleteAtEndErases = false;
    int TimeoutMilliseconds = -1;  ///< the longest time with no key; negative: no limit
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;  ///< see CKeyReadOptions
    /// The colours (Torvane/Theme.h); null: the theme in effect, today's
    /// colours when there is none.
    const CTheme* Theme = nullptr;
    /// Colours of the box's text, one value a character of the text the box
    /// is given (the characters past its end keep the window's colours):
    /// TextInWindowColors, or a TConsoleColor (0 to 7) or
    /// TextInWindowForeground for the foreground on the window's background,
    /// plus any of TextInNegativeImage, TextInBold and TextUnderlined.
    /// Without colours only the negative image shows. Empty: the whole text
    /// in the window's colours.
    CArray<int> TextColors;
    /// Drawn over the backdrop before the box's own window, with the
    /// screen's size: what stays beneath the box while it waits, such as a
    /// CFollowedFileWindow. Empty: the backdrop alone.
    std::function<void(const CPoint& screen)> Beneath;
    /// Windows beneath the box, drawn after Beneath, that take the focus in
    /// turn with it and show what their files gain while it waits (see
    /// CBackgroundWindows); null: none. It must outlive the box.
    CBackgroundWindows* Background = nullptr;
};

/// A TextColors value: the window's own colours.
constexpr int TextInWindowColors = -1;
/// A TextColors foreground: the window's own, for a character that is only
/// in negative image, bold or underlined.
constexpr int TextInWindowForeground = 8;
/// Added to a TextColors value: the character in negative image.
constexpr int TextInNegativeImage = 16;
/// Added to a TextColors value: the character in bold.
constexpr int TextInBold = 32;
/// Added to a TextColors value: the character underlined.
constexpr int TextUnderlined = 64;

/// What a box gives back.
struct CBoxResult {
    TBoxEnd End = BE_Failed;  ///< how it ended
    /// ShowInputBox: the line as typed, for every end. ShowListBox: the key of
    /// the selected entry (the menu's choice, the entry the help button asks
    /// about), for every end.
    CUnicodeString Text;
    /// ShowListBox as a checklist or radio list: the keys of the entries that
    /// are on, in the entries' order, for every end.
    CArray<CUnicodeString> Keys;
};

// ---- Message, question, information ------------------------------------------------------

/// Shows `text` above the buttons of `options` (Ok alone for a message, Yes
/// and No for a question) until one is activated. A text taller than the
/// window scrolls with Up/Down, Page Up/Page Down and Home/End, scroll marks
/// showing where it goes on.
CBoxResult ShowMessageBox(const CUnicodeString& text, const CBoxOptions& options);

/// Draws `text` in its window without buttons and returns at once, leaving
/// it on the screen, the colours back to the default and the cursor at the
/// start of the row below the window (the last row when there is none);
/// reads no key and changes no mode.
void ShowInfoBox(const CUnicodeString& text, const CBoxOptions& options);

// ---- A line to type ------------------------------------------------------------------------

/// How ShowInputBox's field starts and shows what is typed.
struct CInputBoxOptions {
    CUnicodeString InitialText;   ///< the line to start from; the cursor starts at its end
    TLineEcho Echo = LE_Text;     ///< the characters, nothing, or a star each
    int MaxCharacters = -1;       ///< the most characters the line holds; negative: no limit
};

/// Shows `text` above a one-row field and the buttons. While the field has
/// the focus the keys edit the line as in ShowLineInput (Left and Right move
/// the cursor); Enter there is Ok.
CBoxResult ShowInputBox(const CUnicodeString& text, const CInputBoxOptions& input, const CBoxOptions& options);

// ---- A list ---------------------------------------------------------------------------------

/// One entry of ShowListBox.
struct CListBoxEntry {
    CUnicodeString Key;   ///< the tag, given back when chosen
    CUnicodeString Text;  ///< the item shown beside it
    bool On = false;      ///< a checklist's or radio list's entry is on at the start
    CUnicodeString Help;  ///< shown on the window's last row while the entry is selected; empty: none
};

/// What kind of list.
enum TListKind : int {
    LK_Menu = 0,  ///< Enter chooses the selected entry
    LK_Check,     ///< Space turns the selected entry on or off: "[*]" or "[ ]" before it
    LK_Radio,     ///< Space turns the selected entry on and the others off: "(*)" or "( )"
};

/// How ShowListBox shows and moves its list.
struct CListBoxOptions {
    TListKind Kind = LK_Menu;  ///< menu, checklist or radio list
    /// The rows of the list: as given (up to what the window holds), 0 for
    /// as many as the window holds.
    int ListRows = 0;
    CUnicodeString DefaultKey;  ///< the entry selected first; empty or unknown: the first
    bool ShowKeys = true;       ///< false: the tags are not drawn
    bool ShowTexts = true;      ///< false: the items are not drawn
    /// A typed character selects the next entry whose tag begins with it
    /// (in either case), round the end.
    bool KeyHotkeys = true;
    /// Up at the first entry goes to the last, Down at the last to the first.
    bool Wrap = false;
    /// In a window of a given height, the list takes every row the text and
    /// the buttons leave, however few ListRows asks for.
    bool GrowToWindow = false;
    /// In a radio list with several entries on at the start, the first of
    /// them stays on; false: the last.
    bool RadioFirstOnWins = false;
    /// Home and End go to the first and last entry; false: they do nothing.
    bool HomeEndMove = true;
    /// Page Up goes to the first entry in view first, and by the list's rows
    /// from there; false: always by the list's rows.
    bool PageUpToFirstInView = true;
    /// The extra button renames (dialog's input menu): it opens the selected
    /// entry's item for editing in its row, the cursor at its start, and
    /// Enter ends the box with BE_Extra, the item as edited in Keys[0].
    bool ExtraRenames = false;
};

/// Shows `text` above a list of `entries` and the buttons. Up/Down move the
/// selection, Page Down by the list's rows, Page Up as PageUpToFirstInView
/// says, Home/End (when HomeEndMove) to the first and last entry;
/// the list scrolls to keep the selection in view, with scroll marks where it
/// goes on. In a radio list one entry on at the start wins (RadioFirstOnWins). The
/// selected entry's help, if it has one, shows on the screen's last row. No
/// entry at all gives BE_Failed.
CBoxResult ShowListBox(const CUnicodeString& text, const CArray<CListBoxEntry>& entries,
    const CListBoxOptions& list, const CBoxOptions& options);

/// Shows `text` above two lists side by side, the entries that are off on
/// the left and those on on the right, each in the entries' order, and the
/// buttons. The focus starts on the left list (the right one when the left
/// is empty); Up/Down, Home/End and Page Up/Page Down move within it, Space
/// moves the selected entry to the other list, "^" and "$" go to the left
/// and the right list. A left mouse click on an entry selects it and its
/// list; a second click on it within half a second moves it across, as Space
/// does; a wheel turn moves within the focused list by three entries. Keys
/// gives the entries on, in the entries' order, for every end. No entry at
/// all gives BE_Failed.
CBoxResult ShowBuildListBox(const CUnicodeString& text, const CArray<CListBoxEntry>& entries, int listRows,
    const CBoxOptions& options);

// ---- A text to read ---------------------------------------------------------------------------

/// Shows `lines` (each one row, cut to the width) in the window, scrolled by
/// Up/Down, Page Up/Page Down, Home/End and sideways by Left/Right, above an
/// Ok button; Enter ends with BE_Ok.
CBoxResult ShowTextBox(const CArray<CUnicodeString>& lines, const CBoxOptions& options);

/// Shows `text` to edit in the window, above the buttons, with the cursor at
/// its start: keys edit it as in the write dialog (Enter starts a new line)
/// while it has the focus, but over lines as dialog's edit box has them:
/// each line feed ends a line, the last one's too (no line follows it);
/// Left and Right stop at a line's ends; Up, Down, Page Up and Page Down
/// (by the rows shown) go to the same column of another line, held to the
/// first and the last, or to its start where it is shorter; Delete at a
/// line's end erases the character before the cursor. Tab goes on to the
/// buttons. Every character
/// of `text` is kept: a tab, a carriage return and any other control is one
/// character of one column, shown as its picture (U+2400 on; a C1 control
/// as U+FFFD; without Unicode lines a tab as a space, another control as
/// "?"), so that none reaches the terminal. Text gives the text as edited,
/// for every end.
CBoxResult ShowEditBox(const CUnicodeString& text, const CBoxOptions& options);

// ---- A path to choose ------------------------------------------------------------------------

/// What ShowPathBox lists.
enum TPathChoice : int {
    PC_File = 0,   ///< the directories and, beside them, the files
    PC_Directory,  ///< the directories alone
};

/// How ShowPathBox turns the field's text into the bytes of a path and the
/// bytes of a name into text. Either empty: UTF-8 (a byte that is no part
/// of it read as U+FFFD).
struct CPathNames {
    std::function<std::string(const CUnicodeString&)> Encode;  ///< text to the path's bytes
    std::function<CUnicodeString(const std::string&)> Decode;  ///< a name's bytes to text
};

/// Shows a field holding `path` below the entries of the directory it names
/// (its text up to the last "/"; "." when it has none): the directories, "."
/// and ".." among them, and for PC_File the other entries beside them, each
/// list in the byte order of the names, hidden ones included, with `listRows`
/// rows (1 at least; the window grows to hold them, within the screen). The
/// focus starts on the field (FocusButtonFirst: on the default button) and goes
/// round the field, the buttons, the directories and the files, passing over a
/// list without entries: Tab on, Shift-Tab back, and Down and Up likewise on
/// the field and the buttons. On the buttons Right goes on as Tab does, Left
/// does nothing (as in dialog), Space, when entries begin with the field's
/// name, gives the field the focus and completes there, and with ButtonHotkeys
/// a letter that begins a label activates its button. In a list Up/Down and
/// Page Up/Page Down move the selection; Right goes from the directories to the
/// files and from the files to the field; Space puts the selected name after
/// the field's directory and gives the focus to the field; any other key gives
/// the focus to the field, a typed character going in there. In the field the
/// keys edit as in ShowInputBox, but Space completes the name: as far as all
/// entries that begin with it agree, and with a "/" after the one directory
/// that alone does. Whenever the field's text changes, its directory is read
/// again when it is another, and each list selects the entry nearest the name:
/// character by character among those that agree, else the first of those with
/// the greatest character below the typed one (at the start only the
/// directories do). Enter anywhere but on a button is Ok. Text gives the
/// field's text, for every end.
CBoxResult ShowPathBox(const CUnicodeString& path, TPathChoice choice, int listRows, const CBoxOptions& options,
    const CPathNames& names = CPathNames());

// ---- A gauge -----------------------------------------------------------------------------------

/// Shows `text` above a bar filled to `percent` and reads standard input as
/// the whiptail and dialog gauges take it, until it ends: a line with a
/// number sets the percentage; "XXX" starts a block whose first line is the
/// percentage and whose other lines, up to the next "XXX", are the new text.
/// Draws after each batch of lines and at once after a terminal change. The
/// keyboard is not read. Gives BE_Ok; the screen is left cleared.
TBoxEnd ShowGaugeBox(const CUnicodeString& text, int percent, const CBoxOptions& options);

// ---- A form -----------------------------------------------------------------------------------

/// One field of ShowFormBox, placed in the form's rows as dialog places it.
struct CFormBoxField {
    CUnicodeString Label;  ///< shown at LabelRow, LabelColumn
    int LabelRow = 1;      ///< counted from 1, in the form's rows
    int LabelColumn = 1;   ///< counted from 1, in the form's columns
    CUnicodeString Text;   ///< the text to start from
    int FieldRow = 1;      ///< where the field starts, counted from 1
    int FieldColumn = 1;   ///< counted from 1
    int FieldColumns = 0;  ///< the field's width; 0 or less: as wide as its text, and read-only
    bool Hidden = false;   ///< nothing of the text shows (a password)
    bool ReadOnly = false; ///< shown, not edited, not focused
};

/// Shows `text` above a form of `fields` in `formRows` rows (0: as many as
/// the fields take) and the buttons. The focus starts on the first field
/// that can be edited, with the cursor at the start of its text. Up and Down
/// go to the previous and next such field, round the ends; the other keys
/// edit as in ShowInputBox; Tab goes on to the buttons and round; Enter is
/// Ok from a field. Keys gives every field's text, in the fields' order, for
/// every end.
CBoxResult ShowFormBox(const CUnicodeString& text, const CArray<CFormBoxField>& fields, int formRows,
    const CBoxOptions& options);

// ---- Output as it comes --------------------------------------------------------------------------

/// A file followed as it grows (tail -f) in a window of its own, without
/// buttons, that other boxes are drawn over: dialog's tail box in the
/// background. Each Draw first reads what the file gained since the last
/// one, then the options' Beneath; the descriptor is read, never closed,
/// and must outlive the window.
class CFollowedFileWindow {
public:
    /// Follows `descriptor` in a window that `options` place and draw (its
    /// buttons left out); reads nothing yet.
    CFollowedFileWindow(int descriptor, const CBoxOptions& options);
    /// Leaves the descriptor open.
    ~CFollowedFileWindow();
    CFollowedFileWindow(const CFollowedFileWindow&) = delete;             ///< one reader of the file
    CFollowedFileWindow& operator=(const CFollowedFileWindow&) = delete;  ///< one reader of the file

    /// Draws the window with the file's newest lines on a screen of `screen`
    /// columns (X) and rows (Y); the backdrop is left as it is.
    void Draw(const CPoint& screen);

    /// Reads what the file gained since the last read, without drawing;
    /// true when it gained something the next Draw shows.
    bool ReadNew();

private:
    struct CState;
    std::unique_ptr<CState> state;
};

/// Files followed in windows of their own (each as CFollowedFileWindow)
/// beneath the boxes drawn after them, which take the focus in turn with
/// those boxes: dialog's tail boxes in the background. A box whose
/// CBoxOptions::Background names them, while any is open:
/// - draws the open windows beneath its own, oldest first;
/// - looks at their files every FollowMilliseconds while it waits for a key,
///   and draws again when one gained something (the timeout is not started
///   again by that);
/// - on Tab gives the focus from itself to the newest open window, from a
///   window to the next older one, from the oldest back to itself (Shift-Tab
///   goes the other way round); the focused window is drawn above the box.
///   Tab then moves nothing within the box, which keeps its own focus;
/// - with a window focused, Enter or Escape closes that window and gives
///   the focus back to the box; closing the last open one ends the box with
///   BE_BackgroundClosed. Other keys do nothing there; the timeout and the
///   end of input end the box as ever.
/// Windows closed stay closed for the boxes after. The message box, input,
/// list, build list, text, edit, form, number and calendar boxes take the
/// focus so; the gauge looks at the files while its input is awaited; the
/// others draw the windows beneath them each time they draw.
class CBackgroundWindows {
public:
    /// How often the files are looked at while a box waits, in milliseconds.
    static constexpr int FollowMilliseconds = 250;

    CBackgroundWindows();
    ~CBackgroundWindows();
    CBackgroundWindows(const CBackgroundWindows&) = delete;             ///< owns its windows
    CBackgroundWindows& operator=(const CBackgroundWindows&) = delete;  ///< owns its windows

    /// Adds an open window above those added before, following `descriptor`
    /// (read, never closed; it must outlive this) where `options` place and
    /// draw it, as CFollowedFileWindow does; reads nothing yet.
    void Follow(int descriptor, const CBoxOptions& options);

    /// How many windows are open.
    int OpenCount() const;
    /// The open window that the focus goes to from `focused` (an index among
    /// the open ones, 0 the oldest; -1 for the box): Tab's order, or with
    /// `backwards` Shift-Tab's; -1 for the box.
    int NextFocus(int focused, bool backwards) const;
    /// Draws the open windows, oldest first, on a screen of `screen`.
    void Draw(const CPoint& screen);
    /// Draws the open window `index` (0 the oldest) alone, over what is there.
    void DrawOne(int index, const CPoint& screen);
    /// Reads what the open windows' files gained; true when one gained something.
    bool ReadNew();
    /// Closes the open window `index` (0 the oldest); the others keep their order.
    void Close(int index);

private:
    struct CState;
    std::unique_ptr<CState> state;
};

/// How ShowOutputBox ends.
enum TOutputEnd : int {
    OE_AtEnd = 0,   ///< once the input ends, with BE_Ok
    OE_Ok,          ///< once the input ends, an Ok button to be activated
    OE_Follow,      ///< never by itself: the input is a file followed as it grows (tail -f), with an Ok button
};

/// Shows `text` (none when empty) above a window of the newest lines read
/// from `descriptor`, inert (controls in caret notation, tabs to the next
/// stop of 8), drawn again as they come and after a terminal change. Keys
/// are read only where `end` shows a button; then they act as in
/// ShowMessageBox. The descriptor is read, never closed.
CBoxResult ShowOutputBox(const CUnicodeString& text, int descriptor, TOutputEnd end, const CBoxOptions& options);

/// Draws `text` above `entries` (a tag and its state each, as dialog's mixed
/// gauge names them) and a bar filled to `percent`, and returns at once as
/// ShowInfoBox does.
void ShowMixedGaugeBox(const CUnicodeString& text, int percent, const CArray<CListBoxEntry>& entries,
    const CBoxOptions& options);

// ---- Numbers to set ------------------------------------------------------------------------------

/// One number of ShowNumberBox.
struct CNumberField {
    int Value = 0;     ///< where it starts, held to Minimum to Maximum
    int Minimum = 0;   ///< the least value
    int Maximum = 0;   ///< the greatest value
    bool Wrap = false; ///< past an end it goes round to the other (a clock's fields)
    int Digits = 1;    ///< shown with leading zeros to this many digits
};

/// How ShowNumberBox shows its numbers.
enum TNumberLook : int {
    NL_Clock = 0,  ///< side by side, between colons ("10:20:30"); each is one part of the focus ring
    NL_Range,      ///< one number beside a bar that shows where it lies; it takes its keys whatever is focused
};

/// Shows `text` above `fields` and the buttons; the focus starts on the
/// default button. Keys gives each number with its digits, in order, for
/// every end; Enter on a number is Ok.
///
/// NL_Clock: on a number, Down and "+" add one, Up and "-" take one away,
/// Home and End go to the least and the greatest, Page Up and Page Down move
/// by a tenth of the range; Left and Right go to the number before and
/// after. Tab goes round the buttons and then the numbers.
///
/// NL_Range (the first field alone), as dialog's range box: the focus goes
/// round one ring of each digit of the value (as many as the wider end of
/// the range has, the most significant first) and then each button, Right
/// and Tab on, Left and Shift-Tab back. Down and "+" add one in the focused
/// digit's place (in the units' on a button), Up and "-" take it away, held
/// to the range; a digit typed on a digit sets it, unless the value would
/// leave the range. Home and End go to the least and the greatest; Page Down
/// and Page Up move by the columns of the bar (the window's less 6) that a
/// value takes while there are no more values than columns, else by one more
/// than the values a column takes. With SpaceActivates Space activates a
/// focused button; with ButtonHotkeys a letter that begins a label activates
/// its button.
CBoxResult ShowNumberBox(const CUnicodeString& text, const CArray<CNumberField>& fields, TNumberLook look,
    const CBoxOptions& options);

// ---- A date ------------------------------------------------------------------------------------

/// A day of the Gregorian calendar.
struct CCalendarDate {
    int Day = 1;     ///< 1 to the month's last day
    int Month = 1;   ///< 1 to 12
    int Year = 2000; ///< 1 to 9999
};

/// Shows `text` above the month of `date` (its name and year, and its days
/// in weeks from Monday) and the buttons; the focus starts on the default
/// button. Tab goes round the buttons, the month, the year and the days.
/// On the month and the year Down adds one and Up takes one away; on the
/// days Left and Right go a day back and on, Up and Down a week, across
/// months and years. A day past the new month's last becomes its last.
/// Enter anywhere but on another button is Ok. Text gives the date as
/// dd/mm/yyyy, for every end.
CBoxResult ShowCalendarBox(const CUnicodeString& text, const CCalendarDate& date, const CBoxOptions& options);

// ---- A pause -------------------------------------------------------------------------------------

/// Shows `text` above a bar that empties over `seconds` and the buttons.
/// When the time runs out it ends with BE_TimedOut; a button, Enter or Escape
/// end it before, as in ShowMessageBox.
CBoxResult ShowPauseBox(const CUnicodeString& text, int seconds, const CBoxOptions& options);

} // namespace ConsoleTools
} // namespace Torvane
