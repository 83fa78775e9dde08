#include "HelpTexts.h"

namespace Torvane {
namespace Command {
namespace {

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

constexpr const char* viewHelp =
    "Usage: torvane view [--caption TEXT] [--follow] FILE | -\n"
    "Show a text in a scrolled viewer. A file is read as the pages need it, so a\n"
    "file of any size shows at once. With '-' the text is standard input: a file\n"
    "given as standard input is read the same way, a pipe is kept in a temporary\n"
    "file in $TMPDIR as it arrives and shown while it does. The keys then come from\n"
    "the terminal (/dev/tty). No FILE is the same as '-' when standard input is not\n"
    "a terminal; on a terminal '-' must be given.\n"
    "\n"
    "  --caption TEXT  the line above the text (default: the file name)\n"
    "  --follow        start at the end and keep the last page in view as lines\n"
    "                  come in, as tail -f does, until a key moves up; End follows\n"
    "                  again\n"
    "\n"
    "Keys: Up/Down a line, Page Up/Page Down/space a page, Home/End the start and\n"
    "the end (of what has come so far), Left/Right half a screen sideways. / and ?\n"
    "ask for a text and search forward and backward from the top line; n and N\n"
    "search again, the same way and the other way. q or Esc closes. A search is\n"
    "literal and case-sensitive, over the text as shown; a key stops a long one.\n"
    "The footer shows the lines in view, the total (>= N while still counting or\n"
    "reading, and 'more coming' while input may still come) and how far down the\n"
    "page is.\n"
    "\n"
    "Environment:\n"
    "  TORVANE_ESCAPE_DELAY_MS  how long a lone Esc waits for the rest of a key's\n"
    "                           sequence, in milliseconds (0 to 10000; default 50)\n"
    "  TMPDIR                   where a pipe's text is kept (default /tmp)\n"
    "\n"
    "Exit status 0 after q, 1 when input ends first, 2 without FILE or '-' on a\n"
    "terminal or with a TORVANE_ESCAPE_DELAY_MS that is no such number, 3 when FILE\n"
    "cannot be read, 4 on a failure, a full disk for the temporary file among them\n"
    "(see 'torvane --help').\n"
    "Example: dmesg | torvane view -\n";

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
    return programHelp;
}

} // namespace Command
} // namespace Torvane
