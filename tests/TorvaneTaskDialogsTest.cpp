// The task dialogs of the torvane command end to end on a pseudo-terminal:
// message, info and form. Each test reads the screen after the keys, the
// result the script gets, the exit status and the modes after.

#include <gtest/gtest.h>

#include <termios.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Drives the message, info, form and write dialogs through a shell on a pseudo-terminal and checks
// them from the outside: screen cells, cursor, raw output, exit status and result. A typical test
// starts the command, waits for a text and a frame, types keys and calls finish for the status
// before it reads the files. Descriptor 3 carries the result to a file, so it does not mix with
// the drawing. Groups of similar cases are tables of keys or arguments that run through one
// parameterised test each.
const std::string KeyUp = "\x1b[A";
const std::string KeyTab = "\t";
const std::string KeyShiftTab = "\x1b[Z";
const std::string KeyCtrlD = "\x04";
const std::string KeyDelete = "\x1b[3~";
const std::string KeyHome = "\x1b[H";
const std::string KeyBackspace = "\x7f";

bool Highlighted(const CScreen& screen, int row, int column)
{
    return screen.ColorsAt(row, column) == CCellColors{0, 7};
}

class TorvaneTaskDialog : public TorvaneCommand {
protected:
    // The result goes to the file "result", the problems to "problems".
    void startDialog(CPtySession& session, const std::vector<std::string>& arguments) const
    {
        // Only the error output is redirected. A result or a drawing would still reach the
        // terminal, which lets the usage tests check that nothing was drawn, and the caller can
        // choose --output-fd itself.
        startShell(session, torvaneCommand(arguments) + " 2>" + quotedPathOf("problems"));
    }
    void startWithResultToFile(CPtySession& session, const std::vector<std::string>& arguments) const
    {
        // The descriptor option must come before the name of the dialog, so the caller's arguments
        // are added behind it. The error output is not redirected here and shows on the terminal.
        std::vector<std::string> withDescriptor{"--output-fd", "3"};
        withDescriptor.insert(withDescriptor.end(), arguments.begin(), arguments.end());
        startShell(session, torvaneCommand(withDescriptor) + " 3>" + quotedPathOf("result"));
    }
};

// ---- message ------------------------------------------------------------------

TEST_F(TorvaneTaskDialog, MessageWrapsBetweenWordsAndShowsItsButton)
{
    CPtyOptions options;
    options.Columns = 30;
    options.Rows = 10;
    CPtySession session(options);
    startWithResultToFile(session, {"message", "--button", "Continue", "The backup is done: 1,204 files copied."});
    ASSERT_TRUE(session.WaitForText("Continue")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // The text starts at column 4. With "1,204" the first line would be 25 columns wide and leave
    // a single free column of the 30, so it breaks before that word.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 6),
        "\n    The backup is done:\n    1,204 files copied.\n\n     Continue\n\n")
        << session.Screen().Dump();
    // The button is its label with a space on either side: 8 + 2 = 10 columns, from 4 to 13.
    // Column 14 is therefore the first one outside it.
    EXPECT_TRUE(Highlighted(session.Screen(), 4, 4)) << "the button, highlighted";
    EXPECT_TRUE(Highlighted(session.Screen(), 4, 13));
    EXPECT_FALSE(Highlighted(session.Screen(), 4, 14));
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "") << "a message writes nothing";
    // The dialog was drawn on the alternate screen and must have given the normal one back by the
    // time it ends.
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
}

// One key that closes a message, with the status expected for it. Escape gives 0 as well, since a
// message has nothing to cancel.
struct CMessageCloseCase {
    const char* Name;
    std::string Key;
    int Status;
};

