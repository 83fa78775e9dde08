// What the screen updater sends, byte for byte: the renderer's choices of
// cursor moves and colour changes, and when bytes go out as they were written.
#include <gtest/gtest.h>

#include <string>

#include "CaptureStdout.h"
#include "ScreenUpdater.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::Printable;

// Once this has been fed, the model knows the content and colours of the whole screen. Tests that
// expect shortened output start from it, because without an erase the updater passes bytes on as
// written.
const std::string Clear = "\x1b[39;49m\x1b[2J\x1b[1;1H";  // as ShowMenu opens

// What the updater sends for `next` once `first` has been sent.
std::string sentAfter(int columns, int rows, const std::string& first, const std::string& next)
{
    // Both calls go to one updater, so the second is compared with the model the first left. The
    // first call's output goes to its own string, which keeps it out of the result.
    CScreenUpdater updater(columns, rows);
    std::string ignored;
    updater.Update(first.data(), first.size(), ignored);
    std::string sent;
    updater.Update(next.data(), next.size(), sent);
    return sent;
}

// First builds up the known screen, Next is the update under test and Sent is the exact output
// expected for Next alone. What is shown when a case fails.
struct CRenderCase {
    const char* What;
    std::string First;
    std::string Next;
    std::string Sent;
};

TEST(ScreenRendererTest, SendsTheChangedCellsWithTheFewestBytes)
{
    const std::string menu = Clear + "\x1b[2;5HCaption\x1b[4;3H\x1b[30;47mFirst\x1b[39;49m\x1b[5;3HSecond\x1b[1;1H";
    const std::string row = Clear + "\x1b[3;1Habcdefghijklmnopqrst\x1b[1;1H";
    std::string tenLines = Clear + "one";
    for (const char* line : {"two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}) {
        tenLines += std::string("\r\n") + line;
    }
    const CRenderCase cases[] = {
        {"nothing changed: nothing is sent", menu, "\x1b[39;49m\x1b[2;5HCaption\x1b[1;1H", ""},
        {"one cell: CUP to it, then home", menu, "\x1b[7;10Hx\x1b[1;1H", "\x1b[7;10Hx\x1b[H"},
        {"the top row from its start: CUP without parameters", Clear + "\x1b[3;1Hab", "\x1b[1;1Hx",
            "\x1b[Hx"},
        {"a column on the top row: the row is left out", Clear + "\x1b[3;1Hab", "\x1b[1;30Hx\x1b[3;3H",
            "\x1b[;30Hx\x1b[3;3H"},
        {"a row from column 1: the column is left out", Clear, "\x1b[7;1Hx\x1b[1;1H", "\x1b[7Hx\x1b[H"},
        {"two changes three cells apart: the cells between are written again", row,
            "\x1b[3;2HX\x1b[3;6HY\x1b[1;1H", "\x1b[3;2HXcdeY\x1b[H"},
        {"two changes far apart: CUP", row, "\x1b[3;2HX\x1b[3;15HY\x1b[1;1H", "\x1b[3;2HX\x1b[3;15HY\x1b[H"},
        {"back near the start of the row: CR and the cells before", row + "\x1b[3;16H", "\x1b[3;2HX\x1b[3;16H",
            "\raX\x1b[3;16H"},
        {"the next row's start: CR LF", Clear + "\x1b[3;1Habcdefgh\x1b[4;1Hijkl\x1b[1;1H",
            "\x1b[3;8HX\x1b[4;1HY\x1b[1;1H", "\x1b[3;8HX\r\nY\x1b[H"},
        {"from column 1 of a row to the next: LF alone", Clear + "abc\x1b[4;1Hdef\x1b[3;1H", "\x1b[4;1HX",
            "\nX"},
        {"the highlight moves: one SGR for each change of colours", menu,
            "\x1b[4;3H\x1b[39;49mFirst\x1b[5;3H\x1b[30;47mSecond\x1b[39;49m\x1b[1;1H",
            "\x1b[4;3HFirst\r\n  \x1b[30;47mSecond\x1b[H\x1b[m"},
        {"only the background changes: SGR with the background alone", Clear + "\x1b[30;47mab",
            "\x1b[1;1H\x1b[30;41mab", "\r\x1b[41mab"},
        {"a default foreground on a colour: SGR 0, then the background", Clear + "\x1b[30;47mab",
            "\x1b[1;1H\x1b[39;41mab\x1b[39;49m", "\r\x1b[;41mab\x1b[m"},
        {"after a double-width character the next cell needs CUP", Clear + "abcdef\x1b[2;1H",
            "\x1b[1;1H\u9577XY\x1b[2;1H", "\x1b[H\u9577\x1b[;3HXY\r\n"},
        {"after a zero-width character too", Clear + "abcdef\x1b[2;1H", "\x1b[1;1He\u0301X\x1b[2;1H",
            "\x1b[He\u0301\x1b[;2HX\r\n"},
        // Terminals that know a ZWJ sequence draw it as one emoji: its parts
        // go out together, and CUP places what follows, whatever width the
        // terminal gave the emoji.
        {"a ZWJ sequence goes as one piece, CUP after it", Clear + "abcdefgh\x1b[2;1H",
            "\x1b[1;1H\U0001F468\u200D\U0001F469\u200D\U0001F467X\x1b[2;1H",
            "\x1b[H\U0001F468\u200D\U0001F469\u200D\U0001F467\x1b[;7HX\r\n"},
        {"a change in one part sends the whole sequence",
            Clear + "\U0001F468\u200D\U0001F469\u200D\U0001F466\x1b[2;1H",
            "\x1b[1;1H\U0001F468\u200D\U0001F469\u200D\U0001F467\x1b[2;1H",
            "\x1b[H\U0001F468\u200D\U0001F469\u200D\U0001F467\x1b[2H"},
        {"a sequence with VS16 before the joiner", Clear + "abcdefgh\x1b[2;1H",
            "\x1b[1;1H\U0001F3F3\uFE0F\u200D\U0001F308X\x1b[2;1H",
            "\x1b[H\U0001F3F3\uFE0F\u200D\U0001F308\x1b[;4HX\r\n"},
        {"the screen cleared: ED 2", menu, Clear, "\x1b[2J"},
        {"a line at the bottom scrolls: the terminal scrolls too", tenLines, "\r\neleven",
            "\x1b[10H\neleven"},
        {"a wrap left pending is made pending again", Clear + "\x1b[1;40Hx\x1b[2;1H", "\x1b[1;40Hx",
            "\x1b[;40Hx"},
    };
    for (const CRenderCase& c : cases) {
        const std::string sent = sentAfter(40, 10, c.First, c.Next);
        EXPECT_EQ(Printable(sent), Printable(c.Sent)) << c.What;
    }
}

// Rows 3 to 8 of a 40 x 10 screen showing the lines from `first` on, each
// different, and a footer on row 10, as a list or a text scrolled by a key.
std::string bandFrame(int first)
{
    static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
        "india"};
    std::string frame;
    for (int row = 0; row < 6; ++row) {
        std::string line = std::string(words[first + row]) + " line " + std::to_string(first + row) + " of the text";
        line.resize(30, ' ');  // the rest of the row written, as the toolkit's frames do
        frame += "\x1b[" + std::to_string(row + 3) + ";1H" + line;
    }
    return frame + "\x1b[10;1Hfooter\x1b[1;1H";
}

