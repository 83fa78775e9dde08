// `torvane view` with everything the viewer can do, on a pseudo-terminal:
// whole keys, Escape, search with its prompt and highlight, sideways, the
// position footer, following a slow producer, pipes read between keys, files
// that grow and shrink while shown, the escape wait from the environment, and
// a spool that hits the file-size limit.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/EscapeDelay.h"
#include "PtySession.h"
#include "TorvaneCommandFixture.h"
#include "sources/SpooledInput.h"
#include "Viewer.h"

namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;
using TorvaneTest::ShellQuoted;
using TorvaneTest::TorvaneCommand;
using TorvaneTest::KeyDown;
using TorvaneTest::KeyEnd;
using TorvaneTest::KeyEnter;
using TorvaneTest::KeyPageDown;

const std::string KeyUp = "\x1b[A";
const std::string KeyRight = "\x1b[C";
const std::string KeyLeft = "\x1b[D";
const std::string KeyHome = "\x1b[H";
const std::string KeyEscape = "\x1b";
// A footer that starts this way belongs to a drawn page. While a search prompt is open the same
// row starts with "/" or "?" instead.
const std::string Footer = "lines ";

// Line N reads "line N", counted from 1 like the footer, so a test can read the top row and the
// footer as the same number. A shorter text is also a prefix of a longer one, which the
// growing-file test relies on.
std::string numbered(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

// Both helpers wait on the emulated screen instead of sleeping, so a slow machine only makes them
// slower. They have to stay void functions, because the ASSERT macros return without a value. Such
// a return leaves the helper alone, not the test that called it.
class TorvaneView : public TorvaneCommand {
protected:
    // Starts `torvane view ARGUMENTS` (after `prelude`, through sh) and waits
    // for its first page, whose footer row starts with `footer`.
    void startView(CPtySession& session, const std::string& commandLine, const std::string& footerStart = Footer,
        const std::vector<std::string>& environment = {"TORVANE_ESCAPE_DELAY_MS=30"})
    {
        // The default environment sets a 30 ms escape wait, so a lone ESC is settled quickly. A
        // test that passes its own list replaces that setting.
        startShell(session, commandLine, environment);
        // rfind with position 0 can match only at the start of the row, so this is a prefix test.
        // The footer is the last row whatever the screen's height.
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            return screen.TrimmedRow(screen.Rows() - 1).rfind(footerStart, 0) == 0;
        })) << session.Screen().Dump();
    }

    // Types `keys` and waits until the footer row reads `footer` and the top text row `top`.
    void press(CPtySession& session, const std::string& keys, const std::string& top, const std::string& footer)
    {
        session.Type(keys);
        // Both rows are checked in one snapshot, so a half-drawn page does not pass. The wait can
        // tell that a key was handled only if the key changes one of these two rows.
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            return screen.TrimmedRow(2) == top && screen.TrimmedRow(screen.Rows() - 1) == footer;
        })) << "after \"" << TorvaneTest::Printable(keys) << "\"\n"
            << session.Screen().Dump();
    }
};

