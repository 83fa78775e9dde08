// The command line of `torvane`, parsed without side effects.
//
//   torvane [PROGRAM OPTION]... COMMAND [OPTION]... [--] [ARGUMENT]...
//
// Options are recognised up to the first operand (the first KEY, TEXT or
// FILE) or "--"; everything after is an operand, so a key or a text may
// begin with "-". An option's value follows it as the
// next argument or after "=" ("--caption=Files"); a flag (--radio) takes
// none. The program's options (--output-fd, --stdout, --no-alternate-screen,
// --no-color, --theme, --plain, --no-mouse) are accepted before the command and among its options.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Torvane {
namespace Command {

// Whiptail and Dialog are the front ends that take those programs' own
// command lines (WhiptailArguments.h, DialogArguments.h): ParseArguments
// never gives them.
enum class TSubcommand {
    None, Menu, View, Input, Pause, Demo, YesNo, Checklist, Gauge, Message, Info, Form, Write, Spin, Table, File, Filter, Whiptail,
    Dialog
};

// form --field LABEL[=DEFAULT] and --password-field LABEL, in the order given.
struct CFormFieldArgument {
    std::string Label;
    std::string Default;
    bool Password = false;
};

// yesno --default.
enum class TAnswer { None, Yes, No };

// What input shows while the line is typed.
enum class TInputEcho { Text, Nothing, Stars };

struct CArguments {
    TSubcommand Subcommand = TSubcommand::None;
    bool Help = false;     // --help: for the program, or for the subcommand when one is named
    bool Version = false;  // --version
    int OutputDescriptor = 2;    // --output-fd N; --stdout is 1. The last one given counts.
    bool NoAlternateScreen = false;  // --no-alternate-screen
    bool NoColor = false;            // --no-color
    bool Plain = false;              // --plain
    bool NoMouse = false;            // --no-mouse
    bool HasTheme = false;           // --theme was given (the last one counts)
    std::string Theme;

    std::string Caption;    // menu, view, checklist, form, write, spin, filter
    std::string DefaultKey; // menu
    std::string ItemsPath;  // menu, checklist, filter; empty: none; "-": standard input
    std::vector<std::pair<std::string, std::string>> KeyTextPairs;  // menu, checklist
    std::vector<std::string> OnKeys;  // checklist --on, in the order given
    bool Radio = false;               // checklist --radio
    bool ShowKeys = true;             // menu, checklist --keys (the default), --no-keys; the last one counts
    int TimeoutMilliseconds = -1;     // menu, yesno, checklist, pause, input, message, form --timeout; -1: none (also for 0)
    TAnswer DefaultAnswer = TAnswer::None;  // yesno
    std::string ViewPath;   // view; empty or "-": standard input
    std::vector<std::string> ViewPaths;  // view FILE...: every file, ViewPath the first
    bool Follow = false;    // view --follow (and --follow-name)
    bool FollowName = false;  // view --follow-name
    bool RawColors = false;   // view -R, --raw-colors
    bool Chop = false;        // view -S, --chop: long lines cut instead of wrapped
    long long SpoolMaxBytes = -1;  // view --spool-max; -1: the spool's default, 0: no limit
    int MaxCharacters = 4096;  // input, form (each field), write (when MaxGiven)
    bool MaxGiven = false;     // --max was given
    std::string DefaultText;   // input, write --default
    TInputEcho Echo = TInputEcho::Text;  // input --password, --password-stars; the last one counts
    std::string Text;       // input: the prompt; pause, gauge, message, info: the message; yesno: the question
    std::string YesLabel;     // yesno --yes-label; empty: the usual text
    std::string NoLabel;      // yesno --no-label
    std::string Prompt;       // pause, filter --prompt; empty: the usual text
    std::string HistoryPath;  // input --history; empty: none
    int HistorySize = 500;    // input --history-size
    std::string ButtonLabel;  // message --button; empty: the toolkit's "OK"
    std::vector<CFormFieldArgument> FormFields;  // form
    std::vector<std::string> RequiredLabels;     // form --required, in the order given
    bool ShowOutput = false;             // spin --show-output
    std::string LogPath;                 // spin --log; empty: none
    std::vector<std::string> CommandWords;  // spin: the command and its arguments
    char Separator = ',';                   // table --separator
    bool HeaderRow = false;                 // table --header
    std::vector<std::string> ColumnNames;   // table --columns A,B,...
    std::string TablePath;                  // table --file; empty: standard input
    bool ChooseDirectories = false;         // file --dirs
    bool ShowHidden = false;                // file --all
    std::string StartDirectory;             // file DIR; empty: the working directory

    // filter
    bool HasPrompt = false;    // --prompt was given: an empty one is no prompt
    std::string Query;         // --query: the query to start from
    bool Multi = false;        // --multi
    bool NoSort = false;       // --no-sort
    bool Exact = false;        // --exact
    bool SelectOne = false;    // --select-1
    bool ExitZero = false;     // --exit-0
    bool Read0 = false;        // --read0
    bool HasFilter = false;    // --filter Q: no screen
    std::string FilterQuery;
};

// An accepted command line, or the one problem found in it.
struct CParsedArguments {
    CArguments Arguments;
    bool IsValid = true;
    std::string Problem;     // one line, no trailing line feed
};

// The largest line `torvane input --max` accepts, in characters.
constexpr int LargestInputLine = 1 << 20;

// The largest --history-size, in lines.
constexpr int LargestHistorySize = 1000000;

// The longest --timeout, in seconds: its milliseconds fit an int with room to spare.
constexpr int LongestTimeoutSeconds = 1000000;

// The largest --spool-max, in bytes (1 EiB).
constexpr long long LargestSpoolMax = 1LL << 60;

CParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// A number of decimal digits only, at most `largest`; false for anything else
// (empty, a sign, blanks, too long).
bool ParseWholeNumber(const std::string& text, long long largest, long long& value);

// "menu", "view", ... ; "" for None.
const char* SubcommandName(TSubcommand subcommand);

} // namespace Command
} // namespace Torvane
