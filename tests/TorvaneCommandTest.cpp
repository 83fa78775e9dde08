// The torvane command end to end, dialog by dialog: the program on a
// pseudo-terminal, its screen read back through libvterm, its results,
// statuses and terminal modes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// ---- menu -----------------------------------------------------------------

TEST_F(TorvaneCommand, MenuShowsItsEntriesWithTheirKeysAndWritesTheChosenKeyToStandardError)
{
    CPtySession session;
    // The redirection is appended outside torvaneCommand, so the shell opens the file and the
    // result never reaches the pseudo-terminal. The dialog itself still draws on the terminal
    // although standard error goes elsewhere.
    startShell(session,
        torvaneCommand({"menu", "--caption", "Fruit", "1", "Apple", "2", "Pear", "3", "Plum"}) + " 2>"
            + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Plum")) << session.Screen().Dump();
    // Keys go out only once the dialog reads them. Sent sooner, they would meet the terminal's
    // line mode, which echoes and edits on its own instead of passing each key to the dialog.
    ASSERT_TRUE(session.WaitForKeyRead());
    // Seven rows from row 0: the caption stands in row 1 and the entries in rows 3 to 5. Later
    // checks rely on this layout, where the first entry is in row 3 and its text starts in column
    // 2.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 7),
        "\n"
        "    Fruit\n"
        "\n"
        "  1  Apple\n"
        "  2  Pear\n"
        "  3  Plum\n"
        "\n")
        << "the keys before the texts, by default\n" << session.Screen().Dump();
    EXPECT_EQ(session.Screen().ColorsAt(3, 2).Background, 7) << "Apple starts selected";

    // One Down moves the selection from Apple to Pear, so Enter reports Pear's key, 2, followed by
    // a newline; the text of the entry is not part of the result.
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

TEST_F(TorvaneCommand, MenuWritesTheResultToTheOutputDescriptorAndNothingToStandardError)
{
    CPtySession session;
    // Descriptor 3 must be opened by the shell, since the program is only told its number.
    // Standard error gets a file of its own, so that the last check can show it stayed empty. With
    // three entries from row 3 on, the default "c" is in row 5.
    startShell(session,
        torvaneCommand({"--output-fd", "3", "menu", "--default", "c", "a", "A", "b", "B", "c", "C"}) + " 3>"
            + quotedPathOf("result") + " 2>" + quotedPathOf("errors"));
    // The frame is flushed when the key read starts: wait for the frame itself.
    EXPECT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.ColorsAt(5, 2).Background == 7; }))
        << "the default entry starts selected\n" << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "c\n");
    EXPECT_EQ(readFile("errors"), "");
}

TEST_F(TorvaneCommand, MenuFromAnItemsFileShowsCommentsSeparatorsAndSeveralLines)
{
    // A line without a tab is a comment and an empty line is a separator; only lines with a tab
    // have a key. In the file itself the first text holds a backslash and an "n", which becomes a
    // line break on the screen, and the second holds two backslashes, which become one.
    const std::string items = writeFile("items", "Pick one\n\n1\tFirst\\nsecond line\n2\tC:\\\\tmp\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--no-keys", "--items", items}) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("C:\\tmp")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Four lines of the file fill five rows, because entry 1 takes two of them. With --no-keys the
    // texts start in column 2, where the keys would otherwise be.
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 5),
        "  Pick one\n"
        "\n"
        "  First\n"
        "  second line\n"
        "  C:\\tmp\n")
        << session.Screen().Dump();
    // End selects the last entry, key 2. The comment, the separator and the second row of entry 1
    // are no stops of their own.
    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

TEST_F(TorvaneCommand, ByteOrderMarkOfAnItemsFileIsNotPartOfTheFirstKey)
{
    // The literal is split after the mark because a hexadecimal escape takes every hex digit that
    // follows: the "f" of "first" would otherwise become part of the last escape.
    const std::string items = writeFile("items", "\xEF\xBB\xBF" "first\tOne\nsecond\tTwo\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--items", items}) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // A mark left on the key would put three more bytes before "first". Both sides pass through
    // Printable, so the comparison is between like forms and a failure message stays readable.
    EXPECT_EQ(Printable(readFile("result")), Printable("first\n"));
}

