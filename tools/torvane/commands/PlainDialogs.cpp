// The plain dialogs: numbered lists, questions and prompts on lines.

#include "commands/PlainDialogs.h"

#include <unistd.h>

#include <cctype>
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
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using ConsoleTools::TDialogStatus;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

// One answer line from the keys: DS_Chosen with the line, or how the read ended.
TDialogStatus readAnswer(int timeoutMilliseconds, CUnicodeString& line, bool hidden = false)
{
    // For a hidden answer ECHO is the mode handed to the switcher; otherwise the mask is 0 and no
    // mode is named. The object lives until the function returns, so it covers the whole read.
    const unsigned hiddenModes = hidden ? static_cast<unsigned>(ECHO) : 0u;
    ConsoleTools::CTerminalControlSwitcher echo(STDIN_FILENO, hiddenModes, 0);
    // The prompts written before this end without a newline, so a buffered stdout could hold them
    // back while the read already waits for an answer.
    FlushScreen();
    const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer, timeoutMilliseconds);
    if (hidden) {
        WritePlain(L"\n");  // the Enter that was not echoed
    }
    if (read.TimedOut) {
        return ConsoleTools::DS_TimedOut;
    }
    // A read error and the end of input are one and the same to the callers. The line is not set
    // here, nor on a timeout, so a caller has to look at the status before it uses the text.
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
            // An entry that is not active is shown for the reader's sake but takes no number, so
            // no typed number can reach it.
            WritePlain(CUnicodeString(L"    ") + entries[i].Text + L"\n");
            continue;
        }
        // A number is not an entry index. With entries active, inactive, active the array holds 0
        // and 2, so the answer 2 stands for numbered[1], which is entry 2. Callers have to go
        // through this array to get from a number to its entry.
        numbered.Add(i);
        CUnicodeString line = numberText(numbered.Size());
        // Pads the number to three columns so that the texts line up: 7 becomes "  7) " and 12
        // becomes " 12) ". A number of four digits is simply wider and is not cut.
        while (line.Length() < 3) {
            line = CUnicodeString(L" ") + line;
        }
        line += L") ";
        if (marks != nullptr) {
            // The marks are indexed by entry and not by number, so the array has to be as long as
            // the entries, inactive ones included.
            line += (*marks)[i] ? L"[x] " : L"[ ] ";
        }
        WritePlain(line + entries[i].Text + L"\n");
    }
    return numbered;
}

// An empty string is blank too, as there is no character to find in it. That is how Enter alone
// and a line of spaces come to mean the same to the lists.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// The statuses of a plain dialog, from its end of input and its timeout.
int endStatus(TSubcommand subcommand, TDialogStatus status)
{
    return DialogExitStatus(subcommand, status);
}

// Changes A to Z by range and not by the locale, so the bytes of letters beyond ASCII pass through
// as they are. A label with such letters is therefore matched only when they are typed in the same
// case.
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
        // With nothing but blanks both searches give npos, so this case leaves before a length is
        // worked out from them. For " ok " the first index is 1 and the last is 2, which gives the
        // length 2.
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "Or type: Cancel, Help." before a prompt, when a question has such buttons.
void writeButtons(const CPlainButtons& buttons)
{
    if (buttons.IsEmpty()) {
        return;
    }
    std::string names;
    for (int i = 0; i < buttons.Size(); ++i) {
        names += (i > 0 ? ", " : "") + Utf8Of(buttons[i]);
    }
    WritePlain(DialogText(Filled(_("Or type: {1}."), {names})) + L"\n");
}

// The button whose label `typed` names (trimmed, in either case); -1 for none.
int buttonNamed(const std::string& typed, const CPlainButtons& buttons)
{
    // The whole label has to be typed; its first letter is not enough. An empty word skips the
    // loop, so a blank line is not taken for a button and stays free to mean the default. Of two
    // labels that read alike the first wins.
    const std::string word = lowerAscii(trimmedAscii(typed));
    for (int i = 0; i < buttons.Size() && !word.empty(); ++i) {
        if (lowerAscii(trimmedAscii(givenBytesOf(buttons[i]))) == word) {
            return i;
        }
    }
    return -1;
}

} // namespace

