// torvane file end to end on a pseudo-terminal, in a temporary tree: the
// listing (directories first, columns), moving in and out, dot-files,
// --dirs, odd names shown inert and written back as they are, entries that
// go away while shown, and 100,000 entries.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Runs the command from a shell on a pseudo-terminal against a small tree that is built anew for
// each test. A test starts it, waits until the listing is drawn, types keys or mouse reports, and
// then checks the exit status and the two files the shell redirected: the chosen path in "result"
// and the messages in "problems". Waiting comes before typing because keys and clicks act on the
// listing then shown. The statuses met here are 0 for a choice, 1 for Esc, 2 for wrong usage and 3
// for a directory that cannot be read.
const std::string KeyBackspace = "\x7f";
const std::string KeyUp = "\x1b[A";

class TorvaneFile : public TorvaneCommand {
protected:
    void SetUp() override
    {
        TorvaneCommand::SetUp();
        tree = pathOf("tree");
        mkdir(tree.c_str(), 0755);
        mkdir((tree + "/src").c_str(), 0755);
        mkdir((tree + "/docs").c_str(), 0755);
        // Six bytes, which the listing test looks for as the size.
        writeFile("tree/readme.txt", "hello\n");
        writeFile("tree/.profile", "x");
        writeFile("tree/src/main.c", "int main;\n");
        // This name and the next one cannot be shown as they are: one holds a line feed, the other
        // a byte that is never part of UTF-8.
        writeFile("tree/line\nfeed", "");
        writeFile("tree/bad\xff", "");
        symlink("/no/such/target", (tree + "/dangling").c_str());
    }

    void startFile(CPtySession& session, const std::vector<std::string>& options) const
    {
        // Descriptor 3 keeps the chosen path apart from the dialog, which is drawn on the
        // terminal. The options follow "file" in the order given, so a test puts the directory
        // last.
        std::vector<std::string> arguments{"--output-fd", "3", "file"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        startShell(session, torvaneCommand(arguments) + " 3>" + quotedPathOf("result") + " 2>" + quotedPathOf("problems"));
    }

    // Compares only the beginning, as the size and other columns follow the name; searching
    // backwards from position 0 can match nowhere else. It is static so that lambdas without
    // captures can call it.
    static bool rowIs(const CScreen& screen, int row, const std::string& start)
    {
        return screen.TrimmedRow(row).rfind(start, 0) == 0;
    }

    std::string tree;
};

TEST_F(TorvaneFile, ListsDirectoriesFirstAndShowsOddNamesInert)
{
    CPtySession session;
    startFile(session, {tree});
    ASSERT_TRUE(session.WaitForText("readme.txt")) << session.Screen().Dump();
    // The text can be on the screen while the rest of the frame is still being drawn.
    ASSERT_TRUE(session.WaitForFrame());
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(1), "    " + tree) << "the path is the caption";
    EXPECT_TRUE(rowIs(screen, 3, "  docs/")) << screen.Dump();
    EXPECT_TRUE(rowIs(screen, 4, "  src/"));
    EXPECT_TRUE(rowIs(screen, 5, "  bad\xef\xbf\xbd")) << "bytes that are no UTF-8 as U+FFFD";
    EXPECT_TRUE(rowIs(screen, 6, "  dangling@")) << screen.Dump();
    EXPECT_NE(screen.TrimmedRow(6).find("broken link"), std::string::npos);
    EXPECT_TRUE(rowIs(screen, 7, "  line^Jfeed")) << "a line feed in caret notation, on the entry's one row";
    EXPECT_TRUE(rowIs(screen, 8, "  readme.txt"));
    EXPECT_NE(screen.TrimmedRow(8).find(" 6  "), std::string::npos) << "its size";
    EXPECT_FALSE(screen.Contains(".profile")) << "dot-files hidden";
    // From docs/ four steps down lead over src/, the bad name and dangling to the name with the
    // line feed.
    session.Type(KeyDown + KeyDown + KeyDown + KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), tree + "/line\nfeed\n") << "the name written back as it is";
}

