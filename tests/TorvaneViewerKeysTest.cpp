// The viewer's keys as a less user presses them, end to end on a
// pseudo-terminal: each case starts `torvane view` on 100 numbered lines at
// 80 x 24 (21 text rows), types its keys, and reads the top text row and the
// footer through libvterm. Then the help screen, the number shown as it is
// typed, and the search prompt's history.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// The bytes a terminal sends for cursor up; the history test types them at the search prompt to go
// back to an older text.
const std::string KeyUp = "\x1b[A";

std::string numbered(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

std::string footerOf(int first)
{
    const int last = first + 20;
    return "lines " + std::to_string(first) + "-" + std::to_string(last) + " of 100 (" + std::to_string(last) + "%)";
}

// Holds the two steps the cases share: startView brings up page 1 and expectPage checks one move.
// Both use ASSERT in a void function, so a failure there leaves the helper while the test body
// runs on.
class TorvaneViewerKeys : public TorvaneCommand {
protected:
    void startView(CPtySession& session)
    {
        const std::string file = writeFile("text", numbered(100));
        startShell(session, torvaneCommand({"view", "--caption", "Text", file}), {"TORVANE_ESCAPE_DELAY_MS=30"});
        // The whole footer has to match, so all 100 lines are counted before any key is typed.
        ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == footerOf(1); }))
            << session.Screen().Dump();
        // Drawn text alone does not show that the viewer takes keys yet, so this second wait comes
        // before the first Type.
        ASSERT_TRUE(session.WaitForKeyRead());
    }

    // Types all the keys at once and waits for the page they end on; pages drawn in between are
    // passed over. Top row and footer must match on the same screen, and the footer in full, so a
    // message left behind it keeps the wait from ending.
    void expectPage(CPtySession& session, const std::string& keys, const std::string& top, const std::string& footer)
    {
        session.Type(keys);
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            return screen.TrimmedRow(2) == top && screen.TrimmedRow(23) == footer;
        })) << "after \"" << Printable(keys) << "\"\n"
            << session.Screen().Dump();
    }
};

