// torvane table end to end on a pseudo-terminal: columns by display width,
// the header, moving and scrolling sideways, the chosen row as read, bad CSV.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Runs the table command through a shell inside a pseudo-terminal and checks what it draws, how it
// moves and what it hands back. Most tests write a CSV file, start the command, wait for an
// expected text, type keys, and then compare the exit status and the file "result". The result is
// written through descriptor 3, so the chosen row stays apart from the drawing. Keys are sent once
// the command is seen waiting for them, since output and input run asynchronously. The expected
// statuses are 0 for a chosen row, 1 for Escape, 2 for wrong usage and 3 for bad CSV.
const std::string KeyUp = "\x1b[A";
const std::string KeyHome = "\x1b[1~";
const std::string KeyPageUp = "\x1b[5~";

bool Highlighted(const CScreen& screen, int row, int column)
{
    return screen.ColorsAt(row, column) == CCellColors{0, 7};
}

// One header and four records, with a hard case in each: a line feed inside quotes, a comma inside
// quotes, a doubled quote in a record one field short, and characters that take three bytes but
// two columns. Tests rely on the order, for example gam"ma being row 3 of 4.
const std::string Sample = "name,size,note\n"
                           "alpha,10,\"two\nlines\"\n"
                           "beta,2000,\"a, b\"\n"
                           "\"gam\"\"ma\",3\n"
                           "\xe4\xb8\x80\xe4\xb8\x80,5,wide\n";

class TorvaneTable : public TorvaneCommand {
protected:
    // The options go after the word table, while --output-fd stands before it. A non-empty input
    // is a file name within the test's directory and becomes a shell redirection; left empty, no
    // redirection is added and the command keeps the standard input of the shell.
    void startTable(CPtySession& session, const std::vector<std::string>& options, const std::string& input = "") const
    {
        std::vector<std::string> arguments{"--output-fd", "3", "table"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const std::string feed = input.empty() ? "" : " <" + quotedPathOf(input);
        startShell(session,
            torvaneCommand(arguments) + feed + " 3>" + quotedPathOf("result") + " 2>" + quotedPathOf("problems"));
    }
};

TEST_F(TorvaneTable, AlignsTheColumnsByDisplayWidthUnderAFixedHeader)
{
    CPtyOptions options;
    options.Columns = 40;
    options.Rows = 10;
    CPtySession session(options);
    writeFile("sample.csv", Sample);
    startTable(session, {"--header", "--file", pathOf("sample.csv")});
    ASSERT_TRUE(session.WaitForText("row 1 of 4")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The first column is 6 wide because of gam"ma, so after the margin of 2 and a gap of 2 the
    // sizes start at column 10. The two wide characters fill 4 columns and get 4 spaces to reach
    // it. The line feed in the first note is shown as ^J, which keeps the record on one screen row
    // and makes the note 10 wide.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 6),
        "  name    size  note\n"
        "  ------  ----  ----------\n"
        "  alpha   10    two^Jlines\n"
        "  beta    2000  a, b\n"
        "  gam\"ma  3\n"
        "  \xe4\xb8\x80\xe4\xb8\x80    5     wide\n")
        << session.Screen().Dump();
    EXPECT_TRUE(Highlighted(session.Screen(), 2, 2)) << "the first row selected";
    // The notes fill columns 16 to 25, so column 26 shows that the highlight goes on past the
    // text.
    EXPECT_TRUE(Highlighted(session.Screen(), 2, 26));
    session.Type(KeyDown);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return Highlighted(screen, 3, 2); }))
        << session.Screen().Dump();
    session.Type(KeyRight);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(0) == "  size  note"; }))
        << "sideways by a column, the header with it\n" << session.Screen().Dump();
    // Scrolling sideways must change the view alone: the name column is off the screen here, yet
    // the result has it, along with the quotes from the file.
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "beta,2000,\"a, b\"\n") << "the row as it was read";
}

