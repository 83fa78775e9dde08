/*
 * Walks the user through the toolkit's dialogs from a menu, either on the full screen or, when the
 * context is plain, as lines of text. RunDemo takes the terminal, picks one of the two walks and
 * turns its final status into the exit status. Each walk loops over the same menu entries and
 * hands the chosen key to a step function, which runs one dialog and reports what came of it.
 * Statuses steer both loops: the full-screen walk leaves its loop after a step only on
 * DS_InputEnded, while the plain walk goes on only after DS_Chosen. Steps therefore turn ordinary
 * outcomes, such as a "no", into DS_Chosen before returning.
 */
#include "commands/Demo.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/InternalErrorRecorder.h"
#include "commands/PlainDialogs.h"
#include "sources/SafeText.h"
#include "terminal/FullScreenSession.h"
#include "terminal/DialogWait.h"
#include "terminal/KeyReadModes.h"
#include "terminal/RedrawnMessageHandler.h"
#include "Kestrum/MessageHandler.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Dialogs.h"
#include "Torvane/LineInput.h"
#include "Torvane/ProgressGauge.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using ConsoleTools::TDialogStatus;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

constexpr const wchar_t* DemoCaption = L"Torvane ConsoleTools demo";
// The keys tie the menu entries to the step functions, which compare them one after another. A key
// that is in a menu but tested in no step function falls through to that function's last line, so
// a new entry needs a test in both the full-screen and the plain dispatcher.
constexpr const wchar_t* ViewKey = L"view";
constexpr const wchar_t* InputKey = L"input";
constexpr const wchar_t* EditKey = L"edit";
constexpr const wchar_t* YesNoKey = L"yesno";
constexpr const wchar_t* ChecklistKey = L"checklist";
constexpr const wchar_t* GaugeKey = L"gauge";
// No dispatcher tests this key: it reaches showMessage, or the matching line of plainStep, as the
// case left over. WriteKey is handled the same way in the second menu.
constexpr const wchar_t* PauseKey = L"pause";
constexpr const wchar_t* MoreKey = L"more";
constexpr const wchar_t* MoreCaption = L"More dialogs (Esc: back)";
constexpr const wchar_t* FormKey = L"form";
constexpr const wchar_t* MessageKey = L"message";
constexpr const wchar_t* WriteKey = L"write";
constexpr const wchar_t* SpinKey = L"spin";
constexpr const wchar_t* TableKey = L"table";
constexpr const wchar_t* FileKey = L"file";
// Both walks compare against this key before they dispatch, so it does not reach runStep or
// plainStep, where it would be taken for the message entry.
constexpr const wchar_t* QuitKey = L"quit";

// Shared by the viewer and the plain walk. The plain walk passes it to WritePlain as it stands, so
// the final newline belongs to the text; without it the next menu would start on the last line.
constexpr const wchar_t* aboutText =
    L"Torvane ConsoleTools\n"
    L"\n"
    L"A console user-interface toolkit for Unix terminals. It draws full-screen\n"
    L"dialogs with ECMA-48 control sequences on standard output and reads keys\n"
    L"from standard input, with the terminal's line mode and echo switched off\n"
    L"while it waits for them.\n"
    L"\n"
    L"What it offers:\n"
    L"  - a menu: a caption and entries, some selectable, some comments and\n"
    L"    separators, scrolled so that the selection stays in view;\n"
    L"  - this viewer: a text of any length, moved line by line and page by page;\n"
    L"  - line input in the terminal's own line mode, and a line editor;\n"
    L"  - a yes/no question, a checklist and a progress gauge;\n"
    L"  - a message handler that shows a message and waits for one key;\n"
    L"  - a message box, an info line, a form of several fields and a text editor;\n"
    L"  - the primitives under them: keys, cursor, colours, clearing, the size.\n"
    L"\n"
    L"Keys in this viewer:\n"
    L"  Up, Down          one line\n"
    L"  Page Up, Page Down, space   one page (the last line stays in view)\n"
    L"  Home, End         the start, the end\n"
    L"  q                 back to the menu\n"
    L"\n"
    L"The torvane command puts the same dialogs at a shell script's disposal:\n"
    L"  torvane menu --caption Fruit 1 Apple 2 Pear\n"
    L"  torvane view README.md\n"
    L"  torvane input 'Your name: '\n"
    L"  torvane yesno 'Delete the old backups?'\n"
    L"  torvane checklist --caption Toppings c Cheese o Olives\n"
    L"  long-job | torvane gauge 'Copying...'\n"
    L"  torvane pause 'Done.'\n"
    L"  torvane message 'The backup is done.'\n"
    L"  torvane info 'Copying the photos...'\n"
    L"  torvane form --field User --field Host=localhost\n"
    L"  torvane write --caption 'Commit message'\n"
    L"  torvane spin --show-output -- make\n"
    L"  torvane table --header --file hosts.csv\n"
    L"  torvane file ~/Documents\n"
    L"\n"
    L"Text from files and arguments is made safe before it is shown: control\n"
    L"characters appear as ^X, so a file cannot move the cursor or change colours.\n";

