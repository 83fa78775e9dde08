// torvane: the toolkit's dialogs for shell scripts.

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/EnvironmentSwitch.h"
#include "cli/EscapeDelay.h"
#include "cli/ExitStatus.h"
#include "cli/HelpTexts.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "cli/ThemeChoice.h"
#include "commands/Commands.h"
#include "commands/Demo.h"
#include "commands/PeerCommand.h"
#include "commands/PlainDialogs.h"
#include "terminal/FullScreenSession.h"
#include "Kestrum/Message.h"
#include "sources/LocaleCharset.h"
#include "terminal/StandardDescriptors.h"
#include "terminal/TerminalRouting.h"

#ifndef TORVANE_VERSION
// Used when the build sets no version; `--version` then prints "torvane unknown".
#define TORVANE_VERSION "unknown"
#endif

namespace {

using namespace Torvane::Command;

// Scripts that want the dialog's last screen to stay set it once for all.
bool alternateScreenTurnedOff(const CArguments& arguments)
{
    // The option is tested first, so the variable is looked up only when the option is absent.
    return arguments.NoAlternateScreen || SwitchedOnInEnvironment("TORVANE_NO_ALTERNATE_SCREEN");
}

int runSubcommand(CCommandContext& context)
{
    switch (context.Arguments.Subcommand) {
    case TSubcommand::Menu:
        return RunMenu(context);
    case TSubcommand::View:
        return RunView(context);
    case TSubcommand::Input:
        return RunInput(context);
    case TSubcommand::Pause:
        return RunPause(context);
    case TSubcommand::Demo:
        return RunDemo(context);
    case TSubcommand::YesNo:
        return RunYesNo(context);
    case TSubcommand::Checklist:
        return RunChecklist(context);
    case TSubcommand::Gauge:
        return RunGauge(context);
    case TSubcommand::Message:
        return RunMessage(context);
    case TSubcommand::Info:
        return RunInfo(context);
    case TSubcommand::Form:
        return RunForm(context);
    case TSubcommand::Write:
        return RunWrite(context);
    case TSubcommand::Spin:
        return RunSpin(context);
    case TSubcommand::Table:
        return RunTable(context);
    case TSubcommand::File:
        return RunFile(context);
    case TSubcommand::Filter:
        return RunFilter(context);
    case TSubcommand::None:
    case TSubcommand::Whiptail:  // run before the program's own command line is read
    case TSubcommand::Dialog:
        break;
    }
    return ES_UsageError;
}

// The front ends that speak another program's command line: `torvane
// whiptail ...`, or torvane run through a link named whiptail.
int runPeer(TSubcommand peer, const std::vector<std::string>& words, const CColorOptions& colors = CColorOptions(),
    bool plain = false)
{
    // The environment's colours and the theme file hold here too.
    Torvane::ConsoleTools::CTheme theme;
    std::string problem;
    if (!ChooseTheme(colors, theme, problem)) {
        ReportProblem(std::string(peer == TSubcommand::Whiptail ? "whiptail" : "dialog") + ": " + problem);
        return ES_UsageError;
    }
    const Torvane::ConsoleTools::CThemeScope themeInEffect(theme);
    CFullScreenSession::AllowMouseReporting(!SwitchedOnInEnvironment("TORVANE_NO_MOUSE"));
    switch (peer) {
    case TSubcommand::Whiptail:
        return RunWhiptail(words, TORVANE_VERSION, plain);
    case TSubcommand::Dialog:
        return RunDialog(words, TORVANE_VERSION, plain);
    default:
        return ES_UsageError;
    }
}

// The colour options and --plain before a front end's name ("torvane
// --no-color whiptail ..."): the program options that such a command line
// can have. Gives the index of the first word after them.
std::size_t takeLeadingProgramOptions(const std::vector<std::string>& words, CColorOptions& colors, bool& plain)
{
    std::size_t at = 0;
    while (at < words.size()) {
        if (words[at] == "--plain") {
            plain = true;
            ++at;
        } else if (words[at] == "--no-color") {
            colors.NoColor = true;
            ++at;
        } else if (words[at] == "--theme" && at + 1 < words.size()) {
            colors.HasTheme = true;
            colors.Theme = words[at + 1];
            at += 2;
        } else if (words[at].compare(0, 8, "--theme=") == 0) {
            colors.HasTheme = true;
            colors.Theme = words[at].substr(8);
            ++at;
        } else {
            break;
        }
    }
    return at;
}

int run(const std::vector<std::string>& words)
{
    CColorOptions colors;
    bool plain = false;
    const std::size_t first = takeLeadingProgramOptions(words, colors, plain);
    if (first < words.size() && PeerProgramNamed(words[first].c_str()) != TSubcommand::None
        && words[first].find('/') == std::string::npos) {
        return runPeer(PeerProgramNamed(words[first].c_str()),
            std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end()), colors,
            plain);
    }
    const CParsedArguments parsed = ParseArguments(words);
    if (!parsed.IsValid) {
        ReportProblem(parsed.Problem);
        return ES_UsageError;
    }
    const CArguments& arguments = parsed.Arguments;
    if (arguments.Help) {
        return WriteProgramText(HelpText(arguments.Subcommand), N_("cannot write the help: {1}")) ? ES_Done : ES_Failed;
    }
    if (arguments.Version) {
        return WriteProgramText(std::string("torvane ") + TORVANE_VERSION + "\n", N_("cannot write the version: {1}")) ? ES_Done : ES_Failed;
    }
    int escapeDelay = 0;
    std::string problem;
    if (UsesEscapeDelay(arguments.Subcommand) && !EscapeDelayFromEnvironment(escapeDelay, problem)) {
        ReportProblem(UsageErrorLine(arguments.Subcommand, problem));
        return ES_UsageError;
    }
    const int resultDescriptor = arguments.OutputDescriptor;
    if (!IsOpenDescriptor(resultDescriptor)) {
        ReportProblem(UsageErrorLine(arguments.Subcommand,
            Filled(_("--output-fd {1} is not an open descriptor"), {std::to_string(resultDescriptor)})));
        return ES_UsageError;
    }
    if (!IsWritableDescriptor(resultDescriptor, problem)) {
        ReportProblem(ProblemLine(arguments.Subcommand, problem));
        return ES_Failed;
    }
    Torvane::ConsoleTools::CTheme theme;
    if (!ChooseTheme(CColorOptions{arguments.NoColor, arguments.HasTheme, arguments.Theme}, theme, problem)) {
        ReportProblem(UsageErrorLine(arguments.Subcommand, problem));
        return ES_UsageError;
    }
    const Torvane::ConsoleTools::CThemeScope themeInEffect(theme);
    CFullScreenSession::AllowMouseReporting(!arguments.NoMouse && !SwitchedOnInEnvironment("TORVANE_NO_MOUSE"));
    CTerminalRouting terminal;
    CCommandContext context{arguments, terminal, !alternateScreenTurnedOff(arguments), escapeDelay,
        PlainTerminalWanted(arguments.Plain, std::getenv("TERM"))};
    return runSubcommand(context);
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is opened: a closed 0, 1 or 2 must not be taken by a file.
    OpenNullOnClosedStandardDescriptors();
    // The dialogs' own texts in the user's language; only the messages' category,
    // so that numbers and character classes stay as the command parses them.
    std::setlocale(LC_MESSAGES, "");
    Kestrum::SetMessageCatalogDirectory(std::getenv("TORVANE_LOCALEDIR"));
    // The system's reasons (strerror) as UTF-8 too, like every text of a
    // problem line, which goes out in the locale's character set.
    bind_textdomain_codeset("libc", "UTF-8");
    ChooseLocaleCharset();
    try {
        const std::vector<std::string> words(argv + 1, argv + argc);
        const TSubcommand peer = PeerProgramNamed(argc > 0 ? argv[0] : nullptr);
        return peer != TSubcommand::None ? runPeer(peer, words) : run(words);
    } catch (const std::exception& failure) {
        // Out of memory, or a broken invariant of the toolkit: the dialog's
        // screen has already put the terminal back on the way here.
        ReportProblem(ProblemLine(TSubcommand::None, failure.what()));
        return ES_Failed;
    }
}
