// `torvane input --history FILE`, end to end on a pseudo-terminal: Up, Down
// and Ctrl-R over the lines of the file as the screen shows them, the line
// taken added to the file, two runs sharing one file, the size cap, and a
// crash while the file is rewritten leaving the old file whole; and
// `input --timeout`.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

const std::string KeyUp = "\x1b[A";
const std::string KeyCtrlR = "\x12";

class TorvaneInputHistory : public TorvaneCommand {
protected:
    // input with the history file "history", its result sent to "result".
    void startInput(CPtySession& session, const std::vector<std::string>& options, const std::string& result = "result")
    {
        std::vector<std::string> arguments{"input", "--history", pathOf("history")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("Line:");
        startShell(session, torvaneCommand(arguments) + " 2>" + quotedPathOf(result));
        ASSERT_TRUE(session.WaitForText("Line:")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
    }

    static bool fieldShows(CPtySession& session, const std::string& field)
    {
        return session.WaitFor([&field](const CScreen& screen) { return screen.TrimmedRow(3) == field; });
    }
};

struct CHistoryKeysCase {
    const char* Name;
    std::string Keys;
    std::string Field;      // the field's row, trimmed, after the keys
    std::string Below;      // the row below it
    std::string Result;
};

void PrintTo(const CHistoryKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneInputHistoryKeys : public TorvaneInputHistory, public ::testing::WithParamInterface<CHistoryKeysCase> {};

TEST_P(TorvaneInputHistoryKeys, WalkAndSearchAsTheScreenShows)
{
    writeFile("history", "make test\ngit commit\nmake install\n");
    CPtySession session;
    startInput(session, {});
    const CHistoryKeysCase& example = GetParam();
    session.Type(example.Keys);
    ASSERT_TRUE(session.WaitFor([&example](const CScreen& screen) {
        return screen.TrimmedRow(3) == example.Field && screen.TrimmedRow(4) == example.Below;
    })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable(example.Result + "\n"));
    EXPECT_EQ(readFile("history"), "make test\ngit commit\nmake install\n"
        + (example.Result == "make install" || example.Result.empty() ? std::string() : example.Result + "\n"))
        << "added unless it repeats the newest line";
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneInputHistoryKeys,
    ::testing::Values(
        CHistoryKeysCase{"UpShowsTheNewest", KeyUp, "  make install", "", "make install"},
        CHistoryKeysCase{"UpUpThenEdit", KeyUp + KeyUp + " -a", "  git commit -a", "", "git commit -a"},
        CHistoryKeysCase{"DownBackToTheTypedLine", "ls" + KeyUp + KeyUp + KeyDown + KeyDown, "  ls", "", "ls"},
        CHistoryKeysCase{"CtrlRShowsTheQuery", KeyCtrlR + "com", "  git commit", "  search: com", "git commit"},
        CHistoryKeysCase{"CtrlRAgainLooksFurtherBack", KeyCtrlR + "make" + KeyCtrlR, "  make test", "  search: make",
            "make test"},
        CHistoryKeysCase{"CtrlRFails", KeyCtrlR + "zzz", "", "  failed search: zzz", ""},
        CHistoryKeysCase{"CtrlRThenAKeyKeepsTheLine", KeyCtrlR + "inst\x05" + "!", "  make install!", "",
            "make install!"}),
    CaseName<CHistoryKeysCase>);

TEST_F(TorvaneInputHistory, AMissingFileStartsEmptyAndIsCreatedWithTheLine)
{
    CPtySession session;
    startInput(session, {});
    session.Type(KeyUp + "first");
    ASSERT_TRUE(fieldShows(session, "  first")) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("history"), "first\n");
}

TEST_F(TorvaneInputHistory, TwoRunsSharingTheFileKeepBothLines)
{
    writeFile("history", "old\n");
    CPtySession first;
    CPtySession second;
    startInput(first, {}, "first-result");
    startInput(second, {}, "second-result");
    // Both read the file before either adds to it; each adds to what is there then.
    first.Type("alpha" + KeyEnter);
    EXPECT_EQ(finish(first), 0);
    second.Type("beta" + KeyEnter);
    EXPECT_EQ(finish(second), 0);
    EXPECT_EQ(readFile("history"), "old\nalpha\nbeta\n");

    CPtySession third;
    startInput(third, {}, "third-result");
    third.Type(KeyUp + KeyUp);
    ASSERT_TRUE(fieldShows(third, "  alpha")) << third.Screen().Dump();
    third.Type(KeyEnter);
    EXPECT_EQ(finish(third), 0);
    EXPECT_EQ(readFile("history"), "old\nalpha\nbeta\nalpha\n");
}

TEST_F(TorvaneInputHistory, TheFileKeepsTheLastLinesOfItsSize)
{
    writeFile("history", "one\ntwo\nthree\n");
    CPtySession session;
    startInput(session, {"--history-size", "2"});
    session.Type(KeyUp + KeyUp + KeyUp);
    ASSERT_TRUE(fieldShows(session, "  two")) << "only the last two lines are read: " << session.Screen().Dump();
    session.Type("\x15" "four" + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("history"), "three\nfour\n");
}

TEST_F(TorvaneInputHistory, ACrashWhileTheFileIsRewrittenLeavesTheOldFileWhole)
{
    // A file larger than the process may write: the rewrite dies of SIGXFSZ
    // halfway, as a crash or a full disk would stop it.
    std::string lines;
    for (int i = 0; i < 400; ++i) {
        lines += "line number " + std::to_string(i) + " of the history\n";
    }
    writeFile("history", lines);
    CPtySession session;
    startShell(session, "ulimit -f 8; " + torvaneCommand({"input", "--history", pathOf("history"), "Line:"}) + " 2>"
            + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Line:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("new" + KeyEnter);
    EXPECT_NE(finish(session), 0) << "the write went past the limit";
    EXPECT_EQ(readFile("history"), lines) << "the old file, every byte of it";
}

TEST_F(TorvaneInputHistory, AHistoryThatCannotBeReadIsAFileError)
{
    ASSERT_EQ(mkdir(pathOf("history").c_str(), 0700), 0);
    CPtySession session;
    startShell(session, torvaneCommand({"input", "--history", pathOf("history"), "Line:"}) + " 2>"
            + quotedPathOf("result"));
    EXPECT_EQ(finish(session), 3);
    EXPECT_NE(readFile("result").find("cannot read"), std::string::npos) << readFile("result");
}

TEST_F(TorvaneInputHistory, TimeoutEndsWithStatusOneAndNoLine)
{
    CPtySession session;
    startShell(session, torvaneCommand({"input", "--timeout", "0.1", "Line:"}) + " 2>" + quotedPathOf("result"));
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneInputHistory, TimeoutWithoutATerminalEndsTheRead)
{
    CPtySession session;
    // A FIFO that the shell holds open for writing: no byte and no end ever come.
    const std::string fifo = quotedPathOf("fifo");
    startShell(session, "mkfifo " + fifo + " && exec 3<>" + fifo + " && setsid -w "
            + torvaneLine({"input", "--timeout", "0.1", "P"}) + " <" + fifo + " 2>" + quotedPathOf("result")
            + "; echo status $?");
    ASSERT_TRUE(session.WaitForText("status 1")) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), "");
}

} // namespace
} // namespace TorvaneTest