// An empty key makes the entry a comment or separator that cannot be selected. The other members
// of CMenuItem keep their defaults.
CMenuItem entry(const wchar_t* key, const wchar_t* text)
{
    CMenuItem item;
    item.Key = key;
    item.Text = text;
    return item;
}

// Both walks build their first menu from this list. The text up to the first newline is the
// entry's title and what follows is a hint about the keys; plainList relies on that split and
// drops the hints.
CArray<CMenuItem> demoMenu()
{
    CArray<CMenuItem> entries;
    entries.Add(entry(L"", L"Every dialog of the toolkit, one entry each.\n"
                           L"Up/Down, Home/End and Page Up/Page Down move; Enter chooses; Esc leaves."));
    entries.Add(entry(L"", L""));
    entries.Add(entry(ViewKey, L"View a text\n  a scrolled viewer: lines, pages, q to come back"));
    entries.Add(entry(InputKey, L"Type a line\n  read in the terminal's own line mode, then shown in a message"));
    entries.Add(entry(EditKey, L"Edit a line\n  Left/Right, Home/End, Ctrl-A/E/K/U/W; Enter takes it, Esc cancels"));
    entries.Add(entry(YesNoKey, L"Answer a question\n  y or n, or Left/Right/Tab and Enter"));
    entries.Add(entry(ChecklistKey, L"Choose several\n  Space turns an entry on or off, Enter takes them"));
    entries.Add(entry(GaugeKey, L"Watch a progress gauge\n  it fills by itself; any key stops it"));
    entries.Add(entry(PauseKey, L"Show a message\n  through the message handler, which waits for a key"));
    entries.Add(entry(MoreKey, L"More dialogs\n  a form, a message box, a text of several lines, ..."));
    entries.Add(entry(L"", L"(entries without a key, like this one, are never selected)"));
    entries.Add(entry(QuitKey, L"Quit"));
    return entries;
}

// Shows `message` through the current handler: DS_InputEnded when input
// ended during its wait, else `status`.
TDialogStatus tell(const CUnicodeString& message, TDialogStatus status = ConsoleTools::DS_Chosen)
{
    // Goes to whichever handler is current, which during the full-screen walk is the one
    // walkThroughDialogs installs. InputEnded has to be asked after this call, since input may end
    // while the message waits for its key.
    Kestrum::ShowMessage(message.Ptr());
    return InputEnded() ? ConsoleTools::DS_InputEnded : status;
}

// The line as typed is outside input too: shown only after being made safe.
CUnicodeString typedLine(const CUnicodeString& line)
{
    return CUnicodeString(L"You typed: ") + MakeSafeForTerminal(line);
}

// Each step returns DS_InputEnded when input ended during it, and the dialog's
// status otherwise.
TDialogStatus showText()
{
    // Declared before the viewer starts and alive until the status has been worked out, so the key
    // reading modes cover the whole time the text is on the screen.
    CKeyReadModes keyReads;
    ConsoleTools::ShowScrolledText(L"About the toolkit", aboutText);
    // The viewer's call gives no status here, so leaving it with q and losing the input are told
    // apart by asking about the input afterwards.
    return StatusFromInput();
}

// Unlike the other input steps, this one leaves editing to the terminal's line mode, so it needs
// no escape delay and has no cancelled outcome. An empty line is still a line: it is shown as "You
// typed: " with nothing after it.
TDialogStatus readLine()
{
    const CUnicodeString prompt = L"Type a line and press Enter:";
    ConsoleTools::Write(prompt, true);
    // A resize or a stop and continue shows the prompt again; what was typed
    // of the line stays in the terminal's line buffer.
    while (TerminalChangedBeforeLine()) {
        ConsoleTools::ClearScreen();
        ConsoleTools::Write(prompt, true);
    }
    // Set up after the prompt loop and just before the read, because an error reported while the
    // line is read is how the end of input shows itself here. The returned string alone could not
    // tell it from an empty line.
    CInternalErrorRecorder endOfInput;
    const CUnicodeString line = ConsoleTools::ReadString(256);
    if (endOfInput.Reported()) {
        return ConsoleTools::DS_InputEnded;
    }
    return tell(typedLine(line));
}

// A cancelled edit is an ordinary outcome of the demo: it is told as a message, and tell then
// returns DS_Chosen, so the menu comes back. Only the end of input is passed on without a message,
// since nobody could press the key that closes it. The question, checklist, form, editor, table
// and file steps follow the same pattern.
TDialogStatus editLine(int escapeDelay)
{
    ConsoleTools::CLineInputOptions options;
    options.DefaultText = L"edit me";
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CLineInputResult typed = ConsoleTools::ShowLineInput(L"Edit the line, then press Enter:", options);
    switch (typed.Status) {
    case ConsoleTools::DS_Chosen:
        return tell(typedLine(typed.Line));
    case ConsoleTools::DS_InputEnded:
        return typed.Status;
    default:
        return tell(L"You cancelled the line.");
    }
}

