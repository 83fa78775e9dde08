// `torvane spin`: a command run with a spinner and, when asked, its last
// lines of output (Torvane/TaskDialogs.h); without a terminal it simply runs,
// its output passed through. The exit status is the command's.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "terminal/FullScreenSession.h"
#include "terminal/ScreenOutput.h"
#include "terminal/TerminalGuard.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {
namespace {

// The statuses a shell gives a command it cannot run.
constexpr int NotFoundStatus = 127;
constexpr int NotRunnableStatus = 126;

extern "C" void passInterruptOn(int)
{
    ConsoleTools::InterruptRunningCommand();
}

// SIGINT, from the terminal or from elsewhere, goes to the command while it runs.
class CInterruptPassedOn {
public:
    CInterruptPassedOn() { DivertInterrupt(passInterruptOn); }
    ~CInterruptPassedOn() { GuardInterruptAgain(); }
    CInterruptPassedOn(const CInterruptPassedOn&) = delete;
    CInterruptPassedOn& operator=(const CInterruptPassedOn&) = delete;
};

// The log file, closed on every way out.
class CLogFile {
public:
    ~CLogFile()
    {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    bool Open(const std::string& path)
    {
        descriptor = path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return path.empty() || descriptor >= 0;
    }
    int Descriptor() const { return descriptor; }

private:
    int descriptor = -1;
};

ConsoleTools::CRunCommandOptions runOptions(const CCommandContext& context, int log)
{
    ConsoleTools::CRunCommandOptions options;
    for (const std::string& word : context.Arguments.CommandWords) {
        options.Command.Add(Kestrum::CString(word.data(), static_cast<int>(word.size())));
    }
    options.ShowOutput = context.Arguments.ShowOutput;
    options.LogDescriptor = log;
    // The script's standard input, never the terminal's keys.
    const int input = context.Terminal.Original(STDIN_FILENO);
    options.InputDescriptor = isatty(input) ? -1 : input;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    return options;
}

// The caption: the one given, else the command line as typed.
Kestrum::CUnicodeString captionOf(const CArguments& arguments)
{
    if (!arguments.Caption.empty()) {
        return SafeArgument(arguments.Caption);
    }
    std::string line;
    for (const std::string& word : arguments.CommandWords) {
        line += (line.empty() ? "" : " ") + word;
    }
    return SafeArgument(line);
}

int statusOf(const CArguments& arguments, const ConsoleTools::CRunCommandResult& ran)
{
    if (ran.Status == ConsoleTools::DS_Failed) {
        ReportProblem(ProblemLine(TSubcommand::Spin,
            Filled(_("cannot run {1}: {2}"), {QuotedInProblem(arguments.CommandWords[0]), std::strerror(ran.Error)})));
        return ran.Error == ENOENT ? NotFoundStatus : NotRunnableStatus;
    }
    if (ran.LogError != 0) {
        ReportProblem(ProblemLine(TSubcommand::Spin,
            Filled(_("cannot write the log {1}: {2}"), {QuotedInProblem(arguments.LogPath), std::strerror(ran.LogError)})));
    }
    return ran.ExitStatus;
}

} // namespace

int RunSpin(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    CLogFile log;
    if (!log.Open(arguments.LogPath)) {
        ReportProblem(ProblemLine(TSubcommand::Spin,
            Filled(_("cannot open the log {1}: {2}"), {QuotedInProblem(arguments.LogPath), std::strerror(errno)})));
        return ES_FileError;
    }
    std::string noTerminal;
    const bool onTerminal = TakeTerminal(context, noTerminal) && context.Terminal.KeysFromTerminal()
        && context.Terminal.ScreenOnTerminal();
    const ConsoleTools::CRunCommandOptions options = runOptions(context, log.Descriptor());
    ConsoleTools::CRunCommandResult ran;
    if (onTerminal && context.Plain) {
        // No spinner on a plain terminal: the caption on a line, then the command's own output.
        SilenceTerminalGuard();
        WritePlain(captionOf(arguments) + L"\n");
        FlushScreen();
    }
    if (!onTerminal || context.Plain) {
        CInterruptPassedOn interrupts;
        ran = ConsoleTools::RunCommandPassingOutput(options);
        return statusOf(arguments, ran);
    }
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        CInterruptPassedOn interrupts;
        ran = ConsoleTools::RunCommandDialog(captionOf(arguments), options);
    }
    std::string problem;
    if (ScreenWriteFailed(problem)) {
        ReportProblem(ProblemLine(TSubcommand::Spin, problem));
    }
    return statusOf(arguments, ran);
}

} // namespace Command
} // namespace Torvane
