// The plain dialogs: numbered lists, questions and prompts on lines.

#include "commands/PlainDialogs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "Kestrum/Message.h"
#include "sources/FileContents.h"
#include "sources/KeptBytes.h"
#include "sources/LineInput.h"
#include "sources/SafeText.h"
#include "terminal/ScreenOutput.h"
#include "terminal/TerminalGuard.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using ConsoleTools::TDialogStatus;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

// One answer line from the keys: DS_Chosen with the line, or how the read ended.
TDialogStatus readAnswer(const CCommandContext& context, CUnicodeString& line, bool hidden = false)
{
    const unsigned hiddenModes = hidden ? static_cast<unsigned>(ECHO) : 0u;
    ConsoleTools::CTerminalControlSwitcher echo(STDIN_FILENO, hiddenModes, 0);
    FlushScreen();
    const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer, context.Arguments.TimeoutMilliseconds);
    if (hidden) {
        WritePlain(L"\n");  // the Enter that was not echoed
    }
    if (read.TimedOut) {
        return ConsoleTools::DS_TimedOut;
    }
    if (read.Error != 0 || read.Ended) {
        return ConsoleTools::DS_InputEnded;
    }
    line = read.Line;
    return ConsoleTools::DS_Chosen;
}

// The bytes a script gave or gets back: UTF-8, or the locale's set (KeptBytes.h).
std::string givenBytesOf(const CUnicodeString& text)
{
    return EncodeKeepingBytes(text);
}

CUnicodeString numberText(int number)
{
    return DecodedArgument(std::to_string(number));
}

bool takesTerminal(CCommandContext& context, TSubcommand subcommand)
{
    if (!TakeDialogTerminal(context, subcommand)) {
        return false;
    }
    // Not a byte of a control sequence, even when a signal ends the dialog.
    SilenceTerminalGuard();
    return true;
}

// "Caption\n" when there is one.
void writeCaption(const CUnicodeString& caption)
{
    if (!caption.IsEmpty()) {
        WritePlain(caption + L"\n");
    }
}

