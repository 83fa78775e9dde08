// The command line of `torvane`: what it accepts and the one-line problems.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace {

using Torvane::Command::CParsedArguments;
using Torvane::Command::ParseArguments;
using Torvane::Command::TAnswer;
using Torvane::Command::TInputEcho;
using Torvane::Command::TSubcommand;

// Pins down how ParseArguments turns a list of words, without the program's own name, into a
// CParsedArguments. A refused line leaves IsValid false and a one-line Problem; the table of
// CUsageErrorCase runs through one parameterised test that compares that line whole. The separate
// tests below cover mainly accepted lines and read the fields of Arguments: defaults, units, which
// of two repeated options counts, and where options stop and operands begin. The tests share no
// state, since each one parses its own list.
struct CUsageErrorCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Problem;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CUsageErrorCase. Without it a failing case would be shown as a dump of the struct's bytes
// instead of its name.
void PrintTo(const CUsageErrorCase& example, std::ostream* os)
{
    *os << example.Name;
}

// Adds nothing to the base class; its name ties the TEST_P body to the table instantiated below,
// so all three must use the same one.
class UsageErrorTable : public ::testing::TestWithParam<CUsageErrorCase> {};

TEST_P(UsageErrorTable, IsOneLineNamingTheProblemAndTheHelp)
{
    const CParsedArguments parsed = ParseArguments(GetParam().Arguments);
    // Both checks are non-fatal, so when a line is wrongly accepted the report also shows what
    // Problem held.
    EXPECT_FALSE(parsed.IsValid);
    // The whole line is compared, prefix and help hint included, so any change to the parser's
    // wording has to be made in the table too.
    EXPECT_EQ(parsed.Problem, GetParam().Problem);
}

