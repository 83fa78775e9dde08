// torvane whiptail: whiptail's command line, results and statuses on the
// toolkit's boxes.

#include "cli/ExitStatus.h"
#include "cli/HelpTexts.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "cli/Results.h"
#include "cli/WhiptailArguments.h"
#include "cli/DialogOutcome.h"
#include "commands/PeerBoxes.h"
#include "commands/PeerCommand.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CBoxResult;

namespace {

// whiptail's statuses: 0 Ok or Yes, 1 Cancel or No, 255 Escape or an error.
int statusOf(const CBoxResult& result)
{
    switch (result.End) {
    case ConsoleTools::BE_Ok:
        return 0;
    case ConsoleTools::BE_Cancel:
        return 1;
    case ConsoleTools::BE_InputEnded:
        // A hung-up terminal ends as every dialog's does (SIGHUP); else as Escape.
        DialogExitStatus(TSubcommand::Whiptail, ConsoleTools::DS_InputEnded);
        return WhiptailErrorStatus;
    default:
        return WhiptailErrorStatus;
    }
}

std::string utf8(const Kestrum::CUnicodeString& text)
{
    const Kestrum::CString bytes(text, Kestrum::CP_UTF8);
    return std::string(bytes.Ptr(), static_cast<std::size_t>(bytes.Length()));
}

// The bytes whiptail writes for a box that ended with Ok: the tag, the line,
// or the checklist's tags quoted ("a" "b") or one a line.
std::string resultBytes(const CPeerBox& box, const CPeerOptions& options, const CBoxResult& result)
{
    switch (box.Box) {
    case TPeerBox::Menu:
    case TPeerBox::InputBox:
    case TPeerBox::PasswordBox:
        return utf8(result.Text);
    case TPeerBox::Checklist:
    case TPeerBox::RadioList: {
        std::string bytes;
        const bool quoted = box.Box == TPeerBox::Checklist && !options.SeparateOutput;
        for (int i = 0; i < result.Keys.Size(); ++i) {
            if (quoted) {
                bytes += (i > 0 ? " \"" : "\"") + utf8(result.Keys[i]) + "\"";
            } else {
                // A radio list's one tag goes without a line feed, --separate-output or not.
                bytes += utf8(result.Keys[i]) + (quoted || box.Box == TPeerBox::RadioList ? "" : "\n");
            }
        }
        return bytes;
    }
    default:
        return std::string();
    }
}

int showWhiptailBox(CCommandContext& context, const CPeerRequest& request)
{
    const CPeerBox& box = request.Boxes.front();
    const CPeerOptions& options = request.BoxOptions.front();
    const CPeerOutcome outcome = ShowPeerBox(context, box, options, WhiptailLook);
    if (!outcome.Shown) {
        ReportProblem(ProblemLine(TSubcommand::Whiptail, outcome.Problem));
        return WhiptailErrorStatus;
    }
    const int status = statusOf(outcome.Box);
    if (status != 0) {
        return status;
    }
    const std::string bytes = resultBytes(box, options, outcome.Box);
    if (!bytes.empty()
        && !WriteResultBytes(context.Terminal.Original(options.OutputDescriptor), options.OutputDescriptor, bytes,
            TSubcommand::Whiptail)) {
        return WhiptailErrorStatus;
    }
    return status;
}

} // namespace

int RunWhiptail(const std::vector<std::string>& words, const char* version, bool plainOption)
{
    const CPeerRequest request = ParseWhiptailArguments(words);
    if (!request.Valid) {
        ReportProblem(ProblemLine(TSubcommand::Whiptail, request.Problem));
        if (request.ShowUsage) {
            ReportProblem(HelpText(TSubcommand::Whiptail));
        }
        return request.ErrorStatus;
    }
    if (request.Help) {
        return WriteProgramText(HelpText(TSubcommand::Whiptail), N_("cannot write the help: {1}")) ? 0 : WhiptailErrorStatus;
    }
    if (request.Version) {
        return WriteProgramText(std::string("whiptail (torvane) ") + version + "\n", N_("cannot write the version: {1}"))
            ? 0
            : WhiptailErrorStatus;
    }
    return WithPeerContext(TSubcommand::Whiptail, request.Options.OutputDescriptor, WhiptailErrorStatus, plainOption, showWhiptailBox, request);
}

} // namespace Command
} // namespace Torvane