void PrintTo(const CMessageCloseCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneMessageClose : public TorvaneTaskDialog, public ::testing::WithParamInterface<CMessageCloseCase> {};

TEST_P(TorvaneMessageClose, EndsWithItsStatus)
{
    CPtySession session;
    startWithResultToFile(session, {"message", "Done."});
    ASSERT_TRUE(session.WaitForText("OK")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // Had this key closed the message, the test could not tell which key did it, but the text and
    // status checks still hold for the one that follows.
    session.Type("x");  // an other key does nothing
    session.Type(GetParam().Key);
    EXPECT_EQ(finish(session), GetParam().Status);
}

INSTANTIATE_TEST_SUITE_P(Cases, TorvaneMessageClose,
    ::testing::Values(CMessageCloseCase{"Enter", KeyEnter, 0}, CMessageCloseCase{"Escape", KeyEscape, 0},
        CMessageCloseCase{"Space", " ", 0}),
    CaseName<CMessageCloseCase>);

TEST_F(TorvaneTaskDialog, MessageTallerThanTheScreenScrollsAndKeepsItsButton)
{
    CPtyOptions options;
    options.Columns = 30;
    options.Rows = 8;  // four rows of text
    CPtySession session(options);
    std::string text;
    for (int line = 1; line <= 10; ++line) {
        text += "line " + std::to_string(line) + (line < 10 ? "\n" : "");
    }
    startWithResultToFile(session, {"message", text});
    ASSERT_TRUE(session.WaitForText("line 4")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    EXPECT_FALSE(session.Screen().Contains("line 5"));
    ASSERT_TRUE(session.TypeAndWaitForFrame(KeyEnd));
    ASSERT_TRUE(session.WaitForText("line 10")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 7), "\n    line 7\n    line 8\n    line 9\n    line 10\n\n     OK\n")
        << session.Screen().Dump();
    session.Type(KeyUp);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(1) == "    line 6"; }))
        << session.Screen().Dump();
    // The size is given as columns, then rows. The button is on the second row from the bottom,
    // row 6 of 8 before and row 10 of 12 now.
    session.Resize(40, 12);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) { return screen.TrimmedRow(10) == "     OK"; }))
        << "the button stays below the text after a resize\n" << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneTaskDialog, MessageShowsControlsInert)
{
    CPtySession session;
    startWithResultToFile(session, {"message", "red \x1b[31mtext"});
    ASSERT_TRUE(session.WaitForText("red ^[[31mtext")) << session.Screen().Dump();
    // The margin of 4, "red " and the six characters shown for the sequence put "text" at columns
    // 14 to 17. Column 15 is inside it and would be coloured had the terminal obeyed the sequence.
    EXPECT_EQ(session.Screen().ColorsAt(1, 15), (CCellColors{-1, -1})) << "no colour changed";
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneTaskDialog, MessageTimeoutEndsWithStatusOne)
{
    CPtySession session;
    startWithResultToFile(session, {"message", "--timeout", "0.2", "Gone soon"});
    // No key is typed and the text is not waited for, as it may be gone again after 0.2 seconds.
    // Status 1 tells the script that time ran out, where a closed message gives 0.
    EXPECT_EQ(finish(session), 1);
}

// Arguments the command must refuse, with a part of the message expected for them. The part is
// searched for, so the rest of the wording may change.
struct CUsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Problem;
};

void PrintTo(const CUsageCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneTaskDialogUsage : public TorvaneTaskDialog, public ::testing::WithParamInterface<CUsageCase> {};

TEST_P(TorvaneTaskDialogUsage, IsRefusedBeforeAnythingIsShown)
{
    CPtySession session;
    startDialog(session, GetParam().Arguments);
    EXPECT_EQ(finish(session), 2);
    EXPECT_NE(readFile("problems").find(GetParam().Problem), std::string::npos) << readFile("problems");
    // The error output went to a file, so any byte here would come from a dialog that began to
    // draw before its arguments were checked.
    EXPECT_EQ(session.Output(), "") << "nothing drawn";
}

// In the last case descriptor 0 is the terminal the shell runs on. A form with a password field
// must refuse to write its result there, because that would show the password in plain text.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneTaskDialogUsage,
    ::testing::Values(
        CUsageCase{"MessageOperandTooMany", {"message", "one", "two"},
            "takes one TEXT, got 2 arguments (options go before TEXT)"},
        CUsageCase{"MessageWithoutText", {"message"}, "needs one TEXT"},
        CUsageCase{"InfoOperandTooMany", {"info", "a", "b"}, "options go before TEXT"},
        CUsageCase{"FormWithoutFields", {"form"}, "no fields"},
        CUsageCase{"FormWithAnOperand", {"form", "--field", "A", "B"}, "takes no arguments"},
        CUsageCase{"FormRequiredNamesNoField", {"form", "--field", "A", "--required", "B"}, "'B' names no field"},
        CUsageCase{"FormPasswordToATerminal", {"--output-fd", "0", "form", "--password-field", "P"},
            "the password would be shown on the terminal"}),
    CaseName<CUsageCase>);

// ---- info -----------------------------------------------------------------------