// The option settles it alone. Without it TERM decides, and a TERM that is missing or empty is
// treated like "dumb", since nothing then says which control sequences the terminal would
// understand.
bool PlainTerminalWanted(bool plainOption, const char* term)
{
    return plainOption || term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

// True means that stdio took every byte, though some may still wait in its buffer. Where the exit
// status depends on the output having arrived, the caller has to look at FlushScreen as well.
bool WritePlain(const CUnicodeString& text)
{
    // UTF-8: the screen's stream writes it in the terminal's set.
    const std::string bytes = EncodeUtf8KeepingBytes(text);
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

namespace {

// Up to six digits from `at`: false when there is none.
bool parseNumber(const std::string& text, std::size_t& at, int& value)
{
    const std::size_t start = at;
    value = 0;
    // Six digits keep the value below a million, well within an int. A seventh digit is not
    // skipped but left at the position `at`, where the caller's test for a separator or for the
    // end of the line turns the answer down.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6) {
        value = value * 10 + (text[at++] - '0');
    }
    return at > start;
}

bool isLeapYear(int year)
{
    // 2024 is a leap year by the first part; 1900 is divisible by 100 and not by 400, so it is
    // none; 2000 comes in through the last part.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must be 1 to 12 already; ParsePlainDate tests that before it
// calls this.
int daysIn(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

// Takes the line only as a whole: a number for each field in order, one separator between two of
// them and nothing after the last. Blanks are not passed over, so with ':' the line "12:30" is
// read and "12: 30" is refused. On false the values may hold the fields read so far and are not to
// be used.
bool ParsePlainFields(const std::string& line, char separator, const CArray<ConsoleTools::CNumberField>& fields,
    CArray<int>& values)
{
    values = CArray<int>();
    std::size_t at = 0;
    for (int i = 0; i < fields.Size(); ++i) {
        int value = 0;
        // The order of these tests matters. The separator is checked and stepped over first,
        // except before the first field, then the number is read from there, and only then is
        // there a value to hold against the field's range.
        if ((i > 0 && (at >= line.size() || line[at++] != separator)) || !parseNumber(line, at, value)
            || value < fields[i].Minimum || value > fields[i].Maximum) {
            return false;
        }
        values.Add(value);
    }
    return at == line.size();
}

bool ParsePlainDate(const std::string& line, ConsoleTools::CCalendarDate& date)
{
    std::size_t at = 0;
    int day = 0;
    int month = 0;
    int year = 0;
    // Each part moves the position on for the next, so this relies on && going from left to right.
    // It also ensures that the month is in range before daysIn uses it as an index. "29/2/2024"
    // passes because daysIn gives 29, while "29/2/2023" fails against 28.
    const bool parsed = parseNumber(line, at, day) && at < line.size() && line[at++] == '/'
        && parseNumber(line, at, month) && at < line.size() && line[at++] == '/' && parseNumber(line, at, year)
        && at == line.size() && month >= 1 && month <= 12 && year >= 1 && year <= 9999 && day >= 1
        && day <= daysIn(month, year);
    // The three parts are set together or not at all, so a refused line leaves the caller's date
    // as it was.
    if (parsed) {
        date.Day = day;
        date.Month = month;
        date.Year = year;
    }
    return parsed;
}

// Blanks and commas separate in any mix, so "1, 3" and "1 3" both give 1 and 3. Numbers stay in
// the order typed, repeated ones included. A line with nothing in it gives true and an empty list,
// so a caller that needs a number has to check the size too.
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
            // A number of nine digits fits an int, so the cast below loses nothing. Leading zeros
            // count as digits as well, so a 1 written with nine zeros before it is refused.
            if (++digits > 9) {
                return false;
            }
        }
        // No digits means that the character is neither a digit nor a separator; without this test
        // the loop would stay on it for ever. For "2x" the 2 is added first and the x then ends
        // here, so on false the list may be partly filled.
        if (digits == 0 || value < 1 || value > count) {
            return false;
        }
        numbers.Add(static_cast<int>(value));
    }
    return true;
}

bool TakePlainTerminal(CCommandContext& context, TSubcommand subcommand, bool keys)
{
    // A dialog that waits for an answer needs the keys as well as the screen. The others take the
    // screen alone, which leaves standard input free to carry data, such as a gauge's percentages
    // or the text to view.
    if (keys) {
        if (!TakeDialogTerminal(context, subcommand)) {
            return false;
        }
    } else {
        std::string problem;
        if (!TakeScreen(context, problem)) {
            ReportProblem(ProblemLine(subcommand, problem));
            return false;
        }
    }
    // Not a byte of a control sequence, even when a signal ends the dialog.
    SilenceTerminalGuard();
    return true;
}

// Asks again until the line is a button, Enter on a default or exactly one valid number; the end
// of input or a timeout ends it otherwise. The answer's text is the entry's key and not the text
// shown. Each new prompt starts the timeout afresh, so a refused answer gives the user the full
// time again.
CPlainAnswer AskPlainMenu(const CPlainList& list)
{
    const CArray<CMenuItem>& entries = list.Entries;
    writeCaption(list.Caption);
    const CArray<int> numbered = writeNumberedEntries(entries, nullptr);
    int defaultNumber = 0;
    for (int n = 0; n < numbered.Size(); ++n) {
        // Only numbered entries are searched, so a default key that belongs to an inactive entry
        // counts as no default. When a key occurs twice the later entry becomes the default,
        // because the loop runs on to the end.
        if (!list.DefaultKey.IsEmpty() && entries[numbered[n]].Key == list.DefaultKey) {
            defaultNumber = n + 1;
        }
    }
    const CUnicodeString prompt = DialogText(_("Number"))
        + (defaultNumber > 0 ? CUnicodeString(L" [") + numberText(defaultNumber) + L"]" : CUnicodeString()) + L": ";
    writeButtons(list.Buttons);
    CPlainAnswer answer;
    for (;;) {
        WritePlain(prompt);
        CUnicodeString line;
        const TDialogStatus read = readAnswer(list.TimeoutMilliseconds, line);
        // Needs both a default and the list's leave to take it; failing either, the timeout goes
        // on to the next test and is returned as a timeout. The newline ends the prompt's line, as
        // no Enter was typed to do so.
        if (read == ConsoleTools::DS_TimedOut && defaultNumber > 0 && list.TimeoutTakesDefault) {
            WritePlain(L"\n");
            answer.Status = ConsoleTools::DS_Chosen;
            answer.Text = entries[numbered[defaultNumber - 1]].Key;
            return answer;
        }
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            answer.Status = read;
            return answer;
        }
        const std::string typed = givenBytesOf(line);
        // Buttons are looked up before numbers, so a button whose label is itself a number would
        // hide the entry with that number.
        answer.Button = buttonNamed(typed, list.Buttons);
        if (answer.Button >= 0) {
            answer.Status = ConsoleTools::DS_Chosen;
            // A button comes back together with the entry it applies to: the default one, or the
            // first numbered one when there is no default. The test for an empty list keeps the
            // index in range when no entry can be chosen.
            answer.Text = numbered.IsEmpty() ? CUnicodeString() : entries[numbered[defaultNumber > 0 ? defaultNumber - 1 : 0]].Key;
            return answer;
        }
        CArray<int> numbers;
        if (isBlank(typed) && defaultNumber > 0) {
            answer.Status = ConsoleTools::DS_Chosen;
            answer.Text = entries[numbered[defaultNumber - 1]].Key;
            return answer;
        }
        // The size has to be tested beside the parse, which also accepts "1 2" and a blank line.
        // For "3" the entry is numbered[2], as the numbers shown start at 1.
        if (ParsePlainNumbers(typed, numbered.Size(), numbers) && numbers.Size() == 1) {
            answer.Status = ConsoleTools::DS_Chosen;
            answer.Text = entries[numbered[numbers[0] - 1]].Key;
            return answer;
        }
        WritePlain(DialogText(Filled(_("Type one number from 1 to {1}."), {std::to_string(numbered.Size())})) + L"\n");
    }
}

