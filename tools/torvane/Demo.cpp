/*
 * Runs an interactive tour of the toolkit's dialogs. RunDemo takes the terminal, opens a screen
 * and hands over to a loop that shows the menu and uses the chosen entry's key to pick the next
 * dialog. Each dialog step reports whether input is left; the loop ends with true on Quit and with
 * false once input has ended. That answer becomes the exit status after the screen object is gone.
 */
#include "Demo.h"

#include <cstdio>

#include "DialogOutcome.h"
#include "DialogScreen.h"
#include "DialogWait.h"
#include "ExitStatus.h"
#include "InternalErrorRecorder.h"
#include "Kestrum/MessageHandler.h"
#include "RedrawnMessageHandler.h"
#include "SafeText.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

constexpr const wchar_t* DemoCaption = L"Torvane ConsoleTools demo";
// These keys link demoMenu to the comparisons in walkThroughDialogs. They must differ from one
// another and must not be empty, since an empty key marks an entry that cannot be chosen.
constexpr const wchar_t* ViewKey = L"view";
constexpr const wchar_t* InputKey = L"input";
constexpr const wchar_t* PauseKey = L"pause";
constexpr const wchar_t* QuitKey = L"quit";

constexpr const wchar_t* aboutText =
    L"Torvane ConsoleTools\n"
    L"\n"
    L"A console user-interface toolkit for Unix terminals. It draws full-screen\n"
    L"dialogs with ECMA-48 control sequences on standard output and reads keys\n"
    L"from standard input, one at a time, with the terminal's line mode and echo\n"
    L"switched off for each read only.\n"
    L"\n"
    L"What it offers:\n"
    L"  - a menu: a caption and entries, some selectable, some comments and\n"
    L"    separators, scrolled so that the selection stays in view;\n"
    L"  - this viewer: a text of any length, moved line by line and page by page;\n"
    L"  - line input in the terminal's own line mode;\n"
    L"  - a message handler that shows a message and waits for one key;\n"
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
    L"  torvane pause 'Done.'\n"
    L"\n"
    L"Text from files and arguments is made safe before it is shown: control\n"
    L"characters appear as ^X, so a file cannot move the cursor or change colours.\n";

CMenuItem entry(const wchar_t* key, const wchar_t* text)
{
    CMenuItem item;
    item.Key = key;
    item.Text = text;
    return item;
}

// Entries with an empty key serve as headings, notes and blank separators; the four with keys can
// be chosen.
CArray<CMenuItem> demoMenu()
{
    CArray<CMenuItem> entries;
    entries.Add(entry(L"", L"Every dialog of the toolkit, one entry each.\n"
                           L"Up/Down, Home/End and Page Up/Page Down move; Enter chooses."));
    entries.Add(entry(L"", L""));
    entries.Add(entry(ViewKey, L"View a text\n  a scrolled viewer: lines, pages, q to come back"));
    entries.Add(entry(InputKey, L"Type a line\n  read in the terminal's own line mode, then shown in a message"));
    entries.Add(entry(PauseKey, L"Show a message\n  through the message handler, which waits for a key"));
    entries.Add(entry(L"", L""));
    entries.Add(entry(L"", L"(entries without a key, like this one, are never selected)"));
    entries.Add(entry(QuitKey, L"Quit"));
    return entries;
}

// Each step returns false when input ended during it.
bool showText()
{
    ConsoleTools::ShowScrolledText(L"About the toolkit", aboutText);
    return !InputEnded();
}

bool readLine()
{
    const CUnicodeString prompt = L"Type a line and press Enter:";
    ConsoleTools::Write(prompt, true);
    // A resize or a stop and continue shows the prompt again; what was typed
    // of the line stays in the terminal's line buffer.
    while (TerminalChangedBeforeLine()) {
        // Cleared first, so that the prompt is not written a second time below the old one.
        ConsoleTools::ClearScreen();
        ConsoleTools::Write(prompt, true);
    }
    // Must exist before ReadString is called, so that it is in place for whatever the read
    // reports.
    CInternalErrorRecorder endOfInput;
    const CUnicodeString line = ConsoleTools::ReadString(256);
    // The end of input is judged by the recorder, not by the text: a line left empty without a
    // report still goes on to the message.
    if (endOfInput.Reported()) {
        return false;
    }
    // The line is outside input too: it is shown only after being made safe.
    const CUnicodeString message = CUnicodeString(L"You typed: ") + MakeSafeForTerminal(line);
    // `message` is a named local so that its buffer lasts for the whole call.
    Kestrum::ShowMessage(message.Ptr());
    return !InputEnded();
}

bool showMessage()
{
    Kestrum::ShowMessage(L"This message comes through the framework's current message handler.");
    return !InputEnded();
}

// Walks the menu until Quit (true) or the end of input (false).
bool walkThroughDialogs()
{
    // The handler is current for the whole demo: every message waits for a key.
    CRedrawnMessageHandler handler;
    // Declared after the handler it points to, so it is destroyed first and the handler outlives
    // its use.
    Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
    CArray<CMenuItem> entries = demoMenu();
    CUnicodeString selected;
    for (;;) {
        // The last choice goes back in as the default, so the menu reopens on the entry just
        // visited. On the first pass it is empty.
        selected = ConsoleTools::ShowMenu(DemoCaption, entries, selected);
        bool inputLeft = true;
        // Every entry that can be chosen has a key, so an empty result means input ended in the
        // menu.
        if (selected.IsEmpty()) {
            inputLeft = false;
        } else if (selected == QuitKey) {
            return true;
        } else if (selected == ViewKey) {
            inputLeft = showText();
        } else if (selected == InputKey) {
            inputLeft = readLine();
        } else if (selected == PauseKey) {
            inputLeft = showMessage();
        }
        if (!inputLeft) {
            return false;
        }
    }
}

} // namespace

int RunDemo(CCommandContext& context)
{
    // Fails before any screen is opened; TakeDialogTerminal has already reported the reason.
    if (!TakeDialogTerminal(context, TSubcommand::Demo)) {
        return ES_Failed;
    }
    bool quit = false;
    {
        // The inner block destroys the screen object before the status is worked out, and `quit`
        // is declared outside to survive it.
        CDialogScreen screen(context.UseAlternateScreen);
        quit = walkThroughDialogs();
    }
    // Leaving without Quit means input ran out, so the negated flag is passed, as RunMenu passes
    // an empty choice.
    return DialogStatus(TSubcommand::Demo, !quit);
}

} // namespace Command
} // namespace Torvane
