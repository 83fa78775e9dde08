/*
 * Gives the subcommands their common steps around a dialog: collecting entries, taking the
 * terminal, decoding arguments and delivering the result. Entries are collected before the
 * terminal is taken, because standard input may hold the items and its descriptor is then needed
 * for the keys. Failures are reported here or handed back as a text, and the caller turns them
 * into an exit status.
 */
#include "commands/CommandSupport.h"

#include "commands/Commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "sources/FileContents.h"
#include "sources/ItemsEntries.h"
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

// The items into `entries`, standard input's ("-", what the script piped in,
// read before the terminal takes descriptor 0 for the keys) or a file's: a
// regular file mapped, anything else read to its end. 0 or an errno value.
int takeItems(const std::string& path, CItemsEntries& entries)
{
    const bool fromInput = path == "-";
    const int descriptor = fromInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // The value of errno is returned at once, before another call can change it.
        return errno;
    }
    int error = 0;
    // Mapping is tried first; where it is refused, as for a pipe, the same descriptor is read to
    // its end instead.
    if (!entries.MapItemsFile(descriptor)) {
        CFileContents contents = ReadToEnd(descriptor);
        error = contents.Error;
        if (error == 0 && !entries.AdoptItemsFile(std::move(contents.Bytes))) {
            // A refusal by AdoptItemsFile brings no errno value of its own, so EFBIG is given for
            // the caller to describe.
            error = EFBIG;
        }
    }
    // Only a descriptor opened here is closed; standard input belongs to the process.
    if (!fromInput) {
        close(descriptor);
    }
    return error;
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
    // This comes after the attempt to attach, because the output is prepared for the terminal as
    // that attempt left it.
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
    // Decoding comes first, so the backslash pairs are looked for among characters and not among
    // raw bytes.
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
    // The script's number is passed twice: Original turns it into the descriptor to write to, and
    // the number itself goes along as it was named.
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
    // An empty array is a valid result: RunChecklist delivers one when nothing was ticked.
    return WriteResultLines(context.Terminal.Original(named), named, lines, subcommand) ? ES_Done : ES_Failed;
}

bool HiddenResultWouldShow(const CCommandContext& context, TSubcommand subcommand, const std::string& example)
{
    // isatty also returns 0 for a descriptor that is not open, so false here does not promise that
    // the result can be written.
    if (!isatty(context.Arguments.OutputDescriptor)) {
        return false;
    }
    ReportProblem(UsageErrorLine(subcommand,
        Filled(_("the password would be shown on the terminal: send the result to a pipe or a file, as with {1}"),
            {example})));
    return true;
}

bool CollectEntries(const CArguments& arguments, TSubcommand subcommand, CItemsEntries& entries, int& status)
{
    if (!arguments.ItemsPath.empty()) {
        const int error = takeItems(arguments.ItemsPath, entries);
        if (error != 0) {
            const std::string problem = DescribeReadError(arguments.ItemsPath.c_str(), error);
            ReportProblem(ProblemLine(subcommand, problem));
            status = ES_FileError;
            return false;
        }
    }
    // The loop variable has to be a reference: the entries refer to these strings, and a copy
    // would be gone after each turn. For the same reason the arguments must outlive the entries.
    for (const auto& pair : arguments.KeyTextPairs) {
        entries.AddArgumentEntry(pair.first, pair.second);
    }
    // The test waits until both sources are in, so an items file of comments alone is accepted if
    // a pair adds an entry to choose.
    if (!ConsoleTools::HasActiveEntry(entries)) {
        ReportProblem(UsageErrorLine(subcommand, entries.Count() == 0
                ? _("no entry to choose: there are no entries")
                : _("no entry to choose: every entry is a comment or a separator")));
        status = ES_UsageError;
        return false;
    }
    // On success status is not written, so the caller's starting value stands.
    return true;
}

bool TakeDialogTerminal(CCommandContext& context, TSubcommand subcommand)
{
    std::string problem;
    if (TakeTerminal(context, problem)) {
        return true;
    }
    // The reason is reported here, so callers only have to return ES_Failed and should not print
    // it again.
    ReportProblem(ProblemLine(subcommand, problem));
    return false;
}

} // namespace Command
} // namespace Torvane
