#include "commands/CommandSupport.h"

#include "commands/Commands.h"

#include <unistd.h>

#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "sources/FileContents.h"
#include "sources/ItemsFile.h"
#include "sources/KeptBytes.h"
#include "sources/SafeText.h"
#include "terminal/StandardStreams.h"
#include "terminal/TerminalChanges.h"
#include "terminal/TerminalGuard.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

// Standard input: what the script piped in, read before the terminal takes
// descriptor 0 for the keys.
CFileContents readItems(const std::string& path)
{
    return path == "-" ? ReadToEnd(STDIN_FILENO) : ReadWholeFile(path.c_str());
}

// The guard and the resize, stop and continue handlers installed, and the
// output buffered for whatever terminal there is.
void prepareGuardAndStreams()
{
    InstallTerminalGuard();
    InstallTerminalChangeHandlers();
    PrepareStandardStreams();
}

} // namespace

bool TakeTerminal(CCommandContext& context, std::string& problem)
{
    const bool attached = context.Terminal.Attach(problem);
    prepareGuardAndStreams();
    return attached;
}

bool TakeScreen(CCommandContext& context, std::string& problem)
{
    const bool attached = context.Terminal.AttachScreen(problem);
    prepareGuardAndStreams();
    return attached;
}

CUnicodeString SafeArgument(const std::string& argument)
{
    return DecodeSafeText(argument.data(), static_cast<int>(argument.size()));
}

CUnicodeString TextArgument(const std::string& argument)
{
    const CUnicodeString decoded = DecodedArgument(argument);
    return DecodeItemText(decoded.Ptr(), decoded.Length());
}

CUnicodeString DecodedArgument(const std::string& argument)
{
    return DecodeKeepingBytes(argument.data(), argument.size());
}

int Deliver(const CCommandContext& context, TSubcommand subcommand, const CUnicodeString& result)
{
    const int named = context.Arguments.OutputDescriptor;
    return WriteResult(context.Terminal.Original(named), named, result, subcommand) ? ES_Done : ES_Failed;
}

int DeliverBytes(const CCommandContext& context, TSubcommand subcommand, const std::string& bytes)
{
    const int named = context.Arguments.OutputDescriptor;
    return WriteResultBytes(context.Terminal.Original(named), named, bytes + "\n", subcommand) ? ES_Done : ES_Failed;
}

int DeliverLines(const CCommandContext& context, TSubcommand subcommand, const CArray<CUnicodeString>& lines)
{
    const int named = context.Arguments.OutputDescriptor;
    return WriteResultLines(context.Terminal.Original(named), named, lines, subcommand) ? ES_Done : ES_Failed;
}

bool HiddenResultWouldShow(const CCommandContext& context, TSubcommand subcommand, const std::string& example)
{
    if (!isatty(context.Arguments.OutputDescriptor)) {
        return false;
    }
    ReportProblem(UsageErrorLine(subcommand,
        "the password would be shown on the terminal: send the result to a pipe or a file, as with " + example));
    return true;
}

bool CollectEntries(const CArguments& arguments, TSubcommand subcommand, CArray<CMenuItem>& entries, int& status)
{
    if (!arguments.ItemsPath.empty()) {
        const CFileContents contents = readItems(arguments.ItemsPath);
        if (contents.Error != 0) {
            const std::string problem = DescribeReadError(arguments.ItemsPath.c_str(), contents.Error);
            ReportProblem(ProblemLine(subcommand, problem));
            status = ES_FileError;
            return false;
        }
        AppendMenuItemsFromUtf8(contents.Bytes.Ptr(), contents.Bytes.Length(), entries);
    }
    for (const auto& pair : arguments.KeyTextPairs) {
        CMenuItem entry;
        entry.Key = DecodedArgument(pair.first);
        const CUnicodeString text = DecodedArgument(pair.second);
        entry.Text = DecodeItemText(text.Ptr(), text.Length());
        entries.Add(entry);
    }
    if (!ConsoleTools::HasActiveEntry(entries)) {
        ReportProblem(UsageErrorLine(subcommand, entries.IsEmpty()
                ? "no entry to choose: there are no entries"
                : "no entry to choose: every entry is a comment or a separator"));
        status = ES_UsageError;
        return false;
    }
    return true;
}

bool TakeDialogTerminal(CCommandContext& context, TSubcommand subcommand)
{
    std::string problem;
    if (TakeTerminal(context, problem)) {
        return true;
    }
    ReportProblem(ProblemLine(subcommand, problem));
    return false;
}

} // namespace Command
} // namespace Torvane