TEST_F(TorvaneView, FooterSaysWhereThePageIsAndEveryScrollKeyMovesIt)
{
    const std::string file = writeFile("text", numbered(100));
    CPtySession session;
    startView(session, torvaneCommand({"view", file}));
    // The first page comes before the count; the total is exact once it is counted.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 1-21 of 100 (21%)";
    })) << session.Screen().Dump();
    press(session, KeyPageDown, "line 21", "lines 21-41 of 100 (41%)");
    press(session, KeyDown, "line 22", "lines 22-42 of 100 (42%)");
    press(session, KeyUp, "line 21", "lines 21-41 of 100 (41%)");
    press(session, " ", "line 41", "lines 41-61 of 100 (61%)");
    press(session, KeyEnd, "line 80", "lines 80-100 of 100 (100%)");
    press(session, "\x1b[5~", "line 60", "lines 60-80 of 100 (80%)");
    press(session, KeyHome, "line 1", "lines 1-21 of 100 (21%)");
    // Whole keys: typed letters are letters (these three are no keys of less's either).
    press(session, "BAD" + KeyDown, "line 2", "lines 2-22 of 100 (22%)");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, ANewSizeShowsAtTheNextKeyOnACleanScreen)
{
    const std::string file = writeFile("text", numbered(100) + std::string(70, 'w') + "\n");
    CPtySession session;
    startView(session, torvaneCommand({"view", file}));
    session.Resize(40, 12);
    press(session, KeyDown, "line 2", "lines 2-10 of 101 (9%)");
    EXPECT_EQ(session.Screen().Row(1), std::string(40, ' '));
    // The last line wraps at the new width: 40 columns on one row, 30 on the last.
    press(session, KeyEnd, "line 94", "lines 94-101 of 101 (100%)");
    EXPECT_EQ(session.Screen().TrimmedRow(9), std::string(40, 'w'));
    EXPECT_EQ(session.Screen().TrimmedRow(10), std::string(30, 'w'));
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, EscapeClosesAsQDoes)
{
    const std::string file = writeFile("text", numbered(30));
    CPtySession session;
    startView(session, torvaneCommand({"view", file}));
    // The viewer has to be reading keys before ESC is typed. With no byte after it within the 30
    // ms wait, the ESC counts as the Escape key.
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 0);
    // Closing by Escape must also give the terminal its main screen back, not just end the
    // process.
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