// The marks shown are what Enter alone gives, and a typed line replaces them as a whole; it does
// not switch single entries. With 1 and 3 marked, typing "2" leaves only 2 on. The keys are given
// in the order of the entries, whatever the order in which the numbers were typed.
CPlainAnswer AskPlainChecklist(const CPlainList& list)
{
    const CArray<CMenuItem>& entries = list.Entries;
    // A copy, because the typed numbers change the marks while the caller's list stays as it is.
    // It is brought to the length of the entries so that every entry index below has an element.
    CArray<bool> on = list.On;
    on.SetSize(entries.Size());
    writeCaption(list.Caption);
    const CArray<int> numbered = writeNumberedEntries(entries, &on);
    CUnicodeString onNumbers;
    for (int n = 0; n < numbered.Size(); ++n) {
        if (on[numbered[n]]) {
            onNumbers += (onNumbers.IsEmpty() ? CUnicodeString() : CUnicodeString(L" ")) + numberText(n + 1);
        }
    }
    const CUnicodeString prompt = DialogText(list.Radio ? _("Number") : _("Numbers, separated by spaces"))
        + L" [" + onNumbers + L"]: ";
    writeButtons(list.Buttons);
    CPlainAnswer answer;
    for (;;) {
        WritePlain(prompt);
        CUnicodeString line;
        const TDialogStatus read = readAnswer(list.TimeoutMilliseconds, line);
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            answer.Status = read;  // a checklist has no default answer
            return answer;
        }
        const std::string typed = givenBytesOf(line);
        answer.Button = buttonNamed(typed, list.Buttons);
        CArray<int> numbers;
        // A blank line and a button both pass over the parsing, so each returns the keys that were
        // marked at the start. Numbers typed beside a button's label do not come into it, as the
        // label has to be the whole line.
        if (!isBlank(typed) && answer.Button < 0) {
            if (!ParsePlainNumbers(typed, numbered.Size(), numbers) || (list.Radio && numbers.Size() != 1)) {
                WritePlain(DialogText(Filled(list.Radio ? _("Type one number from 1 to {1}.")
                                                        : _("Type numbers from 1 to {1}."),
                               {std::to_string(numbered.Size())}))
                    + L"\n");
                continue;
            }
            // The clearing waits until the whole line has been accepted. A refused one, such as "1
            // 99" in a list of five, has left the marks as the prompt shows them, and they still
            // hold for the next try.
            for (int n = 0; n < numbered.Size(); ++n) {
                on[numbered[n]] = false;
            }
            for (int i = 0; i < numbers.Size(); ++i) {
                on[numbered[numbers[i] - 1]] = true;
            }
        }
        for (int i = 0; i < entries.Size(); ++i) {
            if (on[i]) {
                answer.Keys.Add(entries[i].Key);
            }
        }
        answer.Status = ConsoleTools::DS_Chosen;
        return answer;
    }
}

