// The torvane dialogs that read whole keys, end to end on a pseudo-terminal:
// the menu (Escape, typed letters, pages, --timeout, --items -), the
// checklist, yesno, input's line editing and hidden lines, the gauge, pause
// --timeout and TORVANE_ESCAPE_DELAY_MS. Each test reads the screen after the
// keys, the result the script gets, the exit status and the modes after.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// These are the byte sequences a terminal sends for the keys, so a test types what a real keyboard
// would put on the pty. Several begin with the byte that is also the Escape key on its own, and
// the dialogs must tell the two apart.
const std::string KeyUp = "\x1b[A";
const std::string KeyHome = "\x1b[H";  // as xterm sends it
const std::string KeyPageUp = "\x1b[5~";
const std::string KeyDelete = "\x1b[3~";
const std::string KeyBackspace = "\x7f";
const std::string KeyTab = "\t";

// The menu's highlight: black on white.
bool Highlighted(const CScreen& screen, int row, int column)
{
    // Both colours must match: a cell with only the background or only the foreground of the
    // highlight does not count.
    return screen.ColorsAt(row, column) == CCellColors{0, 7};
}

// The highlighted cells of `row`, as one run from its first: its start and
// length; -1 and 0 when none is.
struct CRun {
    // -1 is never a real column, so HighlightedRun can use it to tell whether it has met a
    // highlighted cell yet.
    int First = -1;
    int Length = 0;
};

// Scans the whole row and counts every highlighted cell, so Length is the length of the run as
// long as the row holds a single one. For the yesno row with " Yes " focused, cells 4 to 8 match,
// which gives First 4 and Length 5.
CRun HighlightedRun(const CScreen& screen, int row)
{
    CRun run;
    for (int column = 0; column < screen.Columns(); ++column) {
        if (Highlighted(screen, row, column)) {
            if (run.First < 0) {
                run.First = column;
            }
            ++run.Length;
        }
    }
    return run;
}

// A dialog started with its result sent to the file "result".
class TorvaneCommandDialog : public TorvaneCommand {
protected:
    // The result goes to standard error, which is redirected here, while the screen stays on the
    // pty. Whatever else the command writes to standard error lands in the same file, so a test
    // that expects "result" to be empty also rules out an error message.
    void startDialog(CPtySession& session, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment = {}) const
    {
        startShell(session, torvaneCommand(arguments) + " 2>" + quotedPathOf("result"), environment);
    }
};

// ---- menu -------------------------------------------------------------------

