// torvane filter end to end: the dialog on a pseudo-terminal read back through
// libvterm (the count, the highlight, typing and deleting, marks, lines that
// arrive while it is shown, a resize, Esc), and --filter without a screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Covers the command in its two forms. In the dialog tests a shell on a pseudo-terminal runs it,
// and each step types something and then waits for the screen that must follow, because the next
// key or click relies on that state. In the --filter tests it runs through the system shell with
// its streams redirected to files. Either way the result is compared byte for byte with the input
// lines, since what is shown (cut, decoded, without CR) differs from what is written. Rows and
// columns of the screen count from 0, those in mouse reports from 1.
const std::string KeyUp = "\x1b[A";
const std::string KeyBackspace = "\x7f";
const std::string KeyTab = "\t";
const std::string KeyShiftTab = "\x1b[Z";
// Written as two literals because a hexadecimal escape takes every hex digit that follows, and the
// "a" would become part of the number.
const std::string KeyAltA = "\x1b" "a";
const std::string KeyHome = "\x1b[H";

// The terminal's palette index for the color that matched characters are drawn in.
constexpr int Green = 2;

class TorvaneFilter : public TorvaneCommand {
protected:
    // The dialog with lines from the file "lines" and its result in "result".
    void startFilter(CPtySession& session, const std::string& lines, std::vector<std::string> arguments = {}) const
    {
        writeFile("lines", lines);
        // Put in front, so that a test's own options come after the subcommand.
        arguments.insert(arguments.begin(), {"--output-fd", "3", "filter", "--items", pathOf("lines")});
        startShell(session, torvaneCommand(arguments) + " 3>" + quotedPathOf("result"));
    }

    // --filter through sh: the exit status; what it wrote in `output`.
    int runFilter(const std::string& lines, const std::vector<std::string>& arguments, std::string& output) const
    {
        writeFile("lines", lines);
        // Here the lines arrive on standard input, and the two output streams go to separate files
        // so that a test can tell which one got the result.
        const std::string command = torvaneLine(arguments) + " < " + quotedPathOf("lines") + " > " +
                                    quotedPathOf("output") + " 2>" + quotedPathOf("errors");
        const int status = std::system(command.c_str());
        output = readFile("output");
        // std::system gives a wait status, from which the exit code still has to be taken.
        return WEXITSTATUS(status);
    }

    // A list row: its text from column 2 on (columns 0 and 1 hold the mark).
    static bool rowIs(const CScreen& screen, int row, const std::string& text)
    {
        const std::string shown = screen.TrimmedRow(row);
        // An empty text asks for a wholly blank row, mark columns included. The size is checked
        // first because compare throws when its start lies past the end of the string.
        return text.empty() ? shown.empty() : shown.size() >= 2 && shown.compare(2, std::string::npos, text) == 0;
    }
    static bool rowEndsWith(const CScreen& screen, int row, const std::string& text)
    {
        const std::string shown = screen.TrimmedRow(row);
        // The size check comes first because the subtraction is unsigned and would wrap round on a
        // shorter row.
        return shown.size() >= text.size() && shown.compare(shown.size() - text.size(), text.size(), text) == 0;
    }
};

// ---- The dialog ----------------------------------------------------------------------

TEST_F(TorvaneFilter, CountsHighlightsAndNarrowsAsTheQueryIsTypedAndDeleted)
{
    CPtySession session;
    startFilter(session, "src/main.c\nsrc/domain.c\nREADME\n");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "3/3") && rowIs(s, 3, "README"); }))
        << session.Screen().Dump();
    session.Type("main");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        // "domain" contains "main", so two of the three lines stay and the third row must have
        // been cleared.
        return s.Text(0, 0, 7) == "> main " && rowEndsWith(s, 0, "2/3") && rowIs(s, 1, "src/main.c") && rowIs(s, 2, "src/domain.c") && rowIs(s, 3, "");
    })) << session.Screen().Dump();
    const CScreen& screen = session.Screen();
    // "main" after the slash is green, the rest of the row is not; the best match is selected.
    for (int column = 2; column < 12; ++column) {
        // Two mark columns and the four characters of "src/" put "main" in columns 6 to 9.
        const bool matched = column >= 6 && column < 10;
        EXPECT_EQ(screen.ColorsAt(1, column).Foreground == Green, matched) << "column " << column;
    }
    // The highlight leaves out the mark columns and runs on past the text, which ends at column
    // 11.
    EXPECT_EQ(screen.NegativeImageRow(1).substr(0, 14), "..xxxxxxxxxxxx");
    EXPECT_EQ(screen.NegativeImageRow(2).substr(0, 14), "..............");
    // Four deletions empty the query before zzz is typed; keys left over from "main" would change
    // the later counts.
    session.Type(KeyBackspace + KeyBackspace + KeyBackspace + KeyBackspace + "zzz");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "0/3") && rowIs(s, 1, "no match"); }))
        << session.Screen().Dump();
    session.Type(KeyBackspace + KeyBackspace + KeyBackspace);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "3/3"); })) << session.Screen().Dump();
    // Only src/domain.c has these letters in this order, so Enter needs no move first.
    session.Type("dom" + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "src/domain.c\n");
}