TEST_F(TorvaneCommand, FileWithEscapeSequencesIsShownInertInCaretNotation)
{
    // One entry for each kind of sequence: cursor movement, colour, window title, clipboard, and a
    // CSI in its 8-bit form, the character U+009B in UTF-8. The last literal is split so that the
    // "2" is not read as a digit of the escape before it.
    const std::string items = writeFile("items",
        "1\tmove\x1b[10;10Hhere\n"
        "2\tcolour \x1b[31;41mred\n"
        "3\ttitle \x1b]0;owned\x07\n"
        "4\tclipboard \x1b]52;c;ZXZpbA==\x07\n"
        "5\tcsi \xc2\x9b" "2J\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--no-keys", "--items", items}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("csi M-^[2J")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // ESC is shown as ^[ and BEL as ^G. For the 8-bit CSI, 0x9b less 0x80 is 0x1b, which is ESC
    // again, so it is shown as ^[ with M- before it. The rows are in file order, which also shows
    // that the cursor movement in the first entry moved nothing.
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 5),
        "  move^[[10;10Hhere\n"
        "  colour ^[[31;41mred\n"
        "  title ^[]0;owned^G\n"
        "  clipboard ^[]52;c;ZXZpbA==^G\n"
        "  csi M-^[2J\n")
        << session.Screen().Dump();
    // Row 4 is the second entry. The selection is on row 3, so any colour other than the default
    // here could not come from the selection.
    EXPECT_EQ(session.Screen().ColorsAt(4, 16), CCellColors{}) << "no colour from the file";
    // Title and clipboard commands leave no trace in the cells of the screen, so the raw bytes
    // sent to the terminal are searched as well.
    EXPECT_EQ(session.Output().find("\x1b]"), std::string::npos) << "no operating system command reached the terminal";
    EXPECT_EQ(session.Output().find("\xc2\x9b"), std::string::npos) << "no 8-bit CSI reached the terminal";
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, MenuWithOnlyCommentsIsAUsageError)
{
    // Neither line has a tab: one is a comment, the other a separator, so no key could ever be
    // reported. The command ends with status 2 without waiting for a key, hence no key wait before
    // finish.
    const std::string items = writeFile("items", "just a comment\n\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--items", items}));
    EXPECT_EQ(finish(session), 2);
    EXPECT_NE(session.Output().find("no entry to choose"), std::string::npos) << session.Output();
}

// A key from a file may hold control sequences: on a terminal the result is
// written as shown text is, to a file exactly as given.
struct CResultFormCase {
    const char* Name;
    bool ToTerminal;
};

