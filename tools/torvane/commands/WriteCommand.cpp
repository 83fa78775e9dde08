// `torvane write`: a text of several lines (Torvane/TaskDialogs.h), written
// back as typed with a final line feed.

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "terminal/FullScreenSession.h"
#include "terminal/TerminalGuard.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {
namespace {

// Without --max a text may be long; the limit keeps a runaway paste bounded.
constexpr int DefaultMaxCharacters = 1 << 20;

// Deliver adds the final line feed: one the text ends with already is not doubled.
Kestrum::CUnicodeString withoutFinalLineFeed(const Kestrum::CUnicodeString& text)
{
    const int length = text.Length();
    return length > 0 && text[length - 1] == L'\n' ? text.Left(length - 1) : text;
}

} // namespace

int RunWrite(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    if (context.Plain) {
        return RunPlainWrite(context);
    }
    if (!TakeDialogTerminal(context, TSubcommand::Write)) {
        return ES_Failed;
    }
    ConsoleTools::CTextEditorOptions options;
    options.DefaultText = DecodedArgument(arguments.DefaultText);
    options.MaxCharacters = arguments.MaxGiven ? arguments.MaxCharacters : DefaultMaxCharacters;
    options.BracketedPaste = true;  // the guard turns it off on every way out
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    ConsoleTools::CTextEditorResult written;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        written = ConsoleTools::ShowTextEditor(SafeArgument(arguments.Caption), options);
    }
    const int status = DialogExitStatus(TSubcommand::Write, written.Status);
    return status == ES_Done ? Deliver(context, TSubcommand::Write, withoutFinalLineFeed(written.Text)) : status;
}

} // namespace Command
} // namespace Torvane
