// Running ShowMenu in a child on a pseudo-terminal and reading its answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"

namespace MenuTest {

// Exit statuses of a menu scenario besides the chosen entry's index.
constexpr int NothingChosen = 200;
constexpr int UnknownKey = 201;

const TorvaneTest::CCellColors DefaultCell{};
const TorvaneTest::CCellColors BarCell{0, 7};  // black on white

// A terminal of `columns` x `rows` whose keys are typed on it.
inline TorvaneTest::CPtyOptions TerminalInput(int columns = 80, int rows = 24)
{
    TorvaneTest::CPtyOptions options;
    options.Columns = columns;
    options.Rows = rows;
    return options;
}

// Expects `count` cells of `row` from `column` on to have `colors`.
inline void ExpectColors(const TorvaneTest::CScreen& screen, int row, int column, int count,
    const TorvaneTest::CCellColors& colors, const char* what)
{
    for (int c = column; c < column + count; ++c) {
        const TorvaneTest::CCellColors actual = screen.ColorsAt(row, c);
        EXPECT_TRUE(actual == colors) << what << ": row " << row << ", column " << c << " has " << actual.Foreground
                                      << " on " << actual.Background << "\n"
                                      << screen.Dump();
    }
}

// The scenario: shows the menu and exits with the index of the entry whose key
// came back (keys are unique in these menus), or NothingChosen.
inline std::function<int()> MenuScenario(const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    const CUnicodeString& defaultKey)
{
    return [caption, menu = entries, defaultKey]() {
        CArray<CMenuItem> entries = menu;
        const CUnicodeString result = Torvane::ConsoleTools::ShowMenu(caption, entries, defaultKey);
        if (result.IsEmpty()) {
            return NothingChosen;
        }
        for (int i = 0; i < entries.Size(); ++i) {
            if (entries[i].Key == result) {
                return i;
            }
        }
        return UnknownKey;
    };
}

// The scenario of a console too narrow for the entries: shows the menu and
// exits 0 when it chose the first entry and reported only the narrow lines
// (157), 100 for any other report, 101 for another result or no report.
inline std::function<int()> NarrowMenuScenario(const CArray<CMenuItem>& entries)
{
    return [menu = entries]() {
        CReportRecorder reports;
        CArray<CMenuItem> entries = menu;
        const CUnicodeString result = Torvane::ConsoleTools::ShowMenu(L"", entries, L"");
        for (int line : reports.Lines()) {
            if (line != 157) {
                return 100;
            }
        }
        return result == L"1" && !reports.Lines().empty() ? 0 : 101;
    };
}

// Every frame ends with the cursor sent home, and so does the opening clear.
inline int HomeMoves(const std::string& output)
{
    int count = 0;
    for (std::size_t at = output.find(Cup(0, 0)); at != std::string::npos; at = output.find(Cup(0, 0), at + 1)) {
        ++count;
    }
    return count;
}

// Waits until the child has drawn `frames` frames after its opening clear.
inline bool WaitForFrames(TorvaneTest::CPtySession& session, int frames)
{
    return session.WaitFor([&](const TorvaneTest::CScreen&) { return HomeMoves(session.Output()) >= frames + 1; });
}

} // namespace MenuTest
