// ShowLineInput as a user sees it: the field after each key, the cursor,
// wide characters, the sideways scroll, passwords, pastes, and the terminal
// left as found.
#include <gtest/gtest.h>

#include <string>

#include "CaptureStdout.h"
#include "DialogPtyHelpers.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CScreen;

// Runs ShowLineInput on a pseudo terminal and checks what the user sees and what the caller gets.
// The lineInput closure turns the outcome into one string, status then the line in brackets, so
// that a test can compare both at once. Tests of screens give steps to ExpectScreensThenResult and
// the table of keys goes through ExpectKeysToGive. Where the raw output, the terminal modes or a
// closed input matter, a test drives a CDialogRun itself: it types, then asks for the result, and
// looks through the output last.
std::function<std::string()> lineInput(const CLineInputOptions& options = CLineInputOptions(),
    const wchar_t* caption = L"Name:")
{
    // The closure runs after lineInput has returned, so it holds its own copy of the options. Of
    // the caption it holds just the pointer, which must stay valid until then; the callers pass
    // literals.
    return [options, caption] {
        const CLineInputResult result = ShowLineInput(caption, options);
        return std::string(StatusName(result.Status)) + " [" + Utf8Of(result.Line) + "]";
    };
}

CLineInputOptions echo(TLineEcho mode)
{
    CLineInputOptions options;
    options.Echo = mode;
    return options;
}

// The field: row 3 from column 2; `text` then blanks, and the cursor.
bool fieldShows(const CScreen& screen, const std::string& text, int cursorColumn)
{
    // TrimmedRow drops trailing blanks, and on an empty field the two blanks of the margin go with
    // them, so the row to expect is "" and not "  ".
    const std::string row = text.empty() ? "" : "  " + text;
    return screen.TrimmedRow(3) == row && screen.Cursor().Row == 3 && screen.Cursor().Column == cursorColumn;
}

// The field after `keys`: row 3 from column 2, `text` then blanks, and the cursor.
CScreenStep fieldAfter(const std::string& keys, const std::string& text, int cursorColumn)
{
    // Rows and columns count from 0 here, so an empty field has its cursor at row 3, column 2.
    return AfterKeys(keys, {{3, text.empty() ? "" : "  " + text}}, CCursorAt{3, cursorColumn});
}

TEST(LineInputTest, TheFieldAndTheCursorAfterEachKey)
{
    // Left from "ab" puts the cursor at column 3, so "c" goes between the letters. The wide
    // character moves the cursor by two columns, from 3 to 5. The "e" and its combining accent
    // take one column together, and one Left passes both, from 6 to 5. Ctrl-W empties the field
    // because the text has no blank to stop at. The literals are split before "e" because a hex
    // escape would otherwise take that letter as one more digit.
    ExpectScreensThenResult(lineInput(),
        {AfterKeys("", {{1, "    Name:"}, {3, ""}}, CCursorAt{3, 2}),
            fieldAfter("a", "a", 3),
            fieldAfter("b", "ab", 4),
            fieldAfter("\x1b[D", "ab", 3),
            fieldAfter("c", "acb", 4),
            fieldAfter("\x1b[H", "acb", 2),
            fieldAfter("\x1b[3~", "cb", 2),
            fieldAfter("\x1b[F", "cb", 4),
            fieldAfter("\x7f", "c", 3),
            fieldAfter("\xe9\x95\xb7", "c\xe9\x95\xb7", 5),
            fieldAfter("e\xcc\x81", "c\xe9\x95\xb7" "e\xcc\x81", 6),
            fieldAfter("\x1b[D", "c\xe9\x95\xb7" "e\xcc\x81", 5),
            fieldAfter("\x01", "c\xe9\x95\xb7" "e\xcc\x81", 2),
            fieldAfter("\x05", "c\xe9\x95\xb7" "e\xcc\x81", 6),
            fieldAfter("\x17", "", 2)},
        "done\r", "chosen [done]");
}

