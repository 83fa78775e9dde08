// Words and answers of the torvane dialogs, end to end on a pseudo-terminal:
// "\n" in every text argument, long texts wrapped at words with their
// indent, --title for --caption, the yes/no labels and their hotkeys, Space on
// the focused answer, and pause --prompt.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Each test starts one dialog through startDialog, waits until its rows are drawn and it reads
// keys, types the keys that end it and, where the outcome matters, checks the exit status or the
// file "result".
class TorvaneWords : public TorvaneCommand {
protected:
    // Sends standard error to the file "result", which is where the menu's answer arrives; the
    // dialog itself still shows on the terminal.
    void startDialog(CPtySession& session, const std::vector<std::string>& arguments) const
    {
        startShell(session, torvaneCommand(arguments) + " 2>" + quotedPathOf("result"));
    }
};

// Sets only the size and leaves the other options at their defaults. Narrow screens make short
// texts wrap.
CPtyOptions terminalOf(int columns, int rows)
{
    CPtyOptions options;
    options.Columns = columns;
    options.Rows = rows;
    return options;
}

// One dialog with its text arguments, the width it is shown at and the rows expected from it.
struct CTextCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Columns;
    std::string Rows;  // the screen's first rows, trimmed, from row 0
    std::string Keys;  // that end the dialog
};

void PrintTo(const CTextCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The case supplies the arguments, so one test body serves yesno, input and pause alike.
class TorvaneWordsTexts : public TorvaneWords, public ::testing::WithParamInterface<CTextCase> {};

TEST_P(TorvaneWordsTexts, ShowLineBreaksAndWrapAtWords)
{
    const CTextCase& example = GetParam();
    // Twelve rows are enough for the tallest case; only the width varies.
    CPtySession session(terminalOf(example.Columns, 12));
    startDialog(session, example.Arguments);
    // Counts the newlines to know how many rows to compare, so Rows must end with one. Rows
    // further down are not looked at.
    const int rows = static_cast<int>(std::count(example.Rows.begin(), example.Rows.end(), '\n'));
    ASSERT_TRUE(session.WaitFor([&example, rows](const CScreen& screen) {
        return ScreenRows(screen, 0, rows) == example.Rows;
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(example.Keys);
    // The status is left unchecked, as the keys here only serve to end the dialog.
    session.WaitForExit();
}

// "\\n" in the source is a backslash and an n, which the dialog turns into a line break; two
// backslashes give one, so C:\\new keeps its "new". Questions are indented by 4, and a wrapped
// line keeps its own indent as well: "last year" starts at 4 + 2. A word longer than the row is
// split: at 20 columns 15 letters follow the indent. Pause uses no indent.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneWordsTexts,
    ::testing::Values(
        CTextCase{"YesNoQuestionLines", {"yesno", "First line\\nsecond line"}, 40,
            "\n    First line\n    second line\n\n     Yes     No\n", "n"},
        CTextCase{"YesNoQuestionWrapsWithItsIndent",
            {"yesno", "Remove these:\\n  - the old backups of last year"}, 30,
            "\n    Remove these:\n      - the old backups of\n      last year\n\n     Yes     No\n", "n"},
        CTextCase{"YesNoWordLongerThanARow", {"yesno", "abcdefghijklmnopqrstuvwxyz"}, 20,
            "\n    abcdefghijklmno\n    pqrstuvwxyz\n\n     Yes     No\n", "n"},
        CTextCase{"InputPromptLines", {"input", "Name\\n(first and last):"}, 40,
            "\n    Name\n    (first and last):\n\n", "\x1b"},
        CTextCase{"PauseMessageLinesAndWrap", {"pause", "Saved.\\nThe copy on the server is complete now"}, 20,
            "Saved.\nThe copy on the\nserver is complete\nnow\nPress any key to\ncontinue...\n", "x"},
        CTextCase{"PausePrompt", {"pause", "--prompt", "Enter: go on\\nCtrl-C: stop", "Done"}, 40,
            "Done\nEnter: go on\nCtrl-C: stop\n", "x"},
        CTextCase{"ABackslashTwiceIsOne", {"yesno", "C:\\\\new"}, 40, "\n    C:\\new\n", "n"}),
    CaseName<CTextCase>);

// The caption takes two rows, so the blank row and the first entry each move down by one.
TEST_F(TorvaneWords, MenuCaptionLinesWithTitle)
{
    CPtySession session(terminalOf(40, 12));
    startDialog(session, {"menu", "--title", "Pick\\none", "a", "Alpha"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(1) == "    Pick" && screen.TrimmedRow(2) == "    one" && screen.TrimmedRow(3) == ""
            && screen.TrimmedRow(4) == "  a  Alpha";
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
    // The result is the entry's key, not its label "Alpha", followed by a newline.
    EXPECT_EQ(readFile("result"), "a\n");
}

// Options holds only the label options; the test itself puts "yesno" before them and the question
// after.
struct CAnswerCase {
    const char* Name;
    std::vector<std::string> Options;
    std::string Answers;  // the answers' row, trimmed
    std::string Keys;
    int Status;
};

void PrintTo(const CAnswerCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneWordsAnswers : public TorvaneWords, public ::testing::WithParamInterface<CAnswerCase> {};

TEST_P(TorvaneWordsAnswers, AnswerWithTheirKeys)
{
    const CAnswerCase& example = GetParam();
    std::vector<std::string> arguments{"yesno"};
    arguments.insert(arguments.end(), example.Options.begin(), example.Options.end());
    arguments.push_back("Sure?");
    CPtySession session;
    startDialog(session, arguments);
    // The question is a single line on row 1, so the answers stand on row 3. Trimming leaves the
    // blanks at the start, which the expected rows therefore include.
    ASSERT_TRUE(session.WaitFor([&example](const CScreen& screen) { return screen.TrimmedRow(3) == example.Answers; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(example.Keys);
    EXPECT_EQ(session.WaitForExit(), example.Status);
}

// Status 0 is yes, 1 is no or Escape. Space alone gives 0, so Yes has the focus at the start. With
// Delete and Keep the hotkeys are d and k, and a y that still answered would end with 0 before
// Escape. "Go on" and "Give up" share their first letter, so y and n stay the keys.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneWordsAnswers,
    ::testing::Values(
        CAnswerCase{"SpacePressesYes", {}, "     Yes     No", " ", 0},
        CAnswerCase{"SpacePressesTheFocusedNo", {}, "     Yes     No", KeyRight + " ", 1},
        CAnswerCase{"LabelsShow", {"--yes-label", "Delete", "--no-label", "Keep"}, "     Delete     Keep", KeyEnter,
            0},
        CAnswerCase{"TheLabelsFirstLettersAnswer", {"--yes-label", "Delete", "--no-label", "Keep"},
            "     Delete     Keep", "k", 1},
        CAnswerCase{"InEitherCase", {"--yes-label", "Delete", "--no-label", "Keep"}, "     Delete     Keep", "D", 0},
        CAnswerCase{"YAndNNoLongerAnswer", {"--yes-label", "Delete", "--no-label", "Keep"}, "     Delete     Keep",
            "yn" + KeyEscape, 1},
        CAnswerCase{"TheSameFirstLetterKeepsYAndN", {"--yes-label", "Go on", "--no-label", "Give up"},
            "     Go on     Give up", "n", 1},
        CAnswerCase{"OneLabelIsEnough", {"--no-label", "Cancel"}, "     Yes     Cancel", "c", 1}),
    CaseName<CAnswerCase>);

} // namespace
} // namespace TorvaneTest