TEST(ScreenRendererTest, RowsThatShowWhatOthersShowedAreMovedWithDeleteAndInsertLine)
{
    const CRenderCase cases[] = {
        {"a band moves up: DL at its top, IL below it, then the new row", Clear + bandFrame(1), bandFrame(2),
            "\x1b[3H\x1b[M\x1b[8H\x1b[Lhotel line 7 of the text\x1b[H"},
        {"a band moves down: DL below it, IL at its top (with the blank rows above), then the new row", Clear + bandFrame(2), bandFrame(1),
            "\x1b[8H\x1b[M\x1b[H\x1b[L\x1b[3Hbravo line 1 of the text\x1b[H"},
        {"two rows on: counts in the sequences", Clear + bandFrame(1), bandFrame(3),
            "\x1b[3H\x1b[2M\x1b[7H\x1b[2Lhotel line 7 of the text\r\nindia line 8 of the text\x1b[H"},
    };
    for (const CRenderCase& c : cases) {
        const std::string sent = sentAfter(40, 10, c.First, c.Next);
        EXPECT_EQ(Printable(sent), Printable(c.Sent)) << c.What;
    }
}

// The colour reset and the home position in Clear are not sent. The frame's letters already have
// the default colours, and the next move names its row and column in full.
TEST(ScreenRendererTest, TheFirstFrameIsAnEraseAndItsCells)
{
    CScreenUpdater updater(8, 3);
    const std::string frame = Clear + "\x1b[2;3Habc\x1b[1;1H";
    std::string sent;
    updater.Update(frame.data(), frame.size(), sent);
    EXPECT_EQ(Printable(sent), Printable("\x1b[2J\x1b[2;3Habc\x1b[H"));
}

