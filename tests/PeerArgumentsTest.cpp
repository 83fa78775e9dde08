// The argument parsers of `torvane whiptail` and `torvane dialog`: what each
// command line gives, as a table, beside the differential suite that runs
// the same lines against the programs themselves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "cli/DialogArguments.h"
#include "cli/WhiptailArguments.h"

namespace Torvane {
namespace Command {
namespace {

// Cuts a table line into words at each space outside single quotes, so that 'Enable it?' stays one
// word. A quote only flips the state and is dropped, and a backslash has no special meaning. Two
// spaces in a row give an empty word between them.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char character : line) {
        if (character == '\'') {
            quoted = !quoted;
        } else if (character == ' ' && !quoted) {
            words.push_back(word);
            word.clear();
        } else {
            word += character;
        }
    }
    // The last word is stored whether or not it holds anything, so an empty line gives one empty
    // word, not an empty list. That is why the dialog table expects "got ''" for it.
    words.push_back(word);
    return words;
}

// A request in short: "BOX text HxW" for each box, then its entries, or the status and problem.
std::string summary(const CPeerRequest& request)
{
    if (!request.Valid) {
        return "error " + std::to_string(request.ErrorStatus) + ": " + request.Problem;
    }
    std::string shown;
    // Boxes and BoxOptions are read with the same index, so a valid request must hold one set of
    // options for each box.
    for (std::size_t i = 0; i < request.Boxes.size(); ++i) {
        const CPeerBox& box = request.Boxes[i];
        shown += (i > 0 ? " | " : "") + box.Option + " '" + box.Text + "' " + std::to_string(box.Height) + "x"
            + std::to_string(box.Width);
        if (!box.Init.empty()) {
            shown += " init '" + box.Init + "'";
        }
        // Parts that hold nothing are left out, so an entry shows as [a=Alpha], [a on] or [a=A
        // ?help a]. An entry that is off looks the same as one with no state at all. The list
        // height and a gauge's percentage are not in the summary, so no expectation here covers
        // them.
        for (const CPeerItem& item : box.Items) {
            shown += " [" + item.Tag + (item.Item.empty() ? "" : "=" + item.Item) + (item.On ? " on" : "")
                + (item.Help.empty() ? "" : " ?" + item.Help) + "]";
        }
        if (!request.BoxOptions[i].Title.empty()) {
            shown += " title '" + request.BoxOptions[i].Title + "'";
        }
    }
    return shown;
}

TEST(WhiptailArgumentsTest, CommandLines)
{
    // Problems with the box give status 255, and problems with an option give 1. A gauge's
    // percentage has to be there but may be x. With --noitem a checklist entry shrinks from three
    // words to two, while a menu entry still takes two.
    struct {
        const char* Line;
        const char* Expected;
    } const cases[] = {
        {"--msgbox Done 10 40", "--msgbox 'Done' 10x40"},
        {"--msgbox Done 10 40 1", "--msgbox 'Done' 10x40"},  // extra words are ignored
        {"--yesno 'Enable it?' --defaultno 20 60", "--yesno 'Enable it?' 20x60"},
        {"--title=T --msgbox m 0 0", "--msgbox 'm' 0x0 title 'T'"},
        {"--msgbox m 10 40 --title T", "--msgbox 'm' 10x40 title 'T'"},  // options after the box's words
        {"--inputbox Name 10 40 joe", "--inputbox 'Name' 10x40 init 'joe'"},
        {"--menu Pick 15 40 3 a Alpha b Beta", "--menu 'Pick' 15x40 [a=Alpha] [b=Beta]"},
        {"--checklist t 10 40 3 a A on b B OFF c C ON", "--checklist 't' 10x40 [a=A on] [b=B] [c=C on]"},
        {"--noitem --checklist t 10 40 3 a on b off", "--checklist 't' 10x40 [a on] [b]"},
        {"--noitem --menu t 10 40 3 a x b y", "--menu 't' 10x40 [a=x] [b=y]"},
        {"-- --msgbox 10 40", "error 255: no box given"},
        {"--msgbox -- 10 40", "error 255: --msgbox needs a text, a height and a width"},
        {"--msgbox hi 10", "error 255: --msgbox needs a text, a height and a width"},
        {"--msgbox hi 10x 40", "error 255: --msgbox: the height and the width must be numbers"},
        {"--menu t 10 40 3 a", "error 255: --menu: the entries must come in pairs"},
        {"--menu t 10 40 3", "error 255: --menu: the entries must come in pairs"},
        {"--gauge g 8 40", "error 255: --gauge needs a percentage"},
        {"--gauge g 8 40 x", "--gauge 'g' 8x40"},
        {"--yesno q 10 40 --msgbox m 10 40", "error 255: only one box at a time: --yesno and --msgbox"},
        {"--bogus --msgbox hi 10 40", "error 1: '--bogus': unknown option"},
        {"--msgbox hi 10 40 --title", "error 1: --title: missing argument"},
        {"--output-fd x --msgbox hi 10 40", "error 1: 'x': invalid numeric value"},
        {"--output-fd -3 --msgbox hi 10 40", "error 1: '-3': invalid numeric value"},
        {"", "error 255: no box given"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary(ParseWhiptailArguments(split(c.Line))), c.Expected) << c.Line;
    }
}

TEST(WhiptailArgumentsTest, OptionsAndFlags)
{
    // The joined literals make one line: each but the last ends in a space, which keeps its last
    // word apart from the first word of the next.
    const CPeerRequest request = ParseWhiptailArguments(split(
        "--fb --nocancel --notags --separate-output --topleft --clear --scrolltext --output-fd 3 "
        "--yes-button Y --no-button N --ok-button O --cancel-button C --backtitle B --default-item b "
        "--menu t 10 40 3 a A b B"));
    ASSERT_TRUE(request.Valid) << request.Problem;
    const CPeerOptions& options = request.BoxOptions.front();
    // One expectation covers seven flags, so a failure tells that some flag is off but not which.
    EXPECT_TRUE(options.FullButtons && options.NoCancel && options.NoTags && options.SeparateOutput
        && options.TopLeft && options.Clear && options.ScrollText);
    EXPECT_EQ(options.OutputDescriptor, 3);
    // Each label is a different letter, so joining them checks all four at once: if the first two
    // changed places, the result would be NYOC.
    EXPECT_EQ(options.YesLabel + options.NoLabel + options.OkLabel + options.CancelLabel, "YNOC");
    EXPECT_EQ(options.BackTitle, "B");
    EXPECT_EQ(options.DefaultItem, "b");
    EXPECT_TRUE(ParseWhiptailArguments({"-v"}).Version);
    EXPECT_TRUE(ParseWhiptailArguments({"--help"}).Help);
}

TEST(DialogArgumentsTest, CommandLines)
{
    // Every error in this table has status 255, also for an unknown option. Words are counted:
    // --msgbox takes exactly 3 here, so a fourth is an error where whiptail ignores it. Two boxes
    // in a row make a chain, with or without --and-widget, and each box keeps its own title.
    struct {
        const char* Line;
        const char* Expected;
    } const cases[] = {
        {"--msgbox Done 10 40", "--msgbox 'Done' 10x40"},
        {"--msgbox Done 10 40 1", "error 255: --msgbox takes at most 3 arguments, got 4"},
        {"--msgbox hi 10", "error 255: --msgbox needs 3 arguments, got 2"},
        {"--inputbox Name 10 40", "--inputbox 'Name' 10x40"},
        {"--inputbox Name 10 40 joe", "--inputbox 'Name' 10x40 init 'joe'"},
        {"--menu Pick 0 0 0 a Alpha b Beta", "--menu 'Pick' 0x0 [a=Alpha] [b=Beta]"},
        {"--menu Pick -1 -1 0 a Alpha", "--menu 'Pick' -1x-1 [a=Alpha]"},
        {"--menu t 10 40 3 a", "error 255: --menu: each entry takes 2 arguments"},
        {"--no-items --checklist t 10 40 3 a on b off", "--checklist 't' 10x40 [a on] [b]"},
        {"--item-help --menu t 10 40 3 a A 'help a'", "--menu 't' 10x40 [a=A ?help a]"},
        {"--title One --inputbox a 10 40 x --and-widget --title Two --msgbox b 0 0",
            "--inputbox 'a' 10x40 init 'x' title 'One' | --msgbox 'b' 0x0 title 'Two'"},
        {"--yesno q 10 40 --msgbox m 10 40", "--yesno 'q' 10x40 | --msgbox 'm' 10x40"},
        {"--pause Wait 10 40 5", "--pause 'Wait' 10x40"},
        {"--pause Wait 10 40", "error 255: --pause needs 4 arguments, got 3"},
        {"--tailboxbg f 12 40 --and-widget --msgbox m 0 0", "--tailboxbg 'f' 12x40 | --msgbox 'm' 0x0"},
        {"--tailboxbg f 12", "error 255: --tailboxbg needs 3 arguments, got 2"},
        {"--calendar c 0 0 1 1 2020", "--calendar 'c' 0x0"},
        {"--sleep 1 --msgbox m 0 0", "error 255: --sleep is an option of dialog's that torvane does not build yet"},
        {"--keep-window --msgbox m 0 0", "--msgbox 'm' 0x0"},
        {"--bogus --msgbox m 0 0", "error 255: unknown option '--bogus'"},
        {"hello", "error 255: expected a box option, got 'hello'"},
        {"--title", "error 255: --title needs a value"},
        {"--begin 2 x --msgbox m 0 0", "error 255: --begin: 'x' is not a number"},
        {"", "error 255: expected a box option, got ''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary(ParseDialogArguments(split(c.Line))), c.Expected) << c.Line;
    }
}

TEST(DialogArgumentsTest, OutputAndCommonOptions)
{
    // Descriptor 2 is the default, and of --stdout and --stderr the later one counts: the third
    // line gives 2 because --stderr comes last.
    struct {
        const char* Line;
        int Descriptor;
    } const outputs[] = {{"--msgbox m 0 0", 2}, {"--stdout --msgbox m 0 0", 1}, {"--stdout --stderr --msgbox m 0 0", 2},
        {"--output-fd 5 --msgbox m 0 0", 5}};
    for (const auto& output : outputs) {
        const CPeerRequest request = ParseDialogArguments(split(output.Line));
        ASSERT_TRUE(request.Valid) << output.Line << ": " << request.Problem;
        // The descriptor is read from the options of the whole request, while the checks below
        // read those of the first box.
        EXPECT_EQ(request.Options.OutputDescriptor, output.Descriptor) << output.Line;
    }
    const CPeerRequest request = ParseDialogArguments(split(
        "--extra-button --extra-label E --help-button --help-label H --default-button extra --single-quoted "
        "--insecure --max-input 8 --timeout 9 --begin 2 3 --cr-wrap --no-collapse --trim --colors --ascii-lines "
        "--yesno q 0 0"));
    ASSERT_TRUE(request.Valid) << request.Problem;
    const CPeerOptions& options = request.BoxOptions.front();
    EXPECT_TRUE(options.ExtraButton && options.HelpButton && options.SingleQuoted && options.Insecure
        && options.CrWrap && options.NoCollapse && options.Trim && options.Colors && options.AsciiLines);
    EXPECT_EQ(options.ExtraLabel + options.HelpLabel + options.DefaultButton, "EHextra");
    EXPECT_EQ(options.MaxInput, 8);
    EXPECT_EQ(options.TimeoutSeconds, 9);
    EXPECT_EQ(options.BeginRow, 2);
    EXPECT_EQ(options.BeginColumn, 3);
    EXPECT_TRUE(ParseDialogArguments({"--print-version"}).PrintVersion);
}

} // namespace
} // namespace Command
} // namespace Torvane

