// `torvane view` wraps long lines as less does, end to end on a pseudo-terminal
// read through libvterm: wrapped or cut (--chop, -S at run time), the keys
// that move by rows over a line many screens tall (past the 256 KiB cut),
// line numbers and -R colours on a line's further rows, and a resize that
// keeps the top row's text in view.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Lines "line 1" to "line 30" with line 3 a long one: 200 columns of "a",
// "b" and "c" (80, 80, 40): three rows at 80 columns.
std::string textWithALongLine()
{
    std::string text;
    for (int i = 1; i <= 30; ++i) {
        text += i == 3 ? std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c') : "line " + std::to_string(i);
        text += "\n";
    }
    return text;
}

class TorvaneViewerWrap : public TorvaneCommand {
protected:
    void startView(CPtySession& session, const std::vector<std::string>& options, const std::string& text,
        const std::string& footerStart = "lines 1-")
    {
        std::vector<std::string> arguments{"view", "--caption", "Text"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(writeFile("text", text));
        startShell(session, torvaneCommand(arguments), {"TORVANE_ESCAPE_DELAY_MS=30"});
        ASSERT_TRUE(session.WaitFor([&footerStart](const CScreen& screen) {
            return screen.TrimmedRow(23).rfind(footerStart, 0) == 0;
        })) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
    }

    // Types `keys` and waits until rows 2 to 2 + rows.size() - 1 and the footer read so.
    static void expectRows(CPtySession& session, const std::string& keys, const std::vector<std::string>& rows,
        const std::string& footer)
    {
        session.Type(keys);
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (screen.TrimmedRow(2 + static_cast<int>(i)) != rows[i]) {
                    return false;
                }
            }
            return screen.TrimmedRow(23) == footer;
        })) << "after \"" << Printable(keys) << "\"\n"
            << session.Screen().Dump();
    }
};

const std::string As(80, 'a');
const std::string Bs(80, 'b');
const std::string Cs(40, 'c');

struct CWrapCase {
    const char* Name;
    std::vector<std::string> Options;
    std::string Keys;
    std::vector<std::string> Rows;  // from the first text row on
    std::string Footer;
};

