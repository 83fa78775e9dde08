// Colour themes and no colour in the torvane command: the theme text, which
// setting wins, and what a user sees of it in each dialog on a terminal.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"
#include "cli/ThemeChoice.h"
#include "cli/ThemeText.h"

namespace TorvaneTest {
namespace {

using Torvane::Command::ApplyThemeText;
using Torvane::Command::CColorOptions;
using Torvane::Command::ChooseTheme;
using Torvane::Command::NearestOf16;
using Torvane::Command::TerminalPaletteSize;
using Torvane::ConsoleTools::CTheme;
using Torvane::ConsoleTools::CThemeColor;
using namespace Torvane::ConsoleTools;

// A colour that an item leaves out stays NotSet, while the word "default" gives TerminalDefault,
// so the two must not be mixed up in the tables: "title=,blue" has foreground NotSet,
// "text=default,default" has TerminalDefault twice.
constexpr int NotSet = CThemeColor::NotSet;
constexpr int TerminalDefault = CThemeColor::TerminalDefault;

// Foreground and Background are the indices expected after the text has been fitted to Palette, so
// they can differ from the number written: "match=196" is expected as 9 when Palette is 16.
struct CThemeTextCase {
    const char* Name;
    const char* Text;
    int Palette;
    TThemeRole Role;
    int Foreground;
    int Background;
};

void PrintTo(const CThemeTextCase& example, std::ostream* os)
{
    *os << example.Name;
}

// Names run from black 0 to white 7 and "bright-" adds 8, so bright-red is 1 + 8 = 9. Items end at
// a colon or a line end, but a comment runs to its line end: the colon in "# my colours: bold"
// must not start an item "bold", which would fail for want of an '='.
const CThemeTextCase themeTextCases[] = {
    {"NameAndBackground", "selection=black,yellow", 16, TR_Selection, 0, 3},
    {"ForegroundOnly", "caption=cyan", 16, TR_Caption, 6, NotSet},
    {"BackgroundOnly", "title=,blue", 16, TR_Title, NotSet, 4},
    {"Bright", "focused-button=bright-white,bright-red", 16, TR_FocusedButton, 15, 9},
    {"Default", "text=default,default", 16, TR_Text, TerminalDefault, TerminalDefault},
    {"IndexOn256", "match=208", 256, TR_Match, 208, NotSet},
    {"IndexNearestOn16", "match=196", 16, TR_Match, 9, NotSet},
    {"LowIndexStays", "border=4,12", 16, TR_Border, 4, 12},
    {"BlanksAroundItems", " error = red , default :", 16, TR_Error, 1, TerminalDefault},
    {"LaterItemWins", "footer=red:footer=green", 16, TR_Footer, 2, NotSet},
    {"FileLinesAndComments", "# my colours: bold\nmarked=yellow\n\n", 16, TR_Marked, 3, NotSet},
    {"RoleOfTheBoxes", "backdrop=black:scroll-mark=red", 16, TR_ScrollMark, 1, NotSet},
};

class TorvaneThemeText : public ::testing::TestWithParam<CThemeTextCase> {};

TEST_P(TorvaneThemeText, SetsTheRoleItNames)
{
    CTheme theme;
    std::string problem;
    ASSERT_TRUE(ApplyThemeText(GetParam().Text, GetParam().Palette, theme, problem)) << problem;
    EXPECT_EQ(theme.Roles[GetParam().Role].Foreground.Index, GetParam().Foreground);
    EXPECT_EQ(theme.Roles[GetParam().Role].Background.Index, GetParam().Background);
    // Naming colours must not switch the theme to no colour, whichever role is set.
    EXPECT_FALSE(theme.NoColor);
}

INSTANTIATE_TEST_SUITE_P(ThemeTexts, TorvaneThemeText, ::testing::ValuesIn(themeTextCases), CaseName<CThemeTextCase>);

// Problem is compared as a whole, so a change of wording in the parser has to be made here too.
struct CBadThemeTextCase {
    const char* Name;
    const char* Text;
    const char* Problem;
};

void PrintTo(const CBadThemeTextCase& example, std::ostream* os)
{
    *os << example.Name;
}

// A message quotes just the failing item, not the whole text: of "caption=cyan:selection=purple"
// only the second half appears. The escape byte in the last case has to come out as '?', since the
// message may be printed on a terminal.
const CBadThemeTextCase badThemeTextCases[] = {
    {"UnknownColour", "caption=cyan:selection=purple", "bad theme item 'selection=purple': unknown colour 'purple'"},
    {"UnknownRole", "selected=red", "bad theme item 'selected=red': unknown role 'selected'"},
    {"NoEquals", "selection", "bad theme item 'selection': no '=' after the role"},
    {"IndexTooLarge", "text=256", "bad theme item 'text=256': unknown colour '256'"},
    {"NegativeIndex", "text=-1", "bad theme item 'text=-1': unknown colour '-1'"},
    {"BrightIndex", "text=bright-3", "bad theme item 'text=bright-3': unknown colour 'bright-3'"},
    {"ThreeColours", "text=red,green,blue", "bad theme item 'text=red,green,blue': more than two colours"},
    {"NoColourAtAll", "text=,", "bad theme item 'text=,': no colour"},
    {"ControlsShownSafely", "text=\x1b[31m", "bad theme item 'text=?[31m': unknown colour '?[31m'"},
};

class TorvaneBadThemeText : public ::testing::TestWithParam<CBadThemeTextCase> {};

TEST_P(TorvaneBadThemeText, NamesTheItem)
{
    CTheme theme;
    std::string problem;
    // With the 256-colour palette, "text=256" fails because it is past the last index, 255, and
    // not because the terminal has too few colours.
    EXPECT_FALSE(ApplyThemeText(GetParam().Text, 256, theme, problem));
    EXPECT_EQ(problem, GetParam().Problem);
}

INSTANTIATE_TEST_SUITE_P(ThemeTexts, TorvaneBadThemeText, ::testing::ValuesIn(badThemeTextCases), CaseName<CBadThemeTextCase>);

// The first argument is the value of COLORTERM and the second that of TERM, with nullptr for a
// variable that is not set. Either one is enough for 256, and an unknown COLORTERM such as "yes"
// counts for nothing.
TEST(TorvaneThemePalette, ComesFromColortermAndTerm)
{
    EXPECT_EQ(TerminalPaletteSize("truecolor", "xterm"), 256);
    EXPECT_EQ(TerminalPaletteSize("24bit", nullptr), 256);
    EXPECT_EQ(TerminalPaletteSize(nullptr, "xterm-256color"), 256);
    EXPECT_EQ(TerminalPaletteSize(nullptr, "xterm-direct"), 256);
    EXPECT_EQ(TerminalPaletteSize(nullptr, "xterm"), 16);
    EXPECT_EQ(TerminalPaletteSize("yes", "linux"), 16);
    EXPECT_EQ(TerminalPaletteSize(nullptr, nullptr), 16);
}

TEST(TorvaneThemePalette, NearestOf16ByRedGreenBlue)
{
    // Indices below 16 are already in the small palette and come back as they are.
    EXPECT_EQ(NearestOf16(3), 3);
    // Indices 16 to 231 are a cube, 16 + 36 * red + 6 * green + blue with levels 0 to 5. So 196 =
    // 16 + 36 * 5 is full red, 21 = 16 + 5 full blue, and 231 = 16 + 215 has all three at 5.
    EXPECT_EQ(NearestOf16(196), 9);   // pure red
    EXPECT_EQ(NearestOf16(21), 4);    // pure blue: xterm's blue (0,0,238), not its light bright blue
    EXPECT_EQ(NearestOf16(16), 0);    // the cube's black
    EXPECT_EQ(NearestOf16(231), 15);  // the cube's white
    // Greys start at 232 with level 8 and rise by 10, so 244 is 8 + 12 * 10 = 128, next to xterm's
    // 127 for colour 8. Likewise 255 is 238, which is nearer to colour 7 at 229 than to colour 15
    // at 255.
    EXPECT_EQ(NearestOf16(244), 8);   // a middle grey
    EXPECT_EQ(NearestOf16(255), 7);   // the lightest grey
}

// Which setting wins: the environment of one test, put back after it.
class TorvaneThemeChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values from the shell that runs the tests would otherwise decide which theme wins and
        // how large the palette is.
        for (const char* name : {"NO_COLOR", "TORVANE_COLORS", "XDG_CONFIG_HOME", "COLORTERM"}) {
            unsetenv(name);
        }
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/torvane-theme-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // Points the lookup at an empty directory, so a theme file of the user who runs the tests
        // is not read, and "no file" is the state each test starts from.
        setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    }
    void TearDown() override
    {
        const std::string removal = "rm -rf " + ShellQuoted(directory);
        EXPECT_EQ(std::system(removal.c_str()), 0);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("NO_COLOR");
        unsetenv("TORVANE_COLORS");
    }
    // Works once per test: the directory must not exist yet, and a second call would fail at
    // mkdir.
    void writeThemeFile(const std::string& text)
    {
        ASSERT_EQ(mkdir((directory + "/torvane").c_str(), 0700), 0);
        // printf '%s' writes the text as it stands and adds no line end, so "selection=blue" also
        // covers a file whose last line is not ended.
        const std::string command = "printf '%s' " + ShellQuoted(text) + " > " + ShellQuoted(directory + "/torvane/colors");
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // For settings that must be accepted. It uses EXPECT because gtest's ASSERT macros need a
    // function returning void; after a failure the theme is still returned and the caller's checks
    // go on.
    CTheme choose(const CColorOptions& options)
    {
        CTheme theme;
        std::string problem;
        EXPECT_TRUE(ChooseTheme(options, theme, problem)) << problem;
        return theme;
    }
    std::string directory;
};

// HasTheme has to be set along with the text, as it is the flag that says the option was given.
CColorOptions themeOption(const char* text)
{
    CColorOptions options;
    options.HasTheme = true;
    options.Theme = text;
    return options;
}

TEST_F(TorvaneThemeChoice, NothingSetChangesNothing)
{
    EXPECT_TRUE(choose(CColorOptions()).ChangesNothing());
    setenv("NO_COLOR", "", 1);
    EXPECT_TRUE(choose(CColorOptions()).ChangesNothing()) << "an empty NO_COLOR is none";
}

TEST_F(TorvaneThemeChoice, NoColorFromTheEnvironment)
{
    setenv("NO_COLOR", "1", 1);
    EXPECT_TRUE(choose(CColorOptions()).NoColor);
}

// Each role is named by one source more than the role before it: caption by the file, selection by
// file and environment, title by all three. The expected 1, 2 and 4 are red, green and blue, so
// the index tells which source won.
TEST_F(TorvaneThemeChoice, OptionOverEnvironmentOverFileRoleByRole)
{
    writeThemeFile("caption=red\nselection=red\ntitle=red\n");
    setenv("TORVANE_COLORS", "selection=green:title=green", 1);
    const CTheme theme = choose(themeOption("title=blue"));
    EXPECT_EQ(theme.Roles[TR_Caption].Foreground.Index, 1) << "the file's";
    EXPECT_EQ(theme.Roles[TR_Selection].Foreground.Index, 2) << "the environment's over the file's";
    EXPECT_EQ(theme.Roles[TR_Title].Foreground.Index, 4) << "the option's over both";
}

TEST_F(TorvaneThemeChoice, TorvanesOwnSettingsWinOverNoColor)
{
    setenv("NO_COLOR", "1", 1);
    setenv("TORVANE_COLORS", "selection=green", 1);
    const CTheme fromEnvironment = choose(CColorOptions());
    EXPECT_FALSE(fromEnvironment.NoColor);
    EXPECT_EQ(fromEnvironment.Roles[TR_Selection].Foreground.Index, 2);
    // With the variable gone the file is the only setting left to stand against NO_COLOR, so the
    // second check cannot pass because of the first.
    unsetenv("TORVANE_COLORS");
    writeThemeFile("selection=blue");
    EXPECT_FALSE(choose(CColorOptions()).NoColor) << "the theme file wins too";
}

// All three sources colour the same role, and the option must leave it unset as well as set
// NoColor.
TEST_F(TorvaneThemeChoice, NoColorOptionWinsOverEverything)
{
    writeThemeFile("selection=blue");
    setenv("TORVANE_COLORS", "selection=green", 1);
    CColorOptions options = themeOption("selection=red");
    options.NoColor = true;
    const CTheme theme = choose(options);
    EXPECT_TRUE(theme.NoColor);
    EXPECT_FALSE(theme.Roles[TR_Selection].Foreground.IsSet());
}

// Only one bad source is present at each step, so the prefix can only come from that one. The same
// `problem` is passed to all three calls and compared whole, so a call must replace the earlier
// message, not add to it.
TEST_F(TorvaneThemeChoice, ABadItemSaysWhereItCameFrom)
{
    CTheme theme;
    std::string problem;
    setenv("TORVANE_COLORS", "selection=grey", 1);
    EXPECT_FALSE(ChooseTheme(CColorOptions(), theme, problem));
    EXPECT_EQ(problem, "TORVANE_COLORS: bad theme item 'selection=grey': unknown colour 'grey'");
    unsetenv("TORVANE_COLORS");
    EXPECT_FALSE(ChooseTheme(themeOption("x=red"), theme, problem));
    EXPECT_EQ(problem, "--theme: bad theme item 'x=red': unknown role 'x'");
    writeThemeFile("ok=1");
    EXPECT_FALSE(ChooseTheme(CColorOptions(), theme, problem));
    EXPECT_EQ(problem, "theme file '" + directory + "/torvane/colors': bad theme item 'ok=1': unknown role 'ok'");
}

TEST_F(TorvaneThemeChoice, TheFileUnderHomeWithoutXdgConfigHome)
{
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied before HOME changes, since setenv may invalidate the pointer that getenv returned.
    const std::string saved = home != nullptr ? home : "";
    setenv("HOME", "/nowhere/home", 1);
    EXPECT_EQ(Torvane::Command::ThemeFilePath(), "/nowhere/home/.config/torvane/colors");
    EXPECT_TRUE(choose(CColorOptions()).ChangesNothing()) << "a missing file is no theme, and no error";
    setenv("HOME", saved.c_str(), 1);
}

// ---- On the terminal ----------------------------------------------------------------

// The SGR parameters that set a colour (not the default ones, 39 and 49).
bool SetsAColor(int parameter)
{
    // 30 to 37 and 40 to 47 are the eight basic colours, 90 to 97 and 100 to 107 the bright ones,
    // and 38 and 48 open an extended colour. Attributes such as 1 for bold or 7 for negative image
    // give false.
    return (parameter >= 30 && parameter <= 38) || (parameter >= 40 && parameter <= 48)
        || (parameter >= 90 && parameter <= 97) || (parameter >= 100 && parameter <= 107);
}

// Every SGR in `output` that sets a colour, readable; empty when none.
std::string ColorSequencesIn(const std::string& output)
{
    std::string found;
    // Each search resumes just behind the introducer, so a sequence that is skipped or cut off
    // cannot stall the loop.
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 2)) {
        std::size_t end = at + 2;
        while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') || output[end] == ';')) {
            ++end;
        }
        // Not an SGR: it ends in another letter, has a private mark such as '?' after the bracket,
        // or breaks off at the end of the output.
        if (end >= output.size() || output[end] != 'm') {
            continue;
        }
        const std::string parameters = output.substr(at + 2, end - at - 2);
        std::size_t start = 0;
        // Splits at the semicolons: "1;31" gives 1, which sets no colour, then 31, which does.
        // Empty parameters, as in a plain reset, make one pass that finds nothing.
        while (start <= parameters.size()) {
            std::size_t stop = parameters.find(';', start);
            if (stop == std::string::npos) {
                stop = parameters.size();
            }
            // The length test comes first because std::stoi throws on an empty string.
            if (stop > start && SetsAColor(std::stoi(parameters.substr(start, stop - start)))) {
                found += Printable(output.substr(at, end - at + 1)) + " ";
                // One colour is enough to report the sequence once. Stopping here also keeps the
                // numbers after a 38 or 48, which are part of that colour, from being read as
                // parameters of their own.
                break;
            }
            start = stop + 1;
        }
    }
    return found;
}