TEST_F(TorvaneView, TheEscapeWaitComesFromTheEnvironment)
{
    // With a wait of 5 s, an ESC and the rest of Down typed apart are still one key.
    const std::string file = writeFile("text", numbered(30));
    CPtySession session;
    startView(session, torvaneCommand({"view", file}), Footer, {"TORVANE_ESCAPE_DELAY_MS=5000"});
    ASSERT_TRUE(session.WaitForKeyRead());
    // The count of bytes read so far is taken first. Waiting for one more then proves that the
    // viewer took the ESC by itself. Without that, ESC and "[B" could arrive in one read and the
    // test would pass whatever the wait is.
    const unsigned long long before = session.ChildBytesRead();
    session.Type(KeyEscape);
    ASSERT_TRUE(session.WaitForChildBytesRead(before + 1));
    // These two characters complete the Down sequence. Had the ESC been taken alone, the viewer
    // would have closed. The last line shown is 22 of 30, 73.3%, written as 73%.
    press(session, "[B", "line 2", "lines 2-22 of 30 (73%)");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

// The cases sit on the edges of the accepted range: 0 and 10000 are in, 10001 and -5 are out. A
// number with a unit behind it is refused as a whole, and so is one too long for 64 bits. An unset
// variable gives the default.
TEST(TorvaneEscapeDelay, ReadsWholeMillisecondsAndRefusesAnythingElse)
{
    struct CCase {
        const char* Value;
        bool Accepted;
        int Expected;
    };
    for (const CCase& example : {CCase{nullptr, true, Torvane::ConsoleTools::DefaultEscapeDelayMilliseconds},
             CCase{"", true, Torvane::ConsoleTools::DefaultEscapeDelayMilliseconds}, CCase{"0", true, 0},
             CCase{"25", true, 25}, CCase{"10000", true, 10000}, CCase{"10001", false, 0}, CCase{"-5", false, 0},
             CCase{"12ms", false, 0}, CCase{"99999999999999999999", false, 0}}) {
        // A null value stands for an unset variable, as setenv needs a real string. The last
        // argument, 1, makes setenv replace what the case before left.
        if (example.Value == nullptr) {
            unsetenv("TORVANE_ESCAPE_DELAY_MS");
        } else {
            setenv("TORVANE_ESCAPE_DELAY_MS", example.Value, 1);
        }
        // -1 lies outside 0 to 10000, so an accepted case that never wrote its result would show
        // up in the comparison.
        int milliseconds = -1;
        std::string problem;
        const char* shown = example.Value != nullptr ? example.Value : "unset";
        ASSERT_EQ(Torvane::Command::EscapeDelayFromEnvironment(milliseconds, problem), example.Accepted) << shown;
        // A refused value is checked by its message alone; Expected plays no part there.
        if (example.Accepted) {
            EXPECT_EQ(milliseconds, example.Expected) << shown;
        } else {
            EXPECT_EQ(problem, "TORVANE_ESCAPE_DELAY_MS needs a number of milliseconds from 0 to 10000, not '"
                    + std::string(shown) + "'");
        }
    }
    // The environment belongs to the whole test process, so the last refused value must not reach
    // the tests that run after this one.
    unsetenv("TORVANE_ESCAPE_DELAY_MS");
}

TEST_F(TorvaneView, AnEscapeWaitThatIsNoNumberIsAUsageError)
{
    const std::string file = writeFile("text", numbered(3));
    CPtySession session;
    // This starts through startShell, not startView, as no page will ever come to wait for.
    startShell(session, torvaneCommand({"view", file}), {"TORVANE_ESCAPE_DELAY_MS=soon"});
    EXPECT_EQ(session.WaitForExit(), 2);
    // The whole output is compared, so the viewer must not have written any screen control before
    // it refused the value. The terminal turns the line feed of the message into "\r\n".
    EXPECT_EQ(TorvaneTest::Printable(session.Output()),
        TorvaneTest::Printable("torvane view: TORVANE_ESCAPE_DELAY_MS needs a number of milliseconds from 0 to "
                               "10000, not 'soon' (see 'torvane view --help')\r\n"));
}

TEST_F(TorvaneView, SearchPromptsOnTheFooterAndHighlightsWhatItFinds)
{
    const std::string file = writeFile("text", numbered(200));
    CPtySession session;
    startView(session, torvaneCommand({"view", file}));
    session.Type("/");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == "/"; }))
        << session.Screen().Dump();
    session.Type("line 5");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == "/line 5"; }));
    EXPECT_EQ(session.Screen().Cursor().Row, 23);
    EXPECT_EQ(session.Screen().Cursor().Column, 7);
    // The found line becomes the top of the page. The last line shown is 25 of 200, and 12.5% is
    // rounded down.
    press(session, KeyEnter, "line 5", "lines 5-25 of 200 (12%)");
    EXPECT_EQ(session.Screen().NegativeImageRow(2).substr(0, 8), "xxxxxx..");
    EXPECT_EQ(session.Screen().NegativeImageRow(3).substr(0, 8), "........");  // line 6
    press(session, "n", "line 50", "lines 50-70 of 200 (35%)");
    EXPECT_EQ(session.Screen().NegativeImageRow(2).substr(0, 8), "xxxxxx..");
    press(session, "n", "line 51", "lines 51-71 of 200 (35%)");
    press(session, "N", "line 50", "lines 50-70 of 200 (35%)");
    press(session, "?line 1\r", "line 19", "lines 19-39 of 200 (19%)");
    // A search without a hit leaves the page where it is and adds its note behind the position.
    press(session, "/nowhere\r", "line 19", "lines 19-39 of 200 (19%)  not found: nowhere");
    press(session, KeyDown, "line 20", "lines 20-40 of 200 (20%)");  // the note goes with the next key
    // Escape gives up the prompt and leaves the viewer open.
    session.Type("/abc");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == "/abc"; }));
    // The same key that closes the viewer elsewhere ends just the prompt here. The position footer
    // coming back shows that the viewer is still running.
    press(session, KeyEscape, "line 20", "lines 20-40 of 200 (20%)");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, LeftAndRightScrollLongLinesByHalfTheWidth)
{
    const std::string file =
        writeFile("wide", "short\n" + std::string(100, 'a') + "\xe6\x97\xa5" + std::string(40, 'b') + "\n");
    CPtySession session;
    startView(session, torvaneCommand({"view", "--chop", file}));
    ASSERT_TRUE(session.WaitForFrame());
    EXPECT_EQ(session.Screen().TrimmedRow(3), std::string(77, 'a') + "...");
    ASSERT_TRUE(session.TypeAndWaitForFrame(KeyRight));
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2).empty(); }))
        << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(3), std::string(60, 'a') + "\xe6\x97\xa5" + std::string(15, 'b') + "...");
    session.Type(KeyRight);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(3) == std::string(20, 'a') + "\xe6\x97\xa5" + std::string(40, 'b');
    })) << session.Screen().Dump();
    session.Type(KeyLeft + KeyLeft);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(2) == "short"; }))
        << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, APipeShowsItsFirstPageWhileTheProducerStillRuns)
{
    // The producer writes 30 lines, then waits for the test's go; the viewer reads
    // the pipe between keys, and End goes to what has come so far.
    const std::string go = pathOf("go");
    const std::string producer = "{ seq -f 'slow %g' 1 30; while [ ! -e " + ShellQuoted(go)
        + " ]; do sleep 0.05; done; echo 'late line'; }";
    CPtySession session;
    startView(session, producer + " | " + torvaneCommand({"view", "-"}));
    EXPECT_EQ(session.Screen().TrimmedRow(0), "    standard input");  // the caption, as for a file
    EXPECT_EQ(session.Screen().TrimmedRow(2), "slow 1");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 1-21 of \xe2\x89\xa5 30 (\xe2\x89\xa4 70%), more coming";
    })) << session.Screen().Dump();
    press(session, KeyEnd, "slow 10", "lines 10-30 of \xe2\x89\xa5 30 (\xe2\x89\xa4 100%), more coming");
    writeFile("go", "");
    // Not following: the page stays, the footer counts the new line and the end of the input.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 10-30 of 31 (96%)";
    })) << session.Screen().Dump();
    press(session, KeyEnd, "slow 11", "lines 11-31 of 31 (100%)");
    EXPECT_EQ(session.Screen().TrimmedRow(22), "late line");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, FollowKeepsTheLastPageInViewUntilAKeyMovesAway)
{
    // Each of the two files releases one more line, so the test can look at the screen and type
    // between the two.
    const std::string go = pathOf("go");
    const std::string again = pathOf("again");
    const std::string producer = "{ seq -f 'slow %g' 1 30; while [ ! -e " + ShellQuoted(go)
        + " ]; do sleep 0.05; done; echo 'first late'; while [ ! -e " + ShellQuoted(again)
        + " ]; do sleep 0.05; done; echo 'second late'; }";
    CPtySession session;
    startView(session, producer + " | " + torvaneCommand({"view", "--follow", "-"}));
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(22) == "slow 30"; }))
        << session.Screen().Dump();
    writeFile("go", "");
    // With 31 lines the last page starts at 31 - 21 + 1 = 11, so the view has moved down by one
    // line without a key.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(22) == "first late" && screen.TrimmedRow(2) == "slow 11";
    })) << session.Screen().Dump();
    // Up moves away from the end: the page stays where it is as the last line comes.
    press(session, KeyUp, "slow 10", "lines 10-30 of \xe2\x89\xa5 31 (\xe2\x89\xa4 96%), more coming");
    writeFile("again", "");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 10-30 of 32 (93%)";
    })) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(2), "slow 10");
    // End follows again.
    press(session, KeyEnd, "slow 12", "lines 12-32 of 32 (100%)");
    EXPECT_EQ(session.Screen().TrimmedRow(22), "second late");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, AFollowedFileShowsTheLinesAppendedToIt)
{
    const std::string file = writeFile("log", numbered(50));
    CPtySession session;
    startView(session, torvaneCommand({"view", "--follow", file}));
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(22) == "line 50"; }))
        << session.Screen().Dump();
    // The temporary stream is destroyed at the end of the statement. The line is thus written out
    // and the file closed before the wait begins.
    std::ofstream(file, std::ios::app) << "appended\n";
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(22) == "appended" && screen.TrimmedRow(23) == "lines 31-51 of 51 (100%)";
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, AFileThatGrowsShowsItsNewLinesAtEndAndOneThatShrinksItsNewEnd)
{
    const std::string file = writeFile("log", numbered(50));
    CPtySession session;
    startView(session, torvaneCommand({"view", file}));
    press(session, KeyEnd, "line 30", "lines 30-50 of 50 (100%)");
    std::ofstream(file, std::ios::app) << numbered(60).substr(numbered(50).size());
    press(session, KeyEnd, "line 40", "lines 40-60 of 60 (100%)");
    writeFile("log", numbered(5));
    press(session, KeyDown, "line 1", "lines 1-5 of 5 (100%)");
    // The five lines take rows 2 to 6. Rows 7 to 22 held text before and must have been wiped.
    for (int row = 7; row < 23; ++row) {
        EXPECT_EQ(session.Screen().TrimmedRow(row), "") << "row " << row << " kept an old line\n"
                                                        << session.Screen().Dump();
    }
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, StandardInputRedirectedFromAFileIsReadInPlace)
{
    writeFile("text", numbered(100000));
    CPtySession session;
    // In place, the total is known at once; a spool would first say "more coming".
    startView(session, torvaneCommand({"view", "-"}) + " < " + quotedPathOf("text"));
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 1-21 of 100000 (0%)";
    })) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(0), "    standard input");  // the caption, as for a file
    press(session, "/line 99999\r", "line 99980", "lines 99980-100000 of 100000 (100%)");
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, ASpoolBeyondTheFileSizeLimitIsAFailureNotASignal)
{
    writeFile("big", numbered(20000));
    CPtySession session;
    // 256 blocks of 512 bytes: the spool stops at 128 KiB of the 218 KB, once the viewer is open.
    startView(session, "ulimit -f 256; cat " + quotedPathOf("big") + " | " + torvaneCommand({"view", "-"}));
    // The lines kept stay shown; the total is exact, as nothing more can come,
    // and the footer says at once that the text is cut, and why.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        const std::string footer = screen.TrimmedRow(23);
        return footer.rfind("lines 1-21 of ", 0) == 0 && footer.find("\xe2\x89\xa5") == std::string::npos
            && footer.find(")  cut short: File too large") != std::string::npos;
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 4) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("torvane view: cannot keep '-' in a temporary file in '/tmp': File too large"))
        << session.Screen().Dump();
}

