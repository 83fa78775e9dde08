// The screen model on its own: what each sequence does to the cells, the
// cursor and the colours, and what it cannot know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "ScreenModel.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::Printable;

// A row as text: each character with its zero-width ones, right halves left
// out, an unknown cell as "?", trailing blanks cut.
std::string rowText(const CScreenGrid& grid, int row)
{
    std::string text;
    for (int column = 0; column < grid.Columns(); ++column) {
        const CScreenCell& cell = grid.At(row, column);
        // Tested first, since an unknown cell has no character to show. A written question mark
        // looks the same in the result, so the tests write none.
        if (cell.Unknown()) {
            text += '?';
        } else if (cell.Width != 0) {
            // Width 0 marks the right half of a double-width character, whose text was already
            // added at its left half. The string can therefore be shorter than the columns it
            // stands for.
            AppendUtf8(cell.Character, text);
            for (const std::uint32_t mark : cell.Marks) {
                // Marks has a fixed number of places, and 0 means an empty one.
                if (mark != 0) {
                    AppendUtf8(mark, text);
                }
            }
        }
    }
    // Only blanks are cut, so "a" on four columns gives "a", while unknown cells at the end stay
    // visible as in "ab?". A blank row gives an empty string.
    const std::size_t end = text.find_last_not_of(' ');
    return text.substr(0, end == std::string::npos ? 0 : end + 1);
}

std::vector<std::string> rows(const CScreenModel& model)
{
    std::vector<std::string> all;
    for (int row = 0; row < model.Grid().Rows(); ++row) {
        // One string per row from the top, blank rows included, so an expected list needs an entry
        // for every row of the screen.
        all.push_back(rowText(model.Grid(), row));
    }
    return all;
}

// Colours of a cell as "fg/bg" in SGR digits: "9/9" the defaults.
std::string colorsAt(const CScreenModel& model, int row, int column)
{
    const CScreenCell& cell = model.Grid().At(row, column);
    // After "30;47" a cell gives "0/7".
    return std::to_string(cell.Foreground) + "/" + std::to_string(cell.Background);
}

// The order matters: an erase fills the cells with the colours in effect, so these must be set
// first. A new model knows neither its cells nor its cursor; after these three sequences it knows
// both, which is why nearly every case starts with them.
const std::string Clear = "\x1b[39;49m\x1b[2J\x1b[1;1H";  // as ShowMenu opens

// NotFullyKnown covers one doubtful cell as well as a whole unknown screen, and the cursor may
// still be known. Lost is for bytes after which later output can no longer be followed, such as a
// mode change, margins or a character set.
enum TKnowledge { FullyKnown, NotFullyKnown, Lost };

// Rows_ holds the expected text in the form rowText gives, with exactly Rows entries. It is left
// empty for Lost cases, where the cells are not compared.
struct CModelCase {
    const char* What;
    int Columns;
    int Rows;
    std::string Bytes;
    std::vector<std::string> Rows_;
    CScreenCursor Cursor;  // compared when known
    TKnowledge Knowledge;
};