// GoogleTest finds this overload through the namespace of the type and uses it in test listings
// and failure messages. Without it, the parameter would be printed as raw bytes.
void PrintTo(const CResultFormCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The fixture is already a GoogleTest test class, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second copy of the test base class.
class TorvaneCommandResultForm : public TorvaneCommand, public ::testing::WithParamInterface<CResultFormCase> {};

TEST_P(TorvaneCommandResultForm, IsInertOnATerminalAndExactElsewhere)
{
    // The key holds a title command, a clear-screen sequence and an 8-bit CSI, three things a
    // terminal would act on. The break in the literal keeps "31" out of the escape before it.
    const std::string key = "k\x1b]0;owned\x07\x1b[2J\xc2\x9b" "31m";
    const std::string items = writeFile("items", key + "\tThe only entry\n");
    CPtySession session;
    // Without a redirection, standard error is the pseudo-terminal itself, and the result then
    // lands in the session's output after the dialog. This is the only difference between the two
    // cases.
    startShell(session,
        torvaneCommand({"menu", "--items", items}) + (GetParam().ToTerminal ? "" : " 2>" + quotedPathOf("result")));
    ASSERT_TRUE(session.WaitForText("The only entry")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Taken before Enter, this size marks where the dialog's closing bytes can begin. The check
    // against it below shows that the sequence found was sent after the key and not earlier.
    const std::size_t beforeResult = session.Output().size();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    if (GetParam().ToTerminal) {
        // The result follows the dialog's last bytes, which leave the alternate screen.
        const std::size_t leaving = session.Output().rfind("\x1b[?1049l");
        ASSERT_NE(leaving, std::string::npos);
        ASSERT_GE(leaving, beforeResult);
        // The sequence that leaves the alternate screen is 8 bytes long, ESC and then "[?1049l",
        // so this keeps just what follows it. What the dialog sent while drawing must not count
        // against the result.
        const std::string written = session.Output().substr(leaving + 8);
        EXPECT_EQ(written.find("\x1b]"), std::string::npos) << Printable(written);
        EXPECT_EQ(written.find("\x1b[2J"), std::string::npos) << Printable(written);
        EXPECT_EQ(written.find("\xc2\x9b"), std::string::npos) << Printable(written);
        EXPECT_TRUE(session.Screen().Contains("k^[]0;owned^G^[[2JM-^[31m")) << session.Screen().Dump();
    } else {
        // In a file nothing is translated: the bytes of the key come back unchanged, control
        // characters included, with one newline added, so a script can compare them with its own
        // key.
        EXPECT_EQ(Printable(readFile("result")), Printable(key + "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandResultForm,
    ::testing::Values(CResultFormCase{"ToTheTerminal", true}, CResultFormCase{"ToAFile", false}),
    CaseName<CResultFormCase>);

// ---- view -----------------------------------------------------------------

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

TEST_F(TorvaneCommand, ViewShowsAFilePagesDownAndClosesWithQ)
{
    const std::string file = writeFile("text", numberedLines(100));
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--caption", "Numbers", file}));
    ASSERT_TRUE(session.WaitForText("line 21")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "    Numbers");
    EXPECT_EQ(session.Screen().TrimmedRow(2), "line 1");
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyPageDown);
    ASSERT_TRUE(session.WaitForText("line 41")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 2, 2), "line 21\nline 22\n");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, ViewCaptionDefaultsToTheFileName)
{
    const std::string file = writeFile("notes.txt", "hello\n");
    CPtySession session;
    startShell(session, torvaneCommand({"view", file}));
    ASSERT_TRUE(session.WaitForText("hello")) << session.Screen().Dump();
    // The default caption is the argument as it was given, folder included, not just the last part
    // of the path.
    EXPECT_EQ(session.Screen().TrimmedRow(0), "    " + file);
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, ViewOfAPipeReadsItThenTakesKeysFromTheTerminal)
{
    CPtySession session;
    // The doubled backslashes leave the escapes to the shell's printf, which turns \033 into ESC
    // and \t into a tab. "second " takes 7 columns and "^[[2J" 5 more, so the tab goes from column
    // 12 to 16 and shows as four spaces: tab stops count the caret form, not the single byte.
    startShell(session, "printf 'first\\nsecond \\033[2J\\tx\\n' | " + torvaneCommand({"view", "-"}));
    ASSERT_TRUE(session.WaitForText("second")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 2, 2), "first\nsecond ^[[2J    x\n") << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Standard input is the pipe, already read to its end, so this key can only arrive through the
    // terminal.
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, ViewWithoutAFileOfAPipeReadsThePipe)
{
    CPtySession session;
    // No operand at all here: with a pipe as standard input, the command behaves as if "-" had
    // been given.
    startShell(session, "printf 'piped text\\n' | " + torvaneCommand({"view"}));
    ASSERT_TRUE(session.WaitForText("piped text")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, ViewDashOnATerminalShowsWhatWasTypedUntilCtrlD)
{
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--caption", "Typed", "-"}));
    // The terminal is still in line mode, where the carriage return becomes a newline and hands
    // over the line. Ctrl-D then comes on an empty line and so means end of input; after
    // unfinished text it would only pass that text on.
    session.Type("typed text\r" + KeyEndOfFile);
    // The exact row is checked because the terminal's echo already puts the same words on the
    // screen while they are typed. A plain wait for the text could be met before the viewer has
    // drawn anything.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "typed text"; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, ViewOfAPipeReportsATemporaryFolderItCannotWriteIn)
{
    CPtySession session;
    const std::string missing = pathOf("missing");
    // The folder is never created, so keeping the piped text fails. The export stands before the
    // pipeline as a command of its own, so that it also holds for torvane on the right of the
    // pipe.
    startShell(session, "export TMPDIR=" + ShellQuoted(missing) + "; printf 'text\\n' | " + torvaneCommand({"view", "-"}));
    EXPECT_EQ(session.WaitForExit(), 4);  // the input was readable: keeping it failed
    // The whole output is compared, so the message is also the only thing sent: no dialog was
    // opened first. The terminal turns the newline into a carriage return and a newline.
    EXPECT_EQ(TorvaneTest::Printable(session.Output()),
        TorvaneTest::Printable("torvane view: cannot keep '-' in a temporary file in '" + missing
            + "': No such file or directory\r\n"));
}

// ---- input ----------------------------------------------------------------

TEST_F(TorvaneCommand, InputEditsTheLineUnderThePromptAndReportsIt)
{
    CPtySession session;
    startShell(session, torvaneCommand({"input", "Name: "}) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // In the terminal's line mode Left went into the line as ESC [ D: now it moves.
    session.Type("ab" + KeyLeft + "X");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(3) == "  aXb"; }))
        << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 5), "\n    Name:\n\n  aXb\n\n") << session.Screen().Dump();
    // The field starts in column 2. "aX" fills columns 2 and 3, which leaves the cursor in column
    // 4, on the "b".
    EXPECT_EQ(session.Screen().Cursor().Row, 3);
    EXPECT_EQ(session.Screen().Cursor().Column, 4) << "the cursor after the X";
    EXPECT_TRUE(session.Screen().OnAlternateScreen());
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "aXb\n");
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    EXPECT_FALSE(session.Screen().Contains("aXb")) << "the line stays off the shell's screen";
}

