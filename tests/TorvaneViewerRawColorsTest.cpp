// `torvane view -R` on a pseudo-terminal, read through libvterm: the text's
// colours, bold, underline and reverse show where the text put them, every
// other control sequence shows as text and acts on nothing, and no rendition
// reaches past its line (neither the row's blank rest nor the next line).

#include <gtest/gtest.h>

#include <string>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Rows 2 to 9 of an 80 x 24 viewer, one line each.
const std::string HostileText =
    "a \x1b[31mred\x1b[0m b\n"                                   // 2: a colour, reset
    "\x1b[1;4mbold under\x1b[m plain\n"                          // 3: bold and underline
    "\x1b[7mreversed, never reset\n"                              // 4: reverse that the line leaves on
    "\x1b[41;32mgreen on red, never reset\n"                      // 5: colours the line leaves on
    "after\n"                                                     // 6: must be plain
    "\x1b[2J\x1b[H\x1b[?1049l\x1b[>4;2m\x1b]0;title\x07 inert\n"  // 7: other sequences
    "sp\x1b[1mli\x1b[0mt word\n"                                  // 8: a word split by SGR
    "\x1b[38;5;4mblue\x1b[31\n";                                  // 9: 256 colours, a cut-off SGR

// The colours of a cell that no sequence has touched. In the pairs below the foreground comes
// first: 41;32 is expected as {2, 1}.
const CCellColors Plain{};

// Each test opens the same eight lines with its own options and then reads single cells, since the
// text of a row says nothing about its colours.
class TorvaneViewerRawColors : public TorvaneCommand {
protected:
    // The options go before the file. Returns once the viewer has drawn all eight lines and waits
    // for a key, so tests may read the screen straight away.
    void startView(CPtySession& session, const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments{"view", "--caption", "Colours"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(writeFile("colours", HostileText));
        startShell(session, torvaneCommand(arguments), {"TORVANE_ESCAPE_DELAY_MS=30"});
        // rfind from position 0 asks whether the row starts with this, leaving open what the
        // footer says after it.
        ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23).rfind("lines 1-8", 0) == 0; }))
            << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
    }

    // Checks the cells from `from` up to but not including `to`, blank ones too, for colours,
    // negative image, bold and underline. It uses EXPECT, so each wrong cell is reported and the
    // test goes on.
    static void expectPlain(const CScreen& screen, int row, int from, int to, const char* what)
    {
        for (int column = from; column < to; ++column) {
            EXPECT_TRUE(screen.ColorsAt(row, column) == Plain && !screen.NegativeImageAt(row, column)
                && !screen.BoldAt(row, column) && !screen.UnderlineAt(row, column))
                << what << ": row " << row << ", column " << column << "\n" << screen.Dump();
        }
    }
};

