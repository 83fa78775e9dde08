/*
 * Shows one box of the whiptail or dialog kind, as a CPeerBox and its CPeerOptions describe it,
 * through the toolkit's box functions, and tells how it ended. ShowPeerBox is the way in: it hands
 * plain mode on, checks the files it can before the terminal is touched, takes the keys and screen
 * or the screen alone, and then draws. What differs between the two programs is kept in two
 * constant CPeerLook values, which boxOptions merges with the options given. The helpers sit in
 * unnamed namespaces, and the thin functions near the end lend some of them to other callers.
 */
#include "commands/PeerBoxes.h"

#include <cerrno>
#include <clocale>
#include <ctime>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/ExitStatus.h"
#include "commands/CommandSupport.h"
#include "sources/FileContents.h"
#include "sources/KeptBytes.h"
#include "sources/SafeText.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/TerminalCharset.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

using namespace ConsoleTools;
using Kestrum::CUnicodeString;

namespace {

// As each program behaves, named field by field; whiptail's checklists are
// another kind of list than its menus, with keys of their own.
CPeerLook whiptailLook()
{
    // The braces give each field a definite value, so a behaviour not named below keeps its
    // default.
    CPeerLook look{};
    look.Program = TSubcommand::Whiptail;
    // NC_ only marks the word for the catalogs. The look is built before main runs, so the label
    // stays English here and OwnLabel translates it when a box is made.
    look.OkLabel = NC_("whiptail", "Ok");
    // One word for both, so the choice boxOptions makes between the two labels for file boxes
    // changes nothing for whiptail.
    look.ExitLabel = look.OkLabel;
    look.CancelLabel = NC_("whiptail", "Cancel");
    look.YesLabel = NC_("whiptail", "Yes");
    look.NoLabel = NC_("whiptail", "No");
    look.ExtraLabel = NC_("whiptail", "Extra");
    look.HelpLabel = NC_("whiptail", "Help");
    look.ButtonStyle = BS_Compact;
    look.ListTakesFocus = true;
    look.MenuPageUpToFirstInView = true;
    return look;
}

// Unlike whiptail, dialog has its own word for leaving a file: boxOptions puts ExitLabel instead
// of OkLabel on text and tail boxes.
CPeerLook dialogLook()
{
    CPeerLook look{};
    look.Program = TSubcommand::Dialog;
    look.OkLabel = NC_("dialog", "OK");
    look.ExitLabel = NC_("dialog", "EXIT");
    look.CancelLabel = NC_("dialog", "Cancel");
    look.YesLabel = NC_("dialog", "Yes");
    look.NoLabel = NC_("dialog", "No");
    look.ExtraLabel = NC_("dialog", "Extra");
    look.HelpLabel = NC_("dialog", "Help");
    look.ButtonStyle = BS_Padded;
    look.ButtonDivider = true;
    look.ButtonHotkeys = true;
    look.WrapButtons = true;
    look.SpaceActivates = true;
    look.ChecklistHotkeys = true;
    look.ChecklistHomeEnd = true;
    look.ListGrowsToWindow = true;
    look.RadioFirstOnWins = true;
    look.DeleteAtEndErases = true;
    return look;
}

} // namespace

// Both are filled during static initialisation, whose order across source files is not fixed. Code
// that runs before main in another file must not read them.
const CPeerLook WhiptailLook = whiptailLook();
const CPeerLook DialogLook = dialogLook();

// `english` must be a literal marked with NC_ under the same program's name, since that name is
// the context of the lookup. The translation is decoded as UTF-8, whatever the locale's character
// set is.
CUnicodeString OwnLabel(const CPeerLook& look, const char* english)
{
    // Each program's words are a context of the catalogs: dialog's OK reads otherwise than torvane's.
    return Kestrum::CString(C_(SubcommandName(look.Program), english)).CreateUnicodeString(Kestrum::CP_UTF8);
}

