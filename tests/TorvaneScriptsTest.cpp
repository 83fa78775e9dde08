// The torvane command as scripts use it: pipes, loops, command substitution,
// redirections, closed descriptors, full disks, and the exit statuses a script
// tests. Each case runs in a session of its own on a pseudo-terminal.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// ---- keys and screen belong to the terminal ---------------------------------

TEST_F(TorvaneCommand, PauseInAReadLoopLeavesTheLoopItsLines)
{
    CPtySession session;
    // The loop and `pause` share the pipe as standard input. Were `pause` to take its key from
    // there, it would swallow `h2`, and the second heading would never appear. A failing `pause`
    // leaves the loop through `exit 9`, so `h2` would be missing then too.
    startShell(session,
        "printf 'h1\\nh2\\n' | while read h; do " + torvaneLine({"pause"}) + " \"$h\" || exit 9; done; echo loop done");
    for (const char* heading : {"h1", "h2"}) {
        // The heading comes first, then the wait for a key: an `x` sent earlier could still go to
        // the pause of the previous round.
        ASSERT_TRUE(session.WaitForText(heading)) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type("x");
    }
    ASSERT_TRUE(session.WaitForText("loop done")) << session.Screen().Dump();
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, MenuLeavesThePipeToTheReadAfterIt)
{
    CPtySession session;
    // The braces give `menu` and `read` the same pipe. Had the menu read ahead even one buffer,
    // `y` would not be `first`. `printf '%s'` adds no line feed, so `after` holds the bare word
    // while `result` holds the key and its line feed.
    startShell(session, "printf 'first\\nrest\\n' | { " + torvaneLine({"menu", "1", "one", "2", "two"}) + " 2>"
            + quotedPathOf("result") + "; read y; printf '%s' \"$y\" >" + quotedPathOf("after") + "; }");
    ASSERT_TRUE(session.WaitForText("two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Down before Enter makes the answer 2, which an Enter alone, or a result that ignores the
    // keys, would not give.
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "2\n");
    EXPECT_EQ(readFile("after"), "first");
}

// Every dialog, with standard input a pipe: the keys come from the terminal,
// and the pipe's bytes are all still there for the command after it.
struct CPipedInputCase {
    const char* Name;
    // For `view` the test appends the path of a file, which is not known yet when this table is
    // built.
    std::vector<std::string> Arguments;
    // Text that proves the dialog is drawn; the keys are held back until it is on the screen.
    const char* Shown;
    // Has to end the dialog with status 0, as the test expects that for every row: `yesno` gets
    // `y`, since `n` would give 1.
    std::string Keys;
};

// GoogleTest finds this overload through the parameter's namespace and names the case with it in
// its messages; without it the struct would be printed as raw bytes.
void PrintTo(const CPipedInputCase& example, std::ostream* os)
{
    *os << example.Name;
}

// GoogleTest ties a table to its tests by the name of the fixture class, so a table with another
// parameter type needs a class of its own.
class TorvaneCommandPipedInput : public TorvaneCommand, public ::testing::WithParamInterface<CPipedInputCase> {};

TEST_P(TorvaneCommandPipedInput, StaysForTheScript)
{
    // A copy, because the parameter itself is const and the viewer's file has to be added.
    std::vector<std::string> arguments = GetParam().Arguments;
    if (arguments[0] == "view") {
        arguments.push_back(writeFile("text", "the viewed text\n"));
    }
    CPtySession session;
    // "q" and a line feed would close the viewer, end the menu or answer the
    // pause at once, were they read as keys.
    startShell(session, "printf 'q\\npiped\\n' | { " + torvaneLine(arguments) + " 2>" + quotedPathOf("result")
            + "; echo $? >" + quotedPathOf("status") + "; cat >" + quotedPathOf("after") + "; }");
    ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(GetParam().Keys);
    // This is the status of `cat`, the last command in the braces; the dialog's own status is
    // saved by `echo $?` and checked from its file.
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("status"), "0\n");
    // `cat` copies what is left in the pipe, so a single byte taken by the dialog would show as a
    // difference here.
    EXPECT_EQ(readFile("after"), "q\npiped\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandPipedInput,
    ::testing::Values(
        CPipedInputCase{"Menu", {"menu", "1", "one", "2", "two"}, "two", KeyDown + KeyEnter},
        CPipedInputCase{"View", {"view"}, "the viewed text", "q"},
        CPipedInputCase{"Input", {"input", "Name: "}, "Name:", "typed\r"},
        CPipedInputCase{"Pause", {"pause", "Saved."}, "Press any key", "x"},
        CPipedInputCase{"YesNo", {"yesno", "Sure?"}, "Sure?", "y"},
        CPipedInputCase{"Checklist", {"checklist", "1", "one"}, "one", " " + KeyEnter},
        CPipedInputCase{"Demo", {"demo"}, "Quit", KeyEnd + KeyEnter}),
    CaseName<CPipedInputCase>);

// key=$(torvane --stdout menu ...): the menu on the terminal, the key in the variable.
struct CCapturedResultCase {
    const char* Name;
    // Goes in front of the command word, as in `--output-fd 1 menu ...`.
    std::vector<std::string> ResultOption;
};

void PrintTo(const CCapturedResultCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandCapturedResult : public TorvaneCommand,
                                     public ::testing::WithParamInterface<CCapturedResultCase> {};

TEST_P(TorvaneCommandCapturedResult, MenuIsDrawnOnTheTerminalAndTheKeyCaptured)
{
    std::vector<std::string> arguments = GetParam().ResultOption;
    for (const char* word : {"menu", "--caption", "Fruit", "1", "Apple", "2", "Pear"}) {
        arguments.push_back(word);
    }
    CPtySession session;
    // An assignment made of a command substitution alone has the status of the command inside, so
    // `$?` is the menu's. Standard output is the shell's pipe here: a frame drawn there would end
    // up in `key` and not on the screen.
    startShell(session, "key=$(" + torvaneLine(arguments) + " 2>" + quotedPathOf("errors") + "); echo $? >"
            + quotedPathOf("status") + "; printf '%s' \"$key\" >" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Pear")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // Rows count from 0, so the caption stands on the second one.
    EXPECT_EQ(session.Screen().TrimmedRow(1), "    Fruit");
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("status"), "0\n");
    // No line feed, as `$( )` strips those at the end. The exact match also shows that nothing of
    // the drawing got into the variable.
    EXPECT_EQ(readFile("result"), "2");
    // With the result sent to descriptor 1, standard error gets neither a copy of it nor a
    // message.
    EXPECT_EQ(readFile("errors"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandCapturedResult,
    ::testing::Values(CCapturedResultCase{"Stdout", {"--stdout"}},
        CCapturedResultCase{"OutputDescriptorOne", {"--output-fd", "1"}}),
    CaseName<CCapturedResultCase>);

TEST_F(TorvaneCommand, InputInCommandSubstitutionPromptsOnTheTerminal)
{
    CPtySession session;
    startShell(session, "name=$(" + torvaneLine({"--stdout", "input", "Name: "}) + "); printf '%s' \"$name\" >"
            + quotedPathOf("result"));
    // Standard output is captured, so a prompt written there would not reach the screen.
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    session.Type("Ada\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "Ada");
}

TEST_F(TorvaneCommand, InputWithoutATerminalReadsOneLineEachAndNoPrompt)
{
    CPtySession session;
    // setsid: a new session has no controlling terminal, so /dev/tty cannot be opened.
    startShell(session, "printf 'alice\\nbob\\n' | setsid -w sh -c " + ShellQuoted(
        torvaneLine({"input", "Prompt A: "}) + " 2>>" + quotedPathOf("result") + "; "
        + torvaneLine({"input", "Prompt B: "}) + " 2>>" + quotedPathOf("result")));
    // `setsid -w` waits for its child and passes on its status; without `-w` the session could end
    // before the result file is complete.
    EXPECT_EQ(finish(session), 0);
    // One line for each command: the first must leave everything after its line feed in the pipe,
    // or the second would find no `bob`. `>>` keeps the first result when the second is written.
    EXPECT_EQ(readFile("result"), "alice\nbob\n");
    EXPECT_EQ(session.Output().find("Prompt"), std::string::npos) << "nobody reads a prompt: " << session.Output();
}

TEST_F(TorvaneCommand, InputWithoutATerminalEndsWithStatusOneAtTheEndOfInput)
{
    CPtySession session;
    // One line for two commands. The first gets `only` and ends with 0; the second meets the end
    // of input at once, adds nothing to `result` and ends with 1. The final `echo` succeeds, so
    // the session itself ends with 0.
    startShell(session, "printf 'only\\n' | setsid -w sh -c " + ShellQuoted(
        torvaneLine({"input", "A"}) + " 2>>" + quotedPathOf("result") + "; echo $? >>" + quotedPathOf("status") + "; "
        + torvaneLine({"input", "B"}) + " 2>>" + quotedPathOf("result") + "; echo $? >>" + quotedPathOf("status")));
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "only\n");
    EXPECT_EQ(readFile("status"), "0\n1\n");
}

// ---- descriptors 0, 1 and 2 -------------------------------------------------

TEST_F(TorvaneCommand, ViewWithStandardInputClosedWaitsForAKeyFromTheTerminal)
{
    // Were the file to become descriptor 0, "x" would be read as a key, then
    // its end: the viewer would end at once with status 1.
    const std::string file = writeFile("text", "x");
    CPtySession session;
    // `<&-` leaves descriptor 0 free, and opening a file takes the lowest free number. The program
    // therefore has to occupy 0 before it opens the file to view.
    startShell(session, torvaneCommand({"view", file}) + " <&-");
    // The whole row is compared, because an `x` somewhere on the screen proves little: the file's
    // name, `text`, has one too.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "x"; }))
        << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, MenuWithStandardOutputClosedDrawsOnTheTerminal)
{
    CPtySession session;
    // Descriptor 1 is closed and 2 is a file, so what appears on the screen can have come through
    // neither.
    startShell(session, torvaneCommand({"menu", "1", "one", "2", "two"}) + " >&- 2>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "2\n");
}

TEST_F(TorvaneCommand, MenuWithStandardErrorClosedDropsTheResult)
{
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "1", "one"}) + " 2>&-");
    ASSERT_TRUE(session.WaitForText("one")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    // The menu's own drawing may contain the key `1`; taking the length before Enter limits the
    // search to what follows the choice.
    const std::size_t beforeResult = session.Output().size();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    // A line feed written to the terminal arrives as CR LF, so a result that leaked there would
    // read `1\r\n`.
    EXPECT_EQ(session.Output().find("1\r\n", beforeResult), std::string::npos) << "the result went to /dev/null";
}

// ---- a result or a text that cannot be written --------------------------------

struct CWriteFailureCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // The word `READABLE` stands for the quoted path of an empty file made by the test.
    std::string Redirections;
    // False where the command fails before it draws, or has no dialog at all, as with `--help`;
    // waiting for an entry would then time out.
    bool Dialog;          // the menu is shown and answered first
    std::string Problem;  // on standard error (a file); empty: standard error itself fails
};

void PrintTo(const CWriteFailureCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandWriteFailure : public TorvaneCommand, public ::testing::WithParamInterface<CWriteFailureCase> {};

TEST_P(TorvaneCommandWriteFailure, EndsWithStatusFourAndSaysWhat)
{
    const CWriteFailureCase& example = GetParam();
    writeFile("readable", "");
    std::string redirections = " " + example.Redirections;
    // Starts again from the front after each replacement, so it ends only if the path does not
    // contain `READABLE` itself; the file's lower-case name does not match. The 8 is the length of
    // that word.
    for (std::size_t at = redirections.find("READABLE"); at != std::string::npos; at = redirections.find("READABLE")) {
        redirections.replace(at, 8, quotedPathOf("readable"));
    }
    // Redirections apply from left to right, so this one would override the `2>/dev/full` of the
    // case that makes standard error fail. That case has an empty `Problem` and keeps its own.
    if (!example.Problem.empty()) {
        redirections += " 2>" + quotedPathOf("errors");
    }
    CPtySession session;
    startShell(session, torvaneCommand(example.Arguments) + redirections);
    if (example.Dialog) {
        ASSERT_TRUE(session.WaitForText("The entry")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type(KeyEnter);
    }
    EXPECT_EQ(finish(session), 4);
    if (!example.Problem.empty()) {
        EXPECT_EQ(readFile("errors"), example.Problem + "\n");
    }
}

// `/dev/full` opens normally and fails on writing, so those menus are shown and answered before
// the error appears. A descriptor open for reading only can be told beforehand, hence no dialog in
// the first case.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandWriteFailure,
    ::testing::Values(
        CWriteFailureCase{"ReadOnlyOutputDescriptor", {"--output-fd", "3", "menu", "1", "The entry"}, "3<READABLE",
            false, "torvane menu: cannot write the result to descriptor 3: it is open for reading only"},
        CWriteFailureCase{"OutputDescriptorOnAFullDisk", {"--output-fd", "3", "menu", "1", "The entry"},
            "3>/dev/full", true, "torvane menu: cannot write the result to descriptor 3: No space left on device"},
        CWriteFailureCase{"StandardErrorOnAFullDisk", {"menu", "1", "The entry"}, "2>/dev/full", true, ""},
        CWriteFailureCase{"HelpOnAFullDisk", {"--help"}, ">/dev/full", false,
            "torvane: cannot write the help: No space left on device"},
        CWriteFailureCase{"CommandHelpOnAFullDisk", {"view", "--help"}, ">/dev/full", false,
            "torvane: cannot write the help: No space left on device"},
        CWriteFailureCase{"VersionOnAFullDisk", {"--version"}, ">/dev/full", false,
            "torvane: cannot write the version: No space left on device"}),
    CaseName<CWriteFailureCase>);

TEST_F(TorvaneCommand, InputLineToAFullDiskEndsWithStatusFour)
{
    CPtySession session;
    // The terminal is still usable for the prompt and the typing; the failure comes when the
    // finished line is written to descriptor 1.
    startShell(session, torvaneCommand({"--stdout", "input", "Name: "}) + " >/dev/full 2>" + quotedPathOf("errors"));
    ASSERT_TRUE(session.WaitForText("Name:")) << session.Screen().Dump();
    session.Type("Ada\r");
    EXPECT_EQ(finish(session), 4);
    EXPECT_EQ(readFile("errors"), "torvane input: cannot write the result to descriptor 1: No space left on device\n");
}

// A reader that has gone: with SIGPIPE ignored the write fails with EPIPE
// (status 4); else SIGPIPE ends the program once the terminal is put back.
struct CBrokenPipeCase {
    const char* Name;
    bool IgnoreBrokenPipe;
    // The value of `$?` in the shell, compared as text with the file that `echo` writes.
    std::string Status;
    // Everything on standard error, line feed included, unlike in the write failure table, where
    // the test adds it.
    std::string Problem;
};

void PrintTo(const CBrokenPipeCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandBrokenPipe : public TorvaneCommand, public ::testing::WithParamInterface<CBrokenPipeCase> {};

TEST_P(TorvaneCommandBrokenPipe, EndsTheCommandAsTheScriptAskedFor)
{
    CPtySession session;
    // The reader closes its end and says so before the key is typed.
    const std::string reader = "{ exec <&-; printf 'reader gone\\n' >/dev/tty; }";
    // An ignored signal stays ignored in the programs the shell starts, so `trap ''` reaches the
    // command. Its status is saved inside the braces because a pipeline reports that of its last
    // command, here the reader.
    startShell(session, std::string(GetParam().IgnoreBrokenPipe ? "trap '' PIPE; " : "") + "{ "
            + torvaneLine({"--stdout", "menu", "1", "The entry"}) + " 2>" + quotedPathOf("errors") + "; echo $? >"
            + quotedPathOf("status") + "; } | " + reader);
    // Looked for in the output rather than on the screen, where the menu's drawing may already
    // have replaced it.
    ASSERT_TRUE(session.WaitForOutput("reader gone")) << Printable(session.Output());
    ASSERT_TRUE(session.WaitForText("The entry")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("status"), GetParam().Status + "\n");
    EXPECT_EQ(readFile("errors"), GetParam().Problem);
}

// A shell reports death by a signal as 128 plus its number: SIGPIPE is 13, which gives 141. The
// program ends before it could write a message, so `errors` stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandBrokenPipe,
    ::testing::Values(
        CBrokenPipeCase{"Ignored", true, "4", "torvane menu: cannot write the result to descriptor 1: Broken pipe\n"},
        CBrokenPipeCase{"Default", false, "141", ""}),
    CaseName<CBrokenPipeCase>);

// ---- exit statuses a script can trust ---------------------------------------

struct CStatusCase {
    const char* Name;
    // The complete shell line, with any `exec`, pipe or `setsid`. `TORVANE` and `TEXT` in it are
    // replaced by the quoted program and the quoted path of a small file.
    std::string CommandLine;  // after "exec torvane"
    const char* Shown;        // awaited before `Keys` are typed; null: nothing to type
    std::string Keys;
    int Status;
    std::string Problem;  // a part of what the program writes; empty: nothing in particular
};

void PrintTo(const CStatusCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandStatus : public TorvaneCommand, public ::testing::WithParamInterface<CStatusCase> {};

TEST_P(TorvaneCommandStatus, IsTheOneTheTableGives)
{
    const CStatusCase& example = GetParam();
    writeFile("text", "some text\n");
    std::string commandLine = example.CommandLine;
    // The program goes in before `TEXT` is looked for, so its path must contain neither word:
    // `TORVANE` would keep this loop running, and `TEXT` would be replaced in the next one.
    // Matching is case-sensitive.
    for (std::size_t at = commandLine.find("TORVANE"); at != std::string::npos; at = commandLine.find("TORVANE")) {
        commandLine.replace(at, 7, ShellQuoted(TorvaneProgram()));
    }
    for (std::size_t at = commandLine.find("TEXT"); at != std::string::npos; at = commandLine.find("TEXT")) {
        commandLine.replace(at, 4, quotedPathOf("text"));
    }
    CPtySession session;
    startShell(session, commandLine);
    if (example.Shown != nullptr) {
        ASSERT_TRUE(session.WaitForText(example.Shown)) << session.Screen().Dump();
        session.Type(example.Keys);
    }
    EXPECT_EQ(finish(session), example.Status);
    if (!example.Problem.empty()) {
        // Searches what reached the terminal, so a case with a `Problem` must leave standard error
        // unredirected; those with `2>/dev/null` have none.
        EXPECT_NE(session.Output().find(example.Problem), std::string::npos) << Printable(session.Output());
    }
}

// In a pipeline the last command gives the status, so `printf` does not count, and `exec` there
// replaces just that part's subshell. `setsid` takes away the controlling terminal: opening
// /dev/tty fails, which gives 4 where keys or a screen are needed. `input` can read its line from
// the pipe instead, so an empty pipe gives 1 there.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandStatus,
    ::testing::Values(
        CStatusCase{"ChosenIsZero", "exec TORVANE menu 1 one 2>/dev/null", "one", KeyEnter, 0, ""},
        CStatusCase{"ReadIsZero", "exec TORVANE input Name: 2>/dev/null", "Name:", "Ada\r", 0, ""},
        CStatusCase{"ClosedIsZero", "exec TORVANE view TEXT", "some text", "q", 0, ""},
        CStatusCase{"InputEndedIsOne", "printf '' | setsid -w TORVANE input Name:", nullptr, "", 1, ""},
        CStatusCase{"CancelledIsOne", "exec TORVANE input Name:", "Name:", KeyEscape, 1, ""},
        CStatusCase{"AnsweredYesIsZero", "exec TORVANE yesno Sure?", "Sure?", "y", 0, ""},
        CStatusCase{"AnsweredNoIsOne", "exec TORVANE yesno Sure?", "Sure?", "n", 1, ""},
        CStatusCase{"NothingCheckedIsZero", "exec TORVANE checklist a Apple 2>/dev/null", "Apple", KeyEnter, 0, ""},
        CStatusCase{"TimedOutIsOne", "exec TORVANE pause --timeout 0.1 Saved.", nullptr, "", 1, ""},
        CStatusCase{"GaugeAtTheEndOfItsInputIsZero", "printf '50\\n' | exec TORVANE gauge Copying", nullptr, "", 0, ""},
        CStatusCase{"HiddenLineToATerminalIsTwo", "exec TORVANE input --password Password:", nullptr, "", 2,
            "torvane input: the password would be shown on the terminal"},
        CStatusCase{"UsageErrorIsTwo", "exec TORVANE menu 1", nullptr, "", 2, "key '1' has no TEXT"},
        CStatusCase{"NoEntriesIsTwo", "printf '' | exec TORVANE menu --items -", nullptr, "", 2,
            "torvane menu: no entry to choose: there are no entries"},
        CStatusCase{"OnlyCommentsIsTwo", "printf '# a\\n\\n' | exec TORVANE menu --items -", nullptr, "", 2,
            "torvane menu: no entry to choose: every entry is a comment or a separator"},
        CStatusCase{"UnreadableFileIsThree", "exec TORVANE view /nonexistent/file", nullptr, "", 3,
            "cannot read '/nonexistent/file'"},
        CStatusCase{"NoTerminalForKeysIsFour", "printf x | setsid -w TORVANE pause Saved.", nullptr, "", 4,
            "torvane pause: no terminal to read keys from: /dev/tty: "},
        CStatusCase{"NoTerminalToDrawOnIsFour", "setsid -w TORVANE menu 1 one >/dev/null", nullptr, "", 4,
            "torvane menu: no terminal to draw on: /dev/tty: "},
        CStatusCase{"NoTerminalForTheGaugeIsFour", "printf '5\\n' | setsid -w TORVANE gauge Copying >/dev/null", nullptr,
            "", 4, "torvane gauge: no terminal to draw on: /dev/tty: "},
        CStatusCase{"NoTerminalForTheViewerOfAPipeIsFour", "printf 'text\\n' | setsid -w TORVANE view -", nullptr,
            "", 4, "torvane view: no terminal to read keys from"}),
    CaseName<CStatusCase>);

TEST_F(TorvaneCommand, MenuOnATerminalTooNarrowWaitsUntilItGrowsAndPutsTheTerminalBack)
{
    // ShowMenu reported an internal error here (status 4); the menu dialog
    // says that the terminal is too small instead, and no key but Esc acts
    // on what nobody sees.
    CPtyOptions narrow;
    narrow.Columns = 3;
    CPtySession session(narrow);
    // `sh` before the menu and `ok` after it are marks on the normal screen: they show at the end
    // whether it came back, and with the cursor in the right place.
    startShell(session, "printf 'sh\\n'; " + torvaneLine({"menu", "--no-keys", "1", "a long entry", "2", "two"}) + " 2>"
            + quotedPathOf("result") + "; echo $? >" + quotedPathOf("status") + "; printf 'ok'");
    ASSERT_TRUE(session.WaitForKeyRead());
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.OnAlternateScreen(); }));
    ASSERT_TRUE(session.WaitForText("!")) << session.Screen().Dump();
    // Five rows from the top: the mark in the first, nothing in the other four.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 5), "!\n\n\n\n\n") << session.Screen().Dump();
    const std::vector<pid_t> torvane = ChildProcesses(session.ChildPid());  // the shell runs it
    // Guards the index below; the bytes counted must be those read by the menu's process, not by
    // the shell above it.
    ASSERT_EQ(torvane.size(), 1u);
    const unsigned long long before = session.ChildBytesRead(torvane[0]);
    session.Type(KeyDown + KeyEnter);
    // Down and Enter are four bytes together. They have to be read while the terminal is still
    // narrow: left for after the resize, they would move the bar and choose.
    ASSERT_TRUE(session.WaitForChildBytesRead(before + 4, 10s, torvane[0]));
    session.Resize(40, 24);
    ASSERT_TRUE(session.WaitForText("a long entry")) << session.Screen().Dump();
    // Row 3 is the first entry and background 7 the bar. That the menu is still there shows that
    // Enter chose nothing either.
    EXPECT_EQ(session.Screen().ColorsAt(3, 2).Background, 7) << "Down did nothing while too small";
    session.Type(KeyDown);
    // Now Down counts: the bar is on row 4, the second entry, so the Enter that follows gives 2.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(3) == "  a long entry" && screen.ColorsAt(4, 2).Background == 7;
    })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("status"), "0\n");
    EXPECT_EQ(readFile("result"), "2\n");
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    // `sh` is back in row 0 and `ok` directly below it, as if the menu had never been drawn.
    EXPECT_EQ(session.Screen().TrimmedRow(0), "sh") << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(1), "ok") << session.Screen().Dump();
    EXPECT_EQ(session.Screen().ColorsAt(1, 0), CCellColors{}) << "the shell's text in the default colours";
}

