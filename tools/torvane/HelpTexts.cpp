/*
 * Keeps the usage texts as string constants and picks one by subcommand. `run` in Main.cpp asks
 * for a text once the command line has parsed and hands it to WriteProgramText. That happens
 * before the escape delay, the output descriptor and the theme are checked, so a bad setting there
 * does not stop the help. The texts state exit statuses, defaults and key bindings that other code
 * decides; nothing ties the two together, so a change there needs a matching edit here.
 */
#include "HelpTexts.h"

namespace Torvane {
namespace Command {
namespace {

// Adjacent literals join into one string, so a line that loses its \n runs into the next.
// Descriptor 2 as the default keeps the result apart from a screen drawn on standard output. In
// key=$(...) standard output is captured and is no terminal, so the screen moves to /dev/tty and
// --stdout leaves the capture to the key. 129 is 128 + 1, SIGHUP being signal 1; DialogStatus
// raises it when a read notices the hang-up first, and reports a failure if the raise returns.
constexpr const char* programHelp =
    "Usage: torvane [PROGRAM OPTION]... COMMAND [OPTION]... [ARGUMENT]...\n"
    "Full-screen dialogs for shell scripts, on the terminal.\n"
    "\n"
    "Commands:\n"
    "  menu    show a menu and report the chosen key\n"
    "  view    show a text file, or standard input, in a scrolled viewer\n"
    "  input   write a prompt and read one line\n"
    "  pause   show a message and wait for a key\n"
    "  demo    walk through every dialog\n"
    "\n"
    "Program options (also accepted among a command's options):\n"
    "  --output-fd N          write the result to descriptor N (default 2: standard\n"
    "                         error)\n"
    "  --stdout               write the result to standard output: --output-fd 1\n"
    "  --no-alternate-screen  draw on the normal screen, left cleared at the end\n"
    "  --help                 show this help; 'torvane COMMAND --help' for a command\n"
    "  --version              show the version\n"
    "\n"
    "The terminal:\n"
    "  Keys come from standard input when it is a terminal, else from the\n"
    "  controlling terminal (/dev/tty): a dialog never reads a pipe or a file given\n"
    "  as standard input, which stays for the script. The screen goes to standard\n"
    "  output when it is a terminal, else to /dev/tty, so that\n"
    "  key=$(torvane --stdout menu ...) shows the menu and captures the key.\n"
    "  --output-fd N means descriptor N as the script gave it. Without a terminal,\n"
    "  menu, view, pause and demo fail (status 4); input then reads one line from\n"
    "  standard input.\n"
    "  menu, view, pause and demo draw on the terminal's alternate screen, so the\n"
    "  shell's screen comes back as it was when they end, however they end.\n"
    "  --no-alternate-screen, or TORVANE_NO_ALTERNATE_SCREEN=1 in the environment\n"
    "  (any value but empty or 0), turns this off.\n"
    "  A closed descriptor 0, 1 or 2 (<&-, >&-, 2>&-) is opened on /dev/null first.\n"
    "  A resize redraws the open dialog at once. Ctrl-Z puts the terminal back\n"
    "  (modes, colours, the shell's screen) and stops torvane; fg draws the dialog\n"
    "  again, and its keys act at once. Continued with bg, it stops again before\n"
    "  it writes (SIGTTOU), until fg. With SIGTSTP ignored (trap '' TSTP, a shell\n"
    "  without job control) Ctrl-Z does nothing.\n"
    "\n"
    "The result (a chosen key, a typed line) is followed by a line feed. To a pipe\n"
    "or a file it is written exactly as given; to a terminal it is made inert like\n"
    "shown text, since a key from a file may hold control sequences.\n"
    "Options end at '--'; what follows is an argument even if it starts with '-'.\n"
    "Text from files and arguments is read as UTF-8; control characters are shown\n"
    "as ^X (C1 controls as M-^X) and tabs become spaces, so no file can move the\n"
    "cursor, change colours or the title, or reach the clipboard.\n"
    "\n"
    "Exit status:\n"
    "  0        chosen, answered yes, read, or closed\n"
    "  1        declined: answered no, cancelled, timed out without a default,\n"
    "           or input ended\n"
    "  2        usage error\n"
    "  3        a file cannot be read\n"
    "  4        failed: out of memory, a write failed (the result, a help text,\n"
    "           the screen), an internal error, or no terminal to read keys from\n"
    "           or draw on; a line on standard error says which\n"
    "  128+N    ended by signal N (HUP, INT, QUIT, TERM, ALRM, USR1, USR2, PIPE,\n"
    "           XCPU, XFSZ, VTALRM, PROF), once the terminal's modes, colours and\n"
    "           screen are put back. Closing the terminal gives 129 (SIGHUP); with\n"
    "           SIGHUP ignored (nohup) it gives 4.\n";

constexpr const char* menuHelp =
    "Usage: torvane menu [--caption TEXT] [--default KEY] [--items FILE] [--] [KEY TEXT]...\n"
    "Show a menu; write the key of the chosen entry.\n"
    "\n"
    "  --caption TEXT  the line above the entries\n"
    "  --default KEY   the entry selected first (the last one with this key)\n"
    "  --items FILE    entries from FILE, before those given as KEY TEXT pairs\n"
    "\n"
    "FILE has one entry per line: KEY, a tab, TEXT. A line without a tab is a\n"
    "comment, shown but never selected; an empty line is a separator; a byte-order\n"
    "mark at the start is dropped. In TEXT, here and in the pairs, \\n starts a new\n"
    "line of the entry and \\\\ is a backslash.\n"
    "\n"
    "Keys: Up/Down, Home/End, Page Up/Page Down move the selection; Enter chooses.\n"
    "Exit status 0 after Enter, 1 when input ends first, 2 when no entry can be\n"
    "chosen, 3 when FILE cannot be read, 4 on a failure (see 'torvane --help').\n"
    "Example: key=$(torvane --stdout menu --caption Fruit 1 Apple 2 Pear)\n";

// In the example descriptor 0 is the pipe from dmesg, so keys need another source after the text
// ends. ReadKeysFromTerminal makes that switch: it puts /dev/tty on descriptor 0 and clears the
// stream's end-of-file state.
constexpr const char* viewHelp =
    "Usage: torvane view [--caption TEXT] FILE | -\n"
    "Show a text in a scrolled viewer. With '-' the text is standard input, read to\n"
    "its end; the keys then come from the terminal (/dev/tty). No FILE is the same\n"
    "as '-' when standard input is not a terminal; on a terminal '-' must be given.\n"
    "\n"
    "  --caption TEXT  the line above the text (default: the file name)\n"
    "\n"
    "Keys: Up/Down a line, Page Up/Page Down/space a page, Home/End, q closes.\n"
    "Exit status 0 after q, 1 when input ends first, 2 without FILE or '-' on a\n"
    "terminal, 3 when FILE cannot be read, 4 on a failure (see 'torvane --help').\n"
    "Example: dmesg | torvane view -\n";

// The limit counts characters, not bytes: 4096 of them can take 16384 bytes in UTF-8, at four
// bytes each. In the terminal's line mode Ctrl-D ends the input when typed on an empty line; after
// other characters it just hands those over.
constexpr const char* inputHelp =
    "Usage: torvane input [--max CHARACTERS] PROMPT\n"
    "Write PROMPT and read one line in the terminal's own line mode; write the line.\n"
    "\n"
    "  --max CHARACTERS  keep at most this many characters of the line (default\n"
    "                    4096); a character is never split\n"
    "\n"
    "The line is read up to its line feed and no further, so what follows stays for\n"
    "the next reader. Without a terminal to read from, the line comes from standard\n"
    "input, as the shell's 'read' takes it, and PROMPT is not written; PROMPT is\n"
    "written only on a terminal that the line is read from.\n"
    "Exit status 0 after a line, 1 when input ends first (Ctrl-D), 4 on a failure.\n"
    "Example: name=$(torvane --stdout input 'Name: ')\n";

// This text holds a literal %s, so it must be written as plain text and not used as a printf
// format. In the example the loop's `read` and pause share the pipe as standard input; with keys
// taken from the terminal, "two" is still there for the second round.
constexpr const char* pauseHelp =
    "Usage: torvane pause TEXT\n"
    "Show TEXT and a prompt through the toolkit's message handler; wait for one key.\n"
    "\n"
    "Exit status 0 after a key, 1 when input ends first, 4 on a failure (see\n"
    "'torvane --help').\n"
    "Example: printf '%s\\n' one two | while read -r h; do torvane pause \"$h\"; done\n";

constexpr const char* demoHelp =
    "Usage: torvane demo\n"
    "A menu that leads to every dialog: the viewer, line input and a message\n"
    "that waits for a key. Choose Quit to leave.\n"
    "\n"
    "Exit status 0 after Quit, 1 when input ends in the line input, 4 on a failure.\n";

} // namespace

// The pointer refers to a constant that lasts as long as the program, so the caller must not free
// it.
const char* HelpText(TSubcommand subcommand)
{
    switch (subcommand) {
    case TSubcommand::Menu:
        return menuHelp;
    case TSubcommand::View:
        return viewHelp;
    case TSubcommand::Input:
        return inputHelp;
    case TSubcommand::Pause:
        return pauseHelp;
    case TSubcommand::Demo:
        return demoHelp;
    case TSubcommand::None:
        break;
    }
    // Reached by None through its break, and by a value that has no case above, so the result is
    // never null.
    return programHelp;
}

} // namespace Command
} // namespace Torvane