TEST_F(TorvaneCommand, InputEndsWithStatusOneAndNoResultWhenEscapeCancelsIt)
{
    CPtySession session;
    startShell(session, torvaneCommand({"input", "Name: "}) + " 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Keys are read one by one now, not by the terminal's line mode: Ctrl-D at
    // the end of a line removes nothing, and Escape cancels.
    session.Type("x" + KeyEndOfFile + "y");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(3) == "  xy"; }))
        << session.Screen().Dump();
    // Escape goes out alone and last. Most special keys also begin with the ESC byte, so anything
    // typed right after it could be taken as the rest of such a key.
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "") << "nothing entered, no result";
}

TEST_F(TorvaneCommand, InputEndsWithStatusOneWhenCtrlDComesOnAnEmptyLine)
{
    CPtySession session;
    startShell(session, torvaneCommand({"input", "Name: "}) + " >" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The "x" is typed and then removed with the byte of the Backspace key, so the line is empty
    // again when Ctrl-D arrives. That an emptied line counts as empty is the point, next to the
    // case above where Ctrl-D comes after text and does nothing.
    session.Type("x\x7f" + KeyEndOfFile);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "") << "the input ended before a line was taken";
}

// Max is text because it goes straight onto the command line. Typed and Result are UTF-8, in which
// each wide character of the cases takes three bytes and two columns.
struct CMaxCase {
    const char* Name;
    const char* Max;
    std::string Typed;
    std::string Result;
};