TEST_F(TorvaneTaskDialog, InfoStaysOnTheNormalScreenWhileTheScriptGoesOn)
{
    CPtySession session;
    // The script waits for a line (unechoed) before the message, so that the
    // normal screen is read before the message box covers it.
    startShell(session, "echo before; " + torvaneLine({"info", "Copying the photos..."}) + "; echo \"status $?\"; "
            + "stty -echo; read go; stty echo; " + torvaneLine({"message", "Done"}) + "; echo after");
    ASSERT_TRUE(session.WaitForText("status 0")) << session.Screen().Dump();
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 3), "before\nCopying the photos...\nstatus 0\n")
        << "the text at the cursor, the cursor on the next line\n" << session.Screen().Dump();
    // Echo going off shows that the script has passed the first half. A key typed earlier would be
    // echoed and spoil the rows compared at the end.
    ASSERT_TRUE(session.WaitForModes([](const termios& modes) { return (modes.c_lflag & ECHO) == 0; }));
    // The terminal is in its line mode here and turns the carriage return into a line feed, which
    // ends the shell's read.
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText("OK")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyEnter);
    ASSERT_TRUE(session.WaitForText("after")) << session.Screen().Dump();
    EXPECT_EQ(finish(session), 0);
    // The message covered the screen in between. "after" on row 3 shows that both the old text and
    // the cursor position came back.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 4), "before\nCopying the photos...\nstatus 0\nafter\n")
        << "the next dialog gives the screen back with the text on it\n" << session.Screen().Dump();
}

TEST_F(TorvaneTaskDialog, InfoWritesItsTextInert)
{
    CPtySession session;
    startShell(session, torvaneLine({"info", "\x1b]0;title\x07 tab\there"}));
    EXPECT_EQ(finish(session), 0);
    // This looks at the raw bytes and not at the screen, because a terminal acts on a title
    // sequence without drawing it. It also means that info sends no control sequence of its own.
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << Printable(session.Output());
    // The Escape and the bell become ^[ and ^G, two columns each, while the tab is expanded. The
    // text before it ends at column 16, itself a tab stop, so the tab takes a full 8 columns and
    // "here" starts at 24.
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 2), "^[]0;title^G tab        here\n\n") << session.Screen().Dump();
}

// ---- form -------------------------------------------------------------------------

TEST_F(TorvaneTaskDialog, FormAlignsItsLabelsAndWritesOneLinePerField)
{
    CPtyOptions options;
    options.Columns = 40;
    options.Rows = 10;
    CPtySession session(options);
    // A field is split into label and default at the first equals sign only: "Note=a=b" has the
    // default "a=b". "Full name" has none and starts empty.
    startWithResultToFile(session, {"form", "--caption", "Your account", "--field", "User=ada", "--field",
                                       "Full name", "--password-field", "Password", "--field", "Note=a=b"});
    ASSERT_TRUE(session.WaitForText("Password")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    EXPECT_EQ(ScreenRows(session.Screen(), 0, 7),
        "\n    Your account\n\n    User      ada\n    Full name\n    Password\n    Note      a=b\n")
        << session.Screen().Dump();
    // The longest label, "Full name", is 9 wide, so after the margin of 4 and one space the fields
    // start at column 14. Column 13 is that space. The cursor is behind the default "ada", at 14 +
    // 3 = 17.
    EXPECT_TRUE(Highlighted(session.Screen(), 4, 14)) << "the fields are highlighted";
    EXPECT_FALSE(Highlighted(session.Screen(), 4, 13));
    EXPECT_EQ(session.Screen().Cursor().Row, 3);
    EXPECT_EQ(session.Screen().Cursor().Column, 17) << "the cursor at the end of the default";
    // The "!" is added to the default, Enter and Tab both move on by one field, and the last keys
    // go into the password.
    ASSERT_TRUE(session.TypeAndWaitForFrame("!" + KeyEnter + "Ada Lovelace" + KeyTab + "pw"));
    ASSERT_TRUE(session.WaitForText("**")) << session.Screen().Dump();
    EXPECT_FALSE(session.Screen().Contains("pw")) << "a password shows stars";
    session.Type(KeyCtrlD);
    EXPECT_EQ(finish(session), 0);
    // Ctrl-D submits from the password field, without a visit to Note, which keeps its default.
    // The stars are for the screen alone; the result has the password as typed.
    EXPECT_EQ(readFile("result"), "ada!\nAda Lovelace\npw\na=b\n");
}

// Keys typed into a form with the empty fields A, B and C, and the result: one line per field, in
// the order of the fields, with an empty line for an empty one.
struct CFormKeysCase {
    const char* Name;
    std::string Keys;
    std::string Result;
};

void PrintTo(const CFormKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneFormKeys : public TorvaneTaskDialog, public ::testing::WithParamInterface<CFormKeysCase> {};

TEST_P(TorvaneFormKeys, MoveBetweenFieldsAndSubmit)
{
    CPtySession session;
    startWithResultToFile(session, {"form", "--field", "A", "--field", "B", "--field", "C"});
    ASSERT_TRUE(session.WaitForText("C")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // The keys of a case must submit the form themselves, by Ctrl-D or by Enter on the last field;
    // nothing is added here.
    session.Type(GetParam().Keys);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), GetParam().Result);
}

// A field keeps its text when the focus leaves it, and typing goes on at its end: Shift-Tab back
// to "2" and an x give "2x". In the editor case two steps left from the end of "abc" and Delete
// leave "ac", then the byte 1, Ctrl-A, goes to the start, where the X is put.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneFormKeys,
    ::testing::Values(CFormKeysCase{"EnterThroughEveryField", "1\r2\r3\r", "1\n2\n3\n"},
        CFormKeysCase{"CtrlDFromTheFirstField", "1" + KeyCtrlD, "1\n\n\n"},
        CFormKeysCase{"TabAndShiftTab", "1\t2\t3" + KeyShiftTab + "x" + KeyCtrlD, "1\n2x\n3\n"},
        CFormKeysCase{"UpGoesRoundToTheLast", KeyUp + "3" + KeyDown + "1" + KeyCtrlD, "1\n\n3\n"},
        CFormKeysCase{"TabGoesRoundToTheFirst", "\t\t\t1\r\r\r", "1\n\n\n"},
        CFormKeysCase{"LineEditorKeys", "abc" + KeyLeft + KeyLeft + KeyDelete + "\x01" + "X" + KeyCtrlD, "Xac\n\n\n"}),
    CaseName<CFormKeysCase>);