// Positions in the bytes count from 1, those in the expected cursor from 0. In the CUP case x goes
// to row 0, column 0; y from 99;99 is held to row 2, column 5; z lands on row 0, column 2; w on
// row 1, column 0; and v, from 0;0, replaces x. That gives "v z", "w" and "     y".
TEST(ScreenModelTest, AppliesTheBytesAsTheTerminalDoes)
{
    // Only Known is compared for this cursor; its zeros say nothing. A cursor with PendingWrap set
    // stays on the last character: "abcd" on 4 columns leaves it at column 3, and only a fifth
    // character takes it to the next row. Some literals below are split, as in "\xff" "b", because
    // a hex escape would otherwise take the following letter as a digit.
    const CScreenCursor unknown{0, 0, false, false};
    // Where the model cannot follow, every cell of the 4 x 2 screen is unknown.
    const CModelCase cases[] = {
        {"text, CR LF and a bare CR", 6, 3, Clear + "abc\r\nde\rX", {"abc", "Xe", ""}, {1, 1, false, true}, FullyKnown},
        {"CUP with defaults, empty and large parameters", 6, 3,
            Clear + "\x1b[Hx\x1b[99;99Hy\x1b[;3Hz\x1b[2Hw\x1b[0;0Hv", {"v z", "w", "     y"}, {0, 1, false, true},
            FullyKnown},
        {"a row written to its last column waits to wrap", 4, 2, Clear + "abcd", {"abcd", ""}, {0, 3, true, true},
            FullyKnown},
        {"the next character wraps", 4, 2, Clear + "abcde", {"abcd", "e"}, {1, 1, false, true}, FullyKnown},
        {"CR ends the wait", 4, 2, Clear + "abcd\rX", {"Xbcd", ""}, {0, 1, false, true}, FullyKnown},
        {"a double-width character that does not fit goes to the next row", 5, 2,
            Clear + "abcd\u9577", {"abcd", "\u9577"}, {1, 2, false, true}, FullyKnown},
        {"a double-width character in the last two columns waits to wrap", 5, 2, Clear + "abc\u9577",
            {"abc\u9577", ""}, {0, 3, true, true}, FullyKnown},
        {"CR LF on the bottom row scrolls", 3, 2, Clear + "a\r\nb\r\nc", {"b", "c"}, {1, 1, false, true}, FullyKnown},
        {"autowrap on the bottom row scrolls", 3, 2, Clear + "\x1b[2;1Habcd", {"abc", "d"}, {1, 1, false, true},
            FullyKnown},
        {"zero-width characters join the character before them", 6, 2, Clear + "e\u0301\u0302x\u9577\u0301",
            {"e\u0301\u0302x\u9577\u0301", ""}, {0, 4, false, true}, FullyKnown},
        {"a zero-width character joins a character waiting to wrap", 3, 2, Clear + "abc\u0301",
            {"abc\u0301", ""}, {0, 2, true, true}, FullyKnown},
        {"a third zero-width character: terminals keep different numbers", 4, 2,
            Clear + "ae\u0301\u0302\u0303b", {"a?b", ""}, {0, 3, false, true}, NotFullyKnown},
        {"a zero-width character after a cursor move: each terminal puts it elsewhere", 4, 2,
            Clear + "ab\x1b[1;2H\u0301", {"????", "????"}, unknown, NotFullyKnown},
        {"a zero-width character on a double-width one waiting to wrap", 4, 2, Clear + "ab\u9577\u0301",
            {"????", "????"}, unknown, NotFullyKnown},
        {"one column over the left half of a double-width character", 5, 2,
            Clear + "\u9577\u9577\x1b[1;1Hx", {"x?\u9577", ""}, {0, 1, false, true}, NotFullyKnown},
        {"one column over the right half", 5, 2, Clear + "\u9577\u9577\x1b[1;2Hx", {"?x\u9577", ""},
            {0, 2, false, true}, NotFullyKnown},
        {"both halves overwritten again", 5, 2, Clear + "\u9577\x1b[1;1Hxy", {"xy", ""}, {0, 2, false, true},
            FullyKnown},
        {"LF in the middle of a row depends on the driver's translation", 4, 2, Clear + "ab\nc", {"????", "????"},
            unknown, NotFullyKnown},
        {"LF at column 0 moves down", 4, 3, Clear + "ab\r\n\ncd", {"ab", "", "cd"}, {2, 2, false, true},
            FullyKnown},
        {"a sequence the model does not know", 4, 2, Clear + "ab\x1b[3Cc", {"????", "????"}, unknown, NotFullyKnown},
        {"colours, an erase and a cursor move make it known again", 4, 2,
            Clear + "ab\x1b[3Cc\x1b[30;47m\x1b[2J\x1b[1;1Hd", {"d", ""}, {0, 1, false, true}, FullyKnown},
        {"a tab", 4, 2, Clear + "a\tb", {"????", "????"}, unknown, NotFullyKnown},
        {"ED 0 (only ED 2 is known)", 4, 2, Clear + "ab\x1b[J", {"????", "????"}, unknown, NotFullyKnown},
        {"a byte that is not UTF-8", 4, 2, Clear + "a\xff" "b", {"????", "????"}, unknown, NotFullyKnown},
        {"an overlong UTF-8 form", 4, 2, Clear + "a\xc0\xaf", {"????", "????"}, unknown, NotFullyKnown},
        {"a UTF-8 surrogate", 4, 2, Clear + "a\xed\xa0\x80", {"????", "????"}, unknown, NotFullyKnown},
        {"a C1 control in UTF-8", 4, 2, Clear + "a\xc2\x9b", {"????", "????"}, unknown, NotFullyKnown},
        {"an SGR rendition besides colours", 4, 2, Clear + "\x1b[1ma", {"?", ""}, {0, 1, false, true},
            NotFullyKnown},
        {"SGR 0 undoes it", 4, 2, Clear + "\x1b[1ma\x1b[0m\x1b[2J\x1b[Hb", {"b", ""}, {0, 1, false, true},
            FullyKnown},
        {"SGR colour pairs alone do not undo it", 4, 2, Clear + "\x1b[1m\x1b[39;49m\x1b[2J\x1b[Hb", {"????", "????"},
            {0, 1, false, true}, NotFullyKnown},
        {"the bell, a title and the cursor's visibility change no cell", 6, 2,
            Clear + "a\a\x1b]0;title\a\x1b]2;t\x1b\\\x1b[?25l\x1b[?25hb", {"ab", ""}, {0, 2, false, true},
            FullyKnown},
        {"a mode change", 4, 2, Clear + "a\x1b[?7l", {}, unknown, Lost},
        {"scrolling margins", 4, 2, Clear + "a\x1b[1;2r", {}, unknown, Lost},
        {"a character set", 4, 2, Clear + "a\x1b(0", {}, unknown, Lost},
        {"shift out", 4, 2, Clear + "a\x0e", {}, unknown, Lost},
        {"a reset", 4, 2, Clear + "a\x1b" "c", {}, unknown, Lost},
        {"a control inside a sequence", 4, 2, Clear + "a\x1b[1\n;1H", {}, unknown, Lost},
    };
    for (const CModelCase& c : cases) {
        // Each case gets a new model, so no colours, rendition or lost state carry over from the
        // case before.
        CScreenModel model(c.Columns, c.Rows);
        model.Apply(c.Bytes.data(), c.Bytes.size());
        const std::string where = std::string(c.What) + ": " + Printable(c.Bytes);
        EXPECT_EQ(model.Lost(), c.Knowledge == Lost) << where;
        // FullyKnown must be false for Lost cases too, so a caller that asks only this question
        // does not rely on a lost model.
        EXPECT_EQ(model.FullyKnown(), c.Knowledge == FullyKnown) << where;
        if (c.Knowledge == Lost) {
            continue;
        }
        EXPECT_EQ(rows(model), c.Rows_) << where;
        EXPECT_EQ(model.Cursor().Known, c.Cursor.Known) << where;
        // Row, column and wrap mean something only when both cursors are known; a mismatch in
        // Known itself was reported just above.
        if (c.Cursor.Known && model.Cursor().Known) {
            EXPECT_EQ(model.Cursor().Row, c.Cursor.Row) << where;
            EXPECT_EQ(model.Cursor().Column, c.Cursor.Column) << where;
            EXPECT_EQ(model.Cursor().PendingWrap, c.Cursor.PendingWrap) << where;
        }
    }
}

