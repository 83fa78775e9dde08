// The boxes of whiptail and dialog on a plain terminal: each asks the plain
// dialog that answers as the box would (PlainDialogs.h) and gives what the
// box on the screen gives, for the front ends to write and map as ever.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/ExitStatus.h"
#include "cli/Translated.h"
#include "commands/CommandSupport.h"
#include "commands/PeerBoxes.h"
#include "commands/PlainDialogs.h"
#include "sources/FileContents.h"
#include "sources/KeptBytes.h"
#include "sources/LineInput.h"
#include "sources/SafeText.h"
#include "terminal/ScreenOutput.h"

namespace Torvane {
namespace Command {

using namespace ConsoleTools;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

// How the box ends for a plain dialog's end: an answer is Ok, a no Cancel.
TBoxEnd boxEnd(TDialogStatus status)
{
    switch (status) {
    case DS_Chosen:
        return BE_Ok;
    case DS_No:
        return BE_Cancel;
    case DS_TimedOut:
        return BE_TimedOut;
    case DS_Cancelled:
        return BE_Escape;
    // DS_InputEnded comes here, and so does a status with no case above, such as DS_Failed: each
    // counts as the input having ended.
    default:
        return BE_InputEnded;
    }
}

// Only the bytes A to Z change, so "Yes" becomes "yes", while the bytes of a UTF-8 letter beyond
// ASCII pass through whole and an accented capital stays a capital.
std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

// An empty label counts as not given and falls back to the program's own. One from the script goes
// through SafeArgument first, since it is written to the terminal.
CUnicodeString labelOr(const std::string& given, const CPeerLook& look, const char* own)
{
    return given.empty() ? OwnLabel(look, own) : SafeArgument(given);
}

// The buttons of a box beside its answers, which a line may name: Cancel
// (not a question's No, which answers), Extra and Help, as the box shows them.
struct CPlainPeerButtons {
    // Labels and Ends run in step: the plain dialog gives back an index into Labels, and answerEnd
    // looks the same index up in Ends. Add to both or to neither.
    CPlainButtons Labels;
    CArray<int> Ends;  // the TBoxEnd of each label
};

// `cancel` tells whether this kind of box has a Cancel at all; NoCancel can still take it away.
// The indexes depend on which buttons are present: with no Cancel, but Extra and Help, a line
// naming Help gives index 1, and Ends[1] is BE_Help.
CPlainPeerButtons otherButtons(const CPeerBox& box, const CPeerOptions& options, const CPeerLook& look, bool cancel)
{
    CPlainPeerButtons buttons;
    if (cancel && !options.NoCancel && box.Box != TPeerBox::YesNo) {
        buttons.Labels.Add(labelOr(options.CancelLabel, look, look.CancelLabel));
        buttons.Ends.Add(BE_Cancel);
    }
    if (options.ExtraButton) {
        buttons.Labels.Add(labelOr(options.ExtraLabel, look, look.ExtraLabel));
        buttons.Ends.Add(BE_Extra);
    }
    if (options.HelpButton) {
        buttons.Labels.Add(labelOr(options.HelpLabel, look, look.HelpLabel));
        buttons.Ends.Add(BE_Help);
    }
    return buttons;
}

// How the box ends for an answer: the button it named, else as boxEnd says.
TBoxEnd answerEnd(const CPlainAnswer& answer, const CPlainPeerButtons& buttons, TBoxEnd chosen = BE_Ok)
{
    // Button is -1 when the line named no button, so a plain answer falls through to `chosen`. The
    // status is tested first because Button has a meaning only with DS_Chosen.
    if (answer.Status == DS_Chosen && answer.Button >= 0 && answer.Button < buttons.Ends.Size()) {
        return static_cast<TBoxEnd>(buttons.Ends[answer.Button]);
    }
    return answer.Status == DS_Chosen ? chosen : boxEnd(answer.Status);
}

int timeoutOf(const CPeerOptions& options)
{
    // Zero or less means no limit, which the plain dialogs take as -1; 30 seconds become 30000.
    return options.TimeoutSeconds > 0 ? options.TimeoutSeconds * 1000 : -1;
}

// The title, then the text, each on lines of their own.
void writeTitleAndText(const CPeerOptions& options, const CUnicodeString& text)
{
    // An empty title or text writes nothing, not even a blank line. Callers pass an empty text
    // when the question shows it itself (a list's caption, a yes/no question), or it would appear
    // twice.
    if (!options.Title.empty()) {
        WritePlain(PeerText(options.Title, false) + L"\n");
    }
    if (!text.IsEmpty()) {
        WritePlain(text + L"\n");
    }
}

// A list's entries for the plain list: an entry's key is its place, so that
// empty and repeated tags are told apart; shown as the box shows it (tag and
// item, or one of them).
CArray<CMenuItem> plainEntries(const CArray<CListBoxEntry>& entries, const CPeerBox& box, const CPeerOptions& options)
{
    // A tree shows its items alone, whatever NoTags and NoItem say. For the other lists with both
    // options set, the choice below falls to the item's text, so the line still has something to
    // show.
    const bool tree = box.Box == TPeerBox::TreeView;
    const bool showTags = !options.NoTags && !tree;
    const bool showItems = !options.NoItem || tree;
    CArray<CMenuItem> items;
    for (int i = 0; i < entries.Size(); ++i) {
        CMenuItem item;
        item.Key = DecodedArgument(std::to_string(i));
        item.Text = showTags && showItems ? entries[i].Key + L"  " + entries[i].Text
                                          : (showTags ? entries[i].Key : entries[i].Text);
        items.Add(item);
    }
    return items;
}

// Undoes the key plainEntries made: "2" is the third entry. std::stoi throws on an empty or
// non-numeric key, so pass only keys that came from plainEntries and test for an empty one first.
int placeOf(const CUnicodeString& key)
{
    return std::stoi(EncodeKeepingBytes(key));
}

// The entries on at the start: for a radio list one, the first or the last
// of several as the program keeps it.
CArray<bool> startingMarks(const CArray<CListBoxEntry>& entries, bool radio, const CPeerLook& look)
{
    CArray<bool> on;
    on.SetSize(entries.Size());
    int kept = -1;
    for (int i = 0; i < entries.Size(); ++i) {
        // A checklist takes its marks as given; a radio list starts with all of them off, and the
        // one kept is set after the loop.
        on[i] = entries[i].On && !radio;
        // With entries 1 and 3 both on, RadioFirstOnWins keeps 1, because `kept` is no longer
        // negative at 3; without it each later one replaces the last, and 3 stays. With none on,
        // `kept` remains -1 and nothing is marked.
        if (entries[i].On && (kept < 0 || !look.RadioFirstOnWins)) {
            kept = i;
        }
    }
    if (radio && kept >= 0) {
        on[kept] = true;
    }
    return on;
}

CBoxResult askList(const CPeerBox& box, const CPeerOptions& options, const CPeerLook& look, const CUnicodeString& text)
{
    const CArray<CListBoxEntry> entries = PeerListEntries(box);
    CPlainList list;
    list.Caption = text;
    list.Entries = plainEntries(entries, box, options);
    list.TimeoutMilliseconds = timeoutOf(options);
    // A timeout must come back as BE_TimedOut, not as if the user had picked the default entry.
    list.TimeoutTakesDefault = false;
    const CPlainPeerButtons buttons = otherButtons(box, options, look, true);
    list.Buttons = buttons.Labels;
    CBoxResult result;
    const bool menu = box.Box == TPeerBox::Menu || box.Box == TPeerBox::InputMenu;
    if (menu) {
        const CUnicodeString wanted = DecodedArgument(options.DefaultItem);
        for (int i = 0; i < entries.Size(); ++i) {
            // DefaultItem is a tag, but the plain list wants a key, so the tag is turned into its
            // place. The test for an empty DefaultKey makes the first match win: with tags a, b, b
            // and the default b, the key is "1". An empty DefaultItem means none was given, even
            // if an entry has an empty tag.
            if (list.DefaultKey.IsEmpty() && !options.DefaultItem.empty() && entries[i].Key == wanted) {
                list.DefaultKey = list.Entries[i].Key;
            }
        }
        const CPlainAnswer answer = AskPlainMenu(list);
        result.End = answerEnd(answer, buttons);
        // A named button also comes with DS_Chosen and an entry's key, so Extra or Help returns
        // that entry's tag beside its own end. The test for an empty text keeps placeOf from
        // throwing.
        result.Text = answer.Status == DS_Chosen && !answer.Text.IsEmpty() ? entries[placeOf(answer.Text)].Key
                                                                          : CUnicodeString();
        return result;
    }
    // A tree is answered like a radio list, with one number. A checklist and a build list get here
    // too and may have several marks.
    list.Radio = box.Box == TPeerBox::RadioList || box.Box == TPeerBox::TreeView;
    list.On = startingMarks(entries, list.Radio, look);
    const CPlainAnswer answer = AskPlainChecklist(list);
    result.End = answerEnd(answer, buttons);
    for (int i = 0; i < answer.Keys.Size(); ++i) {
        // The keys are places, so each is turned back into the tag the script gave; two entries
        // with the same tag both come back when both are on.
        result.Keys.Add(entries[placeOf(answer.Keys[i])].Key);
    }
    return result;
}

CBoxResult askYesNo(const CPeerBox& box, const CPeerOptions& options, const CPeerLook& look, const CUnicodeString& text)
{
    // No Cancel is asked for here: the No label answers the question itself and ends the box as
    // BE_Cancel through boxEnd.
    const CPlainPeerButtons buttons = otherButtons(box, options, look, false);
    CPlainQuestion question;
    question.Text = text;
    // CPlainQuestion expects its labels in lower case as UTF-8, hence the encoding before
    // lowerAscii.
    question.YesLabel = lowerAscii(EncodeKeepingBytes(labelOr(options.YesLabel, look, look.YesLabel)));
    question.NoLabel = lowerAscii(EncodeKeepingBytes(labelOr(options.NoLabel, look, look.NoLabel)));
    // Enter alone answers as the focused button does on the screen.
    const bool no = options.DefaultNo || options.DefaultButton == "no" || options.DefaultButton == "cancel";
    // The default is Yes unless an option moves it to No, never None, so Enter alone has an answer
    // of its own. The timeout still does not use it, as set below.
    question.Default = no ? TAnswer::No : TAnswer::Yes;
    question.TimeoutMilliseconds = timeoutOf(options);
    question.TimeoutTakesDefault = false;
    question.Buttons = buttons.Labels;
    CBoxResult result;
    result.End = answerEnd(AskPlainYesNo(question), buttons);
    return result;
}

CBoxResult askLine(const CUnicodeString& prompt, const CUnicodeString& initial, bool hidden, int maxCharacters,
    const CPeerOptions& options)
{
    CPlainPrompt asked;
    asked.Prompt = prompt;
    asked.Default = initial;
    asked.Hidden = hidden;
    asked.MaxCharacters = maxCharacters;
    asked.TimeoutMilliseconds = timeoutOf(options);
    // A prompt has no buttons, so a typed "Cancel" is simply the text, and boxEnd is enough to
    // tell how the box ends.
    const CPlainAnswer answer = AskPlainLine(asked);
    CBoxResult result;
    result.End = boxEnd(answer.Status);
    result.Text = answer.Text;
    return result;
}

// "OK [Enter]" with the program's label, or the script's; the box's other
// buttons may be named (a pause's Cancel).
TBoxEnd awaitOk(const CPeerBox& box, const CPeerOptions& options, const CPeerLook& look, int timeoutMilliseconds)
{
    // Only a pause has a Cancel here; Extra and Help are offered on any box whose options ask for
    // them.
    const CPlainPeerButtons buttons = otherButtons(box, options, look, box.Box == TPeerBox::Pause);
    return answerEnd(
        AwaitPlainEnter(labelOr(options.OkLabel, look, look.OkLabel) + L" [Enter]", timeoutMilliseconds, buttons.Labels),
        buttons);
}

CBoxResult askForm(const CPeerBox& box, const CPeerOptions& options)
{
    CBoxResult result;
    // Each field adds one value in the order of the fields, read-only ones included, so the caller
    // can match values to fields by position. The timeout starts afresh with each line asked: 30
    // seconds apply to every field, not to the form.
    for (const CPeerField& field : box.Fields) {
        const CUnicodeString text = DecodedArgument(field.Text);
        const CUnicodeString label = PeerText(field.Label, false);
        // A width of zero or less makes a field read-only, as does bit 2 of Kind; bit 1, tested
        // further down, hides what is typed.
        const bool readOnly = field.FieldColumns <= 0 || (field.Kind & 2) != 0;
        if (readOnly) {
            // The screen gets the inert form, while the result keeps the field's text as decoded,
            // so making it fit to show does not alter the value returned.
            WritePlain(label + L" " + SafeArgument(field.Text) + L"\n");
            result.Keys.Add(text);
            continue;
        }
        const bool hidden = box.Box == TPeerBox::PasswordForm || (field.Kind & 1) != 0;
        const CBoxResult line =
            askLine(label + L" ", text, hidden, field.MaxCharacters > 0 ? field.MaxCharacters : -1, options);
        // The first line that does not end with Ok ends the whole form with that end; the fields
        // after it are not asked.
        if (line.End != BE_Ok) {
            result.End = line.End;
            return result;
        }
        result.Keys.Add(line.Text);
    }
    result.End = BE_Ok;
    return result;
}

std::string twoDigits(int value)
{
    // 7 gives "07" and 12 gives "12"; a longer number is left as it is.
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// A time box as "hh:mm:ss", a range box as its number: asked again until
// the line holds such numbers.
CBoxResult askNumbers(const CPeerBox& box, const CPeerOptions& options, const CUnicodeString& text)
{
    const CArray<CNumberField> fields = PeerNumberFields(box);
    const bool clock = box.Box == TPeerBox::TimeBox;
    std::string shown;
    for (int i = 0; i < fields.Size(); ++i) {
        // Values 9, 5 and 0 of a clock are shown as "09:05:00"; a range's single 40 is shown as
        // "40", with no separator.
        shown += (i > 0 ? ":" : "") + (clock ? twoDigits(fields[i].Value) : std::to_string(fields[i].Value));
    }
    // The range's hint reads the first field, so PeerNumberFields must give at least one for a
    // range box.
    const std::string hint = clock ? "hh:mm:ss" : std::to_string(fields[0].Minimum) + " to " + std::to_string(fields[0].Maximum);
    writeTitleAndText(options, text);
    for (;;) {
        const CBoxResult line = askLine(DecodedArgument("(" + hint + ") "), DecodedArgument(shown), false, -1, options);
        CArray<int> values;
        // The end is tested first, so a timeout or the end of input is not parsed and returns with
        // no values. Enter alone brings back `shown`, which must pass the same parsing as a typed
        // line. `values` is new on each turn, so a rejected line leaves nothing behind.
        if (line.End != BE_Ok || ParsePlainFields(EncodeKeepingBytes(line.Text), ':', fields, values)) {
            CBoxResult result;
            result.End = line.End;
            for (int i = 0; i < values.Size(); ++i) {
                result.Keys.Add(DecodedArgument(clock ? twoDigits(values[i]) : std::to_string(values[i])));
            }
            return result;
        }
        WritePlain(DecodedArgument("Type " + hint + ".\n"));
    }
}

CBoxResult askDate(const CPeerBox& box, const CPeerOptions& options, const CUnicodeString& text)
{
    const CCalendarDate date = PeerCalendarDate(box);
    const std::string shown = twoDigits(date.Day) + "/" + twoDigits(date.Month) + "/" + std::to_string(date.Year);
    writeTitleAndText(options, text);
    for (;;) {
        const CBoxResult line = askLine(L"(dd/mm/yyyy) ", DecodedArgument(shown), false, -1, options);
        // Anything but Ok leaves the loop at once; asking again after the input has ended would
        // never finish.
        if (line.End != BE_Ok) {
            return line;
        }
        CCalendarDate typed;
        if (ParsePlainDate(EncodeKeepingBytes(line.Text), typed)) {
            CBoxResult result;
            result.End = BE_Ok;
            // The text is rebuilt from the parsed date, so "3/7/2024" comes back as "03/07/2024".
            result.Text = DecodedArgument(twoDigits(typed.Day) + "/" + twoDigits(typed.Month) + "/" + std::to_string(typed.Year));
            return result;
        }
        WritePlain(DialogText(_("Type a date as dd/mm/yyyy.")) + L"\n");
    }
}

// The lines of `descriptor` as they come, each made inert, to its end.
void copyLines(int descriptor)
{
    for (;;) {
        // The read below may wait long for the next line, so what is already written is flushed
        // first, the title and text included.
        FlushScreen();
        const CLineRead read = ReadLine(descriptor, LongestPlainAnswer);
        // A read error ends the copy just as the end of input does. The descriptor stays open:
        // closing it is the caller's part.
        if (read.Ended || read.Error != 0) {
            return;
        }
        const std::string bytes = EncodeKeepingBytes(read.Line);
        WritePlain(DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())) + L"\n");
    }
}

// The whole file, made inert; false with the problem when it cannot be read.
bool writeFile(const std::string& path, std::string& problem)
{
    const CFileContents contents = ReadWholeFile(path.c_str());
    if (contents.Error != 0) {
        // `problem` is set only for a file that cannot be read; when the writing fails, false
        // comes back with it untouched.
        problem = DescribeReadError(path.c_str(), contents.Error);
        return false;
    }
    return WritePlainLines(contents.Bytes.Ptr(), contents.Bytes.Length());
}

// The boxes that read no key: written, and done.
CPeerOutcome writeOnly(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CUnicodeString& text)
{
    CPeerOutcome outcome;
    const TSubcommand program = context.Arguments.Subcommand;
    if (box.Box == TPeerBox::TextBox) {
        // Read before the screen is taken, so that a missing file is only an error line.
        const CFileContents contents = ReadWholeFile(box.Text.c_str());
        if (contents.Error != 0) {
            outcome.Problem = DescribeReadError(box.Text.c_str(), contents.Error);
            outcome.FailureStatus = ES_FileError;
            return outcome;
        }
        if (!TakePlainTerminal(context, program, false)) {
            outcome.Shown = true;
            outcome.Box.End = BE_Failed;
            return outcome;
        }
        // box.Text is the file's path for a text box, so only the title is written above the
        // contents.
        writeTitleAndText(options, CUnicodeString());
        WritePlainLines(contents.Bytes.Ptr(), contents.Bytes.Length());
    } else {
        if (!TakePlainTerminal(context, program, false)) {
            outcome.Shown = true;
            outcome.Box.End = BE_Failed;
            return outcome;
        }
        writeTitleAndText(options, text);
        // FollowPlainGauge reports a read error itself, so Problem stays empty and only the end
        // says that it failed.
        if (box.Box == TPeerBox::Gauge && !FollowPlainGauge(program, STDIN_FILENO)) {
            outcome.Shown = true;
            outcome.Box.End = BE_Failed;
            return outcome;
        }
        if (box.Box == TPeerBox::ProgressBox) {
            copyLines(STDIN_FILENO);
        }
        if (box.Box == TPeerBox::MixedGauge) {
            for (const CPeerItem& item : box.Items) {
                WritePlain(PeerText(item.Tag, false) + L" [" + PeerGaugeState(item.Item) + L"]\n");
            }
            // The percentage is held to 0 to 100: -5 is written as "0%" and 130 as "100%".
            const int percent = box.Percent < 0 ? 0 : (box.Percent > 100 ? 100 : box.Percent);
            WritePlain(DecodedArgument(std::to_string(percent) + "%\n"));
        }
    }
    outcome.Shown = true;
    outcome.Box.End = FlushScreen() ? BE_Ok : BE_Failed;
    return outcome;
}

// The complete lines `file` gained since the last call, `pending` keeping
// the bytes after the last line feed.
std::string newLines(int file, std::string& pending)
{
    char bytes[4096];
    for (;;) {
        const ssize_t count = read(file, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // The end of the file means only that there is nothing more yet: the descriptor keeps its
        // offset, and the next call reads on from there.
        if (count <= 0) {
            break;
        }
        pending.append(bytes, static_cast<std::size_t>(count));
    }
    // With "ab" pending and "c\nde" read, "abc\n" is returned and "de" waits. Holding back the
    // unfinished line keeps it from being written in two pieces, and no UTF-8 character is cut.
    const std::size_t feed = pending.rfind('\n');
    if (feed == std::string::npos) {
        return std::string();
    }
    const std::string lines = pending.substr(0, feed + 1);
    pending.erase(0, feed + 1);
    return lines;
}

// A tail box on lines: the file's lines, and those it gains while Enter is
// awaited, each time on lines of their own before the prompt again.
TBoxEnd followUntilEnter(const CPeerBox& box, const CPeerOptions& options, const CPeerLook& look,
    std::string& problem)
{
    const int file = open(box.Text.c_str(), O_RDONLY | O_CLOEXEC);
    // The path was checked before the terminal was taken, but the file can have gone since, so
    // opening it may still fail here.
    if (file < 0) {
        problem = DescribeReadError(box.Text.c_str(), errno);
        return BE_Failed;
    }
    std::string pending;
    const std::string first = newLines(file, pending);
    WritePlainLines(first.data(), static_cast<int>(first.size()));
    const CUnicodeString prompt = labelOr(options.OkLabel, look, look.OkLabel) + L" [Enter] ";
    WritePlain(prompt);
    const int timeout = timeoutOf(options);
    // A steady clock, so that setting the system's time neither shortens nor stretches the
    // timeout.
    const auto started = std::chrono::steady_clock::now();
    TBoxEnd end = BE_Ok;
    for (;;) {
        FlushScreen();
        // This wait is only the interval between looks at the file; the user's timeout is measured
        // apart, from `started`, and so may be noticed up to one interval late.
        const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer, CBackgroundWindows::FollowMilliseconds);
        if (!read.TimedOut) {
            end = read.Ended || read.Error != 0 ? BE_InputEnded : BE_Ok;
            break;
        }
        if (timeout >= 0 && std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(timeout)) {
            end = BE_TimedOut;
            break;
        }
        const std::string lines = newLines(file, pending);
        if (!lines.empty()) {
            // The cursor still stands after the prompt, so a line feed ends that line before the
            // new ones, and the prompt is written again below them.
            WritePlain(L"\n");
            WritePlainLines(lines.data(), static_cast<int>(lines.size()));
            WritePlain(prompt);
        }
    }
    // With Ok the user's Enter has ended the prompt's line; after a timeout or the end of input it
    // is still open.
    if (end != BE_Ok) {
        WritePlain(L"\n");
    }
    close(file);
    return end;
}

// The output boxes with an OK button: what they show, then Enter.
CBoxResult showOutputThenOk(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, const CUnicodeString& text, std::string& problem)
{
    CBoxResult result;
    writeTitleAndText(options, text);
    if (box.Box == TPeerBox::ProgramBox) {
        // Answers are read from STDIN_FILENO once the terminal is taken for keys, so the program's
        // output is read from the original standard input instead.
        copyLines(context.Terminal.Original(STDIN_FILENO));
    } else if (box.Box == TPeerBox::PrgBox) {
        pid_t child = -1;
        const int output = StartPeerCommand(box.Command, child, problem);
        if (output < 0) {
            result.End = BE_Failed;
            return result;
        }
        // The output is read to its end before waitpid: waiting first could hang on a child
        // blocked on output that nobody reads.
        copyLines(output);
        close(output);
        int status = 0;
        // Waiting again after a signal makes sure the child is reaped. Its exit status is not
        // used; the box ends as the OK prompt does.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // A tail box writes its own prompt and waits for Enter itself, so it must not go on to
        // awaitOk.
        result.End = followUntilEnter(box, options, look, problem);
        return result;
    }
    result.End = awaitOk(box, options, look, timeoutOf(options));
    return result;
}

} // namespace