TEST_F(TorvaneFilter, EnterWritesTheLineAsReadAndHomeEndMoveTheSelection)
{
    CPtySession session;
    startFilter(session, "one\r\ntwo\xff\r\nthree\r\n");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowIs(s, 2, "two\xef\xbf\xbd"); }))
        << "the CR is not shown, the ill-formed byte is U+FFFD\n" << session.Screen().Dump();
    // Two steps down, back to the first, one down: the second line is selected, on screen row 2.
    // If Home did nothing, it would be the third.
    session.Type(KeyDown + KeyDown + KeyHome + KeyDown);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.NegativeImageAt(2, 2); })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // The CR and the ill-formed byte come back although neither was shown as such.
    EXPECT_EQ(readFile("result"), "two\xff\r\n");
}

// The mouse: the wheel moves the selection by three matches, a click on a
// match selects it, a click on the query puts its cursor there, and a double
// click chooses the match under it.
TEST_F(TorvaneFilter, TheWheelAndClicksSelectPlaceTheCursorAndChoose)
{
    CPtySession session;
    startFilter(session, "alpha\nbravo\ncharlie\ndelta\necho\nfoxtrot\n");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "6/6") && rowIs(s, 6, "foxtrot"); }))
        << session.Screen().Dump();
    // Three matches on from "alpha" on row 1 is "delta" on row 4.
    session.Type("\x1b[<65;8;3M");  // the wheel towards the user
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.NegativeImageAt(4, 2); })) << session.Screen().Dump();
    session.Type("\x1b[<0;6;3M\x1b[<0;6;3m");  // a click on "bravo"
    // Also checks that the row selected before has lost its highlight.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.NegativeImageAt(2, 2) && !s.NegativeImageAt(4, 2); }))
        << session.Screen().Dump();
    // Only one match lies above "bravo", so a move by three has to stop there.
    session.Type("\x1b[<64;8;3M");  // away, stopping at the first match
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.NegativeImageAt(1, 2); })) << session.Screen().Dump();
    session.Type("ha");
    // The prompt takes two columns and the query two more, which puts the cursor in column 4. Both
    // "alpha" and "charlie" match now.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.Text(0, 0, 5) == "> ha " && s.Cursor().Column == 4; }))
        << session.Screen().Dump();
    // Column 3 of the report is screen column 2, the first one after the prompt.
    session.Type("\x1b[<0;3;1M\x1b[<0;3;1m");  // before the "h"
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.Cursor().Column == 2; })) << session.Screen().Dump();
    session.Type("c");
    // The letter went in before the "h", where the click had put the cursor; at the end it would
    // have given "hac". With "cha" only "charlie" is left.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.Text(0, 0, 6) == "> cha " && rowIs(s, 1, "charlie"); }))
        << session.Screen().Dump();
    session.Type("\x1b[<0;20;1M\x1b[<0;20;1M");  // twice on the query: no match is chosen
    // Report row 2 is screen row 1, where the only match stands.
    session.Type("\x1b[<0;5;2M\x1b[<0;5;2m\x1b[<0;5;2M\x1b[<0;5;2m");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "charlie\n");
}