// "No" arrives as a status of its own, DS_No, next to yes and cancel. Each of the three is told in
// a message and so becomes DS_Chosen for the menu loop, unless input ends during that message.
TDialogStatus askQuestion(int escapeDelay)
{
    ConsoleTools::CYesNoOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    switch (ConsoleTools::AskYesNo(L"Do you like what you see so far?", options)) {
    case ConsoleTools::DS_Chosen:
        return tell(L"You answered yes.");
    case ConsoleTools::DS_No:
        return tell(L"You answered no.");
    case ConsoleTools::DS_InputEnded:
        return ConsoleTools::DS_InputEnded;
    default:
        return tell(L"You cancelled the question.");
    }
}

TDialogStatus chooseSeveral(int escapeDelay)
{
    CArray<CMenuItem> toppings;
    toppings.Add(entry(L"cheese", L"Cheese"));
    toppings.Add(entry(L"olives", L"Olives"));
    toppings.Add(entry(L"peppers", L"Peppers"));
    // A separator: with no key it cannot be switched on, so it does not turn up among the chosen
    // keys.
    toppings.Add(entry(L"", L""));
    toppings.Add(entry(L"basil", L"Basil\nfresh, added at the end"));
    ConsoleTools::CChecklistOptions options;
    // Names the entry by its key, not its text or position, so it must stay equal to the key given
    // to the Cheese entry above.
    options.InitiallyOn.Add(L"cheese");
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CChecklistResult chosen = ConsoleTools::ShowChecklist(L"Toppings", toppings, options);
    if (chosen.Status == ConsoleTools::DS_InputEnded) {
        return chosen.Status;
    }
    if (chosen.Status != ConsoleTools::DS_Chosen) {
        return tell(L"You cancelled the checklist.");
    }
    // The explicit CUnicodeString on one branch gives both branches a common type; the second
    // literal is converted to it. The loop then appends keys, not titles: with Cheese and Basil
    // on, the message reads "You chose: cheese basil".
    CUnicodeString message = chosen.Keys.Size() == 0 ? CUnicodeString(L"You chose nothing.") : L"You chose:";
    for (int i = 0; i < chosen.Keys.Size(); ++i) {
        message += CUnicodeString(L" ") + chosen.Keys[i];
    }
    return tell(message);
}

// The gauge steps on by itself; a key waited for between two steps stops it.
TDialogStatus watchGauge()
{
    constexpr int StepMilliseconds = 40;
    int reached = 0;
    {
        // The gauge and the key modes live in this inner block so that both are gone before tell
        // shows its message, which does its own drawing and key reading.
        ConsoleTools::CProgressGauge gauge(L"Counting to a hundred; any key stops the count.");
        // Keys, not lines: the wait must see a key as soon as it is pressed.
        ConsoleTools::CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
        bool stopped = false;
        // Left alone, the count draws 0, 2, 4 and so on up to 100, which makes 51 draws with a
        // wait of 40 ms after each, or a little over two seconds. The full gauge gets its wait
        // too, and the break below ends the loop after it.
        while (!stopped && reached <= 100) {
            gauge.SetPercent(reached);
            gauge.Draw();
            const ConsoleTools::TKeyWait waited = ConsoleTools::WaitForKey(StepMilliseconds);
            // A resize or a stop and continue is not a step: the count stays where it is and the
            // next round draws the same percentage again. The flags are set anew because the
            // terminal's modes may have been changed while the program was stopped.
            if (waited == ConsoleTools::KW_TerminalChanged) {
                gauge.TerminalChanged();
                keyRead.SetFlags();
                continue;
            }
            if (waited == ConsoleTools::KW_KeyReady) {
                // Read the whole key, so that none of its bytes lands on the message after.
                ConsoleTools::CKeyReadOptions keyOptions;
                // The wait has already seen a key, so the read does not have to wait for one to
                // begin.
                keyOptions.TimeoutMilliseconds = 0;
                if (ConsoleTools::ReadKey(keyOptions).Code == ConsoleTools::KC_EndOfInput) {
                    // Returning from inside the block still destroys the key modes and then the
                    // gauge, and it skips the message, which would wait for a key that cannot
                    // come.
                    return ConsoleTools::DS_InputEnded;
                }
                stopped = true;
            } else if (reached < 100) {
                // Only a wait that ran out moves the count. A key pressed while 40% is shown
                // leaves it at 40, so the message names the percentage last drawn.
                reached += 2;
            } else {
                break;
            }
        }
    }
    return tell(L"The gauge stopped at " + CUnicodeString(std::to_wstring(reached).c_str()) + L"%.");
}

TDialogStatus showMessage()
{
    return tell(L"This message comes through the framework's current message handler.");
}