void PrintTo(const CMaxCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandMax : public TorvaneCommand, public ::testing::WithParamInterface<CMaxCase> {};

// The limit is in characters, neither bytes nor columns. With a limit of 4, three wide characters
// fit although they are 9 bytes and 6 columns; with 2, the first two are kept, which is 6 bytes,
// and no partial character is left at the end.
TEST_P(TorvaneCommandMax, CountsCharactersAndNeverSplitsOne)
{
    CPtySession session;
    startShell(session, torvaneCommand({"input", "--max", GetParam().Max, "--output-fd", "3", "? "}) + " 3>"
            + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("?")) << session.Screen().Dump();
    session.Type(GetParam().Typed + "\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable(GetParam().Result + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandMax,
    ::testing::Values(
        CMaxCase{"AsciiCut", "4", "abcdefgh", "abcd"},
        CMaxCase{"AsciiShorter", "10", "abc", "abc"},
        CMaxCase{"WideCharactersShorter", "4", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
        CMaxCase{"WideCharactersCut", "2", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac"},
        CMaxCase{"CutAfterOneWideCharacter", "1", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5"}),
    CaseName<CMaxCase>);

// The letters a, b and c are typed with a colour reply, two forms of mouse report and a status
// reply between them. Just the letters may reach the line: a sequence ended too early would leave
// some of its printable bytes in the field.
TEST_F(TorvaneCommand, InputTakesNoPartOfTerminalRepliesOrMouseReportsAsText)
{
    CPtySession session;
    startShell(session, torvaneCommand({"--output-fd", "3", "input", "? "}) + " 3>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("?")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // A reply split across reads: its second half comes once the first was read.
    const std::string firstHalf = "a\x1b]11;rgb:00";
    // The count is taken before typing, so the wait below ends when the program has read all of
    // the first half. Without it both halves could arrive in one read, and the split would go
    // untested.
    const unsigned long long before = session.ChildBytesRead();
    session.Type(firstHalf);
    ASSERT_TRUE(session.WaitForChildBytesRead(before + firstHalf.size()));
    // The clicks fall off the field (a click on it would move the cursor).
    session.Type("00/0000/0000\x07" "b\x1b[M !!\x1b[<0;3;2M\x1bP1$r0m\x1b\\c");
    ASSERT_TRUE(session.WaitForText("abc")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(3), "  abc") << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable("abc\n"));
}

TEST_F(TorvaneCommand, AnEntryWithAMillionCombiningMarksCostsAFewBytesPerKey)
{
    // Each mark is two bytes, so the first entry is about two million bytes long yet one column
    // wide.
    std::string marked = "1\ta";
    for (int i = 0; i < 1000000; ++i) {
        marked += "\xcc\x81";  // U+0301
    }
    const std::string items = writeFile("items", marked + "\n2\tbeta\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--no-keys", "--items", items}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("beta")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Measured after the first frame is complete, so just the cost of the key counts. The second
    // wait for a key read below has the same purpose at the other end: the redraw must be flushed
    // before the size is taken again.
    const std::size_t before = session.Output().size();
    session.Type(KeyDown);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.ColorsAt(4, 2).Background == 7; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // A whole frame of the 80 x 24 screen is a few thousand bytes; each of
    // the marks would be two.
    EXPECT_LT(session.Output().size() - before, 4096u);
    // One column is read at the start of the first entry. The three bytes compared are the letter
    // and the first of its marks.
    EXPECT_EQ(session.Screen().Text(3, 2, 1).substr(0, 3), "a\xcc\x81") << "the letter keeps its marks";
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
}

// ---- pause ----------------------------------------------------------------

TEST_F(TorvaneCommand, PauseShowsTheMessageAndWaitsForOneKey)
{
    CPtySession session;
    startShell(session, torvaneCommand({"pause", "Saved \x1b[31mall"}));
    ASSERT_TRUE(session.WaitForText("Press any key")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // The message is shown in caret notation like the text of a file, although it comes from the
    // command line.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 2), "Saved ^[[31mall\nPress any key to continue...\n");
    session.Type("x");
    EXPECT_EQ(finish(session), 0);
}

// ---- demo -----------------------------------------------------------------

// Each step of the demo: the keys that choose it from the menu, what it
// shows, the keys that end it, and the message that follows (null: none).
struct CDemoStep {
    std::string Choose;
    const char* Shown;
    bool LineMode;  // the step reads a line in the terminal's line mode
    std::string Keys;
    const char* Message;
};

// Chooses `step` from the demo's menu, ends it with its keys, puts its
// message away, and waits until the menu (showing `menu`) reads a key again.
void walkDemoStep(CPtySession& session, const CDemoStep& step, const char* menu)
{
    // An ASSERT in a helper returns from the helper only. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or the next step would start from the wrong dialog.
    session.Type(step.Choose);
    ASSERT_TRUE(session.WaitForText(step.Shown)) << session.Screen().Dump();
    // A step in line mode leaves reading to the terminal, so there is no single-key read to wait
    // for; the terminal holds what is typed until the line is taken.
    if (!step.LineMode) {
        ASSERT_TRUE(session.WaitForKeyRead());
    }
    session.Type(step.Keys);
    if (step.Message != nullptr) {
        ASSERT_TRUE(session.WaitForText(step.Message)) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type(" ");
    }
    ASSERT_TRUE(session.WaitForText(menu)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
}

TEST_F(TorvaneCommand, DemoLeadsToEveryDialogAndBackUntilQuit)
{
    CPtySession session;
    startShell(session, torvaneCommand({"demo"}));
    ASSERT_TRUE(session.WaitForText("Torvane ConsoleTools demo")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The menu comes back on the entry last chosen, so each step is one Down away.
    const CDemoStep steps[] = {
        {KeyEnter, "About the toolkit", false, "q", nullptr},
        {KeyDown + KeyEnter, "Type a line and press Enter:", true, "hello\r", "You typed: hello"},
        {KeyDown + KeyEnter, "Edit the line, then press Enter:", false, "\x15new\r", "You typed: new"},
        {KeyDown + KeyEnter, "Do you like what you see so far?", false, "n", "You answered no."},
        {KeyDown + KeyEnter, "Toppings", false, KeyDown + " \r", "You chose: cheese olives"},
        {KeyDown + KeyEnter, "any key stops the count", false, " ", "The gauge stopped at"},
        {KeyDown + KeyEnter, "current message handler", false, " ", nullptr},
    };
    // The steps cannot be reordered or left out on their own, since each Down counts from the
    // entry chosen by the step before.
    for (const CDemoStep& step : steps) {
        SCOPED_TRACE(step.Shown);
        ASSERT_NO_FATAL_FAILURE(walkDemoStep(session, step, "Quit"));
    }
    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, DemoLeadsToTheTaskDialogsFromItsSecondMenu)
{
    CPtySession session;
    startShell(session, torvaneCommand({"demo"}));
    ASSERT_TRUE(session.WaitForText("More dialogs")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnd + "\x1b[A" + KeyEnter);  // the entry above Quit
    // The longer text is needed: "More dialogs" alone is already on the screen as an entry of the
    // first menu.
    ASSERT_TRUE(session.WaitForText("More dialogs (Esc: back)")) << session.Screen().Dump();
    // Two of the messages are worth working out. "Dear reader," has 12 characters, the line break
    // is one and "Hi" adds 2, which gives 15 on 2 lines. Ctrl-C ends the command with the
    // interrupt signal, number 2, and by the shell's convention 128 + 2 gives status 130.
    const CDemoStep steps[] = {
        {KeyEnter, "About you", false, "Ada\tParis\x04", "Hello, Ada from Paris, who likes Pear."},
        {KeyDown + KeyEnter, "Back to the menu", false, "\r", nullptr},
        {KeyDown + KeyEnter, "Dear reader,", false, "Hi\x04", "You wrote 15 characters on 2 lines."},
        {KeyDown + KeyEnter, "step 1 of 10", false, "\x03", "The command ended with status 130."},
        {KeyDown + KeyEnter, "Fruit and where it comes from", false, KeyDown + KeyEnter, "You chose Banana."},
        {KeyDown + KeyEnter, "Enter: open/choose", false, KeyEscape, "You cancelled the file picker."},
    };
    ASSERT_TRUE(session.WaitForKeyRead());
    for (const CDemoStep& step : steps) {
        SCOPED_TRACE(step.Shown);
        ASSERT_NO_FATAL_FAILURE(walkDemoStep(session, step, "More dialogs (Esc: back)"));
    }
    session.Type(KeyEscape);
    ASSERT_TRUE(session.WaitForText("Quit")) << "Esc goes back to the first menu\n" << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // End is needed again because the first menu comes back on "More dialogs", the entry last
    // chosen.
    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, DemoEndsWithStatusOneWhenEscapeLeavesItsMenu)
{
    CPtySession session;
    startShell(session, torvaneCommand({"demo"}));
    ASSERT_TRUE(session.WaitForText("Quit")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

// ---- the shell's screen comes back ------------------------------------------

struct CAlternateScreenCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Shown;      // on the screen once the dialog waits for a key
    std::string CloseKeys;  // what ends the dialog
};

void PrintTo(const CAlternateScreenCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandAlternateScreen : public TorvaneCommand,
                                      public ::testing::WithParamInterface<CAlternateScreenCase> {
protected:
    // Prints two lines, as a script would before the dialog, then runs it.
    termios startAfterShellText(CPtySession& session, const std::vector<std::string>& extra,
        const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> arguments = extra;
        // The extra arguments go first because they are options of the program, which stand before
        // the command's name.
        arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
        // The viewer needs a file whose path exists only once the fixture is running, so it cannot
        // stand in the table of cases.
        if (GetParam().Arguments[0] == "view") {
            arguments.push_back(writeFile("text", "the viewed text\n"));
        }
        CHold hold;
        hold.Prelude = "printf 'earlier output\\nof the script\\n'";
        if (!environment.empty()) {
            // Just the first element is exported; the callers pass one variable or none.
            hold.Prelude += "; export " + environment[0];
        }
        // The result of a dialog goes to standard error. Left on the terminal, it would appear
        // below the script's two lines and spoil the comparison of the restored screen.
        hold.Redirections = " 2>/dev/null";
        hold.PrintedFirst = "of the script";
        return startHeld(session, arguments, hold);
    }
};

TEST_P(TorvaneCommandAlternateScreen, DialogDrawsThereAndTheShellsScreenComesBack)
{
    CPtySession session;
    const termios before = startAfterShellText(session, {});
    ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_TRUE(session.Screen().OnAlternateScreen());
    EXPECT_FALSE(session.Screen().Contains("earlier output")) << session.Screen().Dump();
    session.Type(GetParam().CloseKeys);
    EXPECT_EQ(finish(session, before), 0);
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    // The third row must be blank: the dialog leaves nothing behind below the text that was there
    // before it.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 3), "earlier output\nof the script\n\n") << session.Screen().Dump();
}

TEST_P(TorvaneCommandAlternateScreen, IsNotUsedWhenTurnedOff)
{
    // Two ways to turn it off, the option and the environment variable, one for each round. The
    // other half of the pair is empty, which is how the trace below picks the name to show.
    for (const auto& turnedOff : std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{"--no-alternate-screen"}, {}}, {{}, {"TORVANE_NO_ALTERNATE_SCREEN=1"}}}) {
        SCOPED_TRACE(turnedOff.first.empty() ? turnedOff.second[0] : turnedOff.first[0]);
        CPtySession session;
        const termios before = startAfterShellText(session, turnedOff.first, turnedOff.second);
        ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        EXPECT_FALSE(session.Screen().OnAlternateScreen());
        session.Type(GetParam().CloseKeys);
        EXPECT_EQ(finish(session, before), 0);
        // The final letter is left off the search so that it matches both entering (h) and leaving
        // (l) the alternate screen.
        EXPECT_EQ(session.Output().find("\x1b[?1049"), std::string::npos) << Printable(session.Output());
    }
}

// Each case closes its dialog with keys that give status 0, as both tests expect. Escape would not
// do: it ends the demo and the input with status 1.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandAlternateScreen,
    ::testing::Values(
        CAlternateScreenCase{"Menu", {"menu", "1", "The entry"}, "The entry", KeyEnter},
        CAlternateScreenCase{"View", {"view"}, "the viewed text", "q"},
        CAlternateScreenCase{"Pause", {"pause", "The message"}, "The message", "x"},
        CAlternateScreenCase{"Checklist", {"checklist", "1", "The entry"}, "The entry", KeyEnter},
        CAlternateScreenCase{"YesNo", {"yesno", "The question"}, "The question", "y"},
        CAlternateScreenCase{"Input", {"input", "The prompt"}, "The prompt", "x" + KeyEnter},
        CAlternateScreenCase{"Demo", {"demo"}, "Quit", KeyEnd + KeyEnter}),
    CaseName<CAlternateScreenCase>);

TEST_F(TorvaneCommand, AlternateScreenStaysOnWhenTheVariableIsZero)
{
    CPtySession session;
    // The value counts, not just the presence of the variable: 0 leaves the alternate screen on,
    // where 1 turns it off.
    startShell(session, torvaneCommand({"pause", "The message"}), {"TORVANE_NO_ALTERNATE_SCREEN=0"});
    ASSERT_TRUE(session.WaitForText("The message")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_TRUE(session.Screen().OnAlternateScreen());
    session.Type("x");
    EXPECT_EQ(finish(session), 0);
}

// ---- help -------------------------------------------------------------------

TEST_F(TorvaneCommand, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "Usage: torvane [PROGRAM OPTION]... COMMAND"},
        {{"menu", "--help"}, "Usage: torvane menu "},
        {{"view", "-h"}, "Usage: torvane view "},
        {{"input", "--help"}, "Usage: torvane input "},
        {{"pause", "--help"}, "Usage: torvane pause "},
        {{"demo", "--help"}, "Usage: torvane demo"},
        {{"--version"}, "torvane 0."},
    };
    for (const auto& example : cases) {
        CPtySession session;
        // With standard error discarded, whatever arrives on the terminal came through standard
        // output.
        startShell(session, torvaneCommand(example.first) + " 2>/dev/null");
        EXPECT_EQ(finish(session), 0) << example.second;
        // The comparison starts at the first byte, so no control sequence may come before the
        // text. Just the beginning is compared, which leaves the rest of the help and of the
        // version number free to change.
        EXPECT_EQ(session.Output().compare(0, example.second.size(), example.second), 0) << session.Output();
    }
}

} // namespace
} // namespace TorvaneTest
