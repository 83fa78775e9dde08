#include "HelpTexts.h"

namespace Torvane {
namespace Command {
namespace {

constexpr const char* programHelp =
    "Usage: torvane [--output-fd N] COMMAND [OPTION]... [ARGUMENT]...\n"
    "Full-screen dialogs for shell scripts, drawn on standard output.\n"
    "\n"
    "Commands:\n"
    "  menu    show a menu and report the chosen key\n"
    "  view    show a text file, or standard input, in a scrolled viewer\n"
    "  input   write a prompt and read one line\n"
    "  pause   show a message and wait for a key\n"
    "  demo    walk through every dialog\n"
    "\n"
    "Options:\n"
    "  --output-fd N  write the result to descriptor N instead of standard error\n"
    "  --help         show this help; 'torvane COMMAND --help' for a command\n"
    "  --version      show the version\n"
    "\n"
    "The result (a chosen key, a typed line) is followed by a line feed.\n"
    "Options end at '--'; what follows is an argument even if it starts with '-'.\n"
    "Text from files and arguments is read as UTF-8; control characters are shown\n"
    "as ^X (C1 controls as M-^X) and tabs become spaces, so no file can move the\n"
    "cursor, change colours or the title, or reach the clipboard.\n"
    "\n"
    "Exit status:\n"
    "  0        chosen, read or closed\n"
    "  1        nothing chosen: input ended, or no terminal for the keys\n"
    "  2        usage error\n"
    "  3        a file cannot be read\n"
    "  128+N    ended by signal N; the terminal's modes, colours and screen are put back\n";

constexpr const char* menuHelp =
    "Usage: torvane menu [--caption TEXT] [--default KEY] [--items FILE] [--] [KEY TEXT]...\n"
    "Show a menu; write the key of the chosen entry.\n"
    "\n"
    "  --caption TEXT  the line above the entries\n"
    "  --default KEY   the entry selected first (the last one with this key)\n"
    "  --items FILE    entries from FILE, before those given as KEY TEXT pairs\n"
    "\n"
    "FILE has one entry per line: KEY, a tab, TEXT. A line without a tab is a\n"
    "comment, shown but never selected; an empty line is a separator. In TEXT,\n"
    "here and in the pairs, \\n starts a new line of the entry and \\\\ is a backslash.\n"
    "\n"
    "Keys: Up/Down, Home/End, Page Up/Page Down move the selection; Enter chooses.\n"
    "Exit status 0 after Enter, 1 when input ends first, 3 when FILE cannot be read.\n"
    "Example: key=$(torvane menu --caption Fruit 1 Apple 2 Pear 2>&1 >/dev/tty)\n";

constexpr const char* viewHelp =
    "Usage: torvane view [--caption TEXT] [FILE | -]\n"
    "Show a text in a scrolled viewer. With '-' or no FILE the text is standard\n"
    "input, read to its end; the keys then come from the terminal (/dev/tty).\n"
    "\n"
    "  --caption TEXT  the line above the text (default: the file name)\n"
    "\n"
    "Keys: Up/Down a line, Page Up/Page Down/space a page, Home/End, q closes.\n"
    "Exit status 0 after q, 1 when input ends first or there is no terminal,\n"
    "3 when FILE cannot be read.\n";

constexpr const char* inputHelp =
    "Usage: torvane input [--max BYTES] PROMPT\n"
    "Write PROMPT and read one line in the terminal's own line mode; write the line.\n"
    "\n"
    "  --max BYTES  take at most BYTES bytes of the line (default 4096)\n"
    "\n"
    "Exit status 0 after a line, 1 when input ends first.\n";

constexpr const char* pauseHelp =
    "Usage: torvane pause TEXT\n"
    "Show TEXT and a prompt through the toolkit's message handler; wait for one key.\n"
    "\n"
    "Exit status 0 after a key, 1 when input ends first.\n";

constexpr const char* demoHelp =
    "Usage: torvane demo\n"
    "A menu that leads to every dialog: the viewer, line input and a message\n"
    "that waits for a key. Choose Quit, or end input, to leave.\n"
    "\n"
    "Exit status 0 after Quit, 1 when input ends first.\n";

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