// The prefix and the help hint name the command once it has been read, even for a program option:
// "--output-fd=-1" after "menu" is reported as "torvane menu:". Control characters from an
// argument appear in caret form, so a line feed becomes ^J and the problem stays on one line. A
// suggestion depends on the name's length: "--pasword-stras" is two edits from "--password-stars"
// and gets one, while "--rdaoi" is two swaps from "--radio" and gets none. Options of another
// command are not suggested. Each Name must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(Cases, UsageErrorTable,
    ::testing::Values(
        CUsageErrorCase{"NoCommand", {}, "torvane: no command given (see 'torvane --help')"},
        CUsageErrorCase{"UnknownCommand", {"frob"}, "torvane: unknown command 'frob' (see 'torvane --help')"},
        CUsageErrorCase{"UnknownProgramOption", {"--frob"}, "torvane: unknown option '--frob' (see 'torvane --help')"},
        CUsageErrorCase{"OutputFdNotANumber", {"--output-fd", "x", "menu"},
            "torvane: --output-fd needs a descriptor number, not 'x' (see 'torvane --help')"},
        CUsageErrorCase{"OutputFdNegative", {"menu", "--output-fd=-1", "1", "a"},
            "torvane menu: --output-fd needs a descriptor number, not '-1' (see 'torvane menu --help')"},
        CUsageErrorCase{"OutputFdWithoutValue", {"--output-fd"},
            "torvane: option --output-fd needs a value (see 'torvane --help')"},
        CUsageErrorCase{"MenuWithoutEntries", {"menu"},
            "torvane menu: no entries: give KEY TEXT pairs or --items FILE (see 'torvane menu --help')"},
        CUsageErrorCase{"MenuKeyWithoutText", {"menu", "1", "Apple", "2"},
            "torvane menu: key '2' has no TEXT (see 'torvane menu --help')"},
        CUsageErrorCase{"MenuOptionWithoutValue", {"menu", "--caption"},
            "torvane menu: option --caption needs a value (see 'torvane menu --help')"},
        CUsageErrorCase{"MenuUnknownOption", {"menu", "--bogus", "1", "a"},
            "torvane menu: unknown option '--bogus' (see 'torvane menu --help')"},
        CUsageErrorCase{"MenuEmptyItemsName", {"menu", "--items="},
            "torvane menu: --items needs a file name (see 'torvane menu --help')"},
        CUsageErrorCase{"FollowNameOfStandardInput", {"view", "--follow-name", "-"},
            "torvane view: --follow-name follows one file by its name: give that FILE alone (see 'torvane view "
            "--help')"},
        CUsageErrorCase{"StandardInputAmongFiles", {"view", "a", "-"},
            "torvane view: '-' (standard input) is shown alone, not among other files (see 'torvane view --help')"},
        CUsageErrorCase{"OptionOfAnotherCommand", {"view", "--max", "3"},
            "torvane view: unknown option '--max' (see 'torvane view --help')"},
        CUsageErrorCase{"InputWithoutPrompt", {"input"},
            "torvane input: needs one PROMPT, got 0 arguments (see 'torvane input --help')"},
        CUsageErrorCase{"InputMaxZero", {"input", "--max", "0", "p"},
            "torvane input: --max needs a number of characters from 1 to 1048576, not '0' (see 'torvane input --help')"},
        CUsageErrorCase{"InputMaxTooLarge", {"input", "--max=99999999999999", "p"},
            "torvane input: --max needs a number of characters from 1 to 1048576, not '99999999999999' (see 'torvane input --help')"},
        CUsageErrorCase{"PauseTwoTexts", {"pause", "a", "b"},
            "torvane pause: needs one TEXT, got 2 arguments (see 'torvane pause --help')"},
        CUsageErrorCase{"DemoWithArgument", {"demo", "x"},
            "torvane demo: takes no arguments (see 'torvane demo --help')"},
        CUsageErrorCase{"StdoutWithValue", {"--stdout=yes", "pause", "x"},
            "torvane: option --stdout takes no value (see 'torvane --help')"},
        CUsageErrorCase{"NoAlternateScreenWithValue", {"pause", "--no-alternate-screen=1", "x"},
            "torvane pause: option --no-alternate-screen takes no value (see 'torvane pause --help')"},
        CUsageErrorCase{"EscapeInArgumentShownInert", {"menu", "--\x1b[2J"},
            "torvane menu: unknown option '--^[[2J' (see 'torvane menu --help')"},
        CUsageErrorCase{"LineEndsInArgumentKeptOnOneLine", {"frob\rnice\nline"},
            "torvane: unknown command 'frob^Mnice^Jline' (see 'torvane --help')"},
        CUsageErrorCase{"TimeoutNotANumber", {"menu", "--timeout", "soon", "1", "a"},
            "torvane menu: --timeout needs a number of seconds from 0 to 1000000, with at most three decimals, not "
            "'soon' (see 'torvane menu --help')"},
        CUsageErrorCase{"TimeoutWithFourDecimals", {"yesno", "--timeout=0.0001", "Q"},
            "torvane yesno: --timeout needs a number of seconds from 0 to 1000000, with at most three decimals, not "
            "'0.0001' (see 'torvane yesno --help')"},
        CUsageErrorCase{"TimeoutPastTheLongest", {"pause", "--timeout", "1000000.5", "x"},
            "torvane pause: --timeout needs a number of seconds from 0 to 1000000, with at most three decimals, not "
            "'1000000.5' (see 'torvane pause --help')"},
        CUsageErrorCase{"TimeoutNegative", {"checklist", "--timeout", "-1", "a", "A"},
            "torvane checklist: --timeout needs a number of seconds from 0 to 1000000, with at most three decimals, not "
            "'-1' (see 'torvane checklist --help')"},
        CUsageErrorCase{"TimeoutOfACommandWithout", {"gauge", "--timeout", "5", "p"},
            "torvane gauge: unknown option '--timeout' (see 'torvane gauge --help')"},
        CUsageErrorCase{"HistoryWithAPassword", {"input", "--history", "h", "--password", "p"},
            "torvane input: --history would keep a password in a file: leave it out with --password and "
            "--password-stars (see 'torvane input --help')"},
        CUsageErrorCase{"HistorySizeZero", {"input", "--history-size", "0", "p"},
            "torvane input: --history-size needs a number of lines from 1 to 1000000, not '0' (see 'torvane input "
            "--help')"},
        CUsageErrorCase{"HistoryWithoutAName", {"input", "--history=", "p"},
            "torvane input: --history needs a file name (see 'torvane input --help')"},
        CUsageErrorCase{"YesNoDefaultNeitherYesNorNo", {"yesno", "--default", "maybe", "Q"},
            "torvane yesno: --default needs yes or no, not 'maybe' (see 'torvane yesno --help')"},
        CUsageErrorCase{"YesNoWithoutText", {"yesno"},
            "torvane yesno: needs one TEXT, got 0 arguments (see 'torvane yesno --help')"},
        CUsageErrorCase{"GaugeTwoTexts", {"gauge", "a", "b"},
            "torvane gauge: needs one TEXT, got 2 arguments (see 'torvane gauge --help')"},
        CUsageErrorCase{"ChecklistWithoutEntries", {"checklist", "--radio"},
            "torvane checklist: no entries: give KEY TEXT pairs or --items FILE (see 'torvane checklist --help')"},
        CUsageErrorCase{"ChecklistKeyWithoutText", {"checklist", "a", "Apple", "b"},
            "torvane checklist: key 'b' has no TEXT (see 'torvane checklist --help')"},
        CUsageErrorCase{"FlagWithAValue", {"checklist", "--radio=yes", "a", "A"},
            "torvane checklist: option --radio takes no value (see 'torvane checklist --help')"},
        CUsageErrorCase{"PasswordOfAnotherCommand", {"menu", "--password", "1", "a"},
            "torvane menu: unknown option '--password' (see 'torvane menu --help')"},
        CUsageErrorCase{"SpoolMaxWithAFraction", {"view", "--spool-max", "1.5G", "-"},
            "torvane view: --spool-max needs a size in bytes, with K, M, G or T for KiB, MiB, GiB or TiB (0 for no "
            "limit), not '1.5G' (see 'torvane view --help')"},
        CUsageErrorCase{"SpoolMaxWithTwoLetters", {"view", "--spool-max=1KB", "-"},
            "torvane view: --spool-max needs a size in bytes, with K, M, G or T for KiB, MiB, GiB or TiB (0 for no "
            "limit), not '1KB' (see 'torvane view --help')"},
        CUsageErrorCase{"SpoolMaxOnlyAUnit", {"view", "--spool-max", "G", "-"},
            "torvane view: --spool-max needs a size in bytes, with K, M, G or T for KiB, MiB, GiB or TiB (0 for no "
            "limit), not 'G' (see 'torvane view --help')"},
        CUsageErrorCase{"SpoolMaxPastTheLargest", {"view", "--spool-max", "1048577T", "-"},
            "torvane view: --spool-max needs a size in bytes, with K, M, G or T for KiB, MiB, GiB or TiB (0 for no "
            "limit), not '1048577T' (see 'torvane view --help')"},
        CUsageErrorCase{"SpoolMaxOfAnotherCommand", {"menu", "--spool-max", "1G", "1", "a"},
            "torvane menu: unknown option '--spool-max' (see 'torvane menu --help')"},
        // The nearest known option as a hint: a swap, a letter left out, added or changed.
        CUsageErrorCase{"HintForASwap", {"menu", "--titel", "T", "1", "a"},
            "torvane menu: unknown option '--titel'; did you mean '--title'? (see 'torvane menu --help')"},
        CUsageErrorCase{"HintForALetterLeftOut", {"view", "--folow", "f"},
            "torvane view: unknown option '--folow'; did you mean '--follow'? (see 'torvane view --help')"},
        CUsageErrorCase{"HintForTwoEditsOfALongName", {"input", "--pasword-stras", "p"},
            "torvane input: unknown option '--pasword-stras'; did you mean '--password-stars'? (see 'torvane input "
            "--help')"},
        CUsageErrorCase{"HintForAProgramOption", {"--stdot", "menu", "1", "a"},
            "torvane: unknown option '--stdot'; did you mean '--stdout'? (see 'torvane --help')"},
        CUsageErrorCase{"HintForAProgramOptionAmongACommands", {"yesno", "--stdot", "Q"},
            "torvane yesno: unknown option '--stdot'; did you mean '--stdout'? (see 'torvane yesno --help')"},
        CUsageErrorCase{"NoHintForTwoEditsOfAShortName", {"checklist", "--rdaoi", "1", "a"},
            "torvane checklist: unknown option '--rdaoi' (see 'torvane checklist --help')"},
        CUsageErrorCase{"NoHintForAnOptionOfAnotherCommand", {"pause", "--caption", "x", "T"},
            "torvane pause: unknown option '--caption' (see 'torvane pause --help')"}),
    [](const ::testing::TestParamInfo<CUsageErrorCase>& info) { return std::string(info.param.Name); });