// The whole update has to come out unchanged, Clear included, although Clear alone would be
// shortened to ED 2. One element that cannot be followed therefore decides for all bytes of the
// same call.
TEST(ScreenRendererTest, WhatTheModelCannotFollowGoesAsWritten)
{
    const std::string cases[] = {
        "\x1b[3;1Habc",              // no erase yet: nothing is known of the other cells
        Clear + "a\a",               // a bell
        Clear + "\x1b[?1049h",       // the alternate screen
        Clear + "a\tb",              // a tab
        Clear + "\x1b[1mbold",       // a rendition besides colours
    };
    for (const std::string& bytes : cases) {
        // A new updater for each case, because what one case passes on would affect what is known
        // in the next.
        CScreenUpdater updater(8, 3);
        std::string sent;
        updater.Update(bytes.data(), bytes.size(), sent);
        EXPECT_EQ(Printable(sent), Printable(bytes));
    }
}

TEST(ScreenRendererTest, ASequenceCutByAFlushIsHeldBackUntilItEnds)
{
    CScreenUpdater updater(8, 3);
    std::string sent;
    updater.Update(Clear.data(), Clear.size(), sent);
    sent.clear();
    // The cut falls inside the parameter 47. Only "ab" can go out now; the colour change waits for
    // its last bytes.
    const std::string first = "ab\x1b[30;4";
    updater.Update(first.data(), first.size(), sent);
    EXPECT_EQ(Printable(sent), Printable("ab"));
    sent.clear();
    const std::string rest = "7mc";
    updater.Update(rest.data(), rest.size(), sent);
    EXPECT_EQ(Printable(sent), Printable("\x1b[30;47mc"));
    // Held back, then passed on as written: the terminal gets the whole sequence.
    sent.clear();
    const std::string cut = "\x1b[3";
    updater.Update(cut.data(), cut.size(), sent);
    EXPECT_EQ(sent, "");
    sent.clear();
    // With the held bytes in front this reads "\x1b[3Cx", a cursor movement that is passed on as
    // written. Had the held part been dropped, the terminal would print a plain "Cx".
    const std::string unknown = "Cx";
    updater.Update(unknown.data(), unknown.size(), sent);
    EXPECT_EQ(Printable(sent), Printable("\x1b[3Cx"));
}

