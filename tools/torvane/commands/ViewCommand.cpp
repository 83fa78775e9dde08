// `torvane view`: a file or a pipe in the toolkit's viewer (Torvane/ScrolledLines.h).
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "sources/FileContents.h"
#include "sources/FileLineSource.h"
#include "sources/NamedFileSource.h"
#include "sources/SpooledInput.h"
#include "terminal/FullScreenSession.h"
#include "terminal/KeyReadModes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

using Kestrum::CUnicodeString;

namespace {

// The viewer on its own screen; `show` is the toolkit call that shows the text.
template <class TShow>
int showInViewer(CCommandContext& context, TShow&& show)
{
    if (!TakeDialogTerminal(context, TSubcommand::View)) {
        return ES_Failed;
    }
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        CKeyReadModes keyReads;
        show();
    }
    return DialogExitStatus(TSubcommand::View, StatusFromInput());
}

// Everything the viewer can do is on in the command.
ConsoleTools::CScrolledLinesOptions viewerOptions(const CCommandContext& context)
{
    ConsoleTools::CScrolledLinesOptions options;
    options.EscapeCloses = true;
    options.Search = true;
    options.Sideways = true;
    options.PositionFooter = true;
    options.Follow = context.Arguments.Follow;
    options.LessKeys = true;  // the fingers of less users
    options.PatternSearch = true;
    options.FileKeys = context.Arguments.ViewPaths.size() > 1;
    options.RawColors = context.Arguments.RawColors;
    options.WrapLines = !context.Arguments.Chop;  // as less: wrapped unless asked to cut
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    return options;
}

// A file shown as the pages need it; a read that failed while it was shown
// is reported once the viewer has closed.
int showFile(CCommandContext& context, const CUnicodeString& caption, CFileLineSource& lines, const char* shownPath)
{
    const ConsoleTools::CScrolledLinesOptions options = viewerOptions(context);
    const int status = showInViewer(context, [&] { ConsoleTools::ShowScrolledLines(caption, lines, options); });
    if (lines.Error() != 0 && status != ES_Failed) {
        ReportProblem(ProblemLine(TSubcommand::View, DescribeReadError(shownPath, lines.Error())));
        return ES_FileError;
    }
    return status;
}

// --follow-name: the file the name names, whichever that is as it goes.
int showFollowedByName(CCommandContext& context, const CUnicodeString& caption, const char* shownPath)
{
    CNamedFileSource lines;
    lines.KeepEscapes(context.Arguments.RawColors);
    const int error = lines.Open(shownPath);
    if (error != 0) {
        ReportProblem(ProblemLine(TSubcommand::View, DescribeReadError(shownPath, error)));
        return ES_FileError;
    }
    const ConsoleTools::CScrolledLinesOptions options = viewerOptions(context);
    const int status = showInViewer(context, [&] { ConsoleTools::ShowScrolledLines(caption, lines, options); });
    if (lines.Error() != 0 && status != ES_Failed) {
        ReportProblem(ProblemLine(TSubcommand::View, DescribeReadError(shownPath, lines.Error())));
        return ES_FileError;
    }
    return status;
}

int spoolProblem(const char* shownPath, const CSpooledLineSource& lines)
{
    ReportProblem(ProblemLine(TSubcommand::View, DescribeSpoolFailure(shownPath, lines)));
    return lines.Failure() == SF_CannotStore ? ES_Failed : ES_FileError;
}