// ---- usage, files -----------------------------------------------------------

struct CFailureCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    // Without the line end, which the test adds as the terminal sends it.
    std::string Line;  // the whole of what the program writes
};

void PrintTo(const CFailureCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneCommandFailures : public TorvaneCommand, public ::testing::WithParamInterface<CFailureCase> {};

TEST_P(TorvaneCommandFailures, EndWithTheirStatusAndOneLine)
{
    CPtySession session;
    startShell(session, torvaneCommand(GetParam().Arguments));
    EXPECT_EQ(finish(session), GetParam().Status);
    // The terminal turns the line feed into CR LF.
    EXPECT_EQ(Printable(session.Output()), Printable(GetParam().Line + "\r\n"));
}

// Status 2 is for a wrong command line, 3 for a file that cannot be read. In `FileNameShownInert`
// the name holds a sequence that would clear the screen if sent as it is; the expected message
// spells its escape byte as `^[`.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneCommandFailures,
    ::testing::Values(
        CFailureCase{"NoCommand", {}, 2, "torvane: no command given (see 'torvane --help')"},
        CFailureCase{"UnknownOption", {"menu", "--colour", "red", "1", "a"}, 2,
            "torvane menu: unknown option '--colour' (see 'torvane menu --help')"},
        CFailureCase{"KeyWithoutText", {"menu", "1"}, 2, "torvane menu: key '1' has no TEXT (see 'torvane menu --help')"},
        CFailureCase{"ClosedOutputDescriptor", {"--output-fd", "7", "pause", "x"}, 2,
            "torvane pause: --output-fd 7 is not an open descriptor (see 'torvane pause --help')"},
        CFailureCase{"MissingItemsFile", {"menu", "--items", "/nonexistent/items"}, 3,
            "torvane menu: cannot read '/nonexistent/items': No such file or directory"},
        CFailureCase{"DirectoryToView", {"view", "/"}, 3, "torvane view: cannot read '/': Is a directory"},
        CFailureCase{"FileNameShownInert", {"view", "/nonexistent/\x1b[2J"}, 3,
            "torvane view: cannot read '/nonexistent/^[[2J': No such file or directory"},
        CFailureCase{"ViewWithoutFileOnATerminal", {"view"}, 2,
            "torvane view: needs FILE, or '-' for text typed on the terminal (see 'torvane view --help')"}),
    CaseName<CFailureCase>);

} // namespace
} // namespace TorvaneTest
