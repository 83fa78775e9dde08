#include "Commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DialogOutcome.h"
#include "DialogScreen.h"
#include "ExitStatus.h"
#include "FileContents.h"
#include "FileLineSource.h"
#include "ItemsFile.h"
#include "LineInput.h"
#include "ProblemLines.h"
#include "RedrawnMessageHandler.h"
#include "Results.h"
#include "SafeText.h"
#include "ScreenOutput.h"
#include "StandardStreams.h"
#include "TerminalChanges.h"
#include "TerminalGuard.h"
#include "Kestrum/MessageHandler.h"
#include "Kestrum/String.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

// The terminal attached, then the guard and the resize, stop and continue
// handlers installed and the output buffered for whatever terminal there is.
// False, with the reason, without a terminal.
bool takeTerminal(CCommandContext& context, std::string& problem)
{
    const bool attached = context.Terminal.Attach(problem);
    InstallTerminalGuard();
    InstallTerminalChangeHandlers();
    PrepareStandardStreams();
    return attached;
}

// Outside text from an argument, as the toolkit may show it.
CUnicodeString safeArgument(const std::string& argument)
{
    return DecodeSafeText(argument.data(), static_cast<int>(argument.size()));
}

// Decoded, not changed: a key is never shown and goes back to the caller as it came.
CUnicodeString decodedArgument(const std::string& argument)
{
    return Kestrum::CString(argument.data(), static_cast<int>(argument.size())).CreateUnicodeString(Kestrum::CP_UTF8);
}

// Writes a dialog's result where --output-fd (or --stdout) sends it.
int deliver(const CCommandContext& context, TSubcommand subcommand, const CUnicodeString& result)
{
    const int named = context.Arguments.OutputDescriptor;
    return WriteResult(context.Terminal.Original(named), named, result, subcommand) ? ES_Done : ES_Failed;
}

bool hasActiveEntry(const CArray<CMenuItem>& entries)
{
    for (int i = 0; i < entries.Size(); ++i) {
        if (!entries[i].Key.IsEmpty()) {
            return true;
        }
    }
    return false;
}

// Fills `entries` from --items and the KEY TEXT pairs; false after a problem was reported.
bool collectMenuEntries(const CArguments& arguments, CArray<CMenuItem>& entries, int& status)
{
    if (!arguments.ItemsPath.empty()) {
        const CFileContents contents = ReadWholeFile(arguments.ItemsPath.c_str());
        if (contents.Error != 0) {
            const std::string problem = DescribeReadError(arguments.ItemsPath.c_str(), contents.Error);
            ReportProblem(ProblemLine(TSubcommand::None, problem));
            status = ES_FileError;
            return false;
        }
        AppendMenuItemsFromUtf8(contents.Bytes.Ptr(), contents.Bytes.Length(), entries);
    }
    for (const auto& pair : arguments.KeyTextPairs) {
        CMenuItem entry;
        entry.Key = decodedArgument(pair.first);
        const CUnicodeString text = decodedArgument(pair.second);
        entry.Text = DecodeItemText(text.Ptr(), text.Length());
        entries.Add(entry);
    }
    if (!hasActiveEntry(entries)) {
        ReportProblem(UsageErrorLine(TSubcommand::Menu, "no entry to choose: every entry is a comment or a separator"));
        status = ES_UsageError;
        return false;
    }
    return true;
}

} // namespace

bool TakeDialogTerminal(CCommandContext& context, TSubcommand subcommand)
{
    std::string problem;
    if (takeTerminal(context, problem)) {
        return true;
    }
    ReportProblem(ProblemLine(subcommand, problem));
    return false;
}

int RunMenu(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    CArray<CMenuItem> entries;
    int entriesProblem = ES_Done;
    if (!collectMenuEntries(arguments, entries, entriesProblem)) {
        return entriesProblem;
    }
    if (!TakeDialogTerminal(context, TSubcommand::Menu)) {
        return ES_Failed;
    }
    CUnicodeString chosen;
    {
        CDialogScreen screen(context.UseAlternateScreen);
        chosen = ConsoleTools::ShowMenu(safeArgument(arguments.Caption), entries, decodedArgument(arguments.DefaultKey));
    }
    // Every entry that can be chosen has a key: nothing chosen means input ended before Enter.
    const int status = DialogStatus(TSubcommand::Menu, chosen.IsEmpty());
    return status == ES_Done ? deliver(context, TSubcommand::Menu, chosen) : status;
}

