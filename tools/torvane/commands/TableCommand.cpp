// `torvane table`: rows of CSV in columns (Torvane/TaskDialogs.h), read from
// standard input or a file as the screen needs them; the chosen row is
// written as it was read.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "sources/CsvTableRows.h"
#include "sources/FileContents.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/TaskDialogs.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {
namespace {

// The table's file, closed on every way out; standard input when no path is given.
class CTableSource {
public:
    ~CTableSource()
    {
        if (opened >= 0) {
            close(opened);
        }
    }
    // A failed open leaves `opened` at -1 and errno as open() set it, which RunTable reads at once
    // for its message.
    bool Open(const std::string& path)
    {
        opened = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return opened >= 0;
    }
    // Without an opened file this is the caller's standard input, asked of the terminal object
    // because descriptor 0 itself may serve the keys once the terminal is taken.
    int Descriptor(const CCommandContext& context) const
    {
        return opened >= 0 ? opened : context.Terminal.Original(STDIN_FILENO);
    }

private:
    int opened = -1;
};

// Names given on the command line win over the file's first row. That row is still left out of the
// data when HeaderRow is set, since the rows object was told of it separately. With neither, the
// header is empty.
Kestrum::CArray<Kestrum::CUnicodeString> headerOf(const CArguments& arguments, CCsvTableRows& rows)
{
    if (arguments.ColumnNames.empty()) {
        return arguments.HeaderRow ? rows.Header() : Kestrum::CArray<Kestrum::CUnicodeString>();
    }
    Kestrum::CArray<Kestrum::CUnicodeString> names;
    for (const std::string& name : arguments.ColumnNames) {
        names.Add(SafeArgument(name));
    }
    return names;
}

// Serves read errors and an unclosed quote alike: the rows object holds the message, and both end
// in ES_FileError.
int tableProblem(const CCsvTableRows& rows)
{
    ReportProblem(ProblemLine(TSubcommand::Table, rows.Problem()));
    return ES_FileError;
}

} // namespace

// Checks the source first, then takes the terminal, then reads the first rows, so that problems
// found by then are reported without a table on the screen.
int RunTable(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    CTableSource source;
    if (!arguments.TablePath.empty() && !source.Open(arguments.TablePath)) {
        ReportProblem(ProblemLine(TSubcommand::Table, DescribeReadError(arguments.TablePath.c_str(), errno)));
        return ES_FileError;
    }
    if (arguments.TablePath.empty() && isatty(STDIN_FILENO)) {
        ReportProblem(UsageErrorLine(TSubcommand::Table, _("no rows: give --file FILE, or pipe the CSV in")));
        return ES_UsageError;
    }
    if (!TakeDialogTerminal(context, TSubcommand::Table)) {
        return ES_Failed;
    }
    // Keeps the bare descriptor, which `source` closes; `source` is declared earlier and so
    // outlives the rows.
    CCsvTableRows rows(source.Descriptor(context), arguments.Separator, arguments.HeaderRow);
    ConsoleTools::CTableOptions options;
    options.Header = headerOf(arguments, rows);
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    rows.Reach(256);  // a short table read whole: an open quote is told before anything shows
    if (rows.Failed()) {
        return tableProblem(rows);
    }
    // `row` counts only when the answer is ES_Done; a file error gets its message from the rows,
    // and other statuses pass through unchanged.
    if (context.Plain) {
        int row = 0;
        const int plain = RunPlainTable(context, rows, row);
        if (plain == ES_FileError) {
            return tableProblem(rows);
        }
        return plain == ES_Done ? DeliverBytes(context, TSubcommand::Table, rows.RowAsRead(row)) : plain;
    }
    ConsoleTools::CTableResult chosen;
    {
        // The block ends the full-screen session before a problem is reported or the chosen row is
        // written.
        CFullScreenSession screen(context.UseAlternateScreen);
        chosen = ConsoleTools::ShowTable(Kestrum::CUnicodeString(), rows, options);
    }
    if (chosen.Status == ConsoleTools::DS_Failed) {
        return tableProblem(rows);
    }
    const int status = DialogExitStatus(TSubcommand::Table, chosen.Status);
    return status == ES_Done ? DeliverBytes(context, TSubcommand::Table, rows.RowAsRead(chosen.Row)) : status;
}

} // namespace Command
} // namespace Torvane
