// `torvane input`: a line typed with editing keys in the toolkit's line input
// (Torvane/LineInput.h), or, with no terminal to read from and draw on, one
// line of standard input (LineInput.h).

#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "sources/LineInput.h"
#include "terminal/DialogScreen.h"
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

int editLine(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    ConsoleTools::CLineInputOptions options;
    options.DefaultText = DecodedArgument(arguments.DefaultText);
    options.Echo = lineEcho(arguments.Echo);
    options.MaxCharacters = arguments.MaxCharacters;
    // Bracketed paste stays off: a signal that ended the program would leave
    // it on, and the guard does not turn it off.
    options.BracketedPaste = false;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    ConsoleTools::CLineInputResult typed;
    {
        CDialogScreen screen(context.UseAlternateScreen);
        typed = ConsoleTools::ShowLineInput(SafeArgument(arguments.Text), options);
    }
    const int status = DialogExitStatus(TSubcommand::Input, typed.Status);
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
    const CLineRead read = ReadLine(STDIN_FILENO, arguments.MaxCharacters);
    if (read.Error != 0) {
        // A terminal that hung up is a hangup (129, or 4 under nohup), said as such.
        const int status = DialogExitStatus(TSubcommand::Input, ConsoleTools::DS_InputEnded);
        if (status != ES_Declined) {
            return status;
        }
        ReportProblem(ProblemLine(TSubcommand::Input, std::string("cannot read the line: ") + std::strerror(read.Error)));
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