namespace Torvane {
namespace Command {
namespace {

// The front ends reached through the command's own word, not a link: the
// statuses of a few command lines that need no terminal.
TEST(PeerCommandWordTest, ReachedAsSubcommands)
{
    // The two front ends answer the same mistake with different statuses: an unknown option gives
    // 1 from whiptail and 255 from dialog.
    struct {
        const char* Words;
        int Status;
    } const cases[] = {
        {"whiptail --version", 0},
        {"whiptail --help", 0},
        {"whiptail --bogus --msgbox m 10 40", 1},
        {"whiptail --msgbox m 10", 255},
        {"dialog --help", 0},
        {"dialog --bogus --msgbox m 0 0", 255},
        {"dialog --tailboxbg /nonexistent/log 0 0", 255},
    };
    for (const auto& c : cases) {
        // The path is quoted in case it holds spaces, while Words is left bare so that the shell
        // splits it. Input from /dev/null keeps a command from waiting for typed keys, and its
        // output is thrown away because only the status counts.
        const std::string line = std::string("'") + TORVANE_COMMAND_PATH + "' " + c.Words + " >/dev/null 2>&1 </dev/null";
        const int status = std::system(line.c_str());
        // std::system returns a wait status, not an exit status, so 255 has to be taken out with
        // WEXITSTATUS, which has a meaning only after a normal exit. A result of -1, when no child
        // could be made, fails here too.
        ASSERT_TRUE(WIFEXITED(status)) << c.Words;
        EXPECT_EQ(WEXITSTATUS(status), c.Status) << c.Words;
    }
}

} // namespace
} // namespace Command
} // namespace Torvane