// The fields are added in the order of the labels, and the result's values are read back by the
// same positions: 0 is the name, 1 the town, 2 the fruit. Reordering the labels means changing the
// defaults, the required field and the greeting with them.
TDialogStatus fillForm(int escapeDelay)
{
    CArray<ConsoleTools::CFormField> fields;
    const wchar_t* labels[] = {L"Name", L"Town", L"Favourite fruit"};
    for (const wchar_t* label : labels) {
        ConsoleTools::CFormField field;
        field.Label = label;
        fields.Add(field);
    }
    // Set after the loop because the fields can be indexed only once they have been added.
    fields[2].Default = L"Pear";
    fields[0].Required = true;
    ConsoleTools::CFormOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CFormResult filled = ConsoleTools::ShowForm(L"About you (Name is required)", fields, options);
    switch (filled.Status) {
    case ConsoleTools::DS_Chosen:
        // The values are typed text, so each passes through MakeSafeForTerminal before it joins
        // the message, as typedLine does for a single line.
        return tell(L"Hello, " + MakeSafeForTerminal(filled.Values[0]) + L" from "
            + MakeSafeForTerminal(filled.Values[1]) + L", who likes " + MakeSafeForTerminal(filled.Values[2]) + L".");
    case ConsoleTools::DS_InputEnded:
        return filled.Status;
    default:
        return tell(L"You cancelled the form.");
    }
}

TDialogStatus readMessageBox(int escapeDelay)
{
    ConsoleTools::CMessageBoxOptions options;
    options.Button = L"Back to the menu";
    options.EscapeDelayMilliseconds = escapeDelay;
    const TDialogStatus status = ConsoleTools::ShowMessageBox(
        L"A message box shows a text that breaks between words at the width of the screen, and one button. "
        L"A text taller than the screen scrolls with Up, Down, Page Up, Page Down, Home and End, while the "
        L"button stays in view.\n\nEnter, Space or Esc closes it.",
        options);
    // Esc is one of the usual ways to close the box, so every status but the end of input counts
    // as done. The box is itself the message, which is why no tell follows.
    return status == ConsoleTools::DS_InputEnded ? status : ConsoleTools::DS_Chosen;
}

TDialogStatus writeLines(int escapeDelay)
{
    ConsoleTools::CTextEditorOptions options;
    options.DefaultText = L"Dear reader,\n";
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CTextEditorResult written = ConsoleTools::ShowTextEditor(L"Write a few lines", options);
    switch (written.Status) {
    case ConsoleTools::DS_Chosen: {
        // Counts the newlines that have something after them, plus one. The loop stops before the
        // last character, so a final newline does not open another line: the default "Dear
        // reader,\n" gives 13 characters on 1 line, and "a\nb" gives 2 lines. An empty text counts
        // as 1 line.
        int lines = 1;
        for (int i = 0; i + 1 < written.Text.Length(); ++i) {
            lines += written.Text[i] == L'\n' ? 1 : 0;
        }
        return tell(L"You wrote " + CUnicodeString(std::to_wstring(written.Text.Length()).c_str()) + L" characters on "
            + CUnicodeString(std::to_wstring(lines).c_str()) + (lines == 1 ? L" line." : L" lines."));
    }
    case ConsoleTools::DS_InputEnded:
        return written.Status;
    default:
        return tell(L"You cancelled the text.");
    }
}

// Shared by walkThroughMore and plainMore. It has no entry for going back, because Esc does that
// on the full screen; plainMore appends one of its own.
CArray<CMenuItem> moreMenu()
{
    CArray<CMenuItem> entries;
    entries.Add(entry(FormKey, L"Fill in a form\n  Tab/Up/Down between the fields, Ctrl-D takes them all"));
    entries.Add(entry(MessageKey, L"Read a message box\n  a text that wraps and scrolls, and one button"));
    entries.Add(entry(WriteKey, L"Write a few lines\n  a text that wraps at the width; Ctrl-D takes it"));
    entries.Add(entry(SpinKey, L"Run a command\n  a spinner and its last lines of output; Ctrl-C interrupts it"));
    entries.Add(entry(TableKey, L"Choose a row of a table\n  columns by display width; Left/Right scroll sideways"));
    entries.Add(entry(FileKey, L"Pick a file\n  Enter opens a directory, Left goes up, . shows the dot-files"));
    return entries;
}

TDialogStatus runCommand(int escapeDelay)
{
    ConsoleTools::CRunCommandOptions options;
    // The words form an argument list, one element each, so the whole script has to stay a single
    // word after -c for sh to run it. Ten sleeps of 0.3 seconds keep the spinner busy for about
    // three seconds.
    const char* words[] = {"sh", "-c",
        "for step in 1 2 3 4 5 6 7 8 9 10; do echo \"step $step of 10\"; sleep 0.3; done"};
    for (const char* word : words) {
        options.Command.Add(Kestrum::CString(word));
    }
    options.ShowOutput = true;
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CRunCommandResult ran = ConsoleTools::RunCommandDialog(L"Ten steps of a command", options);
    if (ran.Status != ConsoleTools::DS_Chosen) {
        return tell(L"The command could not be started.");
    }
    return tell(L"The command ended with status " + CUnicodeString(std::to_wstring(ran.ExitStatus).c_str()) + L".");
}