// The column of the first cell of `text` on the screen, and its row; false when not shown.
bool FindOnScreen(const CScreen& screen, const std::string& text, int& row, int& column)
{
    // The caller's `row` is the loop counter itself, so it holds the found row on success and the
    // number of rows on failure. The topmost match wins.
    for (row = 0; row < screen.Rows(); ++row) {
        const std::string line = screen.Row(row);
        const std::size_t at = line.find(text);
        if (at == std::string::npos) {
            continue;
        }
        column = 0;
        for (std::size_t i = 0; i < at; ++i) {
            // `at` counts bytes, but a column is a cell, so UTF-8 continuation bytes (10xxxxxx)
            // are not counted. With a three-byte border character and a blank before the text,
            // `at` is 4 and the column 2. This holds for characters one cell wide.
            column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
        }
        return true;
    }
    return false;
}

struct CDialogColorCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "LINESFILE" becomes a file of lines
    const char* Shown;        // on the screen once the dialog waits
    const char* Highlighted;  // what its colours pick out: the selection, the focused button
    const char* Role;         // the role that colours it
    std::string EndKeys;
    int Status;
};

void PrintTo(const CDialogColorCase& example, std::ostream* os)
{
    *os << example.Name;
}

// In the lists Shown is the second item and Highlighted the first, which is the one selected when
// the dialog opens. EndKeys must close the dialog with Status, so a new row needs keys that fit
// its own dialog.
const CDialogColorCase dialogColorCases[] = {
    {"Menu", {"menu", "--no-keys", "1", "Apples", "2", "Pears"}, "Pears", "Apples", "selection", "\r", 0},
    {"Checklist", {"checklist", "--no-keys", "1", "Apples", "2", "Pears"}, "Pears", "Apples", "selection", "\r", 0},
    {"Yesno", {"yesno", "Sure?"}, "Sure?", "Yes", "focused-button", "y", 0},
    {"Message", {"message", "Saved."}, "Saved.", "OK", "focused-button", "\r", 0},
    {"Filter", {"filter", "--items", "LINESFILE"}, "pears", "apples", "selection", "\r", 0},
    {"Form", {"form", "--field", "Name=Ann"}, "Name", "Ann", "field", "\r", 0},
    {"Table", {"table", "--file", "LINESFILE"}, "pears", "apples", "selection", "\r", 0},
    {"WhiptailYesno", {"whiptail", "--yesno", "Sure?", "8", "30"}, "Sure?", "<Yes>", "focused-button", "\r", 0},
};