// The mouse: a double click on a directory opens it, on a file chooses it;
// the wheel stops at the ends instead of going round as Up does.
TEST_F(TorvaneFile, DoubleClicksOpenAndChooseAndTheWheelStopsAtTheEnds)
{
    CPtySession session;
    startFile(session, {tree});
    ASSERT_TRUE(session.WaitForText("readme.txt")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // In these reports 64 and 65 are the wheel's two directions, followed by column and row
    // counted from 1. The second moves three entries, from screen row 3 to row 6.
    session.Type("\x1b[<64;5;5M\x1b[<65;5;5M");  // away from the user at the first row, nothing; then towards
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.ColorsAt(6, 2).Background == 7; }))
        << "three rows on: dangling@\n" << session.Screen().Dump();
    // Row 4 of a report is screen row 3. The press on docs/ comes right before those on src/ and
    // must not be paired with them, or the wrong directory would open.
    session.Type("\x1b[<0;5;4M\x1b[<0;5;4m\x1b[<0;8;5M\x1b[<0;8;5m\x1b[<0;8;5M\x1b[<0;8;5m");  // docs/, then src/ twice
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return rowIs(screen, 3, "  main.c"); }))
        << session.Screen().Dump();
    // Inside src/ the only file stands on screen row 3, so the double click goes to report row 4.
    session.Type("\x1b[<0;5;4M\x1b[<0;5;4m\x1b[<0;5;4M\x1b[<0;5;4m");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), tree + "/src/main.c\n");
}

struct CFileKeysCase {
    const char* Name;
    std::vector<std::string> Options;
    std::string Keys;
    std::string Chosen;  // below the tree
};

void PrintTo(const CFileKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second one.
class TorvaneFileKeys : public TorvaneFile, public ::testing::WithParamInterface<CFileKeysCase> {};

TEST_P(TorvaneFileKeys, ChooseThePathTheKeysLeadTo)
{
    CPtySession session;
    std::vector<std::string> options = GetParam().Options;
    options.push_back(tree);
    startFile(session, options);
    // Waits for src/ because that entry is listed in each of the cases, while readme.txt is
    // missing with --dirs.
    ASSERT_TRUE(session.WaitForText("src/")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    session.Type(GetParam().Keys);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), tree + GetParam().Chosen + "\n");
}

// The keys are counted on the sorted listing: docs, src, then the files, with .profile ahead of
// them once dot-files show. So two steps down reach .profile with --all. With --dirs the list is
// ./, docs, src, and two steps reach src; Enter there opens it with ./ selected, and a second
// Enter chooses it.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneFileKeys,
    ::testing::Values(CFileKeysCase{"OpenADirectoryAndChooseInIt", {}, KeyDown + KeyEnter + KeyEnter, "/src/main.c"},
        CFileKeysCase{"LeftGoesBackToTheDirectoryLeft", {}, KeyDown + KeyEnter + KeyLeft + KeyEnd + KeyEnter,
            "/readme.txt"},
        CFileKeysCase{"BackspaceGoesUpWithTheEntrySelected", {}, KeyDown + KeyEnter + KeyBackspace + KeyEnter + KeyEnter,
            "/src/main.c"},
        CFileKeysCase{"DotShowsTheDotFiles", {}, "." + KeyEnd + KeyUp + KeyEnter, "/line\nfeed"},
        CFileKeysCase{"UpGoesRoundToTheLast", {}, KeyUp + KeyEnter, "/readme.txt"},
        CFileKeysCase{"DownGoesRoundToTheFirst", {}, KeyEnd + KeyDown + KeyDown + KeyEnter + KeyEnter, "/src/main.c"},
        CFileKeysCase{"AllShowsThemFromTheStart", {"--all"}, KeyDown + KeyDown + KeyEnter, "/.profile"},
        CFileKeysCase{"DirsSpaceChoosesTheSelected", {"--dirs"}, KeyDown + KeyDown + " ", "/src"},
        CFileKeysCase{"DirsEnterOnDotChoosesTheDirectoryShown", {"--dirs"}, KeyDown + KeyDown + KeyEnter + KeyEnter,
            "/src"}),
    CaseName<CFileKeysCase>);