namespace {

// The viewer on its own screen; `show` is the toolkit call that shows the text.
template <class TShow>
int showInViewer(CCommandContext& context, TShow&& show)
{
    if (!TakeDialogTerminal(context, TSubcommand::View)) {
        return ES_Failed;
    }
    {
        CDialogScreen screen(context.UseAlternateScreen);
        show();
    }
    return DialogStatus(TSubcommand::View, InputEnded());
}

} // namespace

int RunView(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    // Typed text would be awaited without a word: on a terminal, '-' says that is meant.
    if (arguments.ViewPath.empty() && isatty(STDIN_FILENO)) {
        ReportProblem(UsageErrorLine(TSubcommand::View, "needs FILE, or '-' for text typed on the terminal"));
        return ES_UsageError;
    }
    const bool fromStandardInput = arguments.ViewPath.empty() || arguments.ViewPath == "-";
    const char* shownPath = fromStandardInput ? "-" : arguments.ViewPath.c_str();
    const CUnicodeString caption =
        safeArgument(arguments.Caption.empty() && !fromStandardInput ? arguments.ViewPath : arguments.Caption);
    if (!fromStandardInput) {
        // A regular file: its lines are read as the pages need them.
        CFileLineSource lines;
        const int error = lines.Open(shownPath);
        if (error == 0) {
            return showInViewer(context, [&] { ConsoleTools::ShowScrolledLines(caption, lines); });
        }
        if (error != ENOTSUP) {
            ReportProblem(ProblemLine(TSubcommand::None, DescribeReadError(shownPath, error)));
            return ES_FileError;
        }
    }
    // Standard input, a pipe or a device: read to the end, before the
    // terminal takes descriptor 0, then show the whole text.
    const CFileContents contents = fromStandardInput ? ReadToEnd(STDIN_FILENO) : ReadWholeFile(shownPath);
    if (contents.Error != 0) {
        ReportProblem(ProblemLine(TSubcommand::None, DescribeReadError(shownPath, contents.Error)));
        return ES_FileError;
    }
    const CUnicodeString text = DecodeSafeText(contents.Bytes.Ptr(), contents.Bytes.Length());
    return showInViewer(context, [&] { ConsoleTools::ShowScrolledText(caption, text); });
}

int RunInput(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    // Without a terminal to read from, the line comes from standard input.
    std::string noTerminal;
    takeTerminal(context, noTerminal);
    // Only someone at a terminal reads the prompt, as with the shell's `read -p`.
    if (context.Terminal.KeysFromTerminal() && context.Terminal.ScreenOnTerminal()) {
        ConsoleTools::Write(safeArgument(arguments.Text), false);
    }
    // The line is read from the descriptor, not the stream: the prompt must be out first.
    FlushScreen();
    const CLineRead read = ReadLine(STDIN_FILENO, arguments.MaxCharacters);
    const int status = DialogStatus(TSubcommand::Input, read.Ended || read.Error != 0);
    if (read.Error != 0 && status == ES_Declined) {
        ReportProblem(ProblemLine(TSubcommand::Input, std::string("cannot read the line: ") + std::strerror(read.Error)));
        return ES_Failed;
    }
    return status == ES_Done ? deliver(context, TSubcommand::Input, read.Line) : status;
}

int RunPause(CCommandContext& context)
{
    if (!TakeDialogTerminal(context, TSubcommand::Pause)) {
        return ES_Failed;
    }
    {
        CDialogScreen screen(context.UseAlternateScreen);
        if (screen.OnAlternateScreen()) {
            ConsoleTools::MoveConsoleCursor(0, 0);  // the message at the top of the blank screen
        }
        CRedrawnMessageHandler handler;
        Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
        Kestrum::ShowMessage(safeArgument(context.Arguments.Text).Ptr());
    }
    return DialogStatus(TSubcommand::Pause, InputEnded());
}

} // namespace Command
} // namespace Torvane