TEST_F(TorvaneView, ASpoolThatCanKeepNothingEndsWithStatusFour)
{
    writeFile("big", numbered(20000));
    CPtySession session;
    // With no byte allowed, the first bytes kept fail: before the screen is
    // taken when they have come by the first look, else with an empty viewer.
    startShell(session, "export TMPDIR=" + ShellQuoted(directory) + "; ulimit -f 0; cat " + quotedPathOf("big")
            + " | " + torvaneCommand({"view", "-"}));
    const std::string message = "torvane view: cannot keep '-' in a temporary file in '" + directory + "': File too large";
    // The line is longer than a row: it is looked for in what was written.
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
        return session.Output().find(message) != std::string::npos
            || screen.TrimmedRow(23) == "lines 0 of 0 (100%)  cut short: File too large";
    })) << session.Screen().Dump();
    if (session.Output().find(message) == std::string::npos) {
        session.Type("q");
    }
    EXPECT_EQ(session.WaitForExit(), 4) << session.Screen().Dump();
    EXPECT_NE(session.Output().find(message + "\r\n"), std::string::npos) << session.Screen().Dump();
}

// ---- Inputs that never end, or never start ---------------------------------------

// The size of the spool that process `pid` keeps open, or -1 when it has none.
long long spoolSizeOf(const std::string& pid)
{
    const std::string folder = "/proc/" + pid + "/fd";
    long long size = -1;
    if (DIR* descriptors = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(descriptors)) {
            const std::string path = folder + "/" + entry->d_name;
            char target[4096];
            const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
            struct stat status {};
            if (length > 0 && std::string(target, static_cast<std::size_t>(length)).find("torvane-view-")
                    != std::string::npos && stat(path.c_str(), &status) == 0) {
                size = status.st_size;
            }
        }
        closedir(descriptors);
    }
    return size;
}

