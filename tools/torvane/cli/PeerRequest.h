// A box asked for in the words of whiptail or dialog, parsed and not yet
// shown: what the two front ends share between their argument parsers and
// their commands.
#pragma once

#include <string>
#include <vector>

namespace Torvane {
namespace Command {

// The boxes of the two programs, whiptail's being a part of dialog's.
enum class TPeerBox {
    None,
    MessageBox,
    YesNo,
    InfoBox,
    InputBox,
    PasswordBox,
    TextBox,
    Menu,
    Checklist,
    RadioList,
    Gauge,
    Pause,
    Form,
    PasswordForm,
    MixedForm,
    ProgressBox,
    ProgramBox,
    PrgBox,
    TailBox,
    TailBoxBackground,  // dialog --tailboxbg: beneath the boxes after it
    MixedGauge,
    TreeView,
    TimeBox,
    RangeBox,
    BuildList,
    EditBox,
    InputMenu,
    FileSelect,
    DirectorySelect,
    Calendar,
};

// One entry of a menu, a checklist or a radio list, as given.
struct CPeerItem {
    std::string Tag;
    std::string Item;
    bool On = false;
    std::string Help;  // dialog --item-help
    int Depth = 0;     // treeview: how deep in the tree
};

// One field of a form, as given: a label and a field at their rows and
// columns (counted from 1), the field's width and the most it takes.
struct CPeerField {
    std::string Label;
    int LabelRow = 1;
    int LabelColumn = 1;
    std::string Text;
    int FieldRow = 1;
    int FieldColumn = 1;
    int FieldColumns = 0;  // 0 or less: read-only, and left out of the result
    int MaxCharacters = 0;
    int Kind = 0;          // mixedform: 1 hidden, 2 read-only
};

// One box and its own arguments.
struct CPeerBox {
    TPeerBox Box = TPeerBox::None;
    std::string Option;      // as written ("--msgbox"), for messages
    std::string Text;        // the text, or the file of a text box
    int Height = 0;          // 0: auto; negative: the whole screen
    int Width = 0;
    int ListHeight = 0;      // menu, checklist, radio list
    std::string Init;        // input and password box: the starting line
    int Percent = 0;         // gauge
    int Seconds = 0;         // pause
    std::vector<CPeerItem> Items;
    std::string Command;     // prgbox: the shell command whose output shows
    std::vector<int> Numbers;  // timebox: hour, minute, second (-1: now); rangebox: least, greatest, start
    int FormHeight = 0;      // form, passwordform, mixedform
    std::vector<CPeerField> Fields;
};

// The options that change how boxes look and what they give.
struct CPeerOptions {
    std::string Title;
    std::string BackTitle;
    bool Clear = false;
    bool DefaultNo = false;
    std::string DefaultItem;
    bool FullButtons = false;
    bool NoCancel = false;
    std::string YesLabel;     // empty: the program's own
    std::string NoLabel;
    std::string OkLabel;
    std::string CancelLabel;
    bool NoItem = false;
    bool NoTags = false;
    bool SeparateOutput = false;
    int OutputDescriptor = 2;
    bool ScrollText = false;
    bool TopLeft = false;
    // dialog's own
    bool ExtraButton = false;
    std::string ExtraLabel;
    bool HelpButton = false;
    std::string HelpLabel;
    std::string DefaultButton;  // "ok", "yes", "extra", "cancel", "no", "help"; empty: the first
    bool ItemHelp = false;
    bool SingleQuoted = false;
    bool Insecure = false;
    int MaxInput = -1;
    int TimeoutSeconds = -1;
    bool CrWrap = false;
    bool NoCollapse = false;
    bool Trim = false;
    bool Colors = false;
    int BeginRow = -1;
    int BeginColumn = -1;
    bool HelpStatus = false;
    bool HelpTags = false;
    bool Quoted = false;
    bool NoShadow = false;
    bool NoNewlineExpand = false;
    bool KeepWindow = false;       // accepted: the alternate screen decides what stays
    std::string OutputSeparator;   // dialog --output-separator: before each of a checklist's tags; empty: none
    bool AsciiLines = false;
};

// A command line of either program: its options, its boxes (dialog chains
// several with --and-widget), and what it asks besides.
struct CPeerRequest {
    CPeerOptions Options;                // as they stand after the last box's options
    std::vector<CPeerOptions> BoxOptions;  // the options in force for each box
    std::vector<CPeerBox> Boxes;
    bool Help = false;
    bool Version = false;
    bool PrintVersion = false;  // dialog --print-version
    bool Valid = true;
    int ErrorStatus = 0;        // the status the program ends with when not valid
    std::string Problem;        // one line, no line feed
    bool ShowUsage = false;     // the usage text goes after the problem
};

} // namespace Command
} // namespace Torvane