// Titles, item texts and labels of form fields pass false, so a backslash followed by n stays as
// two characters there.
CUnicodeString PeerText(const std::string& text, bool expandNewlines)
{
    // Made inert first and expanded after, so the line feeds put in below do not themselves go
    // through SafeArgument.
    CUnicodeString shown = SafeArgument(text);
    if (expandNewlines) {
        shown.ReplaceAll(L"\\n", L"\n");
    }
    return shown;
}

namespace {

// dialog's colours of \Z0 to \Z7 (curses' order: black, red, green, yellow,
// blue, magenta, cyan, white) as the toolkit's.
constexpr TConsoleColor CursesColors[] = {CC_Black, CC_Red, CC_Green, CC_Yellow, CC_Blue, CC_Magenta, CC_Cyan,
    CC_White};

// `text` without --colors' \Z codes, with the colour each character keeps
// in `colors` when asked: \Z0 to \Z7 a foreground, \Zr and \ZR negative
// image on and off, \Zn both back; bold and underline (\Zb, \Zu) are not
// shown.
CUnicodeString withoutColorCodes(const CUnicodeString& text, CArray<int>* colors)
{
    // One pass over the text, with the current colour and stress carried from character to
    // character; a code changes only what follows it.
    CUnicodeString shown;
    // -1 means that no colour has been chosen, or that \Zn took it back.
    int foreground = -1;
    bool negative = false;
    bool bold = false;
    bool underlined = false;
    for (int i = 0; i < text.Length(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.Length() && text[i + 1] == L'Z') {
            // A \Z with nothing after it counts as \Zn, so text[i + 2] is never read past the end.
            const wchar_t code = i + 2 < text.Length() ? text[i + 2] : L'n';
            if (code >= L'0' && code <= L'7') {
                // The digit is the index: \Z1 gives CursesColors[1], which is CC_Red.
                foreground = CursesColors[code - L'0'];
            } else if (code == L'r' || code == L'R') {
                negative = code == L'r';
            } else if (code == L'b' || code == L'B') {
                bold = code == L'b';
            } else if (code == L'u' || code == L'U') {
                underlined = code == L'u';
            } else if (code == L'n') {
                foreground = -1;
                negative = false;
                bold = false;
                underlined = false;
            }
            // Two here and one from the loop step over the whole code. In `a\Z1b` the code starts
            // at 1, i becomes 3 and then 4, where the b is. A letter that is not known is dropped
            // in the same way, with no effect.
            i += 2;
            continue;
        }
        // One entry goes into `colors` for each character kept, so the same index serves the shown
        // text and its colours.
        shown += text[i];
        if (colors != nullptr) {
            const int stress = (negative ? TextInNegativeImage : 0) + (bold ? TextInBold : 0)
                + (underlined ? TextUnderlined : 0);
            // The stress flags are added to a colour, so stressed text with no colour of its own
            // takes TextInWindowForeground as its base. Without stress the -1 stays, and the entry
            // is TextInWindowColors.
            const int base = foreground < 0 && stress != 0 ? TextInWindowForeground : foreground;
            colors->Add(base < 0 ? TextInWindowColors : base + stress);
        }
    }
    return shown;
}

// A box's text as shown: inert, "\n" a new line unless --no-nl-expand, and
// with --colors without its codes.
CUnicodeString boxText(const CPeerBox& box, const CPeerOptions& options)
{
    // boxOptions makes the colours from this same expression. If one of the two changes, the other
    // must too, or the colours fall on the wrong characters.
    const CUnicodeString text = PeerText(box.Text, !options.NoNewlineExpand);
    return options.Colors ? withoutColorCodes(text, nullptr) : text;
}

// The locale's character set, as the environment names it, without changing
// the program's own locale: Unicode lines for UTF-8 only.
bool environmentIsUtf8()
{
    return IsUtf8Codeset(EnvironmentCodeset().c_str());
}

// An empty label counts as none given, so a script cannot ask for a blank button. Given words are
// shown as they came; only the program's own are translated.
CUnicodeString labelOr(const std::string& given, const CPeerLook& look, const char* own)
{
    return given.empty() ? OwnLabel(look, own) : DecodedArgument(given);
}

// For a question the OK and Cancel buttons stand for Yes and No. boxOptions takes the labels, the
// second button and the first focus from this.
bool isQuestion(TPeerBox box)
{
    return box == TPeerBox::YesNo;
}

// A named button wins over DefaultNo, which counts for questions alone. Other names, "ok" and
// "yes" among them, reach the last line: with "yes" and DefaultNo together, a yes/no box still
// starts on BB_Cancel.
TBoxButton defaultButton(const CPeerOptions& options, bool question)
{
    const std::string& named = options.DefaultButton;
    if (named == "extra") {
        return BB_Extra;
    }
    if (named == "cancel" || named == "no") {
        return BB_Cancel;
    }
    if (named == "help") {
        return BB_Help;
    }
    return question && options.DefaultNo ? BB_Cancel : BB_Ok;
}

// Merges three sources into what the toolkit takes: the box gives size and kind, the options what
// the script asked for, and the look what the program does by itself. The result is the same for
// each kind of box; kinds that need more change a copy.
CBoxOptions boxOptions(const CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, CBackgroundWindows* background = nullptr)
{
    CBoxOptions shown;
    shown.Title = PeerText(options.Title, false);
    shown.BackTitle = PeerText(options.BackTitle, false);
    shown.Placement.Rows = box.Height;
    shown.Placement.Columns = box.Width;
    if (options.TopLeft) {
        shown.Placement.Row = 0;
        shown.Placement.Column = 0;
    }
    // Comes after TopLeft and so wins over it. Both numbers must be 0 or more; a row without a
    // column is ignored.
    if (options.BeginRow >= 0 && options.BeginColumn >= 0) {
        shown.Placement.Row = options.BeginRow;
        shown.Placement.Column = options.BeginColumn;
    }
    shown.Look.UnicodeLines = !options.AsciiLines && environmentIsUtf8();
    shown.Look.Colors = true;
    shown.ButtonStyle = options.FullButtons ? BS_Full : look.ButtonStyle;
    shown.ButtonDivider = look.ButtonDivider;
    shown.ButtonHotkeys = look.ButtonHotkeys;
    shown.WrapButtons = look.WrapButtons;
    shown.ListTakesFocus = look.ListTakesFocus;
    shown.SpaceActivates = look.SpaceActivates;
    shown.DeleteAtEndErases = look.DeleteAtEndErases;
    // Seconds become milliseconds, 5 giving 5000; 0 or less becomes -1, for no timeout.
    shown.TimeoutMilliseconds = options.TimeoutSeconds > 0 ? options.TimeoutSeconds * 1000 : -1;
    shown.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    shown.Background = background;
    // Only the array is wanted here; the stripped text that is returned is dropped, since boxText
    // makes it again for the box.
    if (options.Colors) {
        withoutColorCodes(PeerText(box.Text, !options.NoNewlineExpand), &shown.TextColors);
    }

    const bool question = isQuestion(box.Box);
    CBoxButtons& buttons = shown.Buttons;
    const bool showsFile = box.Box == TPeerBox::TextBox || box.Box == TPeerBox::TailBox;
    const char* okLabel = showsFile ? look.ExitLabel : look.OkLabel;
    buttons.Labels[BB_Ok] =
        question ? labelOr(options.YesLabel, look, look.YesLabel) : labelOr(options.OkLabel, look, okLabel);
    buttons.Labels[BB_Cancel] =
        question ? labelOr(options.NoLabel, look, look.NoLabel) : labelOr(options.CancelLabel, look, look.CancelLabel);
    buttons.Labels[BB_Extra] = labelOr(options.ExtraLabel, look, look.ExtraLabel);
    buttons.Labels[BB_Help] = labelOr(options.HelpLabel, look, look.HelpLabel);
    // These kinds have nothing to cancel, so they get no Cancel button, whether or not --no-cancel
    // was given.
    const bool oneButton = box.Box == TPeerBox::MessageBox || box.Box == TPeerBox::TextBox
        || box.Box == TPeerBox::TailBox || box.Box == TPeerBox::TailBoxBackground || box.Box == TPeerBox::ProgramBox || box.Box == TPeerBox::PrgBox;
    // A question keeps its second button even with NoCancel, because there it is the No answer.
    buttons.Shown[BB_Cancel] = question || (!oneButton && !options.NoCancel);
    buttons.Shown[BB_Extra] = options.ExtraButton;
    buttons.Shown[BB_Help] = options.HelpButton;
    buttons.Default = defaultButton(options, question);
    // A button named by the script takes the focus first even in a box with a list or an input
    // line.
    shown.FocusButtonFirst = question || options.DefaultButton.size() > 0;
    return shown;
}

constexpr int TreeIndent = 4;  // columns a level of a tree view is indented

// Used for menus, checklists, radio lists, trees and build lists alike; fields that a kind has no
// use for are filled all the same.
CArray<CListBoxEntry> listEntries(const CPeerBox& box)
{
    CArray<CListBoxEntry> entries;
    for (const CPeerItem& item : box.Items) {
        CListBoxEntry entry;
        // Decoded as showListBox decodes DefaultItem, so that the tag and the default can be
        // compared.
        entry.Key = DecodedArgument(item.Tag);
        // Held between 0 and 20, so the indent is at most 80 columns: depth 2 gives 8 spaces, -1
        // gives none and 50 gives 80.
        const int depth = item.Depth < 0 ? 0 : (item.Depth > 20 ? 20 : item.Depth);
        entry.Text = CUnicodeString(L' ', depth * TreeIndent) + PeerText(item.Item, false);
        entry.On = item.On;
        entry.Help = PeerText(item.Help, false);
        entries.Add(entry);
    }
    return entries;
}

// One function serves five kinds of box, told apart by the flags below; buttons and placement come
// ready in `shown`.
CBoxResult showListBox(const CPeerBox& box, const CPeerOptions& options, const CPeerLook& look,
    const CBoxOptions& shown)
{
    CListBoxOptions list;
    const bool inputMenu = box.Box == TPeerBox::InputMenu;
    // A radio list and a tree view both end up as LK_Radio, the last choice.
    list.Kind = box.Box == TPeerBox::Menu || inputMenu ? LK_Menu : (box.Box == TPeerBox::Checklist ? LK_Check : LK_Radio);
    list.ExtraRenames = inputMenu;
    const bool tree = box.Box == TPeerBox::TreeView;
    list.ListRows = box.ListHeight;
    list.DefaultKey = DecodedArgument(options.DefaultItem);
    list.ShowKeys = !options.NoTags && !tree;  // a tree view shows no tags
    // A tree shows its texts even with --no-item: its tags are hidden above, and nothing would be
    // left to read.
    list.ShowTexts = !options.NoItem || tree;
    list.KeyHotkeys = list.Kind == LK_Menu || look.ChecklistHotkeys;
    list.GrowToWindow = look.ListGrowsToWindow;
    const bool menu = list.Kind == LK_Menu;
    list.HomeEndMove = menu || look.ChecklistHomeEnd;
    list.PageUpToFirstInView = menu && look.MenuPageUpToFirstInView;
    list.RadioFirstOnWins = look.RadioFirstOnWins;
    return ShowListBox(boxText(box, options), listEntries(box), list, shown);
}

// Positions and widths are passed on as given. A label is made inert for showing, while a field's
// text is decoded as an argument, like the initial text of an input box.
CArray<CFormBoxField> formFields(const CPeerBox& box)
{
    CArray<CFormBoxField> fields;
    for (const CPeerField& given : box.Fields) {
        CFormBoxField field;
        field.Label = PeerText(given.Label, false);
        field.LabelRow = given.LabelRow;
        field.LabelColumn = given.LabelColumn;
        field.Text = DecodedArgument(given.Text);
        field.FieldRow = given.FieldRow;
        field.FieldColumn = given.FieldColumn;
        field.FieldColumns = given.FieldColumns;
        // Kind is a set of bits: 1 hides the text, 2 makes the field read-only, and 3 does both.
        field.Hidden = (given.Kind & 1) != 0;
        field.ReadOnly = (given.Kind & 2) != 0;
        fields.Add(field);
    }
    return fields;
}

// A time box's hour, minute and second (now's where none is given), or a
// range box's value between its least and greatest.
CArray<CNumberField> numberFields(const CPeerBox& box)
{
    CArray<CNumberField> fields;
    const std::vector<int>& given = box.Numbers;
    // Needs three numbers: two bounds and the start value. The bounds may come in either order, so
    // 10 and 1 give a range from 1 to 10.
    if (box.Box == TPeerBox::RangeBox) {
        CNumberField field;
        field.Minimum = given[0] < given[1] ? given[0] : given[1];
        field.Maximum = given[0] < given[1] ? given[1] : given[0];
        field.Value = given[2];
        fields.Add(field);
        return fields;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int current[] = {local.tm_hour, local.tm_min, local.tm_sec};
    const int greatest[] = {23, 59, 59};
    // Only a negative number means now. 0 is a real hour, minute or second, unlike in
    // calendarDate, where 0 counts as missing. Each field is filled by itself: -1, 30, 0 gives the
    // current hour, then 30 and 0.
    for (int i = 0; i < 3; ++i) {
        CNumberField field;
        field.Value = given[static_cast<std::size_t>(i)] < 0 ? current[i] : given[static_cast<std::size_t>(i)];
        field.Maximum = greatest[i];
        field.Wrap = true;
        field.Digits = 2;
        fields.Add(field);
    }
    return fields;
}

// dialog's file and directory selection: its height is that of the lists,
// the window grows around them; 0 gives them 6 rows.
constexpr int AutoPathListRows = 6;

// The calendar's day, month and year; today's where one is missing, 0 or less.
CCalendarDate calendarDate(const CPeerBox& box)
{
    // The clock is read once, so day, month and year belong to the same moment.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CCalendarDate date;
    date.Day = box.Numbers[0] > 0 ? box.Numbers[0] : local.tm_mday;
    // tm_mon counts from 0 and tm_year from 1900, hence the 1 and the 1900 added below. The
    // numbers given count as people write them, with 3 for March.
    date.Month = box.Numbers[1] > 0 ? box.Numbers[1] : local.tm_mon + 1;
    date.Year = box.Numbers[2] > 0 ? box.Numbers[2] : local.tm_year + 1900;
    return date;
}

// A mixed gauge's state as dialog names its numbers; "-N" is N percent.
CUnicodeString gaugeState(const std::string& code)
{
    // The place in the array is the digit, so the order must stay. "3" gives Completed; "8" has no
    // word and gives an empty text.
    static const char* const names[] = {NC_("dialog", "Succeeded"), NC_("dialog", "Failed"),
        NC_("dialog", "Passed"), NC_("dialog", "Completed"), NC_("dialog", "Checked"), NC_("dialog", "Done"),
        NC_("dialog", "Skipped"), NC_("dialog", "In Progress"), nullptr, NC_("dialog", "N/A")};
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '9') {
        const char* name = names[code[0] - '0'];
        return name != nullptr ? OwnLabel(DialogLook, name) : CUnicodeString();
    }
    // "-40" becomes "40%". A lone "-" and longer numbers such as "10" are shown as they were
    // written.
    if (code.size() > 1 && code[0] == '-') {
        return PeerText(code.substr(1) + "%", false);
    }
    return PeerText(code, false);
}

// Runs `command` through sh with its output and errors on a pipe: gives the
// pipe's end to read and the child, or -1 with the problem.
int startCommand(const std::string& command, pid_t& child, std::string& problem)
{
    // On success the caller owns both the returned descriptor, to close, and the child, to wait
    // for. On -1 neither is left behind.
    int ends[2];
    if (pipe(ends) != 0) {
        problem = _("cannot make a pipe for the command");
        return -1;
    }
    child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        problem = _("cannot start the command");
        return -1;
    }
    if (child == 0) {
        // The command gets an empty standard input, so it cannot take keys meant for the box.
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only when sh could not be run. _exit leaves without the parent's exit handlers
        // and without writing out the copied stdio buffers; 127 is the shell's own status for a
        // command not found.
        _exit(127);
    }
    // The reader sees the end of the output only when each write end is closed, so the parent must
    // not keep its copy.
    close(ends[1]);
    return ends[0];
}

