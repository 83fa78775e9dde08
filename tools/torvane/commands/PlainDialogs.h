// The dialogs on a plain terminal (TERM=dumb, no TERM, --plain): lines
// written and lines read, never a byte of a control sequence, with the same
// results, routing and statuses as on the full screen. What a screen reader
// or an editor's shell buffer can follow.
#pragma once

#include <string>

#include "commands/Commands.h"
#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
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

// Writes `text` (made inert already) to the screen as UTF-8 and flushes:
// false when the write failed.
bool WritePlain(const Kestrum::CUnicodeString& text);

// What a number line of a plain list holds: the 1-based numbers it names,
// separated by blanks; false for anything else (a word, 0, past `count`).
bool ParsePlainNumbers(const std::string& line, int count, Kestrum::CArray<int>& numbers);

} // namespace Command
} // namespace Torvane