// A few rows made up here, as a table's source would read them.
class CDemoRows : public ConsoleTools::CTableRows {
public:
    // The same answer whatever row is asked for, since all the rows are there from the start. It
    // must equal the number of rows in the array in Cells, as plainTable uses it as its loop
    // bound.
    int Reach(int) override { return 4; }
    bool Complete() const override { return true; }
    bool Failed() const override { return false; }
    // The index must be from 0 to 3; it goes straight into the array without a check. Each call
    // builds a new array of three cells, in the order of the header that chooseRow sets: fruit,
    // species, origin.
    CArray<CUnicodeString> Cells(int index) override
    {
        const wchar_t* rows[4][3] = {{L"Apple", L"Malus domestica", L"Kazakhstan"},
            {L"Banana", L"Musa acuminata", L"New Guinea"}, {L"Cherry", L"Prunus avium", L"Europe"},
            {L"Kiwi", L"Actinidia deliciosa", L"China"}};
        CArray<CUnicodeString> cells;
        for (const wchar_t* cell : rows[index]) {
            cells.Add(cell);
        }
        return cells;
    }
};

// The table reads its cells through the rows object, which therefore stays alive in this function
// for the whole dialog. The result holds a row number, and the name is fetched again from the same
// object: row 2 gives "You chose Cherry."
TDialogStatus chooseRow(int escapeDelay)
{
    CDemoRows rows;
    ConsoleTools::CTableOptions options;
    options.Header.Add(L"Fruit");
    options.Header.Add(L"Species");
    options.Header.Add(L"From");
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CTableResult chosen = ConsoleTools::ShowTable(L"Fruit and where it comes from", rows, options);
    switch (chosen.Status) {
    case ConsoleTools::DS_Chosen:
        return tell(L"You chose " + rows.Cells(chosen.Row)[0] + L".");
    case ConsoleTools::DS_InputEnded:
        return chosen.Status;
    default:
        return tell(L"You cancelled the table.");
    }
}

TDialogStatus pickFile(int escapeDelay)
{
    ConsoleTools::CFilePickerOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    const ConsoleTools::CFilePickerResult picked = ConsoleTools::ShowFilePicker(CUnicodeString(), options);
    switch (picked.Status) {
    case ConsoleTools::DS_Chosen:
        // The path comes back as bytes and is decoded as UTF-8 for the message. File names can
        // hold control characters, so the decoded path is made fit for display like typed text.
        return tell(L"You picked " + MakeSafeForTerminal(picked.Path.CreateUnicodeString(Kestrum::CP_UTF8)) + L".");
    case ConsoleTools::DS_InputEnded:
        return picked.Status;
    case ConsoleTools::DS_Failed:
        // A directory that cannot be read is told like any other outcome and leads back to the
        // menu; it does not end the demo.
        return tell(L"The working directory cannot be read.");
    default:
        return tell(L"You cancelled the file picker.");
    }
}

// Whatever matches none of the tests opens the text editor; with the entries of moreMenu that is
// WriteKey alone.
TDialogStatus runMoreStep(const CUnicodeString& key, int escapeDelay)
{
    if (key == FileKey) {
        return pickFile(escapeDelay);
    }
    if (key == TableKey) {
        return chooseRow(escapeDelay);
    }
    if (key == SpinKey) {
        return runCommand(escapeDelay);
    }
    if (key == FormKey) {
        return fillForm(escapeDelay);
    }
    if (key == MessageKey) {
        return readMessageBox(escapeDelay);
    }
    return writeLines(escapeDelay);
}

// The second menu, until Esc brings the first back.
TDialogStatus walkThroughMore(int escapeDelay)
{
    const CArray<CMenuItem> entries = moreMenu();
    ConsoleTools::CMenuDialogOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    for (;;) {
        const ConsoleTools::CMenuDialogResult selected = ConsoleTools::ShowMenuDialog(MoreCaption, entries, options);
        if (selected.Status == ConsoleTools::DS_InputEnded) {
            return selected.Status;
        }
        // Leaving this menu with Esc must not look like the end of the demo, so any status but a
        // choice or the end of input is returned as DS_Chosen. The caller's loop then shows the
        // first menu again, still on the "More dialogs" entry.
        if (selected.Status != ConsoleTools::DS_Chosen) {
            return ConsoleTools::DS_Chosen;
        }
        options.DefaultKey = selected.Key;
        if (runMoreStep(selected.Key, escapeDelay) == ConsoleTools::DS_InputEnded) {
            return ConsoleTools::DS_InputEnded;
        }
    }
}

// The escape delay goes only to the steps that hand it on to a dialog. The viewer, the line read,
// the gauge and the message do without it.
TDialogStatus runStep(const CUnicodeString& key, int escapeDelay)
{
    if (key == ViewKey) {
        return showText();
    }
    if (key == InputKey) {
        return readLine();
    }
    if (key == EditKey) {
        return editLine(escapeDelay);
    }
    if (key == YesNoKey) {
        return askQuestion(escapeDelay);
    }
    if (key == ChecklistKey) {
        return chooseSeveral(escapeDelay);
    }
    if (key == GaugeKey) {
        return watchGauge();
    }
    if (key == MoreKey) {
        return walkThroughMore(escapeDelay);
    }
    return showMessage();
}