// The total of a footer "lines A-B of ≥ N ...", or -1.
long long footerTotal(const std::string& footer)
{
    const std::size_t at = footer.find("\xe2\x89\xa5 ");
    return at == std::string::npos ? -1 : std::atoll(footer.c_str() + at + 4);
}

TEST_F(TorvaneView, AFastPipeIsReadOnlyAFewMiBPastThePage)
{
    CPtySession session;
    // `yes` writes as fast as it is read: the viewer must make it wait.
    writeFile("view.sh", "echo $$ > " + quotedPathOf("pid") + "\n" + torvaneCommand({"view", "-"}) + "\n");
    startView(session, "yes | sh " + quotedPathOf("view.sh"));
    const std::string pid = readFile("pid").substr(0, readFile("pid").find('\n'));
    constexpr long long ReadAhead = Torvane::Command::CSpooledLineSource::ReadAhead;
    constexpr long long ReadSize = Torvane::Command::CSpooledLineSource::ReadSize;
    // "y\n" is 2 bytes: the read-ahead past the page is reached...
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
        return footerTotal(screen.TrimmedRow(23)) * 2 >= ReadAhead;
    })) << session.Screen().Dump();
    // ...and it holds, past keys that move the page and the time they take.
    for (int down = 2; down <= 4; ++down) {
        const std::string shown = std::to_string(down);
        ASSERT_NO_FATAL_FAILURE(session.Type(KeyDown));
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            return screen.TrimmedRow(23).rfind("lines " + shown + "-", 0) == 0;
        })) << session.Screen().Dump();
        const long long kept = spoolSizeOf(pid);
        EXPECT_GE(kept, ReadAhead);
        EXPECT_LE(kept, 2 * (20 + down) + ReadAhead + ReadSize) << "after " << down - 1 << " Down";
    }
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, ASpoolStopsAtItsLimitAndTheFooterSaysSo)
{
    const std::string text = numbered(20000);
    writeFile("text", text);
    CPtySession session;
    startView(session, "cat " + quotedPathOf("text") + " | " + torvaneCommand({"view", "--spool-max", "64K", "-"}));
    // Every line wholly kept, and the start of the one cut.
    const std::string kept = text.substr(0, 64 * 1024);
    const long long lines = std::count(kept.begin(), kept.end(), '\n') + (kept.back() != '\n');
    const std::string last = kept.substr(kept.rfind('\n') + 1);
    press(session, KeyEnd, "line " + std::to_string(lines - 20),
        "lines " + std::to_string(lines - 20) + "-" + std::to_string(lines) + " of " + std::to_string(lines)
            + " (100%)  cut short at --spool-max 64 KiB");
    EXPECT_EQ(session.Screen().TrimmedRow(22), last);
    session.Type("q");
    EXPECT_EQ(finish(session), 0) << "a limit asked for is no failure";
}