// One row of the key table. Name has to be unique and made of letters, digits or underscores, as
// gtest demands of the names of parameterized tests.
struct CLessKeyCase {
    const char* Name;
    std::string Keys;
    int Top;  // the number of the line on the top text row after the keys
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the struct;
// without it a failure would print the struct's raw bytes.
void PrintTo(const CLessKeyCase& example, std::ostream* os)
{
    *os << example.Name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class TorvaneViewerLessKeys : public TorvaneViewerKeys, public ::testing::WithParamInterface<CLessKeyCase> {};

TEST_P(TorvaneViewerLessKeys, MoveThePageAsInLess)
{
    CPtySession session;
    startView(session);
    // One number gives both expectations, the top row and the footer, so a table row cannot
    // contradict itself.
    const int top = GetParam().Top;
    expectPage(session, GetParam().Keys, "line " + std::to_string(top), footerOf(top));
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneViewerLessKeys,
    ::testing::Values(
        CLessKeyCase{"j", "j", 2},
        CLessKeyCase{"e", "e", 2},
        CLessKeyCase{"Enter", "\r", 2},
        CLessKeyCase{"CtrlN", "\x0e", 2},
        CLessKeyCase{"CtrlE", "\x05", 2},
        CLessKeyCase{"k", "jjk", 2},
        CLessKeyCase{"y", "jjy", 2},
        CLessKeyCase{"CtrlP", "jj\x10", 2},
        CLessKeyCase{"CtrlY", "jj\x19", 2},
        CLessKeyCase{"f", "f", 21},
        CLessKeyCase{"z", "z", 21},
        CLessKeyCase{"CtrlF", "\x06", 21},
        CLessKeyCase{"CtrlV", "\x16", 21},
        CLessKeyCase{"b", "ffb", 21},
        CLessKeyCase{"w", "ffw", 21},
        CLessKeyCase{"CtrlB", "ff\x02", 21},
        CLessKeyCase{"AltV", "ff\x1bv", 21},
        CLessKeyCase{"d", "d", 11},
        CLessKeyCase{"CtrlD", "\x04", 11},
        CLessKeyCase{"u", "dddu", 21},
        CLessKeyCase{"CtrlU", "ddd\x15", 21},
        CLessKeyCase{"G", "G", 80},
        CLessKeyCase{"GreaterThan", ">", 80},
        CLessKeyCase{"g", "Gg", 1},
        CLessKeyCase{"LessThan", "G<", 1},
        CLessKeyCase{"NumberG", "50G", 50},
        CLessKeyCase{"Numberg", "7g", 7},
        CLessKeyCase{"NumberPercent", "50%", 51},
        CLessKeyCase{"NumberPastTheEnd", "900g", 80},
        CLessKeyCase{"NumberJ", "5j", 6},
        CLessKeyCase{"NumberK", "9j4k", 6},
        CLessKeyCase{"NumberF", "3f", 4},
        CLessKeyCase{"NumberDown", "3\x1b[B", 4},
        CLessKeyCase{"NumberD", "4d", 5},
        CLessKeyCase{"MarkAndReturn", "jjmaG'a", 3},
        CLessKeyCase{"AMarkNeverSetGoesNowhere", "jj'b", 3},
        CLessKeyCase{"ANonLetterDropsTheMark", "jjm1G'1", 80}),
    CaseName<CLessKeyCase>);

TEST_F(TorvaneViewerKeys, TheNumberShowsAsItIsTypedAndEqualsSaysWhereThePageIsAndEnds)
{
    CPtySession session;
    startView(session);
    expectPage(session, "12", "line 1", footerOf(1) + "  :12");
    expectPage(session, "j", "line 13", footerOf(13));
    // Lines 1-9 take 7 bytes each, 10-99 8 and 100 9: the page ends after line 33.
    expectPage(session, "=", "line 13", footerOf(13) + "  Text: " + footerOf(13) + ", byte 255 of 792");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerKeys, HShowsEveryKeyUntilAKeyGoesBack)
{
    CPtySession session;
    startView(session);
    session.Type("jh");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(0) == "  Keys of the viewer (any key goes back)"
            && screen.Text(2, 2, 1) == "j"
            && screen.TrimmedRow(13) == "  =                                the file, the lines shown, the byte offset"
            && screen.TrimmedRow(16) == "  -S                               long lines cut, wrapped"
            && screen.TrimmedRow(22) == "  q Esc                            close";
    })) << session.Screen().Dump();
    // The key that closes the help is typed only once the help itself is waiting for one.
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    // Caption, top row and footer are all checked, because the help had covered the whole screen,
    // row 0 included.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(0) == "    Text" && screen.TrimmedRow(2) == "line 2" && screen.TrimmedRow(23) == footerOf(2);
    })) << "the page as it was\n" << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerKeys, TheSearchPromptKeepsTheTextsSearchedBefore)
{
    CPtySession session;
    startView(session);
    expectPage(session, "/line 30\r", "line 30", footerOf(30));
    expectPage(session, "g/line 5\r", "line 5", footerOf(5));
    session.Type("g/" + KeyUp + KeyUp);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == "/line 30"; }))
        << session.Screen().Dump();
    expectPage(session, "\r", "line 30", footerOf(30));
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

// ---- Regular expressions, smart case, Ctrl-R --------------------------------------

struct CPatternSearchCase {
    const char* Name;
    std::string Keys;    // after "/"
    std::string Top;     // the top text row after Enter
    std::string Footer;  // the footer row, trimmed
};

