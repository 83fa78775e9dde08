// Resizing the pseudo-terminal under a menu and a viewer: with a host's
// SIGWINCH handler that calls NotifyTerminalChanged the frame is drawn again
// at once, for the new size, and nothing the old size drew stays on the
// screen; without one, the next key draws the new size on a cleared screen.
// The emulator is resized with the pty, as a terminal window would be.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "HostSignals.h"
#include "MenuPtyHelpers.h"
#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"
#include "Torvane/ConsoleTools.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;

const std::string ClearScreenBytes = "\x1b[2J\x1b[1;1H";
const std::string Footer = "Up/Down: line  PgUp/PgDn/Space: page  Home/End: start/end  q: close";

std::vector<std::string> trimmedRows(const CScreen& screen)
{
    std::vector<std::string> rows;
    for (int row = 0; row < screen.Rows(); ++row) {
        rows.push_back(screen.TrimmedRow(row));
    }
    return rows;
}

// `rows` rows: `shown` from the top, blank below.
std::vector<std::string> screenOf(std::vector<std::string> shown, int rows)
{
    shown.resize(static_cast<std::size_t>(rows));
    return shown;
}

std::string joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows) {
        text += "\"" + row + "\"\n";
    }
    return text;
}

// Resizes the pty (the child gets SIGWINCH) and waits, typing nothing, until
// the screen shows `expected`, row for row. What the child wrote since then
// must start with `clearing`.
void resizeAndExpect(CPtySession& session, int columns, int rows, const std::vector<std::string>& expected,
    const std::string& clearing)
{
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    ASSERT_TRUE(session.WaitForKeyRead());
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.ReadWritten();  // the last frame whole: after the mark comes only the resize's
    const std::size_t mark = session.Output().size();
    session.Resize(columns, rows);
    const bool shown = session.WaitFor([&](const CScreen& screen) { return trimmedRows(screen) == expected; });
    ASSERT_TRUE(shown) << "expected\n" << joined(expected) << "shown\n" << session.Screen().Dump();
    EXPECT_EQ(Printable(session.Output().substr(mark, clearing.size())), Printable(clearing));
}

// ---- The menu ---------------------------------------------------------------

// Four entries of 60 letters: one row each on 80 columns, two on 40.
CArray<CMenuItem> sixtyLetterEntries()
{
    CArray<CMenuItem> entries;
    for (int i = 0; i < 4; ++i) {
        entries.Add(CMenuItem{CUnicodeString(std::to_wstring(i).c_str()),
            CUnicodeString(std::wstring(60, static_cast<wchar_t>(L'a' + i)).c_str())});
    }
    return entries;
}

std::vector<std::string> wideMenuScreen()
{
    std::vector<std::string> rows = {"", "    Resize", ""};
    for (int i = 0; i < 4; ++i) {
        rows.push_back("  " + std::string(60, static_cast<char>('a' + i)));
    }
    return screenOf(rows, 24);
}

TEST(Resize, TheMenuRedrawsAtOnceNarrowerAndWiderWithNoStaleRows)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        return MenuScenario(L"Resize", sixtyLetterEntries(), L"")();
    });
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return trimmedRows(screen) == wideMenuScreen(); }))
        << session.Screen().Dump();

    std::vector<std::string> narrow = {"", "    Resize", ""};
    for (int i = 0; i < 4; ++i) {
        const std::string letters(60, static_cast<char>('a' + i));
        narrow.push_back("  " + letters.substr(0, 37));
        narrow.push_back("  " + letters.substr(37));
    }
    const std::string clearing = DefaultColors + ClearAndHome;
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 40, 24, screenOf(narrow, 24), clearing));
    // Back to 80 columns, the entries take one row each again: the rows the
    // narrow frame drew below them must not keep its second halves.
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 24, wideMenuScreen(), clearing));

    const TorvaneTest::CCellColors bar{0, 7};
    EXPECT_TRUE(session.Screen().ColorsAt(3, 2) == bar) << "the selection keeps its highlight";
    EXPECT_TRUE(session.Screen().ColorsAt(7, 2) == TorvaneTest::CCellColors{});
    session.Type("\x1b[B\r");
    EXPECT_EQ(session.WaitForExit(), 1);
}

TEST(Resize, TheMenuRedrawsAtOnceForFewerAndMoreRows)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        return MenuScenario(L"Rows", OneLineMenu(30), L"k25")();
    });
    auto windowFrom = [](int first, int last, int rows) {
        std::vector<std::string> shown = {"", "    Rows", ""};
        for (int i = first; i <= last; ++i) {
            shown.push_back("  Entry " + std::to_string(i));
        }
        return screenOf(shown, rows);
    };
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) { return trimmedRows(screen) == windowFrom(5, 25, 24); }))
        << session.Screen().Dump();
    const std::string clearing = DefaultColors + ClearAndHome;
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 10, windowFrom(19, 25, 10), clearing));
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 24, windowFrom(5, 25, 24), clearing));
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 30, 6, windowFrom(23, 25, 6), clearing));
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 24, windowFrom(5, 25, 24), clearing));
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 25);
}