TEST_F(TorvaneView, AnEndlessDeviceShowsWhatItGivesAndEveryKeyActs)
{
    std::string zeros;
    for (int i = 0; i < 40; ++i) {
        zeros += "^@";
    }
    const std::string footer = "lines 1-1 of \xe2\x89\xa5 1 (\xe2\x89\xa4 100%)  line 1 cut short";
    for (const std::string& key : {std::string("q"), KeyEscape}) {
        CPtySession session;
        startView(session, torvaneCommand({"view", "/dev/zero"}), "lines 1-1 of \xe2\x89\xa5 1");
        // Zero bytes in caret notation, wrapped onto every row; a line with no end is cut.
        press(session, "", zeros, footer);
        press(session, "/", zeros, "/");
        press(session, KeyEscape, zeros, footer);
        session.Type(key);
        EXPECT_EQ(finish(session), 0) << TorvaneTest::Printable(key);
    }
}

TEST_F(TorvaneView, ANamedPipeShowsAndTakesKeysWhileItsWriterIsAwaited)
{
    const std::string fifo = pathOf("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // No writer ever: an empty page that says more is coming, and q closes it.
        CPtySession session;
        startView(session, torvaneCommand({"view", fifo}), "lines 0 of \xe2\x89\xa5 0");
        ASSERT_TRUE(session.WaitForFrame());
        EXPECT_EQ(session.Screen().TrimmedRow(23), "lines 0 of \xe2\x89\xa5 0 (\xe2\x89\xa4 100%), more coming");
        session.Type("q");
        EXPECT_EQ(finish(session), 0);
    }
    CPtySession session;
    startView(session, torvaneCommand({"view", fifo}), "lines 0 of \xe2\x89\xa5 0");
    // The viewer holds the pipe open for reading, so this open does not wait.
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "from the writer\n", 16), 16);
    close(writer);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(2) == "from the writer" && screen.TrimmedRow(23) == "lines 1-1 of 1 (100%)";
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneView, KernelFilesShowWhatReadingThemGives)
{
    // Their sizes say nothing: 0 for procfs, a page for sysfs, whatever the text.
    for (const std::string path : {"/proc/version", "/sys/devices/system/cpu/online"}) {
        std::ifstream file(path);
        std::string text;
        if (!std::getline(file, text)) {
            continue;  // not on this system
        }
        CPtySession session;
        startView(session, torvaneCommand({"view", path}));
        ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
            return screen.TrimmedRow(23) == "lines 1-1 of 1 (100%)";
        })) << path << "\n" << session.Screen().Dump();
        const std::string row = session.Screen().TrimmedRow(2);
        EXPECT_EQ(row, text.substr(0, 80)) << path;  // a longer text wraps
        session.Type("q");
        EXPECT_EQ(finish(session), 0) << path;
    }
}