TEST_F(TorvaneFilter, MultiMarksWithTabKeepsMarksThroughQueriesAndWritesThemInInputOrder)
{
    CPtySession session;
    startFilter(session, "apple\nbanana\ncherry\navocado\n", {"--multi"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowIs(s, 4, "avocado"); })) << session.Screen().Dump();
    // Tab marks the selected line and moves on to the next.
    session.Type(KeyDown + KeyDown + KeyTab);  // cherry marked, the selection on avocado
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.Text(3, 0, 1) == "*" && s.NegativeImageAt(4, 2); }))
        << session.Screen().Dump();
    session.Type("av");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "1/4"); })) << session.Screen().Dump();
    // Tab has to come before the deletions, while avocado is the only match and therefore
    // selected.
    session.Type(KeyTab + KeyBackspace + KeyBackspace);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return rowEndsWith(s, 0, "4/4") && s.Text(3, 0, 1) == "*" && s.Text(4, 0, 1) == "*" && s.Text(1, 0, 1) == " ";
    })) << "marks survive the query's changes\n" << session.Screen().Dump();
    session.Type(KeyShiftTab);  // the selection is back on apple: marked, then up (it stays)
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return s.Text(1, 0, 1) == "*"; })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // The marks were made in the order cherry, avocado, apple; the result follows the input.
    EXPECT_EQ(readFile("result"), "apple\ncherry\navocado\n");
}

TEST_F(TorvaneFilter, AltAMarksEveryMatch)
{
    CPtySession session;
    startFilter(session, "ab\nb\nac\n", {"--multi"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowIs(s, 3, "ac"); })) << session.Screen().Dump();
    session.Type("a");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "2/3"); })) << session.Screen().Dump();
    // The marks go to the matches of the query alone, so "b" stays out of the result.
    session.Type(KeyAltA + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "ab\nac\n");
}

TEST_F(TorvaneFilter, ShowsLinesAsTheyArriveWithASignUntilTheInputEnds)
{
    const std::string fifo = pathOf("in");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CPtySession session;
    // Started before the FIFO is opened for writing, because that open blocks until there is a
    // reader.
    startShell(session, torvaneCommand({"--output-fd", "3", "filter"}) + " < " + ShellQuoted(fifo) + " 3>" +
                            quotedPathOf("result"));
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "alpha\n", 6), 6);
    // The plus sign stands for input that has not ended yet.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "1/1+") && rowIs(s, 1, "alpha"); }))
        << session.Screen().Dump();
    session.Type("b");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "0/1+"); })) << session.Screen().Dump();
    // "gam" has no line feed yet, so the total rises to two and not to three.
    ASSERT_EQ(write(writer, "beta\ngam", 8), 8);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "1/2+") && rowIs(s, 1, "beta"); }))
        << "the matches of the query are updated as lines arrive\n" << session.Screen().Dump();
    // Completes the line begun by the write before, so "gamma b" has to arrive as one line
    // although it was read in pieces.
    ASSERT_EQ(write(writer, "ma b\n", 5), 5);
    // Closes the only writing end, which is what gives the command its end of input.
    close(writer);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "2/3") && rowIs(s, 2, "gamma b"); }))
        << "no sign once the input has ended\n" << session.Screen().Dump();
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "gamma b\n");
}

TEST_F(TorvaneFilter, ResizeWhileFilteringDrawsForTheNewSize)
{
    CPtySession session;
    startFilter(session, "a very long line that will not fit into a narrow terminal at all\nshort\n");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowIs(s, 2, "short"); })) << session.Screen().Dump();
    session.Type("l");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "1/2"); })) << session.Screen().Dump();
    session.Resize(30, 8);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        // In 30 columns the count takes columns 26 to 28 and leaves the last one free. The line
        // gets 27 characters after the two mark columns, 24 of its own and three dots.
        return s.Row(0).size() == 30 && s.Text(0, 26, 3) == "1/2" && rowIs(s, 1, "a very long line that wi...");
    })) << session.Screen().Dump();
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneFilter, AMegabyteLineIsMatchedWholeAndCutOnTheScreen)
{
    // The word to find lies beyond the first 1048576 characters, far past what the screen shows,
    // so it is found only when the whole line is searched.
    const std::string longLine = std::string(1 << 20, 'x') + "needle";
    CPtySession session;
    startFilter(session, "short\n" + longLine + "\n");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "2/2"); })) << session.Screen().Dump();
    session.Type("needle");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        // 74 characters and three dots after the mark columns make 79.
        return rowEndsWith(s, 0, "1/2") && rowIs(s, 1, std::string(74, 'x') + "...") && rowIs(s, 2, "");
    })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), longLine + "\n");
}

