// The torvane command resized on a pseudo-terminal (TIOCSWINSZ, so that it
// gets SIGWINCH): the open dialog is drawn again at once for the new size,
// with no key, and nothing of the old size stays. A resize that comes while a
// frame is being written, or many in a row, is not lost, and an interrupted
// write of the screen is no failure.

#include <gtest/gtest.h>

#include <termios.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// torvane view's position footer: every size below shows all five lines.
const std::string Footer = "lines 1-5 of 5 (100%)";
const std::string Prompt = "Press any key to continue...";
const std::string Message(30, 'm');

std::vector<std::string> screenRows(const CScreen& screen)
{
    std::vector<std::string> rows;
    for (int row = 0; row < screen.Rows(); ++row) {
        rows.push_back(screen.TrimmedRow(row));
    }
    return rows;
}

std::string quoted(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows) {
        text += "\"" + row + "\"\n";
    }
    return text;
}

// `text` cut into rows of `width` columns, as a terminal wraps it.
std::vector<std::string> wrapped(const std::string& text, std::size_t width)
{
    std::vector<std::string> rows;
    for (std::size_t start = 0; start < text.size(); start += width) {
        rows.push_back(text.substr(start, width));
    }
    return rows;
}

// Words of `text` (one space between two) filled greedily into rows of
// `width`; a word longer than a row is cut by columns.
std::vector<std::string> wrappedAtWords(const std::string& text, std::size_t width)
{
    std::vector<std::string> rows;
    std::string row;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end;
        std::string word = text.substr(start, end - start);
        while (word.size() > width) {
            if (!row.empty()) {
                rows.push_back(row);
                row.clear();
            }
            rows.push_back(word.substr(0, width));
            word = word.substr(width);
        }
        if (!row.empty() && row.size() + 1 + word.size() > width) {
            rows.push_back(row);
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
        start = end + 1;
    }
    rows.push_back(row);
    return rows;
}

enum class TDialog { Menu, Viewer, Pause };

// The menu: four entries of 60 letters, each wrapped at three columns less
// than the terminal has, below the caption. When they do not all fit, the
// first entry's place ("1/4") ends the top row a column before the last, and
// a "v" in the last column of the bottom row says more lies below.
std::vector<std::string> menuScreen(int columns, int rows)
{
    std::vector<std::string> shown = {"", "    Resize", ""};
    for (int i = 0; i < 4; ++i) {
        for (const std::string& part : wrapped(std::string(60, static_cast<char>('a' + i)), columns - 3)) {
            shown.push_back("  " + part);
        }
    }
    const bool scrolls = shown.size() > static_cast<std::size_t>(rows);
    shown.resize(static_cast<std::size_t>(rows));
    if (scrolls) {
        const std::size_t width = static_cast<std::size_t>(columns);
        shown[0] = std::string(width - 4, ' ') + "1/4";
        shown.back().resize(width - 1, ' ');
        shown.back() += "v";
    }
    return shown;
}

// The viewer: the caption, a blank row, five lines, the footer on the last
// row, cut with "..." when it is wider than the terminal.
std::vector<std::string> viewerScreen(int columns, int rows)
{
    std::vector<std::string> shown = {"    Resize", ""};
    for (int i = 0; i < 5; ++i) {
        shown.push_back("line " + std::to_string(i));
    }
    shown.resize(static_cast<std::size_t>(rows));
    const std::size_t width = static_cast<std::size_t>(columns);
    shown.back() = Footer.size() <= width ? Footer : Footer.substr(0, width - 3) + "...";
    return shown;
}

// The pause: the message and the prompt at the top, wrapped at words.
std::vector<std::string> pauseScreen(int columns, int rows)
{
    std::vector<std::string> shown = wrappedAtWords(Message, static_cast<std::size_t>(columns));
    for (const std::string& part : wrappedAtWords(Prompt, static_cast<std::size_t>(columns))) {
        shown.push_back(part);
    }
    shown.resize(static_cast<std::size_t>(rows));
    return shown;
}

std::vector<std::string> screenOf(TDialog dialog, int columns, int rows)
{
    switch (dialog) {
    case TDialog::Menu:
        return menuScreen(columns, rows);
    case TDialog::Viewer:
        return viewerScreen(columns, rows);
    case TDialog::Pause:
        return pauseScreen(columns, rows);
    }
    return {};
}

struct CSize {
    int Columns;
    int Rows;
};

struct CResizeCase {
    const char* Name;
    TDialog Dialog;
    std::vector<CSize> Sizes;  // one after the other, each awaited on the screen
    const char* Closing;       // the key that ends the dialog
};

