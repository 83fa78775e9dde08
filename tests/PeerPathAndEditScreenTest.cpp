// dialog's file selection, edit box and range box through torvane, as a user
// sees them on a pty read back through libvterm: the lists and the field,
// the selection moving and its name copied into the field, names and file
// text with controls shown without a control reaching the terminal, and the
// range box's focused digit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PtySession.h"
#include "Screen.h"

namespace TorvaneTest {
namespace {

// Gives each test a temp directory of its own, holding a link named "dialog" to the torvane
// command and an empty tree/ for the file selection to list. The command is started through that
// link, so its argv[0] ends in the name "dialog".
class PeerPathAndEditScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/torvane-path-screen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        ASSERT_EQ(symlink(TORVANE_COMMAND_PATH, (directory + "/dialog").c_str()), 0);
        ASSERT_EQ(mkdir((directory + "/tree").c_str(), 0700), 0);
    }
    void TearDown() override
    {
        // The path is the fixed template plus letters and digits, so it holds no quote that could
        // end the quoting early. rm takes away the "dialog" link itself, not the command it points
        // to.
        const std::string removal = "rm -rf '" + directory + "'";
        EXPECT_EQ(std::system(removal.c_str()), 0);
    }

    void start(CPtySession& session, const std::vector<std::string>& words) const
    {
        // StartProgram gets the program as the first word, so the link's path goes in front of a
        // copy and the caller gives just the options.
        std::vector<std::string> argv = words;
        argv.insert(argv.begin(), directory + "/dialog");
        // A lone ESC byte, with which two tests leave their box, is also the first byte of an
        // arrow key's sequence; the delay is set short for that case.
        session.StartProgram(argv, {"TERM=xterm", "LC_ALL=C.UTF-8", "TORVANE_ESCAPE_DELAY_MS=50"});
    }

    void makeFile(const std::string& path, const std::string& bytes) const
    {
        // Binary mode keeps bytes such as "\r" as given. The stream closes on return, so the file
        // is complete before a program is started on it.
        std::ofstream file(path, std::ios::binary);
        file << bytes;
    }

    std::string directory;
};

// Returns the topmost row that holds the text, or -1. A text that also stands higher up gives that
// higher row, so callers search for something distinctive.
int rowOf(const CScreen& screen, const std::string& text)
{
    for (int row = 0; row < screen.Rows(); ++row) {
        if (screen.Row(row).find(text) != std::string::npos) {
            return row;
        }
    }
    return -1;
}

// The column of `text` on `row`, counted in characters; -1 when absent.
int columnOf(const CScreen& screen, int row, const std::string& text)
{
    const std::string shown = screen.Row(row);
    const std::size_t at = shown.find(text);
    if (at == std::string::npos) {
        return -1;
    }
    int column = 0;
    for (std::size_t i = 0; i < at; ++i) {
        column += (static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

TEST_F(PeerPathAndEditScreen, FileSelectionListsWalkAndCopyIntoTheField)
{
    // The final slash lets names be appended directly, and it makes the starting path name the
    // directory itself and no entry in it.
    const std::string tree = directory + "/tree/";
    for (const char* name : {"alpha", "beta"}) {
        ASSERT_EQ(mkdir((tree + name).c_str(), 0700), 0);
    }
    makeFile(tree + "notes", "");
    makeFile(tree + "zeta.txt", "");
    CPtySession session;
    start(session, {"--title", "Pick", "--fselect", tree, "8", "60"});
    // Two waits in turn: the last file name shows that the lists are drawn, then the frame wait
    // shows that the box is ready for a key. Keys typed before that could meet a half-drawn box.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("zeta.txt"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    const int labels = rowOf(screen, "Directories");
    ASSERT_GE(labels, 0) << screen.Dump();
    EXPECT_GE(columnOf(screen, labels, "Files"), 0) << screen.Dump();
    // The border before the dot and the spaces after it pick out the "." entry alone; ".." has a
    // second dot where the first space is sought.
    const int dot = rowOf(screen, "\u2502.   ");
    const int alpha = rowOf(screen, "alpha");
    ASSERT_EQ(alpha, dot + 2) << "\".\" and \"..\" come first\n" << screen.Dump();
    // "notes" sorts first among the files, so it shares the row of ".", the first of the
    // directories.
    EXPECT_EQ(rowOf(screen, "notes"), dot) << "the files beside the directories\n" << screen.Dump();
    const int field = rowOf(screen, tree);
    ASSERT_GT(field, alpha) << "the field below the lists\n" << screen.Dump();
    EXPECT_EQ(session.Screen().Cursor().Row, field) << "the focus starts on the field";

    // Tab, Tab, Tab: past OK and Cancel to the directories; Down twice to "alpha".
    const int nameColumn = columnOf(screen, alpha, "alpha");
    // Taken before any key is typed, as the look of an unselected name. The wait below asks only
    // for a change from it, so the test depends on no particular colours.
    const CCellColors plain = screen.ColorsAt(alpha, nameColumn);
    ASSERT_TRUE(session.TypeAndWaitForFrame("\t\t\t\x1b[B\x1b[B"));
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) {
        return !(now.ColorsAt(alpha, nameColumn) == plain) && now.Cursor().Row == alpha;
    })) << "the selection did not reach alpha\n" << session.Screen().Dump();
    ASSERT_TRUE(session.TypeAndWaitForFrame(" "));
    // The space after "alpha" shows that the field ends there: the name was copied without a
    // slash, which the test types itself next.
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) { return now.Contains(tree + "alpha "); }))
        << "Space did not copy the name into the field\n" << session.Screen().Dump();
    EXPECT_EQ(session.Screen().Cursor().Row, field) << "the focus is back on the field";
    // A "/" reads the directory it now names: "alpha" is empty but for "." and "..".
    ASSERT_TRUE(session.TypeAndWaitForFrame("/"));
    // Both names belong to the parent directory, so their going shows that the lists were read
    // anew.
    ASSERT_TRUE(session.WaitFor([](const CScreen& now) { return !now.Contains("notes") && !now.Contains("beta"); }))
        << session.Screen().Dump();
    // A smaller terminal: the box drawn again within it, the lists shorter.
    ASSERT_TRUE(session.ResizeAndWaitForFrame(50, 16));
    // The tree's path is 37 characters long, too much to count on in a box within 50 columns, so
    // its last 20 are sought.
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) {
        return now.Contains("Directories") && now.Contains(tree.substr(tree.size() - 20)) && now.Contains("< OK >");
    })) << session.Screen().Dump();
    // Rows count from 0, so 15 is the last of 16. The wait above has already seen the button, so a
    // -1 from rowOf cannot pass here unnoticed.
    EXPECT_LT(rowOf(session.Screen(), "< OK >"), 16);
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(PeerPathAndEditScreen, ControlsInNamesNeverReachTheTerminal)
{
    const std::string tree = directory + "/tree/";
    // ESC [2J is the terminal's order to erase the display. Sent through raw, it would wipe the
    // labels that are looked for further down.
    ASSERT_EQ(mkdir((tree + "odd\x1b[2Jname").c_str(), 0700), 0);
    makeFile(tree + "bell\x07.txt", "");
    CPtySession session;
    start(session, {"--fselect", tree, "8", "60"});
    // Caret notation adds 0x40 to the control: 0x1b becomes "^[" and 0x07 becomes "^G".
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("odd^[[2Jname") && screen.Contains("bell^G.txt");
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    EXPECT_GE(rowOf(session.Screen(), "Directories"), 0) << "the screen was cleared\n" << session.Screen().Dump();
    session.Type("\x1b");
    EXPECT_EQ(session.WaitForExit(), 255);
}

