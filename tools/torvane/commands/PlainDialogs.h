// The dialogs on a plain terminal (TERM=dumb, no TERM, --plain): lines
// written and lines read, never a byte of a control sequence, with the same
// results, routing and statuses as on the full screen. What a screen reader
// or an editor's shell buffer can follow.
#pragma once

#include <string>

#include "commands/Commands.h"
#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {

// True when the dialogs must not draw a screen: --plain, or TERM unset,
// empty or "dumb".
bool PlainTerminalWanted(bool plainOption, const char* term);

// The longest line a plain dialog reads for a number or an answer.
constexpr int LongestPlainAnswer = 4096;

// Each takes the terminal as its full-screen dialog does and ends with the
// status that one would; the results go where --output-fd says.
int RunPlainMenu(CCommandContext& context, const Kestrum::CArray<ConsoleTools::CMenuItem>& entries);
int RunPlainChecklist(CCommandContext& context, const Kestrum::CArray<ConsoleTools::CMenuItem>& entries);
int RunPlainYesNo(CCommandContext& context);
int RunPlainInput(CCommandContext& context);
int RunPlainView(CCommandContext& context);
int RunPlainGauge(CCommandContext& context);
int RunPlainMessage(CCommandContext& context, bool waitsForEnter);
// form: each field asked on a line of its own, a required one again while
// empty; the values come back a line each.
int RunPlainForm(CCommandContext& context, const Kestrum::CArray<ConsoleTools::CFormField>& fields);
// write: lines typed until the end of input (Ctrl-D on a line of its own).
int RunPlainWrite(CCommandContext& context);
// table: the rows numbered, their cells separated by " | ", and a number.
int RunPlainTable(CCommandContext& context, ConsoleTools::CTableRows& rows, int& chosen);

// ---- The questions themselves, for every front end ----------------------------
// Each asks on lines of the terminal already taken (TakePlainTerminal) and
// gives how it was answered; the caller writes the result and the status.

// DS_Chosen with the chosen key (a menu) or the keys on (a checklist) or the
// line typed; DS_No for a question's no; else how the reading ended
// (DS_InputEnded, DS_TimedOut).
struct CPlainAnswer {
    ConsoleTools::TDialogStatus Status = ConsoleTools::DS_InputEnded;
    Kestrum::CUnicodeString Text;
    Kestrum::CArray<Kestrum::CUnicodeString> Keys;
    // With DS_Chosen: the other button whose label the line named (an index
    // into the question's Buttons); -1 for none.
    int Button = -1;
};

// Other buttons a question has beside its answers (a list's Cancel or Help):
// a line that names one's label, in either case, ends the question with it.
// A line before the prompt names them.
using CPlainButtons = Kestrum::CArray<Kestrum::CUnicodeString>;

// A numbered list: a menu, or with marks a checklist or a radio list.
struct CPlainList {
    Kestrum::CUnicodeString Caption;            // made inert already; empty: none
    Kestrum::CArray<ConsoleTools::CMenuItem> Entries;  // those not active are shown unnumbered
    Kestrum::CArray<bool> On;                   // a checklist's marks, by entry
    bool Radio = false;                         // one number only
    Kestrum::CUnicodeString DefaultKey;         // a menu's entry that Enter alone (and the timeout) takes
    int TimeoutMilliseconds = -1;
    bool TimeoutTakesDefault = true;            // false: the timeout ends with DS_TimedOut
    CPlainButtons Buttons;
};
// A button named gives the default entry's key (the first's without one).
CPlainAnswer AskPlainMenu(const CPlainList& list);
// Enter alone keeps the marks as they are; the timeout ends with DS_TimedOut.
CPlainAnswer AskPlainChecklist(const CPlainList& list);