// Names the case in gtest's messages by its Name alone, as for CLessKeyCase.
void PrintTo(const CPatternSearchCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneViewerPatterns : public TorvaneViewerKeys, public ::testing::WithParamInterface<CPatternSearchCase> {};

// Opens the viewer itself instead of calling startView, whose text and footer are those of 100
// lines. This text has 64, with the lines to be found at 31 to 34, early enough that each can
// stand on top of a full page.
TEST_P(TorvaneViewerPatterns, SearchAsLessUsersExpect)
{
    // 30 lines, "Error 1" and "error 2" (upper and lower case), "axb" and "a.b", 30 lines more.
    std::string text = numbered(30) + "Error 1\nerror 2\naxb\na.b\n" + numbered(30);
    const std::string file = writeFile("text", text);
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--caption", "Text", file}), {"TORVANE_ESCAPE_DELAY_MS=30"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "line 1"; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const CPatternSearchCase& example = GetParam();
    session.Type("/" + example.Keys + "\r");
    ASSERT_TRUE(session.WaitFor([&example](const CScreen& screen) {
        return screen.TrimmedRow(2) == example.Top && screen.TrimmedRow(23) == example.Footer;
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneViewerPatterns,
    ::testing::Values(
        CPatternSearchCase{"LowerCaseIgnoresCase", "error", "Error 1", "lines 31-51 of 64 (79%)"},
        CPatternSearchCase{"UpperCaseCounts", "ERROR", "line 1", "lines 1-21 of 64 (32%)  not found: ERROR"},
        CPatternSearchCase{"ARegularExpression", "^line 2.$", "line 20", "lines 20-40 of 64 (62%)"},
        CPatternSearchCase{"AnchorsHold", "^rror", "line 1", "lines 1-21 of 64 (32%)  not found: ^rror"},
        CPatternSearchCase{"TheDotOfAnExpression", "a.b", "axb", "lines 33-53 of 64 (82%)"},
        CPatternSearchCase{"CtrlRMakesItLiteral", "\x12" "a.b", "a.b", "lines 34-54 of 64 (84%)"},
        CPatternSearchCase{"ABadExpression", "(x", "line 1",
            "lines 1-21 of 64 (32%)  no such regular expression: (x (missing closing paren..."}),
    CaseName<CPatternSearchCase>);

TEST_F(TorvaneViewerKeys, AmpersandShowsOnlyTheLinesThatMatch)
{
    CPtySession session;
    startView(session);
    expectPage(session, "&^line 1[0-9]?$\r", "line 1", "lines 1-11 of 11 (100%)  &^line 1[0-9]?$");
    EXPECT_EQ(session.Screen().TrimmedRow(3), "line 10");
    // The eleventh and last of the lines shown: row 2 + 10.
    EXPECT_EQ(session.Screen().TrimmedRow(12), "line 19");
    EXPECT_EQ(session.Screen().TrimmedRow(13), "") << "nothing else";
    expectPage(session, "G", "line 1", "lines 1-11 of 11 (100%)  &^line 1[0-9]?$");
    // A search looks at the lines shown: "5" is on the seventh of them.
    session.Type("/5\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.NegativeImageRow(8).substr(0, 8) == "......x." && screen.TrimmedRow(2) == "line 1";
    })) << session.Screen().Dump();
    // An empty pattern shows every line again.
    expectPage(session, "&\r", "line 1", footerOf(1));
    // A pattern that does not compile hides nothing: the footer still counts all 100 lines.
    expectPage(session, "&(\r", "line 1", "lines 1-21 of 100 (21%)  no such regular expression: ( (missing closing paren...");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerKeys, DashNNumbersTheLines)
{
    CPtySession session;
    startView(session);
    expectPage(session, "-N", "  1 line 1", footerOf(1));
    EXPECT_EQ(session.Screen().TrimmedRow(22), " 21 line 21");
    expectPage(session, "50g", " 50 line 50", footerOf(50));
    expectPage(session, "-N", "line 50", footerOf(50));
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerKeys, DashITurnsSmartCaseOffAndOn)
{
    const std::string file = writeFile("text", numbered(30) + "Error 1\nerror 2\n" + numbered(30));
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--caption", "Text", file}), {"TORVANE_ESCAPE_DELAY_MS=30"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "line 1"; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    expectPage(session, "-i", "line 1", "lines 1-21 of 62 (33%)  searches match case");
    // Matching case, the search passes "Error 1" and stops one line lower. The footer has also
    // dropped the message of the option.
    expectPage(session, "/error\r", "error 2", "lines 32-52 of 62 (83%)");
    expectPage(session, "g-i", "line 1", "lines 1-21 of 62 (33%)  searches ignore case unless the text has capitals");
    expectPage(session, "n", "Error 1", "lines 31-51 of 62 (82%)");
    // No line here is longer than the screen, so only the message changes. An unknown option,
    // next, also leaves the page alone.
    expectPage(session, "-S", "Error 1", "lines 31-51 of 62 (82%)  long lines cut");
    expectPage(session, "-X", "Error 1", "lines 31-51 of 62 (82%)  no such option: -X");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

// Without --caption the top row shows the file's path and its place among the files.
TEST_F(TorvaneViewerKeys, SeveralFilesOneAtATimeWithColonNAndColonP)
{
    const std::string first = writeFile("first", "one\n");
    const std::string second = writeFile("second", "two\n");
    const std::string third = writeFile("third", "three\n");
    CPtySession session;
    startShell(session, torvaneCommand({"view", first, second, third}), {"TORVANE_ESCAPE_DELAY_MS=30"});
    // Returns the result instead of asserting, so that a failure is reported at the step that
    // called it.
    auto shows = [&session](const std::string& path, const std::string& place, const std::string& line) {
        return session.WaitFor([&](const CScreen& screen) {
            return screen.TrimmedRow(0) == "    " + path + " " + place && screen.TrimmedRow(2) == line;
        });
    };
    ASSERT_TRUE(shows(first, "(1/3)", "one")) << session.Screen().Dump();
    session.Type(":n");
    ASSERT_TRUE(shows(second, "(2/3)", "two")) << session.Screen().Dump();
    session.Type(":n");
    ASSERT_TRUE(shows(third, "(3/3)", "three")) << session.Screen().Dump();
    // Both commands go in one Type: from the third file :n stays and :p goes to the second. Had :n
    // gone round to the first, :p could not have ended on (2/3).
    session.Type(":n:p");
    ASSERT_TRUE(shows(second, "(2/3)", "two")) << "no file after the last: it stays, then back one\n"
                                                 << session.Screen().Dump();
    // The unknown :x moves nothing, the first :p reaches the first file and the second :p stays
    // there.
    session.Type(":x:p:p");
    ASSERT_TRUE(shows(first, "(1/3)", "one")) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

// The missing file does not stop the first from showing; it counts only when :n gets to it, and
// then the viewer ends by itself with status 3, without a q.
TEST_F(TorvaneViewerKeys, AFileOfSeveralThatCannotBeReadIsAFileError)
{
    const std::string first = writeFile("first", "one\n");
    CPtySession session;
    // Errors go to a file, so the message can be read after the exit and does not mix with the
    // screen.
    startShell(session, torvaneCommand({"view", first, pathOf("missing")}) + " 2>" + quotedPathOf("errors"),
        {"TORVANE_ESCAPE_DELAY_MS=30"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "one"; }))
        << session.Screen().Dump();
    session.Type(":n");
    EXPECT_EQ(finish(session), 3);
    EXPECT_NE(readFile("errors").find("cannot read"), std::string::npos) << readFile("errors");
}

TEST_F(TorvaneViewerKeys, FollowNameFollowsTheFileThroughARotation)
{
    const std::string log = writeFile("log", numbered(50));
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--follow-name", log}), {"TORVANE_ESCAPE_DELAY_MS=30"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(22) == "line 50"; }))
        << session.Screen().Dump();
    // The stream is a temporary, closed at the end of the statement, so the line is in the file
    // before the wait begins.
    std::ofstream(log, std::ios::app) << "appended\n";
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(22) == "appended"; }))
        << "lines added show as with --follow\n" << session.Screen().Dump();
    // Rotated as logrotate does: renamed away, and a new file under the name.
    ASSERT_EQ(std::rename(log.c_str(), pathOf("log.1").c_str()), 0);
    // Written to the old file under its new name; the check below allows only the two new lines,
    // so this one must not show.
    std::ofstream(pathOf("log.1"), std::ios::app) << "late in the old file\n";
    // Written in full under another name and then renamed, so the viewer never meets a
    // half-written log. Until that rename there is no file called log at all, and the viewer has
    // to live through the gap.
    writeFile("log.tmp", "new 1\nnew 2\n");
    ASSERT_EQ(std::rename(pathOf("log.tmp").c_str(), log.c_str()), 0);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(2) == "new 1" && screen.TrimmedRow(3) == "new 2" && screen.TrimmedRow(4).empty()
            && screen.TrimmedRow(23) == "lines 1-2 of 2 (100%)";
    })) << "the new file from its start, nothing of the old\n" << session.Screen().Dump();
    // Shows that the viewer now follows the new file and did not just load it once.
    std::ofstream(log, std::ios::app) << "new 3\n";
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(4) == "new 3"; }))
        << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerKeys, EveryMatchOfTheExpressionIsHighlightedAndCtrlRShowsOnThePrompt)
{
    const std::string file = writeFile("text", "cat and dog\nno pets\nDOG\n");
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--caption", "Text", file}), {"TORVANE_ESCAPE_DELAY_MS=30"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "cat and dog"; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("/\x12");
    // Waits for the changed prompt before going on, as the next Ctrl-R turns the same setting back
    // and would leave nothing to see.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == "literal /"; }))
        << session.Screen().Dump();
    // Back to an expression, or "cat|dog" would be looked for with its bar. The literal is split
    // because "c" would count as a hex digit of the escape.
    session.Type("\x12" "cat|dog\r");
    // In the strings "x" is a cell in negative image: cat at columns 0 to 2, dog at 8 to 10. DOG
    // lights up too, since the pattern has no capitals.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.NegativeImageRow(2).substr(0, 12) == "xxx.....xxx." && screen.NegativeImageRow(3).substr(0, 4) == "...."
            && screen.NegativeImageRow(4).substr(0, 4) == "xxx.";
    })) << "cat, dog and DOG in negative image\n" << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

} // namespace
} // namespace TorvaneTest