struct CTableKeysCase {
    const char* Name;
    std::string Keys;
    std::string Result;
};

// GoogleTest finds this by the argument's type and prints the name for a failed case instead of
// the bytes of the struct.
void PrintTo(const CTableKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneTableKeys : public TorvaneTable, public ::testing::WithParamInterface<CTableKeysCase> {};

TEST_P(TorvaneTableKeys, MoveAsTheMenuDoes)
{
    CPtyOptions options;
    options.Rows = 8;  // rows 0 to 6 hold five rows of the table
    CPtySession session(options);
    std::string rows;
    for (int i = 1; i <= 30; ++i) {
        rows += "r" + std::to_string(i) + "\n";
    }
    writeFile("rows.csv", rows);
    startTable(session, {}, "rows.csv");
    // The total is left out of the text, because the number of rows read so far may still be open
    // at this point.
    ASSERT_TRUE(session.WaitForText("row 1 of")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(GetParam().Keys + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), GetParam().Result);
}

// A page is 7 rows here: Page Down goes from r1 to r8, and twice down and once up is 1 + 7 + 7 - 7
// = 8. Single steps go round at both ends, but a page stops there: from r29, Page Down gives r30
// and not a row from the top.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneTableKeys,
    ::testing::Values(CTableKeysCase{"Enter", "", "r1\n"}, CTableKeysCase{"Down", KeyDown + KeyDown, "r3\n"},
        CTableKeysCase{"UpGoesRoundToTheLast", KeyUp, "r30\n"},
        CTableKeysCase{"PageDownByTheRowsShown", KeyPageDown, "r8\n"},
        CTableKeysCase{"PageUpBack", KeyPageDown + KeyPageDown + KeyPageUp, "r8\n"},
        CTableKeysCase{"EndReadsToTheLast", KeyEnd, "r30\n"},
        CTableKeysCase{"DownGoesRoundToTheFirst", KeyEnd + KeyDown, "r1\n"},
        CTableKeysCase{"PageDownStopsAtTheLast", KeyEnd + KeyUp + KeyPageDown, "r30\n"},
        CTableKeysCase{"Home", KeyEnd + KeyHome, "r1\n"}),
    CaseName<CTableKeysCase>);

TEST_F(TorvaneTable, ReadsStandardInputAsTheScreenNeedsIt)
{
    CPtyOptions options;
    options.Rows = 8;
    CPtySession session(options);
    // A producer that writes the first rows, then pauses: the table shows
    // them without waiting for the end (">=" says more may come).
    startShell(session, "{ printf 'a,1\\nb,2\\n'; sleep 5; } | " + torvaneCommand({"--output-fd", "3", "table"}) + " 3>"
            + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("row 1 of >= 2")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 2), "  a  1\n  b  2\n");
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "b,2\n");
}

TEST_F(TorvaneTable, RowsFromAProducerThatPausesShowWithoutAKey)
{
    CPtyOptions options;
    options.Rows = 8;
    CPtySession session(options);
    // The fifo has to exist before the shell starts, or cat would fail to open it and the producer
    // would end early.
    ASSERT_EQ(mkfifo(pathOf("more").c_str(), 0600), 0);
    // The producer writes a row, then what the test writes into the fifo,
    // and its pipe stays open until the test closes the fifo.
    startShell(session, "{ printf 'a,1\\n'; cat " + quotedPathOf("more") + "; } | "
            + torvaneCommand({"--output-fd", "3", "table"}) + " 3>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("row 1 of >= 1")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    {
        std::ofstream more(pathOf("more"), std::ios::binary);  // opens once cat has it open
        // The flush is needed because the stream stays open during the wait below; a row still in
        // its buffer would not reach cat.
        more << "b,2\n" << std::flush;
        EXPECT_TRUE(session.WaitForText("row 1 of >= 2")) << session.Screen().Dump();
        EXPECT_EQ(ScreenRows(session.Screen(), 0, 2), "  a  1\n  b  2\n");
    }
    // The block above has closed the fifo by now, so cat sees the end of its input and the
    // pipeline can finish.
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "b,2\n");
}