TEST(Arguments, MenuWithEveryOption)
{
    // Mixes both ways of giving a value, "--caption Fruit" and "--default=2", and puts a program
    // option before the command. A file of items and KEY TEXT pairs may be given together; neither
    // replaces the other.
    const CParsedArguments parsed = ParseArguments(
        {"--output-fd", "3", "menu", "--caption", "Fruit", "--default=2", "--items", "list.txt", "1", "Apple", "2", "Pear"});
    // A fatal check, as the fields below mean little after a refused line; on failure it prints
    // the parser's own problem.
    ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
    const auto& arguments = parsed.Arguments;
    EXPECT_EQ(arguments.Subcommand, TSubcommand::Menu);
    EXPECT_EQ(arguments.OutputDescriptor, 3);
    EXPECT_EQ(arguments.Caption, "Fruit");
    EXPECT_EQ(arguments.DefaultKey, "2");
    EXPECT_EQ(arguments.ItemsPath, "list.txt");
    // Must stay fatal: indexing element 1 of a shorter vector below would be undefined behaviour.
    ASSERT_EQ(arguments.KeyTextPairs.size(), 2u);
    EXPECT_EQ(arguments.KeyTextPairs[1].first, "2");
    EXPECT_EQ(arguments.KeyTextPairs[1].second, "Pear");
}