class TorvaneDialogColors : public TorvaneCommand, public ::testing::WithParamInterface<CDialogColorCase> {
protected:
    std::vector<std::string> arguments()
    {
        // A copy, because the parameter is shared by all tests of the case, and the file can only
        // be written once a fixture exists to hold it.
        std::vector<std::string> words = GetParam().Arguments;
        for (std::string& word : words) {
            if (word == "LINESFILE") {
                word = writeFile("lines", "apples\npears\n");
            }
        }
        return words;
    }

    // Runs the dialog, waits for it, and gives the cell of what it highlights.
    void runUntilShown(CPtySession& session, const std::vector<std::string>& environment, int& row, int& column)
    {
        startShell(session, torvaneCommand(arguments()) + " 2>/dev/null", environment);
        ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
        // The text can be on the screen before the rest of its frame is, so positions and colours
        // are read only after the frame is complete.
        ASSERT_TRUE(session.WaitForFrame());
        ASSERT_TRUE(FindOnScreen(session.Screen(), GetParam().Highlighted, row, column)) << session.Screen().Dump();
    }

    void end(CPtySession& session)
    {
        session.Type(GetParam().EndKeys);
        EXPECT_EQ(finish(session), GetParam().Status);
    }
};

TEST_P(TorvaneDialogColors, NoColorWritesNoColourAndTheHighlightStillShows)
{
    CPtySession session;
    int row = 0;
    int column = 0;
    runUntilShown(session, {"NO_COLOR=1"}, row, column);
    // Without colour the highlight has to be carried by negative image, or the user could not tell
    // what is selected.
    EXPECT_TRUE(session.Screen().NegativeImageAt(row, column)) << "what colour showed, in negative image\n"
                                                              << session.Screen().Dump();
    end(session);
    // Checked after the dialog has ended, so what it writes on closing is covered too.
    EXPECT_EQ(ColorSequencesIn(session.Output()), "");
}