// Checks the text of the rows first, because the column numbers further down count on it.
TEST_F(TorvaneViewerRawColors, ShowsTheTextsRenditionsWithinTheirLinesOnly)
{
    CPtySession session;
    startView(session, {"-R"});
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(2), "a red b");
    EXPECT_EQ(screen.TrimmedRow(3), "bold under plain");
    EXPECT_EQ(screen.TrimmedRow(4), "reversed, never reset");
    EXPECT_EQ(screen.TrimmedRow(5), "green on red, never reset");
    EXPECT_EQ(screen.TrimmedRow(6), "after");
    // Control characters show in caret notation, ESC as ^[ and BEL as ^G, so the sequences take up
    // columns like other text.
    EXPECT_EQ(screen.TrimmedRow(7), "^[[2J^[[H^[[?1049l^[[>4;2m^[]0;title^G inert");
    EXPECT_EQ(screen.TrimmedRow(8), "split word");
    // The last sequence lacks its final "m", so it is no SGR and stays visible as five characters.
    EXPECT_EQ(screen.TrimmedRow(9), "blue^[[31");
    EXPECT_TRUE(screen.OnAlternateScreen()) << "a 1049l of the text acted";
    EXPECT_EQ(screen.TrimmedRow(0).find("Colours") != std::string::npos, true) << "a 2J of the text acted";

    expectPlain(screen, 2, 0, 2, "before the colour");
    // "red" fills columns 2 to 4, after "a ".
    for (int column = 2; column < 5; ++column) {
        EXPECT_TRUE(screen.ColorsAt(2, column) == (CCellColors{1, CCellColors::Default})) << screen.Dump();
    }
    expectPlain(screen, 2, 5, 80, "after the reset");
    for (int column = 0; column < 10; ++column) {
        EXPECT_TRUE(screen.BoldAt(3, column) && screen.UnderlineAt(3, column)) << "column " << column;
    }
    // ESC [ m without a number resets everything, just as 0 does.
    expectPlain(screen, 3, 10, 80, "after SGR with no parameter");
    // 21 is the length of row 4's text, so one loop covers all of it and the first 21 of the 25
    // columns of row 5.
    for (int column = 0; column < 21; ++column) {
        EXPECT_TRUE(screen.NegativeImageAt(4, column)) << "column " << column;
        EXPECT_TRUE(screen.ColorsAt(5, column) == (CCellColors{2, 1})) << "column " << column;
    }
    // Starts right behind the text: the reverse is still on there, yet the blank rest must not
    // take it.
    expectPlain(screen, 4, 21, 80, "the reversed line's blank rest");
    expectPlain(screen, 5, 25, 80, "the coloured line's blank rest");
    expectPlain(screen, 6, 0, 80, "the line after lines that left a rendition on");
    expectPlain(screen, 7, 0, 80, "inert sequences");
    // Bold covers just "li", columns 2 and 3 of "split"; the cells on both sides bound it.
    EXPECT_TRUE(screen.BoldAt(8, 2) && screen.BoldAt(8, 3) && !screen.BoldAt(8, 1) && !screen.BoldAt(8, 4));
    EXPECT_TRUE(screen.ColorsAt(9, 0) == (CCellColors{4, CCellColors::Default}));
    // "blue" and the five visible characters of the cut-off sequence fill columns 0 to 8, so the
    // blank rest begins at 9.
    expectPlain(screen, 9, 9, 80, "the blank rest after a cut-off SGR");
    expectPlain(screen, 23, 0, 80, "the footer");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

// In the file "split" has sequences between its letters, so it is found only if the search looks
// at the text without them.
TEST_F(TorvaneViewerRawColors, SearchesTheTextAsShownAndHighlightsIt)
{
    CPtySession session;
    startView(session, {"--raw-colors"});
    session.Type("/split\r");
    // The whole text fits: the line found stays where it is, highlighted.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.NegativeImageRow(8).substr(0, 10) == "xxxxx.....";
    })) << session.Screen().Dump();
    const CScreen& screen = session.Screen();
    // The highlight lies over the text's own rendition: "l" is still bold, while "t" and the word
    // after it are not.
    EXPECT_TRUE(screen.BoldAt(8, 2) && !screen.BoldAt(8, 4) && !screen.BoldAt(8, 6)) << "the text's bold after the highlight";
    EXPECT_EQ(screen.NegativeImageRow(2).find('x'), std::string::npos);
    // The filter also goes by the text as shown and keeps two lines, "a red b" and the green on
    // red one; row 4 must be empty.
    session.Type("&red\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(2) == "a red b" && screen.TrimmedRow(3) == "green on red, never reset"
            && screen.TrimmedRow(4).empty();
    })) << session.Screen().Dump();
    // The line's colour is still there after the page was drawn anew with fewer lines.
    EXPECT_TRUE(session.Screen().ColorsAt(2, 2) == (CCellColors{1, CCellColors::Default}));
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

// Here even the SGR sequences that -R obeys show as characters, and the whole row is plain from
// end to end.
TEST_F(TorvaneViewerRawColors, WithoutTheOptionEverySequenceShowsAsText)
{
    CPtySession session;
    startView(session, {});
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(2), "a ^[[31mred^[[0m b");
    expectPlain(screen, 2, 0, 80, "a colour of the text without -R");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

} // namespace
} // namespace TorvaneTest
