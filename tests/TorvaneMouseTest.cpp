// Mouse reporting in the torvane command: on while a full-screen dialog is
// open, off on every way out, never with --no-mouse or TORVANE_NO_MOUSE, and
// a wheel turn moves a list's selection by three entries.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

const std::vector<std::string> fiveEntries = {"--stdout", "menu", "--no-keys", "1", "One", "2", "Two", "3", "Three",
    "4", "Four", "5", "Five"};

// True when the last mouse mode `output` set is off (or none was set).
bool MouseLeftOff(const std::string& output)
{
    const std::size_t on = output.rfind(MouseReportingOn);
    const std::size_t off = output.rfind(MouseReportingOff);
    return on == std::string::npos || (off != std::string::npos && off > on);
}

TEST_F(TorvaneCommand, AWheelTurnMovesTheSelectionByThree)
{
    CPtySession session;
    startShell(session, torvaneCommand(fiveEntries) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    EXPECT_NE(session.Output().find(MouseReportingOn), std::string::npos) << Printable(session.Output());
    session.Type("\x1b[<65;10;5M");  // the wheel towards the user
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        int row = 0;
        for (; row < screen.Rows() && screen.Row(row).find("Four") == std::string::npos; ++row) {
        }
        return row < screen.Rows() && screen.ColorsAt(row, 2).Background == 7;  // the selection's black on white
    })) << session.Screen().Dump();
    session.Type("\x1b[<64;10;5M");  // and away: back up three
    session.Type("\x1b[<65;10;5M\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_TRUE(session.Screen().Contains("4")) << session.Screen().Dump();
    EXPECT_TRUE(MouseLeftOff(session.Output())) << Printable(session.Output());
}

// A wheel turn does not go round an end as Up and Down do: it stops there,
// in the list and among the query line's matches.
TEST_F(TorvaneCommand, AWheelTurnStopsAtTheEndsOfAList)
{
    for (const char* dialog : {"menu", "checklist"}) {
        CPtySession session;
        std::vector<std::string> words = fiveEntries;
        words[1] = dialog;
        startShell(session, torvaneCommand(words) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type("\x1b[<65;10;5M\x1b[<65;10;5M\x1b[<64;10;5M\x1b[<65;10;5M");  // Four, Five, Two, Five
        ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
            for (int row = 0; row < screen.Rows(); ++row) {
                if (screen.Row(row).find("Five") != std::string::npos) {
                    return screen.ColorsAt(row, 3).Background == 7;
                }
            }
            return false;
        })) << dialog << "\n" << session.Screen().Dump();
        session.Type("/o");  // One, Two, Four
        ASSERT_TRUE(session.WaitForText("3/5")) << session.Screen().Dump();
        session.Type("\x1b[<64;10;5M\x1b[<65;10;5M\x1b[<65;10;5M\r");  // One, Four, Four
        EXPECT_EQ(finish(session), 0) << dialog;
        if (std::string(dialog) == "menu") {
            EXPECT_NE(session.Output().rfind("4\r\n"), std::string::npos) << Printable(session.Output());
        }
    }
}