bool WritePlainTail(const CPeerBox& box, std::string& problem)
{
    // The flush runs only when the file was read and written. On false, an unchanged `problem`
    // means that writing failed.
    return writeFile(box.Text, problem) && FlushScreen();
}

CPeerOutcome ShowPlainPeerBox(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look)
{
    const CUnicodeString text = PeerBoxText(box, options);
    // These boxes read no key and go first, because the terminal is taken differently for them: a
    // gauge and a progress box need standard input for their data.
    switch (box.Box) {
    case TPeerBox::InfoBox:
    case TPeerBox::TextBox:
    case TPeerBox::Gauge:
    case TPeerBox::ProgressBox:
    case TPeerBox::MixedGauge:
        return writeOnly(context, box, options, text);
    default:
        break;
    }
    CPeerOutcome outcome;
    // Checked before the terminal is taken, so that an unreadable file ends with a file error and
    // no dialog begun. A text box makes its own check in writeOnly.
    if ((box.Box == TPeerBox::TailBox || box.Box == TPeerBox::EditBox) && access(box.Text.c_str(), R_OK) != 0) {
        outcome.Problem = DescribeReadError(box.Text.c_str(), errno);
        outcome.FailureStatus = ES_FileError;
        return outcome;
    }
    if (!TakePlainTerminal(context, context.Arguments.Subcommand, true)) {
        // TakePlainTerminal has reported the problem already, so Problem stays empty.
        outcome.Shown = true;
        outcome.Box.End = BE_Failed;
        return outcome;
    }
    outcome.Shown = true;
    CBoxResult& result = outcome.Box;
    switch (box.Box) {
    case TPeerBox::YesNo:
        writeTitleAndText(options, CUnicodeString());
        result = askYesNo(box, options, look, text);
        break;
    case TPeerBox::InputBox:
    case TPeerBox::PasswordBox:
        writeTitleAndText(options, text);
        // The text is written above as lines of its own, so the prompt itself is empty. A password
        // box differs only in that its line is hidden.
        result = askLine(CUnicodeString(), DecodedArgument(box.Init), box.Box == TPeerBox::PasswordBox,
            options.MaxInput, options);
        break;
    case TPeerBox::FileSelect:
    case TPeerBox::DirectorySelect:
        writeTitleAndText(options, CUnicodeString());
        // The path is typed on one line, and Enter alone keeps the one the box was given.
        result = askLine(DialogText(box.Box == TPeerBox::FileSelect ? _("File") : _("Directory")) + L": ",
            DecodedArgument(box.Text), false, -1, options);
        break;
    case TPeerBox::Menu:
    case TPeerBox::InputMenu:
    case TPeerBox::Checklist:
    case TPeerBox::RadioList:
    case TPeerBox::TreeView:
    case TPeerBox::BuildList:
        writeTitleAndText(options, CUnicodeString());
        result = askList(box, options, look, text);
        break;
    case TPeerBox::Form:
    case TPeerBox::PasswordForm:
    case TPeerBox::MixedForm:
        writeTitleAndText(options, text);
        result = askForm(box, options);
        break;
    case TPeerBox::TimeBox:
    // Neither title nor text is written here: askNumbers writes both before its first question,
    // and askDate does the same for the calendar.
    case TPeerBox::RangeBox:
        result = askNumbers(box, options, text);
        break;
    case TPeerBox::Calendar:
        result = askDate(box, options, text);
        break;
    case TPeerBox::EditBox: {
        // The file's text, then lines that replace it; none typed keeps it.
        const CFileContents contents = ReadWholeFile(box.Text.c_str());
        writeTitleAndText(options, CUnicodeString());
        WritePlainLines(contents.Bytes.Ptr(), contents.Bytes.Length());
        // What is shown above was made inert, but the fallback is decoded with its bytes kept, so
        // typing nothing returns the file's own text and not the altered one.
        const CPlainAnswer answer =
            AskPlainText(DecodeKeepingBytes(contents.Bytes.Ptr(), static_cast<std::size_t>(contents.Bytes.Length())),
                timeoutOf(options));
        result.End = boxEnd(answer.Status);
        result.Text = answer.Text;
        break;
    }
    case TPeerBox::Pause:
        // The count runs out as the timeout: the box ends so on the screen too.
        writeTitleAndText(options, text);
        // The box's own seconds are used, not the timeout option. Without any, the limit is 0 and
        // not -1, which would wait for Enter with no end.
        result.End = awaitOk(box, options, look, box.Seconds > 0 ? box.Seconds * 1000 : 0);
        break;
    case TPeerBox::ProgramBox:
    case TPeerBox::PrgBox:
    case TPeerBox::TailBox:
        result = showOutputThenOk(context, box, options, look, text, outcome.Problem);
        // Shown goes back to false, so that the failure leaves like the unreadable file above: a
        // Problem and a status, not a dialog's end.
        if (result.End == BE_Failed) {
            outcome.Shown = false;
            outcome.FailureStatus = ES_Failed;
        }
        break;
    // A box with no case of its own, such as a message, shows its text and waits for Enter.
    default:
        writeTitleAndText(options, text);
        result.End = awaitOk(box, options, look, timeoutOf(options));
        break;
    }
    return outcome;
}

} // namespace Command
} // namespace Torvane