// Walks the menu until Quit (DS_Chosen), Escape (DS_Cancelled) or the end of
// input (DS_InputEnded).
TDialogStatus walkThroughDialogs(int escapeDelay)
{
    // The handler is current for the whole demo: every message waits for a key.
    CRedrawnMessageHandler handler;
    // Declared after the handler and so destroyed before it: the switcher, which holds the
    // handler's address, does not outlive the object it points to.
    Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
    const CArray<CMenuItem> entries = demoMenu();
    ConsoleTools::CMenuDialogOptions options;
    options.EscapeDelayMilliseconds = escapeDelay;
    for (;;) {
        const ConsoleTools::CMenuDialogResult selected = ConsoleTools::ShowMenuDialog(DemoCaption, entries, options);
        // On this first menu Esc does end the walk, unlike on the second one, and its status goes
        // back to RunDemo unchanged.
        if (selected.Status != ConsoleTools::DS_Chosen) {
            return selected.Status;
        }
        if (selected.Key == QuitKey) {
            return ConsoleTools::DS_Chosen;
        }
        // The menu comes back on the entry last chosen.
        options.DefaultKey = selected.Key;
        // Other step statuses are dropped on purpose: a step has already told the user how its
        // dialog ended, and only the loss of input makes another menu pointless.
        if (runStep(selected.Key, escapeDelay) == ConsoleTools::DS_InputEnded) {
            return ConsoleTools::DS_InputEnded;
        }
    }
}

// ---- The same walk on a plain terminal (PlainDialogs.h) -----------------------------

void say(const CUnicodeString& line)
{
    // WritePlain is given the newline here because it is also used for text that brings its own,
    // such as aboutText.
    WritePlain(line + L"\n");
}

// Each entry on one line, its first: the hints below it are the full screen's keys.
CPlainList plainList(const CUnicodeString& caption, const CArray<CMenuItem>& entries)
{
    CPlainList list;
    list.Caption = caption;
    for (int i = 0; i < entries.Size(); ++i) {
        // A copy, since the entries are constant. Only its text is shortened; the key stays, so an
        // answer can still be compared with the key constants.
        CMenuItem shown = entries[i];
        const int feed = shown.Text.Find(L'\n');
        // Find gives a negative number when there is no newline, and a text such as "Quit" then
        // stays whole. In "View a text\n  a scrolled viewer..." the newline is at 11, and the
        // first 11 characters are "View a text".
        shown.Text = feed >= 0 ? shown.Text.Left(feed) : shown.Text;
        list.Entries.Add(shown);
    }
    return list;
}

// Fills in only the prompt and the default answer; everything else in CPlainPrompt keeps its
// initial value.
CPlainAnswer askLine(const CUnicodeString& prompt, const CUnicodeString& initial = CUnicodeString())
{
    CPlainPrompt asked;
    asked.Prompt = prompt;
    asked.Default = initial;
    return AskPlainLine(asked);
}

TDialogStatus plainYesNo()
{
    CPlainQuestion question;
    question.Text = L"Do you like what you see so far?";
    question.YesLabel = "yes";
    question.NoLabel = "no";
    const TDialogStatus answer = AskPlainYesNo(question).Status;
    if (answer == ConsoleTools::DS_Chosen || answer == ConsoleTools::DS_No) {
        say(answer == ConsoleTools::DS_Chosen ? L"You answered yes." : L"You answered no.");
    }
    // The plain walk ends on any status but DS_Chosen, so an answered "no" has to become DS_Chosen
    // here, or it would close the demo. Other statuses pass through without a message.
    return answer == ConsoleTools::DS_No ? ConsoleTools::DS_Chosen : answer;
}

// Differs from the full-screen list in two ways: there is no separator, and Basil's remark is on
// the same line as its name, because plainList would cut it off after a newline.
TDialogStatus plainChecklist()
{
    CArray<CMenuItem> toppings;
    toppings.Add(entry(L"cheese", L"Cheese"));
    toppings.Add(entry(L"olives", L"Olives"));
    toppings.Add(entry(L"peppers", L"Peppers"));
    toppings.Add(entry(L"basil", L"Basil, fresh, added at the end"));
    CPlainList list = plainList(L"Toppings", toppings);
    // The On array runs parallel to the list's entries, which plainList copies one for one and in
    // order. Every element is then set, so that only the first, Cheese, starts switched on.
    list.On.SetSize(toppings.Size());
    for (int i = 0; i < toppings.Size(); ++i) {
        list.On[i] = i == 0;
    }
    const CPlainAnswer chosen = AskPlainChecklist(list);
    if (chosen.Status == ConsoleTools::DS_Chosen) {
        CUnicodeString message = chosen.Keys.Size() == 0 ? CUnicodeString(L"You chose nothing.") : L"You chose:";
        for (int i = 0; i < chosen.Keys.Size(); ++i) {
            message += CUnicodeString(L" ") + chosen.Keys[i];
        }
        say(message);
    }
    return chosen.Status;
}