void PrintTo(const CResizeCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandResize : public TorvaneCommand {
protected:
    std::vector<std::string> arguments(TDialog dialog)
    {
        switch (dialog) {
        case TDialog::Menu: {
            std::vector<std::string> words = {"--output-fd", "3", "menu", "--no-keys", "--caption", "Resize"};
            for (int i = 0; i < 4; ++i) {
                words.push_back(std::to_string(i));
                words.push_back(std::string(60, static_cast<char>('a' + i)));
            }
            return words;
        }
        case TDialog::Viewer:
            return {"view", "--caption", "Resize", writeFile("text", "line 0\nline 1\nline 2\nline 3\nline 4\n")};
        case TDialog::Pause:
            return {"pause", Message};
        }
        return {};
    }

    termios start(CPtySession& session, TDialog dialog, CHold hold = CHold())
    {
        hold.Redirections += " 3>" + quotedPathOf("result");
        const termios modes = startHeld(session, arguments(dialog), hold);
        expectScreen(session, screenOf(dialog, 80, 24), "the first frame");
        EXPECT_TRUE(session.WaitForKeyRead());
        return modes;
    }

    // Waits, typing nothing, until the screen shows `expected` row for row.
    void expectScreen(CPtySession& session, const std::vector<std::string>& expected, const std::string& what)
    {
        const bool shown = session.WaitFor([&](const CScreen& screen) { return screenRows(screen) == expected; });
        EXPECT_TRUE(shown) << what << ": expected\n" << quoted(expected) << "shown\n" << session.Screen().Dump();
    }
};

class TorvaneCommandResizeCases : public TorvaneCommandResize, public ::testing::WithParamInterface<CResizeCase> {};

TEST_P(TorvaneCommandResizeCases, RedrawsAtOnceForEachNewSizeWithNoStaleText)
{
    const CResizeCase& example = GetParam();
    CPtySession session;
    const termios modesBefore = start(session, example.Dialog);
    for (const CSize& size : example.Sizes) {
        const std::string what = std::to_string(size.Columns) + " x " + std::to_string(size.Rows);
        ASSERT_TRUE(session.WaitForKeyRead()) << what;
        session.Resize(size.Columns, size.Rows);
        expectScreen(session, screenOf(example.Dialog, size.Columns, size.Rows), what);
    }
    session.Type(example.Closing);
    EXPECT_EQ(finish(session, modesBefore), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandResizeCases,
    ::testing::Values(
        // Narrower, then wider again: the rows below the wide frame's
        // entries held the narrow frame's second halves.
        CResizeCase{"Menu", TDialog::Menu, {{40, 24}, {80, 24}, {60, 10}}, "\r"},
        // Shorter, then taller: the rows of the shorter footers must be blank.
        CResizeCase{"Viewer", TDialog::Viewer, {{80, 13}, {50, 9}, {80, 24}}, "q"},
        CResizeCase{"Pause", TDialog::Pause, {{20, 24}, {80, 24}}, "x"}),
    CaseName<CResizeCase>);

TEST_F(TorvaneCommandResize, ResizeWhileAFrameIsBeingWrittenIsDrawnOnceTheWriteEnds)
{
    // Ctrl-S holds the output, so the redraw for 40 columns waits in its
    // write; the resize to 60 columns comes in the middle of it.
    CPtyOptions options;
    options.WatchFlowControl = true;
    CPtySession session(options);
    CHold hold;
    hold.Prelude = "stty ixon";
    hold.Settled = [](const termios& modes) { return (modes.c_iflag & IXON) != 0; };
    const termios modesBefore = start(session, TDialog::Menu, hold);
    session.Type("\x13");
    ASSERT_TRUE(session.WaitForOutputStopped());
    session.Resize(40, 24);
    ASSERT_TRUE(session.WaitForBlockedWrite()) << "the redraw did not wait in its write";
    session.Resize(60, 24);
    ASSERT_TRUE(session.WaitForSignalsTaken());
    session.Type("\x11");
    expectScreen(session, menuScreen(60, 24), "60 columns, after Ctrl-Q");
    session.Type(KeyEnter);
    // A write that the signal interrupted went on: no failure, and the key.
    EXPECT_EQ(finish(session, modesBefore), 0);
    EXPECT_EQ(readFile("result"), "0\n");
}

TEST_F(TorvaneCommandResize, ManyResizesInARowEndInTheLastSize)
{
    CPtySession session;
    const termios modesBefore = start(session, TDialog::Menu);
    for (int i = 0; i < 40; ++i) {
        session.Resize(i % 2 == 0 ? 40 : 70, i % 3 == 0 ? 12 : 24);
    }
    session.Resize(50, 20);
    expectScreen(session, menuScreen(50, 20), "50 x 20, the last size");
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session, modesBefore), 0);
    EXPECT_EQ(readFile("result"), "1\n");
}

} // namespace
} // namespace TorvaneTest