TEST(Arguments, TitleIsAnotherNameForCaption)
{
    // The trailing "1", "a" suits all three commands: it is one KEY TEXT pair for menu and
    // checklist, and two file names for view. The trace names the command, since the loop would
    // otherwise hide which one failed.
    for (const char* command : {"menu", "checklist", "view"}) {
        SCOPED_TRACE(command);
        const CParsedArguments parsed = ParseArguments({command, "--caption", "first", "--title=Second", "1", "a"});
        ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
        // Both spellings write the same field, so "--title=Second" replaces "first" even though
        // the two options have different names.
        EXPECT_EQ(parsed.Arguments.Caption, "Second") << "the last one given counts";
    }
}

TEST(Arguments, ViewTakesSeveralFiles)
{
    const CParsedArguments parsed = ParseArguments({"view", "a", "b", "c"});
    ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
    EXPECT_EQ(parsed.Arguments.ViewPaths, (std::vector<std::string>{"a", "b", "c"}));
    // ViewPath repeats the first of ViewPaths, so code that reads only ViewPath sees "a" here and
    // not the other two files.
    EXPECT_EQ(parsed.Arguments.ViewPath, "a");
}

TEST(Arguments, YesNoLabelsAndThePausePrompt)
{
    // The labels are free text stored as given, and "Q" remains as the one operand that yesno
    // needs.
    const CParsedArguments asked = ParseArguments({"yesno", "--yes-label", "Delete", "--no-label=Keep", "Q"});
    ASSERT_TRUE(asked.IsValid) << asked.Problem;
    EXPECT_EQ(asked.Arguments.YesLabel, "Delete");
    EXPECT_EQ(asked.Arguments.NoLabel, "Keep");
    const CParsedArguments paused = ParseArguments({"pause", "--prompt", "Enter to go on", "Done"});
    ASSERT_TRUE(paused.IsValid) << paused.Problem;
    EXPECT_EQ(paused.Arguments.Prompt, "Enter to go on");
    // The value of --prompt is taken by the option, so only "Done" counts as the TEXT operand; a
    // second operand would be refused.
    EXPECT_EQ(paused.Arguments.Text, "Done");
}

