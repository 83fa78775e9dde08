// torvane dialog: dialog's command line, results, exit statuses and DIALOG_*
// variables on the toolkit's boxes.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cli/DialogArguments.h"
#include "cli/DialogOutcome.h"
#include "cli/HelpTexts.h"
#include "cli/PeerNumbers.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "commands/PeerBoxes.h"
#include "commands/PeerCommand.h"
#include "commands/PlainDialogs.h"
#include "Kestrum/String.h"
#include "sources/FileContents.h"
#include "sources/KeptBytes.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CBoxResult;
using ConsoleTools::CBackgroundWindows;

namespace {

// A status as dialog's manual lists it, or as DIALOG_NAME changes it.
int statusNamed(const char* variable, int own)
{
    const char* value = std::getenv(variable);
    int number = 0;
    return value != nullptr && ParsePeerNumber(value, number) ? (number & 0xff) : own;
}

int errorStatus()
{
    return statusNamed("DIALOG_ERROR", DialogErrorStatus);
}

int statusOf(const CPeerBox& box, const CPeerOptions& options, const CBoxResult& result)
{
    switch (result.End) {
    case ConsoleTools::BE_Ok:
        return statusNamed("DIALOG_OK", 0);
    case ConsoleTools::BE_Cancel:
        return statusNamed("DIALOG_CANCEL", 1);
    case ConsoleTools::BE_Help:
        // dialog reports item help as help unless DIALOG_ITEM_HELP asks for its own status.
        return options.ItemHelp && std::getenv("DIALOG_ITEM_HELP") != nullptr ? statusNamed("DIALOG_ITEM_HELP", 4)
                                                                              : statusNamed("DIALOG_HELP", 2);
    case ConsoleTools::BE_Extra:
        return statusNamed("DIALOG_EXTRA", 3);
    case ConsoleTools::BE_Escape:
        return statusNamed("DIALOG_ESC", DialogErrorStatus);
    case ConsoleTools::BE_TimedOut:
        // A pause that runs out ends as OK; another box's timeout is a timeout,
        // reported as DIALOG_TIMEOUT says, else as Escape.
        if (box.Box == TPeerBox::Pause) {
            return statusNamed("DIALOG_OK", 0);
        }
        return std::getenv("DIALOG_TIMEOUT") != nullptr ? statusNamed("DIALOG_TIMEOUT", 5)
                                                        : statusNamed("DIALOG_ESC", DialogErrorStatus);
    case ConsoleTools::BE_InputEnded:
        DialogExitStatus(TSubcommand::Dialog, ConsoleTools::DS_InputEnded);  // a hang-up ends as SIGHUP
        return errorStatus();
    default:
        return errorStatus();
    }
}

std::string utf8(const Kestrum::CUnicodeString& text)
{
    const Kestrum::CString bytes(text, Kestrum::CP_UTF8);
    return std::string(bytes.Ptr(), static_cast<std::size_t>(bytes.Length()));
}

// A checklist's tag as dialog writes it among others: quoted where a shell
// would split or unquote it, in double quotes or (--single-quoted) single ones.
std::string quotedTag(const std::string& tag, bool singleQuoted)
{
    const char quote = singleQuoted ? '\'' : '"';
    const std::string special = singleQuoted ? std::string(" \t\n'\"\\") : std::string(" \t\n\"\\");
    if (tag.find_first_of(special) == std::string::npos && !tag.empty()) {
        return tag;
    }
    std::string quoted(1, quote);
    for (const char character : tag) {
        if (character == quote || character == '\\') {
            quoted += '\\';
        }
        quoted += character;
    }
    return quoted + quote;
}

// The help given with the entry of `tag`.
std::string helpOf(const CPeerBox& box, const std::string& tag)
{
    for (const CPeerItem& item : box.Items) {
        if (item.Tag == tag) {
            return item.Help;
        }
    }
    return tag;
}

// What one box gives to the output: the tag, the tags, the line; "HELP tag"
// for a list's help button.
std::string resultBytes(const CPeerBox& box, const CPeerOptions& options, const CBoxResult& result)
{
    const bool list = box.Box == TPeerBox::Menu || box.Box == TPeerBox::Checklist || box.Box == TPeerBox::RadioList
        || box.Box == TPeerBox::TreeView || box.Box == TPeerBox::BuildList || box.Box == TPeerBox::InputMenu;
    const bool path = box.Box == TPeerBox::FileSelect || box.Box == TPeerBox::DirectorySelect;
    if (result.End == ConsoleTools::BE_Help && path) {
        return EncodeKeepingBytes(result.Text);  // the path as it stands, without "HELP"
    }
    if (result.End == ConsoleTools::BE_Help) {
        // With --item-help the entry's help stands for it.
        return list ? "HELP " + (options.ItemHelp ? helpOf(box, utf8(result.Text)) : utf8(result.Text)) : std::string();
    }
    if (result.End == ConsoleTools::BE_Extra && box.Box == TPeerBox::InputMenu) {
        return "RENAMED " + utf8(result.Text) + " " + (result.Keys.IsEmpty() ? std::string() : utf8(result.Keys[0]));
    }
    if (result.End != ConsoleTools::BE_Ok && result.End != ConsoleTools::BE_Extra) {
        return std::string();
    }
    switch (box.Box) {
    case TPeerBox::EditBox: {
        // As dialog gives it: the bytes as edited, ending with a line feed.
        const std::string bytes = EncodeKeepingBytes(result.Text);
        return bytes.empty() || bytes.back() != '\n' ? bytes + "\n" : bytes;
    }
    case TPeerBox::Menu:
    case TPeerBox::InputMenu:
    case TPeerBox::InputBox:
    case TPeerBox::PasswordBox:
    case TPeerBox::Calendar:
        return utf8(result.Text);
    case TPeerBox::FileSelect:
    case TPeerBox::DirectorySelect:
        return EncodeKeepingBytes(result.Text);  // a path left as given comes back as its bytes
    case TPeerBox::RadioList:
    case TPeerBox::TreeView:
        return result.Keys.IsEmpty() ? std::string() : utf8(result.Keys[0]) + (options.SeparateOutput ? "\n" : "");
    case TPeerBox::Checklist:
    case TPeerBox::BuildList: {
        std::string bytes;
        for (int i = 0; i < result.Keys.Size(); ++i) {
            if (options.SeparateOutput) {
                bytes += utf8(result.Keys[i]) + "\n";
            } else if (!options.OutputSeparator.empty()) {
                bytes += options.OutputSeparator + utf8(result.Keys[i]);  // before each tag, as dialog writes it
            } else {
                bytes += (i > 0 ? " " : "") + quotedTag(utf8(result.Keys[i]), options.SingleQuoted);
            }
        }
        return bytes;
    }
    case TPeerBox::TimeBox:
    case TPeerBox::RangeBox: {
        std::string bytes;
        for (int i = 0; i < result.Keys.Size(); ++i) {
            bytes += (i > 0 ? ":" : "") + utf8(result.Keys[i]);
        }
        return bytes;
    }
    case TPeerBox::Form:
    case TPeerBox::PasswordForm:
    case TPeerBox::MixedForm: {
        // One line a field, but those of no width, which dialog leaves out.
        std::string bytes;
        for (int i = 0; i < result.Keys.Size() && i < static_cast<int>(box.Fields.size()); ++i) {
            if (box.Fields[static_cast<std::size_t>(i)].FieldColumns > 0) {
                bytes += utf8(result.Keys[i]) + "\n";
            }
        }
        return bytes;
    }
    default:
        return std::string();
    }
}

// dialog's way with a box's text: line ends are spaces unless --cr-wrap,
// runs of blanks one space unless --no-collapse, "\n" a new line; --trim
// drops the blanks that start a line too. --colors' \Z codes stay for the box.
std::string shownText(const std::string& text, const CPeerOptions& options)
{
    std::string shown;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char character = text[i];
        if (character == '\n' && !options.CrWrap) {
            character = ' ';
        }
        if (character == '\t' && !options.NoCollapse) {
            character = ' ';
        }
        if (character == ' ' && !options.NoCollapse && !shown.empty() && shown.back() == ' ') {
            continue;
        }
        if (character == ' ' && options.Trim && lineStart) {
            continue;
        }
        shown += character;
        lineStart = character == '\n';
    }
    return shown;
}