// ---- A key stops a long search (the library viewer on an endless source) -------

class CEndlessSource final : public Torvane::ConsoleTools::CLineSource {
public:
    // No search gets through this many lines, so it runs until a key comes. Half of the range
    // leaves room to add a page to a line number without overflow.
    std::int64_t LineCount() override { return INT64_MAX / 2; }
    // Each line is the same and none holds "needle", so the search cannot end with a hit.
    Kestrum::CUnicodeString Line(std::int64_t) override { return L"hay"; }
};

TEST(ViewerSearchOnPty, AKeyStopsALongSearchAndDoesNothingElse)
{
    CPtySession session;
    // The viewer is called directly here, without the command. The lambda's return value becomes
    // the exit status checked at the end.
    session.Start([] {
        CEndlessSource source;
        Torvane::ConsoleTools::CScrolledLinesOptions options;
        options.Search = true;
        options.PositionFooter = true;
        Torvane::ConsoleTools::ShowScrolledLines(L"Endless", source, options);
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("hay")) << session.Screen().Dump();
    session.Type("/needle\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23).find("searching (a key stops): needle") != std::string::npos;
    })) << session.Screen().Dump();
    // This "q" is used up by stopping the search. The viewer must still be there to show the note,
    // and it takes a second "q" to close it.
    session.Type("q");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23).find("search stopped: needle") != std::string::npos;
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// A count that never ends and never finds a line: a file of one endless line.
class CCountWithoutEnd final : public Torvane::ConsoleTools::CLineSource {
public:
    std::int64_t LineCount() override { return 0; }
    bool MoreMayCome() override { return true; }
    Kestrum::CUnicodeString Line(std::int64_t) override { return Kestrum::CUnicodeString(); }
    Torvane::ConsoleTools::TLearnStep LearnMore() override { return Torvane::ConsoleTools::LS_Learned; }
};