TEST_P(TorvaneDialogColors, TheNoColorOptionDoesTheSame)
{
    CPtySession session;
    int row = 0;
    int column = 0;
    // The option goes in front of the command word here, and the words are built by hand because
    // runUntilShown takes no extra ones. TORVANE_COLORS is set as well, so the option has a theme
    // to overrule.
    std::vector<std::string> words = arguments();
    words.insert(words.begin(), "--no-color");
    startShell(session, torvaneCommand(words) + " 2>/dev/null", {"TORVANE_COLORS=selection=red"});
    ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    ASSERT_TRUE(FindOnScreen(session.Screen(), GetParam().Highlighted, row, column)) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().NegativeImageAt(row, column)) << session.Screen().Dump();
    end(session);
    EXPECT_EQ(ColorSequencesIn(session.Output()), "");
}

TEST_P(TorvaneDialogColors, AThemeColoursItsRole)
{
    CPtySession session;
    int row = 0;
    int column = 0;
    // NO_COLOR is set too: a theme of Torvane's own must win over it in a real dialog, not only in
    // ChooseTheme.
    runUntilShown(session, {std::string("TORVANE_COLORS=") + GetParam().Role + "=red,yellow", "NO_COLOR=1"}, row,
        column);
    CCellColors expected;
    expected.Foreground = 1;
    expected.Background = 3;
    EXPECT_EQ(session.Screen().ColorsAt(row, column), expected) << session.Screen().Dump();
    end(session);
}