// The SGR report of a left click (press and release) on a cell, counted from 0.
std::string ClickAt(int row, int column)
{
    const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// The column where `text` first shows on `row`, for rows of characters one column wide each.
int ColumnOf(const CScreen& screen, int row, const std::string& text)
{
    const std::string shown = screen.Row(row);
    const std::size_t at = shown.find(text);
    int column = 0;
    for (std::size_t i = 0; i < at && i < shown.size(); ++i) {
        column += (static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80 ? 1 : 0;  // UTF-8 lead bytes
    }
    return at == std::string::npos ? -1 : column;
}

int RowOf(const CScreen& screen, const std::string& text)
{
    for (int row = 0; row < screen.Rows(); ++row) {
        if (screen.Row(row).find(text) != std::string::npos) {
            return row;
        }
    }
    return -1;
}

// With the query line open, a click selects a match and a double click
// chooses it.
TEST_F(TorvaneCommand, AClickOnAMatchOfTheQueryLineSelectsAndChoosesIt)
{
    CPtySession session;
    startShell(session, torvaneCommand(fiveEntries) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("/o");
    ASSERT_TRUE(session.WaitForText("3/5")) << session.Screen().Dump();
    const int four = RowOf(session.Screen(), "Four");
    session.Type(ClickAt(four, 6));
    ASSERT_TRUE(session.WaitFor([four](const CScreen& screen) { return screen.ColorsAt(four, 3).Background == 7; }))
        << session.Screen().Dump();
    session.Type(ClickAt(four + 3, 6) + ClickAt(four, 6));  // below the matches: nothing; then the second click
    EXPECT_EQ(finish(session), 0);
    EXPECT_NE(session.Output().rfind("4\r\n"), std::string::npos) << Printable(session.Output());
}

TEST_F(TorvaneCommand, AClickSelectsAnEntryAndADoubleClickChoosesIt)
{
    for (const char* dialog : {"menu", "checklist"}) {
        CPtySession session;
        std::vector<std::string> words = fiveEntries;
        words[1] = dialog;
        startShell(session, torvaneCommand(words) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int three = RowOf(session.Screen(), "Three");
        session.Type(ClickAt(three, 10));
        ASSERT_TRUE(session.WaitFor([three](const CScreen& screen) {
            return screen.ColorsAt(three, 3).Background == 7;  // the selection's black on white
        })) << session.Screen().Dump();
        session.Type(ClickAt(0, 10));  // on the caption's row: no entry, nothing happens
        const int two = RowOf(session.Screen(), "Two");
        session.Type(ClickAt(two, 8) + ClickAt(two, 8));  // past a checklist's mark, which a click turns
        EXPECT_EQ(finish(session), 0) << dialog;
        if (std::string(dialog) == "menu") {
            EXPECT_NE(session.Output().rfind("2\r\n"), std::string::npos) << Printable(session.Output());
        }
        EXPECT_TRUE(MouseLeftOff(session.Output()));
    }
}

// A click on a mark ("[ ]") turns it, however quickly the next follows: two
// quick clicks on one turn it twice and choose nothing; a double click on
// an entry's text chooses without turning its mark.
TEST_F(TorvaneCommand, AClickOnAChecklistMarkTurnsIt)
{
    CPtySession session;
    std::vector<std::string> words = fiveEntries;
    words[1] = "checklist";
    startShell(session, torvaneCommand(words) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int three = RowOf(session.Screen(), "Three");
    const int four = RowOf(session.Screen(), "Four");
    const int five = RowOf(session.Screen(), "Five");
    session.Type(ClickAt(three, 3));
    ASSERT_TRUE(session.WaitForText("[x] Three")) << session.Screen().Dump();
    session.Type(ClickAt(five, 2) + ClickAt(five, 4));  // on and off again, both within the brackets
    session.Type(ClickAt(four, 5));  // the space after the mark is the text's: it only selects
    session.Type(ClickAt(four, 4));
    ASSERT_TRUE(session.WaitForText("[x] Four")) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("[ ] Five")) << session.Screen().Dump();
    const int two = RowOf(session.Screen(), "Two");
    session.Type(ClickAt(two, 9) + ClickAt(two, 9));
    EXPECT_EQ(finish(session), 0);
    EXPECT_NE(session.Output().find("\x1b[?1049l3\r\n4\r\n"), std::string::npos) << Printable(session.Output());
    EXPECT_TRUE(MouseLeftOff(session.Output())) << Printable(session.Output());
}

// A click on the input field puts the cursor before the character drawn in
// that column, counted by display width: either half of a wide character.
TEST_F(TorvaneCommand, AClickInTheLineEditorMovesTheCursor)
{
    CPtySession session;
    startShell(session, torvaneCommand({"--stdout", "input", "--default", "\u9577ab", "Name"}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("\u9577ab")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int field = RowOf(session.Screen(), "\u9577ab");
    session.Type(ClickAt(field, 4));  // on the "a", after the wide character's two columns
    ASSERT_TRUE(session.WaitFor([field](const CScreen& screen) {
        return screen.Cursor().Row == field && screen.Cursor().Column == 4;
    })) << session.Screen().Dump();
    session.Type("X");
    ASSERT_TRUE(session.WaitForText("\u9577Xab")) << session.Screen().Dump();
    session.Type(ClickAt(field, 3) + "Y");  // the right half of the wide character
    ASSERT_TRUE(session.WaitForText("Y\u9577Xab")) << session.Screen().Dump();
    session.Type(ClickAt(field, 40) + "Z" + ClickAt(0, 3) + "\r");  // past the end; on the caption, nothing
    EXPECT_EQ(finish(session), 0);
    EXPECT_NE(session.Output().rfind("Y\u9577XabZ\r\n"), std::string::npos) << Printable(session.Output());
    EXPECT_TRUE(MouseLeftOff(session.Output())) << Printable(session.Output());
}

// The table's wheel scrolls three rows, the selection kept in the window;
// a click selects a row, a double click chooses it; the header does nothing.
TEST_F(TorvaneCommand, TheTablesWheelScrollsAndClicksSelectAndChoose)
{
    std::string csv = "name,number\n";
    for (int row = 1; row <= 30; ++row) {
        csv += "row" + std::to_string(row) + "," + std::to_string(row) + "\n";
    }
    const std::string path = writeFile("rows.csv", csv);
    CPtyOptions options;
    options.Rows = 10;  // the header, its rule, seven rows and the footer
    CPtySession session(options);
    startShell(session, torvaneCommand({"--output-fd", "3", "table", "--header", "--file", path}) + " 3>"
        + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("row7 ")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const auto highlighted = [](int row) {
        return [row](const CScreen& screen) { return screen.ColorsAt(row, 2) == CCellColors{0, 7}; };
    };
    session.Type("\x1b[<65;5;5M");
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
        return screen.TrimmedRow(2).rfind("  row4 ", 0) == 0 && highlighted(2)(screen);
    })) << "three rows on, the selection with the window's first row\n" << session.Screen().Dump();
    ASSERT_TRUE(session.TypeAndWaitForFrame(ClickAt(5, 10)));
    ASSERT_TRUE(session.WaitFor(highlighted(5))) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("row 7 of")) << session.Screen().Dump();
    session.Type("\x1b[<64;5;5M\x1b[<64;5;5M");  // back, no further than the first row
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
        return screen.TrimmedRow(2).rfind("  row1 ", 0) == 0 && highlighted(8)(screen);
    })) << session.Screen().Dump();
    session.Type(ClickAt(0, 3) + ClickAt(0, 3));  // the header: nothing
    session.Type(ClickAt(3, 3) + ClickAt(3, 3));
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "row2,2\n");
}