// The entries numbered from 1, the active ones only; comments indented
// under them. `marks` (checklist) puts "[x] " or "[ ] " before each.
CArray<int> writeNumberedEntries(const CArray<CMenuItem>& entries, const CArray<bool>* marks)
{
    CArray<int> numbered;  // the entry index of each number
    for (int i = 0; i < entries.Size(); ++i) {
        if (!entries[i].IsActive()) {
            WritePlain(CUnicodeString(L"    ") + entries[i].Text + L"\n");
            continue;
        }
        numbered.Add(i);
        CUnicodeString line = numberText(numbered.Size());
        while (line.Length() < 3) {
            line = CUnicodeString(L" ") + line;
        }
        line += L") ";
        if (marks != nullptr) {
            line += (*marks)[i] ? L"[x] " : L"[ ] ";
        }
        WritePlain(line + entries[i].Text + L"\n");
    }
    return numbered;
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// The statuses of a plain dialog, from its end of input and its timeout.
int endStatus(TSubcommand subcommand, TDialogStatus status)
{
    return DialogExitStatus(subcommand, status);
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string trimmedAscii(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

bool PlainTerminalWanted(bool plainOption, const char* term)
{
    return plainOption || term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

bool WritePlain(const CUnicodeString& text)
{
    // UTF-8: the screen's stream writes it in the terminal's set.
    const std::string bytes = EncodeUtf8KeepingBytes(text);
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

bool ParsePlainNumbers(const std::string& line, int count, CArray<int>& numbers)
{
    numbers = CArray<int>();
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r' || line[at] == ',') {
            ++at;
            continue;
        }
        long long value = 0;
        std::size_t digits = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            value = value * 10 + (line[at] - '0');
            ++at;
            if (++digits > 9) {
                return false;
            }
        }
        if (digits == 0 || value < 1 || value > count) {
            return false;
        }
        numbers.Add(static_cast<int>(value));
    }
    return true;
}

int RunPlainMenu(CCommandContext& context, const CArray<CMenuItem>& entries)
{
    if (!takesTerminal(context, TSubcommand::Menu)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    writeCaption(TextArgument(arguments.Caption));
    const CArray<int> numbered = writeNumberedEntries(entries, nullptr);
    const CUnicodeString defaultKey = DecodedArgument(arguments.DefaultKey);
    int defaultNumber = 0;
    for (int n = 0; n < numbered.Size(); ++n) {
        if (!arguments.DefaultKey.empty() && entries[numbered[n]].Key == defaultKey) {
            defaultNumber = n + 1;
        }
    }
    const CUnicodeString prompt = CUnicodeString(L"Number")
        + (defaultNumber > 0 ? CUnicodeString(L" [") + numberText(defaultNumber) + L"]" : CUnicodeString()) + L": ";
    for (;;) {
        WritePlain(prompt);
        CUnicodeString line;
        const TDialogStatus read = readAnswer(context, line);
        if (read == ConsoleTools::DS_TimedOut && defaultNumber > 0) {
            WritePlain(L"\n");
            return Deliver(context, TSubcommand::Menu, entries[numbered[defaultNumber - 1]].Key);
        }
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            return endStatus(TSubcommand::Menu, read);
        }
        const std::string answer = givenBytesOf(line);
        CArray<int> numbers;
        if (isBlank(answer) && defaultNumber > 0) {
            return Deliver(context, TSubcommand::Menu, entries[numbered[defaultNumber - 1]].Key);
        }
        if (ParsePlainNumbers(answer, numbered.Size(), numbers) && numbers.Size() == 1) {
            return Deliver(context, TSubcommand::Menu, entries[numbered[numbers[0] - 1]].Key);
        }
        WritePlain(CUnicodeString(L"Type one number from 1 to ") + numberText(numbered.Size()) + L".\n");
    }
}

int RunPlainChecklist(CCommandContext& context, const CArray<CMenuItem>& entries)
{
    if (!takesTerminal(context, TSubcommand::Checklist)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    CArray<bool> on;
    on.SetSize(entries.Size());
    bool anyOn = false;
    for (int i = 0; i < entries.Size(); ++i) {
        on[i] = false;
        for (const std::string& key : arguments.OnKeys) {
            on[i] = on[i] || (entries[i].IsActive() && entries[i].Key == DecodedArgument(key));
        }
        on[i] = on[i] && !(arguments.Radio && anyOn);
        anyOn = anyOn || on[i];
    }
    if (arguments.Radio && !anyOn) {
        for (int i = 0; i < entries.Size() && !anyOn; ++i) {
            on[i] = anyOn = entries[i].IsActive();
        }
    }
    writeCaption(TextArgument(arguments.Caption));
    const CArray<int> numbered = writeNumberedEntries(entries, &on);
    CUnicodeString onNumbers;
    for (int n = 0; n < numbered.Size(); ++n) {
        if (on[numbered[n]]) {
            onNumbers += (onNumbers.IsEmpty() ? CUnicodeString() : CUnicodeString(L" ")) + numberText(n + 1);
        }
    }
    const CUnicodeString prompt = CUnicodeString(arguments.Radio ? L"Number" : L"Numbers, separated by spaces")
        + L" [" + onNumbers + L"]: ";
    for (;;) {
        WritePlain(prompt);
        CUnicodeString line;
        const TDialogStatus read = readAnswer(context, line);
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            return endStatus(TSubcommand::Checklist, read);  // a checklist has no default answer
        }
        const std::string answer = givenBytesOf(line);
        CArray<int> numbers;
        if (!isBlank(answer)) {
            if (!ParsePlainNumbers(answer, numbered.Size(), numbers) || (arguments.Radio && numbers.Size() != 1)) {
                WritePlain(CUnicodeString(arguments.Radio ? L"Type one number from 1 to " : L"Type numbers from 1 to ")
                    + numberText(numbered.Size()) + L".\n");
                continue;
            }
            for (int n = 0; n < numbered.Size(); ++n) {
                on[numbered[n]] = false;
            }
            for (int i = 0; i < numbers.Size(); ++i) {
                on[numbered[numbers[i] - 1]] = true;
            }
        }
        CArray<CUnicodeString> keys;
        for (int i = 0; i < entries.Size(); ++i) {
            if (on[i]) {
                keys.Add(entries[i].Key);
            }
        }
        return DeliverLines(context, TSubcommand::Checklist, keys);
    }
}

int RunPlainYesNo(CCommandContext& context)
{
    if (!takesTerminal(context, TSubcommand::YesNo)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    // The labels, else the answers in the user's language ("ja", "nein").
    const std::string yesLabel = lowerAscii(arguments.YesLabel.empty()
            ? givenBytesOf(Kestrum::CMessage(L"MSG_TORVANE_YES").UnicodeStr()) : arguments.YesLabel);
    const std::string noLabel = lowerAscii(arguments.NoLabel.empty()
            ? givenBytesOf(Kestrum::CMessage(L"MSG_TORVANE_NO").UnicodeStr()) : arguments.NoLabel);
    // The labels' first letters answer, as on the full screen, when they differ.
    const bool ownLetters = !yesLabel.empty() && !noLabel.empty() && yesLabel[0] != noLabel[0];
    const char yesLetter = ownLetters ? yesLabel[0] : 'y';
    const char noLetter = ownLetters ? noLabel[0] : 'n';
    const bool defaultYes = arguments.DefaultAnswer == TAnswer::Yes;
    // Without a default, Enter alone is no: a plain question is not confirmed by accident.
    const std::string choices = defaultYes ? std::string(1, static_cast<char>(yesLetter - 'a' + 'A')) + "/" + noLetter
                                           : std::string(1, yesLetter) + "/" + static_cast<char>(noLetter - 'a' + 'A');
    const CUnicodeString question = TextArgument(arguments.Text) + L" [" + DecodedArgument(choices) + L"] ";
    for (;;) {
        WritePlain(question);
        CUnicodeString line;
        const TDialogStatus read = readAnswer(context, line);
        if (read == ConsoleTools::DS_TimedOut && arguments.DefaultAnswer != TAnswer::None) {
            WritePlain(L"\n");
            return endStatus(TSubcommand::YesNo, defaultYes ? ConsoleTools::DS_Chosen : ConsoleTools::DS_No);
        }
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            return endStatus(TSubcommand::YesNo, read);
        }
        const std::string answer = lowerAscii(trimmedAscii(givenBytesOf(line)));
        if (answer.empty()) {
            return endStatus(TSubcommand::YesNo, defaultYes ? ConsoleTools::DS_Chosen : ConsoleTools::DS_No);
        }
        if (answer == yesLabel || answer == "yes" || (answer.size() == 1 && answer[0] == yesLetter)) {
            return endStatus(TSubcommand::YesNo, ConsoleTools::DS_Chosen);
        }
        if (answer == noLabel || answer == "no" || (answer.size() == 1 && answer[0] == noLetter)) {
            return endStatus(TSubcommand::YesNo, ConsoleTools::DS_No);
        }
        WritePlain(CUnicodeString(L"Answer ") + DecodedArgument(std::string(1, yesLetter)) + L" or "
            + DecodedArgument(std::string(1, noLetter)) + L".\n");
    }
}

int RunPlainInput(CCommandContext& context)
{
    if (!takesTerminal(context, TSubcommand::Input)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    const CUnicodeString defaultText = DecodedArgument(arguments.DefaultText);
    CUnicodeString prompt = TextArgument(arguments.Text);
    if (!defaultText.IsEmpty() && arguments.Echo == TInputEcho::Text) {
        prompt += CUnicodeString(L"[") + SafeArgument(arguments.DefaultText) + L"] ";
    }
    WritePlain(prompt);
    CUnicodeString line;
    const TDialogStatus read = readAnswer(context, line, arguments.Echo != TInputEcho::Text);
    if (read != ConsoleTools::DS_Chosen) {
        WritePlain(L"\n");
        return endStatus(TSubcommand::Input, read);
    }
    if (line.IsEmpty()) {
        line = defaultText;  // Enter alone keeps the default, as on the full screen
    }
    if (line.Length() > arguments.MaxCharacters) {
        line = line.Mid(0, arguments.MaxCharacters);
    }
    return Deliver(context, TSubcommand::Input, line);
}

int RunPlainMessage(CCommandContext& context, bool waitsForEnter)
{
    const TSubcommand subcommand = context.Arguments.Subcommand;
    if (!waitsForEnter) {
        std::string problem;
        if (!TakeScreen(context, problem)) {
            ReportProblem(ProblemLine(subcommand, problem));
            return ES_Failed;
        }
        SilenceTerminalGuard();
    } else if (!takesTerminal(context, subcommand)) {
        return ES_Failed;
    }
    WritePlain(TextArgument(context.Arguments.Text) + L"\n");
    if (!waitsForEnter) {
        return FlushScreen() ? ES_Done : ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    const bool isPause = subcommand == TSubcommand::Pause;
    const CUnicodeString prompt = isPause ? (arguments.Prompt.empty() ? CUnicodeString(L"Press Enter to go on.")
                                                                      : TextArgument(arguments.Prompt))
                                          : (arguments.ButtonLabel.empty() ? CUnicodeString(L"OK")
                                                                           : TextArgument(arguments.ButtonLabel))
            + L" [Enter]";
    WritePlain(prompt + L" ");
    CUnicodeString line;
    const TDialogStatus read = readAnswer(context, line);
    if (read != ConsoleTools::DS_Chosen) {
        WritePlain(L"\n");
    }
    return endStatus(subcommand, read);
}

int RunPlainForm(CCommandContext& context, const CArray<ConsoleTools::CFormField>& fields)
{
    if (!takesTerminal(context, TSubcommand::Form)) {
        return ES_Failed;
    }
    writeCaption(SafeArgument(context.Arguments.Caption));
    CArray<CUnicodeString> values;
    for (int i = 0; i < fields.Size(); ++i) {
        const ConsoleTools::CFormField& field = fields[i];
        const bool hidden = field.Echo != ConsoleTools::LE_Text;
        CUnicodeString prompt = field.Label;
        if (!field.Default.IsEmpty() && !hidden) {
            prompt += CUnicodeString(L" [") + SafeArgument(givenBytesOf(field.Default)) + L"]";
        }
        prompt += L": ";
        for (;;) {
            WritePlain(prompt);
            CUnicodeString line;
            const TDialogStatus read = readAnswer(context, line, hidden);
            if (read != ConsoleTools::DS_Chosen) {
                WritePlain(L"\n");
                return endStatus(TSubcommand::Form, read);
            }
            if (line.IsEmpty()) {
                line = field.Default;
            }
            if (line.Length() > context.Arguments.MaxCharacters) {
                line = line.Mid(0, context.Arguments.MaxCharacters);
            }
            if (!field.Required || !line.IsEmpty()) {
                values.Add(line);
                break;
            }
            WritePlain(field.Label + L" is required.\n");
        }
    }
    return DeliverLines(context, TSubcommand::Form, values);
}

int RunPlainWrite(CCommandContext& context)
{
    if (!takesTerminal(context, TSubcommand::Write)) {
        return ES_Failed;
    }
    writeCaption(SafeArgument(context.Arguments.Caption));
    WritePlain(L"End the text with Ctrl-D on a line of its own.\n");
    CUnicodeString text;
    bool any = false;
    for (;;) {
        FlushScreen();
        const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer, context.Arguments.TimeoutMilliseconds);
        if (read.TimedOut) {
            return endStatus(TSubcommand::Write, ConsoleTools::DS_TimedOut);
        }
        if (read.Ended || read.Error != 0) {
            break;
        }
        text += (any ? CUnicodeString(L"\n") : CUnicodeString()) + read.Line;
        any = true;
    }
    if (!any) {
        text = DecodedArgument(context.Arguments.DefaultText);
    }
    return Deliver(context, TSubcommand::Write, text);
}

int RunPlainTable(CCommandContext& context, ConsoleTools::CTableRows& rows, int& chosen)
{
    SilenceTerminalGuard();
    int count = rows.Reach(1 << 30);
    while (!rows.Complete() && !rows.Failed()) {
        count = rows.Reach(count + 4096);
    }
    if (rows.Failed()) {
        return ES_FileError;
    }
    for (int row = 0; row < count; ++row) {
        const CArray<CUnicodeString> cells = rows.Cells(row);
        CUnicodeString line = numberText(row + 1) + L") ";
        for (int i = 0; i < cells.Size(); ++i) {
            line += (i > 0 ? CUnicodeString(L" | ") : CUnicodeString()) + cells[i];
        }
        WritePlain(line + L"\n");
    }
    if (count == 0) {
        return endStatus(TSubcommand::Table, ConsoleTools::DS_Failed);
    }
    for (;;) {
        WritePlain(L"Number: ");
        CUnicodeString line;
        const TDialogStatus read = readAnswer(context, line);
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            return endStatus(TSubcommand::Table, read);
        }
        CArray<int> numbers;
        if (ParsePlainNumbers(givenBytesOf(line), count, numbers) && numbers.Size() == 1) {
            chosen = numbers[0] - 1;
            return ES_Done;
        }
        WritePlain(CUnicodeString(L"Type one number from 1 to ") + numberText(count) + L".\n");
    }
}

int RunPlainView(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    const bool fromInput = arguments.ViewPath.empty() || arguments.ViewPath == "-";
    CFileContents contents = fromInput ? ReadToEnd(STDIN_FILENO) : ReadWholeFile(arguments.ViewPath.c_str());
    if (contents.Error != 0) {
        ReportProblem(ProblemLine(TSubcommand::View,
            DescribeReadError(fromInput ? "-" : arguments.ViewPath.c_str(), contents.Error)));
        return ES_FileError;
    }
    std::string problem;
    if (!TakeScreen(context, problem)) {
        ReportProblem(ProblemLine(TSubcommand::View, problem));
        return ES_Failed;
    }
    SilenceTerminalGuard();
    writeCaption(TextArgument(arguments.Caption));
    // Line by line, each made inert (controls in caret notation, tabs as spaces).
    const char* bytes = contents.Bytes.Ptr();
    const int length = contents.Bytes.Length();
    int start = 0;
    bool written = true;
    while (start < length && written) {
        const char* feed = static_cast<const char*>(std::memchr(bytes + start, '\n', static_cast<std::size_t>(length - start)));
        const int end = feed != nullptr ? static_cast<int>(feed - bytes) : length;
        written = WritePlain(DecodeSafeText(bytes + start, end - start) + L"\n");
        start = end + 1;
    }
    return written && FlushScreen() ? ES_Done : ES_Failed;
}

int RunPlainGauge(CCommandContext& context)
{
    std::string problem;
    if (!TakeScreen(context, problem)) {
        ReportProblem(ProblemLine(TSubcommand::Gauge, problem));
        return ES_Failed;
    }
    SilenceTerminalGuard();
    const CUnicodeString text = TextArgument(context.Arguments.Text);
    if (!text.IsEmpty()) {
        WritePlain(text + L"\n");
    }
    FlushScreen();
    // A percentage a line; "XXX" lines around a percentage and a new text.
    int shown = 0;
    bool anyShown = false;
    bool inBlock = false;
    bool blockHasPercent = false;
    CUnicodeString blockText;
    for (;;) {
        const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer);
        if (read.Error != 0) {
            ReportProblem(ProblemLine(TSubcommand::Gauge, "cannot read the percentages from standard input"));
            return ES_Failed;
        }
        if (read.Ended) {
            break;
        }
        const std::string line = trimmedAscii(givenBytesOf(read.Line));
        if (line == "XXX") {
            if (inBlock && !blockText.IsEmpty()) {
                const std::string bytes = givenBytesOf(blockText);
                WritePlain(DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())) + L"\n");
            }
            inBlock = !inBlock;
            blockHasPercent = false;
            blockText = CUnicodeString();
            continue;
        }
        const bool number = !line.empty() && line.size() <= 9 && line.find_first_not_of("0123456789") == std::string::npos;
        if (inBlock && (blockHasPercent || !number)) {
            blockText += (blockText.IsEmpty() ? CUnicodeString() : CUnicodeString(L" ")) + read.Line;
            continue;
        }
        if (!number) {
            continue;  // not a percentage: the gauge passes over it
        }
        blockHasPercent = inBlock;
        int percent = std::stoi(line);
        percent = percent > 100 ? 100 : percent;
        if (!anyShown || percent - shown >= 10 || shown - percent >= 10) {
            WritePlain(numberText(percent) + L"%\n");
            FlushScreen();
            shown = percent;
            anyShown = true;
        }
    }
    return FlushScreen() ? ES_Done : ES_Failed;
}

} // namespace Command
} // namespace Torvane