TEST_F(TorvaneTaskDialog, FormRequiredFieldKeepsTheFormOpenUntilFilled)
{
    CPtyOptions options;
    options.Columns = 50;
    options.Rows = 8;
    CPtySession session(options);
    startWithResultToFile(session, {"form", "--field", "User", "--field", "Host", "--required", "Host"});
    ASSERT_TRUE(session.WaitForText("Host")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // Ctrl-D is typed while the required Host is still empty, so the form must refuse it and stay
    // open.
    ASSERT_TRUE(session.TypeAndWaitForFrame("ada" + KeyCtrlD));
    ASSERT_TRUE(session.WaitForText("Fill in the fields marked with *")) << session.Screen().Dump();
    // The star stands in the margin, two columns before the label, so the labels keep their
    // column.
    EXPECT_EQ(session.Screen().TrimmedRow(4), "  * Host") << session.Screen().Dump();
    EXPECT_EQ(session.Screen().Cursor().Row, 4) << "the focus on the missing field";
    // The focus is already on Host, so the text goes there without a Tab, and Enter on the last
    // field submits. The refused attempt has not lost "ada".
    session.Type("example.org" + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "ada\nexample.org\n");
}

TEST_F(TorvaneTaskDialog, FormTallerThanTheScreenScrollsWithTheFocus)
{
    CPtyOptions options;
    options.Columns = 40;
    options.Rows = 8;  // rows 3 to 5 for fields, 6 blank, 7 the keys
    CPtySession session(options);
    std::vector<std::string> arguments{"form"};
    for (int field = 1; field <= 6; ++field) {
        arguments.push_back("--field");
        arguments.push_back("F" + std::to_string(field) + "=v" + std::to_string(field));
    }
    startWithResultToFile(session, arguments);
    ASSERT_TRUE(session.WaitForText("F2")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    ASSERT_TRUE(session.TypeAndWaitForFrame(KeyUp));  // round to the last field
    ASSERT_TRUE(session.WaitForText("F6")) << session.Screen().Dump();
    EXPECT_FALSE(session.Screen().Contains("F1"));
    // Three of the six fields fit, so with the focus on F6 the form shows F4 to F6 and the cursor
    // is on the lowest field row.
    EXPECT_EQ(session.Screen().Cursor().Row, 5) << "on the last of the rows 3 to 5\n" << session.Screen().Dump();
    // Four more rows make room for 3 + 4 = 7 fields, so the form has to scroll back to show F1
    // again, although the focus is still at the end.
    session.Resize(40, 12);
    ASSERT_TRUE(session.WaitForText("F1")) << "a taller screen shows every field\n" << session.Screen().Dump();
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "") << "cancelled: nothing written";
}


// ---- write ------------------------------------------------------------------------

TEST_F(TorvaneTaskDialog, WriteWrapsAtTheWidthAndKeepsOnlyTheLineFeedsTyped)
{
    CPtyOptions options;
    options.Columns = 23;  // rows of 20 columns
    options.Rows = 10;
    CPtySession session(options);
    startWithResultToFile(session, {"write", "--caption", "Notes"});
    ASSERT_TRUE(session.WaitForText("Ctrl-D: done")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // Bracketed paste is asked of the terminal by this sequence. It leaves no trace on the screen,
    // so the raw output is searched.
    EXPECT_NE(session.Output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste on";
    ASSERT_TRUE(session.TypeAndWaitForFrame("The quick brown fox jumps over" + KeyEnter + "the dog"));
    ASSERT_TRUE(session.WaitForText("the dog")) << session.Screen().Dump();
    // "The quick brown fox" takes 19 of the 20 columns and "jumps" moves down whole. This break is
    // on the screen only, while the one before "the dog" was typed.
    EXPECT_EQ(ScreenRows(session.Screen(), 3, 3), "  The quick brown fox\n  jumps over\n  the dog\n")
        << session.Screen().Dump();
    EXPECT_EQ(session.Screen().Cursor().Row, 5);
    // The margin of 2 and the 7 columns of "the dog" give 9.
    EXPECT_EQ(session.Screen().Cursor().Column, 9);
    session.Resize(40, 10);
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        // The new width leaves 37 columns for text, enough for the 30 of the first line. Were the
        // break stored in the text, the line would stay in two parts.
        return screen.TrimmedRow(3) == "  The quick brown fox jumps over";
    })) << "wrapped again for the new width\n" << session.Screen().Dump();
    session.Type(KeyCtrlD);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "The quick brown fox jumps over\nthe dog\n");
    EXPECT_NE(session.Output().rfind("\x1b[?2004l"), std::string::npos) << "bracketed paste off again";
}

