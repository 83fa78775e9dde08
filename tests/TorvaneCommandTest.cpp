// The torvane command end to end: the program on a pseudo-terminal, its
// screen read back through libvterm, its results, statuses and terminal modes.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "PtySession.h"

namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;

const std::string Torvane = TORVANE_COMMAND_PATH;

const std::string KeyDown = "\x1b[B";
const std::string KeyPageDown = "\x1b[6~";
const std::string KeyEnd = "\x1b[4~";
const std::string KeyEnter = "\r";  // the terminal turns it into a line feed

// What the signal handler writes: CAN, default colours, cleared screen.
const std::string RestoringBytes = "\x18\x1b[39;49m\x1b[2J\x1b[1;1H";

// Single quotes for sh, so that any text reaches the program unchanged.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class TorvaneCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/torvane-command-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override
    {
        const std::string removal = "rm -rf " + shellQuoted(directory);
        EXPECT_EQ(std::system(removal.c_str()), 0);
    }

    std::string pathOf(const std::string& name) const { return directory + "/" + name; }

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

    // Runs `torvane ARGUMENTS REDIRECTIONS` through sh; exec keeps the pid,
    // so signals reach torvane itself.
    void startShell(CPtySession& session, const std::string& commandLine) const
    {
        session.StartProgram({"/bin/sh", "-c", commandLine});
    }

    std::string torvaneCommand(const std::vector<std::string>& arguments) const
    {
        std::string line = "exec " + shellQuoted(Torvane);
        for (const std::string& argument : arguments) {
            line += " " + shellQuoted(argument);
        }
        return line;
    }

    // Starts torvane only after a line is typed, so that the modes it will
    // find can be read first; returns them.
    termios startHeld(CPtySession& session, const std::vector<std::string>& arguments) const
    {
        startShell(session, "read go; " + torvaneCommand(arguments));
        const termios found = session.Modes();
        EXPECT_NE(found.c_lflag & ICANON, 0u) << "the modes were read before torvane ran";
        session.Type("\r");
        return found;
    }

    std::string directory;
};

std::string screenRows(const CScreen& screen, int first, int count)
{
    std::string rows;
    for (int row = first; row < first + count; ++row) {
        rows += screen.TrimmedRow(row) + "\n";
    }
    return rows;
}

// ---- menu -----------------------------------------------------------------

TEST_F(TorvaneCommand, MenuShowsItsEntriesAndWritesTheChosenKeyToStandardError)
{
    CPtySession session;
    startShell(session,
        torvaneCommand({"menu", "--caption", "Fruit", "1", "Apple", "2", "Pear", "3", "Plum"}) + " 2>"
            + shellQuoted(pathOf("result")));
    ASSERT_TRUE(session.WaitForText("Plum")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(screenRows(session.Screen(), 0, 7),
        "\n"
        "    Fruit\n"
        "\n"
        "  Apple\n"
        "  Pear\n"
        "  Plum\n"
        "\n")
        << session.Screen().Dump();
    EXPECT_EQ(session.Screen().ColorsAt(3, 2).Background, 7) << "Apple starts selected";

    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

TEST_F(TorvaneCommand, MenuWritesTheResultToTheOutputDescriptorAndNothingToStandardError)
{
    CPtySession session;
    startShell(session,
        torvaneCommand({"--output-fd", "3", "menu", "--default", "c", "a", "A", "b", "B", "c", "C"}) + " 3>"
            + shellQuoted(pathOf("result")) + " 2>" + shellQuoted(pathOf("errors")));
    // The frame is flushed when the key read starts: wait for the frame itself.
    EXPECT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.ColorsAt(5, 2).Background == 7; }))
        << "the default entry starts selected\n" << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(readFile("result"), "c\n");
    EXPECT_EQ(readFile("errors"), "");
}

