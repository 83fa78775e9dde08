// Every dialog on a plain terminal (TERM=dumb, no TERM, --plain): numbered
// lists and questions on lines, no byte of a control sequence written, and
// the results and statuses of the full-screen dialogs.

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// How the plain terminal is asked for.
enum class TPlainWay { DumbTerminal, NoTerminalType, PlainOption };

// One row of the table. The rows fill it by position, so a new field belongs at the end with a
// default, as Input has. Answers[i] is followed by a wait for Awaited[i]; where Awaited is
// shorter, the remaining answers are typed with no wait for a prompt between them.
struct CPlainCase {
    const char* Name;
    // A word beginning with "TREE" is replaced as well, by the real path of the file picker's
    // directory; "LINESFILE" must be the whole word.
    std::vector<std::string> Arguments;  // "LINESFILE" becomes a file of three fruit
    const char* Prompt;                  // awaited before typing
    std::vector<std::string> Answers;    // each typed once the screen shows the next awaited text
    std::vector<std::string> Awaited;    // on the cursor's row after each answer but the last: the next prompt
    const char* Shown;                   // on the screen at the end
    const char* Result;                  // what descriptor 3 got
    int Status;
    // When null, standard input stays the terminal. The rows that set it have no answers to type.
    const char* Input = nullptr;         // standard input, from a file of these bytes
};

// GoogleTest finds this overload by argument type when it prints a failing parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const CPlainCase& example, std::ostream* os)
{
    *os << example.Name;
}