// A click on a form's field focuses it and puts the cursor where it fell; a
// click on a label focuses its field and leaves the cursor where it was.
TEST_F(TorvaneCommand, AClickFocusesAFormFieldAndPlacesTheCursor)
{
    CPtyOptions options;
    options.Columns = 40;
    options.Rows = 10;
    CPtySession session(options);
    startShell(session, torvaneCommand({"--output-fd", "3", "form", "--caption", "Account", "--field", "User=ada",
        "--field", "Note=a=b"}) + " 3>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("a=b")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int user = RowOf(session.Screen(), "User");
    const int note = RowOf(session.Screen(), "Note");
    const int text = ColumnOf(session.Screen(), note, "a=b");
    session.Type(ClickAt(note, text + 1));
    ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
        return screen.Cursor().Row == note && screen.Cursor().Column == text + 1;
    })) << session.Screen().Dump();
    session.Type("X" + ClickAt(user, 5) + "!");
    ASSERT_TRUE(session.WaitForText("ada!")) << session.Screen().Dump();
    session.Type(ClickAt(0, 1) + "\x04");  // off the fields: nothing; Ctrl-D submits
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "ada!\naX=b\n");
}

// A click on a button presses it, its bar's padding included; a click just
// beside it (the gap between the answers, past the bar) does nothing.
TEST_F(TorvaneCommand, AClickOnAButtonPressesIt)
{
    struct CButtonCase {
        std::vector<std::string> Words;
        std::string Label;  // the button clicked
        int Offset;         // from the label's first column: -1 is the bar's padding
        int Beside;         // clicked first, from the label's first column, to no effect
        int Status;
    };
    const std::vector<CButtonCase> cases = {
        {{"yesno", "Go on?"}, "No", 0, -2, 1},
        {{"yesno", "--default", "no", "Go on?"}, "Yes", -1, -2, 0},
        {{"yesno", "--yes-label", "Weiter", "Go on?"}, "Weiter", 6, 7, 0},
        {{"message", "--button", "Close", "All done"}, "Close", 2, 6, 0},
    };
    for (const CButtonCase& c : cases) {
        SCOPED_TRACE(c.Words[0] + " " + c.Label);
        CPtySession session;
        startShell(session, torvaneCommand(c.Words) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForText(c.Label)) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int row = RowOf(session.Screen(), c.Label);
        const int column = ColumnOf(session.Screen(), row, c.Label);
        session.Type(ClickAt(row, column + c.Beside) + ClickAt(row - 1, column + c.Offset));
        session.Type(ClickAt(row, column + c.Offset));
        EXPECT_EQ(finish(session), c.Status) << session.Screen().Dump();
        EXPECT_TRUE(MouseLeftOff(session.Output()));
    }
}

