// `torvane input`: a line typed with editing keys in the toolkit's line input
// (Torvane/LineInput.h), or, with no terminal to read from and draw on, one
// line of standard input (LineInput.h).

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "sources/FileContents.h"
#include "sources/HistoryFile.h"
#include "sources/KeptBytes.h"
#include "sources/LineInput.h"
#include "terminal/FullScreenSession.h"
#include "terminal/ScreenOutput.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace Command {
namespace {

ConsoleTools::TLineEcho lineEcho(TInputEcho echo)
{
    switch (echo) {
    case TInputEcho::Nothing:
        return ConsoleTools::LE_Nothing;
    case TInputEcho::Stars:
        return ConsoleTools::LE_Stars;
    case TInputEcho::Text:
        break;
    }
    return ConsoleTools::LE_Text;
}

Kestrum::CArray<Kestrum::CUnicodeString> historyLines(const std::vector<std::string>& lines)
{
    Kestrum::CArray<Kestrum::CUnicodeString> history;
    for (const std::string& line : lines) {
        history.Add(DecodedArgument(line));
    }
    return history;
}

std::string utf8Of(const Kestrum::CUnicodeString& line)
{
    return EncodeKeepingBytes(line);
}

// The typed line goes to the history file before the result is written; a
// file that cannot take it is said, and the script still gets its line.
void saveToHistory(const CArguments& arguments, const Kestrum::CUnicodeString& line)
{
    const int error = AppendToHistory(arguments.HistoryPath, utf8Of(line), arguments.HistorySize);
    if (error != 0) {
        ReportProblem(ProblemLine(TSubcommand::Input, Filled(_("cannot save the line in the history {1}: {2}"),
            {QuotedInProblem(arguments.HistoryPath), std::strerror(error)})));
    }
}

int editLine(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    ConsoleTools::CLineInputOptions options;
    if (!arguments.HistoryPath.empty()) {
        const CHistoryRead read = ReadHistory(arguments.HistoryPath, arguments.HistorySize);
        if (read.Error != 0) {
            ReportProblem(ProblemLine(TSubcommand::Input, DescribeReadError(arguments.HistoryPath.c_str(), read.Error)));
            return ES_FileError;
        }
        options.History = historyLines(read.Lines);
    }
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.DefaultText = DecodedArgument(arguments.DefaultText);
    options.Echo = lineEcho(arguments.Echo);
    options.MaxCharacters = arguments.MaxCharacters;
    // A pasted line feed is a space, never an Enter that runs the rest of
    // the paste in the shell; the guard turns the mode off on every way out.
    options.BracketedPaste = true;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    ConsoleTools::CLineInputResult typed;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        typed = ConsoleTools::ShowLineInput(TextArgument(arguments.Text), options);
    }
    const int status = DialogExitStatus(TSubcommand::Input, typed.Status);
    if (status == ES_Done && !arguments.HistoryPath.empty()) {
        saveToHistory(arguments, typed.Line);
    }
    return status == ES_Done ? Deliver(context, TSubcommand::Input, typed.Line) : status;
}

// No terminal for both keys and screen: the line as the shell's `read` takes
// it, with no prompt, since nobody would see it where the keys are typed.
int readPlainLine(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    // Keys on a terminal that cannot be drawn on: a password still must not echo.
    const unsigned hiddenModes = arguments.Echo == TInputEcho::Text ? 0u : static_cast<unsigned>(ECHO);
    ConsoleTools::CTerminalControlSwitcher hidden(STDIN_FILENO, hiddenModes, 0);
    FlushScreen();
    // Asked before the read: a terminal that hung up is no terminal any more.
    const bool fromTerminal = isatty(STDIN_FILENO) != 0;
    const CLineRead read = ReadLine(STDIN_FILENO, arguments.MaxCharacters, arguments.TimeoutMilliseconds);
    if (read.TimedOut) {
        return DialogExitStatus(TSubcommand::Input, ConsoleTools::DS_TimedOut);
    }
    if (read.Error != 0) {
        // A terminal that hung up is a hangup (129, or 4 under nohup), said as such.
        if (read.Error == EIO && fromTerminal) {
            return HungUpStatus(TSubcommand::Input);
        }
        const int status = DialogExitStatus(TSubcommand::Input, ConsoleTools::DS_InputEnded);
        if (status != ES_Declined) {
            return status;
        }
        ReportProblem(ProblemLine(TSubcommand::Input, Filled(_("cannot read the line: {1}"), {std::strerror(read.Error)})));
        return ES_Failed;
    }
    const int status =
        DialogExitStatus(TSubcommand::Input, read.Ended ? ConsoleTools::DS_InputEnded : ConsoleTools::DS_Chosen);
    return status == ES_Done ? Deliver(context, TSubcommand::Input, read.Line) : status;
}

} // namespace

int RunInput(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    // Checked before anything is shown: a hidden line must not end up on the screen.
    if (arguments.Echo != TInputEcho::Text
        && HiddenResultWouldShow(context, TSubcommand::Input, "pw=$(torvane --stdout input --password PROMPT)")) {
        return ES_UsageError;
    }
    if (context.Plain && isatty(STDIN_FILENO) != 0) {
        return RunPlainInput(context);
    }
    // Without a terminal, the line comes from standard input.
    std::string noTerminal;
    TakeTerminal(context, noTerminal);
    if (context.Terminal.KeysFromTerminal() && context.Terminal.ScreenOnTerminal()) {
        return editLine(context);
    }
    return readPlainLine(context);
}

} // namespace Command
} // namespace Torvane
