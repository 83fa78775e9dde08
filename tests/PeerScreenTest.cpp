// torvane as whiptail and dialog as a user sees it: the boxes on a pty, read
// back through libvterm: the frame, the title in its top border, the back
// title, the buttons with the focused one highlighted, ASCII lines outside a
// UTF-8 locale, and a box drawn again centred after a resize.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PtySession.h"
#include "Screen.h"

namespace TorvaneTest {
namespace {

// torvane through links named like the programs, in a folder of the test's own.
class PeerScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/torvane-peer-screen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        for (const char* program : {"whiptail", "dialog"}) {
            ASSERT_EQ(symlink(TORVANE_COMMAND_PATH, (directory + "/" + program).c_str()), 0);
        }
    }
    void TearDown() override
    {
        const std::string removal = "rm -rf '" + directory + "'";
        EXPECT_EQ(std::system(removal.c_str()), 0);
    }

    void start(CPtySession& session, const std::vector<std::string>& words, const char* locale = "C.UTF-8") const
    {
        std::vector<std::string> argv = words;
        argv[0] = directory + "/" + words[0];
        session.StartProgram(argv, {"TERM=xterm", std::string("LC_ALL=") + locale, "TORVANE_ESCAPE_DELAY_MS=50"});
    }

    std::string directory;
};