// The whiptail front end's boxes: a click on a list's mark turns it, on an
// entry selects it, a double click acts as Enter, and a click on a button
// presses it.
TEST_F(TorvaneCommand, ClicksInTheWhiptailBoxes)
{
    {
        CPtySession session;
        startShell(session, torvaneCommand({"whiptail", "--checklist", "Pick", "12", "40", "3", "a", "Apple", "off",
            "b", "Banana", "on", "c", "Cherry", "off"}) + " 2>" + quotedPathOf("chosen"));
        ASSERT_TRUE(session.WaitForText("Cherry")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int apple = RowOf(session.Screen(), "Apple");
        const int banana = RowOf(session.Screen(), "Banana");
        const int mark = ColumnOf(session.Screen(), apple, "[ ]");
        session.Type(ClickAt(apple, mark + 1) + ClickAt(banana, mark));
        ASSERT_TRUE(session.WaitFor([&](const CScreen& screen) {
            return screen.Row(apple).find("[*] a") != std::string::npos
                && screen.Row(banana).find("[ ] b") != std::string::npos;
        })) << session.Screen().Dump();
        const int ok = RowOf(session.Screen(), "<Ok>");
        session.Type(ClickAt(ok, ColumnOf(session.Screen(), ok, "<Ok>") + 3));
        EXPECT_EQ(finish(session), 0);
        EXPECT_EQ(readFile("chosen"), "\"a\"");
    }
    {
        CPtySession session;
        startShell(session, torvaneCommand({"whiptail", "--menu", "Go", "12", "40", "3", "a", "Apple", "b", "Banana",
            "c", "Cherry"}) + " 2>" + quotedPathOf("chosen"));
        ASSERT_TRUE(session.WaitForText("Cherry")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int cherry = RowOf(session.Screen(), "Cherry");
        const int column = ColumnOf(session.Screen(), cherry, "Cherry");
        session.Type(ClickAt(cherry, column) + ClickAt(cherry, column));
        EXPECT_EQ(finish(session), 0);
        EXPECT_EQ(readFile("chosen"), "c");
    }
    {
        // The wheel moves the list with a button focused, stopping at the end.
        CPtySession session;
        startShell(session, torvaneCommand({"whiptail", "--menu", "Go", "14", "40", "3", "a", "Apple", "b", "Banana",
            "c", "Cherry", "d", "Date", "e", "Elder"}) + " 2>" + quotedPathOf("chosen"));
        ASSERT_TRUE(session.WaitForText("Cherry")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type("\t\x1b[<65;30;10M\x1b[<65;30;10M");
        ASSERT_TRUE(session.WaitForText("Elder")) << session.Screen().Dump();
        session.Type("\r");
        EXPECT_EQ(finish(session), 0);
        EXPECT_EQ(readFile("chosen"), "e");
    }
    {
        CPtySession session;
        startShell(session, torvaneCommand({"whiptail", "--yesno", "Sure?", "8", "30"}) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForText("<No>")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int row = RowOf(session.Screen(), "<No>");
        session.Type(ClickAt(row, ColumnOf(session.Screen(), row, "<No>")));
        EXPECT_EQ(finish(session), 1);
        EXPECT_TRUE(MouseLeftOff(session.Output()));
    }
}

// The buttons of the dialog front end's boxes with rings of their own (the
// calendar, the time box) and of a message box take clicks too.
TEST_F(TorvaneCommand, ClicksPressTheDialogBoxesButtons)
{
    struct CBoxCase {
        std::vector<std::string> Words;
        std::string Button;
        int Status;
    };
    const std::vector<CBoxCase> cases = {
        {{"dialog", "--calendar", "Day", "0", "0", "2", "1", "2027"}, "< OK >", 0},
        {{"dialog", "--timebox", "Time", "0", "0", "12", "30", "0"}, "< Cancel >", 1},
        {{"dialog", "--yesno", "Sure?", "0", "0"}, "< No >", 1},
        {{"dialog", "--msgbox", "Done", "0", "0"}, "< OK >", 0},
    };
    for (const CBoxCase& c : cases) {
        SCOPED_TRACE(c.Words[1]);
        CPtySession session;
        startShell(session, torvaneCommand(c.Words) + " 2>" + quotedPathOf("answer"));
        ASSERT_TRUE(session.WaitForText(c.Button)) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int row = RowOf(session.Screen(), c.Button);
        const int column = ColumnOf(session.Screen(), row, c.Button);
        session.Type(ClickAt(row, column - 1) + ClickAt(row - 1, column));  // beside it and above it: nothing
        session.Type(ClickAt(row, column + static_cast<int>(c.Button.size()) - 1));  // its last cell
        EXPECT_EQ(finish(session), c.Status) << session.Screen().Dump();
        if (c.Words[1] == "--calendar") {
            EXPECT_EQ(readFile("answer"), "02/01/2027");
        }
    }
}

// A click on a field of the dialog front end's form focuses it and puts its
// cursor where it fell; a click on a label does nothing.
TEST_F(TorvaneCommand, AClickFocusesAFieldOfTheDialogForm)
{
    CPtySession session;
    startShell(session, torvaneCommand({"dialog", "--form", "Who", "0", "0", "0", "Name:", "1", "1", "abc", "1", "8",
        "10", "0", "City:", "2", "1", "xyz", "2", "8", "10", "0"}) + " 2>" + quotedPathOf("answer"));
    ASSERT_TRUE(session.WaitForText("xyz")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int city = RowOf(session.Screen(), "xyz");
    const int column = ColumnOf(session.Screen(), city, "xyz");
    session.Type(ClickAt(city, column + 1) + "Q" + ClickAt(city - 1, ColumnOf(session.Screen(), city - 1, "Name")));
    ASSERT_TRUE(session.WaitForText("xQyz")) << session.Screen().Dump();
    session.Type("R\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("answer"), "abc\nxQRyz\n");
}

// Dialog's build list: a click selects an entry on its side, a double click
// moves it across as Space does.
TEST_F(TorvaneCommand, ADoubleClickMovesABuildListEntryAcross)
{
    CPtySession session;
    startShell(session, torvaneCommand({"dialog", "--buildlist", "Pick", "0", "0", "5", "a", "Apple", "off", "b",
        "Banana", "on", "c", "Cherry", "off"}) + " 2>" + quotedPathOf("answer"));
    ASSERT_TRUE(session.WaitForText("Cherry")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int cherry = RowOf(session.Screen(), "Cherry");
    const int column = ColumnOf(session.Screen(), cherry, "Cherry");
    session.Type(ClickAt(cherry, column) + ClickAt(cherry, column));
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        const int banana = RowOf(screen, "Banana");
        return banana >= 0 && ColumnOf(screen, banana + 1, "Cherry") == ColumnOf(screen, banana, "Banana");
    })) << "Cherry under Banana on the right\n" << session.Screen().Dump();
    const int banana = RowOf(session.Screen(), "Banana");
    const int right = ColumnOf(session.Screen(), banana, "Banana");
    session.Type(ClickAt(banana, right + 1) + ClickAt(banana, right + 1) + "\r");  // Banana back to the left
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("answer"), "c");
}

// Dialog's edit box: a click on the text puts the cursor there, a click on
// OK presses it.
TEST_F(TorvaneCommand, AClickPlacesTheEditBoxCursorAndPressesOk)
{
    const std::string path = writeFile("notes", "alpha\nbravo\n");
    CPtySession session;
    startShell(session, torvaneCommand({"dialog", "--editbox", path, "0", "0"}) + " 2>" + quotedPathOf("answer"));
    ASSERT_TRUE(session.WaitForText("bravo")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int row = RowOf(session.Screen(), "bravo");
    session.Type(ClickAt(row, ColumnOf(session.Screen(), row, "bravo") + 2) + "X");
    ASSERT_TRUE(session.WaitForText("brXavo")) << session.Screen().Dump();
    const int ok = RowOf(session.Screen(), "< OK >");
    session.Type(ClickAt(ok, ColumnOf(session.Screen(), ok, "< OK >") + 2));
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("answer"), "alpha\nbrXavo\n");
}

// The whiptail input box's field takes a click as the line editor does, and
// its text box scrolls three lines a wheel turn.
TEST_F(TorvaneCommand, TheWhiptailInputAndTextBoxesTakeTheMouse)
{
    {
        CPtySession session;
        startShell(session, torvaneCommand({"whiptail", "--inputbox", "Name", "10", "40", "abcd"}) + " 2>"
            + quotedPathOf("typed"));
        ASSERT_TRUE(session.WaitForText("abcd")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int row = RowOf(session.Screen(), "abcd");
        session.Type(ClickAt(row, ColumnOf(session.Screen(), row, "abcd") + 2) + "X");
        ASSERT_TRUE(session.WaitForText("abXcd")) << session.Screen().Dump();
        session.Type("\r");
        EXPECT_EQ(finish(session), 0);
        EXPECT_EQ(readFile("typed"), "abXcd");
    }
    {
        std::string text;
        for (int line = 1; line <= 40; ++line) {
            text += "line " + std::to_string(line) + "\n";
        }
        const std::string path = writeFile("text", text);
        CPtySession session;
        startShell(session, torvaneCommand({"whiptail", "--textbox", path, "12", "40"}) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForText("line 1 ")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        const int top = RowOf(session.Screen(), "line 1 ");
        session.Type("\x1b[<65;30;8M\x1b[<65;30;8M\x1b[<64;30;8M");
        ASSERT_TRUE(session.WaitFor([top](const CScreen& screen) {
            return screen.Row(top).find("line 4 ") != std::string::npos;
        })) << session.Screen().Dump();
        session.Type("\r");
        EXPECT_EQ(finish(session), 0);
    }
}

// The query lines of the menu, the table and the file picker are line
// editors: a click on one puts its cursor there.
TEST_F(TorvaneCommand, AClickOnAQueryLinePlacesItsCursor)
{
    const std::string csv = writeFile("rows.csv", "name\nalpha\nbeta\n");
    const std::vector<std::vector<std::string>> dialogs = {fiveEntries, {"table", "--header", "--file", csv}};
    for (const std::vector<std::string>& words : dialogs) {
        SCOPED_TRACE(words == fiveEntries ? "menu" : "table");
        CPtySession session;
        startShell(session, torvaneCommand(words) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type("/ab");
        ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
            return screen.TrimmedRow(screen.Rows() - 1).find("/ab") != std::string::npos;
        })) << session.Screen().Dump();
        const int row = session.Screen().Rows() - 1;
        const int slash = ColumnOf(session.Screen(), row, "/ab");
        session.Type(ClickAt(row, slash + 2) + "X" + ClickAt(row, slash) + "Y");  // before "b"; on the "/", nothing
        ASSERT_TRUE(session.WaitFor([row](const CScreen& screen) {
            return screen.Row(row).find("/aXYb") != std::string::npos;
        })) << session.Screen().Dump();
        session.Type("\x1b\x1b");
        EXPECT_EQ(finish(session), 1);
    }
}

// The text editor of `write`: a click puts the cursor before the character
// drawn there, at the end of a row past its text, at the end of the text
// below it.
TEST_F(TorvaneCommand, AClickInTheTextEditorPlacesTheCursor)
{
    CPtySession session;
    startShell(session, torvaneCommand({"--output-fd", "3", "write", "--caption", "Notes", "--default",
        "first line\nsecond"}) + " 3>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("second")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int first = RowOf(session.Screen(), "first line");
    const int column = ColumnOf(session.Screen(), first, "first line");
    session.Type(ClickAt(first, column + 6) + "X");  // before "line"
    ASSERT_TRUE(session.WaitForText("first Xline")) << session.Screen().Dump();
    session.Type(ClickAt(first + 1, column + 30) + "Y");  // past the end of "second"
    ASSERT_TRUE(session.WaitForText("secondY")) << session.Screen().Dump();
    session.Type(ClickAt(first + 5, column) + "Z" + ClickAt(0, 0) + "\x04");  // below the text; the caption's row
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "first Xline\nsecondYZ\n");
}

TEST_F(TorvaneCommand, AWheelTurnScrollsTheViewerByThreeLines)
{
    std::string text;
    for (int line = 1; line <= 100; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    const std::string path = writeFile("text", text);
    CPtySession session;
    startShell(session, torvaneCommand({"view", path}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("line 1")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    const int firstTextRow = RowOf(session.Screen(), "line 1");
    session.Type("\x1b[<65;10;10M");
    EXPECT_TRUE(session.WaitFor([firstTextRow](const CScreen& screen) {
        return screen.TrimmedRow(firstTextRow) == "line 4";
    })) << session.Screen().Dump();
    session.Type("\x1b[<64;10;10M\x1b[<64;10;10M");  // up again, and no further than the start
    EXPECT_TRUE(session.WaitFor([firstTextRow](const CScreen& screen) {
        return screen.TrimmedRow(firstTextRow) == "line 1";
    })) << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
    EXPECT_TRUE(MouseLeftOff(session.Output())) << Printable(session.Output());
}

// The viewer's search prompt is a line editor: a click on it places its cursor.
TEST_F(TorvaneCommand, AClickOnTheViewersPromptPlacesItsCursor)
{
    const std::string path = writeFile("text", "one\ntwo\n");
    CPtySession session;
    startShell(session, torvaneCommand({"view", path}) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("two")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("/abc");
    const int row = session.Screen().Rows() - 1;
    ASSERT_TRUE(session.WaitFor([row](const CScreen& screen) { return screen.TrimmedRow(row) == "/abc"; }))
        << session.Screen().Dump();
    session.Type(ClickAt(row, 2) + "X" + ClickAt(row, 0) + "Y");  // before "b"; on the "/", nothing
    ASSERT_TRUE(session.WaitFor([row](const CScreen& screen) { return screen.TrimmedRow(row) == "/aXYbc"; }))
        << session.Screen().Dump();
    session.Type("\x1b");
    ASSERT_TRUE(session.WaitFor([row](const CScreen& screen) { return screen.TrimmedRow(row).find('/') != 0; }))
        << session.Screen().Dump();
    session.Type("q");
    EXPECT_EQ(finish(session), 0);
}

TEST_F(TorvaneCommand, NoMouseReportingWhenTurnedOff)
{
    for (const bool byOption : {true, false}) {
        CPtySession session;
        std::vector<std::string> words = fiveEntries;
        if (byOption) {
            words.insert(words.begin(), "--no-mouse");
        }
        startShell(session, (byOption ? "" : "TORVANE_NO_MOUSE=1 ") + torvaneCommand(words) + " 2>/dev/null");
        ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
        ASSERT_TRUE(session.WaitForKeyRead());
        session.Type("\r");
        EXPECT_EQ(finish(session), 0);
        EXPECT_EQ(session.Output().find("\x1b[?1000h"), std::string::npos) << Printable(session.Output());
    }
}

TEST_F(TorvaneCommand, MouseReportingOffWhenASignalEndsTheDialog)
{
    CPtySession session;
    startShell(session, torvaneCommand(fiveEntries) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Five")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Signal(SIGTERM);
    EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(MouseLeftOff(session.Output())) << Printable(session.Output());
}

TEST_F(TorvaneCommand, APlainDialogTurnsNoMouseReportingOn)
{
    CPtySession session;
    startShell(session, "TERM=dumb; export TERM; " + torvaneCommand(fiveEntries) + " 2>/dev/null");
    ASSERT_TRUE(session.WaitForText("Number: ")) << session.Screen().Dump();
    session.Type("1\r");
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << Printable(session.Output());
}

} // namespace
} // namespace TorvaneTest