TEST_F(TorvaneFile, SlashFiltersTheEntriesAndOpeningADirectoryClearsTheQuery)
{
    CPtySession session;
    startFile(session, {tree});
    ASSERT_TRUE(session.WaitForText("readme.txt")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    ASSERT_TRUE(session.TypeAndWaitForFrame("/src"));
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        // Both conditions are needed, since the query line alone does not show that the list has
        // been narrowed.
        return screen.TrimmedRow(23) == "  /src" && !screen.Contains("readme.txt");
    })) << session.Screen().Dump();
    EXPECT_TRUE(rowIs(session.Screen(), 3, "  src/"));
    ASSERT_TRUE(session.TypeAndWaitForFrame(KeyEnter));  // opens src: the query line closes
    // A query still in force would hide main.c, which has no "s" to match "src".
    ASSERT_TRUE(session.WaitForText("main.c")) << session.Screen().Dump();
    EXPECT_NE(session.Screen().TrimmedRow(23).find("Enter: open/choose"), std::string::npos);
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), tree + "/src/main.c\n");
}

TEST_F(TorvaneFile, DirsListsOnlyDirectories)
{
    CPtySession session;
    startFile(session, {"--dirs", tree});
    ASSERT_TRUE(session.WaitForText("src/")) << session.Screen().Dump();
    EXPECT_TRUE(rowIs(session.Screen(), 3, "  ./"));
    EXPECT_FALSE(session.Screen().Contains("readme.txt"));
    session.Type(KeyEscape);
    // Esc leaves with status 1 and writes no path.
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneFile, EntriesGoneWhileShownAreToldAndReadAgain)
{
    // With more rows readme.txt would be in view from the start, and its removal would no longer
    // come before the first look at it.
    CPtyOptions options;
    options.Rows = 8;  // three entries in view: docs, src, bad
    CPtySession session(options);
    startFile(session, {tree});
    ASSERT_TRUE(session.WaitForText("docs/")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // This works because docs is empty; it is also the entry selected at the start, so Enter goes
    // straight to it.
    ASSERT_EQ(rmdir((tree + "/docs").c_str()), 0);
    session.Type(KeyEnter);  // docs, gone since the listing was read
    ASSERT_TRUE(session.WaitForText("cannot open " + tree + "/docs: No such")) << session.Screen().Dump();
    ASSERT_EQ(std::remove((tree + "/readme.txt").c_str()), 0);
    session.Type(KeyEnd);  // readme.txt, looked at for the first time now
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("readme.txt") && screen.Contains("gone");
    })) << session.Screen().Dump();
    session.Type(KeyEnter);  // reads the directory again
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return !screen.Contains("readme.txt"); }))
        << session.Screen().Dump();
    EXPECT_FALSE(session.Screen().Contains("docs/"));
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
}

TEST_F(TorvaneFile, AHundredThousandEntriesShowAndEndReachesTheLast)
{
    const std::string big = pathOf("big");
    mkdir(big.c_str(), 0755);
    for (int i = 0; i < 100000; ++i) {
        char name[32];
        // Zero-padded to six digits so that the order of names is the order of numbers, which
        // makes f099999 the last entry.
        std::snprintf(name, sizeof name, "/f%06d", i);
        // The temporary creates an empty file and closes it at once, so descriptors do not pile up
        // over the loop.
        std::ofstream((big + name).c_str());
    }
    CPtySession session;
    startFile(session, {big});
    // Reading and sorting this many entries may take longer than the usual wait allows.
    ASSERT_TRUE(session.WaitForText("f000000", std::chrono::seconds(30))) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), big + "/f099999\n");
}

TEST_F(TorvaneFile, ADirectoryThatCannotBeReadIsAFileError)
{
    CPtySession session;
    startFile(session, {tree + "/no-such"});
    // No wait for a screen: the command is expected to end by itself.
    EXPECT_EQ(finish(session), 3);
    EXPECT_NE(readFile("problems").find("no-such"), std::string::npos) << readFile("problems");
}

TEST_F(TorvaneFile, AnOperandTooManyIsAUsageError)
{
    CPtySession session;
    // Here the option comes after the directory, which is refused and not read as an option.
    startFile(session, {tree, "--dirs"});
    EXPECT_EQ(finish(session), 2);
    EXPECT_NE(readFile("problems").find("options go before DIR"), std::string::npos) << readFile("problems");
}

} // namespace
} // namespace TorvaneTest