TEST(Arguments, DoubleDashEndsOptions)
{
    // The "--" itself is consumed and does not count as a key. The two words after it form one
    // pair, so "--caption" is the text of key "-k" and not an option that lacks its value.
    const CParsedArguments parsed = ParseArguments({"menu", "--", "-k", "--caption"});
    ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
    ASSERT_EQ(parsed.Arguments.KeyTextPairs.size(), 1u);
    EXPECT_EQ(parsed.Arguments.KeyTextPairs[0].first, "-k");
    EXPECT_EQ(parsed.Arguments.KeyTextPairs[0].second, "--caption");
    // The caption stays empty, which shows that the word was not also read as an option.
    EXPECT_EQ(parsed.Arguments.Caption, "");
}

TEST(Arguments, OptionsEndAtTheFirstOperand)
{
    // A menu built from data: keys and texts that look like options.
    const CParsedArguments menu = ParseArguments({"menu", "--caption", "C", "a", "--all files", "b", "--stdout"});
    // Here "a" is the first operand, so --caption before it is an option and everything after it
    // is data. The five words from there on would be refused if "--all files" were looked up as an
    // option; instead the four operands make two pairs.
    ASSERT_TRUE(menu.IsValid) << menu.Problem;
    ASSERT_EQ(menu.Arguments.KeyTextPairs.size(), 2u);
    EXPECT_EQ(menu.Arguments.KeyTextPairs[0].second, "--all files");
    EXPECT_EQ(menu.Arguments.KeyTextPairs[1].second, "--stdout");
    EXPECT_EQ(menu.Arguments.Caption, "C");
    // 2 is the default descriptor; had "--stdout" been read as an option, this would be 1.
    EXPECT_EQ(menu.Arguments.OutputDescriptor, 2) << "an operand, not the program's option";

    const CParsedArguments view = ParseArguments({"view", "-", "--follow"});
    // The "-" already ends the options, so "--follow" becomes a second file name, and view refuses
    // standard input among other files.
    EXPECT_FALSE(view.IsValid) << "one FILE, then a second operand";
    // Arguments can be read after a refused line as well, and Follow still has its default there.
    EXPECT_FALSE(ParseArguments({"view", "-", "--follow"}).Arguments.Follow);
}

TEST(Arguments, SpoolMaxIsASizeInBytesOrBinaryUnits)
{
    // Units are powers of 1024 and the letter may be in either case: "64K" and "64k" both give
    // 65536. The last entry is the largest size accepted, 2^20 times 2^40, or 2^60; the error
    // table refuses "1048577T", one unit more. The LL suffix matters for the larger shifts, which
    // would overflow an int.
    const std::vector<std::pair<std::string, long long>> sizes = {{"0", 0}, {"4096", 4096}, {"64K", 64 << 10},
        {"64k", 64 << 10}, {"512M", 512LL << 20}, {"1G", 1LL << 30}, {"2t", 2LL << 40}, {"1048576T", 1LL << 60}};
    for (const auto& size : sizes) {
        const CParsedArguments parsed = ParseArguments({"view", "--spool-max", size.first, "-"});
        // Fatal, so the first size that is refused ends the loop; the size is printed because the
        // loop has no trace.
        ASSERT_TRUE(parsed.IsValid) << size.first << ": " << parsed.Problem;
        EXPECT_EQ(parsed.Arguments.SpoolMaxBytes, size.second) << size.first;
    }
    // -1 marks an option that was not given. It has to differ from 0, which is a valid value and
    // asks for no limit.
    EXPECT_EQ(ParseArguments({"view", "-"}).Arguments.SpoolMaxBytes, -1) << "the spool's own default";
}

TEST(Arguments, ResultsGoToStandardErrorUnlessToldOtherwise)
{
    // With no option the results go to descriptor 2, and a number given after the command replaces
    // that default.
    EXPECT_EQ(ParseArguments({"pause", "x"}).Arguments.OutputDescriptor, 2);
    EXPECT_EQ(ParseArguments({"input", "--output-fd=5", "p"}).Arguments.OutputDescriptor, 5);
}

TEST(Arguments, StdoutIsOutputDescriptorOneAndTheLastChoiceCounts)
{
    EXPECT_EQ(ParseArguments({"--stdout", "pause", "x"}).Arguments.OutputDescriptor, 1);
    EXPECT_EQ(ParseArguments({"menu", "--stdout", "1", "a"}).Arguments.OutputDescriptor, 1);
    // The options before and after the command set one field in the order read: --stdout sets 1,
    // then --output-fd sets 4. The next line reverses them, so 4 is replaced by 1.
    EXPECT_EQ(ParseArguments({"--stdout", "menu", "--output-fd", "4", "1", "a"}).Arguments.OutputDescriptor, 4);
    EXPECT_EQ(ParseArguments({"--output-fd=4", "input", "--stdout", "p"}).Arguments.OutputDescriptor, 1);
}