TEST_P(TorvaneDialogColors, A256ColourThemeOnlyWhereTheTerminalHasThem)
{
    for (const bool wide : {true, false}) {
        CPtySession session;
        int row = 0;
        int column = 0;
        // The empty part before the comma leaves the foreground alone and sets only the
        // background.
        std::vector<std::string> environment = {std::string("TORVANE_COLORS=") + GetParam().Role + "=,202"};
        if (wide) {
            environment.push_back("COLORTERM=truecolor");
        }
        runUntilShown(session, environment, row, column);
        // 202 is 16 + 36 * 5 + 6 * 1 in the cube, an orange of (255,95,0), and bright red, 9, is
        // the nearest of the 16. The second pass relies on the session's TERM not naming a
        // 256-colour terminal.
        EXPECT_EQ(session.Screen().ColorsAt(row, column).Background, wide ? 202 : 9) << session.Screen().Dump();
        end(session);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TorvaneDialogColors, ::testing::ValuesIn(dialogColorCases),
    CaseName<CDialogColorCase>);

TEST_F(TorvaneCommand, ABadThemeItemIsAUsageErrorNamingIt)
{
    CPtySession session;
    // Standard error stays on the terminal here, unlike in the dialog tests, because the message
    // is looked for on the screen.
    startShell(session, torvaneCommand({"--theme", "caption=cyan:selection=purple", "menu", "1", "One"}));
    EXPECT_EQ(finish(session), 2);
    EXPECT_TRUE(session.Screen().Contains("torvane menu: --theme: bad theme item 'selection=purple': unknown colour"))
        << session.Screen().Dump();
    // The theme has to be checked before the dialog opens; otherwise the alternate screen would
    // hide the message.
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

TEST_F(TorvaneCommand, TheThemeOptionAmongTheCommandsOptions)
{
    CPtySession session;
    // The option's value itself contains an '=', so only the first one may divide name from value.
    // It also stands after the command word, not before it.
    startShell(session, torvaneCommand({"yesno", "--theme=focused-button=black,green", "Sure?"}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Sure?")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    int row = 0;
    int column = 0;
    ASSERT_TRUE(FindOnScreen(session.Screen(), "Yes", row, column));
    EXPECT_EQ(session.Screen().ColorsAt(row, column).Background, 2) << session.Screen().Dump();
    session.Type("n");
    EXPECT_EQ(finish(session), 1);
}

TEST_F(TorvaneCommand, TheThemeFileColoursEveryDialog)
{
    // The directory must exist before the file is written in it. No environment is passed, so this
    // relies on the fixture's sessions looking for their configuration under the directory that
    // pathOf names.
    ASSERT_EQ(mkdir(pathOf("torvane").c_str(), 0700), 0);
    writeFile("torvane/colors", "# the house colours\nselection=white,magenta\n");
    CPtySession session;
    startShell(session, torvaneCommand({"menu", "--no-keys", "1", "Apples"}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Apples")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    int row = 0;
    int column = 0;
    ASSERT_TRUE(FindOnScreen(session.Screen(), "Apples", row, column));
    EXPECT_EQ(session.Screen().ColorsAt(row, column).Background, 5) << session.Screen().Dump();
    session.Type("\r");
    EXPECT_EQ(finish(session), 0);
}

} // namespace
} // namespace TorvaneTest
