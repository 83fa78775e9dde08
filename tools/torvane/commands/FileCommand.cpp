// `torvane file`: a file or a directory picked among a directory's entries
// (Torvane/TaskDialogs.h); the absolute path is written as its bytes are.

#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <string>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "sources/KeptBytes.h"
#include "sources/LocaleCharset.h"
#include "sources/FileContents.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {

namespace {

// The numbered entries on lines (PlainDialogs.h), as the picker walks them.
int pickPlainFile(CCommandContext& context, const char* start)
{
    // A relative start cannot reach this point: RunFile passes the path realpath resolved, and
    // error lines below name that same path.
    const CArguments& arguments = context.Arguments;
    if (!TakePlainTerminal(context, TSubcommand::File, true)) {
        return ES_Failed;
    }
    // AskPlainFile takes this variable to hand back the error number; it is read only when the
    // status is DS_Failed.
    int error = 0;
    const CPlainAnswer picked = AskPlainFile(start, arguments.ChooseDirectories, arguments.ShowHidden,
        SafeArgument(arguments.Caption), arguments.TimeoutMilliseconds, error);
    if (picked.Status == ConsoleTools::DS_Failed) {
        ReportProblem(ProblemLine(TSubcommand::File, DescribeReadError(start, error)));
        return ES_FileError;
    }
    // Only ES_Done writes a path. Any other ending returns its status with nothing delivered, so a
    // script never reads a half-made answer.
    const int status = DialogExitStatus(TSubcommand::File, picked.Status);
    return status == ES_Done ? DeliverBytes(context, TSubcommand::File, EncodeKeepingBytes(picked.Text)) : status;
}

} // namespace

// Runs the picker from a resolved start directory and delivers the chosen path. The plain and the
// full-screen way share the same start and the same statuses: ES_FileError for a directory that
// cannot be read, ES_Failed when the terminal cannot be taken.
int RunFile(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    const std::string given = arguments.StartDirectory.empty() ? std::string(".") : arguments.StartDirectory;
    char resolved[PATH_MAX];
    // Resolving comes before the terminal is taken, so a start that does not exist is reported
    // with the screen untouched. The resolved path also stays right whatever the working directory
    // is, which "." would not.
    if (realpath(given.c_str(), resolved) == nullptr) {
        ReportProblem(ProblemLine(TSubcommand::File, DescribeReadError(given.c_str(), errno)));
        return ES_FileError;
    }
    if (context.Plain) {
        return pickPlainFile(context, resolved);
    }
    if (!TakeDialogTerminal(context, TSubcommand::File)) {
        return ES_Failed;
    }
    ConsoleTools::CFilePickerOptions options;
    options.StartDirectory = Kestrum::CString(resolved);
    options.ChooseDirectories = arguments.ChooseDirectories;
    options.ShowHidden = arguments.ShowHidden;
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    options.NameCharset = LocaleCharset();
    // Declared outside the block because the result must outlive the full-screen session; the
    // session has to end first, so that messages and the path are not written onto its screen.
    ConsoleTools::CFilePickerResult picked;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        picked = ConsoleTools::ShowFilePicker(SafeArgument(arguments.Caption), options);
    }
    if (picked.Status == ConsoleTools::DS_Failed) {
        ReportProblem(ProblemLine(TSubcommand::File, DescribeReadError(resolved, picked.Error)));
        return ES_FileError;
    }
    const int status = DialogExitStatus(TSubcommand::File, picked.Status);
    // Built from pointer and length, so the name's bytes go out unchanged, with no trip through a
    // character set.
    return status == ES_Done
        ? DeliverBytes(context, TSubcommand::File,
              std::string(picked.Path.Ptr(), static_cast<std::size_t>(picked.Path.Length())))
        : status;
}

} // namespace Command
} // namespace Torvane