TEST(Arguments, NoAlternateScreenBeforeOrAfterTheCommand)
{
    EXPECT_FALSE(ParseArguments({"pause", "x"}).Arguments.NoAlternateScreen);
    // The same flag is accepted on either side of the command, and off is the default.
    EXPECT_TRUE(ParseArguments({"--no-alternate-screen", "pause", "x"}).Arguments.NoAlternateScreen);
    const CParsedArguments inMenu = ParseArguments({"menu", "--no-alternate-screen", "1", "a"});
    ASSERT_TRUE(inMenu.IsValid) << inMenu.Problem;
    EXPECT_TRUE(inMenu.Arguments.NoAlternateScreen);
    // The flag takes no value, so it must not swallow the "1" after it. One complete pair shows
    // that both words were left as operands.
    ASSERT_EQ(inMenu.Arguments.KeyTextPairs.size(), 1u);
}

TEST(Arguments, DashAloneIsStandardInputForView)
{
    // A lone "-" counts as an operand and not as an option with an empty name. It is stored
    // unchanged, so the code that opens the path has to recognise it.
    const CParsedArguments parsed = ParseArguments({"view", "--caption", "Log", "-"});
    ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
    EXPECT_EQ(parsed.Arguments.ViewPath, "-");
}

TEST(Arguments, InputTakesItsLimit)
{
    const CParsedArguments parsed = ParseArguments({"input", "--max=10", "Name: "});
    ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
    // The limit is stored as a number; the error table shows the accepted range, 1 to 1048576,
    // with 0 refused.
    EXPECT_EQ(parsed.Arguments.MaxCharacters, 10);
    // The trailing space belongs to the prompt and is kept, so operands are not trimmed.
    EXPECT_EQ(parsed.Arguments.Text, "Name: ");
}

TEST(Arguments, ChecklistWithEveryOption)
{
    // Gives --on twice, once in each form, with --radio between them. Every word after "2.5" is an
    // operand and is paired up in order.
    const CParsedArguments parsed = ParseArguments({"checklist", "--caption", "Toppings", "--on", "c", "--radio",
        "--on=p", "--items", "-", "--timeout", "2.5", "c", "Cheese", "p", "Peppers"});
    ASSERT_TRUE(parsed.IsValid) << parsed.Problem;
    const auto& arguments = parsed.Arguments;
    EXPECT_EQ(arguments.Subcommand, TSubcommand::Checklist);
    EXPECT_EQ(arguments.Caption, "Toppings");
    // Unlike --caption, where the last one counts, --on collects its keys in the order given. The
    // parser accepts two of them together with --radio, so code that reads OnKeys must be ready
    // for more than one key in that mode.
    EXPECT_EQ(arguments.OnKeys, (std::vector<std::string>{"c", "p"}));
    EXPECT_TRUE(arguments.Radio);
    EXPECT_EQ(arguments.ItemsPath, "-");
    // Seconds are kept as whole milliseconds, so "2.5" becomes 2500.
    EXPECT_EQ(arguments.TimeoutMilliseconds, 2500);
    ASSERT_EQ(arguments.KeyTextPairs.size(), 2u);
    EXPECT_EQ(arguments.KeyTextPairs[1].first, "p");
}

