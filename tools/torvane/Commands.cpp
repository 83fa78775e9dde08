#include "Commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ExitStatus.h"
#include "FileContents.h"
#include "FileLineSource.h"
#include "InternalErrorRecorder.h"
#include "ItemsFile.h"
#include "KeyboardInput.h"
#include "ProblemLines.h"
#include "Results.h"
#include "SafeText.h"
#include "SpooledInput.h"
#include "Kestrum/MessageHandler.h"
#include "Kestrum/String.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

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

int RunMenu(const CArguments& arguments)
{
    CArray<CMenuItem> entries;
    int status = ES_Done;
    if (!collectMenuEntries(arguments, entries, status)) {
        return status;
    }
    const CUnicodeString chosen = ConsoleTools::ShowMenu(safeArgument(arguments.Caption), entries,
        decodedArgument(arguments.DefaultKey));
    std::fflush(stdout);
    if (chosen.IsEmpty()) {
        return ES_NothingChosen;  // input ended before Enter
    }
    WriteResult(arguments.OutputDescriptor, chosen);
    return ES_Done;
}

namespace {

// The viewer on a file's lines, read as the pages need them. False when the
// file is no regular file, which must then be spooled.
bool viewIndexedFile(const CArguments& arguments, const CUnicodeString& caption, int& status)
{
    CFileLineSource lines;
    const int error = lines.Open(arguments.ViewPath.c_str());
    if (error == ENOTSUP) {
        return false;
    }
    if (error != 0) {
        ReportProblem(ProblemLine(TSubcommand::None, DescribeReadError(arguments.ViewPath.c_str(), error)));
        status = ES_FileError;
        return true;
    }
    ConsoleTools::ShowScrolledLines(caption, lines);
    std::fflush(stdout);
    status = InputEnded() ? ES_NothingChosen : ES_Done;
    return true;
}

} // namespace

int RunView(const CArguments& arguments)
{
    const bool fromStandardInput = arguments.ViewPath.empty() || arguments.ViewPath == "-";
    const CUnicodeString caption =
        safeArgument(arguments.Caption.empty() && !fromStandardInput ? arguments.ViewPath : arguments.Caption);
    int status = ES_Done;
    if (!fromStandardInput && viewIndexedFile(arguments, caption, status)) {
        return status;
    }
    // Standard input, a pipe or a device: copied to a temporary file as it is read, then shown.
    CSpooledLineSource lines;
    const bool opened = fromStandardInput ? lines.Open(STDIN_FILENO, SpoolFolder())
                                          : lines.OpenPath(arguments.ViewPath.c_str(), SpoolFolder());
    if (!opened || LearnAllLines(lines) == ConsoleTools::LS_Failed) {
        const char* shownPath = fromStandardInput ? "-" : arguments.ViewPath.c_str();
        ReportProblem(ProblemLine(TSubcommand::None, DescribeSpoolFailure(shownPath, lines)));
        return ES_FileError;
    }
    std::string problem;
    if (fromStandardInput && !ReadKeysFromTerminal(problem)) {
        ReportProblem(ProblemLine(TSubcommand::View, problem));
        return ES_NothingChosen;
    }
    ConsoleTools::ShowScrolledLines(caption, lines);
    std::fflush(stdout);
    return InputEnded() ? ES_NothingChosen : ES_Done;
}

int RunInput(const CArguments& arguments)
{
    ConsoleTools::Write(safeArgument(arguments.Text), false);
    CInternalErrorRecorder endOfInput;
    const CUnicodeString line = ConsoleTools::ReadString(arguments.MaxBytes + 1);
    if (endOfInput.Reported()) {
        std::fflush(stdout);
        return ES_NothingChosen;
    }
    WriteResult(arguments.OutputDescriptor, line);
    return ES_Done;
}

int RunPause(const CArguments& arguments)
{
    CConsoleMessageHandlerWithPause handler;
    Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
    Kestrum::ShowMessage(safeArgument(arguments.Text).Ptr());
    std::fflush(stdout);
    return InputEnded() ? ES_NothingChosen : ES_Done;
}

} // namespace Command
} // namespace Torvane