// The columns of `text` on `row`, or -1.
int columnOf(const CScreen& screen, int row, const std::string& text)
{
    const std::string shown = screen.Row(row);
    const std::size_t at = shown.find(text);
    if (at == std::string::npos) {
        return -1;
    }
    int column = 0;  // count characters, not bytes: the frame's lines are three bytes each
    for (std::size_t i = 0; i < at; ++i) {
        column += (static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

int rowOf(const CScreen& screen, const std::string& text)
{
    for (int row = 0; row < screen.Rows(); ++row) {
        if (screen.Row(row).find(text) != std::string::npos) {
            return row;
        }
    }
    return -1;
}

TEST_F(PeerScreen, WhiptailYesNoFrameTitleAndFocus)
{
    CPtySession session;
    start(session, {"whiptail", "--title", "Network", "--backtitle", "Setup", "--yesno", "Enable the interface?",
                       "8", "40"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("<Yes>"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.TrimmedRow(0), " Setup");
    // 8 x 40 centred below the back title's two rows: rows 9 to 16, columns 20 to 59.
    std::string line;
    for (int i = 0; i < 14; ++i) {
        line += "\u2500";
    }
    EXPECT_EQ(screen.Text(9, 20, 40), "\u250c" + line + " Network " + line + "\u2500\u2510") << screen.Dump();
    EXPECT_EQ(screen.Text(16, 20, 1), "\u2514");
    EXPECT_EQ(screen.Text(16, 59, 1), "\u2518");
    EXPECT_EQ(columnOf(screen, 10, "Enable the interface?"), 22);
    const int buttons = rowOf(screen, "<Yes>");
    ASSERT_EQ(buttons, 15) << screen.Dump();
    const int yes = columnOf(screen, buttons, "<Yes>");
    const int no = columnOf(screen, buttons, "<No>");
    ASSERT_GT(no, yes);
    const CCellColors focused = screen.ColorsAt(buttons, yes);
    EXPECT_FALSE(focused == screen.ColorsAt(buttons, no)) << "Yes, focused, looks as No does";
    ASSERT_TRUE(session.TypeAndWaitForFrame("\t"));
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) { return now.ColorsAt(buttons, no) == focused; }))
        << "Tab did not move the focus to No\n" << session.Screen().Dump();
    EXPECT_FALSE(session.Screen().ColorsAt(buttons, yes) == focused);
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 1);
}

TEST_F(PeerScreen, DialogMenuSelectionButtonsAndDivider)
{
    CPtySession session;
    start(session, {"dialog", "--title", "Fruit", "--menu", "Pick one", "12", "40", "3", "a", "Apple", "b", "Banana",
                       "c", "Cherry", "d", "Date"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("< OK >"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    const int apple = rowOf(screen, "Apple");
    ASSERT_GE(apple, 0);
    const int buttons = rowOf(screen, "< OK >");
    EXPECT_NE(screen.Row(buttons - 1).find("\u251c"), std::string::npos) << "no divider above the buttons\n"
                                                                          << screen.Dump();
    const int tagColumn = columnOf(screen, apple, "a  Apple");
    ASSERT_GE(tagColumn, 0) << screen.Dump();
    const CCellColors selected = screen.ColorsAt(apple, tagColumn);
    EXPECT_FALSE(selected == screen.ColorsAt(apple + 1, tagColumn)) << "the selection is not highlighted";
    session.Type("\x1b[B");
    ASSERT_TRUE(session.WaitFor([&](const CScreen& now) { return now.ColorsAt(apple + 1, tagColumn) == selected; }))
        << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(PeerScreen, AsciiLinesOutsideUtf8)
{
    CPtySession session;
    start(session, {"whiptail", "--title", "Plain", "--msgbox", "Done", "7", "30"}, "C");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("<Ok>"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    EXPECT_EQ(screen.Text(8, 25, 1), "+");
    EXPECT_EQ(screen.Text(8, 54, 1), "+");
    EXPECT_EQ(screen.Text(9, 25, 1), "|");
    EXPECT_NE(screen.Row(8).find(" Plain "), std::string::npos);
    EXPECT_EQ(screen.Row(8).find("\u2500"), std::string::npos);
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(PeerScreen, ResizeDrawsTheBoxAgainCentred)
{
    CPtySession session;
    start(session, {"whiptail", "--title", "Sized", "--msgbox", "Still here", "7", "30"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("Still here"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    // 7 x 30 centred on 80 x 24: its top-left corner at row 8, column 25.
    EXPECT_EQ(session.Screen().Text(8, 25, 1), "\u250c");
    ASSERT_TRUE(session.ResizeAndWaitForFrame(60, 15));
    // On 60 x 15: row 4, column 15; nothing of the old frame is left.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Text(4, 15, 1) == "\u250c" && screen.Text(10, 44, 1) == "\u2518" && screen.Contains("Still here");
    })) << session.Screen().Dump();
    EXPECT_EQ(rowOf(session.Screen(), "Sized"), 4);
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// Every box on a terminal too small for it draws what fits, takes its keys
// and ends as it would; on one below the smallest any dialog is drawn on (a
// single row and column), only Escape acts, as for every dialog.
TEST_F(PeerScreen, TinyTerminalsEndEveryBoxCleanly)
{
    struct {
        std::vector<std::string> Words;
        const char* Keys;
        int Status;
    } const cases[] = {
        {{"whiptail", "--title", "A long title", "--msgbox", "A text longer than the screen is wide", "20", "60"},
            "\r", 0},
        {{"whiptail", "--yesno", "Sure?", "0", "0"}, "\t\r", 1},
        {{"whiptail", "--inputbox", "Name", "10", "40", "joe"}, "x\r", 0},
        {{"whiptail", "--menu", "Pick", "0", "0", "0", "a", "Alpha", "b", "Beta"}, "\x1b[B\r", 0},
        {{"whiptail", "--fb", "--checklist", "Pick", "20", "70", "5", "a", "A", "on", "b", "B", "off"}, " \r", 0},
        {{"dialog", "--form", "Pick", "20", "60", "3", "Name", "1", "1", "joe", "1", "10", "20", "0"}, "\r", 0},
        {{"dialog", "--calendar", "Date", "0", "0", "1", "1", "2024"}, "\r", 0},
        {{"dialog", "--timebox", "Time", "0", "0", "1", "2", "3"}, "\r", 0},
        {{"dialog", "--rangebox", "Level", "0", "0", "0", "10", "5"}, "\r", 0},
        {{"dialog", "--buildlist", "Pick", "0", "0", "0", "a", "A", "on", "b", "B", "off"}, " \r", 0},
        {{"dialog", "--editbox", "/etc/hostname", "0", "0"}, "\t\r", 0},
        {{"dialog", "--inputmenu", "Pick", "0", "0", "0", "a", "A"}, "\r", 0},
        {{"dialog", "--fselect", "/etc/", "0", "0"}, "\t\t\t\x1b[B \r", 0},
        {{"dialog", "--dselect", "/", "0", "0"}, "x\r", 0},
        {{"dialog", "--pause", "Wait", "0", "0", "30"}, "\r", 0},
        {{"dialog", "--begin", "50", "50", "--msgbox", "Placed far off", "5", "20"}, "\r", 0},
    };
    const int sizes[][2] = {{12, 4}, {1, 1}};
    for (const auto& size : sizes) {
        for (const auto& c : cases) {
            CPtyOptions options;
            options.Columns = size[0];
            options.Rows = size[1];
            CPtySession session(options);
            start(session, c.Words);
            ASSERT_TRUE(session.WaitForKeyRead()) << c.Words[1] << " on " << size[0] << "x" << size[1];
            const bool tooSmall = size[0] == 1;
            session.Type(tooSmall ? "\x1b" : c.Keys);
            EXPECT_EQ(session.WaitForExit(), tooSmall ? 255 : c.Status) << c.Words[1] << " " << c.Words[2] << " on " << size[0] << "x"
                                                       << size[1] << "\n" << session.Screen().Dump();
        }
    }
}

// \\Zb and \\Zu turn bold and underline on, \\ZB and \\ZU off, \\Zn everything;
// they stack with a colour, and the window's colours stay around them.
TEST_F(PeerScreen, DialogColorCodesBoldAndUnderline)
{
    CPtySession session;
    start(session, {"dialog", "--colors", "--msgbox",
        "\\Zbbold\\ZB flat \\Zuunder\\ZU both\\Zb\\Zu \\Z1redbold\\Zn after", "8", "60"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("after"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    EXPECT_FALSE(screen.Contains("\\Z")) << screen.Dump();
    const int row = rowOf(screen, "bold flat");
    ASSERT_GE(row, 0) << screen.Dump();
    const struct {
        const char* Word;
        bool Bold;
        bool Underlined;
        int Foreground;
    } cases[] = {
        {"bold", true, false, 0},
        {"flat", false, false, 0},
        {"under", false, true, 0},
        {"redbold", true, true, 1},
        {"after", false, false, 0},
    };
    for (const auto& c : cases) {
        const int column = columnOf(screen, row, std::string(" ") + c.Word) + 1;
        ASSERT_GE(column, 1) << c.Word;
        EXPECT_EQ(screen.BoldAt(row, column), c.Bold) << c.Word;
        EXPECT_EQ(screen.UnderlineAt(row, column), c.Underlined) << c.Word;
        EXPECT_EQ(screen.ColorsAt(row, column).Foreground, c.Foreground) << c.Word;
        EXPECT_EQ(screen.ColorsAt(row, column).Background, 7) << c.Word << ": the window's white";
    }
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// A tail box in the background stays beneath the box after it, which takes
// the keys; each time the box is drawn again the tail window shows the
// file's new lines.
TEST_F(PeerScreen, DialogTailBoxInTheBackgroundBeneathTheNextBox)
{
    const std::string log = directory + "/grows.log";
    ASSERT_EQ(std::system(("printf 'first line\\nsecond line\\n' > '" + log + "'").c_str()), 0);
    CPtySession session;
    start(session, {"dialog", "--tailboxbg", log, "12", "40", "--and-widget", "--msgbox", "On top", "6", "20"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && screen.Contains("second line") && screen.Contains("On top");
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const int tailRow = rowOf(session.Screen(), "first line");
    const int boxRow = rowOf(session.Screen(), "On top");
    EXPECT_LT(tailRow, boxRow) << "the message box is drawn over the tail window";
    EXPECT_FALSE(session.Screen().Contains("EXIT")) << session.Screen().Dump();

    ASSERT_EQ(std::system(("printf 'third line\\n' >> '" + log + "'").c_str()), 0);
    session.Resize(70, 20);  // the box is drawn again, and the tail window beneath it
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("third li") && screen.Contains("On top");  // the box covers the rest
    })) << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// While the box on top waits for a key, the tail window beneath it shows the
// lines its file gains, with no key typed and nothing else drawn again.
TEST_F(PeerScreen, DialogTailBoxInTheBackgroundShowsNewLinesWhileTheBoxWaits)
{
    const std::string log = directory + "/grows.log";
    ASSERT_EQ(std::system(("printf 'first line\\n' > '" + log + "'").c_str()), 0);
    CPtySession session;
    // The box low on the screen, clear of the tail window's text.
    start(session, {"dialog", "--tailboxbg", log, "12", "40", "--and-widget", "--begin", "19", "2", "--msgbox",
                       "On top", "5", "20"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && screen.Contains("On top");
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead()) << "the box never waited for a key";
    for (const char* line : {"second line", "third line"}) {
        ASSERT_EQ(std::system(("printf '%s\\n' '" + std::string(line) + "' >> '" + log + "'").c_str()), 0);
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) { return screen.Contains(line); }))
            << line << " never showed\n" << session.Screen().Dump();
    }
    const CScreen& screen = session.Screen();
    EXPECT_EQ(rowOf(screen, "second line"), rowOf(screen, "first line") + 1) << screen.Dump();
    EXPECT_EQ(rowOf(screen, "third line"), rowOf(screen, "first line") + 2) << screen.Dump();
    EXPECT_TRUE(screen.Contains("On top"));
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// A gauge waits for its input, not for keys: the tail window beneath it
// shows its file's new lines meanwhile too.
TEST_F(PeerScreen, DialogTailBoxInTheBackgroundShowsNewLinesWhileAGaugeWaits)
{
    const std::string log = directory + "/grows.log";
    const std::string percentages = directory + "/percentages";
    ASSERT_EQ(std::system(("printf 'first line\\n' > '" + log + "'").c_str()), 0);
    ASSERT_EQ(mkfifo(percentages.c_str(), 0600), 0);
    const int feed = open(percentages.c_str(), O_RDWR | O_CLOEXEC);  // read-write: opening waits for nobody
    ASSERT_GE(feed, 0);
    CPtySession session;
    session.StartProgram({"/bin/sh", "-c",
                             "exec \"$0\" --tailboxbg \"$1\" 12 40 --and-widget --begin 19 2 --gauge Copying 5 30 10 "
                             "< \"$2\"",
                             directory + "/dialog", log, percentages},
        {"TERM=xterm", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && screen.Contains("10%");
    })) << session.Screen().Dump();
    ASSERT_EQ(std::system(("printf 'second line\\n' >> '" + log + "'").c_str()), 0);
    EXPECT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("second line"); }))
        << session.Screen().Dump();
    EXPECT_EQ(write(feed, "100\n", 4), 4);
    close(feed);  // the gauge's input ends, and so does dialog
    EXPECT_EQ(session.WaitForExit(), 0);
}

// Tab gives the focus to the tail window, drawn then over the box; a second
// Tab gives it back to the box, drawn over the window again. Enter on the
// window closes it, and with no window left dialog ends as on an error.
TEST_F(PeerScreen, DialogTabRaisesTheTailWindowAndEnterThereClosesIt)
{
    const std::string log = directory + "/lines.log";
    ASSERT_EQ(std::system(("printf 'first line\\n' > '" + log + "'").c_str()), 0);
    CPtySession session;
    // The box in the middle of the tail window's 12 rows, which are blank below the first.
    start(session, {"dialog", "--tailboxbg", log, "12", "40", "--and-widget", "--msgbox", "On top", "6", "20"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && screen.Contains("On top") && screen.Contains("OK");
    })) << session.Screen().Dump();
    session.Type("\t");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && !screen.Contains("On top") && !screen.Contains("OK");
    })) << "the tail window was not raised over the box\n" << session.Screen().Dump();
    session.Type("\t");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Contains("first line") && screen.Contains("On top") && screen.Contains("OK");
    })) << "the box was not raised again\n" << session.Screen().Dump();
    session.Type("\t");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return !screen.Contains("On top"); }))
        << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 255);
}

} // namespace
} // namespace TorvaneTest

