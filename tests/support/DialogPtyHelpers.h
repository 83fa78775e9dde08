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

} // namespace ConsoleTools
} // namespace Torvane