TEST_F(TorvaneCommand, MenuFromAnItemsFileShowsCommentsSeparatorsAndSeveralLines)
{
    const std::string items = writeFile("items", "Pick one\n\n1\tFirst\\nsecond line\n2\tC:\\\\tmp\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--items", items}) + " 2>" + shellQuoted(pathOf("result")));
    ASSERT_TRUE(session.WaitForText("C:\\tmp")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(screenRows(session.Screen(), 3, 5),
        "  Pick one\n"
        "\n"
        "  First\n"
        "  second line\n"
        "  C:\\tmp\n")
        << session.Screen().Dump();
    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

TEST_F(TorvaneCommand, FileWithEscapeSequencesIsShownInertInCaretNotation)
{
    const std::string items = writeFile("items",
        "1\tmove\x1b[10;10Hhere\n"
        "2\tcolour \x1b[31;41mred\n"
        "3\ttitle \x1b]0;owned\x07\n"
        "4\tclipboard \x1b]52;c;ZXZpbA==\x07\n"
        "5\tcsi \xc2\x9b" "2J\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--items", items}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("csi M-^[2J")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(screenRows(session.Screen(), 3, 5),
        "  move^[[10;10Hhere\n"
        "  colour ^[[31;41mred\n"
        "  title ^[]0;owned^G\n"
        "  clipboard ^[]52;c;ZXZpbA==^G\n"
        "  csi M-^[2J\n")
        << session.Screen().Dump();
    EXPECT_EQ(session.Screen().ColorsAt(4, 16), TorvaneTest::CCellColors{}) << "no colour from the file";
    EXPECT_EQ(session.Output().find("\x1b]"), std::string::npos) << "no operating system command reached the terminal";
    EXPECT_EQ(session.Output().find("\xc2\x9b"), std::string::npos) << "no 8-bit CSI reached the terminal";
    session.Type(KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(TorvaneCommand, MenuWithOnlyCommentsIsAUsageError)
{
    const std::string items = writeFile("items", "just a comment\n\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--items", items}));
    EXPECT_EQ(session.WaitForExit(), 2);
    EXPECT_NE(session.Output().find("no entry to choose"), std::string::npos) << session.Output();
}

// ---- view -----------------------------------------------------------------

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

TEST_F(TorvaneCommand, ViewShowsAFilePagesDownAndClosesWithQ)
{
    const std::string file = writeFile("text", numberedLines(100));
    CPtySession session;
    startShell(session, torvaneCommand({"view", "--caption", "Numbers", file}));
    ASSERT_TRUE(session.WaitForText("line 21")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "    Numbers");
    EXPECT_EQ(session.Screen().TrimmedRow(2), "line 1");
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyPageDown);
    ASSERT_TRUE(session.WaitForText("line 41")) << session.Screen().Dump();
    EXPECT_EQ(screenRows(session.Screen(), 2, 2), "line 21\nline 22\n");
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(TorvaneCommand, ViewCaptionDefaultsToTheFileName)
{
    const std::string file = writeFile("notes.txt", "hello\n");
    CPtySession session;
    startShell(session, torvaneCommand({"view", file}));
    ASSERT_TRUE(session.WaitForText("hello")) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "    " + file);
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(TorvaneCommand, ViewOfAPipeReadsItThenTakesKeysFromTheTerminal)
{
    CPtySession session;
    startShell(session, "printf 'first\\nsecond \\033[2J\\tx\\n' | " + torvaneCommand({"view", "-"}));
    ASSERT_TRUE(session.WaitForText("second")) << session.Screen().Dump();
    EXPECT_EQ(screenRows(session.Screen(), 2, 2), "first\nsecond ^[[2J    x\n") << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(TorvaneCommand, ViewOfAPipeWithoutAControllingTerminalEndsWithStatusOne)
{
    CPtySession session;
    // setsid: a new session has no controlling terminal, so /dev/tty cannot be opened.
    startShell(session, "printf 'text\\n' | setsid -w " + shellQuoted(Torvane) + " view -");
    EXPECT_EQ(session.WaitForExit(), 1);
    EXPECT_NE(session.Output().find("no terminal to read keys from"), std::string::npos) << session.Output();
}

TEST_F(TorvaneCommand, ViewOfAPipeReportsATemporaryFolderItCannotWriteIn)
{
    CPtySession session;
    const std::string missing = pathOf("missing");
    startShell(session, "export TMPDIR=" + shellQuoted(missing) + "; printf 'text\\n' | " + torvaneCommand({"view", "-"}));
    EXPECT_EQ(session.WaitForExit(), 3);
    EXPECT_EQ(TorvaneTest::Printable(session.Output()),
        TorvaneTest::Printable("torvane: cannot keep '-' in a temporary file in '" + missing
            + "': No such file or directory\r\n"));
}

// ---- input ----------------------------------------------------------------

TEST_F(TorvaneCommand, InputWritesThePromptAndReportsTheTypedLine)
{
    CPtySession session;
    startShell(session, torvaneCommand({"input", "Name: "}) + " 2>" + shellQuoted(pathOf("result")));
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    session.Type("Ada Lovelace\r");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(readFile("result"), "Ada Lovelace\n");
    EXPECT_EQ(session.Screen().TrimmedRow(0), "Name: Ada Lovelace") << "the terminal echoed the line";
}

TEST_F(TorvaneCommand, InputTakesAtMostMaxBytes)
{
    CPtyOptions options;
    options.InputThroughPipe = true;
    CPtySession session(options);
    startShell(session, torvaneCommand({"input", "--max", "4", "--output-fd", "3", "?"}) + " 3>"
            + shellQuoted(pathOf("result")));
    session.Type("abcdefgh\n");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(readFile("result"), "abcd\n");
}

// ---- pause ----------------------------------------------------------------

TEST_F(TorvaneCommand, PauseShowsTheMessageAndWaitsForOneKey)
{
    CPtySession session;
    startShell(session, torvaneCommand({"pause", "Saved \x1b[31mall"}));
    ASSERT_TRUE(session.WaitForText("Press any key")) << session.Screen().Dump();
    EXPECT_EQ(screenRows(session.Screen(), 0, 2), "Saved ^[[31mall\nPress any key to continue...\n");
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("x");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// ---- demo -----------------------------------------------------------------

TEST_F(TorvaneCommand, DemoLeadsToEveryDialogAndBackUntilQuit)
{
    CPtySession session;
    startShell(session, torvaneCommand({"demo"}));
    ASSERT_TRUE(session.WaitForText("Torvane ConsoleTools demo")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());

    session.Type(KeyEnter);  // View a text
    ASSERT_TRUE(session.WaitForText("About the toolkit")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("q");
    ASSERT_TRUE(session.WaitForText("Type a line")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());

    session.Type(KeyDown + KeyEnter);  // Type a line
    ASSERT_TRUE(session.WaitForText("Type a line and press Enter:")) << session.Screen().Dump();
    session.Type("hello\r");
    ASSERT_TRUE(session.WaitForText("You typed: hello")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText("Show a message")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());

    session.Type(KeyDown + KeyEnter);  // Show a message: the menu starts on the last choice
    ASSERT_TRUE(session.WaitForText("current message handler")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText("Quit")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());

    session.Type(KeyEnd + KeyEnter);
    EXPECT_EQ(session.WaitForExit(), 0);
}

// ---- end of input -------------------------------------------------------

struct CEndOfInputCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* ViewedText;      // when set, written to a file whose path ends the arguments
    const char* ShownText;       // on the screen once the command waits for input
    bool ResultOnStandardError;  // the result goes to a file, which must stay empty
};

void PrintTo(const CEndOfInputCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneEndOfInput : public TorvaneCommand, public ::testing::WithParamInterface<CEndOfInputCase> {};

TEST_P(TorvaneEndOfInput, EndsWithStatusOne)
{
    const CEndOfInputCase& example = GetParam();
    std::vector<std::string> arguments = example.Arguments;
    if (example.ViewedText != nullptr) {
        arguments.push_back(writeFile("text", example.ViewedText));
    }
    CPtyOptions options;
    options.InputThroughPipe = true;
    CPtySession session(options);
    startShell(session,
        torvaneCommand(arguments) + (example.ResultOnStandardError ? " 2>" + shellQuoted(pathOf("result")) : ""));
    ASSERT_TRUE(session.WaitForText(example.ShownText)) << session.Screen().Dump();
    session.CloseInput();
    EXPECT_EQ(session.WaitForExit(), 1);
    if (example.ResultOnStandardError) {
        EXPECT_EQ(readFile("result"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneEndOfInput,
    ::testing::Values(
        CEndOfInputCase{"Menu", {"menu", "1", "One"}, nullptr, "One", true},
        CEndOfInputCase{"View", {"view"}, "some text\n", "some text", false},
        CEndOfInputCase{"Input", {"input", "Name: "}, nullptr, "Name:", true},
        CEndOfInputCase{"Pause", {"pause", "Saved."}, nullptr, "Press any key", false},
        CEndOfInputCase{"Demo", {"demo"}, nullptr, "Quit", false}),
    [](const ::testing::TestParamInfo<CEndOfInputCase>& info) { return std::string(info.param.Name); });

// ---- usage, files, help ---------------------------------------------------

struct CFailureCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string Line;  // the whole of what the program writes
};

void PrintTo(const CFailureCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneFailures : public TorvaneCommand, public ::testing::WithParamInterface<CFailureCase> {};

TEST_P(TorvaneFailures, EndWithTheirStatusAndOneLine)
{
    CPtySession session;
    startShell(session, torvaneCommand(GetParam().Arguments));
    EXPECT_EQ(session.WaitForExit(), GetParam().Status);
    // The terminal turns the line feed into CR LF.
    EXPECT_EQ(TorvaneTest::Printable(session.Output()), TorvaneTest::Printable(GetParam().Line + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneFailures,
    ::testing::Values(
        CFailureCase{"NoCommand", {}, 2, "torvane: no command given (see 'torvane --help')"},
        CFailureCase{"UnknownOption", {"menu", "--colour", "red", "1", "a"}, 2,
            "torvane menu: unknown option '--colour' (see 'torvane menu --help')"},
        CFailureCase{"KeyWithoutText", {"menu", "1"}, 2, "torvane menu: key '1' has no TEXT (see 'torvane menu --help')"},
        CFailureCase{"ClosedOutputDescriptor", {"--output-fd", "7", "pause", "x"}, 2,
            "torvane pause: --output-fd 7 is not an open descriptor (see 'torvane pause --help')"},
        CFailureCase{"MissingItemsFile", {"menu", "--items", "/nonexistent/items"}, 3,
            "torvane: cannot read '/nonexistent/items': No such file or directory"},
        CFailureCase{"DirectoryToView", {"view", "/"}, 3, "torvane: cannot read '/': Is a directory"},
        CFailureCase{"FileNameShownInert", {"view", "/nonexistent/\x1b[2J"}, 3,
            "torvane: cannot read '/nonexistent/^[[2J': No such file or directory"}),
    [](const ::testing::TestParamInfo<CFailureCase>& info) { return std::string(info.param.Name); });

TEST_F(TorvaneCommand, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "Usage: torvane [--output-fd N] COMMAND"},
        {{"menu", "--help"}, "Usage: torvane menu "},
        {{"view", "-h"}, "Usage: torvane view "},
        {{"input", "--help"}, "Usage: torvane input "},
        {{"pause", "--help"}, "Usage: torvane pause "},
        {{"demo", "--help"}, "Usage: torvane demo"},
        {{"--version"}, "torvane 0."},
    };
    for (const auto& example : cases) {
        CPtySession session;
        startShell(session, torvaneCommand(example.first) + " 2>/dev/null");
        EXPECT_EQ(session.WaitForExit(), 0) << example.second;
        EXPECT_EQ(session.Output().compare(0, example.second.size(), example.second), 0) << session.Output();
    }
}

// ---- signals --------------------------------------------------------------

struct CSignalCase {
    const char* Name;
    bool InViewer;
    int Signal;
};

void PrintTo(const CSignalCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneSignals : public TorvaneCommand, public ::testing::WithParamInterface<CSignalCase> {};

bool sameModes(const termios& left, const termios& right)
{
    return left.c_iflag == right.c_iflag && left.c_oflag == right.c_oflag && left.c_cflag == right.c_cflag
        && left.c_lflag == right.c_lflag && std::memcmp(left.c_cc, right.c_cc, sizeof(left.c_cc)) == 0;
}

TEST_P(TorvaneSignals, PutTheTerminalBackAndEndWithTheSignalsStatus)
{
    const std::string file = writeFile("text", numberedLines(50));
    CPtySession session;
    const termios modesBefore = startHeld(session,
        GetParam().InViewer ? std::vector<std::string>{"view", file} : std::vector<std::string>{"menu", "1", "One"});
    ASSERT_TRUE(session.WaitForKeyRead()) << session.Screen().Dump();
    session.Signal(GetParam().Signal);
    EXPECT_EQ(session.WaitForExit(), 128 + GetParam().Signal);
    EXPECT_TRUE(sameModes(session.Modes(), modesBefore));
    const std::string& output = session.Output();
    ASSERT_GE(output.size(), RestoringBytes.size());
    EXPECT_EQ(TorvaneTest::Printable(output.substr(output.size() - RestoringBytes.size())),
        TorvaneTest::Printable(RestoringBytes));
    EXPECT_EQ(screenRows(session.Screen(), 0, 24), std::string(24, '\n')) << session.Screen().Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneSignals,
    ::testing::Values(
        CSignalCase{"InterruptDuringMenu", false, SIGINT},
        CSignalCase{"TerminateDuringMenu", false, SIGTERM},
        CSignalCase{"InterruptDuringViewer", true, SIGINT},
        CSignalCase{"TerminateDuringViewer", true, SIGTERM},
        CSignalCase{"HangUpDuringViewer", true, SIGHUP}),
    [](const ::testing::TestParamInfo<CSignalCase>& info) { return std::string(info.param.Name); });

TEST_F(TorvaneCommand, CtrlCTypedDuringTheMenuEndsItWithStatus130)
{
    CPtySession session;
    const termios modesBefore = startHeld(session, {"menu", "1", "One"});
    ASSERT_TRUE(session.WaitForKeyRead()) << session.Screen().Dump();
    session.Type("\x03");
    EXPECT_EQ(session.WaitForExit(), 130);
    EXPECT_TRUE(sameModes(session.Modes(), modesBefore));
}

} // namespace