// One run of the editor: Options are added after the word write, Keys are typed, and Result is the
// whole file expected, with its final line feed.
struct CWriteKeysCase {
    const char* Name;
    std::vector<std::string> Options;
    std::string Keys;
    std::string Result;
};

void PrintTo(const CWriteKeysCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneWriteKeys : public TorvaneTaskDialog, public ::testing::WithParamInterface<CWriteKeysCase> {};

TEST_P(TorvaneWriteKeys, EditTheText)
{
    CPtyOptions options;
    options.Columns = 13;  // rows of 10 columns
    options.Rows = 10;
    CPtySession session(options);
    std::vector<std::string> arguments{"write"};
    arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
    startWithResultToFile(session, arguments);
    ASSERT_TRUE(session.WaitForText("Ctrl-D")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // Ctrl-D finishes the text here for every case, so the keys of a case must leave the editor
    // open.
    session.Type(GetParam().Keys + KeyCtrlD);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), GetParam().Result);
}

const std::string KeyCtrlHome = "\x1b[1;5H";
const std::string KeyCtrlEnd = "\x1b[1;5F";

// Up and Down move by screen rows and keep the column. The 16 digits and letters wrap after 10, so
// the cursor is at column 6 of the second row and Up puts the "!" before the 6. Home and End work
// on the whole typed line instead, over its wrapped rows. For --max 4, "a", "b", the line feed and
// "c" fill the limit; the final line feed of the output is not counted. Of six wide characters
// five fill a row, so Up from behind the sixth lands at column 2, after the first.
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneWriteKeys,
    ::testing::Values(CWriteKeysCase{"DefaultWithTheCursorAtItsEnd", {"--default", "ab\ncd"}, "!", "ab\ncd!\n"},
        CWriteKeysCase{"AFinalLineFeedIsNotDoubled", {"--default", "ab\n"}, "", "ab\n"},
        CWriteKeysCase{"EmptyTextIsOneLineFeed", {}, "", "\n"},
        CWriteKeysCase{"UpKeepsTheColumn", {"--default", "abcdef\nxy"}, KeyUp + "!", "ab!cdef\nxy\n"},
        CWriteKeysCase{"UpOverAWrappedRow", {"--default", "0123456789abcdef"}, KeyUp + "!", "012345!6789abcdef\n"},
        CWriteKeysCase{"DownToAShorterLineGoesToItsEnd", {"--default", "abcdef\nxy"},
            KeyCtrlHome + KeyEnd + KeyDown + "!", "abcdef\nxy!\n"},
        CWriteKeysCase{"HomeAndEndOfTheLineAsTyped", {"--default", "one\ntwo words here"}, KeyHome + "<" + KeyEnd + ">",
            "one\n<two words here>\n"},
        CWriteKeysCase{"CtrlHomeAndCtrlEnd", {"--default", "a\nb"}, KeyCtrlHome + "<" + KeyCtrlEnd + ">", "<a\nb>\n"},
        CWriteKeysCase{"BackspaceJoinsLines", {"--default", "ab\ncd"}, KeyHome + KeyBackspace, "abcd\n"},
        CWriteKeysCase{"DeleteAtTheEndOfALine", {"--default", "ab\ncd"}, KeyUp + KeyEnd + KeyDelete, "abcd\n"},
        CWriteKeysCase{"TabToTheNextStopOfFour", {}, "a\tb\t", "a   b   \n"},
        CWriteKeysCase{"PasteKeepsItsLineFeeds", {}, "\x1b[200~one\rtwo\nthree\tfour\x1b[201~",
            "one\ntwo\nthree four\n"},
        CWriteKeysCase{"MaxCountsLineFeeds", {"--max", "4"}, "ab\ncdef", "ab\nc\n"},
        CWriteKeysCase{"WideCharactersWrapWhole", {}, "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80" + KeyUp + "x",
            "\xe4\xb8\x80x\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\n"}),
    CaseName<CWriteKeysCase>);

