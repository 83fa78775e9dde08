/*
 * Holds the help texts as constant strings and picks one by subcommand. The strings are private
 * here and reach callers through HelpText alone, which hands out a pointer and writes nothing
 * itself. The texts restate by hand what other code decides, such as the numbers of TExitStatus,
 * the 0 to 10000 of LongestEscapeDelayMilliseconds and the dialogs' keys and defaults. Nothing
 * ties the two together, so a change to such a rule has to be made here as well. Several texts
 * send the reader to 'torvane --help', so what they leave out has to stay in programHelp.
 */
#include "cli/HelpTexts.h"

namespace Torvane {
namespace Command {
namespace {

constexpr const char* programHelp =
    "Usage: torvane [PROGRAM OPTION]... COMMAND [OPTION]... [ARGUMENT]...\n"
    "Full-screen dialogs for shell scripts, on the terminal.\n"
    "\n"
    "Commands:\n"
    "  menu       show a menu and report the chosen key\n"
    "  checklist  show entries to turn on and off; report the keys of those on\n"
    "  yesno      ask a question; the exit status is the answer\n"
    "  input      read one line, typed with editing keys\n"
    "  gauge      show a progress bar fed by standard input\n"
    "  view       show a text file, or standard input, in a scrolled viewer\n"
    "  pause      show a message and wait for a key\n"
    "  message    show a text with one button\n"
    "  info       write a text on the screen and go on at once\n"
    "  form       ask for several fields at once; report one line per field\n"
    "  write      edit a text of several lines; report it\n"
    "  spin       run a command with a spinner; end with its status\n"
    "  demo       walk through every dialog\n"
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
    "  as standard input, which stays for the script (gauge and --items - read it\n"
    "  on purpose). The screen goes to standard output when it is a terminal, else\n"
    "  to /dev/tty, so that key=$(torvane --stdout menu ...) shows the menu and\n"
    "  captures the key. --output-fd N means descriptor N as the script gave it.\n"
    "  Without a terminal, every dialog fails (status 4) but input, which then\n"
    "  reads one line from standard input.\n"
    "  The dialogs draw on the terminal's alternate screen, so the shell's screen\n"
    "  comes back as it was when they end, however they end.\n"
    "  --no-alternate-screen, or TORVANE_NO_ALTERNATE_SCREEN=1 in the environment\n"
    "  (any value but empty or 0), turns this off.\n"
    "  Esc cancels menu, checklist, yesno and input, and closes view. Esc is told\n"
    "  from the start of a key such as an arrow by a short wait after it\n"
    "  (TORVANE_ESCAPE_DELAY_MS).\n"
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
    "Options end at the first argument (a KEY, a TEXT, a FILE) or at '--'; what\n"
    "follows is an argument even if it starts with '-'.\n"
    "In every text argument (a caption, a question, a message, a prompt) \\n starts\n"
    "a new line and \\\\ is a backslash, as in menu entries; a line wider than the\n"
    "screen wraps at words, its following rows indented as its first. --title is\n"
    "another name for --caption. An unknown option is named with the nearest known\n"
    "one: unknown option '--titel'; did you mean '--title'?\n"
    "Text from files and arguments is read as UTF-8; control characters are shown\n"
    "as ^X (C1 controls as M-^X) and tabs become spaces, so no file can move the\n"
    "cursor, change colours or the title, or reach the clipboard.\n"
    "\n"
    "Environment:\n"
    "  TORVANE_NO_ALTERNATE_SCREEN  any value but empty or 0: draw on the normal\n"
    "                               screen, as --no-alternate-screen does\n"
    "  TORVANE_ESCAPE_DELAY_MS      how long the dialogs that Esc cancels or closes\n"
    "                               wait after Esc for the rest of a key, in\n"
    "                               milliseconds from 0 to 10000 (default 50); empty\n"
    "                               is the default, any other value a usage error\n"
    "\n"
    "Exit status:\n"
    "  0        chosen, answered yes, read, or closed\n"
    "  1        declined: answered no, cancelled with Esc, timed out without a\n"
    "           default, or input ended\n"
    "  2        usage error\n"
    "  3        a file cannot be read\n"
    "  4        failed: out of memory, a write failed (the result, a help text,\n"
    "           the screen), an internal error, or no terminal to read keys from\n"
    "           or draw on; a line on standard error says which\n"
    "  128+N    ended by signal N (HUP, INT, QUIT, TERM, ALRM, USR1, USR2, PIPE,\n"
    "           XCPU, XFSZ, VTALRM, PROF), once the terminal's modes, colours and\n"
    "           screen are put back. Closing the terminal gives 129 (SIGHUP); with\n"
    "           SIGHUP ignored (nohup) it gives 4.\n";

// The order of entries matters to --default: those from FILE come first and the last match wins,
// so a pair on the command line beats a line of FILE with the same key. In the example, choosing
// Apple writes 1 and a line feed, which the shell strips, so key is 1; the menu itself goes to
// /dev/tty because standard output is captured. DialogExitStatus turns DS_TimedOut into 1, so a
// timeout that picks the default has to arrive there as DS_Chosen to give the 0 promised here.
constexpr const char* menuHelp =
    "Usage: torvane menu [--caption TEXT] [--default KEY] [--items FILE]\n"
    "                    [--timeout SECONDS] [--] [KEY TEXT]...\n"
    "Show a menu; write the key of the chosen entry.\n"
    "\n"
    "  --caption TEXT     the text above the entries\n"
    "  --title TEXT       the same as --caption\n"
    "  --default KEY      the entry selected first (the last one with this key),\n"
    "                     and the one chosen when the time runs out\n"
    "  --items FILE       entries from FILE, before those given as KEY TEXT pairs;\n"
    "                     '-' reads them from standard input to its end\n"
    "  --timeout SECONDS  stop waiting after this long without a key (0.5 for half\n"
    "                     a second; 0 for no limit): the default entry is chosen,\n"
    "                     else nothing; each key starts the time again\n"
    "\n"
    "FILE has one entry per line: KEY, a tab, TEXT. A line without a tab is a\n"
    "comment, shown but never selected; an empty line is a separator; a byte-order\n"
    "mark at the start is dropped. In TEXT, here and in the pairs, \\n starts a new\n"
    "line of the entry and \\\\ is a backslash.\n"
    "\n"
    "Keys: Up/Down move the selection, round the ends; Home/End go to the first\n"
    "and the last entry; Page Up/Page Down move a page, stopping at the ends; a\n"
    "typed character goes to the next entry whose key begins with it; Enter\n"
    "chooses; Esc cancels.\n"
    "Exit status 0 after Enter, 1 after Esc, when the time runs out without a\n"
    "default or when input ends first, 2 when no entry can be chosen, 3 when FILE\n"
    "cannot be read, 4 on a failure (see 'torvane --help').\n"
    "Example: key=$(torvane --stdout menu --caption Fruit 1 Apple 2 Pear)\n";

// An empty result does not mean a cancelled dialog: Enter with nothing on writes nothing and gives
// 0, while Esc also writes nothing but gives 1. A script therefore has to test the status and not
// the text. In the example Cheese starts on, so Enter at once writes c; with Olives turned on too,
// the result is c and then o on two lines, in the entries' order whatever order they were marked
// in. How entries are written is left to menuHelp, so that text has to keep the full rules.
constexpr const char* checklistHelp =
    "Usage: torvane checklist [--caption TEXT] [--on KEY]... [--radio] [--items FILE]\n"
    "                         [--timeout SECONDS] [--] [KEY TEXT]...\n"
    "Show entries to turn on and off; write the keys of those that are on.\n"
    "\n"
    "  --caption TEXT     the text above the entries\n"
    "  --title TEXT       the same as --caption\n"
    "  --on KEY           the entry with this key starts on; once for each entry\n"
    "  --radio            exactly one entry is on: Space moves the mark to the\n"
    "                     selected entry\n"
    "  --items FILE       entries from FILE, as for menu; '-' reads them from\n"
    "                     standard input to its end\n"
    "  --timeout SECONDS  stop waiting after this long without a key (0 for no\n"
    "                     limit); each key starts the time again\n"
    "\n"
    "Entries, comments and separators are given as for 'torvane menu'.\n"
    "Keys: Space turns the selected entry on or off; the selection moves as in\n"
    "the menu; Enter ends; Esc cancels.\n"
    "The keys of the entries that are on are written in the entries' order, each\n"
    "followed by a line feed. With none on nothing at all is written, and the\n"
    "answer still counts.\n"
    "Exit status 0 after Enter, 1 after Esc, when the time runs out or when input\n"
    "ends first, 2 when no entry can be chosen, 3 when FILE cannot be read, 4 on a\n"
    "failure (see 'torvane --help').\n"
    "Example: toppings=$(torvane --stdout checklist --on c c Cheese o Olives)\n";

// The status is the whole answer, so No, Esc and a timeout without a default all give 1 and a
// script cannot tell them apart. With --default yes a timeout gives 0, with --default no it gives
// 1. The letters follow the labels when their first letters differ: Keep and Discard answer to k
// and d, while Save and Skip leave y and n in force. In the example only status 0 runs the rm; a
// failure's 4 skips it just as No does.
constexpr const char* yesNoHelp =
    "Usage: torvane yesno [--default yes|no] [--timeout SECONDS]\n"
    "                     [--yes-label TEXT] [--no-label TEXT] TEXT\n"
    "Ask TEXT with the answers Yes and No; the exit status is the answer.\n"
    "\n"
    "  --default yes|no   the answer focused first, and the one given when the\n"
    "                     time runs out\n"
    "  --timeout SECONDS  stop waiting after this long without a key (0 for no\n"
    "                     limit); each key starts the time again\n"
    "  --yes-label TEXT   the text of Yes\n"
    "  --no-label TEXT    the text of No\n"
    "\n"
    "Keys: y and n answer at once (with labels whose first letters differ, those\n"
    "letters instead, in either case); Left, Right and Tab move between the\n"
    "answers; Enter and Space give the focused one; Esc cancels. Nothing is\n"
    "written.\n"
    "Exit status 0 for yes, 1 for no, after Esc, when the time runs out without a\n"
    "default or when input ends first, 4 on a failure (see 'torvane --help').\n"
    "Example: if torvane yesno 'Delete the old backups?'; then rm -r old; fi\n";

// Esc gives 0 here and not the 1 of a cancelled menu, because closing is the normal end of a
// viewer: StatusFromInput reports DS_InputEnded only when the stdin stream has ended or failed,
// else DS_Chosen. The suffixes of --spool-max are powers of 1024, so the default 1G is 1073741824
// bytes, and 0 lifts the limit instead of keeping nothing. The 4 MiB read ahead and the 256 KiB of
// a shown line are figures of the viewer, typed here by hand. View is among the commands in
// UsesEscapeDelay, hence the 2 for a bad wait.
constexpr const char* viewHelp =
    "Usage: torvane view [--caption TEXT] [--follow] [--spool-max SIZE] FILE | -\n"
    "Show a text in a scrolled viewer. A file is read as the pages need it, so a\n"
    "file of any size shows at once. With '-' the text is standard input: a file\n"
    "given as standard input is read the same way, a pipe is kept in a temporary\n"
    "file in $TMPDIR as it arrives and shown while it does, read only 4 MiB past\n"
    "the page unless End, a search or --follow needs more; its writer waits. A\n"
    "named pipe, a device or a file of /proc or /sys is read as a pipe. The keys\n"
    "then come from the terminal (/dev/tty). No FILE is the same as '-' when\n"
    "standard input is not a terminal; on a terminal '-' must be given.\n"
    "\n"
    "  --caption TEXT    the line above the text (default: the file name, or\n"
    "                    'standard input')\n"
    "  --title TEXT      the same as --caption\n"
    "  --follow          start at the end and keep the last page in view as lines\n"
    "                    come in, as tail -f does, until a key moves up; End\n"
    "                    follows again\n"
    "  --spool-max SIZE  keep at most SIZE bytes of a pipe (K, M, G, T: KiB, MiB,\n"
    "                    GiB, TiB; 0: no limit; default 1G), then stop reading it\n"
    "\n"
    "Keys: Up/Down a line, Page Up/Page Down/space a page, Home/End the start and\n"
    "the end (of what has come so far), Left/Right half a screen sideways. / and ?\n"
    "ask for a text and search forward and backward from the top line; n and N\n"
    "search again, the same way and the other way. q or Esc closes. A search is\n"
    "literal and case-sensitive, over the text as shown; a key stops a long one.\n"
    "The footer shows the lines in view, the total (>= N while still counting or\n"
    "reading, and 'more coming' while input may still come) and how far down the\n"
    "page is; 'cut short' and why, when the text stops at the limit or a full\n"
    "disk, and 'line N cut short' for a line in view longer than 256 KiB, of\n"
    "which the rest is not shown.\n"
    "\n"
    "Environment:\n"
    "  TORVANE_ESCAPE_DELAY_MS  how long Esc waits for the rest of a key, as for the\n"
    "                           other dialogs (see 'torvane --help')\n"
    "  TMPDIR                   where a pipe's text is kept (default /tmp)\n"
    "\n"
    "Exit status 0 after q, 1 when input ends first, 2 without FILE or '-' on a\n"
    "terminal or with a TORVANE_ESCAPE_DELAY_MS that is no such number, 3 when FILE\n"
    "cannot be read, 4 on a failure, a full disk for the temporary file among them\n"
    "(see 'torvane --help').\n"
    "Example: dmesg | torvane view -\n";

// Results go to descriptor 2 by default, which in a plain shell is the terminal, so a hidden line
// usually needs --stdout into a pipe or a file, or another --output-fd; otherwise it ends with 2.
// Ctrl-D depends on the line: it deletes under the cursor, but on an empty line it ends with 1,
// whereas in form and write it takes what was typed. Without a terminal, input holding a and b on
// two lines gives a and leaves b for the next reader. The quotes round $USER are escaped for C++
// and print plain.
constexpr const char* inputHelp =
    "Usage: torvane input [--default TEXT] [--password | --password-stars]\n"
    "                     [--max CHARACTERS] [--history FILE [--history-size N]]\n"
    "                     [--timeout SECONDS] PROMPT\n"
    "Ask for one line under PROMPT, typed with editing keys; write the line.\n"
    "\n"
    "  --default TEXT     the line to start from\n"
    "  --password         show nothing of what is typed\n"
    "  --password-stars   show a star for each character typed\n"
    "  --max CHARACTERS   take at most this many characters (default 4096); a\n"
    "                     character is never split\n"
    "  --history FILE     earlier lines for Up/Down and Ctrl-R, one a line; the\n"
    "                     line taken is added to FILE (not with a password)\n"
    "  --history-size N   FILE keeps the last N lines (default 500)\n"
    "  --timeout SECONDS  give up after this long with no key (status 1)\n"
    "\n"
    "Keys, as in readline:\n"
    "  Left Right, Ctrl-B Ctrl-F           a character back, on\n"
    "  Ctrl-Left Ctrl-Right, Alt-B Alt-F   a word back, on\n"
    "  Home End, Ctrl-A Ctrl-E             the start, the end\n"
    "  Backspace, Delete                   remove the character before, under\n"
    "  Ctrl-D                              as Delete; on an empty line: end (1)\n"
    "  Ctrl-K, Ctrl-U                      cut the rest of the line, the start\n"
    "  Ctrl-W, Alt-Backspace, Alt-D        cut the word before (up to a space,\n"
    "                                      up to a non-letter), the word after\n"
    "  Ctrl-Y                              paste what the last cut removed\n"
    "  Ctrl-T                              swap the two characters at the cursor\n"
    "  Up Down, Ctrl-P Ctrl-N              the earlier, later history line\n"
    "  Ctrl-R                              search the history as you type;\n"
    "                                      Ctrl-R again: further back, Esc: undo\n"
    "  Tab                                 nothing\n"
    "  Enter, Esc                          take the line, cancel\n"
    "A line wider than the screen scrolls sideways.\n"
    "A hidden line is still the result: with --password or --password-stars it\n"
    "must go to a pipe or a file, and a terminal as its destination is refused.\n"
    "Without a terminal to read from and draw on, the line comes from standard\n"
    "input, as the shell's 'read' takes it: up to its line feed and no further, so\n"
    "what follows stays for the next reader. PROMPT is then not shown, the line\n"
    "starts empty, and the history is neither read nor written.\n"
    "Exit status 0 after a line, 1 after Esc, when the time runs out or when input\n"
    "ends first, 2 when a hidden line would go to a terminal, 3 when the history\n"
    "cannot be read, 4 on a failure (see 'torvane --help').\n"
    "Example: name=$(torvane --stdout input --default \"$USER\" 'Name: ')\n";

// A line counts as a number only if nothing but blanks, a sign, a fraction and a '%' goes with the
// digits, so '50 files' becomes the new TEXT. The fraction is cut, not rounded: 42.9% sets 42.
// Values outside the range are held to its ends, so -5 shows an empty bar and 142 a full one. In
// the example the bar goes to half, 'Almost there' replaces 'Copying', the bar fills, and the end
// of input gives 0. No status 1 is listed, since with no keys read there is nothing to decline.
constexpr const char* gaugeHelp =
    "Usage: torvane gauge TEXT\n"
    "Show TEXT and a progress bar; read the percentages from standard input, one\n"
    "a line, until the input ends.\n"
    "\n"
    "A line that holds a number sets the bar: blanks around it, a sign, a fraction\n"
    "and a '%' after it are allowed (42, 42.5%), and its whole part counts, held\n"
    "to the range from none to all. Any other line becomes the new TEXT, so that a\n"
    "script can say what it is doing. An empty line changes nothing. Only what\n"
    "changed is drawn again; the bar fits the terminal's width.\n"
    "Standard input is the script's: the gauge reads no keys.\n"
    "Exit status 0 at the end of input, 4 on a failure (see 'torvane --help').\n"
    "Example: { echo 50; echo 'Almost there'; echo 100; } | torvane gauge 'Copying'\n";

// The example works because the loop's standard input is a pipe: pause takes its key from
// /dev/tty, so read still finds 'two' after 'one' has been shown. If pause read the pipe, it would
// eat the lines meant for the loop. One key ends the wait, so there is no clock to start again,
// unlike the other timeouts. The text holds %s, so whoever prints it has to write it as plain text
// and not pass it as a printf format.
constexpr const char* pauseHelp =
    "Usage: torvane pause [--timeout SECONDS] [--prompt TEXT] TEXT\n"
    "Show TEXT and a prompt through the toolkit's message handler; wait for one key.\n"
    "\n"
    "  --timeout SECONDS  stop waiting after this long (0 for no limit)\n"
    "  --prompt TEXT      the line under TEXT (default: Press any key to\n"
    "                     continue...)\n"
    "\n"
    "Exit status 0 after a key, 1 when the time runs out or input ends first, 4 on\n"
    "a failure (see 'torvane --help').\n"
    "Example: printf '%s\\n' one two | while read -r h; do torvane pause \"$h\"; done\n";

// Esc gives 0 here, though it gives 1 in a menu: with one button there is nothing to decline, so
// every way of closing the box by key counts as done. Status 1 is left for a timeout or the end of
// input, which lets a script tell a text that was closed from one that nobody answered. The
// options have to come before TEXT because options end at the first argument; a --button after it
// would be read as an argument.
constexpr const char* messageHelp =
    "Usage: torvane message [--button LABEL] [--timeout SECONDS] TEXT\n"
    "Show TEXT with one button below it; wait until it is closed.\n"
    "\n"
    "  --button LABEL     the button's text (default: OK)\n"
    "  --timeout SECONDS  close after this long without a key (status 1); each key\n"
    "                     starts the time again\n"
    "\n"
    "TEXT wraps at the screen's width; a text taller than the screen scrolls with\n"
    "Up/Down, Page Up/Page Down and Home/End. Enter, Space or Esc closes it.\n"
    "Options go before TEXT. Nothing is written.\n"
    "Exit status 0 when closed, 1 when the time runs out or input ends first, 2 on\n"
    "a usage error, 4 on a failure (see 'torvane --help').\n"
    "Example: torvane message --button Continue 'The backup is done.'\n";

// The text goes to the normal screen while the dialogs use the alternate one, so it is still there
// when a later dialog ends and the shell's screen comes back. Nothing is read, hence no status 1
// and no timeout. In the example torvane has already ended when cp starts, so the message stands
// for as long as the copy takes without a process behind it.
constexpr const char* infoHelp =
    "Usage: torvane info TEXT\n"
    "Write TEXT at the cursor on the normal screen, followed by a line feed, and\n"
    "end at once: the text stays on the screen while the script goes on, and the\n"
    "dialogs after it give the screen back as they found it. Nothing is read.\n"
    "Exit status 0, 2 on a usage error, 4 on a failure (see 'torvane --help').\n"
    "Example: torvane info 'Copying the photos...'; cp -r photos /backup\n";

// Scripts tell the fields apart only by position, so one line per field in the order given is a
// promise to keep. In the example, typing ann and leaving Host alone writes ann and then
// localhost, and the two reads pick them up in that order. The split at the first '=' lets a
// default hold more of them: Url=a=b is the label Url with the default a=b. Enter takes the form
// only on the last field; Ctrl-D takes it from any field, which is why it does not delete as it
// does in input.
constexpr const char* formHelp =
    "Usage: torvane form [--caption TEXT] [--field LABEL[=DEFAULT]]...\n"
    "                    [--password-field LABEL]... [--required LABEL]...\n"
    "                    [--max CHARACTERS] [--timeout SECONDS]\n"
    "Ask for several fields at once; write what each holds, one line per field in\n"
    "the order given.\n"
    "\n"
    "  --caption TEXT           the line above the fields\n"
    "  --field LABEL[=DEFAULT]  a field and the text it starts with (split at the\n"
    "                           first '=')\n"
    "  --password-field LABEL   a field that shows a star for each character\n"
    "  --required LABEL         the form is not taken while this field is empty\n"
    "  --max CHARACTERS         each field takes at most this many (default 4096)\n"
    "  --timeout SECONDS        stop waiting after this long without a key; each\n"
    "                           key starts the time again\n"
    "\n"
    "Keys: Tab and Down go to the next field, Shift-Tab and Up to the previous\n"
    "one, round the ends; Enter goes to the next field and takes the form on the\n"
    "last one; Ctrl-D takes it from any field; Esc cancels. In a field, the keys of\n"
    "'torvane input' edit, but Ctrl-D: Delete removes the character under the\n"
    "cursor. The cursor starts at the end of a default. Taken with a required\n"
    "field empty, the form stays open, marks the field with * and says so on the\n"
    "last row. Fields that do not fit the screen scroll.\n"
    "With a --password-field the result must go to a pipe or a file.\n"
    "Exit status 0 when taken, 1 after Esc, when the time runs out or input ends\n"
    "first, 2 on a usage error (a password to a terminal among them), 4 on a\n"
    "failure (see 'torvane --help').\n"
    "Example: { read -r user; read -r host; } < <(torvane --stdout form --field User\n"
    "         --field Host=localhost)\n";

// The limit of 1048576 is 1024 times 1024 characters, not bytes, and line feeds count: ab, a line
// feed and c make four. Tab fills up to the next multiple of 4, so from column 5 it puts in three
// spaces and from column 4 it puts in four. The final line feed is added only when missing: 'a' is
// written with one, and a text that already ends in one is left as it is. Wrapping is for display
// alone and never adds a line feed to the result.
constexpr const char* writeHelp =
    "Usage: torvane write [--caption TEXT] [--default TEXT] [--max CHARACTERS]\n"
    "                     [--timeout SECONDS]\n"
    "Edit a text of several lines; write it as typed, with a final line feed.\n"
    "\n"
    "  --caption TEXT     the line above the text\n"
    "  --default TEXT     the text to start from; the cursor starts at its end\n"
    "  --max CHARACTERS   take at most this many characters, line feeds included\n"
    "                     (default 1048576)\n"
    "  --timeout SECONDS  stop waiting after this long without a key; each key\n"
    "                     starts the time again\n"
    "\n"
    "The text wraps at the screen's width; only the line feeds typed are kept.\n"
    "Keys: Enter starts a new line; Tab puts in spaces to the next multiple of 4\n"
    "columns; Left/Right, Up/Down, Page Up/Page Down move; Home/End (and Ctrl-A,\n"
    "Ctrl-E) go to the start and end of the line, Ctrl-Home/Ctrl-End of the text;\n"
    "Backspace and Delete remove. Pasted text goes in as it is, its line feeds\n"
    "included. Ctrl-D takes the text. Esc cancels at once when nothing changed;\n"
    "after a change it asks first: y or a second Esc discards, any other key goes\n"
    "back to the text.\n"
    "A line feed is added unless the text ends with one.\n"
    "Exit status 0 when taken, 1 after Esc, when the time runs out or input ends\n"
    "first, 2 on a usage error, 4 on a failure (see 'torvane --help').\n"
    "Example: torvane --stdout write --caption 'Commit message' > msg.txt\n";

// The statuses break with the common table, since the command's own number is passed on: a 1, 2 or
// 3 may come from the command or from torvane. A command ended by the first Ctrl-C gives 128+2 =
// 130, and one ended by the second, SIGKILL, gives 128+9 = 137. In the example -j8 goes to make
// and is not read as an option, because options end at '--' or at the command's name.
constexpr const char* spinHelp =
    "Usage: torvane spin [--caption TEXT] [--show-output] [--log FILE] [--]\n"
    "                    COMMAND [ARGUMENT]...\n"
    "Run COMMAND (no shell) and show a spinner and the time since it started until\n"
    "it ends; end with its exit status.\n"
    "\n"
    "  --caption TEXT  the line above the spinner (default: the command line)\n"
    "  --show-output   show the last lines of its standard output and standard\n"
    "                  error as they come, inert and cut to the width\n"
    "  --log FILE      write all of its standard output and standard error to\n"
    "                  FILE, as written and in the order written\n"
    "\n"
    "The command's standard input is the script's, or /dev/null when that is the\n"
    "terminal: the terminal's keys are never the command's. It runs in a process\n"
    "group of its own. Ctrl-C sends it SIGINT and waits for it to end; a second\n"
    "Ctrl-C sends SIGKILL. A SIGINT sent to torvane is passed on the same way;\n"
    "torvane's other signals end torvane as for every command. Without a terminal\n"
    "the command simply runs, its output passed through (and to FILE with --log).\n"
    "The screen is drawn at most 30 times a second, whatever the output.\n"
    "Exit status the command's, 128+N when signal N ended it, 126 when it cannot\n"
    "be run, 127 when it is not found, 2 on a usage error, 3 when FILE cannot be\n"
    "opened.\n"
    "Example: torvane spin --show-output --log build.log -- make -j8\n";

// The text names the entries of both menus in prose, so adding a dialog to the demo means changing
// this list too. Status 0 needs Quit: Esc in the menu is a cancelled dialog, and DialogExitStatus
// gives ES_Declined for that as it does for ended input. The demo also takes the escape wait, as
// its case in UsesEscapeDelay shows.
constexpr const char* demoHelp =
    "Usage: torvane demo\n"
    "A menu that leads to every dialog: the viewer, line input in the terminal's\n"
    "line mode and with editing keys, a question, a checklist, a progress gauge,\n"
    "a message that waits for a key, and in a second menu a form, a message box, a\n"
    "text of several lines and a command run with a spinner. Choose Quit to leave.\n"
    "\n"
    "Exit status 0 after Quit, 1 after Esc in the menu or when input ends, 4 on a\n"
    "failure.\n";

} // namespace

// The result is never null and points to a string that lives as long as the program, so the caller
// may keep it and must not free or change it. Unlike the problem messages, the texts do not go
// through _(), so they come out in English whatever the language. A new help text needs both its
// constant above and a case here.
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
    case TSubcommand::YesNo:
        return yesNoHelp;
    case TSubcommand::Checklist:
        return checklistHelp;
    case TSubcommand::Gauge:
        return gaugeHelp;
    case TSubcommand::Message:
        return messageHelp;
    case TSubcommand::Info:
        return infoHelp;
    case TSubcommand::Form:
        return formHelp;
    case TSubcommand::Write:
        return writeHelp;
    case TSubcommand::Spin:
        return spinHelp;
    // None stands for no command and breaks out instead of returning, so it shares the last
    // return.
    case TSubcommand::None:
        break;
    }
    // A value without a case of its own also ends up here and gets the program's help, so the
    // caller has a text to print for any subcommand.
    return programHelp;
}

} // namespace Command
} // namespace Torvane