TEST(ScreenModelTest, CellsTakeTheColoursInEffect)
{
    CScreenModel model(6, 3);
    // The letters are gone by the end. The erase fills the screen in blue on green, then CR LF on
    // row 2, the bottom one, scrolls in a new row under the same colours.
    const std::string bytes = Clear + "a\x1b[30;47mb\x1b[39mc\x1b[;41md\x1b[me\x1b[34;42m\x1b[2J\x1b[3;1H\r\n";
    model.Apply(bytes.data(), bytes.size());
    // The erase and the scrolled-in row take the colours in effect then.
    EXPECT_EQ(colorsAt(model, 0, 0), "4/2");
    // The last cell of the row that was scrolled in, which no character was written to, so its
    // colours can come only from the scroll.
    EXPECT_EQ(colorsAt(model, 2, 5), "4/2");
    // A second model without the erase, so that the letters and their colours stay to be checked.
    CScreenModel written(6, 1);
    // Traced: a has the defaults; "30;47" gives b 0/7; "39" resets only the foreground, so c is
    // 9/7; the empty parameter in ";41" counts as 0 and resets both before 41 is set, so d is 9/1;
    // the bare "m" also means 0, so e is 9/9.
    const std::string row = Clear + "a\x1b[30;47mb\x1b[39mc\x1b[;41md\x1b[me";
    written.Apply(row.data(), row.size());
    EXPECT_EQ(colorsAt(written, 0, 0), "9/9");
    EXPECT_EQ(colorsAt(written, 0, 1), "0/7");
    EXPECT_EQ(colorsAt(written, 0, 2), "9/7");
    EXPECT_EQ(colorsAt(written, 0, 3), "9/1");
    EXPECT_EQ(colorsAt(written, 0, 4), "9/9");
}