TEST(ScreenRendererTest, AfterBytesPassedOnInsideASequenceTheRestFollowsAsWritten)
{
    CScreenUpdater updater(8, 3);
    std::string sent;
    const std::string first = "\x1b[3;1Habc\x1b[2";  // not known, and cut inside a sequence
    updater.Update(first.data(), first.size(), sent);
    EXPECT_EQ(Printable(sent), Printable(first));
    sent.clear();
    // The terminal completes "\x1b[2J" from both halves. Any sequence of the renderer's own sent
    // at this point would land inside the unfinished one and garble it.
    const std::string rest = "J\x1b[Hx";  // known now, but the terminal holds half a sequence
    updater.Update(rest.data(), rest.size(), sent);
    EXPECT_EQ(Printable(sent), Printable(rest));
    sent.clear();
    // Normal rendering is back: x left the cursor in column 2 of the top row, so a CR is the
    // shortest way to column 1.
    const std::string next = "\x1b[1;1Hy";
    updater.Update(next.data(), next.size(), sent);
    EXPECT_EQ(Printable(sent), Printable("\ry"));
}

// The toolkit draws a frame for every byte of a key: the same frame again
// sends nothing, and bytes that moved something move it again.
TEST(ScreenRendererTest, TheSameFrameAgainSendsNothingAndMovingBytesMoveAgain)
{
    CScreenUpdater updater(20, 5);
    std::string sent;
    const std::string frame = Clear + "\x1b[2;3H\x1b[30;47mFirst\x1b[39;49m\x1b[3;3HSecond\x1b[1;1H";
    updater.Update(frame.data(), frame.size(), sent);
    // The first frame without its erase, so it draws over cells that already hold the same text
    // and colours and ends at the same cursor position.
    const std::string again = "\x1b[39;49m\x1b[2;3H\x1b[30;47mFirst\x1b[39;49m\x1b[3;3HSecond\x1b[1;1H";
    for (int time = 0; time < 3; ++time) {
        sent.clear();
        updater.Update(again.data(), again.size(), sent);
        EXPECT_EQ(Printable(sent), "") << "time " << time;
    }
    sent.clear();
    const std::string moved = "\x1b[39;49m\x1b[2;3HFirst\x1b[3;3H\x1b[30;47mSecond\x1b[39;49m\x1b[1;1H";
    updater.Update(moved.data(), moved.size(), sent);
    // From home, LF reaches row 2 and two blanks reach column 3, which is shorter than a CUP.
    // First loses its highlight without an SGR, as the default colours are in effect by then.
    EXPECT_EQ(Printable(sent), Printable("\n  First\r\n  \x1b[30;47mSecond\x1b[H\x1b[m"));
    // Text written where the cursor is: each time one cell further on.
    const std::string relative = "x";
    for (int time = 0; time < 3; ++time) {
        sent.clear();
        updater.Update(relative.data(), relative.size(), sent);
        EXPECT_NE(sent, "") << "time " << time;
    }
    // Columns count from 0 here: the cursor started at home and three characters moved it to
    // column 3.
    EXPECT_EQ(updater.Model().Cursor().Column, 3);
}

TEST(ScreenRendererTest, AfterATerminalChangeTheNextFrameIsFull)
{
    CScreenUpdater updater(8, 3);
    std::string sent;
    updater.Update(Clear.data(), Clear.size(), sent);
    // After this the earlier erase no longer counts. The next frame has no erase of its own, so it
    // goes out as written.
    updater.TerminalChanged(10, 4);
    sent.clear();
    const std::string frame = "\x1b[2;3Habc\x1b[1;1H";  // leaves cells it does not write as they were
    updater.Update(frame.data(), frame.size(), sent);
    EXPECT_EQ(Printable(sent), Printable(frame));
    updater.TerminalChanged(10, 4);
    sent.clear();
    // This frame brings its own erase, which makes every cell known again, so the output is back
    // to the short form.
    const std::string clearing = Clear + frame;
    updater.Update(clearing.data(), clearing.size(), sent);
    EXPECT_EQ(Printable(sent), Printable("\x1b[2J\x1b[2;3Habc\x1b[H"));
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