TEST(LineInputTest, KeysAndResults)
{
    CLineInputOptions withDefault;
    // Three backspaces leave "al", and "ex" makes "alex". In the Ctrl-U case two Lefts put the
    // cursor before "ce": Ctrl-U removes "ali", "!" is inserted, and Ctrl-K removes "ce", which
    // leaves "!".
    withDefault.DefaultText = L"alice";
    CLineInputOptions shortOne;
    // Three characters of three bytes each and "a" make four, so "b" is refused. A limit in bytes
    // would already stop at the second character.
    shortOne.MaxCharacters = 4;
    // A cancelled input gives an empty line, even with a default text and typed letters. In the
    // Alt-b case Escape and "b" arrive together and count as one key, so the Escape after them is
    // the one that cancels.
    const struct {
        const char* Name;
        CLineInputOptions Options;
        const char* Keys;
        const char* Result;
    } cases[] = {
        {"Enter as a carriage return", {}, "abc\r", "chosen [abc]"},
        {"Enter as a line feed", {}, "abc\n", "chosen [abc]"},
        {"typed A and F are letters", {}, "AF\x1b[A\x1b[B\r", "chosen [AF]"},
        {"the default text, edited", withDefault, "\x7f\x7f\x7f" "ex\r", "chosen [alex]"},
        {"Ctrl-U and Ctrl-K", withDefault, "\x1b[D\x1b[D\x15!\x0b\r", "chosen [!]"},
        {"the maximum counts characters", shortOne, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "ab\r",
            "chosen [\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "a]"},
        {"pasted text in one write", {}, "hello world, pasted\r", "chosen [hello world, pasted]"},
        {"Escape cancels", withDefault, "xyz\x1b", "cancelled []"},
        {"Ctrl-D removes the character under the cursor", {}, "ab\x1b[D\x04\r", "chosen [a]"},
        {"Ctrl-D on an empty line ends the input", {}, "\x04", "input ended []"},
        {"Escape after Alt-b", {}, "a\x1b" "b\x1b", "cancelled []"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectKeysToGive(lineInput(c.Options), c.Keys, c.Result);
    }
}

// The field covers columns 2 to 18, and the cursor behind the last character needs one of them. So
// 16 of the 26 letters show at first, "k" to "z", with the cursor at 18. After Home the cursor
// stands on a letter and all 17 columns hold text, "a" to "q". Two wide characters at the end take
// four columns, which leaves twelve for "o" to "z". The result holds the whole line, whatever part
// was on the screen.
TEST(LineInputTest, ALongLineScrollsSideways)
{
    // 20 columns: a field of 17. Wide characters scroll by whole characters.
    ExpectScreensThenResult(lineInput(),
        {fieldAfter("abcdefghijklmnopqrstuvwxyz", "klmnopqrstuvwxyz", 18),
            fieldAfter("\x1b[H", "abcdefghijklmnopq", 2),
            fieldAfter("\x1b[F\xe9\x95\xb7\xe9\x95\xb7", "opqrstuvwxyz\xe9\x95\xb7\xe9\x95\xb7", 18),
            AfterResize(80, 8, {})},
        "\r", "chosen [abcdefghijklmnopqrstuvwxyz\xe9\x95\xb7\xe9\x95\xb7]", CPtyOptions{20, 8, false});
}

TEST(LineInputTest, PasswordsShowStarsOrNothing)
{
    {
        // The typed text is five bytes but four characters, so four stars must show and the cursor
        // stands at 2 + 4 = 6.
        CDialogRun run(lineInput(echo(LE_Stars), L"Password:"));
        ASSERT_TRUE(run.WaitForDialog());
        ASSERT_TRUE(run.TypeAndWait("p\xc3\xa4ss", [](const CScreen& screen) { return fieldShows(screen, "****", 6); }))
            << run.Screen().Dump();
        EXPECT_FALSE(run.Screen().Contains("p\xc3\xa4ss"));
        run.Session().Type("\r");
        run.ExpectResult("chosen [p\xc3\xa4ss]");
    }
    {
        CDialogRun run(lineInput(echo(LE_Nothing), L"Password:"));
        ASSERT_TRUE(run.WaitForDialog());
        // The screen looks the same before and after the typing, so checking it alone could pass
        // before the keys were handled. The length taken here makes the wait look for a cursor
        // move written later; that sequence counts from 1 and means row 3, column 2.
        const std::size_t before = run.Session().Output().size();
        run.Session().Type("secret");
        // A frame for the typed keys, and it shows nothing of them.
        ASSERT_TRUE(run.Session().WaitForOutput("\x1b[4;3H", before));
        ASSERT_TRUE(run.Session().WaitFor([](const CScreen& screen) { return fieldShows(screen, "", 2); }));
        // Searches all the output and not the screen, which would miss letters that were drawn and
        // then overwritten.
        EXPECT_EQ(run.Session().Output().find("secret"), std::string::npos);
        run.Session().Type("\r");
        run.ExpectResult("chosen [secret]");
    }
}

TEST(LineInputTest, BracketedPasteIsTurnedOnAndAlwaysOffAgain)
{
    // Inside the paste the line feed and the tab become blanks, so the line feed does not end the
    // input; the carriage return after the closing mark does. The second case leaves by Escape, to
    // show that the mode is turned off on that way out too.
    CLineInputOptions options;
    options.BracketedPaste = true;
    const struct {
        const char* Keys;
        const char* Result;
    } cases[] = {
        {"x\x1b[200~a\nb\tc\x1b[201~\r", "chosen [xa b c]"},
        {"\x1b[200~pasted\x1b[201~\x1b", "cancelled []"},
    };
    for (const auto& c : cases) {
        CDialogRun run(lineInput(options));
        ASSERT_TRUE(run.WaitForDialog());
        ASSERT_TRUE(run.Session().WaitForOutput(ControlSequence::BracketedPasteOn));
        run.Session().Type(c.Keys);
        run.ExpectResult(c.Result);
        const std::string& output = run.Session().Output();
        // The first "on" lies before the last "off", and no second "on" follows the first, so the
        // terminal ends with the mode off.
        const std::size_t on = output.find(ControlSequence::BracketedPasteOn);
        const std::size_t off = output.rfind(ControlSequence::BracketedPasteOff);
        ASSERT_NE(off, std::string::npos) << TorvaneTest::Printable(output);
        EXPECT_LT(on, off);
        EXPECT_EQ(output.find(ControlSequence::BracketedPasteOn, on + 1), std::string::npos);
    }
}

TEST(LineInputTest, WithoutBracketedPasteTheModeIsNotTouched)
{
    CDialogRun run(lineInput());
    ASSERT_TRUE(run.WaitForDialog());
    run.Session().Type("a\r");
    run.ExpectResult("chosen [a]");
    // The sequence is searched without its last letter, so this finds both the one that turns the
    // mode on and the one that turns it off.
    EXPECT_EQ(run.Session().Output().find("\x1b[?2004"), std::string::npos);
}

TEST(LineInputTest, TheEndOfInputGivesWhatWasTyped)
{
    // Unlike Escape, which gives an empty line, the end of the input keeps the text typed so far.
    CDialogRun run(lineInput(), CPtyOptions{80, 24, true});
    run.Session().Type("partial");
    run.Session().CloseInput();
    run.ExpectResult("input ended [partial]");
}

TEST(LineInputTest, TheTimeout)
{
    CLineInputOptions options;
    // No key is typed, so the time running out is what ends this input.
    options.TimeoutMilliseconds = 100;
    CDialogRun run(lineInput(options));
    run.ExpectResult("timed out []");
}

TEST(LineInputTest, AResizeRedrawsTheFieldForTheNewWidth)
{
    // At 12 columns the field covers columns 2 to 10. The cursor at the end takes one of these
    // nine, so the last eight letters show, "s" to "z", and the cursor stands at 2 + 8 = 10. At 80
    // columns all 26 fit and it stands at 28.
    CLineInputOptions options;
    options.DefaultText = L"abcdefghijklmnopqrstuvwxyz";
    ExpectScreensThenResult(lineInput(options),
        {fieldAfter("", "abcdefghijklmnopqrstuvwxyz", 28),
            AfterResize(12, 8, {{3, "  stuvwxyz"}}, {}, CCursorAt{3, 10}), AfterResize(80, 8, {})},
        "\r", "chosen [abcdefghijklmnopqrstuvwxyz]", CPtyOptions{80, 8, false});
}

TEST(LineInputTest, KeyReadModesWhileItRuns)
{
    CDialogRun run(lineInput());
    ASSERT_TRUE(run.WaitForDialog());
    // Exactly these two flags may differ from the modes before the dialog. The cast comes before
    // the complement so that it is done in the unsigned type of c_lflag.
    EXPECT_EQ(run.Session().Modes().c_lflag, run.ModesBefore.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO));
    run.Session().Type("\x1b");
    run.ExpectResult("cancelled []");
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