TEST_F(TorvaneTable, TabSeparatedValuesAndNamedColumns)
{
    CPtyOptions options;
    options.Columns = 30;
    options.Rows = 8;
    CPtySession session(options);
    writeFile("t.tsv", "1\ttwo, three\n");
    // The separator is passed as a backslash and a t, which the command itself has to read as a
    // tab. With it the comma in "two, three" is plain data. The file has no header record, so the
    // names come from --columns.
    startTable(session, {"--separator", "\\t", "--columns", "id,text"}, "t.tsv");
    ASSERT_TRUE(session.WaitForText("two, three")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 3), "  id  text\n  --  ----------\n  1   two, three\n")
        << session.Screen().Dump();
    session.Type(KeyEscape);
    // Escape cancels: the status is 1 and the file the shell created for the result stays empty.
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneTable, SlashFiltersTheRowsWithTheMatcherAndEscapeShowsThemAllAgain)
{
    CPtyOptions options;
    options.Columns = 50;
    options.Rows = 10;
    CPtySession session(options);
    writeFile("sample.csv", Sample);
    startTable(session, {"--header", "--file", pathOf("sample.csv")});
    ASSERT_TRUE(session.WaitForText("row 1 of 4")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("/gam");
    // The filter text is on the last of the 10 rows, below the table.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(9) == "  /gam"; }))
        << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 2, 2), "  gam\"ma  3\n\n") << "only the matching row\n"
                                                                        << session.Screen().Dump();
    EXPECT_TRUE(Highlighted(session.Screen(), 2, 2));
    // The first Escape ends the filter but not the table, and the selection stays on the record,
    // now under its old number 3.
    session.Type(KeyEscape);
    ASSERT_TRUE(session.WaitForText("row 3 of 4")) << "every row again, the match still selected\n"
                                                   << session.Screen().Dump();
    session.Type("/wide" + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "\xe4\xb8\x80\xe4\xb8\x80,5,wide\n") << "Enter chooses the selected match";
}

TEST_F(TorvaneTable, AnUnclosedQuoteIsAFileErrorWithItsLine)
{
    CPtySession session;
    writeFile("bad.csv", "a,b\nc,\"d\ne\n");
    startTable(session, {"--file", pathOf("bad.csv")});
    EXPECT_EQ(finish(session), 3);
    EXPECT_EQ(readFile("problems"), "torvane table: line 2: a quoted field is not closed\n");
}

TEST_F(TorvaneTable, AMillionRowsShowAtOnceAndEndReachesTheLast)
{
    CPtySession session;
    std::string rows;
    // The rows come to 17,777,792 bytes, so the string is not reallocated while it grows.
    rows.reserve(20000000);
    for (int i = 1; i <= 1000000; ++i) {
        rows += std::to_string(i) + ",row " + std::to_string(i) + "\n";
    }
    writeFile("big.csv", rows);
    startTable(session, {"--file", pathOf("big.csv")});
    ASSERT_TRUE(session.WaitForText("row 1 of >=")) << "the first screen before the whole file is read\n"
                                                    << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnd);
    // End has to read the rest of the file before the total is exact, hence the longer limit.
    ASSERT_TRUE(session.WaitForText("row 1000000 of 1000000", std::chrono::seconds(60))) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "1000000,row 1000000\n");
}

TEST_F(TorvaneTable, WithoutInputItIsAUsageError)
{
    CPtySession session;
    // Neither --file nor a redirection is given, so the standard input is no source of CSV.
    startTable(session, {});
    EXPECT_EQ(finish(session), 2);
    EXPECT_NE(readFile("problems").find("give --file FILE, or pipe the CSV in"), std::string::npos);
}

} // namespace
} // namespace TorvaneTest