// Serves both the typed and the edited line, which differ only in their prompt and default. A
// status other than DS_Chosen is handed back silently and ends the walk.
TDialogStatus plainTyped(const CPlainAnswer& typed)
{
    if (typed.Status == ConsoleTools::DS_Chosen) {
        say(typedLine(typed.Text));
    }
    return typed.Status;
}

// Asks the three fields one after the other, where the full screen shows them together. Any status
// but DS_Chosen gives up the whole form at once, along with the values already typed.
TDialogStatus plainForm()
{
    const wchar_t* labels[] = {L"Name", L"Town", L"Favourite fruit"};
    CUnicodeString values[3];
    for (int i = 0; i < 3; ++i) {
        for (;;) {
            const CPlainAnswer typed =
                askLine(CUnicodeString(labels[i]) + L": ", i == 2 ? CUnicodeString(L"Pear") : CUnicodeString());
            if (typed.Status != ConsoleTools::DS_Chosen) {
                return typed.Status;
            }
            // Only field 0, the name, is required: an empty answer there gets the notice below and
            // the same question again. The other two fields take an empty answer and move on.
            if (i != 0 || !typed.Text.IsEmpty()) {
                values[i] = typed.Text;
                break;
            }
            say(L"Name is required.");
        }
    }
    say(L"Hello, " + MakeSafeForTerminal(values[0]) + L" from " + MakeSafeForTerminal(values[1]) + L", who likes "
        + MakeSafeForTerminal(values[2]) + L".");
    return ConsoleTools::DS_Chosen;
}

TDialogStatus plainWrite()
{
    const CPlainAnswer written = AskPlainText(L"Dear reader,\n", -1);
    if (written.Status == ConsoleTools::DS_Chosen) {
        // The same count as in writeLines: a newline at the very end does not add a line.
        int lines = 1;
        for (int i = 0; i + 1 < written.Text.Length(); ++i) {
            lines += written.Text[i] == L'\n' ? 1 : 0;
        }
        say(L"You wrote " + CUnicodeString(std::to_wstring(written.Text.Length()).c_str()) + L" characters on "
            + CUnicodeString(std::to_wstring(lines).c_str()) + (lines == 1 ? L" line." : L" lines."));
    }
    return written.Status;
}

TDialogStatus plainTable()
{
    CDemoRows rows;
    CArray<CMenuItem> entries;
    for (int row = 0; row < rows.Reach(4); ++row) {
        const CArray<CUnicodeString> cells = rows.Cells(row);
        // The first cell serves as the key and all three joined as the visible text, so the entry
        // reads "Apple | Malus domestica | Kazakhstan" while the answer is just "Apple". The first
        // cells must differ from each other for the answer to name one row.
        entries.Add(entry(cells[0].Ptr(), (cells[0] + L" | " + cells[1] + L" | " + cells[2]).Ptr()));
    }
    const CPlainAnswer chosen = AskPlainMenu(plainList(L"Fruit and where it comes from", entries));
    if (chosen.Status == ConsoleTools::DS_Chosen) {
        say(L"You chose " + chosen.Text + L".");
    }
    return chosen.Status;
}

TDialogStatus plainFile()
{
    char resolved[PATH_MAX];
    int error = 0;
    // If the working directory cannot be resolved, the picker is not called and a failed answer
    // takes its place, so that one test below covers this case and a failure of the picker itself.
    const CPlainAnswer picked = realpath(".", resolved) != nullptr
        ? AskPlainFile(resolved, false, false, CUnicodeString(), -1, error)
        : CPlainAnswer{ConsoleTools::DS_Failed, CUnicodeString(), CArray<CUnicodeString>()};
    if (picked.Status == ConsoleTools::DS_Failed) {
        say(L"The working directory cannot be read.");
        // The failure has been told, and DS_Chosen keeps the menu going as it does on the full
        // screen; DS_Failed would end the plain walk.
        return ConsoleTools::DS_Chosen;
    }
    if (picked.Status == ConsoleTools::DS_Chosen) {
        say(L"You picked " + MakeSafeForTerminal(picked.Text) + L".");
    }
    return picked.Status;
}

TDialogStatus plainCommand()
{
    say(L"Ten steps of a command");
    // The shell writes to the same output on its own, so anything still held in this process's
    // buffer has to go out first, or the heading could appear after the steps.
    std::fflush(stdout);
    const int ran = std::system("for step in 1 2 3 4 5 6 7 8 9 10; do echo \"step $step of 10\"; sleep 0.3; done");
    // system returns a wait status, not an exit code. The code is taken out only when the shell
    // exited by itself; -1 marks everything else and cannot clash with a real exit code, which is
    // from 0 to 255.
    const int status = ran >= 0 && WIFEXITED(ran) ? WEXITSTATUS(ran) : -1;
    say(status < 0 ? CUnicodeString(L"The command could not be started.")
                   : L"The command ended with status " + CUnicodeString(std::to_wstring(status).c_str()) + L".");
    return ConsoleTools::DS_Chosen;
}