// The typed line is lowered before it is compared, so the labels have to come in lower case, as
// RunPlainYesNo gives them. Yes comes back as DS_Chosen and no as DS_No. A named button is
// DS_Chosen too, so a caller that passes buttons has to look at Button before it reads the status
// as a yes.
CPlainAnswer AskPlainYesNo(const CPlainQuestion& asked)
{
    CPlainAnswer answered;
    auto ended = [&answered](TDialogStatus status) {
        answered.Status = status;
        return answered;
    };
    const std::string& yesLabel = asked.YesLabel;
    const std::string& noLabel = asked.NoLabel;
    // The labels' first letters answer, as on the full screen, when they differ.
    const bool ownLetters = !yesLabel.empty() && !noLabel.empty() && yesLabel[0] != noLabel[0]
        && std::isalpha(static_cast<unsigned char>(yesLabel[0])) && std::isalpha(static_cast<unsigned char>(noLabel[0]));
    // "ja" and "nein" give j and n. "stop" and "start" begin with the same letter, which could not
    // tell them apart, so they fall back to y and n; the full labels are still accepted below.
    const char yesLetter = ownLetters ? yesLabel[0] : 'y';
    const char noLetter = ownLetters ? noLabel[0] : 'n';
    const bool defaultYes = asked.Default == TAnswer::Yes;
    // Without a default, Enter alone is no: a plain question is not confirmed by accident.
    const std::string choices = defaultYes ? std::string(1, static_cast<char>(yesLetter - 'a' + 'A')) + "/" + noLetter
                                           : std::string(1, yesLetter) + "/" + static_cast<char>(noLetter - 'a' + 'A');
    // The capital letter shows what Enter alone will do: with j and n the question ends in "[J/n]"
    // when yes is the default and in "[j/N]" otherwise.
    const CUnicodeString question = asked.Text + L" [" + DecodedArgument(choices) + L"] ";
    writeButtons(asked.Buttons);
    for (;;) {
        WritePlain(question);
        CUnicodeString line;
        const TDialogStatus read = readAnswer(asked.TimeoutMilliseconds, line);
        // With no default set, a timeout stays a timeout and does not become a no, although Enter
        // alone does. Only a set default that the question lets a timeout take is turned into an
        // answer here.
        if (read == ConsoleTools::DS_TimedOut && asked.Default != TAnswer::None && asked.TimeoutTakesDefault) {
            WritePlain(L"\n");
            return ended(defaultYes ? ConsoleTools::DS_Chosen : ConsoleTools::DS_No);
        }
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            return ended(read);
        }
        // Comes before the words for yes and no, so a button's label has precedence over them.
        answered.Button = buttonNamed(givenBytesOf(line), asked.Buttons);
        if (answered.Button >= 0) {
            return ended(ConsoleTools::DS_Chosen);
        }
        const std::string answer = lowerAscii(trimmedAscii(givenBytesOf(line)));
        if (answer.empty()) {
            return ended(defaultYes ? ConsoleTools::DS_Chosen : ConsoleTools::DS_No);
        }
        // The English words are accepted beside the labels, but a single letter has to be one of
        // the two on show: with j and n, "yes" is an answer while "y" alone leads to the question
        // being asked again.
        if (answer == yesLabel || answer == "yes" || (answer.size() == 1 && answer[0] == yesLetter)) {
            return ended(ConsoleTools::DS_Chosen);
        }
        if (answer == noLabel || answer == "no" || (answer.size() == 1 && answer[0] == noLetter)) {
            return ended(ConsoleTools::DS_No);
        }
        WritePlain(DialogText(Filled(_("Answer {1} or {2}."), {Utf8Of(DecodedArgument(std::string(1, yesLetter))),
                       Utf8Of(DecodedArgument(std::string(1, noLetter)))}))
            + L"\n");
    }
}

// Asks once and has no loop, since every line that can be read is an answer; one that is too long
// is cut and not refused.
CPlainAnswer AskPlainLine(const CPlainPrompt& asked)
{
    CUnicodeString prompt = asked.Prompt;
    // A hidden prompt does not show its default, which may be as secret as the answer. Enter alone
    // still gives it.
    if (!asked.Default.IsEmpty() && asked.ShowDefault && !asked.Hidden) {
        prompt += CUnicodeString(L"[") + SafeArgument(givenBytesOf(asked.Default)) + L"] ";
    }
    WritePlain(prompt);
    CPlainAnswer answer;
    answer.Status = readAnswer(asked.TimeoutMilliseconds, answer.Text, asked.Hidden);
    if (answer.Status != ConsoleTools::DS_Chosen) {
        WritePlain(L"\n");
        return answer;
    }
    // Only a line without any character takes the default; a line of spaces is kept as it was
    // typed.
    if (answer.Text.IsEmpty()) {
        answer.Text = asked.Default;  // Enter alone keeps the default, as on the full screen
    }
    // A negative maximum means no limit, while 0 leaves an empty answer. The cut comes after the
    // default is filled in and so applies to it too: with a maximum of 4, "abcdef" becomes "abcd".
    if (asked.MaxCharacters >= 0 && answer.Text.Length() > asked.MaxCharacters) {
        answer.Text = answer.Text.Mid(0, asked.MaxCharacters);
    }
    return answer;
}

