// The shell completions of torvane in real interactive shells on a pty: bash
// with bash-completion loaded, and zsh with compinit. Keys are typed as a user
// types them, and the command line is read back from the screen through
// libvterm. tests/manual/check-manual.py checks the full sets of commands and
// options that the bash completion offers; here each shell completes the
// cases a user meets first.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "PtySession.h"

namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;

const std::string Torvane = TORVANE_COMMAND_PATH;
const std::string CompletionDirectory = TORVANE_COMPLETION_DIR;
const std::string BashCompletionLibrary = TORVANE_BASH_COMPLETION_LIBRARY;
const std::string Prompt = "torvane-test> ";
const std::string SampleFile = "fruit.items";
const std::string KillLine = "\x15";  // Ctrl-U: both shells empty the line

std::string withoutTrailingSpaces(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string directoryOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// The commands that `torvane --help` lists in its "Commands:" section.
std::vector<std::string> listedCommands()
{
    std::vector<std::string> commands;
    FILE* help = popen((Torvane + " --help").c_str(), "r");
    if (help == nullptr) {
        return commands;
    }
    char line[512];
    bool inCommands = false;
    while (std::fgets(line, sizeof line, help) != nullptr) {
        const std::string text(line);
        if (text == "Commands:\n") {
            inCommands = true;
        } else if (text == "\n") {
            inCommands = false;
        } else if (inCommands && text.compare(0, 2, "  ") == 0) {
            const std::size_t start = text.find_first_not_of(' ');
            commands.push_back(text.substr(start, text.find(' ', start) - start));
        }
    }
    pclose(help);
    return commands;
}

enum class TShell { Bash, Zsh };

std::string shellName(TShell shell)
{
    return shell == TShell::Bash ? "Bash" : "Zsh";
}

// For GoogleTest's test names and messages.
void PrintTo(TShell shell, std::ostream* out)
{
    *out << shellName(shell);
}

std::string PrintShell(const ::testing::TestParamInfo<TShell>& info)
{
    return shellName(info.param);
}

// An interactive shell with the completion loaded, started in a folder that
// holds one file, with the built torvane first on PATH.
class ShellCompletion : public ::testing::TestWithParam<TShell> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/torvane-completion-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        std::ofstream(directory + "/" + SampleFile) << "1\tApple\n";
        const std::string path = "PATH=" + directoryOf(Torvane) + ":" + getenv("PATH");
        if (GetParam() == TShell::Bash) {
            std::ofstream(directory + "/bashrc") << "source " << BashCompletionLibrary << "\n"
                                                 << "source " << CompletionDirectory << "/torvane.bash\n"
                                                 << "cd " << directory << "\n"
                                                 << "PS1='" << Prompt << "'\n";
            session.StartProgram({"/bin/bash", "--noprofile", "--rcfile", directory + "/bashrc", "-i"},
                {path, "HOME=" + directory, "INPUTRC=/dev/null"});
        } else {
            std::ofstream(directory + "/.zshrc") << "fpath=(" << CompletionDirectory << " $fpath)\n"
                                                 << "autoload -U compinit && compinit -u -D\n"
                                                 << "unsetopt prompt_sp\n"
                                                 << "cd " << directory << "\n"
                                                 << "PS1='" << Prompt << "'\n";
            // -d: no system-wide start-up files, only the one above.
            session.StartProgram({"/bin/zsh", "-d", "-i"}, {path, "HOME=" + directory, "ZDOTDIR=" + directory});
        }
        ASSERT_TRUE(waitForLine("")) << session.Screen().Dump();
    }

    void TearDown() override
    {
        session.Type(KillLine + "exit\r");
        EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
        EXPECT_EQ(std::system(("rm -rf '" + directory + "'").c_str()), 0);
    }

    // Waits until the cursor's row shows the prompt and then `typed` (trailing spaces aside).
    bool waitForLine(const std::string& typed)
    {
        const std::string expected = withoutTrailingSpaces(Prompt + typed);
        return session.WaitFor(
            [&](const CScreen& screen) { return screen.TrimmedRow(screen.Cursor().Row) == expected; });
    }

    // Types `line` and a Tab, and waits for the completed line; the line is then emptied.
    void expectCompletion(const std::string& line, const std::string& completed)
    {
        session.Type(line + "\t");
        EXPECT_TRUE(waitForLine(completed)) << "'" << line << "' should complete to '" << completed << "'\n"
                                            << session.Screen().Dump();
        session.Type(KillLine);
        ASSERT_TRUE(waitForLine("")) << session.Screen().Dump();
    }

    std::string directory;
    CPtySession session{CPtyOptions{100, 30}};
};

TEST_P(ShellCompletion, CompletesTheCommand)
{
    expectCompletion("torvane men", "torvane menu");  // "m" is also message
    expectCompletion("torvane mes", "torvane message");
    expectCompletion("torvane --output-fd 3 v", "torvane --output-fd 3 view");
}

TEST_P(ShellCompletion, CompletesACommandsOption)
{
    expectCompletion("torvane view --ca", "torvane view --caption");
    expectCompletion("torvane view --ch", "torvane view --chop");
    expectCompletion("torvane menu --i", "torvane menu --items");
    expectCompletion("torvane form --pa", "torvane form --password-field");
}

TEST_P(ShellCompletion, CompletesTheProgramsOptionsAfterTheCommand)
{
    expectCompletion("torvane menu --stdo", "torvane menu --stdout");
    expectCompletion("torvane input --output-f", "torvane input --output-fd");
}

TEST_P(ShellCompletion, CompletesNoOptionAfterTheFirstOperand)
{
    // Options end at the first KEY: "--" here begins a text.
    expectCompletion("torvane menu --caption T 1 --capt", "torvane menu --caption T 1 --capt");
}

TEST_P(ShellCompletion, CompletesFileArguments)
{
    expectCompletion("torvane view fr", "torvane view " + SampleFile);
    expectCompletion("torvane menu --items fr", "torvane menu --items " + SampleFile);
}

TEST_P(ShellCompletion, CompletesNoFileWhereTheArgumentIsText)
{
    expectCompletion("torvane menu --caption fr", "torvane menu --caption fr");
}

TEST_P(ShellCompletion, ListsEveryCommandTheHelpLists)
{
    const std::vector<std::string> commands = listedCommands();
    ASSERT_FALSE(commands.empty());
    // bash lists the candidates on a second Tab, zsh on the first.
    session.Type(GetParam() == TShell::Bash ? "torvane \t\t" : "torvane \t");
    const bool listed = session.WaitFor([&](const CScreen& screen) {
        for (const std::string& command : commands) {
            if (!screen.Contains(command + " ")) {
                return false;
            }
        }
        return true;
    });
    EXPECT_TRUE(listed) << session.Screen().Dump();
    session.Type(KillLine);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellCompletion, ::testing::Values(TShell::Bash, TShell::Zsh), PrintShell);

} // namespace