TDialogStatus plainMoreStep(const CUnicodeString& key)
{
    if (key == FileKey) {
        return plainFile();
    }
    if (key == TableKey) {
        return plainTable();
    }
    if (key == SpinKey) {
        return plainCommand();
    }
    if (key == FormKey) {
        return plainForm();
    }
    if (key == MessageKey) {
        say(L"A message box shows a text and one button; here, a line and Enter.");
        // The status of the wait is the step's status, so pressing Enter brings the menu back, and
        // a wait that ends any other way ends the walk.
        return AwaitPlainEnter(L"Back to the menu [Enter]", -1).Status;
    }
    return plainWrite();
}

// Used by the plain menu alone, where an entry takes the place of the Esc key.
constexpr const wchar_t* BackKey = L"back";

TDialogStatus plainMore()
{
    CArray<CMenuItem> entries = moreMenu();
    entries.Add(entry(BackKey, L"Back to the first menu"));
    CPlainList list = plainList(L"More dialogs", entries);
    for (;;) {
        const CPlainAnswer chosen = AskPlainMenu(list);
        // Choosing "back" returns its own DS_Chosen, which plainStep passes up and the first walk
        // takes as a reason to go on. Any other status travels the same way and ends the demo, so
        // there is no conversion here as there is in walkThroughMore.
        if (chosen.Status != ConsoleTools::DS_Chosen || chosen.Text == BackKey) {
            return chosen.Status;
        }
        list.DefaultKey = chosen.Text;
        const TDialogStatus step = plainMoreStep(chosen.Text);
        if (step != ConsoleTools::DS_Chosen) {
            return step;
        }
    }
}

// Prints eleven lines, from 0% to 100% in tens, without pausing or watching for a key, so the
// closing line can name 100% outright.
TDialogStatus plainGauge()
{
    say(L"Counting to a hundred.");
    for (int percent = 0; percent <= 100; percent += 10) {
        say(CUnicodeString(std::to_wstring(percent).c_str()) + L"%");
    }
    say(L"The gauge stopped at 100%.");
    return ConsoleTools::DS_Chosen;
}

// The counterpart of runStep, and it must know the same keys. Steps that ask nothing return
// DS_Chosen themselves, as the caller stops on anything else.
TDialogStatus plainStep(const CUnicodeString& key)
{
    if (key == ViewKey) {
        WritePlain(aboutText);
        return ConsoleTools::DS_Chosen;
    }
    if (key == InputKey) {
        return plainTyped(askLine(L"Type a line and press Enter: "));
    }
    if (key == EditKey) {
        return plainTyped(askLine(L"Edit the line, then press Enter: ", L"edit me"));
    }
    if (key == YesNoKey) {
        return plainYesNo();
    }
    if (key == ChecklistKey) {
        return plainChecklist();
    }
    if (key == GaugeKey) {
        return plainGauge();
    }
    if (key == MoreKey) {
        return plainMore();
    }
    say(L"This message comes through the framework's current message handler.");
    return ConsoleTools::DS_Chosen;
}

// The first menu on lines until Quit (DS_Chosen) or the end of input; a step
// that times out or ends its input ends the walk.
TDialogStatus walkThroughPlainDialogs()
{
    // Built once and kept across the rounds, because its default key is changed after each choice
    // so that the menu offers the last one again.
    CPlainList list = plainList(DemoCaption, demoMenu());
    for (;;) {
        const CPlainAnswer chosen = AskPlainMenu(list);
        if (chosen.Status != ConsoleTools::DS_Chosen || chosen.Text == QuitKey) {
            return chosen.Status;
        }
        list.DefaultKey = chosen.Text;
        const TDialogStatus step = plainStep(chosen.Text);
        if (step != ConsoleTools::DS_Chosen) {
            return step;
        }
    }
}

} // namespace

int RunDemo(CCommandContext& context)
{
    if (context.Plain) {
        if (!TakePlainTerminal(context, TSubcommand::Demo, true)) {
            return ES_Failed;
        }
        return DialogExitStatus(TSubcommand::Demo, walkThroughPlainDialogs());
    }
    if (!TakeDialogTerminal(context, TSubcommand::Demo)) {
        return ES_Failed;
    }
    // A starting value only; the walk replaces it inside the block. It is declared outside so that
    // it outlives the screen session.
    TDialogStatus status = ConsoleTools::DS_Failed;
    {
        // The session ends with this block, before the exit status is worked out, so whatever
        // DialogExitStatus does happens after the full screen has been left.
        CFullScreenSession screen(context.UseAlternateScreen);
        status = walkThroughDialogs(context.EscapeDelayMilliseconds);
    }
    return DialogExitStatus(TSubcommand::Demo, status);
}

} // namespace Command
} // namespace Torvane