TEST_F(PeerPathAndEditScreen, EditBoxShowsTabsAndControlsAsPictures)
{
    const std::string file = directory + "/text";
    // The literals are split after \x01 and \x7f because "c" and "e" are hex digits and would
    // otherwise be read as part of the escape.
    makeFile(file, "a\tb\n\x01" "c\x1b[2Jd\x7f" "e\r\nlast line\n");
    CPtySession session;
    start(session, {"--editbox", file, "12", "40"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("last line"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    EXPECT_GE(rowOf(screen, "a\u2409b"), 0) << "the tab as one cell\n" << screen.Dump();
    // A control's picture is U+2400 plus its value, so 0x01 is U+2401 and the carriage return
    // U+240D; DEL lies outside that run and has U+2421.
    EXPECT_GE(rowOf(screen, "\u2401c\u241b[2Jd\u2421e\u240d"), 0) << screen.Dump();
    const int first = rowOf(screen, "a\u2409b");
    EXPECT_EQ(screen.Cursor().Row, first) << "the cursor starts at the text's start";
    EXPECT_EQ(screen.Cursor().Column, columnOf(screen, first, "a\u2409b"));
    // Right twice goes over the tab as over one character.
    ASSERT_TRUE(session.TypeAndWaitForFrame("\x1b[C\x1b[C"));
    // One step passes "a", the second the tab, which leaves the cursor on "b", two cells from the
    // start. A tab widened to a tab stop would put it further right.
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) {
        return now.Cursor().Column == columnOf(now, first, "a\u2409b") + 2;
    })) << session.Screen().Dump();
    session.Type("\x1b");
    EXPECT_EQ(session.WaitForExit(), 255);
}

TEST_F(PeerPathAndEditScreen, RangeBoxMarksTheFocusedDigit)
{
    CPtySession session;
    start(session, {"--rangebox", "Level", "8", "40", "0", "1000", "500"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains(" 500"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const int row = rowOf(session.Screen(), " 500");
    // The text sought starts with a space, so one column further is the "5"; the tens digit
    // follows at hundreds + 1.
    const int hundreds = columnOf(session.Screen(), row, " 500") + 1;
    const CCellColors unfocused = session.Screen().ColorsAt(row, hundreds);
    EXPECT_TRUE(session.Screen().ColorsAt(row, hundreds + 1) == unfocused) << "no digit marked on a button";
    ASSERT_TRUE(session.TypeAndWaitForFrame("\x1b[D\x1b[D\x1b[D"));  // from OK to the units, the tens, the hundreds
    // The focus has moved when the hundreds digit loses its earlier colours; the tens digit,
    // passed on the way, must have them back.
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) { return !(now.ColorsAt(row, hundreds) == unfocused); }))
        << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().ColorsAt(row, hundreds + 1) == unfocused) << "one digit marked";
    ASSERT_TRUE(session.TypeAndWaitForFrame("\x1b[A"));  // Up takes a hundred away
    ASSERT_TRUE(session.WaitFor([](const CScreen& now) { return now.Contains(" 400"); })) << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

} // namespace
} // namespace TorvaneTest