// The tail boxes in the background of a chain: each file stays open while
// the boxes after it are drawn over its window.
class CBackgroundTails {
public:
    CBackgroundTails() = default;
    CBackgroundTails(const CBackgroundTails&) = delete;
    CBackgroundTails& operator=(const CBackgroundTails&) = delete;
    ~CBackgroundTails()
    {
        for (const int file : files) {
            close(file);
        }
    }

    bool Add(const CCommandContext& context, const CPeerBox& box, const CPeerOptions& options, std::string& problem)
    {
        const int file = open(box.Text.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            problem = DescribeReadError(box.Text.c_str(), errno);
            return false;
        }
        files.push_back(file);
        FollowBeneath(context, box, options, DialogLook, file, windows);
        return true;
    }

    // The windows, for the boxes after them; null: none yet.
    CBackgroundWindows* Windows() { return files.empty() ? nullptr : &windows; }

private:
    std::vector<int> files;
    CBackgroundWindows windows;
};

int showDialogBoxes(CCommandContext& context, const CPeerRequest& request)
{
    std::string output;
    int status = 0;
    CBackgroundTails tails;
    for (std::size_t i = 0; i < request.Boxes.size(); ++i) {
        CPeerBox box = request.Boxes[i];
        const CPeerOptions& options = request.BoxOptions[i];
        const bool fileBox =
            box.Box == TPeerBox::TextBox || box.Box == TPeerBox::TailBox || box.Box == TPeerBox::TailBoxBackground;
        box.Text = fileBox ? box.Text : shownText(box.Text, options);
        if (box.Box == TPeerBox::TailBoxBackground && context.Plain) {
            // No window stays beneath on a plain terminal: the file's lines as they are now, when a box follows.
            std::string problem;
            if (access(box.Text.c_str(), R_OK) != 0) {
                ReportProblem(ProblemLine(TSubcommand::Dialog, DescribeReadError(box.Text.c_str(), errno)));
                return errorStatus();
            }
            if (i + 1 == request.Boxes.size()) {
                continue;
            }
            if (!TakePlainTerminal(context, TSubcommand::Dialog, false)) {
                return errorStatus();
            }
            if (!WritePlainTail(box, problem)) {
                ReportProblem(ProblemLine(TSubcommand::Dialog, problem.empty() ? _("cannot write the file's lines") : problem));
                return errorStatus();
            }
            continue;
        }
        if (box.Box == TPeerBox::TailBoxBackground) {
            // dialog shows it only beneath the boxes after it; alone it shows nothing and gives 0.
            std::string problem;
            if (!tails.Add(context, box, options, problem)) {
                ReportProblem(ProblemLine(TSubcommand::Dialog, problem));
                return errorStatus();
            }
            continue;
        }
        const CPeerOutcome outcome = ShowPeerBox(context, box, options, DialogLook, tails.Windows());
        if (!outcome.Shown) {
            ReportProblem(ProblemLine(TSubcommand::Dialog, outcome.Problem));
            return errorStatus();
        }
        const std::string bytes = resultBytes(box, options, outcome.Box);
        if (!bytes.empty()) {
            output += (output.empty() ? "" : "\t") + bytes;  // dialog's separator between boxes
        }
        status = statusOf(box, options, outcome.Box);
        // A chain goes on only past a box that ended with OK.
        if (outcome.Box.End != ConsoleTools::BE_Ok
            && !(outcome.Box.End == ConsoleTools::BE_TimedOut && box.Box == TPeerBox::Pause)) {
            break;
        }
    }
    const int descriptor = request.Options.OutputDescriptor;
    if (!output.empty()
        && !WriteResultBytes(context.Terminal.Original(descriptor), descriptor, output, TSubcommand::Dialog)) {
        return errorStatus();
    }
    return status;
}

} // namespace

int RunDialog(const std::vector<std::string>& words, const char* version, bool plainOption)
{
    const CPeerRequest request = ParseDialogArguments(words);
    if (!request.Valid) {
        ReportProblem(ProblemLine(TSubcommand::Dialog, request.Problem) + "\n" + _("Use --help to list options."));
        return errorStatus();
    }
    if (request.Help) {
        return WriteProgramText(HelpText(TSubcommand::Dialog), N_("cannot write the help: {1}")) ? 0 : errorStatus();
    }
    if (request.Version || request.PrintVersion) {
        // Both to standard error, as dialog writes them.
        ReportProblem(std::string("Version: torvane ") + version);
        return 0;
    }
    return WithPeerContext(TSubcommand::Dialog, request.Options.OutputDescriptor, errorStatus(), plainOption, showDialogBoxes,
        request);
}

} // namespace Command
} // namespace Torvane