TEST(ScreenModelTest, TheAlternateScreenComesAndGoesWithTheCursorAndColours)
{
    CScreenModel model(6, 3);
    // Leaves something of each kind to bring back: text on row 0, the cursor on row 1, column 2,
    // and the colours 1 on 2.
    const std::string before = Clear + "shell\x1b[2;3H\x1b[31;42m";
    model.Apply(before.data(), before.size());
    // The answer is dropped, so that the next one is about the switch to the alternate screen and
    // not about these first bytes.
    model.TakeMustPassThrough();
    const std::string enter = "\x1b[?1049h";
    model.Apply(enter.data(), enter.size());
    EXPECT_TRUE(model.TakeMustPassThrough());
    EXPECT_TRUE(model.OnAlternateScreen());
    EXPECT_FALSE(model.FullyKnown()) << "terminals clear the alternate screen in different colours";
    // Sets both colours before it erases, so every cell is known again whatever colours the
    // terminal cleared the screen with.
    const std::string dialog = "\x1b[39;49m\x1b[2J\x1b[1;1Hmenu";
    model.Apply(dialog.data(), dialog.size());
    EXPECT_TRUE(model.FullyKnown());
    EXPECT_EQ(rows(model), (std::vector<std::string>{"menu", "", ""}));
    const std::string leave = "\x1b[?1049l";
    model.Apply(leave.data(), leave.size());
    EXPECT_TRUE(model.TakeMustPassThrough());
    EXPECT_FALSE(model.OnAlternateScreen());
    // The main screen has to be kept while the other one is shown: nothing after the switch back
    // writes "shell" again.
    EXPECT_EQ(rows(model), (std::vector<std::string>{"shell", "", ""}));
    EXPECT_EQ(model.Cursor().Row, 1);
    EXPECT_EQ(model.Cursor().Column, 2);
    // The dialog left the default colours and a cursor on row 0, column 4. The values expected
    // here are those from before the switch.
    EXPECT_EQ(model.Pen().Foreground, 1);
    EXPECT_EQ(model.Pen().Background, 2);
    EXPECT_TRUE(model.FullyKnown());
}

TEST(ScreenModelTest, StartsAndForgetsKnowingNothingButTheColours)
{
    CScreenModel model(4, 2);
    EXPECT_FALSE(model.FullyKnown());
    const std::string text = "ab";  // the cursor is not known: neither is where this lands
    model.Apply(text.data(), text.size());
    // Text at an unknown place may have changed any cell, so none becomes known by it.
    EXPECT_EQ(rows(model), (std::vector<std::string>{"????", "????"}));
    model.Apply(Clear.data(), Clear.size());
    EXPECT_TRUE(model.FullyKnown());
    // Takes the new size, columns first, as after a resize.
    model.Forget(5, 3);
    EXPECT_FALSE(model.FullyKnown());
    EXPECT_EQ(model.Grid().Columns(), 5);
    EXPECT_EQ(model.Grid().Rows(), 3);
    // Unlike Clear this sets no colours. It makes the screen known only because Forget keeps the
    // pen; otherwise the erase would fill the cells with unknown colours.
    const std::string erase = "\x1b[2J\x1b[H";  // the colours were kept, so an erase is enough
    model.Apply(erase.data(), erase.size());
    EXPECT_TRUE(model.FullyKnown());
}

// A zero-width character that comes in a write of its own joins the
// character before it, as in one write, except on the last column: there
// xterm joins them and libvterm drops it, so that cell is not known.
TEST(ScreenModelTest, AZeroWidthCharacterInALaterWriteOnTheLastColumnIsNotKnown)
{
    // Row is the expected text of row 0 alone. An empty Second stands for a single write, as
    // applying no bytes changes nothing.
    struct CWrites {
        const char* What;
        std::string First;
        std::string Second;
        std::string Row;
        bool Known;
    };
    // The screen is 3 columns wide, so c is on the last column and b is not. In the cut case the
    // bytes CC 81 make up U+0301; the character is complete only with the second write and so
    // counts as coming in it.
    const CWrites cases[] = {
        {"in one write", Clear + "abc\u0301", "", "abc\u0301", true},
        {"a later write, the character before the last column", Clear + "ab", "\u0301", "ab\u0301", true},
        {"a later write, the character on the last column", Clear + "abc", "\u0301", "ab?", false},
        {"the mark's bytes cut between the writes", Clear + "abc\xcc", "\x81", "ab?", false},
        {"a second mark in the later write", Clear + "abc\u0301", "\u0302", "ab?", false},
    };
    for (const CWrites& c : cases) {
        CScreenModel model(3, 2);
        model.Apply(c.First.data(), c.First.size());
        model.Apply(c.Second.data(), c.Second.size());
        EXPECT_EQ(rowText(model.Grid(), 0), c.Row) << c.What;
        EXPECT_EQ(model.FullyKnown(), c.Known) << c.What;
        // Only the cell is in doubt. The cursor has to stay known, or later text could not be
        // placed either.
        EXPECT_TRUE(model.Cursor().Known) << c.What;
    }
}

