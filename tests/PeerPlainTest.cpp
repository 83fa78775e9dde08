// torvane as whiptail and dialog on a plain terminal (TERM=dumb): the same
// script line gives the same exit status and result bytes as the program
// itself on the full screen, the answers typed as lines; not a byte of a
// control sequence is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "PtySession.h"
#include "Screen.h"
#include "peers/PeerLinks.h"
#include "peers/PeerRun.h"

namespace TorvaneTest {
namespace {

// One row puts the same answer in two forms: Keys for the installed program on the full screen,
// Lines for torvane on the plain terminal. No expected result is stored, since the installed
// program's own outcome is the measure.
struct CPlainPeerCase {
    const char* Name;
    const char* Program;  // "whiptail" or "dialog"
    // Run unchanged for both programs, so it names the program without a path.
    const char* Script;   // as scripts write it; the result goes to "$OUT"
    const char* Ready;    // on the full screen once the box waits; empty: no keys
    const char* Keys;     // typed into the program on the full screen, named keys separated by spaces
    // Each entry carries its own ending: "\r" for Enter, or "\x04", the terminal's end-of-input
    // character, where the full screen gets Esc or, for the edit box, leaves by its OK button.
    // Empty for boxes that ask nothing on lines, among them whiptail's text box, which does need
    // Enter on the full screen.
    std::vector<std::string> Lines;  // typed into torvane on the plain terminal
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of the struct.
// Without it, a failure would print the parameter as raw bytes.
void PrintTo(const CPlainPeerCase& example, std::ostream* os)
{
    *os << example.Name;
}

// Swaps stdout and stderr inside $(...): 3 keeps the capture, 1 goes to the old stderr, and 2 goes
// to the capture. The result, written to stderr, thus lands in R while the box still reaches the
// terminal. The status is saved in s at once, because printf would replace it, and (exit $s) hands
// it back as the script's own. $(...) also drops newlines at the end of the result.
#define FD_SWAP(command) "R=$(" command " 3>&1 1>&2 2>&3); s=$?; printf %s \"$R\" > \"$OUT\"; (exit $s)"
// The menu and item macros are string literals, joined by the compiler with the literals beside
// them. They must therefore stand next to a literal and not next to a variable.
#define WT_MENU "whiptail --title Fruit --menu Pick 15 40 3 a Alpha b Beta c Gamma"
#define DLG_MENU "dialog --menu Pick 15 40 3 a Alpha b Beta c Gamma"
// Starts with a space because it is appended straight to an option's name. Items a and c start
// marked and b does not. On the full screen "Space Down Space" unmarks a and marks b, which leaves
// b and c; on lines "2 3" names that whole set, so a line replaces the marks and does not toggle
// them. "ON" in capitals and a label with a space are there to be parsed too.
#define CHECK_ITEMS " Pick 15 40 3 a Alpha on b Beta off c 'Gamma ray' ON"

// Keys and Lines of a row must lead to the same end, or the comparison fails for the wrong reason.
// Keys edit what is there: two BS and "y" turn "init" into "iny", and "c" after "ab" gives "abc".
// A line gives the whole new value instead, and an empty line keeps the start value or takes the
// default button. In wt_menu_asks_again "9" is beyond the three items, so the question comes again
// and "3" picks what Down Down reaches. A new row needs a Name that is unique and fit for a test
// name.
const CPlainPeerCase plainPeerCases[] = {
    // ---- whiptail
    {"wt_msgbox", "whiptail", FD_SWAP("whiptail --msgbox Done 10 40"), "Done", "Enter", {"\r"}},
    {"wt_msgbox_end_of_input_as_esc", "whiptail", FD_SWAP("whiptail --msgbox Done 10 40"), "Done", "Esc", {"\x04"}},
    {"wt_yesno_enter_is_yes", "whiptail", FD_SWAP("whiptail --yesno Enable? 10 40"), "Enable?", "Enter", {"\r"}},
    {"wt_yesno_defaultno", "whiptail", FD_SWAP("whiptail --yesno Enable? --defaultno 10 40"), "Enable?", "Enter",
        {"\r"}},
    {"wt_yesno_no", "whiptail", FD_SWAP("whiptail --yesno Enable? 10 40"), "Enable?", "Tab Enter", {"n\r"}},
    {"wt_yesno_labels", "whiptail", FD_SWAP("whiptail --yes-button Keep --no-button Drop --yesno Old? 10 40"), "Old?",
        "Tab Enter", {"d\r"}},
    {"wt_inputbox", "whiptail", FD_SWAP("whiptail --inputbox Name 10 40 init"), "Name", "BS BS y Enter", {"iny\r"}},
    {"wt_inputbox_keeps_init", "whiptail", FD_SWAP("whiptail --inputbox Name 10 40 init"), "Name", "Enter", {"\r"}},
    {"wt_passwordbox", "whiptail", FD_SWAP("whiptail --passwordbox Secret 10 40"), "Secret", "s e c Enter",
        {"sec\r"}},
    {"wt_menu", "whiptail", FD_SWAP(WT_MENU), "Alpha", "Down Enter", {"2\r"}},
    {"wt_menu_asks_again", "whiptail", FD_SWAP(WT_MENU), "Alpha", "Down Down Enter", {"9\r", "3\r"}},
    {"wt_menu_default_item", "whiptail", FD_SWAP("whiptail --default-item c --menu Pick 15 40 3 a A b B c C"), "Pick",
        "Enter", {"\r"}},
    {"wt_menu_notags", "whiptail", FD_SWAP("whiptail --notags --menu Pick 15 40 3 a Alpha b Beta"), "Alpha",
        "Down Enter", {"2\r"}},
    {"wt_menu_output_fd", "whiptail", "whiptail --output-fd 3 --menu Pick 15 40 3 a A b B 3>\"$OUT\"", "Pick",
        "Down Enter", {"2\r"}},
    {"wt_menu_cancel_named", "whiptail", FD_SWAP(WT_MENU), "Alpha", "Tab Tab Enter", {"cancel\r"}},
    {"wt_checklist", "whiptail", FD_SWAP("whiptail --checklist" CHECK_ITEMS), "Alpha", "Space Down Space Enter",
        {"2 3\r"}},
    {"wt_checklist_keeps_marks", "whiptail", FD_SWAP("whiptail --checklist" CHECK_ITEMS), "Alpha", "Enter", {"\r"}},
    {"wt_checklist_separate_output", "whiptail", FD_SWAP("whiptail --separate-output --checklist" CHECK_ITEMS),
        "Alpha", "Enter", {"\r"}},
    {"wt_radiolist", "whiptail", FD_SWAP("whiptail --radiolist Pick 15 40 3 a A off b B off c C off"), "Pick",
        "Down Space Enter", {"2\r"}},
    {"wt_gauge", "whiptail", "printf '10\\n50\\n100\\n' | whiptail --gauge Working 8 40 0", "", "", {}},
    {"wt_infobox", "whiptail", "whiptail --infobox Working 8 40", "", "", {}},
    {"wt_textbox", "whiptail", "printf 'one\\ntwo\\n' > \"$OUT.txt\"; whiptail --textbox \"$OUT.txt\" 10 40", "one",
        "Enter", {}},
    // ---- dialog
    {"dlg_msgbox", "dialog", "dialog --msgbox Done 10 40 2>\"$OUT\"", "Done", "Enter", {"\r"}},
    {"dlg_yesno_cancel_status_variable", "dialog", "DIALOG_CANCEL=7 dialog --yesno Sure? 8 30 2>\"$OUT\"", "Sure?",
        "Right Enter", {"n\r"}},
    {"dlg_yesno_default_button_no", "dialog", "dialog --default-button no --yesno Sure? 8 30 2>\"$OUT\"", "Sure?",
        "Enter", {"\r"}},
    {"dlg_inputbox_stdout", "dialog", "R=$(dialog --stdout --inputbox Name 10 40 ab); s=$?; printf %s \"$R\" > \"$OUT\"; (exit $s)",
        "Name", "c Enter", {"abc\r"}},
    {"dlg_passwordbox", "dialog", "dialog --passwordbox Secret 10 40 2>\"$OUT\"", "Secret", "x y Enter", {"xy\r"}},
    {"dlg_menu", "dialog", DLG_MENU " 2>\"$OUT\"", "Alpha", "Down Enter", {"2\r"}},
    {"dlg_menu_end_of_input_as_esc", "dialog", DLG_MENU " 2>\"$OUT\"", "Alpha", "Esc", {"\x04"}},
    {"dlg_menu_cancel_named", "dialog", DLG_MENU " 2>\"$OUT\"", "Alpha", "Tab Enter", {"Cancel\r"}},
    {"dlg_menu_help_button_named", "dialog", "dialog --help-button --menu Pick 15 40 3 a Alpha b Beta 2>\"$OUT\"",
        "Alpha", "Tab Tab Enter", {"help\r"}},
    {"dlg_yesno_extra_button_named", "dialog",
        "dialog --extra-button --extra-label Later --yesno Sure? 8 40 2>\"$OUT\"", "Sure?", "Right Enter",
        {"later\r"}},
    {"dlg_msgbox_help_button_named", "dialog", "dialog --help-button --msgbox Done 8 30 2>\"$OUT\"", "Done",
        "Tab Enter", {"help\r"}},
    {"dlg_checklist_cancel_named", "dialog", "dialog --checklist" CHECK_ITEMS " 2>\"$OUT\"", "Alpha", "Tab Enter",
        {"cancel\r"}},
    {"dlg_checklist_quoting", "dialog", "dialog --checklist" CHECK_ITEMS " 2>\"$OUT\"", "Alpha",
        "Space Down Space Enter", {"2 3\r"}},
    {"dlg_radiolist", "dialog", "dialog --radiolist Pick 15 40 3 a A off b B on c C off 2>\"$OUT\"", "Pick", "Enter",
        {"\r"}},
    {"dlg_buildlist", "dialog", "dialog --buildlist Pick 15 40 5 a Alpha on b Beta off 2>\"$OUT\"", "Alpha", "Enter",
        {"\r"}},
    {"dlg_treeview", "dialog", "dialog --treeview Pick 15 40 5 a Top on 0 b Leaf off 1 2>\"$OUT\"", "Top", "Enter",
        {"\r"}},
    {"dlg_inputmenu", "dialog", "dialog --inputmenu Pick 15 40 5 a Alpha b Beta 2>\"$OUT\"", "Alpha", "Down Enter",
        {"2\r"}},
    {"dlg_form", "dialog",
        "dialog --form Info 15 50 3 Name: 1 1 '' 1 10 20 0 Host: 2 1 local 2 10 20 0 Id: 3 1 7 3 10 0 0 2>\"$OUT\"",
        "Name", "A n n Enter", {"Ann\r", "\r"}},
    {"dlg_passwordform", "dialog", "dialog --passwordform Info 15 50 2 Pin: 1 1 '' 1 10 20 0 2>\"$OUT\"", "Pin",
        "1 2 Enter", {"12\r"}},
    {"dlg_timebox", "dialog", "dialog --timebox Time 4 40 10 20 30 2>\"$OUT\"", "Time", "Enter", {"\r"}},
    {"dlg_calendar", "dialog", "dialog --calendar Day 4 40 1 2 2025 2>\"$OUT\"", "Day", "Enter", {"\r"}},
    {"dlg_rangebox", "dialog", "dialog --rangebox Level 6 40 0 10 5 2>\"$OUT\"", "OK", "Enter", {"\r"}},
    {"dlg_pause_runs_out", "dialog", "dialog --pause Wait 8 40 1 2>\"$OUT\"", "", "", {}},
    {"dlg_editbox_unchanged", "dialog",
        "printf 'one\\ntwo\\n' > \"$OUT.txt\"; dialog --editbox \"$OUT.txt\" 10 40 2>\"$OUT\"", "one", "Tab Enter",
        {"\x04"}},
    {"dlg_fselect", "dialog", "mkdir -p \"$OUT.d\"; dialog --fselect \"$OUT.d/\" 10 50 2>\"$OUT\"", "OK", "Enter",
        {"\r"}},
    {"dlg_and_widget_chain", "dialog", "dialog --inputbox First 10 40 x --and-widget --menu Pick 15 40 3 a Alpha b Beta 2>\"$OUT\"",
        "First", "Enter Down Enter", {"\r", "2\r"}},
    {"dlg_tailboxbg_then_msgbox", "dialog",
        "printf 'first\\n' > \"$OUT.log\"; dialog --tailboxbg \"$OUT.log\" 12 40 --and-widget --msgbox hi 6 20 2>\"$OUT\"",
        "hi", "Enter", {"\r"}},
    {"dlg_tailbox", "dialog", "printf 'first\\n' > \"$OUT.log\"; dialog --tailbox \"$OUT.log\" 12 40 2>\"$OUT\"",
        "first", "Enter", {"\r"}},
    {"dlg_prgbox", "dialog", "dialog --prgbox 'echo hi' 10 40 2>\"$OUT\"", "OK", "Enter", {"\r"}},
    {"dlg_progressbox", "dialog", "printf 'a\\nb\\n' | dialog --progressbox 10 40 2>\"$OUT\"", "", "", {}},
    {"dlg_gauge", "dialog", "printf '30\\nXXX\\n60\\nHalf\\nXXX\\n' | dialog --gauge Working 8 40 0", "", "", {}},
    {"dlg_mixedgauge", "dialog", "dialog --mixedgauge Working 15 50 40 Fetch 0 Build -40", "", "", {}},
    {"dlg_infobox", "dialog", "dialog --infobox Working 8 40", "", "", {}},
};

// Bytes of a control sequence, or any control but the line's own ends and a tab.
std::string controlBytesIn(const std::string& output)
{
    // Collects the offending bytes and not just a yes or no, so that a failure shows which ones
    // were written. For "\x1b[1mOK\r\n" it returns the single ESC: the rest of a sequence is
    // printable, but its first byte gives it away.
    std::string found;
    for (const char c : output) {
        // char may be signed. Without the cast, a UTF-8 byte such as 0xE2 would be negative, hence
        // below 0x20, and be taken for a control.
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\r' && c != '\n' && c != '\t') || byte == 0x7f) {
            found += c;
        }
    }
    return found;
}

// Adds to the shared links fixture the one description of a run that both sides of the comparison
// are built from.
class PeerPlain : public CPeerLinksTest<CPlainPeerCase> {
protected:
    // Describes the run for torvane or for the installed program. Only ProgramDirectory depends on
    // the flag; script, keys and work directory are the same, so a difference in outcome comes
    // from the program. Inside the body the local variable hides the method's name.
    CPeerRun run(bool torvane) const
    {
        CPeerRun run;
        run.ProgramDirectory = torvane ? directory + "/bin" : std::string();
        run.Program = GetParam().Program;
        run.Script = GetParam().Script;
        run.Ready = GetParam().Ready;
        // Splits the row's words at the spaces into the keys to type.
        run.Keys = KeysOf(GetParam().Keys);
        run.WorkDirectory = directory;
        return run;
    }
};

// Runs the row's script with the installed program first, then with torvane on the plain terminal,
// and compares exit status and result. The third check looks at torvane's output alone, as the
// full screen program draws with control sequences by design.
TEST_P(PeerPlain, LinesOnlyAndTheProgramsStatusAndResult)
{
    const CPlainPeerCase& example = GetParam();
    const std::string installed = std::string("/usr/bin/") + example.Program;
    // A missing program fails the test instead of skipping it, so a machine without whiptail or
    // dialog cannot pass without having compared anything.
    ASSERT_EQ(access(installed.c_str(), X_OK), 0) << installed << " is not installed: the test runs against it";
    const CPeerRunOutcome peer = RunPeerScript(run(false));
    // Ran is checked on both sides before the outcomes are compared; otherwise two runs that never
    // got going could agree with each other.
    ASSERT_TRUE(peer.Ran) << example.Program << ": " << peer.Problem << "\n" << peer.Screen;
    // The answers are passed separately here, as lines, next to a run description that still
    // carries the full screen's keys.
    const CPeerRunOutcome plain = RunPlainPeerScript(run(true), example.Lines);
    ASSERT_TRUE(plain.Ran) << "torvane: " << plain.Problem << "\n" << plain.Screen;
    EXPECT_EQ(plain.Status, peer.Status) << example.Script << "\n" << plain.Screen;
    // Printable goes over both sides alike, so equality still holds where it should and a failure
    // message shows control bytes in readable form.
    EXPECT_EQ(Printable(plain.Result), Printable(peer.Result)) << example.Script << "\n" << plain.Screen;
    EXPECT_EQ(Printable(controlBytesIn(plain.Output)), "") << Printable(plain.Output);
}

// GoogleTest appends this to the test's name, so Name must be unique in its table and made of
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<CPlainPeerCase>& info)
{
    return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Boxes, PeerPlain, ::testing::ValuesIn(plainPeerCases), caseName);

// Outcomes written out: the other ways to a plain terminal (no TERM at all,
// --plain before the front end's name whatever TERM says), and answers that
// are asked again until valid.
struct CPlainWayCase {
    const char* Name;
    // "torvane" where the script starts the command itself by $TORVANE, and the front end's name
    // where it goes through a link.
    const char* Program;  // the process that reads the lines
    const char* Script;   // $TORVANE is the command itself
    std::vector<std::string> Lines;
    const char* Status;
    const char* Result;
};

// The expected outcomes are fixed here because no installed program is run beside them. The
// --plain rows export TERM=xterm first, so the option alone must bring about the plain form. In
// the rows that ask again, the refused lines come before the good one: 31/02/2025 is no day, "7:5"
// has no seconds, and 11 is past the range's end at 10, which is itself accepted. The accepted
// date and time come back padded: 3/2/2024 as 03/02/2024, 7:05:09 as 07:05:09.
const CPlainWayCase plainWayCases[] = {
    {"no_term_whiptail_menu", "whiptail", "unset TERM; whiptail --menu Pick 15 40 3 a A b B 2>\"$OUT\"", {"2\r"}, "0",
        "b"},
    {"no_term_dialog_yesno", "dialog", "unset TERM; dialog --yesno Sure? 8 30 2>\"$OUT\"", {"n\r"}, "1", ""},
    {"plain_option_whiptail_checklist", "torvane",
        "TERM=xterm; export TERM; \"$TORVANE\" --plain whiptail --checklist Pick 15 40 3 a A on b B off 2>\"$OUT\"",
        {"2\r"}, "0", "\"b\""},
    {"plain_option_dialog_inputbox", "torvane",
        "TERM=xterm; export TERM; \"$TORVANE\" --no-color --plain dialog --inputbox Name 8 30 2>\"$OUT\"",
        {"Ann\r"}, "0", "Ann"},
    {"calendar_asks_until_a_day", "dialog", "dialog --calendar Day 4 40 1 2 2025 2>\"$OUT\"",
        {"31/02/2025\r", "tomorrow\r", "3/2/2024\r"}, "0", "03/02/2024"},
    {"timebox_asks_until_a_time", "dialog", "dialog --timebox Time 4 40 10 20 30 2>\"$OUT\"",
        {"24:00:00\r", "7:5\r", "7:05:09\r"}, "0", "07:05:09"},
    {"rangebox_asks_until_in_range", "dialog", "dialog --rangebox Level 6 40 0 10 5 2>\"$OUT\"", {"11\r", "10\r"},
        "0", "10"},
};

// The second struct needs an overload of its own; the one for CPlainPeerCase does not apply to it.
void PrintTo(const CPlainWayCase& example, std::ostream* os)
{
    *os << example.Name;
}

using PeerPlainWays = ::testing::TestWithParam<CPlainWayCase>;

// Here torvane runs alone, and its status and result are held against the row's own values. The
// links are made and removed in the body, as this suite has no fixture class to do it.
TEST_P(PeerPlainWays, LinesOnly)
{
    const CPlainWayCase& example = GetParam();
    std::string directory;
    // A fatal failure inside a helper ends just the helper. The wrapper ends this test as well, so
    // no script runs without its links.
    ASSERT_NO_FATAL_FAILURE(MakePeerLinks(directory));
    CPeerRun run;
    run.ProgramDirectory = directory + "/bin";
    run.Program = example.Program;
    // Puts an assignment in front of the script, so that "$TORVANE" in a row means the command's
    // real path. The path is in single quotes to keep the shell from splitting it.
    run.Script = std::string("TORVANE='") + TORVANE_COMMAND_PATH + "'; " + example.Script;
    run.WorkDirectory = directory;
    const CPeerRunOutcome plain = RunPlainPeerScript(run, example.Lines);
    // Comes before the checks because a failed ASSERT returns at once and would leave the
    // directory behind. The outcome is already held in plain, so nothing below needs the files.
    RemovePeerLinks(directory);
    ASSERT_TRUE(plain.Ran) << plain.Problem << "\n" << plain.Screen;
    EXPECT_EQ(plain.Status, example.Status) << plain.Screen;
    EXPECT_EQ(Printable(plain.Result), Printable(example.Result)) << plain.Screen;
    EXPECT_EQ(Printable(controlBytesIn(plain.Output)), "") << Printable(plain.Output);
}

std::string wayName(const ::testing::TestParamInfo<CPlainWayCase>& info)
{
    return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Ways, PeerPlainWays, ::testing::ValuesIn(plainWayCases), wayName);

// A tail box follows its file on lines too: what the file gains while Enter
// is awaited shows on lines of its own, the prompt again after it.
TEST(PeerPlainTail, TheFilesNewLinesShowWhileEnterIsAwaited)
{
    char pattern[] = "/tmp/torvane-peer-plain-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    const std::string log = directory + "/grows.log";
    ASSERT_EQ(symlink(TORVANE_COMMAND_PATH, (directory + "/dialog").c_str()), 0);
    ASSERT_EQ(std::system(("printf 'first line\\n' > '" + log + "'").c_str()), 0);
    CPtySession session;
    session.StartProgram({directory + "/dialog", "--tailbox", log, "10", "40"}, {"TERM=dumb", "LC_ALL=C.UTF-8"});
    // find(...) == 0 asks that the row begin with the prompt, and the cursor must be on that row:
    // the file's text is out and the box is at its question.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && screen.Row(screen.Cursor().Row).find("OK [Enter]") == 0;
    })) << session.Screen().Dump();
    // The file may grow only once the program waits for input. A line added earlier could be shown
    // with the first text and prove nothing about following the file.
    ASSERT_TRUE(session.WaitForBlockedRead());
    // ">>" appends, so the first line stays and the file just gets longer.
    ASSERT_EQ(std::system(("printf 'second line\\n' >> '" + log + "'").c_str()), 0);
    // The new text must be on the row directly above the cursor and the prompt again on the
    // cursor's row. row > 0 is tested first, because on the top row row - 1 would be -1.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        const int row = screen.Cursor().Row;
        return row > 0 && screen.Row(row - 1).find("second line") == 0 && screen.Row(row).find("OK [Enter]") == 0;
    })) << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
    // Checks the whole session's output, so the repeated prompt too must have been written without
    // moving the cursor by control sequences.
    EXPECT_EQ(Printable(controlBytesIn(session.Output())), "") << Printable(session.Output());
    EXPECT_EQ(std::system(("rm -rf '" + directory + "'").c_str()), 0);
}

} // namespace
} // namespace TorvaneTest
