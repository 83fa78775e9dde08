// The subcommands that choose: menu, checklist and yesno, each on the
// toolkit's dialog of the same kind (Torvane/Dialogs.h).

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "sources/ItemsEntries.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/Dialogs.h"

namespace Torvane {
namespace Command {


namespace {

// The entries collected, then the terminal taken, in this order, so that an
// unreadable items file is status 3 even without a terminal: ES_Done, or the
// status to end with.
int entriesOnTheTerminal(CCommandContext& context, TSubcommand subcommand, CItemsEntries& entries)
{
    int status = ES_Done;
    if (!CollectEntries(context.Arguments, subcommand, entries, status)) {
        return status;
    }
    if (context.Plain) {
        return ES_Done;  // the plain dialog takes the terminal itself
    }
    return TakeDialogTerminal(context, subcommand) ? ES_Done : ES_Failed;
}

// The habits of dialog users, on in torvane: keys shown (unless --no-keys),
// type-ahead of several characters, scroll hints and the position.
ConsoleTools::CListOptions listHabits(const CArguments& arguments)
{
    ConsoleTools::CListOptions list;
    list.ShowKeys = arguments.ShowKeys;
    list.TypeAhead = true;
    list.ScrollHints = true;
    return list;
}

} // namespace

int RunMenu(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    CItemsEntries entries;
    const int prepared = entriesOnTheTerminal(context, TSubcommand::Menu, entries);
    if (prepared != ES_Done) {
        return prepared;
    }
    if (context.Plain) {
        return RunPlainMenu(context, entries.ToItems());
    }
    ConsoleTools::CMenuDialogOptions options;
    options.DefaultKey = DecodedArgument(arguments.DefaultKey);
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    options.List = listHabits(arguments);
    ConsoleTools::CMenuDialogResult chosen;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        chosen = ConsoleTools::ShowMenuDialog(TextArgument(arguments.Caption), entries, options);
    }
    const int status = DialogExitStatus(TSubcommand::Menu, chosen.Status);
    return status == ES_Done ? Deliver(context, TSubcommand::Menu, chosen.Key) : status;
}

int RunChecklist(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    CItemsEntries entries;
    const int prepared = entriesOnTheTerminal(context, TSubcommand::Checklist, entries);
    if (prepared != ES_Done) {
        return prepared;
    }
    if (context.Plain) {
        return RunPlainChecklist(context, entries.ToItems());
    }
    ConsoleTools::CChecklistOptions options;
    for (const std::string& key : arguments.OnKeys) {
        options.InitiallyOn.Add(DecodedArgument(key));
    }
    options.Radio = arguments.Radio;
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    options.List = listHabits(arguments);
    ConsoleTools::CChecklistResult chosen;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        chosen = ConsoleTools::ShowChecklist(TextArgument(arguments.Caption), entries, options);
    }
    const int status = DialogExitStatus(TSubcommand::Checklist, chosen.Status);
    // Nothing chosen is an answer too: no lines, and status 0.
    return status == ES_Done ? DeliverLines(context, TSubcommand::Checklist, chosen.Keys) : status;
}

namespace {

ConsoleTools::TYesNoDefault yesNoDefault(TAnswer answer)
{
    switch (answer) {
    case TAnswer::Yes:
        return ConsoleTools::YN_DefaultYes;
    case TAnswer::No:
        return ConsoleTools::YN_DefaultNo;
    case TAnswer::None:
        break;
    }
    return ConsoleTools::YN_NoDefault;
}

} // namespace

int RunYesNo(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    if (context.Plain) {
        return RunPlainYesNo(context);
    }
    if (!TakeDialogTerminal(context, TSubcommand::YesNo)) {
        return ES_Failed;
    }
    ConsoleTools::CYesNoOptions options;
    options.Default = yesNoDefault(arguments.DefaultAnswer);
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    options.YesLabel = TextArgument(arguments.YesLabel);
    options.NoLabel = TextArgument(arguments.NoLabel);
    ConsoleTools::TDialogStatus answer = ConsoleTools::DS_Failed;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        answer = ConsoleTools::AskYesNo(TextArgument(arguments.Text), options);
    }
    // The answer is the status: yes 0, no 1. Nothing is written.
    return DialogExitStatus(TSubcommand::YesNo, answer);
}

} // namespace Command
} // namespace Torvane