// Any line ends the wait, whatever was typed on it. Text that names no button sets Button to -1,
// the same as Enter alone, so the caller need not tell the two apart.
CPlainAnswer AwaitPlainEnter(const CUnicodeString& prompt, int timeoutMilliseconds, const CPlainButtons& buttons)
{
    writeButtons(buttons);
    WritePlain(prompt + L" ");
    CUnicodeString line;
    CPlainAnswer answer;
    answer.Status = readAnswer(timeoutMilliseconds, line);
    if (answer.Status != ConsoleTools::DS_Chosen) {
        WritePlain(L"\n");
    } else {
        answer.Button = buttonNamed(givenBytesOf(line), buttons);
    }
    return answer;
}

// Gathers lines until the input ends. The timeout applies to each line by itself and starts again
// after every Enter, so a long text may take longer than the timeout as a whole.
CPlainAnswer AskPlainText(const CUnicodeString& fallback, int timeoutMilliseconds)
{
    WritePlain(DialogText(_("End the text with Ctrl-D on a line of its own.")) + L"\n");
    CPlainAnswer answer;
    bool any = false;
    for (;;) {
        FlushScreen();
        const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer, timeoutMilliseconds);
        // The lines read so far are still in the answer's text here, so the status has to be
        // tested before the text is used.
        if (read.TimedOut) {
            answer.Status = ConsoleTools::DS_TimedOut;
            return answer;
        }
        if (read.Ended || read.Error != 0) {
            break;
        }
        // The newline goes between two lines and not after the last: "a" and "b" give "a\nb".
        answer.Text += (any ? CUnicodeString(L"\n") : CUnicodeString()) + read.Line;
        any = true;
    }
    // The flag tells an empty text from none. Enter followed by Ctrl-D is one empty line and gives
    // an empty text, while Ctrl-D at once gives the fallback.
    if (!any) {
        answer.Text = fallback;
    }
    answer.Status = ConsoleTools::DS_Chosen;
    return answer;
}

bool WritePlainLines(const char* bytes, int length)
{
    // Line by line, each made inert (controls in caret notation, tabs as spaces).
    int start = 0;
    bool written = true;
    // A newline at the very end opens no further line: for "a\n" the length is 2, the end is 1 and
    // the start becomes 2, which stops the loop. A last line without a newline is still written,
    // and gets one. The first failed write ends the loop, and an empty input counts as written.
    while (start < length && written) {
        const char* feed = static_cast<const char*>(std::memchr(bytes + start, '\n', static_cast<std::size_t>(length - start)));
        const int end = feed != nullptr ? static_cast<int>(feed - bytes) : length;
        written = WritePlain(DecodeSafeText(bytes + start, end - start) + L"\n");
        start = end + 1;
    }
    return written;
}