// Several files, shown one at a time: ":n" and ":p" go to the next and the
// previous, "q" closes them all. Each caption names its file and its place.
int showFiles(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    const std::vector<std::string>& paths = arguments.ViewPaths;
    const ConsoleTools::CScrolledLinesOptions options = viewerOptions(context);
    std::string problem;
    int failed = ES_Done;
    const int status = showInViewer(context, [&] {
        std::size_t shown = 0;
        for (;;) {
            CFileLineSource lines;
            lines.KeepEscapes(arguments.RawColors);
            const int error = lines.OpenLazily(paths[shown].c_str());
            if (error != 0) {
                problem = DescribeReadError(paths[shown].c_str(), error);
                failed = ES_FileError;
                return;
            }
            const std::string place = " (" + std::to_string(shown + 1) + "/" + std::to_string(paths.size()) + ")";
            const CUnicodeString caption = (!arguments.Caption.empty() ? TextArgument(arguments.Caption)
                                                                       : SafeArgument(paths[shown]))
                + CUnicodeString(DecodedArgument(place));
            const ConsoleTools::TScrolledLinesEnd ended = ConsoleTools::ShowScrolledLinesOf(caption, lines, options);
            if (lines.Error() != 0) {
                problem = DescribeReadError(paths[shown].c_str(), lines.Error());
                failed = ES_FileError;
                return;
            }
            if (ended == ConsoleTools::SL_NextSource && shown + 1 < paths.size()) {
                ++shown;
            } else if (ended == ConsoleTools::SL_PreviousSource && shown > 0) {
                --shown;
            } else if (ended == ConsoleTools::SL_Closed) {
                return;
            }
        }
    });
    if (failed != ES_Done && status != ES_Failed) {
        ReportProblem(ProblemLine(TSubcommand::View, problem));
        return failed;
    }
    return status;
}

} // namespace

int RunView(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    if (arguments.ViewPaths.size() > 1) {
        return showFiles(context);
    }
    // Typed text would be awaited without a word: on a terminal, '-' says that is meant.
    if (arguments.ViewPath.empty() && isatty(STDIN_FILENO)) {
        ReportProblem(UsageErrorLine(TSubcommand::View, _("needs FILE, or '-' for text typed on the terminal")));
        return ES_UsageError;
    }
    if (context.Plain) {
        return RunPlainView(context);
    }
    const bool fromStandardInput = arguments.ViewPath.empty() || arguments.ViewPath == "-";
    const char* shownPath = fromStandardInput ? "-" : arguments.ViewPath.c_str();
    const CUnicodeString caption = !arguments.Caption.empty() ? TextArgument(arguments.Caption)
        : (fromStandardInput ? DialogText(_("standard input")) : SafeArgument(arguments.ViewPath));
    if (arguments.FollowName) {
        return showFollowedByName(context, caption, shownPath);
    }
    {
        // A regular file, named or on standard input: read in place as the pages need it.
        CFileLineSource lines;
        lines.KeepEscapes(arguments.RawColors);
        const int error = fromStandardInput ? lines.OpenLazily(STDIN_FILENO) : lines.OpenLazily(shownPath);
        if (error == 0) {
            return showFile(context, caption, lines, shownPath);
        }
        if (error != ENOTSUP && !fromStandardInput) {
            ReportProblem(ProblemLine(TSubcommand::View, DescribeReadError(shownPath, error)));
            return ES_FileError;
        }
    }
    // Standard input, a pipe or a device: copied to a temporary file as it
    // arrives, between keys. The spool reads its own copy of the descriptor,
    // so the terminal may take descriptor 0 for the keys.
    CSpooledLineSource lines;
    lines.KeepEscapes(arguments.RawColors);
    if (arguments.SpoolMaxBytes >= 0) {
        lines.SetSpoolLimit(static_cast<std::uint64_t>(arguments.SpoolMaxBytes));
    }
    const bool opened =
        fromStandardInput ? lines.Open(STDIN_FILENO, SpoolFolder()) : lines.OpenPath(shownPath, SpoolFolder());
    // One step before the screen is taken: an input that cannot be read at all
    // (a directory) is a problem to report, not an empty text to show.
    if (!opened || lines.LearnMore() == ConsoleTools::LS_Failed) {
        return spoolProblem(shownPath, lines);
    }
    const ConsoleTools::CScrolledLinesOptions options = viewerOptions(context);
    const int status = showInViewer(context, [&] { ConsoleTools::ShowScrolledLines(caption, lines, options); });
    if (lines.Failure() != SF_None && status != ES_Failed) {
        return spoolProblem(shownPath, lines);
    }
    return status;
}

} // namespace Command
} // namespace Torvane