// A text file's lines, inert; false with the problem when it cannot be read.
bool textLines(const std::string& path, CArray<CUnicodeString>& lines, std::string& problem)
{
    const CFileContents contents = ReadWholeFile(path.c_str());
    if (contents.Error != 0) {
        problem = DescribeReadError(path.c_str(), contents.Error);
        return false;
    }
    const char* bytes = contents.Bytes.Ptr();
    const int length = contents.Bytes.Length();
    int start = 0;
    // Runs one step past the last byte to take a final line that has no line feed; the test for
    // the length comes first, so bytes[length] is not read.
    for (int at = 0; at <= length; ++at) {
        if (at == length || bytes[at] == '\n') {
            // A final line feed ends a line and does not start another: "a\nb" gives two lines,
            // "a\n" one, "a\n\n" two with the second empty. An empty file gives none.
            if (at < length || at > start) {
                lines.Add(DecodeSafeText(bytes + start, at - start));
            }
            start = at + 1;
        }
    }
    return true;
}

// Handles the boxes that wait or follow output. The session is made before the switch, so each
// return ends it after the box is done. `lines` is filled for a text box alone.
CBoxResult showOnScreen(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, const CArray<CUnicodeString>& lines, CBackgroundWindows* background)
{
    const CBoxOptions shown = boxOptions(context, box, options, look, background);
    CFullScreenSession screen(context.UseAlternateScreen);
    switch (box.Box) {
    case TPeerBox::InputBox:
    case TPeerBox::PasswordBox: {
        CInputBoxOptions input;
        input.InitialText = DecodedArgument(box.Init);
        // Insecure shows a star for each character of a password; without it nothing at all is
        // echoed.
        input.Echo = box.Box == TPeerBox::PasswordBox ? (options.Insecure ? LE_Stars : LE_Nothing) : LE_Text;
        input.MaxCharacters = options.MaxInput;
        return ShowInputBox(boxText(box, options), input, shown);
    }
    case TPeerBox::Menu:
    case TPeerBox::Checklist:
    case TPeerBox::RadioList:
    case TPeerBox::TreeView:
        return showListBox(box, options, look, shown);
    case TPeerBox::InputMenu: {
        // An input menu's extra button is Rename, always there.
        CBoxOptions renaming = shown;
        // Set on a copy, whatever ExtraButton says, as `shown` is constant.
        renaming.Buttons.Shown[BB_Extra] = true;
        renaming.Buttons.Labels[BB_Extra] = options.ExtraLabel.empty() ? OwnLabel(look, NC_("dialog", "Rename"))
                                                                         : DecodedArgument(options.ExtraLabel);
        return showListBox(box, options, look, renaming);
    }
    case TPeerBox::FileSelect:
    case TPeerBox::DirectorySelect: {
        CBoxOptions around = shown;
        // Height counts list rows here, so it must not stay as the window's height. 10 gives 10
        // list rows and a window height of 0; 0 gives 6 rows; a negative height gives 6 rows and
        // is passed on as -1.
        around.Placement.Rows = box.Height < 0 ? -1 : 0;
        // Names and the path as the argument came: in the locale's set, each other byte kept.
        CPathNames names;
        names.Encode = [](const CUnicodeString& text) { return EncodeKeepingBytes(text); };
        names.Decode = [](const std::string& bytes) { return DecodeKeepingBytes(bytes.data(), bytes.size()); };
        return ShowPathBox(DecodedArgument(box.Text),
            box.Box == TPeerBox::DirectorySelect ? PC_Directory : PC_File,
            box.Height > 0 ? box.Height : AutoPathListRows, around, names);
    }
    case TPeerBox::TextBox:
        return ShowTextBox(lines, shown);
    case TPeerBox::EditBox: {
        // The file's bytes as they are, controls and all, for the script to get
        // back unchanged; the box shows none of them to the terminal.
        const CFileContents contents = ReadWholeFile(box.Text.c_str());
        return ShowEditBox(DecodeKeepingBytes(contents.Bytes.Ptr(), static_cast<std::size_t>(contents.Bytes.Length())),
            shown);
    }
    case TPeerBox::Gauge: {
        // The gauge gives back only how it ended, so the rest of the result keeps its defaults.
        CBoxResult result;
        result.End = ShowGaugeBox(boxText(box, options), box.Percent, shown);
        return result;
    }
    case TPeerBox::Pause:
        return ShowPauseBox(boxText(box, options), box.Seconds, shown);
    case TPeerBox::Form:
    case TPeerBox::PasswordForm:
    case TPeerBox::MixedForm:
        return ShowFormBox(boxText(box, options), formFields(box), box.FormHeight, shown);
    case TPeerBox::Calendar:
        return ShowCalendarBox(boxText(box, options), calendarDate(box), shown);
    case TPeerBox::BuildList:
        return ShowBuildListBox(boxText(box, options), listEntries(box), box.ListHeight, shown);
    case TPeerBox::TimeBox:
    case TPeerBox::RangeBox:
        return ShowNumberBox(boxText(box, options), numberFields(box), box.Box == TPeerBox::TimeBox ? NL_Clock : NL_Range,
            shown);
    // ShowPeerBox takes only the screen for this kind, so descriptor 0 is read directly; a program
    // box also takes the keys and has to ask for the original one.
    case TPeerBox::ProgressBox:
        return ShowOutputBox(boxText(box, options), STDIN_FILENO, OE_AtEnd, shown);
    case TPeerBox::ProgramBox:
        // The script's standard input is the output to show; the keys come from the terminal.
        return ShowOutputBox(boxText(box, options), context.Terminal.Original(STDIN_FILENO), OE_Ok, shown);
    case TPeerBox::TailBox: {
        CBoxResult result;
        const int file = open(box.Text.c_str(), O_RDONLY | O_CLOEXEC);
        if (file >= 0) {
            // The box's Text is the path in this kind, so the box is given an empty text.
            result = ShowOutputBox(CUnicodeString(), file, OE_Follow, shown);
            close(file);
        }
        return result;
    }
    // Message and yes/no boxes come here. boxOptions has already settled their labels and buttons,
    // so one call shows both.
    default:
        return ShowMessageBox(boxText(box, options), shown);
    }
}

} // namespace