TEST_F(TorvaneTaskDialog, WriteEscapeAsksBeforeDiscardingAChange)
{
    CPtySession session;
    startWithResultToFile(session, {"write", "--default", "draft"});
    ASSERT_TRUE(session.WaitForText("draft")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // The "!" makes the text differ from its default, which is what makes Escape ask first.
    session.Type("!" + KeyEscape);
    ASSERT_TRUE(session.WaitForText("Discard the changes?")) << session.Screen().Dump();
    ASSERT_TRUE(session.TypeAndWaitForFrame("n"));
    ASSERT_TRUE(session.WaitForText("Ctrl-D: done")) << "back to the text\n" << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("draft!")) << "the key only closed the question";
    // Had the answer reached the editor as well, an "n" would follow the "!".
    EXPECT_FALSE(session.Screen().Contains("draft!n"));
    // The text still differs from the default, so the question must come again; an answer of "n"
    // does not settle it for good.
    session.Type(KeyEscape);
    ASSERT_TRUE(session.WaitForText("Discard the changes?")) << session.Screen().Dump();
    session.Type("y");
    // Discarding counts as a cancel: status 1 and nothing written, not even the default.
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneTaskDialog, WriteEscapeWithoutAChangeCancelsAtOnce)
{
    CPtySession session;
    startWithResultToFile(session, {"write", "--default", "draft"});
    ASSERT_TRUE(session.WaitForText("draft")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // What counts is whether the text differs from the default, not whether a key was typed. If
    // the question did appear here, the command would wait for an answer and not end.
    session.Type("!" + KeyBackspace + KeyEscape);  // changed and changed back
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneTaskDialog, WriteEndedByASignalTurnsBracketedPasteOff)
{
    CPtySession session;
    startWithResultToFile(session, {"write"});
    ASSERT_TRUE(session.WaitForText("Ctrl-D: done")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForFrame());
    // Taken before the signal, so that the search below starts behind the drawing and finds only
    // bytes sent from here on.
    const std::size_t before = session.Output().size();
    session.Signal(SIGTERM);
    // The usual shell status for a command ended by a signal: with SIGTERM as 15 it is 128 + 15 =
    // 143.
    EXPECT_EQ(finish(session), 128 + SIGTERM);
    // The guard's restoring bytes turn bracketed paste off whatever the dialog.
    const std::string& output = session.Output();
    EXPECT_NE(output.find(RestoringBytesOnAlternateScreen, before), std::string::npos)
        << Printable(output.substr(before));
    // The order matters, not just the presence: the last switch off must come after the last
    // switch on, or the terminal would be left in paste mode.
    EXPECT_GT(output.rfind("\x1b[?2004l"), output.rfind("\x1b[?2004h")) << Printable(output.substr(before));
}

} // namespace
} // namespace TorvaneTest