TEST(ViewerLearningOnPty, APageWhoseLinesNeverComeIsDrawnAndEveryKeyActs)
{
    CPtySession session;
    session.Start([] {
        CCountWithoutEnd source;
        Torvane::ConsoleTools::CScrolledLinesOptions options;
        options.Search = true;
        options.PositionFooter = true;
        Torvane::ConsoleTools::ShowScrolledLines(L"Endless count", source, options);
        return 0;
    });
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 0 of \xe2\x89\xa5 0 (\xe2\x89\xa4 100%)";
    })) << session.Screen().Dump();
    session.Type("/");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(23) == "/"; }))
        << session.Screen().Dump();
    session.Type("\x1b");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23) == "lines 0 of \xe2\x89\xa5 0 (\xe2\x89\xa4 100%)";
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
}

// Lines of hay, and from where the search is once `gate` exists on, needles.
class CGatedSource final : public Torvane::ConsoleTools::CLineSource {
public:
    explicit CGatedSource(std::string gate) : gate(std::move(gate)) {}
    std::int64_t LineCount() override { return INT64_MAX / 2; }
    Kestrum::CUnicodeString Line(std::int64_t index) override { return index >= needles ? L"needle" : L"hay"; }
    std::int64_t NextLineThatMayShow(const Kestrum::CUnicodeString&, std::int64_t from, std::int64_t, bool) override
    {
        if (needles == INT64_MAX && access(gate.c_str(), F_OK) == 0) {
            needles = from;
        }
        return from;
    }

private:
    std::string gate;
    std::int64_t needles = INT64_MAX;
};

TEST(ViewerSearchOnPty, ALongSearchThatFindsItsLineClearsTheSearchingNote)
{
    char folder[] = "/tmp/torvane-gate-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string gate = std::string(folder) + "/go";
    CPtySession session;
    session.Start([gate] {
        CGatedSource source(gate);
        Torvane::ConsoleTools::CScrolledLinesOptions options;
        options.Search = true;
        options.PositionFooter = true;
        Torvane::ConsoleTools::ShowScrolledLines(L"Gated", source, options);
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("hay")) << session.Screen().Dump();
    session.Type("/needle\r");
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.TrimmedRow(23).find("searching (a key stops): needle") != std::string::npos;
    })) << session.Screen().Dump();
    std::ofstream(gate).put('\n');
    // Found: the line on top, and the footer (written last) only says where the page is.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        const std::string footer = screen.TrimmedRow(23);
        return screen.TrimmedRow(2) == "needle" && footer.rfind("lines ", 0) == 0
            && footer.rfind("lines 1-21 ", 0) != 0;
    })) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().TrimmedRow(23).find("searching"), std::string::npos) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    unlink(gate.c_str());
    rmdir(folder);
}

} // namespace

TEST_F(TorvaneView, ASearchFindsAMatchPastTheCutOfALongLineAndSaysWhereItIs)
{
    // A line of 300 KB, cut at 256 KiB for the page; the match is in its last bytes.
    const std::string file =
        writeFile("long", "first\n" + std::string(300000, 'x') + "the Needle\n" + numbered(40));
    for (const std::string& typed : {std::string("needle"), std::string("Needle"), std::string("ne+dle$")}) {
        CPtySession session;
        startView(session, torvaneCommand({"view", file}));
        session.Type("/" + typed + "\r");
        ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
            const std::string footer = screen.TrimmedRow(23);
            return screen.TrimmedRow(2).rfind("xxxxxxxx", 0) == 0 && footer.rfind("lines 2-", 0) == 0
                && footer.find("line 2 cut short") != std::string::npos
                && footer.find("the match lies past the part shown") != std::string::npos;
        })) << typed << "\n" << session.Screen().Dump();
        session.Type("q");
        EXPECT_EQ(finish(session), 0);
    }
}