// "TEXT [y/N] ": a label's first letter answers when the two differ, else y
// and n; Enter alone and the timeout take the default (None: no on Enter,
// DS_TimedOut on the timeout).
struct CPlainQuestion {
    Kestrum::CUnicodeString Text;
    std::string YesLabel;  // lower case, as UTF-8
    std::string NoLabel;
    TAnswer Default = TAnswer::None;
    int TimeoutMilliseconds = -1;
    bool TimeoutTakesDefault = true;  // false: the timeout ends with DS_TimedOut
    CPlainButtons Buttons;
};
// DS_Chosen for yes (or a button named), DS_No for no, else how the reading ended.
CPlainAnswer AskPlainYesNo(const CPlainQuestion& question);

// A prompt and a line: Enter alone keeps the default; hidden: not echoed.
struct CPlainPrompt {
    Kestrum::CUnicodeString Prompt;   // written as it is, the default in brackets after it when shown
    Kestrum::CUnicodeString Default;
    bool ShowDefault = true;          // the default in brackets (never for a hidden line)
    bool Hidden = false;
    int MaxCharacters = -1;           // negative: no limit
    int TimeoutMilliseconds = -1;
};
CPlainAnswer AskPlainLine(const CPlainPrompt& prompt);

// "PROMPT " and a line, for Enter: DS_Chosen, or how the reading ended.
CPlainAnswer AwaitPlainEnter(const Kestrum::CUnicodeString& prompt, int timeoutMilliseconds,
    const CPlainButtons& buttons = CPlainButtons());

// Lines typed up to the end of input (Ctrl-D on a line of its own), after a
// line that says so: DS_Chosen with the text (lines joined by line feeds,
// `fallback` when none was typed), or DS_TimedOut.
CPlainAnswer AskPlainText(const Kestrum::CUnicodeString& fallback, int timeoutMilliseconds);

// A file (or with `directories` a directory) picked from numbered entries,
// starting in `directory` (an absolute path as bytes): "../" goes up, a
// directory's number opens it, "./" (with `directories`) chooses the one
// listed. DS_Chosen with the absolute path in Text (its bytes kept,
// KeptBytes.h), DS_Failed with errno's value in `error` when the start
// cannot be read, or how the reading ended.
CPlainAnswer AskPlainFile(const std::string& directory, bool directories, bool showHidden,
    const Kestrum::CUnicodeString& caption, int timeoutMilliseconds, int& error);

// Writes `bytes` line by line, each made inert: false when a write failed.
bool WritePlainLines(const char* bytes, int length);

// The gauge's input from `descriptor` as percentage lines (and an XXX
// block's text); false after reporting a read error as a line of `subcommand`.
bool FollowPlainGauge(TSubcommand subcommand, int descriptor);

// The terminal for a plain dialog that reads keys (`keys`) or only writes:
// taken as the full-screen dialog takes it, and never a byte of a control
// sequence after, even when a signal ends the dialog. False after reporting
// the problem.
bool TakePlainTerminal(CCommandContext& context, TSubcommand subcommand, bool keys);

// Writes `text` (made inert already) to the screen as UTF-8 and flushes:
// false when the write failed.
bool WritePlain(const Kestrum::CUnicodeString& text);

// A line of numbers separated by `separator` (a time's "10:20:30", a
// range's one number): the values, each within its field's least and
// greatest, all of them and nothing else; false for anything else.
bool ParsePlainFields(const std::string& line, char separator,
    const Kestrum::CArray<ConsoleTools::CNumberField>& fields, Kestrum::CArray<int>& values);

// A day typed as dd/mm/yyyy (a day or a month of one digit too): a day of
// its month in the Gregorian calendar, years 1 to 9999; false otherwise.
bool ParsePlainDate(const std::string& line, ConsoleTools::CCalendarDate& date);

// What a number line of a plain list holds: the 1-based numbers it names,
// separated by blanks; false for anything else (a word, 0, past `count`).
bool ParsePlainNumbers(const std::string& line, int count, Kestrum::CArray<int>& numbers);

} // namespace Command
} // namespace Torvane