// Each Name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. In MenuAsksAgain, "7" is refused because the menu has two entries, the prompt comes
// back on a new row, and "1" then writes the tag "a". "\x04" is Ctrl-D, which in line mode ends
// the input when typed on an empty line.
const CPlainCase plainCases[] = {
    {"MenuNumber", {"menu", "--caption", "Fruit", "a", "Apples", "p", "Pears"}, "Number: ", {"2\r"}, {},
        "  2) Pears", "p\n", 0},
    {"MenuDefaultWithEnter", {"menu", "--default", "p", "a", "Apples", "p", "Pears"}, "Number [2]: ", {"\r"}, {},
        "  1) Apples", "p\n", 0},
    {"MenuAsksAgain", {"menu", "a", "Apples", "p", "Pears"}, "Number: ", {"7\r", "1\r"},
        {"Number: "}, "Type one number from 1 to 2.", "a\n", 0},
    {"MenuInputEnded", {"menu", "a", "Apples"}, "Number: ", {"\x04"}, {}, "1) Apples", "", 1},
    {"ChecklistNumbers", {"checklist", "--on", "b", "a", "Apples", "b", "Bananas", "p", "Pears"},
        "Numbers, separated by spaces [2]: ", {"1 3\r"}, {}, "  2) [x] Bananas", "a\np\n", 0},
    {"ChecklistKeepsTheMarks", {"checklist", "--on", "b", "a", "Apples", "b", "Bananas"},
        "[2]: ", {"\r"}, {}, "1) [ ] Apples", "b\n", 0},
    {"RadioTakesOne", {"checklist", "--radio", "a", "Apples", "b", "Bananas"}, "Number [1]: ", {"1 2\r", "2\r"},
        {"Number [1]: "}, "Type one number", "b\n", 0},
    {"YesnoYes", {"yesno", "Delete it?"}, "Delete it? [y/N] ", {"y\r"}, {}, "Delete it?", "", 0},
    {"YesnoEnterIsNo", {"yesno", "Delete it?"}, "[y/N] ", {"\r"}, {}, "Delete it?", "", 1},
    {"YesnoDefaultYes", {"yesno", "--default", "yes", "Go on?"}, "Go on? [Y/n] ", {"\r"}, {}, "Go on?", "", 0},
    {"YesnoLabelsLetters", {"yesno", "--yes-label", "Ja", "--no-label", "Nein", "Weiter?"}, "Weiter? [j/N] ",
        {"x\r", "j\r"}, {"Weiter? [j/N] "}, "Answer j or n.", "", 0},
    {"Input", {"input", "Name: "}, "Name: ", {"Ann Smith\r"}, {}, "Name: Ann Smith", "Ann Smith\n", 0},
    {"InputDefault", {"input", "--default", "Bob", "Name: "}, "Name: [Bob] ", {"\r"}, {}, "Name:", "Bob\n", 0},
    {"InputPasswordNotEchoed", {"input", "--password", "Password: "}, "Password: ", {"secret\r"}, {}, "Password:",
        "secret\n", 0},
    {"View", {"view", "LINESFILE"}, "peaches", {}, {}, "pears", "", 0},
    {"ViewMakesControlsInert", {"view", "-"}, "a^[[31mred", {}, {}, "a^[[31mred", "", 0, "a\x1b[31mred\n"},
    {"Gauge", {"gauge", "Copying"}, "Copying", {}, {}, "50%", "", 0, "5\n12\n50\n55\n100\n"},
    {"FilterQueryAndNumber", {"filter", "--items", "LINESFILE"}, "Query: ", {"pea\r", "1\r"},
        {"Number, or a new query: "}, "2) peaches", "pears\n", 0},
    {"FilterNoMatchAsksAgain", {"filter", "--items", "LINESFILE"}, "Query: ", {"zz\r", "pl\r", "1\r"},
        {"Query: ", "Number, or a new query: "}, "no match", "apples\n", 0},
    {"Message", {"message", "Saved."}, "OK [Enter] ", {"\r"}, {}, "Saved.", "", 0},
    {"Pause", {"pause", "Insert the disk."}, "Press Enter to go on.", {"\r"}, {}, "Insert the disk.", "", 0},
    {"Info", {"info", "Working..."}, "Working...", {}, {}, "Working...", "", 0},
    {"FormAsksEachField", {"form", "--field", "Name", "--field", "Host=example.org", "--required", "Name"}, "Name: ",
        {"\r", "Ann\r", "\r"}, {"Name: ", "Host [example.org]: "}, "Name is required.",
        "Ann\nexample.org\n", 0},
    {"WriteUntilEndOfInput", {"write"}, "Ctrl-D on a line of its own.", {"Dear team,\r", "bye\r", "\x04"}, {},
        "Dear team,", "Dear team,\nbye\n", 0},
    {"SpinShowsTheCommandsOutput", {"spin", "--caption", "Counting", "--", "sh", "-c", "echo one; echo two"}, "two", {}, {},
        "Counting", "", 0},
    {"TableNumbered", {"table", "--file", "LINESFILE"}, "Number: ", {"3\r"}, {}, "2) pears", "peaches\n", 0},
    {"FileOpensAndChooses", {"file", "TREE"}, "Number: ", {"2\r", "2\r"}, {"Number: "}, "  2) b.txt",
        "TREE/sub/b.txt\n", 0},
    {"FileParentAndHidden", {"file", "--all", "TREE/sub"}, "Number: ", {"1\r", "4\r"}, {"Number: "}, "2) .hidden/",
        "TREE/a.txt\n", 0},
    {"FileDirectory", {"file", "--dirs", "TREE"}, "  3) sub/", {"3\r", "1\r"}, {"Number: "}, "2) ../",
        "TREE/sub\n", 0},
    {"FileEndOfInput", {"file", "TREE"}, "Number: ", {"\x04"}, {}, "3) a.txt", "", 1},
    {"DemoAnswersAQuestion", {"demo"}, "Number: ", {"4\r", "y\r", "9\r"},
        {"Do you like what you see so far? [y/N] ", "Number [4]: "}, "You answered yes.", "", 0},
    {"DemoFormOfMoreDialogs", {"demo"}, "Number: ", {"8\r", "1\r", "\r", "Ann\r", "Oslo\r", "\r", "\x04"},
        {"Number: ", "Name: ", "Name: ", "Town: ", "Favourite fruit: [Pear] ", "Number [1]: "},
        "Hello, Ann from Oslo, who likes Pear.", "", 1},
    {"DemoEndOfInput", {"demo"}, "Number: ", {"\x04"}, {}, "9) Quit", "", 1},
};