TEST_F(TorvaneCommandDialog, MenuEscapeCancelsWithStatusOneAndNoResult)
{
    CPtySession session;
    startDialog(session, {"menu", "1", "One", "2", "Two"});
    ASSERT_TRUE(session.WaitForText("Two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyDown);
    // Entries start on row 3, so row 4 is "Two". Waiting for the highlight there shows that Down
    // was handled before Escape is typed, and that cancelling drops a selection that has already
    // been moved.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return Highlighted(screen, 4, 2); }))
        << session.Screen().Dump();
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "") << "nothing chosen, nothing written";
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

// The selection after each key: the row it is on (entries from row 3).
struct CMenuKeyStep {
    std::string Key;
    int SelectedRow;
};

struct CMenuKeysCase {
    const char* Name;
    std::vector<std::string> Entries;  // KEY TEXT pairs
    std::vector<CMenuKeyStep> Steps;
    std::string Result;
};

void PrintTo(const CMenuKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandMenuKeys : public TorvaneCommandDialog, public ::testing::WithParamInterface<CMenuKeysCase> {};

TEST_P(TorvaneCommandMenuKeys, MoveTheSelectionAsTheScreenShows)
{
    std::vector<std::string> arguments{"menu"};
    // The entries follow the command as alternating keys and texts, so Entries.back() below is the
    // text of the last entry.
    arguments.insert(arguments.end(), GetParam().Entries.begin(), GetParam().Entries.end());
    CPtySession session;
    startDialog(session, arguments);
    ASSERT_TRUE(session.WaitForText(GetParam().Entries.back())) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    for (const CMenuKeyStep& step : GetParam().Steps) {
        // Names the key in a failure message, since several steps of a case share the assertion
        // below.
        SCOPED_TRACE(Printable(step.Key));
        session.Type(step.Key);
        const int row = step.SelectedRow;
        // Looks at rows 3 to 6 together, so a highlight left behind on the old row fails as surely
        // as one missing from the new row. The cases have three entries, on rows 3 to 5; row 6
        // lies below them and must stay plain.
        ASSERT_TRUE(session.WaitFor([row](const CScreen& screen) {
            for (int other = 3; other < 3 + 4; ++other) {
                if (Highlighted(screen, other, 2) != (other == row)) {
                    return false;
                }
            }
            return true;
        })) << session.Screen().Dump();
    }
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // The menu writes the key of the chosen entry, not its text, and ends it with one newline.
    EXPECT_EQ(readFile("result"), GetParam().Result + "\n");
}

// Each case starts on row 3. In the first, "a" goes from apple to avocado on row 5, and "a" again
// comes round to apple on row 3. "b" finds banana on row 4, and "B" stays there because case is
// ignored and no other key fits. In the second, the selection ends on row 4, whose key is "2". In
// the third, End and Home follow the two wraps and leave it on row 3.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandMenuKeys,
    ::testing::Values(
        // ShowMenu took a typed letter as a key's last byte ("B" moved down);
        // now it goes to the next entry whose key begins with it.
        CMenuKeysCase{"TypedLettersGoToKeys", {"apple", "Apple", "banana", "Banana", "avocado", "Avocado"},
            {{"a", 5}, {"a", 3}, {"b", 4}, {"B", 4}}, "banana"},
        // ShowMenu wrapped round the ends; the pages now stop there.
        CMenuKeysCase{"PagesStopAtTheEnds", {"1", "One", "2", "Two", "3", "Three"},
            {{KeyPageDown, 5}, {KeyPageDown, 5}, {KeyPageUp, 3}, {KeyPageUp, 3}, {KeyDown, 4}}, "2"},
        CMenuKeysCase{"UpAndDownGoRoundTheEnds", {"1", "One", "2", "Two", "3", "Three"},
            {{KeyUp, 5}, {KeyDown, 3}, {KeyEnd, 5}, {KeyHome, 3}}, "1"}),
    CaseName<CMenuKeysCase>);

// --timeout: the default entry, or nothing.
struct CTimeoutCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    // The whole content of the file, newline included, because a case that ends without a choice
    // expects no bytes at all.
    std::string Result;
};

void PrintTo(const CTimeoutCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandTimeout : public TorvaneCommandDialog, public ::testing::WithParamInterface<CTimeoutCase> {};

// No key is typed, so only the timeout can end the dialog, and finish needs no wait for the screen
// before it.
TEST_P(TorvaneCommandTimeout, EndsTheDialogWithItsDefaultOrDeclined)
{
    CPtySession session;
    startDialog(session, GetParam().Arguments);
    EXPECT_EQ(finish(session), GetParam().Status);
    EXPECT_EQ(readFile("result"), GetParam().Result);
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

// Only a menu default that names an entry writes a line. A default of "9" with the single key "1"
// ends as if none were given, with status 1. yesno answers by its status alone, so its result is
// empty even for yes. An entry turned on with --on is no default for a checklist: "a" is on, yet
// the timeout writes nothing. Some cases join the option and its value with "=" so that both
// spellings are covered.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandTimeout,
    ::testing::Values(
        CTimeoutCase{"MenuWithADefault", {"menu", "--timeout", "0.2", "--default", "2", "1", "One", "2", "Two"}, 0,
            "2\n"},
        CTimeoutCase{"MenuWithoutADefault", {"menu", "--timeout", "0.2", "1", "One", "2", "Two"}, 1, ""},
        CTimeoutCase{"MenuWithADefaultNoEntryHas", {"menu", "--timeout=0.2", "--default", "9", "1", "One"}, 1, ""},
        CTimeoutCase{"YesNoDefaultYes", {"yesno", "--timeout", "0.2", "--default", "yes", "Sure?"}, 0, ""},
        CTimeoutCase{"YesNoDefaultNo", {"yesno", "--timeout", "0.2", "--default=no", "Sure?"}, 1, ""},
        CTimeoutCase{"YesNoWithoutADefault", {"yesno", "--timeout", "0.2", "Sure?"}, 1, ""},
        CTimeoutCase{"ChecklistHasNoDefault", {"checklist", "--timeout", "0.2", "--on", "a", "a", "Apple"}, 1, ""},
        CTimeoutCase{"Pause", {"pause", "--timeout", "0.2", "Saved."}, 1, ""}),
    CaseName<CTimeoutCase>);

TEST_F(TorvaneCommandDialog, MenuTakesItsEntriesFromStandardInputAndItsKeysFromTheTerminal)
{
    CPtySession session;
    // The pipe takes up standard input, so the keys have to come from the terminal. The doubled
    // backslashes leave \n and \t for the shell's printf to expand. A line with a tab is a key and
    // its text, a line without one is a comment, and an empty line is a separator. The redirection
    // belongs to torvane alone, the last command of the pipeline.
    startShell(session, "printf 'Fruit\\n\\n1\\tApple\\n2\\tPear\\n' | " + torvaneCommand({"menu", "--no-keys", "--items", "-"})
            + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Pear")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 4), "  Fruit\n\n  Apple\n  Pear\n") << session.Screen().Dump();
    // The selection starts on Apple, since the comment and the separator cannot be chosen, so one
    // Down reaches Pear, whose key is "2". Both keys arrive in one write and must still be taken
    // apart.
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

// ---- the escape wait --------------------------------------------------------

TEST_F(TorvaneCommandDialog, EscapeDelayFromTheEnvironmentHoldsASequenceTypedByteByByte)
{
    CPtySession session;
    // Five seconds is far longer than the gaps between the bytes typed below. If the wait ran out
    // after the first byte, it would count as a lone Escape and cancel the menu with status 1.
    startDialog(session, {"menu", "1", "One", "2", "Two"}, {"TORVANE_ESCAPE_DELAY_MS=5000"});
    ASSERT_TRUE(session.WaitForText("Two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Each byte only once the one before it was read: they arrive apart.
    for (const char byte : KeyDown) {
        // The count is taken before the byte is typed; taken afterwards, it might already include
        // that byte, and the wait for one more would then never be met.
        const unsigned long long before = session.ChildBytesRead();
        session.Type(std::string(1, byte));
        ASSERT_TRUE(session.WaitForChildBytesRead(before + 1));
    }
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return Highlighted(screen, 4, 2); }))
        << "ESC [ B was one key, Down\n" << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

TEST_F(TorvaneCommandDialog, ALoneEscapeCancelsOnlyOnceTheEscapeDelayHasPassed)
{
    CPtySession session;
    startDialog(session, {"yesno", "Sure?"}, {"TORVANE_ESCAPE_DELAY_MS=400"});
    ASSERT_TRUE(session.WaitForText("Sure?")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The clock starts before the key is typed, so the time measured can only be longer than the
    // dialog's own wait. A steady clock keeps a change of the system time from upsetting the
    // comparison.
    const auto typed = std::chrono::steady_clock::now();
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    // No upper bound: a loaded machine may take longer, never less.
    EXPECT_GE(std::chrono::steady_clock::now() - typed, std::chrono::milliseconds(400));
}

struct CEscapeDelaySettingCase {
    const char* Name;
    // Put into the environment exactly as it stands, and expected back unchanged between the
    // quotes of the error message.
    const char* Value;
};

void PrintTo(const CEscapeDelaySettingCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandEscapeDelaySetting : public TorvaneCommand,
                                          public ::testing::WithParamInterface<CEscapeDelaySettingCase> {};

TEST_P(TorvaneCommandEscapeDelaySetting, ThatCannotBeReadIsAUsageError)
{
    CPtySession session;
    // Standard error is not redirected here, so the message reaches the pty and can be read from
    // the session's output. The comparison covers that whole output, which shows that the menu
    // sent no screen sequences before it gave up. The terminal turns the final newline into \r\n.
    startShell(session, torvaneCommand({"menu", "1", "One"}),
        {std::string("TORVANE_ESCAPE_DELAY_MS=") + GetParam().Value});
    EXPECT_EQ(finish(session), 2);
    EXPECT_EQ(Printable(session.Output()),
        Printable(std::string("torvane menu: TORVANE_ESCAPE_DELAY_MS needs a number of milliseconds from 0 to 10000, "
                              "not '")
            + GetParam().Value + "' (see 'torvane menu --help')\r\n"));
}

// The range is 0 to 10000, so "10001" is the first value above it. "0.5" lies within the range but
// is not a whole number, and " 50" is refused for its leading blank although the number after it
// would do.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandEscapeDelaySetting,
    ::testing::Values(CEscapeDelaySettingCase{"Word", "soon"}, CEscapeDelaySettingCase{"Negative", "-5"},
        CEscapeDelaySettingCase{"TooLong", "10001"}, CEscapeDelaySettingCase{"Fraction", "0.5"},
        CEscapeDelaySettingCase{"Blank", " 50"}),
    CaseName<CEscapeDelaySettingCase>);

TEST_F(TorvaneCommandDialog, EmptyEscapeDelaySettingIsTheUsualWait)
{
    CPtySession session;
    // The variable is set but empty. Unlike the values in the cases above, that is no usage error:
    // the dialog opens and takes its answer.
    startDialog(session, {"yesno", "Sure?"}, {"TORVANE_ESCAPE_DELAY_MS="});
    ASSERT_TRUE(session.WaitForText("Sure?")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("y");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommandDialog, EscapeDelaySettingMattersOnlyToTheDialogsThatReadWholeKeys)
{
    CPtySession session;
    // The menu refuses this same value with status 2. A pause without a timeout takes any key and
    // does not read the setting, so it runs and ends with 0.
    startDialog(session, {"pause", "Saved."}, {"TORVANE_ESCAPE_DELAY_MS=soon"});
    ASSERT_TRUE(session.WaitForText("Press any key")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    EXPECT_EQ(finish(session), 0);
}

// ---- checklist --------------------------------------------------------------

TEST_F(TorvaneCommandDialog, ChecklistSpaceTurnsEntriesOnAndEnterWritesTheirKeysOnePerLine)
{
    CPtySession session;
    startDialog(session, {"checklist", "--no-keys", "--caption", "Toppings", "c", "Cheese", "o", "Olives", "p", "Peppers"});
    ASSERT_TRUE(session.WaitForText("Peppers")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The caption is on row 1, indented by four columns, and the entries start on row 3, as in a
    // menu. With --no-keys the letters c, o and p are not shown, though they are what the result
    // holds.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 7),
        "\n"
        "    Toppings\n"
        "\n"
        "  [ ] Cheese\n"
        "  [ ] Olives\n"
        "  [ ] Peppers\n"
        "\n")
        << session.Screen().Dump();
    EXPECT_TRUE(Highlighted(session.Screen(), 3, 2));
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText("[x] Cheese")) << session.Screen().Dump();
    // Space leaves the selection where it is, so from row 3 two Downs reach row 5, and the second
    // Space turns Peppers on. Olives on row 4 is passed over and stays off.
    session.Type(KeyDown + KeyDown + " ");
    ASSERT_TRUE(session.WaitForText("[x] Peppers")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 3), "  [x] Cheese\n  [ ] Olives\n  [x] Peppers\n");
    EXPECT_TRUE(Highlighted(session.Screen(), 5, 2));
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "c\np\n") << "in the entries' order";
}

TEST_F(TorvaneCommandDialog, ChecklistWithNothingOnWritesNoLineAndEndsWithStatusZero)
{
    CPtySession session;
    startDialog(session, {"checklist", "--on", "o", "c", "Cheese", "o", "Olives"});
    ASSERT_TRUE(session.WaitForText("[x] Olives")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_TRUE(Highlighted(session.Screen(), 4, 2)) << "the selection starts on the first entry that is on";
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText("[ ] Olives")) << session.Screen().Dump();
    // Enter with nothing on is an answer, not a cancel: the result is empty in both cases, and
    // only the status, 0 here and 1 after Escape, tells a script which it was.
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneCommandDialog, ChecklistInRadioModeHoldsExactlyOneEntryOn)
{
    CPtySession session;
    // The --on options name o first and c second, but c comes first among the entries. So the row
    // checked below tells the entries' order from the order of the options.
    startDialog(session, {"checklist", "--no-keys", "--radio", "--on", "o", "--on", "c", "c", "Cheese", "o", "Olives"});
    ASSERT_TRUE(session.WaitForText("Olives")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 2), "  (*) Cheese\n  ( ) Olives\n")
        << "the first of the --on entries, in the entries' order\n" << session.Screen().Dump();
    // Turning Olives on turns Cheese off in the same step; the script then gets one line, "o".
    session.Type(KeyDown + " ");
    ASSERT_TRUE(session.WaitForText("(*) Olives")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(3), "  ( ) Cheese");
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "o\n");
}

TEST_F(TorvaneCommandDialog, ChecklistEscapeCancelsWithStatusOneAndNoLines)
{
    CPtySession session;
    // The entry is on from the start, so an empty result shows that Escape drops the marks instead
    // of writing them.
    startDialog(session, {"checklist", "--on", "c", "c", "Cheese"});
    ASSERT_TRUE(session.WaitForText("[x] Cheese")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneCommandDialog, ChecklistTakesCommentsAndSeparatorsFromStandardInput)
{
    CPtySession session;
    // The entries from standard input come first and the one given as an argument follows them,
    // which puts Cherry last. --on applies to an entry from either source, here to b from the
    // pipe.
    startShell(session, "printf 'Fruit\\n\\na\\tApple\\nb\\tBanana\\n' | "
            + torvaneCommand({"checklist", "--no-keys", "--items", "-", "--on", "b", "c", "Cherry"}) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Cherry")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 5), "  Fruit\n\n  [ ] Apple\n  [x] Banana\n  [ ] Cherry\n")
        << "comments and separators have no mark\n" << session.Screen().Dump();
    // The selection starts on Banana, the first entry that is on, so Down reaches Cherry and Space
    // turns it on. Had it started on Apple, the same keys would turn Banana off and the result
    // would be empty.
    session.Type(KeyDown + " " + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "b\nc\n");
}

TEST_F(TorvaneCommandDialog, ChecklistKeysToATerminalAreWrittenInertOnePerLine)
{
    // A key from a file may hold control sequences: each line made inert as shown text is.
    const std::string items = writeFile("items", "k\x1b]0;owned\x07\tFirst\nplain\tSecond\n");
    CPtySession session;
    // Without a redirection the result goes to the terminal, which is what makes the control
    // sequences in a key matter: the one in the first key would set the window title in xterm.
    startShell(session, torvaneCommand({"checklist", "--items", items, "--on", "plain"}));
    ASSERT_TRUE(session.WaitForText("Second")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The selection starts on "plain", which is on, so Up reaches the entry with the control
    // sequence and Space turns it on as well. Both keys are then written, in the entries' order.
    session.Type(KeyUp + " " + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // The dialog leaves the alternate screen before it writes its result, so all that follows the
    // last such sequence is the result. The sequence is 8 bytes long, which is the 8 skipped
    // below.
    const std::size_t leaving = session.Output().rfind("\x1b[?1049l");
    ASSERT_NE(leaving, std::string::npos);
    const std::string written = session.Output().substr(leaving + 8);
    EXPECT_EQ(Printable(written), Printable("k^[]0;owned^G\r\nplain\r\n"));
}

// ---- yesno ------------------------------------------------------------------

TEST_F(TorvaneCommandDialog, YesNoShowsTheQuestionAndTheFocusedAnswer)
{
    CPtySession session;
    startDialog(session, {"yesno", "Delete the old backups?"});
    ASSERT_TRUE(session.WaitForText("Yes     No")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 4), "\n    Delete the old backups?\n\n     Yes     No\n")
        << session.Screen().Dump();
    EXPECT_EQ(HighlightedRun(session.Screen(), 3).First, 4) << "Yes is focused first";
    EXPECT_EQ(HighlightedRun(session.Screen(), 3).Length, 5) << "\" Yes \"";
    session.Type(KeyRight);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        // " No " covers columns 12 to 15 and " Yes " columns 4 to 8; each highlight takes in the
        // blank on either side of its word. The length is checked too, so a highlight left on Yes
        // as well would fail.
        return HighlightedRun(screen, 3).First == 12 && HighlightedRun(screen, 3).Length == 4;
    })) << "\" No \" focused\n" << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "") << "the status is the answer";
}

struct CYesNoCase {
    const char* Name;
    std::vector<std::string> Options;
    // Typed in one write, so the keys of a case may reach the dialog together.
    std::string Keys;
    int Status;
};

void PrintTo(const CYesNoCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandYesNo : public TorvaneCommandDialog, public ::testing::WithParamInterface<CYesNoCase> {};

TEST_P(TorvaneCommandYesNo, AnswersWithItsStatus)
{
    std::vector<std::string> arguments{"yesno"};
    arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
    arguments.push_back("Sure?");
    CPtySession session;
    startDialog(session, arguments);
    ASSERT_TRUE(session.WaitForText("Sure?")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(GetParam().Keys);
    EXPECT_EQ(finish(session), GetParam().Status);
    EXPECT_EQ(readFile("result"), "");
}

// A letter answers at once, without Enter and in either case, while Enter takes whichever answer
// has the focus. --default moves the starting focus, so Enter alone gives 1 with "no", and Tab
// from "yes" lands on No. Escape declines even when the default is yes. In the last case "y" beats
// both the default and a timeout too long to run out during the test.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandYesNo,
    ::testing::Values(
        CYesNoCase{"y", {}, "y", 0},
        CYesNoCase{"CapitalN", {}, "N", 1},
        CYesNoCase{"EnterOnYes", {}, KeyEnter, 0},
        CYesNoCase{"EnterOnTheDefaultNo", {"--default", "no"}, KeyEnter, 1},
        CYesNoCase{"RightThenLeft", {}, KeyRight + KeyLeft + KeyEnter, 0},
        CYesNoCase{"Tab", {"--default", "yes"}, KeyTab + KeyEnter, 1},
        CYesNoCase{"Escape", {"--default", "yes"}, KeyEscape, 1},
        CYesNoCase{"KeyBeforeTheTimeout", {"--timeout", "60", "--default", "no"}, "y", 0}),
    CaseName<CYesNoCase>);

// ---- input ------------------------------------------------------------------

struct CEditingCase {
    const char* Name;
    std::vector<std::string> Options;
    // A literal is split after some control bytes because a hex escape takes in every hex digit
    // that follows: "\x01a" would be the single byte 0x1a, not Ctrl-A and then an a.
    std::string Keys;
    std::string Shown;  // the field's row, trimmed
    // Keeps the trailing blanks that the trimmed row loses. After Ctrl-W on "hello big world" the
    // row shows "hello big", but the line is "hello big " with its last blank.
    std::string Result;
};

void PrintTo(const CEditingCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandEditing : public TorvaneCommandDialog, public ::testing::WithParamInterface<CEditingCase> {};

TEST_P(TorvaneCommandEditing, EditsTheLineAsTheScreenShows)
{
    std::vector<std::string> arguments{"input"};
    arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
    arguments.push_back("Line:");
    CPtySession session;
    startDialog(session, arguments);
    ASSERT_TRUE(session.WaitForText("Line:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // In BackspaceAndDelete, for example, two Lefts put the cursor between b and c; Backspace then
    // removes the b before it and Delete the c after it, which leaves "ad".
    session.Type(GetParam().Keys);
    const std::string shown = GetParam().Shown;
    // The field is on row 3 and starts at column 2, hence the two blanks that lead each expected
    // text.
    ASSERT_TRUE(session.WaitFor([&shown](const CScreen& screen) { return screen.TrimmedRow(3) == shown; }))
        << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable(GetParam().Result + "\n"));
}

// In AltDKillsTheWordAfter, Ctrl-A and Alt-F stop after "rm", and Alt-D removes " -rf", the blank
// included. Alt-Backspace stops at the slash, whereas Ctrl-W goes back to a blank. In
// CtrlYYanksTheLastKill, Ctrl-W takes "hello", Ctrl-A goes to the start, Ctrl-Y puts the word
// there and the typed blank parts it from "world". The wide characters take three bytes and two
// columns each, yet one Left passes a whole one, and --max 2 keeps two of them, six bytes.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandEditing,
    ::testing::Values(
        CEditingCase{"HomeThenType", {}, "abc" + KeyHome + "X", "  Xabc", "Xabc"},
        CEditingCase{"CtrlAAndCtrlE", {}, "bc\x01" "a\x05" "d", "  abcd", "abcd"},
        CEditingCase{"BackspaceAndDelete", {}, "abcd" + KeyLeft + KeyLeft + KeyBackspace + KeyDelete, "  ad", "ad"},
        CEditingCase{"CtrlKRemovesTheRest", {}, "abc" + KeyLeft + KeyLeft + "\x0b", "  a", "a"},
        CEditingCase{"CtrlWRemovesAWord", {}, "hello big world\x17", "  hello big", "hello big "},
        CEditingCase{"CtrlUOnTheDefault", {"--default", "old text"}, "\x15new", "  new", "new"},
        CEditingCase{"TheDefaultThenMore", {"--default", "Ada"}, " L", "  Ada L", "Ada L"},
        CEditingCase{"WideCharactersMoveAsOne", {}, "\xe6\x97\xa5\xe6\x9c\xac" + KeyLeft + "x",
            "  \xe6\x97\xa5x\xe6\x9c\xac", "\xe6\x97\xa5x\xe6\x9c\xac"},
        CEditingCase{"MaxCountsCharacters", {"--max", "2"}, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
            "  \xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
        // Readline's keys, as a terminal sends them.
        CEditingCase{"CtrlBAndCtrlF", {}, "ac\x02" "b\x06" "d", "  abcd", "abcd"},
        CEditingCase{"AltBAndAltF", {}, "one two\x1b" "b\x1b" "bX\x1b" "f!", "  Xone! two", "Xone! two"},
        CEditingCase{"CtrlLeftAndCtrlRight", {}, "one two\x1b[1;5D\x1b[1;5DX\x1b[1;5C!", "  Xone! two", "Xone! two"},
        CEditingCase{"AltDKillsTheWordAfter", {"--default", "rm -rf dir"}, "\x01\x1b" "f\x1b" "d", "  rm dir",
            "rm dir"},
        CEditingCase{"AltBackspaceKillsToAPunctuation", {"--default", "cd /usr/lib"}, "\x1b\x7f", "  cd /usr/",
            "cd /usr/"},
        CEditingCase{"CtrlYYanksTheLastKill", {"--default", "world hello"}, "\x17\x01\x19 ", "  hello world",
            "hello world "},
        CEditingCase{"CtrlTTransposes", {"--default", "teh"}, "\x14", "  the", "the"},
        CEditingCase{"TabInsertsNothing", {}, "a\tb", "  ab", "ab"}),
    CaseName<CEditingCase>);

TEST_F(TorvaneCommandDialog, InputLineWiderThanTheScreenScrollsSideways)
{
    CPtyOptions narrow;
    // The field starts at column 2, so at most 18 of the 26 letters fit on the row.
    narrow.Columns = 20;
    CPtySession session(narrow);
    startDialog(session, {"input", "Line:"});
    ASSERT_TRUE(session.WaitForText("Line:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("abcdefghijklmnopqrstuvwxyz");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(3).find("xyz") != std::string::npos;
    })) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(3).find("abc"), std::string::npos) << "the start scrolled out of view";
    EXPECT_LT(session.Screen().Cursor().Column, 20);
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // Scrolling changes only the view; the letters that left the screen are still part of the
    // line.
    EXPECT_EQ(readFile("result"), "abcdefghijklmnopqrstuvwxyz\n");
}

struct CHiddenCase {
    const char* Name;
    const char* Option;
    std::string Shown;  // the field's row, trimmed, once "secret" is typed
    // The field starts at column 2. With nothing shown the cursor stays there; with stars it moves
    // one column for each character, to 2 + 6 = 8.
    int CursorColumn;
};

void PrintTo(const CHiddenCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandHidden : public TorvaneCommandDialog, public ::testing::WithParamInterface<CHiddenCase> {};

TEST_P(TorvaneCommandHidden, ShowsNoCharacterAndGivesTheLineToTheScript)
{
    CPtySession session;
    // Here the result leaves through descriptor 3, and standard error stays on the terminal. The
    // search of the output at the end therefore also covers anything written there.
    startShell(session, torvaneCommand({"--output-fd", "3", "input", GetParam().Option, "Password:"}) + " 3>"
            + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Password:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // With --password the row and the cursor look the same before and after typing, so the wait on
    // the screen below could succeed at once. Counting the six bytes read makes sure the keys have
    // reached the command.
    const unsigned long long before = session.ChildBytesRead();
    session.Type("secret");
    ASSERT_TRUE(session.WaitForChildBytesRead(before + 6));
    const CHiddenCase& example = GetParam();
    ASSERT_TRUE(session.WaitFor([&example](const CScreen& screen) {
        return screen.TrimmedRow(3) == example.Shown && screen.Cursor().Column == example.CursorColumn;
    })) << session.Screen().Dump();
    // Backspace edits the hidden line as it does a visible one: "secret" becomes "secre". The
    // search below looks for that shorter text, which would find the full word too.
    session.Type(KeyBackspace + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "secre\n");
    EXPECT_EQ(session.Output().find("secre"), std::string::npos) << "no character of it reached the terminal";
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandHidden,
    ::testing::Values(CHiddenCase{"Nothing", "--password", "", 2}, CHiddenCase{"Stars", "--password-stars", "  ******", 8}),
    CaseName<CHiddenCase>);

TEST_F(TorvaneCommandDialog, InputWithoutATerminalReadsTheLineAsItComes)
{
    // No screen and no keys to edit with: the default and the hiding have nothing to act on.
    CPtySession session;
    // setsid starts the command in a session with no controlling terminal, so there is none to
    // open for keys while the pipe holds standard input. -w makes it wait for the command and pass
    // on its exit status.
    startShell(session, "printf 'typed\\n' | setsid -w " + torvaneLine({"input", "--default", "X", "--password", "P"})
            + " 2>" + quotedPathOf("result"));
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "typed\n");
}

// ---- gauge ------------------------------------------------------------------

CPtyOptions gaugeTerminal(int columns, int rows)
{
    // The pipe also lets a test end the input with CloseInput, which is how these gauges are made
    // to finish.
    CPtyOptions options;
    options.Columns = columns;
    options.Rows = rows;
    options.InputThroughPipe = true;  // the script's percentages; the screen stays on the pty
    return options;
}

TEST_F(TorvaneCommandDialog, GaugeShowsItsInputAndEndsWithIt)
{
    CPtySession session(gaugeTerminal(80, 24));
    startDialog(session, {"gauge", "Copying files"});
    ASSERT_TRUE(session.WaitForText("0%")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the gauge never waited for its input";
    EXPECT_TRUE(session.Screen().OnAlternateScreen());
    EXPECT_EQ(session.Screen().TrimmedRow(1), "    Copying files");
    EXPECT_EQ(HighlightedRun(session.Screen(), 3).Length, 0);

    ASSERT_TRUE(session.TypeAndWaitForFrame("42\n"));
    ASSERT_TRUE(session.WaitForText("42%")) << session.Screen().Dump();
    // The bar spans columns 2 to 78; 42% of its 77 cells are filled.
    EXPECT_EQ(HighlightedRun(session.Screen(), 3).First, 2);
    // Integer division rounds down: 77 * 42 / 100 is 3234 / 100, so 32 cells are filled.
    EXPECT_EQ(HighlightedRun(session.Screen(), 3).Length, 77 * 42 / 100);
    // The label is centred on the bar: 3 characters in 77 cells leave 74, half of which is 37, and
    // the bar starts at column 2, so it begins at column 39.
    EXPECT_EQ(session.Screen().Text(3, 39, 3), "42%") << session.Screen().Dump();

    // Both lines go in one write, and the gauge has to take each by itself: the first replaces the
    // text and the second sets the bar.
    ASSERT_TRUE(session.TypeAndWaitForFrame("Almost done\n100\n"));
    ASSERT_TRUE(session.WaitForText("100%")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(1), "    Almost done") << "a line that is no number is the new text";
    // The whole bar counts as highlighted, so the cells under the label "100%" take the colours of
    // the fill as well.
    EXPECT_EQ(HighlightedRun(session.Screen(), 3).Length, 77);

    session.CloseInput();
    EXPECT_EQ(finish(session), 0);
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneCommandDialog, GaugeStepRewritesOnlyWhatChanged)
{
    CPtySession session(gaugeTerminal(80, 24));
    startDialog(session, {"gauge", "Copying files"});
    ASSERT_TRUE(session.TypeAndWaitForFrame("41\n"));
    ASSERT_TRUE(session.WaitForText("41%")) << session.Screen().Dump();
    // Taken once the frame for 41% is complete, so that what is cut out below belongs to the step
    // to 42% alone.
    const std::size_t before = session.Output().size();
    ASSERT_TRUE(session.TypeAndWaitForFrame("42\n"));
    ASSERT_TRUE(session.WaitForText("42%")) << session.Screen().Dump();
    // One more filled cell, one digit: cursor moves, colours, a few characters.
    const std::string step = session.Output().substr(before);
    // Going from 41% to 42% fills 32 cells instead of 31. Redrawing the bar alone would take at
    // least 77 characters, so a full repaint cannot stay under 60 bytes.
    EXPECT_LT(step.size(), 60u) << Printable(step);
    EXPECT_EQ(step.find("Copying"), std::string::npos) << Printable(step);
    session.CloseInput();
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommandDialog, GaugeFitsTheTerminalAfterAResize)
{
    CPtySession session(gaugeTerminal(80, 24));
    startDialog(session, {"gauge", "Copying files"});
    ASSERT_TRUE(session.TypeAndWaitForFrame("60\n"));
    ASSERT_TRUE(session.WaitForText("60%")) << session.Screen().Dump();
    session.Resize(40, 10);
    // The new size shows with the next line of input.
    ASSERT_TRUE(session.TypeAndWaitForFrame("61\n"));
    ASSERT_TRUE(session.WaitForText("61%")) << session.Screen().Dump();
    const CRun bar = HighlightedRun(session.Screen(), 3);
    EXPECT_EQ(bar.First, 2);
    // The bar is three columns narrower than the terminal, so 40 columns leave 37 cells, and 37 *
    // 61 / 100 is 22. The fill, columns 2 to 23, now passes under the label at columns 19 to 21,
    // whose cells are counted with it.
    EXPECT_EQ(bar.Length, 37 * 61 / 100) << "the bar spans columns 2 to 38 now\n" << session.Screen().Dump();
    EXPECT_EQ(session.Screen().Text(3, 19, 3), "61%") << session.Screen().Dump();
    session.CloseInput();
    EXPECT_EQ(finish(session), 0);
}

// ---- pause ------------------------------------------------------------------

TEST_F(TorvaneCommandDialog, PauseWithATimeoutShowsAndWritesWhatPauseDoes)
{
    // The timed wait is the command's own handler: it must draw what the
    // toolkit's handler draws, byte for byte.
    std::string written[2];
    for (int timed = 0; timed < 2; ++timed) {
        std::vector<std::string> arguments{"pause"};
        if (timed != 0) {
            // A minute is far longer than the test needs, so the key ends this pause too and both
            // runs take the same course.
            arguments.insert(arguments.end(), {"--timeout", "60"});
        }
        // The escape byte in the message must come out as the two characters ^[ and colour
        // nothing, in the timed pause as in the plain one.
        arguments.push_back("Saved \x1b[31mall");
        CPtySession session;
        startDialog(session, arguments);
        ASSERT_TRUE(session.WaitForText("Press any key to continue...")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        EXPECT_EQ(ScreenRows(session.Screen(), 0, 2), "Saved ^[[31mall\nPress any key to continue...\n");
        EXPECT_EQ(session.Screen().Cursor().Row, 1);
        // The prompt is 28 characters long and fills columns 0 to 27.
        EXPECT_EQ(session.Screen().Cursor().Column, 28) << "after the prompt";
        session.Type("x");
        EXPECT_EQ(finish(session), 0);
        // Read after finish, so the comparison also covers what is written while the pause ends.
        written[timed] = session.Output();
    }
    EXPECT_EQ(Printable(written[1]), Printable(written[0]));
}

TEST_F(TorvaneCommandDialog, PauseTimeoutShowsTheMessageWhileItWaits)
{
    CPtySession session;
    // On the normal screen the message stays once the time is up, however
    // late the test looks.
    startDialog(session, {"--no-alternate-screen", "pause", "--timeout", "0.5", "Saved."});
    ASSERT_TRUE(session.WaitForText("Press any key to continue...")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Saved.");
    // No key is typed: the time ran out, which gives 1, where a key gives 0.
    EXPECT_EQ(finish(session), 1);
}

} // namespace
} // namespace TorvaneTest