namespace TorvaneTest {
namespace {

TEST_F(PeerScreen, DialogColorCodesColourTheText)
{
    CPtySession session;
    start(session, {"dialog", "--colors", "--msgbox", "\\Z1red\\Zn plain \\Zrback\\ZR done", "8", "40"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.Contains("red plain back done"); }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame()) << "the box never waited for a key";
    const CScreen& screen = session.Screen();
    EXPECT_FALSE(screen.Contains("\\Z")) << screen.Dump();
    const int row = [&] {
        for (int r = 0; r < screen.Rows(); ++r) {
            if (screen.Row(r).find("red plain") != std::string::npos) {
                return r;
            }
        }
        return -1;
    }();
    const int column = columnOf(screen, row, "red plain");
    ASSERT_GE(column, 0);
    EXPECT_EQ(screen.ColorsAt(row, column).Foreground, 1) << "red, ECMA-48's 1";
    EXPECT_EQ(screen.ColorsAt(row, column + 4).Foreground, 0) << "plain: the window's black";
    EXPECT_FALSE(screen.NegativeImageAt(row, column + 4));
    EXPECT_TRUE(screen.NegativeImageAt(row, column + 10)) << screen.NegativeImageRow(row);
    EXPECT_FALSE(screen.NegativeImageAt(row, column + 15));
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0);
}

} // namespace
} // namespace TorvaneTest