TEST_F(TorvaneFilter, EmptyInputShowsNoMatchAndEscapeExitsOne)
{
    CPtySession session;
    startFilter(session, "");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowEndsWith(s, 0, "0/0") && rowIs(s, 1, "no match"); }))
        << session.Screen().Dump();
    session.Type(KeyEnter);  // nothing to choose: Enter does nothing
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

TEST_F(TorvaneFilter, CaptionPromptAndQueryOptions)
{
    CPtySession session;
    startFilter(session, "one\ntwo\nthree\n", {"--caption", "Pick", "--prompt", "? ", "--query", "t"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        // The caption moves the query line from row 0 to row 3, and the matches start on the row
        // below it. "two" and "three" contain the letter, and the first of them is selected.
        return s.TrimmedRow(1) == "    Pick" && s.Text(3, 0, 3) == "? t" && rowEndsWith(s, 3, "2/3") && rowIs(s, 4, "two");
    })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "two\n");
}

TEST_F(TorvaneFilter, SelectOneAndExitZeroDecideOnceTheInputHasEnded)
{
    {
        // No key is typed in either block; the command has to end by itself. Each session is
        // finished before the next one starts, as both use the same files.
        CPtySession session;
        startFilter(session, "one\ntwo\n", {"--query", "tw", "--select-1"});
        EXPECT_EQ(finish(session), 0);
        EXPECT_EQ(readFile("result"), "two\n");
    }
    {
        CPtySession session;
        startFilter(session, "one\ntwo\n", {"--query", "zz", "--exit-0"});
        EXPECT_EQ(finish(session), 1);
        // The shell empties the result file when it opens it, so the "two" of the first block
        // cannot be left over.
        EXPECT_EQ(readFile("result"), "");
    }
}

// ---- --filter ----------------------------------------------------------------------

TEST_F(TorvaneFilter, FilterWritesRankedMatchesWhereResultsGo)
{
    // The letters stand together in the second line, with one gap in the last and two in the
    // first, and the ranked result follows that order. "nothing" has no "a" and drops out.
    const std::string lines = "xaxbxc\nabc\nnothing\nab_c\r\n";
    std::string output;
    EXPECT_EQ(runFilter(lines, {"--stdout", "filter", "--filter", "abc"}, output), 0);
    EXPECT_EQ(output, "abc\nab_c\r\nxaxbxc\n") << "ranked, each line as read";
    EXPECT_EQ(runFilter(lines, {"--stdout", "filter", "--no-sort", "--filter", "abc"}, output), 0);
    EXPECT_EQ(output, "xaxbxc\nabc\nab_c\r\n");
    // Exact wants the letters side by side, which leaves out the two lines with gaps.
    EXPECT_EQ(runFilter(lines, {"--stdout", "filter", "--exact", "--filter", "abc"}, output), 0);
    EXPECT_EQ(output, "abc\n");
    EXPECT_EQ(runFilter(lines, {"--stdout", "filter", "--filter", "zzz"}, output), 1);
    EXPECT_EQ(output, "");
    // The caret ties the query to the beginning of the line.
    EXPECT_EQ(runFilter(lines, {"filter", "--filter", "^no"}, output), 0);
    EXPECT_EQ(output, "") << "without --stdout the result goes to standard error";
    EXPECT_EQ(readFile("errors"), "nothing\n");
    // The length is given because building the string from the literal alone would stop at the
    // first zero byte. With --read0 a line feed is part of an item, and the item written still
    // ends in a line feed.
    EXPECT_EQ(runFilter(std::string("one\0two\nlines\0", 15), {"--stdout", "filter", "--read0", "--filter", "tw"}, output), 0);
    EXPECT_EQ(output, "two\nlines\n");
}

TEST_F(TorvaneFilter, FilterProblems)
{
    std::string output;
    // The missing file is named by --items, so the empty standard input is no substitute and the
    // status is that of a file error.
    EXPECT_EQ(runFilter("", {"filter", "--items", pathOf("missing"), "--filter", "a"}, output), 3);
    // An operand the subcommand does not take is wrong usage, which has a status of its own.
    EXPECT_EQ(runFilter("", {"filter", "extra"}, output), 2);
}

} // namespace
} // namespace TorvaneTest