// TorvaneCommand is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class TorvanePlain : public TorvaneCommand,
                     public ::testing::WithParamInterface<std::tuple<CPlainCase, TPlainWay>> {
protected:
    const CPlainCase& example() const { return std::get<0>(GetParam()); }
    std::string tree();

    // Builds the shell line in three parts: what sets or unsets TERM, the quoted command, and the
    // redirections. It also creates the files the arguments name, so they exist before the shell
    // starts.
    std::string commandLine()
    {
        // A copy, because the parameter is const and the placeholders are replaced in place.
        std::vector<std::string> words = example().Arguments;
        for (std::string& word : words) {
            if (word == "LINESFILE") {
                word = writeFile("lines", "apples\npears\npeaches\n");
            }
            // Only the first four characters are compared, so what follows is kept: "TREE/sub"
            // becomes the real path with "/sub" after it. A word shorter than four characters
            // simply does not match.
            if (word.compare(0, 4, "TREE") == 0) {
                word = tree() + word.substr(4);
            }
        }
        // The result goes to descriptor 3, apart from the dialog's own text on the terminal. These
        // options stand before the dialog's name, and --plain, when used, is put in front of them.
        words.insert(words.begin(), {"--output-fd", "3"});
        std::string prelude;
        switch (std::get<1>(GetParam())) {
        case TPlainWay::DumbTerminal:
            prelude = "TERM=dumb; export TERM; ";
            break;
        case TPlainWay::NoTerminalType:
            prelude = "unset TERM; ";
            break;
        case TPlainWay::PlainOption:
            words.insert(words.begin(), "--plain");
            break;
        }
        std::string redirections = " 3>" + quotedPathOf("result");
        // Tested against null and not for emptiness, so an empty string would still redirect
        // standard input, from an empty file.
        if (example().Input != nullptr) {
            redirections += " <" + ShellQuoted(writeFile("input", example().Input));
        }
        return prelude + torvaneCommand(words) + redirections;
    }
};

// A directory for the file picker: TREE/{.hidden/, sub/b.txt, a.txt}, its
// real path (the picker writes what realpath gives).
std::string TorvanePlain::tree()
{
    writeFile("a.txt", "");
    // This may run more than once in a test, for the arguments and again for the expected result:
    // mkdir -p accepts directories that exist, and ": >" only empties the files again. The &&
    // chain makes a failure at any step show in the status.
    const std::string made = "mkdir -p " + quotedPathOf("tree/sub") + " " + quotedPathOf("tree/.hidden")
        + " && : > " + quotedPathOf("tree/sub/b.txt") + " && : > " + quotedPathOf("tree/a.txt");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a string.
    EXPECT_EQ(std::system(made.c_str()), 0);
    char resolved[PATH_MAX];
    // The two paths differ when a directory above is a symbolic link. If realpath fails, the
    // unresolved path is used, and the comparison of results shows any difference.
    return realpath(pathOf("tree").c_str(), resolved) != nullptr ? std::string(resolved) : pathOf("tree");
}

