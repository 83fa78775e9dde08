// What every dialog of the torvane command does with the terminal besides its
// frames: the cursor hidden in lists and viewers and at the insertion point in
// editors, bracketed paste while text is edited, both put back on the way
// out; Ctrl-L draws the whole screen again; and a terminal too small for the
// dialog says so and takes no key but Esc.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

const std::string BracketedPasteOn = "\x1b[?2004h";
const std::string BracketedPasteOff = "\x1b[?2004l";

struct CModesCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "TEXTFILE" becomes a file of one line
    const char* Shown;
    bool CursorHidden;     // a list or a viewer; else an editor
    bool EditsText;        // bracketed paste while it runs
    std::string EndKeys;   // what closes it with status 0
    int StatusAfterEscape;
};

void PrintTo(const CModesCase& example, std::ostream* os)
{
    *os << example.Name;
}

const CModesCase modesCases[] = {
    {"Menu", {"menu", "1", "One"}, "One", true, false, "\r", 1},
    {"Checklist", {"checklist", "1", "One"}, "One", true, false, "\r", 1},
    {"Yesno", {"yesno", "Sure?"}, "Sure?", true, false, "y", 1},
    {"Message", {"message", "Saved."}, "Saved.", true, false, "\r", 0},
    {"View", {"view", "TEXTFILE"}, "the viewed text", true, true, "q", 0},
    {"Input", {"input", "Name: "}, "Name:", false, true, "\r", 1},
    {"Form", {"form", "--field", "Name"}, "Name", false, true, "\x04", 1},
};

class TorvaneCommandModes : public TorvaneCommand, public ::testing::WithParamInterface<CModesCase> {
protected:
    std::vector<std::string> arguments()
    {
        std::vector<std::string> words = GetParam().Arguments;
        for (std::string& word : words) {
            if (word == "TEXTFILE") {
                word = writeFile("text", "the viewed text\n");
            }
        }
        return words;
    }

    void start(CPtySession& session)
    {
        startShell(session, torvaneCommand(arguments()) + " 2>/dev/null");
    }

    // The dialog drawn and waiting for a key.
    void waitForDialog(CPtySession& session)
    {
        ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
    }
};

TEST_P(TorvaneCommandModes, TheCursorAndBracketedPasteWhileOpenAndAfter)
{
    CPtySession session;
    start(session);
    waitForDialog(session);
    EXPECT_EQ(session.Screen().CursorVisible(), !GetParam().CursorHidden) << session.Screen().Dump();
    const std::string whileOpen = session.Output();
    EXPECT_EQ(whileOpen.rfind(BracketedPasteOn) != std::string::npos, GetParam().EditsText) << Printable(whileOpen);
    session.Type(GetParam().EndKeys);
    EXPECT_EQ(finish(session), 0);
    EXPECT_TRUE(session.Screen().CursorVisible()) << "the cursor shown again";
    const std::string& output = session.Output();
    const std::size_t lastOn = output.rfind(BracketedPasteOn);
    const std::size_t lastOff = output.rfind(BracketedPasteOff);
    EXPECT_TRUE(lastOn == std::string::npos || (lastOff != std::string::npos && lastOff > lastOn))
        << "bracketed paste left on: " << Printable(output.substr(lastOn));
}

TEST_P(TorvaneCommandModes, CtrlLDrawsTheWholeScreenAgain)
{
    CPtySession session;
    start(session);
    waitForDialog(session);
    // Another program writes on the terminal, behind the dialog's back.
    char terminal[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(session.ChildPid()) + "/fd/0";
    ASSERT_GT(readlink(link.c_str(), terminal, sizeof terminal - 1), 0);
    const int other = open(terminal, O_WRONLY | O_NOCTTY);
    ASSERT_GE(other, 0);
    const std::string junk = "\x1b[5;5HSTRAY OUTPUT";
    ASSERT_EQ(write(other, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
    close(other);
    ASSERT_TRUE(session.WaitForText("STRAY OUTPUT")) << session.Screen().Dump();
    session.Type("\x0c");
    EXPECT_TRUE(session.WaitFor([](const CScreen& screen) {
        return !screen.Contains("STRAY") && screen.Contains(GetParam().Shown);
    })) << session.Screen().Dump();
    EXPECT_EQ(session.Screen().CursorVisible(), !GetParam().CursorHidden) << "the modes after the repaint";
    session.Type(GetParam().EndKeys);
    EXPECT_EQ(finish(session), 0);
}

TEST_P(TorvaneCommandModes, ATerminalTooSmallSaysSoAndOnlyEscActs)
{
    CPtySession session(CPtyOptions{6, 3});
    start(session);
    ASSERT_TRUE(session.WaitForText("!")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_EQ(session.Screen().TrimmedRow(0), "!") << session.Screen().Dump();
    // Keys that would choose, answer or close: none acts on what nobody sees.
    const std::string keys = GetParam().EndKeys + "y\r q";
    const unsigned long long before = session.ChildBytesRead();
    session.Type(keys);
    ASSERT_TRUE(session.WaitForChildBytesRead(before + keys.size()));
    session.Resize(10, 3);
    ASSERT_TRUE(session.WaitForText("too small")) << session.Screen().Dump();
    session.Resize(80, 24);
    ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("\x1b");
    EXPECT_EQ(finish(session), GetParam().StatusAfterEscape);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TorvaneCommandModes, ::testing::ValuesIn(modesCases), CaseName<CModesCase>);

TEST_F(TorvaneCommand, APastedLineFeedInInputIsASpaceAndRunsNothing)
{
    CPtySession session;
    startShell(session, torvaneCommand({"--output-fd", "3", "input", "? "}) + " 3>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("?")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    ASSERT_NE(session.Output().find(BracketedPasteOn), std::string::npos) << "pastes are marked";
    // What the terminal sends for a paste of "ls\nrm -rf x\n".
    session.Type("\x1b[200~ls\nrm -rf x\n\x1b[201~");
    ASSERT_TRUE(session.WaitForText("ls rm -rf x")) << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable("ls rm -rf x \n"));
}

} // namespace
} // namespace TorvaneTest