// ---- The viewer ---------------------------------------------------------------

std::wstring lines(int count, const std::wstring& tail = L"")
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += L"line " + std::to_wstring(i) + tail + L"\n";
    }
    return text;
}

// A page of `rows` rows: the caption, a blank row, `shown`, the footer at the bottom.
std::vector<std::string> page(const std::string& caption, const std::vector<std::string>& shown, int rows,
    const std::string& footer = Footer)
{
    std::vector<std::string> screen = {caption, ""};
    screen.insert(screen.end(), shown.begin(), shown.end());
    screen = screenOf(screen, rows);
    screen.back() = footer;
    return screen;
}

std::vector<std::string> numbered(int first, int last, const std::string& tail = "")
{
    std::vector<std::string> shown;
    for (int i = first; i <= last; ++i) {
        shown.push_back("line " + std::to_string(i) + tail);
    }
    return shown;
}

TEST(Resize, TheViewerRedrawsAtOnceWithNoStaleFooter)
{
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        ShowScrolledText(L"Short", CUnicodeString(lines(5).c_str()));
        return 0;
    });
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return trimmedRows(screen) == page("    Short", numbered(0, 4), 24);
    })) << session.Screen().Dump();
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 12, page("    Short", numbered(0, 4), 12), ClearScreenBytes));
    // Back to 24 rows: row 11 held the footer and is no text row now.
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 24, page("    Short", numbered(0, 4), 24), ClearScreenBytes));
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(Resize, TheViewerRedrawsAtOnceNarrowerAndWider)
{
    const std::string padding(60, 'x');
    CPtySession session;
    session.Start([] {
        TorvaneTest::InstallInterruptingHandlers();
        ShowScrolledText(L"Wide lines", CUnicodeString(lines(30, L" " + std::wstring(60, L'x')).c_str()));
        return 0;
    });
    const std::vector<std::string> wide = page("    Wide lines", numbered(0, 20, " " + padding), 24);
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) { return trimmedRows(screen) == wide; }))
        << session.Screen().Dump();
    std::vector<std::string> cut;
    for (int i = 0; i <= 6; ++i) {
        const std::string start = "line " + std::to_string(i) + " ";
        cut.push_back(start + std::string(27 - start.size(), 'x') + "...");
    }
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 30, 10, page("    Wide lines", cut, 10,
        "Up/Down: line  PgUp/PgDn/Sp..."), ClearScreenBytes));
    ASSERT_NO_FATAL_FAILURE(resizeAndExpect(session, 80, 24, wide, ClearScreenBytes));
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// ---- Without a handler --------------------------------------------------------

// SIGWINCH is ignored: nothing is drawn until the next key, whose frame is
// drawn for the new size on a cleared screen.
TEST(Resize, WithoutAHandlerTheNextKeyDrawsTheNewSizeOnAClearedScreen)
{
    struct Case {
        const char* Name;
        std::function<int()> Scenario;
        std::string Clearing;
        std::vector<std::string> After;
    };
    const Case cases[] = {
        {"menu", MenuScenario(L"Later", OneLineMenu(3), L""), DefaultColors + ClearAndHome,
            screenOf({"", "    Later", "", "  Entry 0", "  Entry 1", "  Entry 2"}, 8)},
        {"viewer",
            [] {
                ShowScrolledText(L"Later", CUnicodeString(lines(3).c_str()));
                return 0;
            },
            ClearScreenBytes, page("    Later", numbered(0, 2), 8, "Up/Down: line  PgUp/PgDn/Space: page ...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CPtySession session;
        session.Start(c.Scenario);
        ASSERT_TRUE(session.WaitForKeyRead());
        ASSERT_TRUE(session.WaitForBlockedRead());
        session.ReadWritten();  // the first frame whole, so that only what the key draws comes after the mark
        session.Resize(40, 8);
        const std::size_t mark = session.Output().size();
        session.Type("B");  // Down: in the menu and in the viewer a key that draws
        // The clearing and the frame both end with the cursor sent home.
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            return HomeMoves(session.Output().substr(mark)) >= 2 && trimmedRows(screen) == c.After;
        })) << session.Screen().Dump();
        EXPECT_EQ(Printable(session.Output().substr(mark, c.Clearing.size())), Printable(c.Clearing));
        session.Type(c.Name == std::string("menu") ? "\r" : "q");
        EXPECT_GE(session.WaitForExit(), 0);
    }
}

} // namespace