// Gives a window beneath the main box the same options as a box of its own, but with no background
// windows under it.
void FollowBeneath(const CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, int descriptor, CBackgroundWindows& background)
{
    background.Follow(descriptor, boxOptions(context, box, options, look));
}

// The very text the box on the screen shows, with newlines expanded and colour codes taken out.
CUnicodeString PeerBoxText(const CPeerBox& box, const CPeerOptions& options)
{
    return boxText(box, options);
}

// The texts already hold the indent of a tree's levels.
CArray<CListBoxEntry> PeerListEntries(const CPeerBox& box)
{
    return listEntries(box);
}

CArray<CNumberField> PeerNumberFields(const CPeerBox& box)
{
    return numberFields(box);
}

CCalendarDate PeerCalendarDate(const CPeerBox& box)
{
    return calendarDate(box);
}

// Takes its words from DialogLook, whichever program is being played.
CUnicodeString PeerGaugeState(const std::string& code)
{
    return gaugeState(code);
}

// The caller must close the descriptor and wait for the child, as ShowPeerBox does for its own
// command.
int StartPeerCommand(const std::string& command, pid_t& child, std::string& problem)
{
    return startCommand(command, child, problem);
}

// Failures are not printed here: Problem and FailureStatus carry them to the caller. Shown is set
// once the terminal has been taken, and is taken back if a command then cannot be started.
CPeerOutcome ShowPeerBox(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, CBackgroundWindows* background)
{
    if (context.Plain) {
        return ShowPlainPeerBox(context, box, options, look);
    }
    CPeerOutcome outcome;
    CArray<CUnicodeString> lines;
    // The whole file is read before the terminal is taken, so a file that cannot be read leaves
    // the screen untouched.
    if (box.Box == TPeerBox::TextBox && !textLines(box.Text, lines, outcome.Problem)) {
        outcome.FailureStatus = ES_FileError;
        return outcome;
    }
    // These two are opened only later, on the full screen, so their access is tested now, while a
    // problem can still be told without a box.
    if ((box.Box == TPeerBox::TailBox || box.Box == TPeerBox::EditBox) && access(box.Text.c_str(), R_OK) != 0) {
        outcome.Problem = DescribeReadError(box.Text.c_str(), errno);
        outcome.FailureStatus = ES_FileError;
        return outcome;
    }
    std::string problem;
    // The gauge's and the progress box's standard input is what they show; an
    // info box and a mixed gauge read no key.
    const bool keys = box.Box != TPeerBox::Gauge && box.Box != TPeerBox::InfoBox && box.Box != TPeerBox::ProgressBox
        && box.Box != TPeerBox::MixedGauge;
    if (!(keys ? TakeTerminal(context, problem) : TakeScreen(context, problem))) {
        outcome.FailureStatus = ES_Failed;
        outcome.Problem = problem;
        return outcome;
    }
    outcome.Shown = true;
    // Drawn with no full-screen session, so it stays on the normal screen and the function returns
    // at once.
    if (box.Box == TPeerBox::MixedGauge) {
        CArray<CListBoxEntry> entries;
        for (const CPeerItem& item : box.Items) {
            CListBoxEntry entry;
            entry.Key = PeerText(item.Tag, false);
            // The item's text is a state code here: tag "Copy" with item "3" is shown as Copy and
            // Completed.
            entry.Text = gaugeState(item.Item);
            entries.Add(entry);
        }
        ShowMixedGaugeBox(boxText(box, options), box.Percent, entries, boxOptions(context, box, options, look, background));
        // Nothing waits for a key, so what stdio still holds is written out now, ahead of what the
        // script does next.
        std::fflush(stdout);
        // No button was pressed; a box that only shows something counts as ended with OK.
        outcome.Box.End = BE_Ok;
        return outcome;
    }
    if (box.Box == TPeerBox::InfoBox) {
        // Left on the normal screen, as both programs leave it for the script's next step.
        ShowInfoBox(boxText(box, options), boxOptions(context, box, options, look, background));
        std::fflush(stdout);
        outcome.Box.End = BE_Ok;
        return outcome;
    }
    if (box.Box == TPeerBox::PrgBox) {
        pid_t child = -1;
        // Started before the full-screen session is made, so a failure here never switches the
        // screen.
        const int output = startCommand(box.Command, child, outcome.Problem);
        if (output < 0) {
            outcome.Shown = false;
            outcome.FailureStatus = ES_Failed;
            return outcome;
        }
        {
            const CBoxOptions shown = boxOptions(context, box, options, look, background);
            CFullScreenSession screen(context.UseAlternateScreen);
            outcome.Box = ShowOutputBox(boxText(box, options), output, OE_Ok, shown);
        }
        // Closed before the wait: a command still writing then gets a broken pipe instead of
        // blocking for ever on a full one, which would hold up waitpid too.
        close(output);
        int status = 0;
        // A signal can interrupt the wait, so it is tried again. The child is collected here so
        // that no zombie stays; its exit status does not enter the outcome, which tells only how
        // the box ended.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return outcome;
    }
    outcome.Box = showOnScreen(context, box, options, look, lines, background);
    return outcome;
}

} // namespace Command
} // namespace Torvane