namespace {

std::string joinedPath(const std::string& directory, const std::string& name)
{
    // The root already is its own slash, so "/" and "etc" give "/etc" and not "//etc".
    return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string parentOf(const std::string& directory)
{
    const std::size_t slash = directory.rfind('/');
    // "/usr/lib" gives "/usr". In "/usr" the only slash is at 0, where substr would give an empty
    // string, so the root is returned by itself.
    return slash == 0 || slash == std::string::npos ? std::string("/") : directory.substr(0, slash);
}

std::string bytesOf(const Kestrum::CString& text)
{
    return std::string(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

} // namespace

// Goes through the directories by asking one menu after another, until an entry is chosen or the
// input ends or times out. Only a failure to list the starting directory ends in DS_Failed and
// sets the caller's error; one that cannot be opened later is reported on a line and the same menu
// is shown again.
CPlainAnswer AskPlainFile(const std::string& start, bool directories, bool showHidden, const CUnicodeString& caption,
    int timeoutMilliseconds, int& error)
{
    std::string directory = start;
    CArray<ConsoleTools::CDirectoryName> names;
    CPlainAnswer answer;
    if (!ConsoleTools::ListDirectory(Kestrum::CString(directory.data(), static_cast<int>(directory.size())),
            directories, showHidden, names, error)) {
        answer.Status = ConsoleTools::DS_Failed;
        return answer;
    }
    for (;;) {
        // The entries that move or choose come first: "./" (a directory choice) and "../".
        CArray<std::string> targets;  // the path each number stands for
        CArray<bool> opens;           // whether the number opens it rather than choosing it
        CPlainList list;
        // Without a caption the current directory heads the list, so the user can see after each
        // move where they are.
        list.Caption = caption.IsEmpty() ? DecodeSafeText(directory.data(), static_cast<int>(directory.size())) : caption;
        list.TimeoutMilliseconds = timeoutMilliseconds;
        // Keeps the entries, their paths and their open flags in step, so that one index serves
        // all three. The key is the entry's number as text, counted from 1 in the order of the
        // calls.
        auto add = [&](const std::string& target, const CUnicodeString& shown, bool open) {
            CMenuItem item;
            item.Key = numberText(targets.Size() + 1);
            item.Text = shown;
            list.Entries.Add(item);
            targets.Add(target);
            opens.Add(open);
        };
        // Picking a listed directory opens it, so a directory choice needs an entry of its own
        // that ends with the directory now shown.
        if (directories) {
            add(directory, L"./", false);
        }
        // The root has no parent, and parentOf would only lead back to the root.
        if (directory != "/") {
            add(parentOf(directory), L"../", true);
        }
        for (int i = 0; i < names.Size(); ++i) {
            const std::string name = bytesOf(names[i].Name);
            const CUnicodeString mark = names[i].Directory ? L"/" : (names[i].Link ? L"@" : L"");
            add(joinedPath(directory, name), DecodeSafeText(name.data(), static_cast<int>(name.size())) + mark,
                names[i].Directory);
        }
        const CPlainAnswer picked = AskPlainMenu(list);
        if (picked.Status != ConsoleTools::DS_Chosen) {
            answer.Status = picked.Status;
            return answer;
        }
        // The menu returns the key, which is the number made in add, so this text converts without
        // fail. The key "3" gives index 2.
        const int chosen = std::stoi(givenBytesOf(picked.Text)) - 1;
        const std::string target = targets[chosen];
        if (!opens[chosen]) {
            answer.Status = ConsoleTools::DS_Chosen;
            // The path goes back as the answer, so its bytes have to survive even where they are
            // not valid text. The names in the menu are decoded for showing only, and a path is
            // not to be built from them.
            answer.Text = DecodeKeepingBytes(target.data(), target.size());
            return answer;
        }
        // Listed into variables of its own first. When that fails, the directory and its names
        // still describe the menu that is shown again; both are replaced only after the new
        // listing has worked.
        CArray<ConsoleTools::CDirectoryName> inside;
        int openError = 0;
        if (!ConsoleTools::ListDirectory(Kestrum::CString(target.data(), static_cast<int>(target.size())), directories,
                showHidden, inside, openError)) {
            const std::string problem = DescribeReadError(target.c_str(), openError);
            WritePlain(DecodeSafeText(problem.data(), static_cast<int>(problem.size())) + L"\n");
            continue;
        }
        directory = target;
        names = inside;
    }
}

int RunPlainMenu(CCommandContext& context, const CArray<CMenuItem>& entries)
{
    if (!TakePlainTerminal(context, TSubcommand::Menu, true)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    CPlainList list;
    list.Caption = TextArgument(arguments.Caption);
    list.Entries = entries;
    list.DefaultKey = arguments.DefaultKey.empty() ? CUnicodeString() : DecodedArgument(arguments.DefaultKey);
    list.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    const CPlainAnswer answer = AskPlainMenu(list);
    // A result is written only for a choice; after a timeout or the end of input the status is all
    // the caller gets.
    if (answer.Status != ConsoleTools::DS_Chosen) {
        return endStatus(TSubcommand::Menu, answer.Status);
    }
    return Deliver(context, TSubcommand::Menu, answer.Text);
}

int RunPlainChecklist(CCommandContext& context, const CArray<CMenuItem>& entries)
{
    if (!TakePlainTerminal(context, TSubcommand::Checklist, true)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    CPlainList list;
    list.Entries = entries;
    list.Radio = arguments.Radio;
    list.On.SetSize(entries.Size());
    bool anyOn = false;
    for (int i = 0; i < entries.Size(); ++i) {
        bool on = false;
        for (const std::string& key : arguments.OnKeys) {
            // Only active entries can start as on, and a key that matches no entry is passed over
            // without a word.
            on = on || (entries[i].IsActive() && entries[i].Key == DecodedArgument(key));
        }
        // In a radio list the first matching entry keeps the mark. That goes by the order of the
        // entries and not of the keys given: with the keys "c" and "a" for entries a, b, c, it is
        // a that stays on.
        on = on && !(arguments.Radio && anyOn);
        list.On[i] = on;
        anyOn = anyOn || on;
    }
    // A radio list starts with one entry on, so that Enter alone has something to give. The first
    // active entry is taken, and setting anyOn along with its mark ends the loop. With no active
    // entry all marks stay off.
    if (arguments.Radio && !anyOn) {
        for (int i = 0; i < entries.Size() && !anyOn; ++i) {
            list.On[i] = anyOn = entries[i].IsActive();
        }
    }
    list.Caption = TextArgument(arguments.Caption);
    list.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    const CPlainAnswer answer = AskPlainChecklist(list);
    if (answer.Status != ConsoleTools::DS_Chosen) {
        return endStatus(TSubcommand::Checklist, answer.Status);
    }
    return DeliverLines(context, TSubcommand::Checklist, answer.Keys);
}

int RunPlainYesNo(CCommandContext& context)
{
    if (!TakePlainTerminal(context, TSubcommand::YesNo, true)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    CPlainQuestion question;
    question.Text = TextArgument(arguments.Text);
    // The labels, else the answers in the user's language ("ja", "nein").
    question.YesLabel = lowerAscii(arguments.YesLabel.empty()
            ? givenBytesOf(Kestrum::CMessage(L"MSG_TORVANE_YES").UnicodeStr()) : arguments.YesLabel);
    question.NoLabel = lowerAscii(arguments.NoLabel.empty()
            ? givenBytesOf(Kestrum::CMessage(L"MSG_TORVANE_NO").UnicodeStr()) : arguments.NoLabel);
    question.Default = arguments.DefaultAnswer;
    question.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    // Nothing is delivered here: yes or no is told by the exit status alone.
    return endStatus(TSubcommand::YesNo, AskPlainYesNo(question).Status);
}

int RunPlainInput(CCommandContext& context)
{
    if (!TakePlainTerminal(context, TSubcommand::Input, true)) {
        return ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    CPlainPrompt prompt;
    prompt.Prompt = TextArgument(arguments.Text);
    prompt.Default = DecodedArgument(arguments.DefaultText);
    // Reading a line has only echo or no echo to offer, so every way of echoing other than plain
    // text is treated as hidden.
    prompt.Hidden = arguments.Echo != TInputEcho::Text;
    prompt.MaxCharacters = arguments.MaxCharacters;
    prompt.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    const CPlainAnswer answer = AskPlainLine(prompt);
    if (answer.Status != ConsoleTools::DS_Chosen) {
        return endStatus(TSubcommand::Input, answer.Status);
    }
    return Deliver(context, TSubcommand::Input, answer.Text);
}

int RunPlainMessage(CCommandContext& context, bool waitsForEnter)
{
    const TSubcommand subcommand = context.Arguments.Subcommand;
    if (!TakePlainTerminal(context, subcommand, waitsForEnter)) {
        return ES_Failed;
    }
    WritePlain(TextArgument(context.Arguments.Text) + L"\n");
    // With no Enter to wait for, showing the text is the whole task, so the flush decides whether
    // it was done.
    if (!waitsForEnter) {
        return FlushScreen() ? ES_Done : ES_Failed;
    }
    const CArguments& arguments = context.Arguments;
    const bool isPause = subcommand == TSubcommand::Pause;
    // The " [Enter]" belongs to the last branch alone, because + binds more tightly than the
    // conditional. A pause shows its prompt without it, whether its own or the one given.
    const CUnicodeString prompt = isPause ? (arguments.Prompt.empty() ? DialogText(_("Press Enter to go on."))
                                                                      : TextArgument(arguments.Prompt))
                                          : (arguments.ButtonLabel.empty() ? Kestrum::CMessage(L"MSG_TORVANE_OK").UnicodeStr()
                                                                           : TextArgument(arguments.ButtonLabel))
            + L" [Enter]";
    return endStatus(subcommand, AwaitPlainEnter(prompt, arguments.TimeoutMilliseconds).Status);
}

int RunPlainForm(CCommandContext& context, const CArray<ConsoleTools::CFormField>& fields)
{
    if (!TakePlainTerminal(context, TSubcommand::Form, true)) {
        return ES_Failed;
    }
    writeCaption(SafeArgument(context.Arguments.Caption));
    // The values are held back until every field has been answered and are then delivered
    // together, in the order of the fields. Input that ends or times out midway thus gives a
    // status and no partial result.
    CArray<CUnicodeString> values;
    for (int i = 0; i < fields.Size(); ++i) {
        const ConsoleTools::CFormField& field = fields[i];
        const bool hidden = field.Echo != ConsoleTools::LE_Text;
        CUnicodeString prompt = field.Label;
        // As with a single hidden prompt, the default is left out of what is shown but is still
        // what Enter alone gives.
        if (!field.Default.IsEmpty() && !hidden) {
            prompt += CUnicodeString(L" [") + SafeArgument(givenBytesOf(field.Default)) + L"]";
        }
        prompt += L": ";
        for (;;) {
            WritePlain(prompt);
            CUnicodeString line;
            const TDialogStatus read = readAnswer(context.Arguments.TimeoutMilliseconds, line, hidden);
            if (read != ConsoleTools::DS_Chosen) {
                WritePlain(L"\n");
                return endStatus(TSubcommand::Form, read);
            }
            // The default is filled in and the cut made before the test for a required field, so
            // Enter is enough for such a field when it has a default. One without a default is
            // asked for again until something is typed.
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
            WritePlain(DialogText(Filled(_("{1} is required."), {Utf8Of(field.Label)})) + L"\n");
        }
    }
    return DeliverLines(context, TSubcommand::Form, values);
}

int RunPlainWrite(CCommandContext& context)
{
    if (!TakePlainTerminal(context, TSubcommand::Write, true)) {
        return ES_Failed;
    }
    writeCaption(SafeArgument(context.Arguments.Caption));
    const CPlainAnswer answer =
        AskPlainText(DecodedArgument(context.Arguments.DefaultText), context.Arguments.TimeoutMilliseconds);
    if (answer.Status != ConsoleTools::DS_Chosen) {
        return endStatus(TSubcommand::Write, answer.Status);
    }
    return Deliver(context, TSubcommand::Write, answer.Text);
}

// On ES_Done the chosen row is given as an index from 0; with every other status `chosen` is left
// untouched. The row itself is not written to the results here, which leaves that to the caller.
int RunPlainTable(CCommandContext& context, ConsoleTools::CTableRows& rows, int& chosen)
{
    SilenceTerminalGuard();
    int count = rows.Reach(1 << 30);
    // All rows have to be there before the question, since the numbers on show run up to the last
    // one. Should the first call not bring the rows to their end, each turn asks for 4096 more
    // than were reached, until they are complete or have failed.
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
    // With no rows there is no number that could be accepted, and the question below would go on
    // being asked.
    if (count == 0) {
        return endStatus(TSubcommand::Table, ConsoleTools::DS_Failed);
    }
    for (;;) {
        WritePlain(DialogText(_("Number")) + L": ");
        CUnicodeString line;
        const TDialogStatus read = readAnswer(context.Arguments.TimeoutMilliseconds, line);
        if (read != ConsoleTools::DS_Chosen) {
            WritePlain(L"\n");
            return endStatus(TSubcommand::Table, read);
        }
        CArray<int> numbers;
        // There is no default row: a blank line parses to an empty list and is asked again, as are
        // two numbers on one line. Row 1 on the screen becomes index 0.
        if (ParsePlainNumbers(givenBytesOf(line), count, numbers) && numbers.Size() == 1) {
            chosen = numbers[0] - 1;
            return ES_Done;
        }
        WritePlain(DialogText(Filled(_("Type one number from 1 to {1}."), {std::to_string(count)})) + L"\n");
    }
}

int RunPlainView(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    const bool fromInput = arguments.ViewPath.empty() || arguments.ViewPath == "-";
    // The contents are read in full before the screen is taken and the caption written, so when
    // they cannot be read the problem line is all that appears.
    CFileContents contents = fromInput ? ReadToEnd(STDIN_FILENO) : ReadWholeFile(arguments.ViewPath.c_str());
    if (contents.Error != 0) {
        ReportProblem(ProblemLine(TSubcommand::View,
            DescribeReadError(fromInput ? "-" : arguments.ViewPath.c_str(), contents.Error)));
        return ES_FileError;
    }
    if (!TakePlainTerminal(context, TSubcommand::View, false)) {
        return ES_Failed;
    }
    writeCaption(TextArgument(arguments.Caption));
    const bool written = WritePlainLines(contents.Bytes.Ptr(), contents.Bytes.Length());
    // Both have to succeed: the lines may all have been accepted by stdio, and the flush then
    // shows whether the rest of the buffer could be written out too.
    return written && FlushScreen() ? ES_Done : ES_Failed;
}

int RunPlainGauge(CCommandContext& context)
{
    if (!TakePlainTerminal(context, TSubcommand::Gauge, false)) {
        return ES_Failed;
    }
    const CUnicodeString text = TextArgument(context.Arguments.Text);
    if (!text.IsEmpty()) {
        WritePlain(text + L"\n");
    }
    // What went wrong has been reported by the function itself, so only the status is left to
    // give.
    if (!FollowPlainGauge(TSubcommand::Gauge, STDIN_FILENO)) {
        return ES_Failed;
    }
    return FlushScreen() ? ES_Done : ES_Failed;
}

// Turns a gauge's input into lines that can be read as they come, one for each larger step. The
// lines XXX, 40, Copying, XXX write "40%", if that is the first percentage, as soon as it is read,
// and "Copying" when the block closes. The end of input is the normal end and gives true; only a
// read error gives false.
bool FollowPlainGauge(TSubcommand subcommand, int descriptor)
{
    FlushScreen();
    // A percentage a line; "XXX" lines around a percentage and a new text.
    int shown = 0;
    bool anyShown = false;
    bool inBlock = false;
    bool blockHasPercent = false;
    CUnicodeString blockText;
    for (;;) {
        const CLineRead read = ReadLine(descriptor, LongestPlainAnswer);
        if (read.Error != 0) {
            ReportProblem(ProblemLine(subcommand, _("cannot read the percentages from standard input")));
            return false;
        }
        if (read.Ended) {
            return true;
        }
        // The trimmed text serves the tests and the number. Block text is taken from the line as
        // read, so blanks at its ends are kept.
        const std::string line = trimmedAscii(givenBytesOf(read.Line));
        if (line == "XXX") {
            // The closing XXX writes the gathered text as one line, made inert only now; a block
            // with a percentage alone writes no text. The state below is then cleared, so nothing
            // carries over into the next block.
            if (inBlock && !blockText.IsEmpty()) {
                const std::string bytes = givenBytesOf(blockText);
                WritePlain(DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())) + L"\n");
            }
            inBlock = !inBlock;
            blockHasPercent = false;
            blockText = CUnicodeString();
            continue;
        }
        // Nine digits at most keep std::stoi within an int. A longer run of digits is treated as
        // text, and so are "-5" and "50%", since only digits are accepted.
        const bool number = !line.empty() && line.size() <= 9 && line.find_first_not_of("0123456789") == std::string::npos;
        // Only the first number in a block is its percentage; later ones are part of the text.
        // XXX, 40, Step, 2, XXX gives the percentage 40 and the text "Step 2", the lines being
        // joined by spaces.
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
        // Measured against the last percentage written and not the last one read, so slow progress
        // still shows up in time: after 3, the values 8 and 12 write nothing and 14 does. A fall
        // by 10 or more is written too, and so is the first value, whatever it is.
        if (!anyShown || percent - shown >= 10 || shown - percent >= 10) {
            WritePlain(numberText(percent) + L"%\n");
            // The next line may be long in coming, so the percentage is pushed out now and does
            // not wait in the buffer until then.
            FlushScreen();
            shown = percent;
            anyShown = true;
        }
    }
}

} // namespace Command
} // namespace Torvane