TEST(Arguments, TimeoutInSecondsWithUpToThreeDecimals)
{
    // The fraction is filled up to three digits: "0.5" counts as 500 and "1.25" as 1250. Leading
    // zeros do not make a number octal, so "007" is seven seconds. The longest timeout, 1000000
    // seconds, is 1000000000 milliseconds and still fits a 32-bit int; the error table refuses
    // anything beyond it.
    const std::vector<std::pair<std::string, int>> cases = {
        {"2", 2000}, {"0.5", 500}, {"1.25", 1250}, {"0.001", 1}, {"007", 7000}, {"1000000", 1000000000}};
    for (const auto& example : cases) {
        const CParsedArguments parsed = ParseArguments({"pause", "--timeout", example.first, "x"});
        ASSERT_TRUE(parsed.IsValid) << example.first << ": " << parsed.Problem;
        EXPECT_EQ(parsed.Arguments.TimeoutMilliseconds, example.second) << example.first;
    }
    EXPECT_EQ(ParseArguments({"pause", "x"}).Arguments.TimeoutMilliseconds, -1) << "no timeout unless asked";
    // A timeout of zero is stored as -1, the same value as no option at all, so readers of the
    // field have one value to test and never see 0 from here. "0.000" on the next line gives the
    // same result, so the number is compared and not its spelling.
    EXPECT_EQ(ParseArguments({"pause", "--timeout", "0", "x"}).Arguments.TimeoutMilliseconds, -1) << "0 is none";
    EXPECT_EQ(ParseArguments({"pause", "--timeout", "0.000", "x"}).Arguments.TimeoutMilliseconds, -1);
}

TEST(Arguments, DefaultMeansTheEntryTheAnswerOrTheText)
{
    // One option name fills a different field for each command: a key for menu, an answer for
    // yesno and a text for input. The first "2" is the option's value and the second is the key of
    // the only entry.
    EXPECT_EQ(ParseArguments({"menu", "--default", "2", "2", "b"}).Arguments.DefaultKey, "2");
    EXPECT_EQ(ParseArguments({"yesno", "--default", "yes", "Q"}).Arguments.DefaultAnswer, TAnswer::Yes);
    EXPECT_EQ(ParseArguments({"yesno", "--default=no", "Q"}).Arguments.DefaultAnswer, TAnswer::No);
    // None keeps a question without a default apart from one whose default is no.
    EXPECT_EQ(ParseArguments({"yesno", "Q"}).Arguments.DefaultAnswer, TAnswer::None);
    const CParsedArguments input = ParseArguments({"input", "--default", "Ada", "Name: "});
    ASSERT_TRUE(input.IsValid) << input.Problem;
    EXPECT_EQ(input.Arguments.DefaultText, "Ada");
    // The key field stays empty, so the value of input's default does not leak into the one that
    // menu uses.
    EXPECT_EQ(input.Arguments.DefaultKey, "");
}

TEST(Arguments, InputEchoTheLastOptionCounts)
{
    EXPECT_EQ(ParseArguments({"input", "p"}).Arguments.Echo, TInputEcho::Text);
    EXPECT_EQ(ParseArguments({"input", "--password", "p"}).Arguments.Echo, TInputEcho::Nothing);
    EXPECT_EQ(ParseArguments({"input", "--password-stars", "p"}).Arguments.Echo, TInputEcho::Stars);
    // Echo is a single choice, not a set of flags. The later --password replaces Stars with
    // Nothing, so swapping the two options would change the result.
    EXPECT_EQ(ParseArguments({"input", "--password-stars", "--password", "p"}).Arguments.Echo, TInputEcho::Nothing);
}

TEST(Arguments, HelpWinsOverTheRestOfTheLine)
{
    // Without --help this line would be refused, because key "1" has no TEXT. Help makes it valid,
    // and Subcommand still says whose help was asked for.
    const CParsedArguments forMenu = ParseArguments({"menu", "--help", "1"});
    ASSERT_TRUE(forMenu.IsValid) << forMenu.Problem;
    EXPECT_TRUE(forMenu.Arguments.Help);
    EXPECT_EQ(forMenu.Arguments.Subcommand, TSubcommand::Menu);

    // Here --help comes before any command, so "frob" is not reported as unknown and Subcommand
    // stays None, which stands for the program's own help.
    const CParsedArguments forProgram = ParseArguments({"--help", "frob"});
    ASSERT_TRUE(forProgram.IsValid) << forProgram.Problem;
    EXPECT_TRUE(forProgram.Arguments.Help);
    EXPECT_EQ(forProgram.Arguments.Subcommand, TSubcommand::None);

    // The version can also be asked for without naming a command.
    EXPECT_TRUE(ParseArguments({"--version"}).Arguments.Version);
}

} // namespace