// Runs one row in one of the three plain ways: wait for the first prompt, type the answers in step
// with the prompts, then check status, screen, raw output and result.
TEST_P(TorvanePlain, LinesOnlyAndTheResultOfTheFullScreen)
{
    CPtySession session;
    startShell(session, commandLine());
    ASSERT_TRUE(session.WaitForText(example().Prompt)) << session.Screen().Dump();
    for (std::size_t i = 0; i < example().Answers.size(); ++i) {
        // A line is read from the terminal's own line mode: echo on, as typed.
        ASSERT_TRUE(session.WaitForModes([](const termios& modes) { return (modes.c_lflag & ICANON) != 0; }));
        // Marks the end of the output so far, so that the search below cannot take an earlier
        // prompt for the new one; in MenuAsksAgain both read "Number: ".
        const std::size_t typedAt = session.Output().size();
        session.Type(example().Answers[i]);
        if (i < example().Awaited.size()) {
            // The prompt again on a row of its own, written after the answer (the rows may have
            // scrolled up since): the answer was read and the next is awaited.
            const std::string& awaited = example().Awaited[i];
            const int answeredRow = session.Screen().Cursor().Row;
            ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
                // Looks for the echo of the answer's first character, then for the prompt after
                // it. When the answer is Enter alone, that character is the carriage return of the
                // echoed line end.
                const std::size_t after = session.Output().find(example().Answers[i].substr(0, 1), typedAt);
                // On the last row a new line scrolls the screen and the cursor's row number stays
                // the same, so being on that row counts as having moved on.
                const bool movedOn = screen.Cursor().Row > answeredRow || screen.Cursor().Row == screen.Rows() - 1;
                return movedOn && after != std::string::npos && session.Output().find(awaited, after) != std::string::npos
                    && screen.Row(screen.Cursor().Row).find(awaited) == 0;
            })) << session.Screen().Dump();
        }
    }
    EXPECT_EQ(finish(session), example().Status) << session.Screen().Dump();
    // Shown may be on any row, unlike the awaited prompts, which must begin the cursor's row.
    EXPECT_TRUE(session.Screen().Contains(example().Shown)) << session.Screen().Dump();
    // Searches the raw bytes, since the screen would have interpreted a sequence and left no trace
    // of it. In ViewMakesControlsInert the input holds a real ESC, which may reach the terminal
    // only as "^[".
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << Printable(session.Output());
    // Checked for every row, though only InputPasswordNotEchoed types this word; there it must
    // appear in the result file and not on the screen.
    EXPECT_FALSE(session.Screen().Contains("secret")) << "a password is not echoed";
    std::string result = example().Result;
    // The same replacement as in the arguments: "TREE/sub/b.txt\n" becomes the real path with
    // "/sub/b.txt\n" after it, line end included.
    if (result.compare(0, 4, "TREE") == 0) {
        result = tree() + result.substr(4);
    }
    // For an empty Result the file still exists, because the shell creates it for "3>", and it
    // must have no bytes.
    EXPECT_EQ(readFile("result"), result);
}

std::string PlainCaseName(const ::testing::TestParamInfo<std::tuple<CPlainCase, TPlainWay>>& info)
{
    // Indexed by the value of TPlainWay, so the order must follow the enum. MenuNumber on a dumb
    // terminal becomes "MenuNumberDumb".
    static const char* const ways[] = {"Dumb", "NoTerm", "Option"};
    return std::string(std::get<0>(info.param).Name) + ways[static_cast<int>(std::get<1>(info.param))];
}

// Combine pairs every row with each of the three ways, so a new row adds three tests.
INSTANTIATE_TEST_SUITE_P(Commands, TorvanePlain,
    ::testing::Combine(::testing::ValuesIn(plainCases),
        ::testing::Values(TPlainWay::DumbTerminal, TPlainWay::NoTerminalType, TPlainWay::PlainOption)),
    PlainCaseName);

TEST_F(TorvaneCommand, APlainDialogEndedByASignalWritesNoSequence)
{
    CPtySession session;
    startShell(session, "TERM=dumb; export TERM; " + torvaneCommand({"menu", "a", "Apples"}));
    ASSERT_TRUE(session.WaitForText("Number: ")) << session.Screen().Dump();
    // The signal must come while the command is waiting for a line, not while it is still starting
    // or writing the prompt.
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Signal(SIGTERM);
    // The usual shell status for an end by signal: SIGTERM is 15, so 143.
    EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << Printable(session.Output());
    // 0x18 is CAN, which makes a terminal drop a half-received control sequence. A plain dialog
    // starts none, so this byte must not be written either.
    EXPECT_EQ(session.Output().find('\x18'), std::string::npos) << Printable(session.Output());
}

} // namespace
} // namespace TorvaneTest