// Bytes that place the cursor and set both colours before anything depends
// on either, and write only one-column characters without scrolling, leave
// the same screen however often they come, whatever the screen was.
TEST(ScreenModelTest, KnowsTheBytesThatLeaveTheSameScreenHoweverOftenTheyCome)
{
    // Repeatable is the answer expected on a cleared screen; on the other screen a write that
    // could be repeated may still be refused.
    struct CRepeatCase {
        const char* What;
        std::string Bytes;
        bool Repeatable;
    };
    // On 8 x 4 this writes "Item" from row 1, column 2, then "xbar" on row 2. The CR LF moves from
    // row 1 to row 2, so nothing scrolls, and the colours and cursor at the end are set by the
    // bytes themselves.
    const std::string frame = "\x1b[39;49m\x1b[2;3HItem\r\nx\x1b[30;47mbar\x1b[m\x1b[1;1H";
    // Each refused case would differ the second time. With the background set only after x, x
    // first takes the old background and then the default one. With negative image left on, "the "
    // is plain at first and inverted on the repeat. A scroll moves the rows up once more each
    // time.
    const CRepeatCase cases[] = {
        {"a frame of the toolkit's: colours, CUP, text, CR LF", frame, true},
        {"SGR 0 sets both colours", "\x1b[m\x1b[3;1Habc\x1b[H", true},
        {"an erase once both colours are set", "\x1b[39;49m\x1b[2J\x1b[Hx", true},
        {"a word in negative image, as the viewer shows what it found",
            "\x1b[39;49m\x1b[1;1Hthe \x1b[7mword\x1b[27m found\x1b[1;1H", true},
        {"negative image left on at the end, after cells written before it was set",
            "\x1b[39;49m\x1b[1;1Hthe \x1b[7mword\x1b[1;1H", false},
        {"an accented letter of one column", "\x1b[m\x1b[Hcaf\u00e9", true},
        {"text before the cursor is placed", "ab\x1b[39;49m\x1b[Hx", false},
        {"CR before the cursor is placed", "\x1b[m\r\x1b[Hx", false},
        {"a cell written before the background is set", "\x1b[30m\x1b[Hx\x1b[49m", false},
        {"an erase before the colours are set", "\x1b[2J\x1b[m\x1b[Hx", false},
        {"a double-width character", "\x1b[m\x1b[Hx\u9577", false},
        {"a zero-width character", "\x1b[m\x1b[He\u0301", false},
        {"a scroll at the bottom row", "\x1b[m\x1b[4;1Hx\r\ny", false},
        {"a rendition besides colours", "\x1b[m\x1b[1m\x1b[Hx\x1b[m", false},
        {"the end inside a sequence", "\x1b[m\x1b[Hx\x1b[3", false},
    };
    // The screens the bytes may find: blank, and one with a double-width
    // character and colours where the bytes write.
    const std::string screens[] = {Clear, Clear + "\x1b[31;44m\u9577x\u9577\x1b[2;1Hab\u9577\x1b[m"};
    for (const CRepeatCase& c : cases) {
        for (const std::string& before : screens) {
            // Four rows, so that "4;1" in the scroll case is the bottom row and its CR LF scrolls.
            CScreenModel model(8, 4);
            model.Apply(before.data(), before.size());
            model.Apply(c.Bytes.data(), c.Bytes.size());
            // On the second screen a write may overwrite half of a double-width
            // character, which makes a cell unknown: then not repeatable either.
            if (before == Clear) {
                EXPECT_EQ(model.LastWriteRepeatable(), c.Repeatable) << c.What;
            } else if (!c.Repeatable) {
                EXPECT_FALSE(model.LastWriteRepeatable()) << c.What << " on " << Printable(before);
            }
            // Without the promise there is nothing to repeat; the answer itself was checked above.
            if (!model.LastWriteRepeatable()) {
                continue;
            }
            // Taken after the first write, not before it: the first write may change the screen,
            // and only the repeats have to leave it alone.
            const std::vector<std::string> once = rows(model);
            const CScreenCursor cursor = model.Cursor();
            model.Apply(c.Bytes.data(), c.Bytes.size());
            EXPECT_EQ(rows(model), once) << c.What << " again";
            EXPECT_EQ(model.Cursor().Row, cursor.Row) << c.What << " again";
            EXPECT_EQ(model.Cursor().Column, cursor.Column) << c.What << " again";
            // The answer must hold after the repeat as well, so the same bytes may come a third
            // time.
            EXPECT_TRUE(model.LastWriteRepeatable()) << c.What << " again";
        }
    }
    // Overwriting half of a double-width character makes a cell unknown: the
    // next time there is no double-width character to overwrite.
    CScreenModel model(8, 4);
    const std::string wide = Clear + "\u9577";
    model.Apply(wide.data(), wide.size());
    // The character covers columns 0 and 1, and x goes to column 1, its right half, so column 0
    // becomes unknown. The colours are set and the cursor is placed first, so this overwrite is
    // the only reason for the refusal.
    const std::string half = "\x1b[m\x1b[1;2Hx\x1b[H";
    model.Apply(half.data(), half.size());
    EXPECT_FALSE(model.LastWriteRepeatable());
}

