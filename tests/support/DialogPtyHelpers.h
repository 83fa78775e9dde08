// Running one dialog in a child on a pseudo-terminal: the modes it starts
// from, its frames after each key, and the result it prints when it returns.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CaptureStdout.h"
#include "DialogTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DialogStatus.h"

namespace Torvane {
namespace ConsoleTools {

inline const char* StatusName(TDialogStatus status)
{
    switch (status) {
    case DS_Chosen:
        return "chosen";
    case DS_No:
        return "no";
    case DS_Cancelled:
        return "cancelled";
    case DS_TimedOut:
        return "timed out";
    case DS_InputEnded:
        return "input ended";
    case DS_Failed:
        return "failed";
    }
    return "?";
}

extern "C" inline void notifyTerminalChangedOnSignal(int)
{
    NotifyTerminalChanged();
}

// A dialog in a child: it waits for a go-ahead line first, so that the modes
// it starts from can be read, installs a SIGWINCH handler that reports a
// resize as a host would, runs the dialog, then prints "result: " and what
// the dialog gave on the screen it left.
class CDialogRun {
public:
    explicit CDialogRun(const std::function<std::string()>& dialog,
        const TorvaneTest::CPtyOptions& options = TorvaneTest::CPtyOptions())
        : session(options)
    {
        session.Start([&dialog] {
            std::printf("ready\n");
            std::fflush(stdout);
            // One byte at a time: on a pipe, what comes after the go-ahead is the dialog's.
            char byte = 0;
            while ((read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n' && byte != '\r') || errno == EINTR) {
                errno = 0;
            }
            struct sigaction resize {};
            resize.sa_handler = notifyTerminalChangedOnSignal;
            sigemptyset(&resize.sa_mask);
            sigaction(SIGWINCH, &resize, nullptr);
            const std::string result = dialog();
            std::printf("result: %s\n", result.c_str());
            return 0;
        });
        started = session.WaitForText("ready");
        ModesBefore = session.Modes();
        if (!options.InputThroughPipe) {
            session.Type("\r");
        } else {
            session.Type("\n");
        }
    }

    // Until the dialog waits for a key (canonical input and echo off).
    bool WaitForDialog() { return started && session.WaitForKeyRead(); }

    // Waits for the result, then checks that the dialog left a cleared
    // screen (nothing but the result row) and the modes it found.
    void ExpectResult(const std::string& expected)
    {
        const std::string line = "result: " + expected;
        ASSERT_TRUE(session.WaitForText(line)) << session.Screen().Dump();
        EXPECT_EQ(session.WaitForExit(), 0);
        EXPECT_EQ(session.Screen().TrimmedRow(0), line) << session.Screen().Dump();
        for (int row = 1; row < session.Screen().Rows(); ++row) {
            EXPECT_EQ(session.Screen().TrimmedRow(row), "") << "left on row " << row << "\n" << session.Screen().Dump();
        }
        ExpectSameModes(session.Modes(), ModesBefore);
    }

    // Types `bytes` and waits until the screen satisfies `condition`.
    bool TypeAndWait(const std::string& bytes, const std::function<bool(const TorvaneTest::CScreen&)>& condition)
    {
        session.Type(bytes);
        return session.WaitFor(condition);
    }

    TorvaneTest::CPtySession& Session() { return session; }
    const TorvaneTest::CScreen& Screen() const { return session.Screen(); }

    termios ModesBefore{};

private:
    TorvaneTest::CPtySession session;
    bool started = false;
};

// Runs `dialog`, types `keys` once it waits for a key, and expects it to
// give `result` and leave the terminal as it found it.
inline void ExpectKeysToGive(const std::function<std::string()>& dialog, const std::string& keys,
    const std::string& result)
{
    CDialogRun run(dialog);
    ASSERT_TRUE(run.WaitForDialog());
    run.Session().Type(keys);
    run.ExpectResult(result);
}

// True when the cells [column, column + count) of `row` are black on white,
// the menu's highlight, and the cells just outside are not.
inline bool HighlightedExactly(const TorvaneTest::CScreen& screen, int row, int column, int count)
{
    const TorvaneTest::CCellColors bar{0, 7};
    for (int c = column; c < column + count; ++c) {
        if (!(screen.ColorsAt(row, c) == bar)) {
            return false;
        }
    }
    return !(column > 0 && screen.ColorsAt(row, column - 1) == bar)
        && !(column + count < screen.Columns() && screen.ColorsAt(row, column + count) == bar);
}

// ---- Type a key, wait for this screen ---------------------------------------------

// Cells [Column, Column + Count) of Row in the highlight (black on white).
struct CHighlight {
    int Row;
    int Column;
    int Count;
};

// Where the cursor must be; a row below 0 when anywhere.
struct CCursorAt {
    int Row = -1;
    int Column = -1;
};

// One step of a dialog as a user sees it: keys typed (none: the first frame)
// or a resize, then the screen it must come to: the rows named, as they read
// with trailing blanks trimmed, and, when any are named, exactly these
// highlighted cells on the whole screen, and the cursor where named.
struct CScreenStep {
    std::string Keys;
    int ResizeColumns = 0;  // 0: no resize
    int ResizeRows = 0;
    std::vector<std::pair<int, std::string>> Rows;
    std::vector<CHighlight> Highlights;
    CCursorAt Cursor;
};

inline CScreenStep AfterKeys(const std::string& keys, std::vector<std::pair<int, std::string>> rows,
    std::vector<CHighlight> highlights = {})
{
    return CScreenStep{keys, 0, 0, std::move(rows), std::move(highlights), CCursorAt()};
}

// Keys, then the rows named and the cursor at `cursor`.
inline CScreenStep AfterKeys(const std::string& keys, std::vector<std::pair<int, std::string>> rows, CCursorAt cursor)
{
    return CScreenStep{keys, 0, 0, std::move(rows), {}, cursor};
}

inline CScreenStep FirstFrame(std::vector<std::pair<int, std::string>> rows, std::vector<CHighlight> highlights = {})
{
    return AfterKeys("", std::move(rows), std::move(highlights));
}

inline CScreenStep AfterResize(int columns, int rows, std::vector<std::pair<int, std::string>> shown,
    std::vector<CHighlight> highlights = {}, CCursorAt cursor = CCursorAt())
{
    return CScreenStep{"", columns, rows, std::move(shown), std::move(highlights), cursor};
}

// What of `step` the screen does not show yet; empty once it shows all of it.
inline std::string ScreenMismatch(const TorvaneTest::CScreen& screen, const CScreenStep& step)
{
    if (step.ResizeColumns != 0 && (screen.Columns() != step.ResizeColumns || screen.Rows() != step.ResizeRows)) {
        return "the screen is not resized yet";
    }
    for (const auto& row : step.Rows) {
        if (row.first >= screen.Rows() || screen.TrimmedRow(row.first) != row.second) {
            return "row " + std::to_string(row.first) + " should read \"" + row.second + "\"";
        }
    }
    if (step.Cursor.Row >= 0
        && (screen.Cursor().Row != step.Cursor.Row || screen.Cursor().Column != step.Cursor.Column)) {
        return "the cursor should be at row " + std::to_string(step.Cursor.Row) + ", column "
            + std::to_string(step.Cursor.Column) + ", not at row " + std::to_string(screen.Cursor().Row)
            + ", column " + std::to_string(screen.Cursor().Column);
    }
    if (step.Highlights.empty()) {
        return "";
    }
    const TorvaneTest::CCellColors bar{0, 7};
    for (int row = 0; row < screen.Rows(); ++row) {
        for (int column = 0; column < screen.Columns(); ++column) {
            bool expected = false;
            for (const CHighlight& span : step.Highlights) {
                expected = expected || (span.Row == row && column >= span.Column && column < span.Column + span.Count);
            }
            if ((screen.ColorsAt(row, column) == bar) != expected) {
                return "row " + std::to_string(row) + ", column " + std::to_string(column)
                    + (expected ? " should be highlighted" : " should not be highlighted");
            }
        }
    }
    return "";
}

// Runs `dialog`, then each step in turn: types its keys (and waits until the
// dialog has read them and waits for more) or resizes the terminal (and waits
// for the screen to be cleared, drawn anew with no key), then waits for the
// step's screen. Then types `lastKeys` and expects the dialog to
// give `result` and leave the terminal as it found it.
inline void ExpectScreensThenResult(const std::function<std::string()>& dialog, const std::vector<CScreenStep>& steps,
    const std::string& lastKeys, const std::string& result,
    const TorvaneTest::CPtyOptions& options = TorvaneTest::CPtyOptions())
{
    CDialogRun run(dialog, options);
    ASSERT_TRUE(run.WaitForDialog());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CScreenStep& step = steps[i];
        std::string what = "step " + std::to_string(i);
        if (step.ResizeColumns != 0) {
            what += ", resized to " + std::to_string(step.ResizeColumns) + "x" + std::to_string(step.ResizeRows);
            const std::size_t before = run.Session().Output().size();
            run.Session().Resize(step.ResizeColumns, step.ResizeRows);
            ASSERT_TRUE(run.Session().WaitForOutput("\x1b[2J", before)) << what << ": no clear\n" << run.Screen().Dump();
        } else if (!step.Keys.empty()) {
            // Once the child has read the keys and waits for more, all it drew
            // for them is here: a screen left as it was cannot pass for the next.
            what += ", after " + TorvaneTest::Printable(step.Keys);
            const unsigned long long before = run.Session().ChildBytesRead();
            run.Session().Type(step.Keys);
            ASSERT_TRUE(run.Session().WaitForChildBytesRead(before + step.Keys.size())) << what;
            ASSERT_TRUE(run.Session().WaitForBlockedRead()) << what;
            run.Session().ReadWritten();
        }
        ASSERT_TRUE(run.Session().WaitFor([&step](const TorvaneTest::CScreen& screen) {
            return ScreenMismatch(screen, step).empty();
        })) << what << ": " << ScreenMismatch(run.Screen(), step) << "\n" << run.Screen().Dump();
    }
    run.Session().Type(lastKeys);
    run.ExpectResult(result);
}

} // namespace ConsoleTools
} // namespace Torvane
