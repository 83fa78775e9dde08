// What the subcommands share: the terminal taken for a dialog, arguments as
// the toolkit takes them, the entries of a menu or a checklist, and the
// result delivered where the script asked for it.
#pragma once

#include <string>

#include "commands/Commands.h"
#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "sources/ItemsEntries.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {

// The terminal attached (TerminalRouting.h), then the guard installed and the
// output buffered for whatever terminal there is. False, with the reason,
// without a terminal; the guard and the buffer are set up either way.
bool TakeTerminal(CCommandContext& context, std::string& problem);

// The same for a dialog that needs a screen but reads no keys.
bool TakeScreen(CCommandContext& context, std::string& problem);

// Outside text from an argument, as the toolkit may show it (SafeText.h).
Kestrum::CUnicodeString SafeArgument(const std::string& argument);

// A text argument (a caption, a question, a message, a prompt): a backslash
// and n in it is a line break and two backslashes one, as in menu entries;
// then made safe.
Kestrum::CUnicodeString TextArgument(const std::string& argument);

// Decoded, not changed: a key, a default text, goes back to the caller as
// the bytes it came as, whatever is shown (KeptBytes.h).
Kestrum::CUnicodeString DecodedArgument(const std::string& argument);

// Writes a dialog's result where --output-fd (or --stdout) sends it: ES_Done,
// or ES_Failed after saying why.
int Deliver(const CCommandContext& context, TSubcommand subcommand, const Kestrum::CUnicodeString& result);
// The same for a result of bytes as they were read (a path, a row of a
// file), written exactly, and a line feed after them.
int DeliverBytes(const CCommandContext& context, TSubcommand subcommand, const std::string& bytes);
int DeliverLines(const CCommandContext& context, TSubcommand subcommand,
    const Kestrum::CArray<Kestrum::CUnicodeString>& lines);

// A hidden line (a password) must not end up on the screen: true, after
// saying so as a usage error, when the result would go to a terminal.
bool HiddenResultWouldShow(const CCommandContext& context, TSubcommand subcommand, const std::string& example);

// Fills `entries` from --items (a file, or "-" for standard input, read to
// its end) and the KEY TEXT pairs, which they keep references to. False after the problem was reported, with
// the exit status in `status`: ES_FileError when the items cannot be read,
// ES_UsageError when no entry can be chosen.
bool CollectEntries(const CArguments& arguments, TSubcommand subcommand, CItemsEntries& entries, int& status);

} // namespace Command
} // namespace Torvane