void PrintTo(const CWrapCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneViewerWrapKeys : public TorvaneViewerWrap, public ::testing::WithParamInterface<CWrapCase> {};

TEST_P(TorvaneViewerWrapKeys, ShowTheRowsLessWouldShow)
{
    const CWrapCase& example = GetParam();
    CPtySession session;
    startView(session, example.Options, textWithALongLine());
    expectRows(session, example.Keys, example.Rows, example.Footer);
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneViewerWrapKeys,
    ::testing::Values(
        // 21 rows: lines 1 and 2, line 3's three rows, lines 4 to 19.
        CWrapCase{"WrappedByDefault", {}, "", {"line 1", "line 2", As, Bs, Cs, "line 4"}, "lines 1-19 of 30 (63%)"},
        CWrapCase{"ChopCuts", {"--chop"}, "", {"line 1", "line 2", As.substr(0, 77) + "...", "line 4"},
            "lines 1-21 of 30 (70%)"},
        CWrapCase{"DashSAsInLess", {"-S"}, "", {"line 1", "line 2", As.substr(0, 77) + "...", "line 4"},
            "lines 1-21 of 30 (70%)"},
        CWrapCase{"ARowDownAtATime", {}, "jjj", {Bs, Cs, "line 4"}, "lines 3-22 of 30 (73%)"},
        CWrapCase{"EnterAndDownToo", {}, "\r\x1b[B\x1b[B\x1b[B", {Cs, "line 4"}, "lines 3-23 of 30 (76%)"},
        CWrapCase{"ARowUp", {}, "jjjjjk", {Cs, "line 4"}, "lines 3-23 of 30 (76%)"},
        CWrapCase{"ACountOfRows", {}, "4j", {Cs, "line 4"}, "lines 3-23 of 30 (76%)"},
        CWrapCase{"TheEnd", {}, "G", {"line 10"}, "lines 10-30 of 30 (100%)"},
        CWrapCase{"ToALine", {}, "3g", {As, Bs, Cs, "line 4"}, "lines 3-21 of 30 (70%)"},
        CWrapCase{"DashSCutsAtRunTime", {}, "jjj-S", {As.substr(0, 77) + "...", "line 4"},
            "lines 3-23 of 30 (76%)  long lines cut"},
        CWrapCase{"DashSWrapsAChoppedView", {"--chop"}, "-S", {"line 1", "line 2", As, Bs, Cs},
            "lines 1-19 of 30 (63%)  long lines wrapped"},
        // As less: Right shows the lines cut from half the width on, Left wraps them again,
        // the top line from its start.
        CWrapCase{"RightCutsTheLinesAsInLess", {}, "jjj\x1b[C", {std::string(40, 'a') + std::string(37, 'b') + "...", ""},
            "lines 3-23 of 30 (76%)"},
        CWrapCase{"LeftWrapsThemAgain", {}, "jjj\x1b[C\x1b[D", {As, Bs, Cs, "line 4"}, "lines 3-21 of 30 (70%)"},
        CWrapCase{"ASearchBringsTheLineOnTop", {}, "/bbb\r", {As, Bs, Cs}, "lines 3-21 of 30 (70%)"},
        CWrapCase{"LineNumbersOnTheFirstRowOnly", {}, "-N",
            {" 1 line 1", " 2 line 2", " 3 " + std::string(77, 'a'), "   aaa" + std::string(74, 'b'),
                "   bbbbbb" + std::string(40, 'c'), " 4 line 4"},
            "lines 1-19 of 30 (63%)"}),
    CaseName<CWrapCase>);

TEST_F(TorvaneViewerWrap, ALineManyScreensTallPastTheCutScrollsRowByRow)
{
    // 300 KiB of digits in one line: cut at 256 KiB (3,276.8 rows of 80), between two short lines.
    std::string digits;
    for (int i = 0; i < 300 * 1024; ++i) {
        digits += static_cast<char>('0' + i % 10);
    }
    const std::string rowOf = "01234567890123456789012345678901234567890123456789012345678901234567890123456789";
    CPtySession session;
    startView(session, {}, "before\n" + digits + "\nafter\n", "lines 1-2 of ");
    const std::string cut = "  line 2 cut short";
    expectRows(session, "", {"before", rowOf, rowOf}, "lines 1-2 of 3 (66%)" + cut);
    // 256 KiB = 3,276 full rows and 64 characters; "after" follows the last.
    expectRows(session, "G", {rowOf}, "lines 2-3 of 3 (100%)" + cut);
    ASSERT_EQ(session.Screen().TrimmedRow(21), rowOf.substr(0, 64)) << session.Screen().Dump();
    ASSERT_EQ(session.Screen().TrimmedRow(22), "after") << session.Screen().Dump();
    expectRows(session, "1000j", {rowOf}, "lines 2-3 of 3 (100%)" + cut);
    expectRows(session, "g2000j", {rowOf, rowOf}, "lines 2-2 of 3 (66%)" + cut);
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerWrap, WideAndCombiningCharactersAtTheEdge)
{
    // 79 columns of "x" and a wide character: it starts the next row; an
    // accent after the 80th column stays with its letter.
    const std::string wide = "\xe6\x97\xa5";    // U+65E5, two columns
    const std::string acute = "\xcc\x81";       // U+0301, no column
    const std::string text = std::string(79, 'x') + wide + "y\n" + std::string(79, 'x') + "e" + acute + "z\n";
    CPtySession session;
    startView(session, {}, text);
    expectRows(session, "",
        {std::string(79, 'x'), wide + "y", std::string(79, 'x') + "e" + acute, "z"}, "lines 1-2 of 2 (100%)");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerWrap, RawColoursGoOnOnALinesFurtherRows)
{
    const std::string text = "\x1b[31m" + std::string(100, 'r') + "\x1b[0m plain\nnext\n";
    CPtySession session;
    startView(session, {"-R"}, text);
    expectRows(session, "", {std::string(80, 'r'), std::string(20, 'r') + " plain", "next"}, "lines 1-2 of 2 (100%)");
    const CScreen& screen = session.Screen();
    EXPECT_TRUE(screen.ColorsAt(2, 79) == (CCellColors{1, CCellColors::Default})) << screen.Dump();
    EXPECT_TRUE(screen.ColorsAt(3, 0) == (CCellColors{1, CCellColors::Default})) << "the colour on the next row";
    EXPECT_TRUE(screen.ColorsAt(3, 19) == (CCellColors{1, CCellColors::Default}));
    EXPECT_TRUE(screen.ColorsAt(3, 21) == CCellColors{}) << "after the reset";
    EXPECT_TRUE(screen.ColorsAt(4, 0) == CCellColors{}) << "the next line";
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneViewerWrap, AResizeKeepsTheTopRowsTextInView)
{
    // Line 1 is 3,000 columns, runs of 30 of "0" to "9": the top row after
    // 2j at 80 columns starts at column 160, which 60 columns put on row 2.
    std::string runs;
    for (int i = 0; i < 100; ++i) {
        runs += std::string(30, static_cast<char>('0' + i % 10));
    }
    CPtySession session;
    startView(session, {}, runs + "\nend\n");
    expectRows(session, "jj", {std::string(20, '5') + std::string(30, '6') + std::string(30, '7')},
        "lines 1-1 of 2 (50%)");
    session.Resize(60, 24);
    // The next key draws the new width: row 2 of 60 columns holds column 160.
    expectRows(session, "\x0c", {std::string(30, '4') + std::string(30, '5')}, "lines 1-1 of 2 (50%)");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

} // namespace
} // namespace TorvaneTest
