// What the end-to-end tests of the torvane command share: the program under
// test, run through sh in a session of its own on a pseudo-terminal (the
// harness makes the pty the child's controlling terminal, so /dev/tty is that
// pty), files in a folder of the test's own, and the terminal modes compared
// before and after.
//
// The program is the one this suite was built with, or the one that the
// environment variable TORVANE_COMMAND names, such as an installed one:
//   TORVANE_COMMAND=$prefix/bin/torvane TorvaneTests --gtest_filter='TorvaneCommand*:*/TorvaneCommand*'
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <termios.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "PtySession.h"

namespace TorvaneTest {

// What the terminal guard writes on a signal: CAN, the default colours, the
// cursor shown, bracketed paste off, mouse reporting off, then the alternate
// screen left, or the normal screen cleared without it.
inline const std::string MouseReportingOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// What a full-screen dialog writes to turn mouse reporting on.
inline const std::string MouseReportingOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline const std::string RestoringBytesOnAlternateScreen =
    "\x18\x1b[39;49m\x1b[?25h\x1b[?2004l" + MouseReportingOff + "\x1b[?1049l";
inline const std::string RestoringBytesOnNormalScreen =
    "\x18\x1b[39;49m\x1b[?25h\x1b[?2004l" + MouseReportingOff + "\x1b[2J\x1b[1;1H";

inline const std::string KeyDown = "\x1b[B";
inline const std::string KeyRight = "\x1b[C";
inline const std::string KeyLeft = "\x1b[D";
inline const std::string KeyPageDown = "\x1b[6~";
inline const std::string KeyEnd = "\x1b[4~";
inline const std::string KeyEnter = "\r";  // the terminal turns it into a line feed
inline const std::string KeyEndOfFile = "\x04";  // Ctrl-D, in line mode
inline const std::string KeyEscape = "\x1b";  // alone: the dialogs take it as Escape after their wait

inline std::string TorvaneProgram()
{
    const char* named = std::getenv("TORVANE_COMMAND");
    return named != nullptr && *named != 0 ? std::string(named) : std::string(TORVANE_COMMAND_PATH);
}

// Single quotes for sh, so that any text reaches the program unchanged.
inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline bool SameModes(const termios& left, const termios& right)
{
    return left.c_iflag == right.c_iflag && left.c_oflag == right.c_oflag && left.c_cflag == right.c_cflag
        && left.c_lflag == right.c_lflag && std::memcmp(left.c_cc, right.c_cc, sizeof(left.c_cc)) == 0;
}

inline std::string ScreenRows(const CScreen& screen, int first, int count)
{
    std::string rows;
    for (int row = first; row < first + count; ++row) {
        rows += screen.TrimmedRow(row) + "\n";
    }
    return rows;
}

// The tail of `output` as long as `expected`, both readable, for comparing
// what the program wrote last.
inline std::string PrintableTail(const std::string& output, const std::string& expected)
{
    return Printable(output.size() < expected.size() ? output : output.substr(output.size() - expected.size()));
}

// What runs before torvane in TorvaneCommand::startHeld, and how to know it has run.
struct CHold {
    std::string Prelude = ":";
    std::string Redirections;  // after torvane's arguments
    std::string PrintedFirst;  // awaited on the screen, when the prelude prints
    std::function<bool(const termios&)> Settled;  // awaited, when the prelude changes the modes
};

class TorvaneCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests say themselves when the alternate screen is off, and
        // they run with the screen model on unless they say otherwise.
        unsetenv("TORVANE_NO_ALTERNATE_SCREEN");
        unsetenv("TORVANE_NO_SCREEN_MODEL");
        // Colours as the tests say: none of the caller's settings, and a
        // theme file only where a test writes one into its folder.
        unsetenv("NO_COLOR");
        unsetenv("TORVANE_COLORS");
        unsetenv("COLORTERM");
        char pattern[] = "/tmp/torvane-command-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    }
    void TearDown() override
    {
        const std::string removal = "rm -rf " + ShellQuoted(directory);
        EXPECT_EQ(std::system(removal.c_str()), 0);
    }

    std::string pathOf(const std::string& name) const { return directory + "/" + name; }
    std::string quotedPathOf(const std::string& name) const { return ShellQuoted(pathOf(name)); }

    std::string writeFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream file(pathOf(name), std::ios::binary);
        file << bytes;
        return pathOf(name);
    }

    std::string readFile(const std::string& name) const
    {
        std::ifstream file(pathOf(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    // Runs a command line through sh, in a session of its own on the pty.
    void startShell(CPtySession& session, const std::string& commandLine,
        const std::vector<std::string>& environment = {}) const
    {
        session.StartProgram({"/bin/sh", "-c", commandLine}, environment);
    }

    // "'torvane' 'ARGUMENT'...", quoted for sh.
    std::string torvaneLine(const std::vector<std::string>& arguments) const
    {
        std::string line = ShellQuoted(TorvaneProgram());
        for (const std::string& argument : arguments) {
            line += " " + ShellQuoted(argument);
        }
        return line;
    }

    // exec keeps the pid, so that signals reach torvane itself and torvane
    // leads the session.
    std::string torvaneCommand(const std::vector<std::string>& arguments) const
    {
        return "exec " + torvaneLine(arguments);
    }

    // Runs the prelude, waits for a typed line, then torvane: the modes that
    // torvane will find are read in between and returned. The line is typed
    // once the prelude has run, so that its echo lands after what it printed.
    termios startHeld(CPtySession& session, const std::vector<std::string>& arguments, const CHold& hold = CHold()) const
    {
        startShell(session, hold.Prelude + "; read go; " + torvaneCommand(arguments) + hold.Redirections);
        if (!hold.PrintedFirst.empty()) {
            EXPECT_TRUE(session.WaitForText(hold.PrintedFirst)) << session.Screen().Dump();
        }
        if (hold.Settled) {
            EXPECT_TRUE(session.WaitForModes(hold.Settled)) << "the prelude did not change the modes";
        }
        const termios found = session.Modes();
        EXPECT_NE(found.c_lflag & ICANON, 0u) << "the modes were read before torvane ran";
        session.Type("\r");
        return found;
    }

    // Waits for the end, and checks that the terminal's modes are as `before`.
    int finish(CPtySession& session, const termios& before) const
    {
        const int status = session.WaitForExit();
        EXPECT_TRUE(SameModes(session.Modes(), before)) << "the terminal's modes were not put back";
        return status;
    }

    // The same against the modes the session started with.
    int finish(CPtySession& session) const { return finish(session, session.ModesAtStart()); }

    std::string directory;
};

// Cases of a table test print their name in GoogleTest's messages.
template <class TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    return std::string(info.param.Name);
}

} // namespace TorvaneTest