// The same bytes cut anywhere give the same screen, and an unfinished
// sequence is kept from its start for the renderer to hold back.
TEST(ScreenModelTest, BytesCutAnywhereActAsOneWrite)
{
    // Has items of several lengths to cut: characters of two, three and four bytes, colour and
    // cursor sequences, and a title with a two-byte end. The accent falls on column 3 of 8; on the
    // last column a cut before it would rightly make the cell unknown and the screens would
    // differ.
    const std::string bytes = Clear + "a\x1b[30;47m\u9577e\u0301\x1b[2;3Hx\x1b]0;t\x1b\\\r\n\x1b[m\U0001F600z";
    CScreenModel whole(8, 3);
    whole.Apply(bytes.data(), bytes.size());
    // Otherwise unknown cells could match unknown cells below and the comparison would prove
    // nothing.
    ASSERT_TRUE(whole.FullyKnown());
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        // The first cut takes every position, both ends included, so some pieces are empty. The
        // second moves in steps of 3 to keep the number of pairs down; it starts at the first cut,
        // where the middle piece is empty.
        for (std::size_t second = cut; second <= bytes.size(); second += 3) {
            CScreenModel pieces(8, 3);
            pieces.Apply(bytes.data(), cut);
            pieces.Apply(bytes.data() + cut, second - cut);
            pieces.Apply(bytes.data() + second, bytes.size() - second);
            ASSERT_EQ(rows(pieces), rows(whole)) << "cut at " << cut << " and " << second;
            ASSERT_EQ(pieces.Cursor().Column, whole.Cursor().Column) << "cut at " << cut << " and " << second;
            // The pen is compared as well, since a colour sequence lost at a cut after the last
            // character written would not show in the rows.
            ASSERT_EQ(pieces.Pen().Background, whole.Pen().Background) << "cut at " << cut << " and " << second;
        }
    }
    CScreenModel cut(8, 3);
    // "ab" is complete and takes effect; only the bytes from the escape on are unfinished.
    const std::string start = "ab\x1b[3";
    cut.Apply(start.data(), start.size());
    EXPECT_TRUE(cut.InsideItem());
    EXPECT_EQ(cut.UnfinishedItem(), "\x1b[3");
    const std::string more = "0;4";
    cut.Apply(more.data(), more.size());
    // The item grows from its own start across writes: "\x1b[3" and "0;4" are returned as one
    // string, not just the bytes of the last write.
    EXPECT_EQ(cut.UnfinishedItem(), "\x1b[30;4");
    // The "7m" completes the colours 30;47 and c is plain text after them, so nothing is left
    // open.
    const std::string end = "7mc";
    cut.Apply(end.data(), end.size());
    EXPECT_FALSE(cut.InsideItem());
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
