// torvane as whiptail and as dialog, against the programs themselves: the same
// script line, the same keys typed on a pseudo-terminal, the same exit status
// and result bytes. Each case runs the installed program, then torvane
// through a link of the same name first on PATH.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "peers/PeerLinks.h"
#include "peers/PeerRun.h"

namespace TorvaneTest {
namespace {

// How the script line hands over the result, as scripts write it.
enum TCapture {
    // The substitution takes off the line feeds at the end of the result, as it does in a user's
    // script, so two programs that differ only there look the same in this mode. A row that has to
    // compare the last bytes as well uses CT_Stderr: inputbox_init_enter and inputbox_stderr_bytes
    // are such a pair.
    CT_FdSwap,  // R=$(CMD 3>&1 1>&2 2>&3): the screen on the terminal, the result captured
    // Standard output is left alone here, so the box is still drawn on the terminal. Whatever the
    // program writes to standard error lands in the file, error messages included. For that reason
    // a row that ends in an error message also fills in Difference: the wording is the program's
    // own, and comparing it byte for byte would fail.
    CT_Stderr,  // CMD 2>"$OUT": the bytes exactly as written
    // Used where one redirection at the end of the command would not do: the result goes to
    // descriptor 3, the command already redirects standard error by itself, or it reads a pipe.
    // Some rows, such as infobox and gauge, put nothing into "$OUT", so for them the exit status
    // is the comparison that counts.
    CT_Plain,   // the script writes "$OUT" itself, or nothing
};

// One row of the tables: what to run and what to type, but not what should come out. The expected
// answer is what the installed program gives in the same test run. Rows are filled by position and
// nearly all fields are const char*, so a field added in the middle would shift the values of
// every row without a compile error; a new one belongs at the end with a default, as Difference
// has. The pointers are to string literals, so nothing here owns memory.
struct CPeerCase {
    // Has to be unique within its table, because GoogleTest makes the full test name from it and
    // refuses duplicates. The same name may stand in both tables, as msgbox_enter does, since each
    // table is instantiated under its own prefix.
    const char* Name;     // the test's name: letters, digits and underscores
    // Used for the path of the installed program and handed to the run. It cannot be taken from
    // the first word of Command, which may be printf, mkdir or a variable setting such as
    // DIALOG_ESC=9, so both have to be kept in step by hand: a row copied from one table to the
    // other needs the change in both places.
    const char* Program;  // "whiptail" or "dialog"
    // Has to suit the way Command is written, because the redirections are added at its very end
    // and so reach only its last command. In "printf 'first\n' > "$OUT.log"; dialog --tailboxbg
    // ..." with CT_Stderr, the file gets dialog's standard error and not printf's. A Command that
    // already redirects standard error to "$OUT" needs CT_Plain.
    TCapture Capture;
    // Shell text inside a C++ literal, so each backslash is read twice. In the textbox rows \\n
    // becomes \n for the shell, which leaves it alone within single quotes, and printf then makes
    // a line feed of it. "$OUT" is the result file; names such as "$OUT.txt" and "$OUT.d" lie
    // beside it, so that input files do not mix with the result. The dot ends the variable's name,
    // so no braces are needed.
    const char* Command;  // the command line, or with CT_Plain the whole script
    // Should be text that is drawn late enough for the keys to count. programbox_ok waits for
    // "line two", the last line of its input, and the file selection rows wait for "notes", the
    // last of the files they make. In a chain it names only the first box to wait for: and_widget
    // waits for "First", and its second Enter is meant for the box after that. An error row leaves
    // it empty because no box comes up.
    const char* Ready;    // on the screen once the box waits; empty: no keys
    // As a space separates the names, the space bar itself has to be written Space, and typed text
    // is spelled one character at a time, as in "s e c r e t Enter". Case matters for letters:
    // yesno_y types y and yesno_upper_y types Y. Rows with no Ready text have no keys either, and
    // such a command has to end by itself. Each other row has to end in keys that close the last
    // box, or the script would go on waiting.
    const char* Keys;     // named keys, separated by spaces
    // Empty: the same status and result bytes. Else why torvane differs on
    // purpose; the status is still compared, the result bytes are not.
    const char* Difference = "";
};

// The lists most cases share.
#define MENU_ARGS "--menu Pick 15 40 3 a Alpha b Beta c Gamma d Delta e Epsilon"
// Two entries start on and the middle one off, so a toggle shows in the result whichever entry it
// hits: Space on the first leaves only c, and Down Space turns all three on. The last state is
// written ON to cover capitals as well. Four rows for three entries means that nothing scrolls;
// the rows about page keys bring their own list of five entries in three rows.
#define CHECK_ARGS "--checklist Pick 15 40 4 a Alpha on b Beta off c Gamma ON"
// No entry starts on, so a result can come only from the keys. That keeps apart three cases: Enter
// alone, Down Enter, which moves without choosing, and Down Space Enter, which chooses b. Rows
// that need an entry on from the start spell out their own list.
#define RADIO_ARGS "--radiolist Pick 15 40 4 a Alpha off b Beta off c Gamma off"
// The literals are joined by the compiler, so the space before the closing quote is needed:
// without it the shell would look for a command named whiptail--menu. The list has five entries in
// three rows, so End, PgDn and PgUp have to scroll, and where they land depends on how the program
// pages. Rows with further options do not use this macro but put the options between the program's
// name and MENU_ARGS.
#define WT_MENU "whiptail " MENU_ARGS
// The whole command line for rows that add no option. It has to stay a plain string literal, like
// the macros it is made from, because the tables join such literals with their neighbours.
#define WT_CHECK "whiptail " CHECK_ARGS
// Used with Enter alone as well as with movement and Space, so the rows show both what whiptail
// writes when nothing is chosen and what makes a choice.
#define WT_RADIO "whiptail " RADIO_ARGS

// Neighbouring rows differ by one key or one option, so that a failure points at one rule: Tab
// Enter and Tab Tab Enter on the same yesno box show where the focus goes next. Some key strings
// are chosen so that two behaviours give different results. In checklist_home_end_do_nothing, a
// and c start on. If Home and End do nothing, Space takes c off and the next one puts d on, giving
// a and d. If they moved to the first and last entry, the result would be c and e.
const CPeerCase WhiptailCases[] = {
    // ---- msgbox, yesno, infobox
    {"msgbox_enter", "whiptail", CT_FdSwap, "whiptail --msgbox Done 10 40", "Done", "Enter"},
    {"msgbox_esc", "whiptail", CT_FdSwap, "whiptail --msgbox Done 10 40", "Done", "Esc"},
    {"msgbox_extra_token_ignored", "whiptail", CT_FdSwap, "whiptail --msgbox Done 10 40 1", "Done", "Enter"},
    {"msgbox_title_backtitle", "whiptail", CT_FdSwap,
        "whiptail --title Setup --backtitle 'My tool' --ok-button Sure --msgbox 'All done' 10 40", "All done",
        "Enter"},
    {"msgbox_tab_enter", "whiptail", CT_FdSwap, "whiptail --msgbox Done 10 40", "Done", "Tab Enter"},
    {"yesno_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "Enter"},
    {"yesno_tab_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "Tab Enter"},
    {"yesno_tab_tab_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "Tab Tab Enter"},
    {"yesno_backtab_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "BackTab Enter"},
    {"yesno_right_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "Right Enter"},
    {"yesno_right_right_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?",
        "Right Right Enter"},
    {"yesno_right_left_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?",
        "Right Left Enter"},
    {"yesno_left_enter", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "Left Enter"},
    {"yesno_esc", "whiptail", CT_FdSwap, "whiptail --yesno Enable? 10 40", "Enable?", "Esc"},
    {"yesno_defaultno_after_text", "whiptail", CT_FdSwap, "whiptail --yesno 'Enable it?' --defaultno 20 60",
        "Enable it?", "Enter"},
    {"yesno_defaultno_left_enter", "whiptail", CT_FdSwap, "whiptail --defaultno --yesno Enable? 10 40", "Enable?",
        "Left Enter"},
    {"yesno_labels", "whiptail", CT_FdSwap, "whiptail --yes-button Sure --no-button Never --yesno Enable? 10 40",
        "Never", "Tab Enter"},
    {"infobox", "whiptail", CT_Plain, "whiptail --infobox Working 8 40", "", ""},
    // ---- inputbox, passwordbox
    {"inputbox_init_enter", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Enter"},
    {"inputbox_typed", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40", "Name", "a b c Enter"},
    {"inputbox_backspace", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "BS BS y Enter"},
    {"inputbox_left_insert", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Left z Enter"},
    {"inputbox_home_insert", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Home z Enter"},
    {"inputbox_ctrl_u", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "CtrlU q Enter"},
    {"inputbox_delete", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Left Del Enter"},
    {"inputbox_tab_ok", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Tab Enter"},
    {"inputbox_cancel", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Tab Tab Enter"},
    {"inputbox_ok_left_back_to_field", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name",
        "Tab Left x Enter"},
    {"inputbox_esc", "whiptail", CT_FdSwap, "whiptail --inputbox Name 10 40 init", "Name", "Esc"},
    {"inputbox_stderr_bytes", "whiptail", CT_Stderr, "whiptail --inputbox Name 10 40 init", "Name", "x Enter"},
    {"passwordbox_typed", "whiptail", CT_FdSwap, "whiptail --passwordbox Secret 10 40", "Secret",
        "s e c r e t Enter"},
    {"passwordbox_cancel", "whiptail", CT_FdSwap, "whiptail --passwordbox Secret 10 40", "Secret",
        "s Tab Tab Enter"},
    // ---- textbox
    {"textbox_enter", "whiptail", CT_Plain,
        "printf 'line one\\nline two\\nline three\\n' > \"$OUT.txt\"; whiptail --textbox \"$OUT.txt\" 10 40",
        "line one", "Down Down Enter"},
    {"textbox_esc", "whiptail", CT_Plain,
        "printf 'line one\\n' > \"$OUT.txt\"; whiptail --title File --textbox \"$OUT.txt\" 10 40", "line one",
        "Esc"},
    {"textbox_missing_file", "whiptail", CT_Stderr, "whiptail --textbox /nonexistent/file 10 40", "", "",
        "the message names the file in torvane's words"},
    // ---- menu
    {"menu_enter", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Enter"},
    {"menu_down_enter", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Down Enter"},
    {"menu_up_stays", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Up Enter"},
    {"menu_down_at_end_stays", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "End Down Enter"},
    {"menu_end", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "End Enter"},
    {"menu_home", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "End Home Enter"},
    {"menu_page_down", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "PgDn Enter"},
    {"menu_page_down_twice", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "PgDn PgDn Enter"},
    {"menu_page_up_to_first_in_view", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "End PgUp Enter"},
    {"menu_page_up_twice", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "End PgUp PgUp Enter"},
    {"menu_page_up_after_scrolling", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Down Down Down PgUp Enter"},
    {"menu_tag_letter", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "c Enter"},
    {"menu_tag_letter_upper", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "E Enter"},
    {"menu_tab_ok", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Down Tab Enter"},
    {"menu_tab_cancel", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Tab Tab Enter"},
    {"menu_tab_round", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Tab Tab Tab Down Enter"},
    {"menu_backtab_cancel", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "BackTab Enter"},
    {"menu_right_ok", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Right Enter"},
    {"menu_right_right_cancel", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Right Right Enter"},
    {"menu_right_left_back_to_list", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Right Left Down Enter"},
    {"menu_esc", "whiptail", CT_FdSwap, WT_MENU, "Alpha", "Esc"},
    {"menu_default_item", "whiptail", CT_FdSwap, "whiptail --default-item c " MENU_ARGS, "Alpha", "Enter"},
    {"menu_default_item_after_text", "whiptail", CT_FdSwap,
        "whiptail --menu Pick --default-item d 15 40 3 a Alpha b Beta c Gamma d Delta", "Delta", "Down Enter"},
    {"menu_nocancel", "whiptail", CT_FdSwap, "whiptail --nocancel " MENU_ARGS, "Alpha", "Tab Tab Down Enter"},
    {"menu_noitem", "whiptail", CT_FdSwap, "whiptail --noitem --menu Pick 15 40 3 a x b y", "Pick", "Down Enter"},
    {"menu_notags", "whiptail", CT_FdSwap, "whiptail --notags " MENU_ARGS, "Alpha", "Down Enter"},
    {"menu_ok_cancel_labels", "whiptail", CT_FdSwap, "whiptail --ok-button Go --cancel-button Back " MENU_ARGS,
        "Alpha", "Right Right Enter"},
    {"menu_output_fd", "whiptail", CT_Plain, "whiptail --output-fd 3 " MENU_ARGS " 3>\"$OUT\"", "Alpha",
        "Down Enter"},
    {"menu_stderr_bytes", "whiptail", CT_Stderr, WT_MENU, "Alpha", "Down Down Enter"},
    {"menu_fullbuttons", "whiptail", CT_FdSwap, "whiptail --fb " MENU_ARGS, "Alpha", "Tab Tab Enter"},
    {"menu_topleft_clear", "whiptail", CT_FdSwap, "whiptail --topleft --clear " MENU_ARGS, "Alpha", "Down Enter"},
    // ---- checklist, radiolist
    {"checklist_enter", "whiptail", CT_FdSwap, WT_CHECK, "Alpha", "Enter"},
    {"checklist_toggle_second", "whiptail", CT_FdSwap, WT_CHECK, "Alpha", "Down Space Enter"},
    {"checklist_toggle_first_off", "whiptail", CT_FdSwap, WT_CHECK, "Alpha", "Space Enter"},
    {"checklist_cancel", "whiptail", CT_FdSwap, WT_CHECK, "Alpha", "Tab Tab Enter"},
    {"checklist_down_stops_at_end", "whiptail", CT_FdSwap, WT_CHECK, "Alpha", "Down Down Down Down Space Enter"},
    {"checklist_letter_does_not_move", "whiptail", CT_FdSwap, WT_CHECK, "Alpha", "b Space Enter"},
    {"checklist_separate_output", "whiptail", CT_Stderr, "whiptail --separate-output " CHECK_ARGS, "Alpha",
        "Down Space Enter"},
    {"checklist_none_on", "whiptail", CT_Stderr, WT_CHECK, "Alpha", "Space Down Down Space Enter"},
    {"checklist_home_end_do_nothing", "whiptail", CT_Stderr,
        "whiptail --checklist Pick 15 40 3 a A on b B off c C on d D off e E off", "Pick",
        "Down Down Home Space End Down Space Enter"},
    {"checklist_page_keys", "whiptail", CT_Stderr,
        "whiptail --checklist Pick 15 40 3 a A on b B off c C on d D off e E off", "Pick",
        "PgDn Space Down Down Down PgUp Space Enter"},
    {"checklist_noitem", "whiptail", CT_FdSwap, "whiptail --noitem --checklist Pick 15 40 3 a on b off", "Pick",
        "Down Space Enter"},
    {"checklist_stderr_bytes", "whiptail", CT_Stderr, WT_CHECK, "Alpha", "Enter"},
    {"radiolist_none_on", "whiptail", CT_FdSwap, WT_RADIO, "Alpha", "Enter"},
    {"radiolist_select_second", "whiptail", CT_FdSwap, WT_RADIO, "Alpha", "Down Space Enter"},
    {"radiolist_select_first", "whiptail", CT_FdSwap, WT_RADIO, "Alpha", "Space Enter"},
    {"radiolist_move_without_select", "whiptail", CT_FdSwap, WT_RADIO, "Alpha", "Down Enter"},
    {"radiolist_one_on", "whiptail", CT_Stderr, "whiptail --radiolist Pick 15 40 3 a Alpha off b Beta on", "Alpha",
        "Enter"},
    {"radiolist_separate_output", "whiptail", CT_Stderr,
        "whiptail --separate-output --radiolist Pick 15 40 3 a Alpha off b Beta on", "Alpha", "Enter"},
    // ---- gauge
    {"gauge", "whiptail", CT_Plain,
        "printf '10\\n50\\nXXX\\n70\\nAlmost\\nXXX\\n100\\n' | whiptail --gauge Working 8 40 0", "", ""},
    {"gauge_without_percent", "whiptail", CT_Plain, "printf '100\\n' | whiptail --gauge Working 8 40", "", ""},
    // ---- what is not a box
    {"no_box", "whiptail", CT_Stderr, "whiptail --title T", "", "", "torvane's usage text"},
    {"missing_width", "whiptail", CT_Stderr, "whiptail --msgbox hi 10", "", "", "torvane's usage text"},
    {"height_not_a_number", "whiptail", CT_Stderr, "whiptail --msgbox hi 10x 40", "", "", "torvane's usage text"},
    {"unknown_option", "whiptail", CT_Stderr, "whiptail --bogus --msgbox hi 10 40", "", "",
        "the message is prefixed with the program's name"},
    {"missing_value", "whiptail", CT_Stderr, "whiptail --msgbox hi 10 40 --title", "", "",
        "the message is prefixed with the program's name"},
    {"bad_output_fd", "whiptail", CT_Stderr, "whiptail --output-fd x --msgbox hi 10 40", "", "",
        "the message is prefixed with the program's name"},
    {"two_boxes", "whiptail", CT_Stderr, "whiptail --yesno q 10 40 --msgbox m 10 40", "", "",
        "torvane's usage text"},
    {"menu_without_entries", "whiptail", CT_Stderr, "whiptail --menu t 10 40 3", "", "", "torvane's usage text"},
    {"options_ended", "whiptail", CT_Stderr, "whiptail --msgbox -- 10 40", "", "", "torvane's usage text"},
    {"version", "whiptail", CT_Plain, "whiptail --version > \"$OUT\"", "", "", "torvane's version"},
    {"help", "whiptail", CT_Plain, "whiptail --help 2> \"$OUT\" > \"$OUT\"", "", "", "torvane's help"},
};

// Both programs get the same list, so rows with the same name in the two tables can be read side
// by side. The keys may still differ: menu_tab_cancel types two Tabs for whiptail and one for
// dialog. A row copied between the tables therefore needs its keys checked against the program it
// is meant for.
#define DL_MENU "dialog " MENU_ARGS
// The rows that use this capture with CT_Stderr, so the result is compared to its last byte, with
// any separator or line feed at the end. The whiptail rows on the same list mostly use CT_FdSwap,
// which would hide a line feed there.
#define DL_CHECK "dialog " CHECK_ARGS
// As no entry is on at the start, radiolist_none_on compares what is written for an empty choice.
// The row about two entries that are both on brings its own list, because this one could not show
// which of them wins.
#define DL_RADIO "dialog " RADIO_ARGS

// The macros between the rows are allowed because the preprocessor takes them out before the
// initializer is read; each stands just above the rows that use it. Several rows sit on both sides
// of a limit: the ranges 0 to 33 and 0 to 34 in the same 40-column window differ by one value, and
// timebox_wraps starts at 23:59:59 and moves the hour down the list. calendar_across_months goes
// one day on from 31 January 2024, which leads to 1 February.
const CPeerCase DialogCases[] = {
    // ---- msgbox, yesno, infobox
    {"msgbox_enter", "dialog", CT_FdSwap, "dialog --msgbox Done 10 40", "Done", "Enter"},
    {"msgbox_space", "dialog", CT_FdSwap, "dialog --msgbox Done 10 40", "Done", "Space"},
    {"msgbox_esc", "dialog", CT_FdSwap, "dialog --msgbox Done 10 40", "Done", "Esc"},
    {"msgbox_title_backtitle", "dialog", CT_FdSwap,
        "dialog --title Setup --backtitle 'My tool' --ok-label Sure --msgbox 'All done' 10 40", "All done", "Enter"},
    {"msgbox_no_nl_expand_keep_window", "dialog", CT_FdSwap,
        "dialog --no-nl-expand --keep-window --msgbox 'one\\\\ntwo' 10 40", "one", "Enter"},
    {"msgbox_hotkey", "dialog", CT_FdSwap, "dialog --msgbox Done 10 40", "Done", "o"},
    {"msgbox_help_button", "dialog", CT_FdSwap, "dialog --help-button --msgbox Done 10 40", "Done", "Tab Enter"},
    {"msgbox_extra_token", "dialog", CT_Stderr, "dialog --msgbox Done 10 40 1", "", "",
        "the message is torvane's"},
    {"yesno_enter", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Enter"},
    {"yesno_y", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "y"},
    {"yesno_n", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "n"},
    {"yesno_upper_y", "dialog", CT_FdSwap, "dialog --defaultno --yesno Enable? 10 40", "Enable?", "Y"},
    {"yesno_tab_enter", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Tab Enter"},
    {"yesno_tab_tab_enter", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Tab Tab Enter"},
    {"yesno_right_enter", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Right Enter"},
    {"yesno_right_right_wraps", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Right Right Enter"},
    {"yesno_left_wraps", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Left Enter"},
    {"yesno_space", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Tab Space"},
    {"yesno_esc", "dialog", CT_FdSwap, "dialog --yesno Enable? 10 40", "Enable?", "Esc"},
    {"yesno_defaultno", "dialog", CT_FdSwap, "dialog --defaultno --yesno Enable? 10 40", "Enable?", "Enter"},
    {"yesno_labels", "dialog", CT_FdSwap, "dialog --yes-label Sure --no-label Never --yesno Enable? 10 40", "Never",
        "Tab Enter"},
    {"yesno_extra_button", "dialog", CT_FdSwap, "dialog --extra-button --yesno Enable? 10 40", "Enable?",
        "Tab Enter"},
    {"yesno_default_button_extra", "dialog", CT_FdSwap,
        "dialog --extra-button --default-button extra --yesno Enable? 10 40", "Enable?", "Enter"},
    {"yesno_dialog_cancel_variable", "dialog", CT_FdSwap, "DIALOG_CANCEL=7 dialog --yesno Enable? 10 40", "Enable?",
        "n"},
    {"yesno_dialog_esc_variable", "dialog", CT_FdSwap, "DIALOG_ESC=9 dialog --yesno Enable? 10 40", "Enable?",
        "Esc"},
    {"infobox", "dialog", CT_Plain, "dialog --infobox Working 8 40", "", ""},
    // ---- inputbox, passwordbox
    {"inputbox_init_enter", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Enter"},
    {"inputbox_typed", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40", "Name", "a b c Enter"},
    {"inputbox_backspace", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "BS BS y Enter"},
    {"inputbox_left_insert", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Left z Enter"},
    {"inputbox_home_insert", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Home z Enter"},
    {"inputbox_tab_ok", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Tab Enter"},
    {"inputbox_cancel", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Tab Tab Enter"},
    {"inputbox_esc", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Esc"},
    {"inputbox_stdout", "dialog", CT_Plain, "R=$(dialog --stdout --inputbox Name 10 40 init); s=$?; "
        "printf %s \"$R\" > \"$OUT\"; (exit $s)", "Name", "x Enter"},
    {"inputbox_stderr_bytes", "dialog", CT_Stderr, "dialog --inputbox Name 10 40 init", "Name", "x Enter"},
    {"inputbox_max_input", "dialog", CT_FdSwap, "dialog --max-input 3 --inputbox Name 10 40", "Name",
        "a b c d e Enter"},
    {"inputbox_delete_at_end_erases", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Del Enter"},
    {"inputbox_delete_inside", "dialog", CT_FdSwap, "dialog --inputbox Name 10 40 init", "Name", "Home Del Enter"},
    {"passwordbox_typed", "dialog", CT_FdSwap, "dialog --passwordbox Secret 10 40", "Secret", "s e c r e t Enter"},
    {"passwordbox_insecure", "dialog", CT_FdSwap, "dialog --insecure --passwordbox Secret 10 40", "Secret",
        "s e Enter"},
    // ---- textbox
    {"textbox_enter", "dialog", CT_Plain,
        "printf 'line one\\nline two\\nline three\\n' > \"$OUT.txt\"; dialog --textbox \"$OUT.txt\" 10 40",
        "line one", "Down Enter"},
    {"textbox_esc", "dialog", CT_Plain, "printf 'line one\\n' > \"$OUT.txt\"; dialog --textbox \"$OUT.txt\" 10 40",
        "line one", "Esc"},
    // ---- menu
    {"menu_enter", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Enter"},
    {"menu_down_enter", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Down Enter"},
    {"menu_up_stays", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Up Enter"},
    {"menu_end", "dialog", CT_FdSwap, DL_MENU, "Alpha", "End Enter"},
    {"menu_end_home", "dialog", CT_FdSwap, DL_MENU, "Alpha", "End Home Enter"},
    {"menu_space_chooses", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Down Space"},
    {"menu_tag_letter", "dialog", CT_FdSwap, DL_MENU, "Alpha", "c Enter"},
    {"menu_tab_cancel", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Tab Enter"},
    {"menu_tab_tab_ok", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Down Tab Tab Enter"},
    {"menu_right_cancel", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Right Enter"},
    {"menu_list_moves_with_cancel_focused", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Tab Down Tab Enter"},
    {"menu_esc", "dialog", CT_FdSwap, DL_MENU, "Alpha", "Esc"},
    {"menu_default_item", "dialog", CT_FdSwap, "dialog --default-item c " MENU_ARGS, "Alpha", "Enter"},
    {"menu_default_button_cancel", "dialog", CT_FdSwap, "dialog --default-button cancel " MENU_ARGS, "Alpha",
        "Enter"},
    {"menu_nocancel", "dialog", CT_FdSwap, "dialog --no-cancel " MENU_ARGS, "Alpha", "Tab Enter"},
    {"menu_no_items", "dialog", CT_FdSwap, "dialog --no-items --menu Pick 15 40 3 a b c", "Pick", "Down Enter"},
    {"menu_no_tags", "dialog", CT_FdSwap, "dialog --no-tags " MENU_ARGS, "Alpha", "Down Enter"},
    {"menu_help_button", "dialog", CT_FdSwap, "dialog --help-button " MENU_ARGS, "Alpha", "Down Tab Tab Enter"},
    {"menu_extra_button", "dialog", CT_FdSwap, "dialog --extra-button --extra-label More " MENU_ARGS, "Alpha",
        "Down Tab Enter"},
    {"menu_item_help", "dialog", CT_FdSwap,
        "dialog --item-help --help-button --menu Pick 15 40 3 a Alpha 'first one' b Beta 'second one'", "Alpha",
        "Down Tab Tab Enter"},
    {"menu_output_fd", "dialog", CT_Plain, "dialog --output-fd 3 " MENU_ARGS " 3>\"$OUT\"", "Alpha", "Down Enter"},
    {"menu_stderr_bytes", "dialog", CT_Stderr, DL_MENU, "Alpha", "Down Down Enter"},
    {"menu_begin_clear", "dialog", CT_FdSwap, "dialog --clear --begin 2 3 " MENU_ARGS, "Alpha", "Down Enter"},
    // ---- checklist, radiolist
    {"checklist_enter", "dialog", CT_Stderr, DL_CHECK, "Alpha", "Enter"},
    {"checklist_toggle_second", "dialog", CT_Stderr, DL_CHECK, "Alpha", "Down Space Enter"},
    {"checklist_toggle_first_off", "dialog", CT_Stderr, DL_CHECK, "Alpha", "Space Enter"},
    {"checklist_tag_letter", "dialog", CT_Stderr, DL_CHECK, "Alpha", "b Space Enter"},
    {"checklist_cancel", "dialog", CT_Stderr, DL_CHECK, "Alpha", "Tab Enter"},
    {"checklist_separate_output", "dialog", CT_Stderr, "dialog --separate-output " CHECK_ARGS, "Alpha",
        "Down Space Enter"},
    {"checklist_quoting", "dialog", CT_Stderr,
        "dialog --checklist Pick 15 40 4 \"it's\" A on 'q\"' B on 'x\\y' C on 'a b' D on", "Pick", "Enter"},
    {"checklist_single_quoted", "dialog", CT_Stderr,
        "dialog --single-quoted --checklist Pick 15 40 3 \"it's\" A on 'a b' B on c C on", "Pick", "Enter"},
    {"checklist_output_separator", "dialog", CT_Stderr, "dialog --output-separator XY " CHECK_ARGS, "Alpha",
        "Enter"},
    {"checklist_quoted", "dialog", CT_Stderr, "dialog --quoted --checklist Pick 15 40 3 a A on 'b c' B on", "Pick",
        "Enter"},
    {"checklist_help_button", "dialog", CT_Stderr, "dialog --help-button " CHECK_ARGS, "Alpha",
        "Down Tab Tab Enter"},
    {"checklist_no_items", "dialog", CT_Stderr, "dialog --no-items --checklist Pick 15 40 3 a on b off", "Pick",
        "Down Space Enter"},
    {"radiolist_none_on", "dialog", CT_Stderr, DL_RADIO, "Alpha", "Enter"},
    {"radiolist_select_second", "dialog", CT_Stderr, DL_RADIO, "Alpha", "Down Space Enter"},
    {"radiolist_first_on_wins", "dialog", CT_Stderr,
        "dialog --radiolist Pick 15 40 3 a Alpha off b Beta on c Gamma on", "Alpha", "Enter"},
    // ---- gauge, pause
    {"gauge", "dialog", CT_Plain,
        "printf '10\\n50\\nXXX\\n70\\nAlmost\\nXXX\\n100\\n' | dialog --gauge Working 8 40 0", "", ""},
    {"pause_runs_out", "dialog", CT_FdSwap, "dialog --pause Wait 10 40 1", "", ""},
    {"pause_ok", "dialog", CT_FdSwap, "dialog --pause Wait 10 40 30", "Wait", "Enter"},
    {"pause_cancel", "dialog", CT_FdSwap, "dialog --pause Wait 10 40 30", "Wait", "Tab Enter"},
    // ---- forms
#define DL_FORM "dialog --form Pick 15 40 3 Name 1 1 joe 1 10 20 0 Age 2 1 3 2 10 20 0"
    {"form_enter", "dialog", CT_Stderr, DL_FORM, "Name", "Enter"},
    {"form_typed_at_start", "dialog", CT_Stderr, DL_FORM, "Name", "x Enter"},
    {"form_down", "dialog", CT_Stderr, DL_FORM, "Name", "Down x Enter"},
    {"form_down_wraps", "dialog", CT_Stderr, DL_FORM, "Name", "Down Down x Enter"},
    {"form_up_wraps", "dialog", CT_Stderr, DL_FORM, "Name", "Up x Enter"},
    {"form_end_then_type", "dialog", CT_Stderr, DL_FORM, "Name", "End x Enter"},
    {"form_backspace_at_start", "dialog", CT_Stderr, DL_FORM, "Name", "BS Enter"},
    {"form_tab_ok", "dialog", CT_Stderr, DL_FORM, "Name", "Tab Enter"},
    {"form_tab_cancel", "dialog", CT_Stderr, DL_FORM, "Name", "Tab Tab Enter"},
    {"form_tab_round", "dialog", CT_Stderr, DL_FORM, "Name", "Tab Tab Tab x Enter"},
    {"form_esc", "dialog", CT_Stderr, DL_FORM, "Name", "Esc"},
    {"form_delete_at_end_erases", "dialog", CT_Stderr, DL_FORM, "Name", "End Del Enter"},
    {"form_field_of_no_width", "dialog", CT_Stderr,
        "dialog --form Pick 15 40 3 Name 1 1 joe 1 10 0 0 Age 2 1 3 2 10 20 0", "Name", "x Enter"},
    {"passwordform", "dialog", CT_Stderr,
        "dialog --passwordform Pick 15 40 3 Pin 1 1 '' 1 10 20 0 Again 2 1 '' 2 10 20 0", "Pin",
        "1 2 Down 3 4 Enter"},
    {"mixedform_read_only_and_hidden", "dialog", CT_Stderr,
        "dialog --mixedform Pick 15 40 3 Name 1 1 joe 1 10 20 0 2 Pin 2 1 '' 2 10 20 0 1 Age 3 1 3 3 10 20 0 0",
        "Name", "x Down y Enter"},
    // ---- tree view
#define DL_TREE "dialog --treeview Pick 15 40 5 a Alpha on 0 b Beta off 1 c Gamma off 1 d Delta off 0"
    {"treeview_enter", "dialog", CT_Stderr, DL_TREE, "Alpha", "Enter"},
    {"treeview_move_without_select", "dialog", CT_Stderr, DL_TREE, "Alpha", "Down Enter"},
    {"treeview_select", "dialog", CT_Stderr, DL_TREE, "Alpha", "Down Space Enter"},
    {"treeview_cancel", "dialog", CT_Stderr, DL_TREE, "Alpha", "Tab Enter"},
    {"treeview_none_on", "dialog", CT_Stderr, "dialog --treeview Pick 15 40 5 a Alpha off 0 b Beta off 1", "Alpha",
        "Enter"},
    // ---- build list
#define DL_BUILD "dialog --buildlist Pick 15 50 5 a Alpha on b Beta off c Gamma off d Delta on"
    {"buildlist_enter", "dialog", CT_Stderr, DL_BUILD, "Alpha", "Enter"},
    {"buildlist_move_right", "dialog", CT_Stderr, DL_BUILD, "Alpha", "Space Enter"},
    {"buildlist_move_both", "dialog", CT_Stderr, DL_BUILD, "Alpha", "Space Space Enter"},
    {"buildlist_move_back", "dialog", CT_Stderr, DL_BUILD, "Alpha", "$ Space Enter"},
    {"buildlist_move_back_second", "dialog", CT_Stderr, DL_BUILD, "Alpha", "$ Down Space Enter"},
    {"buildlist_down_stops", "dialog", CT_Stderr, DL_BUILD, "Alpha", "Down Down Space Enter"},
    {"buildlist_end", "dialog", CT_Stderr, DL_BUILD, "Alpha", "End Space Enter"},
    {"buildlist_tab_round", "dialog", CT_Stderr, DL_BUILD, "Alpha", "Tab Tab Enter"},
    {"buildlist_esc", "dialog", CT_Stderr, DL_BUILD, "Alpha", "Esc"},
    // ---- edit box
#define DL_EDIT "printf 'one\\ntwo\\n' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40"
    {"editbox_unchanged", "dialog", CT_Plain, DL_EDIT " 2>\"$OUT\"", "two", "Tab Enter"},
    {"editbox_typed_at_start", "dialog", CT_Plain, DL_EDIT " 2>\"$OUT\"", "two", "x Tab Enter"},
    {"editbox_enter_splits", "dialog", CT_Plain, DL_EDIT " 2>\"$OUT\"", "two", "Enter Tab Enter"},
    {"editbox_down", "dialog", CT_Plain, DL_EDIT " 2>\"$OUT\"", "two", "Down x Tab Enter"},
    {"editbox_cancel", "dialog", CT_Plain, DL_EDIT " 2>\"$OUT\"", "two", "Tab Tab Enter"},
    {"editbox_esc", "dialog", CT_Plain, DL_EDIT " 2>\"$OUT\"", "two", "Esc"},
    // dialog's lines: the cursor stays within a line, moves to the same column of another where it is
    // that long (else to its start), and no line follows the last line feed.
#define DL_EDIT_LINES \
    "printf 'one two\\nthree\\n\\nfour five six\\n' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40 2>\"$OUT\""
    {"editbox_down_to_shorter_line_goes_to_its_start", "dialog", CT_Plain, DL_EDIT_LINES, "four", "End Down x Tab Enter"},
    {"editbox_down_keeps_column_that_fits", "dialog", CT_Plain, DL_EDIT_LINES, "four",
        "Right Right Right Right Right Down x Tab Enter"},
    {"editbox_right_stays_at_line_end", "dialog", CT_Plain, DL_EDIT_LINES, "four", "End Right x Tab Enter"},
    {"editbox_left_stays_at_line_start", "dialog", CT_Plain, DL_EDIT_LINES, "four", "Down Left x Tab Enter"},
    {"editbox_page_down_to_last_line", "dialog", CT_Plain, DL_EDIT_LINES, "four", "PgDn x Tab Enter"},
    {"editbox_page_up_to_first_line", "dialog", CT_Plain, DL_EDIT_LINES, "four", "Down Down PgUp x Tab Enter"},
    {"editbox_no_line_after_last_feed", "dialog", CT_Plain, DL_EDIT_LINES, "four", "Down Down Down Down Down x Tab Enter"},
    {"editbox_delete_at_line_end_erases", "dialog", CT_Plain, DL_EDIT_LINES, "four", "End Del Tab Enter"},
    {"editbox_delete_inside_line", "dialog", CT_Plain, DL_EDIT_LINES, "four", "Down Del Tab Enter"},
    {"editbox_backspace_joins_lines", "dialog", CT_Plain, DL_EDIT_LINES, "four", "Down BS Tab Enter"},
    {"editbox_enter_at_last_line_end", "dialog", CT_Plain, DL_EDIT_LINES, "four", "PgDn End Enter x Tab Enter"},
    // A file's tabs, controls, carriage returns and ill-formed bytes come back as they were, a line
    // feed added at the end where it has none.
#define DL_EDIT_CONTROLS \
    "printf 'a\\tb\\n\\001c\\033d\\177e\\r\\nlast' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40 2>\"$OUT\""
    {"editbox_controls_unchanged", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Tab Enter"},
    {"editbox_controls_typed_after_tab", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Right Right x Tab Enter"},
    {"editbox_controls_typed_among", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Down Right Right x Tab Enter"},
    {"editbox_controls_end_after_return", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Down End x Tab Enter"},
    {"editbox_controls_backspace_keeps_tab", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Right BS Tab Enter"},
    {"editbox_controls_return_deleted", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Down End BS Tab Enter"},
    {"editbox_down_at_last_line_stays", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Down Down Down x Tab Enter"},
    {"editbox_up_at_first_line_stays", "dialog", CT_Plain, DL_EDIT_CONTROLS, "last", "Right Up x Tab Enter"},
    {"editbox_tabs_only", "dialog", CT_Plain,
        "printf 'x\\ty\\tz\\n\\t\\tend\\n' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40 2>\"$OUT\"", "end",
        "Down Right x Tab Enter"},
    {"editbox_no_final_line_feed", "dialog", CT_Plain,
        "printf 'no line feed' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40 2>\"$OUT\"", "no line feed",
        "Tab Enter"},
    {"editbox_empty_file", "dialog", CT_Plain,
        ": > \"$OUT.txt\"; dialog --title Empty --editbox \"$OUT.txt\" 12 40 2>\"$OUT\"", "Empty", "Tab Enter"},
    {"editbox_ill_formed_bytes", "dialog", CT_Plain,
        "printf 'caf\\303\\251 \\377\\376 \\302\\233x\\n' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40 "
        "2>\"$OUT\"", "caf", "Tab Enter"},
    {"editbox_nul_byte", "dialog", CT_Plain,
        "printf 'a\\000b\\nc\\n' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 12 40 2>\"$OUT\"", "c", "Tab Enter",
        "dialog drops what follows a NUL byte on its line; torvane gives every byte back"},
    // ---- input menu, file and directory selection
#define DL_INPUTMENU "dialog --inputmenu Pick 15 50 5 a Alpha b Beta"
    {"inputmenu_enter", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Enter"},
    {"inputmenu_down_enter", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Down Enter"},
    {"inputmenu_tag_letter", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "b Enter"},
    {"inputmenu_rename", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Tab Enter X Enter"},
    {"inputmenu_rename_right", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Right Enter X Enter"},
    {"inputmenu_rename_second", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Down Tab Enter Y Enter"},
    {"inputmenu_cancel", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Tab Tab Enter"},
    {"inputmenu_rename_delete_at_end", "dialog", CT_Stderr, DL_INPUTMENU, "Alpha", "Tab Enter End Del Enter"},
#define DL_FSELECT "mkdir -p \"$OUT.d/sub\"; : > \"$OUT.d/a.txt\"; dialog --fselect \"$OUT.d/\" 14 60"
    {"fselect_enter", "dialog", CT_Plain, DL_FSELECT " 2>\"$OUT\"", "a.txt", "Enter"},
    {"fselect_typed", "dialog", CT_Plain, DL_FSELECT " 2>\"$OUT\"", "a.txt", "x Enter"},
    {"fselect_cancel", "dialog", CT_Plain, DL_FSELECT " 2>\"$OUT\"", "a.txt", "Tab Tab Enter"},
    {"fselect_tab_round", "dialog", CT_Plain, DL_FSELECT " 2>\"$OUT\"", "a.txt", "Tab Tab Tab Enter"},
    {"fselect_esc", "dialog", CT_Plain, DL_FSELECT " 2>\"$OUT\"", "a.txt", "Esc"},
    {"fselect_fixed_path", "dialog", CT_Stderr, "dialog --fselect /etc/hostname 14 60", "hostname", "BS BS Enter"},
    {"dselect_enter", "dialog", CT_Stderr, "dialog --dselect /etc/ 14 60", "/etc/", "Enter"},
    {"dselect_typed", "dialog", CT_Stderr, "dialog --dselect /etc/ 14 60", "/etc/", "x Enter"},
    {"dselect_cancel", "dialog", CT_Stderr, "dialog --dselect /etc/ 14 60", "/etc/", "Tab Tab Enter"},
    // Walking the lists: 15 directories ("." and ".." among them) in lists of 8 rows, 3 files.
#define DL_PATH_TREE \
    "mkdir -p \"$OUT.d/alpha\" \"$OUT.d/beta\" \"$OUT.d/beta2\" \"$OUT.d/gamma\"; for i in 1 2 3 4 5 6 7 8 9; do " \
    "mkdir -p \"$OUT.d/d$i\"; done; : > \"$OUT.d/a.txt\"; : > \"$OUT.d/b.txt\"; : > \"$OUT.d/notes\"; "
#define DL_FS_TREE DL_PATH_TREE "dialog --fselect \"$OUT.d/\" 8 60 2>\"$OUT\""
#define DL_DS_TREE DL_PATH_TREE "dialog --dselect \"$OUT.d/\" 8 60 2>\"$OUT\""
    {"fselect_directory_down_space", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Down Down Space Enter"},
    {"fselect_directory_page_down", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab PgDn Space Enter"},
    {"fselect_directory_page_up", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab PgDn PgDn PgUp Space Enter"},
    {"fselect_directory_stops_at_last", "dialog", CT_Plain, DL_FS_TREE, "notes",
        "Tab Tab Tab PgDn PgDn PgDn Down Space Enter"},
    {"fselect_directory_up_stops_at_first", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Up Space Enter"},
    {"fselect_directory_enter_keeps_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Down Down Enter"},
    {"fselect_file_down_space", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Tab Down Space Enter"},
    {"fselect_right_to_files", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Right Down Down Space Enter"},
    {"fselect_files_right_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Tab Right x Enter"},
    {"fselect_list_left_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Down Left x Enter"},
    {"fselect_list_home_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Home x Enter"},
    {"fselect_list_backspace_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab BS Enter"},
    {"fselect_list_typed_goes_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Down x Enter"},
    {"fselect_list_tab_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Tab Tab Tab Tab y Enter"},
    {"fselect_backtab_to_files", "dialog", CT_Plain, DL_FS_TREE, "notes", "BackTab Down Space Enter"},
    {"fselect_up_from_field_to_files", "dialog", CT_Plain, DL_FS_TREE, "notes", "Up Down Down Space Enter"},
    {"fselect_down_to_cancel", "dialog", CT_Plain, DL_FS_TREE, "notes", "Down Down Enter"},
    {"fselect_button_right_to_directories", "dialog", CT_Plain, DL_FS_TREE, "notes",
        "Tab Right Right Down Space Enter"},
    {"fselect_button_left_stops", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Left Enter"},
    {"fselect_button_left_does_nothing", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Right Left Enter"},
    {"fselect_button_up_to_field", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Up z Enter"},
    {"fselect_button_hotkey", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab c"},
    {"fselect_button_space_does_nothing", "dialog", CT_Plain, DL_FS_TREE, "notes", "Tab Space Enter"},
    {"fselect_button_space_completes_a_name", "dialog", CT_Plain, DL_FS_TREE, "notes", "b Tab Down Space c Enter"},
    {"fselect_button_space_completes_a_directory", "dialog", CT_Plain, DL_FS_TREE, "notes", "g Tab Space Enter"},
    {"fselect_typed_selects_directory", "dialog", CT_Plain, DL_FS_TREE, "notes", "g Tab Tab Tab Space Enter"},
    {"fselect_typed_selects_file", "dialog", CT_Plain, DL_FS_TREE, "notes", "n Tab Tab Tab Tab Space Enter"},
    {"fselect_typed_nearest_below", "dialog", CT_Plain, DL_FS_TREE, "notes", "c Tab Tab Tab Space Enter"},
    {"fselect_typed_nearest_deeper", "dialog", CT_Plain, DL_FS_TREE, "notes", "b e t z Tab Tab Tab Space Enter"},
    {"fselect_typed_above_all", "dialog", CT_Plain, DL_FS_TREE, "notes", "A Tab Tab Tab Space Enter"},
    {"fselect_complete_one_directory", "dialog", CT_Plain, DL_FS_TREE, "notes", "g Space Enter"},
    {"fselect_complete_shared_start", "dialog", CT_Plain, DL_FS_TREE, "notes", "b e Space Enter"},
    {"fselect_complete_with_files", "dialog", CT_Plain, DL_FS_TREE, "notes", "b Space Enter"},
    {"fselect_complete_file", "dialog", CT_Plain, DL_FS_TREE, "notes", "n o Space Enter"},
    {"fselect_complete_reads_directory", "dialog", CT_Plain, DL_FS_TREE, "notes",
        "g Space Tab Tab Tab Down Space Enter"},
    {"fselect_typed_slash_reads_directory", "dialog", CT_Plain, DL_FS_TREE, "notes",
        "Tab Tab Tab Down Down Space / Tab Tab Tab Down Space Enter"},
    {"fselect_field_backspace_reads_parent", "dialog", CT_Plain, DL_FS_TREE, "notes", "BS BS Enter"},
    {"fselect_field_home_insert", "dialog", CT_Plain, DL_FS_TREE, "notes", "Home x Enter"},
    {"fselect_field_delete_at_end_erases", "dialog", CT_Plain, DL_FS_TREE, "notes", "Del Enter"},
    {"fselect_field_delete_inside", "dialog", CT_Plain, DL_FS_TREE, "notes", "Left Left Del Enter"},
    {"fselect_start_selects_nearest_directory", "dialog", CT_Plain,
        DL_PATH_TREE "dialog --fselect \"$OUT.d/gam\" 8 60 2>\"$OUT\"", "gam", "Tab Tab Tab Space Enter"},
    {"fselect_start_leaves_files_at_first", "dialog", CT_Plain,
        DL_PATH_TREE "dialog --fselect \"$OUT.d/no\" 8 60 2>\"$OUT\"", "d9", "Tab Tab Tab Tab Space Enter"},
    {"fselect_directory_not_there", "dialog", CT_Stderr, "dialog --fselect /nonexistent/dir/x 8 60", "x",
        "Tab Tab Tab Space Tab Tab Tab Tab Space x Enter"},
    {"fselect_no_files_passed_over", "dialog", CT_Plain,
        DL_PATH_TREE "dialog --fselect \"$OUT.d/alpha/\" 8 60 2>\"$OUT\"", "alpha", "Tab Tab Tab Tab x BackTab Space Enter"},
    {"fselect_name_of_ill_formed_bytes", "dialog", CT_Plain,
        "mkdir -p \"$OUT.n/caf$(printf '\\351')\" \"$OUT.n/plain\"; dialog --fselect \"$OUT.n/\" 8 60 2>\"$OUT\"", "plain",
        "Tab Tab Tab Down Down Space Enter"},
    {"fselect_help_button_in_ring", "dialog", CT_Plain,
        DL_PATH_TREE "dialog --help-button --fselect \"$OUT.d/\" 8 60 2>\"$OUT\"", "notes", "Tab Tab Tab Enter"},
    {"dselect_directory_down_space", "dialog", CT_Plain, DL_DS_TREE, "beta2", "Tab Tab Tab Down Down Space Enter"},
    {"dselect_directory_page_down", "dialog", CT_Plain, DL_DS_TREE, "beta2", "Tab Tab Tab PgDn Space Enter"},
    {"dselect_right_to_field", "dialog", CT_Plain, DL_DS_TREE, "beta2", "Tab Tab Tab Right x Enter"},
    {"dselect_tab_round", "dialog", CT_Plain, DL_DS_TREE, "beta2", "Tab Tab Tab Tab y Enter"},
    {"dselect_up_from_field", "dialog", CT_Plain, DL_DS_TREE, "beta2", "Up Down Space Enter"},
    {"dselect_complete", "dialog", CT_Plain, DL_DS_TREE, "beta2", "b Space Enter"},
    {"dselect_into_directory", "dialog", CT_Plain, DL_DS_TREE, "beta2",
        "Tab Tab Tab Down Down Space / Tab Tab Tab Down Space Enter"},
    {"dselect_typed_selects", "dialog", CT_Plain, DL_DS_TREE, "beta2", "d 5 Tab Tab Tab Down Space Enter"},
    {"dselect_stdout", "dialog", CT_Plain,
        DL_PATH_TREE "R=$(dialog --stdout --dselect \"$OUT.d/\" 8 60); s=$?; printf %s \"$R\" > \"$OUT\"; (exit $s)",
        "beta2", "g Space Enter"},
    // ---- calendar
#define DL_CALENDAR "dialog --calendar Date 5 50 15 6 2024"
    {"calendar_enter", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Enter"},
    {"calendar_keys_wait_for_a_part", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Tab Tab Enter"},
    {"calendar_month_down", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Tab Tab Down Enter"},
    {"calendar_days_up_a_week", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Tab Tab Tab Tab Up Enter"},
    {"calendar_round_to_ok", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Tab Tab Tab Tab Tab Enter"},
    {"calendar_day_on", "dialog", CT_Stderr, DL_CALENDAR, "Date", "BackTab Right Enter"},
    {"calendar_day_back", "dialog", CT_Stderr, DL_CALENDAR, "Date", "BackTab Left Enter"},
    {"calendar_week_on", "dialog", CT_Stderr, DL_CALENDAR, "Date", "BackTab Down Enter"},
    {"calendar_week_back", "dialog", CT_Stderr, DL_CALENDAR, "Date", "BackTab Up Enter"},
    {"calendar_across_months", "dialog", CT_Stderr, "dialog --calendar Date 5 50 31 1 2024", "Date",
        "BackTab Right Enter"},
    {"calendar_across_years", "dialog", CT_Stderr, "dialog --calendar Date 5 50 31 12 2024", "Date",
        "BackTab Right Enter"},
    {"calendar_cancel", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Tab Enter"},
    {"calendar_esc", "dialog", CT_Stderr, DL_CALENDAR, "Date", "Esc"},
    // ---- time and range
#define DL_TIME "dialog --timebox Time 5 30 10 20 30"
    {"timebox_enter", "dialog", CT_Stderr, DL_TIME, "Time", "Enter"},
    {"timebox_keys_wait_for_a_field", "dialog", CT_Stderr, DL_TIME, "Time", "Up Down Enter"},
    {"timebox_hour_up", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Tab Up Enter"},
    {"timebox_hour_down", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Tab Down Enter"},
    {"timebox_minute", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Tab Tab Up Enter"},
    {"timebox_second", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Tab Tab Tab Up Enter"},
    {"timebox_right_to_minute", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Tab Right Up Enter"},
    {"timebox_backtab_to_cancel", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Tab BackTab Enter"},
    {"timebox_wraps", "dialog", CT_Stderr, "dialog --timebox Time 5 30 23 59 59", "Time", "Tab Tab Down Enter"},
    {"timebox_wraps_back", "dialog", CT_Stderr, "dialog --timebox Time 5 30 0 0 0", "Time", "Tab Tab Up Enter"},
    {"timebox_cancel", "dialog", CT_Stderr, DL_TIME, "Time", "Tab Enter"},
    {"timebox_right_cancel", "dialog", CT_Stderr, DL_TIME, "Time", "Right Enter"},
    {"timebox_left_stays", "dialog", CT_Stderr, DL_TIME, "Time", "Left Enter"},
    {"timebox_esc", "dialog", CT_Stderr, DL_TIME, "Time", "Esc"},
#define DL_RANGE "dialog --rangebox Level 5 40 0 10 5"
    {"rangebox_enter", "dialog", CT_Stderr, DL_RANGE, "Level", "Enter"},
    {"rangebox_up", "dialog", CT_Stderr, DL_RANGE, "Level", "Up Enter"},
    {"rangebox_down", "dialog", CT_Stderr, DL_RANGE, "Level", "Down Enter"},
    {"rangebox_stops_at_least", "dialog", CT_Stderr, DL_RANGE, "Level", "Up Up Up Up Up Up Enter"},
    {"rangebox_home_end", "dialog", CT_Stderr, DL_RANGE, "Level", "Home Enter"},
    {"rangebox_end", "dialog", CT_Stderr, DL_RANGE, "Level", "End Enter"},
    {"rangebox_plus_minus", "dialog", CT_Stderr, DL_RANGE, "Level", "+ + - Enter"},
    {"rangebox_left_stays", "dialog", CT_Stderr, DL_RANGE, "Level", "Left Up Enter"},
    {"rangebox_right_cancel", "dialog", CT_Stderr, DL_RANGE, "Level", "Right Enter"},
    {"rangebox_tab_cancel", "dialog", CT_Stderr, DL_RANGE, "Level", "Tab Enter"},
    // Page keys move by the bar's columns that a value takes, or by one more than the values a column
    // takes; the digits of the value are parts of the focus ring, the most significant first.
#define DL_RANGE_WIDE "dialog --rangebox Level 8 40 0 1000 500"
    {"rangebox_page_down", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "PgDn Enter"},
    {"rangebox_page_up_twice", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "PgUp PgUp Enter"},
    {"rangebox_page_few_values", "dialog", CT_Stderr, "dialog --rangebox Level 8 40 0 10 5", "Level", "PgDn Enter"},
    {"rangebox_page_up_few_values", "dialog", CT_Stderr, "dialog --rangebox Level 8 40 0 20 15", "Level",
        "PgUp Enter"},
    {"rangebox_page_wider_window", "dialog", CT_Stderr, "dialog --rangebox Level 8 60 0 100 50", "Level",
        "PgDn Enter"},
    {"rangebox_page_as_many_as_columns", "dialog", CT_Stderr, "dialog --rangebox Level 8 40 0 33 10", "Level",
        "PgDn Enter"},
    {"rangebox_page_one_more", "dialog", CT_Stderr, "dialog --rangebox Level 8 40 0 34 10", "Level", "PgDn Enter"},
    {"rangebox_page_stops_at_greatest", "dialog", CT_Stderr, "dialog --rangebox Level 8 40 0 10 9", "Level",
        "PgDn Enter"},
    {"rangebox_page_negative_range", "dialog", CT_Stderr, "dialog --rangebox Level 8 40 -50 50 0", "Level",
        "PgUp Enter"},
    {"rangebox_digit_tens", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Left Left Up Enter"},
    {"rangebox_digit_held_at_least", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Left Left Left Left Up Enter"},
    {"rangebox_digits_round_to_cancel", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Left Left Left Left Left Enter"},
    {"rangebox_tab_to_first_digit", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Tab Tab Up Enter"},
    {"rangebox_digit_typed", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Tab Tab Right 7 Enter"},
    {"rangebox_digit_typed_twice", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Left Left 7 8 Enter"},
    {"rangebox_digit_out_of_range", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Tab Tab 7 Enter"},
    {"rangebox_backtab_through_digits", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "BackTab BackTab Up Enter"},
    {"rangebox_plus_on_digit", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Left Left + Enter"},
    {"rangebox_minus_on_button", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Tab - Tab Tab Enter"},
    {"rangebox_digit_on_button_ignored", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "7 Enter"},
    {"rangebox_home_then_up", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Left Left Home Up Enter"},
    {"rangebox_end_then_down", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "End Down Enter"},
    {"rangebox_space_on_cancel", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Tab Space"},
    {"rangebox_hotkey_cancel", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "c"},
    {"rangebox_esc", "dialog", CT_Stderr, DL_RANGE_WIDE, "Level", "Esc"},
    // ---- output as it comes, and the mixed gauge
    {"progressbox", "dialog", CT_Plain, "printf 'one\\ntwo\\n' | dialog --progressbox 10 40", "", ""},
    {"progressbox_with_text", "dialog", CT_Plain, "printf 'one\\ntwo\\n' | dialog --progressbox Copying 10 40", "",
        ""},
    {"programbox_ok", "dialog", CT_Plain, "printf 'line one\\nline two\\n' | dialog --programbox Done 12 40",
        "line two", "Enter"},
    {"programbox_esc", "dialog", CT_Plain, "printf 'line one\\n' | dialog --programbox 12 40", "line one", "Esc"},
    {"prgbox", "dialog", CT_Plain, "dialog --prgbox 'echo from the command' 12 50", "from the command", "Enter"},
    {"prgbox_with_text", "dialog", CT_Plain, "dialog --prgbox Output 'echo out; echo err >&2' 12 50", "err", "Enter"},
    {"tailbox", "dialog", CT_Plain, "printf 'first\\nlast\\n' > \"$OUT.log\"; dialog --tailbox \"$OUT.log\" 12 40",
        "last", "Enter"},
    {"tailbox_missing", "dialog", CT_Stderr, "dialog --tailbox /nonexistent/log 12 40", "", "",
        "the message names the file in torvane's words"},
    {"tailboxbg_alone_shows_nothing", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40", "", ""},
    {"tailboxbg_beneath_msgbox", "dialog", CT_Stderr,
        "printf 'first\\nlast\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --msgbox hi 6 20",
        "hi", "Enter"},
    {"tailboxbg_beneath_inputbox", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --inputbox Name 8 30 ab",
        "Name", "c Enter"},
    {"tailboxbg_beneath_yesno_no", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --yesno Sure? 8 30",
        "Sure?", "Right Enter"},
    // Tab goes round the box and the tail windows, newest first; Enter or Esc
    // on a tail window closes it, and closing the last one ends dialog as on an error.
    {"tailboxbg_tab_enter_closes_the_last", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --msgbox hi 6 20",
        "hi", "Tab Enter"},
    {"tailboxbg_tab_esc_closes_the_last", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --msgbox hi 6 20",
        "hi", "Tab Esc"},
    {"tailboxbg_tab_tab_back_to_the_box", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --msgbox hi 6 20",
        "hi", "Tab Tab Enter"},
    {"tailboxbg_backtab_to_the_tail", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --msgbox hi 6 20",
        "hi", "BackTab Enter"},
    {"tailboxbg_closed_as_dialog_error_says", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; DIALOG_ERROR=9 dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget "
        "--msgbox hi 6 20",
        "hi", "Tab Enter"},
    {"tailboxbg_yesno_tab_keeps_the_buttons_focus", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --yesno Sure? 8 30",
        "Sure?", "Right Tab Tab Enter"},
    {"tailboxbg_menu_tab_is_not_the_lists", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget " MENU_ARGS,
        "Alpha", "Down Tab Tab Enter"},
    {"tailboxbg_keys_on_the_tail_do_nothing", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --inputbox Name 8 30 ab",
        "Name", "Tab x Space Down Tab Enter"},
    {"tailboxbg_two_tails_close_the_newest", "dialog", CT_Stderr,
        "printf 'one\\n' > \"$OUT.a\"; printf 'two\\n' > \"$OUT.b\"; dialog --tailboxbg \"$OUT.a\" 12 40 "
        "--and-widget --tailboxbg \"$OUT.b\" 10 30 --and-widget --msgbox hi 6 20",
        "hi", "Tab Enter Enter"},
    {"tailboxbg_two_tails_close_both", "dialog", CT_Stderr,
        "printf 'one\\n' > \"$OUT.a\"; printf 'two\\n' > \"$OUT.b\"; dialog --tailboxbg \"$OUT.a\" 12 40 "
        "--and-widget --tailboxbg \"$OUT.b\" 10 30 --and-widget --msgbox hi 6 20",
        "hi", "Tab Enter Tab Enter"},
    {"tailboxbg_two_tails_round_to_the_box", "dialog", CT_Stderr,
        "printf 'one\\n' > \"$OUT.a\"; printf 'two\\n' > \"$OUT.b\"; dialog --tailboxbg \"$OUT.a\" 12 40 "
        "--and-widget --tailboxbg \"$OUT.b\" 10 30 --and-widget --msgbox hi 6 20",
        "hi", "Tab Tab Tab Enter"},
    {"tailboxbg_closed_keeps_the_earlier_results", "dialog", CT_Stderr,
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --inputbox Name 8 30 "
        "--and-widget --msgbox hi 6 20",
        "Name", "x Enter Tab Enter"},
    {"tailboxbg_missing", "dialog", CT_Stderr,
        "dialog --tailboxbg /nonexistent/log 12 40 --and-widget --msgbox hi 6 20", "", "",
        "the message names the file in torvane's words"},
    {"mixedgauge", "dialog", CT_Plain, "dialog --mixedgauge Working 15 50 40 Fetch 0 Build -40 Test 7", "", ""},
    // ---- chains and the command line
    {"and_widget", "dialog", CT_Stderr,
        "dialog --inputbox First 10 40 x --and-widget --title Two --inputbox Second 10 40 y", "First",
        "Enter Enter"},
    {"and_widget_menu_checklist", "dialog", CT_FdSwap,
        "dialog --menu a 10 40 3 t1 x t2 y --and-widget --checklist b 10 40 3 c1 x on c2 y on", "t1",
        "Down Enter Space Enter"},
    {"and_widget_cancel_stops", "dialog", CT_Stderr,
        "dialog --inputbox First 10 40 x --and-widget --inputbox Second 10 40 y", "First", "Esc"},
    {"missing_width", "dialog", CT_Stderr, "dialog --msgbox hi 10", "", "", "the message is torvane's"},
    {"height_not_a_number", "dialog", CT_Stderr, "dialog --msgbox hi 10x 40", "", "", "the message is torvane's"},
    {"entries_incomplete", "dialog", CT_Stderr, "dialog --menu t 10 40 3 a", "", "", "the message is torvane's"},
    {"version", "dialog", CT_Plain, "dialog --version 2> \"$OUT\"", "", "", "torvane's version"},
    {"print_version", "dialog", CT_Plain, "dialog --print-version 2> \"$OUT\"", "", "", "torvane's version"},
};

// Makes the shell script that is run for either program, and keeps the command's exit status as
// the status of the script. That needs care only where something runs after the command, as with
// CT_FdSwap; elsewhere the command, or what the row itself puts last, decides. The program is
// named without a path, so the same text serves both runs and PATH picks the one that answers.
std::string scriptOf(const CPeerCase& peerCase)
{
    // There is no default label, so a compiler that warns about unhandled enumerators will point
    // here when a new capture is added. Until it gets its own case, such a value would fall
    // through to the last return and run the command without any redirection.
    switch (peerCase.Capture) {
    case CT_FdSwap:
        // Redirections work from left to right, so their order matters: 3 takes the capturing
        // pipe, 1 moves to the terminal, which 2 still means, and then 2 takes the pipe from 3.
        // With 1>&2 first, the pipe would be lost. The status of the assignment is the command's,
        // and it is saved at once because printf sets $? anew. printf %s adds no line feed and
        // reads no % or backslash in the result. (exit $s) then gives the status back through a
        // subshell.
        return std::string("R=$(") + peerCase.Command + " 3>&1 1>&2 2>&3); s=$?; printf %s \"$R\" > \"$OUT\"; (exit $s)";
    case CT_Stderr:
        // Nothing runs after the command, so its status is the script's without further help. The
        // file name is in double quotes because the path may hold spaces, and the redirection
        // creates the file even if the program writes nothing, so an empty result is still a file
        // that can be read.
        return std::string(peerCase.Command) + " 2>\"$OUT\"";
    case CT_Plain:
        // The row's script is used as it stands, so a row that runs something after the program
        // has to save the status itself. inputbox_stdout does so: it keeps $? in s, writes the
        // result to "$OUT" and ends with (exit $s). Without that last step the test would compare
        // the status of printf in both runs, and they would agree whatever the programs did.
        break;
    }
    return peerCase.Command;
}

// Holds what the two runs of a row have in common. The parameter is a row of either table, and
// directory comes from the base class. Building both runs in one method matters for the
// comparison: the script, the keys and the text to wait for come from the same row, and only the
// directory of the program differs between the two.
class PeerDifferential : public CPeerLinksTest<CPeerCase> {
protected:
    // With torvane false the installed program answers, with true torvane does. Both runs get the
    // same work directory, so a script may meet files from the run before it. The rows allow for
    // that: they make directories with mkdir -p and files with >, which give the same state when
    // repeated. A new row that appends with >> or uses plain mkdir could behave differently the
    // second time.
    CPeerRunOutcome runWith(const CPeerCase& peerCase, bool torvane) const
    {
        // Made anew for each call, so nothing set for the installed program's run is carried over
        // into torvane's.
        CPeerRun run;
        // The directory that holds the links named whiptail and dialog is given only for torvane.
        // For the other run it is empty, so the script's bare program name is not led to a link.
        // If it were set in both cases, torvane would be compared with itself and every row would
        // pass. Both branches are std::string because the conditional operator needs one common
        // type.
        run.ProgramDirectory = torvane ? directory + "/bin" : std::string();
        // The same name in both runs, as torvane is reached through a link called whiptail or
        // dialog and not by its own name.
        run.Program = peerCase.Program;
        // Built from the row alone and without regard to torvane, so the quoting, the redirections
        // and the way the status is kept are the same in both runs. A difference in the outcome
        // then comes from the program and not from the script around it.
        run.Script = scriptOf(peerCase);
        run.Ready = peerCase.Ready;
        // Turns the readable names of the table into what is typed. Doing it here keeps the tables
        // free of escape sequences and leaves the names for the failure messages, which print
        // peerCase.Keys as written.
        run.Keys = KeysOf(peerCase.Keys);
        // The fixture's own directory, and the same one in which torvane's bin lies, so the row's
        // files and the links stay together.
        run.WorkDirectory = directory;
        // A run that could not be carried through is reported in the outcome, by Ran and Problem,
        // so the caller has to look at Ran before it relies on Status or Result.
        return RunPeerScript(run);
    }
};

// Runs the installed program first and takes its status and result as the expected values, then
// does the same with torvane and compares. The checks come in two kinds: those that make the rest
// meaningless when they fail use ASSERT and end the row, while the comparisons use EXPECT, so that
// a wrong status does not hide a wrong result. A row with a Difference compares the status only.
TEST_P(PeerDifferential, SameStatusAndResult)
{
    const CPeerCase& peerCase = GetParam();
    // The full path serves only for the check that follows and for its message. The script itself
    // uses the bare name, so this test expects the system's copy to be the one found on PATH.
    const std::string installed = std::string("/usr/bin/") + peerCase.Program;
    // access returns 0 when the file is there and may be executed. A missing program fails the row
    // and does not skip it; otherwise a machine without whiptail or dialog would report success
    // with nothing compared. The message names the way to install it.
    ASSERT_EQ(access(installed.c_str(), X_OK), 0)
        << installed << " is not installed: the suite runs against it (./quickstart deps installs it)";
    // The second argument is what separates the two calls. The outcome is kept by value, so
    // torvane's run below cannot change what was recorded here.
    const CPeerRunOutcome peer = runWith(peerCase, false);
    // Without an answer from the installed program there is nothing to compare with, and two runs
    // that both failed to get through could even look equal. The message starts with the program's
    // name, so the reader can tell that it was not torvane's run that stopped, and the screen
    // shows how far it got.
    ASSERT_TRUE(peer.Ran) << peerCase.Program << ": " << peer.Problem << "\n" << peer.Screen;
    const CPeerRunOutcome torvane = runWith(peerCase, true);
    // Ends the row before Status and Result are read, since they say nothing about a run that did
    // not get through. A script that never shows its Ready text is easiest to understand from the
    // screen, so that is printed after the problem.
    ASSERT_TRUE(torvane.Ran) << "torvane: " << torvane.Problem << "\n" << torvane.Screen;
    // Stands before the test for Difference, so it also holds for rows whose messages differ on
    // purpose: unknown_option still has to end with the same status as the installed program. The
    // message gives the whole script and the key names, which is enough to repeat the case by
    // hand, and the screen torvane left.
    EXPECT_EQ(torvane.Status, peer.Status) << scriptOf(peerCase) << "\nkeys: " << peerCase.Keys << "\n"
                                           << torvane.Screen;
    // Looks at the first character, since a row without a Difference has the default "" and
    // comparing the pointer with a literal would not be dependable. The field may be empty but
    // must not be null, because it is read here without a check.
    if (*peerCase.Difference == '\0') {
        // Both results go through the same function, so equal bytes stay equal, and a failure
        // message can show bytes that a terminal would not display, such as those an edit box
        // gives back from a file with controls. The screen is left out because the status check
        // above prints it where the status differs too.
        EXPECT_EQ(Printable(torvane.Result), Printable(peer.Result)) << scriptOf(peerCase) << "\nkeys: "
                                                                     << peerCase.Keys;
    } else {
        // Puts the reason into GoogleTest's XML or JSON report as a property of this test, so the
        // deliberate differences can be listed from a run. It is not a failure, and the row passes
        // when the statuses agree.
        RecordProperty("DeliberateDifference", peerCase.Difference);
    }
}

std::string caseName(const ::testing::TestParamInfo<CPeerCase>& info)
{
    return info.param.Name;
}

// ValuesIn takes the size from the array itself, so a new row is picked up without any count to
// change. The first argument becomes the prefix of each test name, as in
// Whiptail/PeerDifferential.SameStatusAndResult/menu_esc.
INSTANTIATE_TEST_SUITE_P(Whiptail, PeerDifferential, ::testing::ValuesIn(WhiptailCases), caseName);
// A second instantiation of the same test with its own prefix. The prefix has to differ from the
// one above, because menu_esc, gauge, version and other names stand in both tables and would
// otherwise clash. It also lets one program's rows be run alone when the other is not installed.
INSTANTIATE_TEST_SUITE_P(Dialog, PeerDifferential, ::testing::ValuesIn(DialogCases), caseName);

} // namespace
} // namespace TorvaneTest
