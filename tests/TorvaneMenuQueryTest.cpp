// The "/" query line of torvane menu and checklist (the library's dialog menu
// and checklist under them), end to end on a pseudo-terminal: the entries
// narrowed as the query is typed, Esc closing the line before it cancels, and
// the checklist's marks kept through every change of the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Each test runs the command through a shell on a ten-row pseudo-terminal, types raw key bytes and
// polls the emulated screen until it shows the expected state. The fixture's static helpers turn a
// screen into plain values: the entries from row 3 down, the query and its count on the bottom
// row, the highlight's colours. Most keys are sent only after the screen has shown the effect of
// the ones before, so a failed wait points at the step that broke. The exit status comes from
// finish, and the result file is read only after it.
const std::string KeyTab = "\t";
const std::string KeyShiftTab = "\x1b[Z";
const std::string KeyBackspace = "\x7f";
// The literal is in two pieces because a hex escape takes in every hex digit after it, and "a" is
// one: written together, the escape would run on past the 1b.
const std::string KeyAltA = "\x1b" "a";
// Each test must set its terminal to this height, since the lambdas find the query line at Rows -
// 1, which is row 9.
constexpr int Rows = 10;

class TorvaneMenuQuery : public TorvaneCommand {
protected:
    void start(CPtySession& session, const std::vector<std::string>& arguments) const
    {
        // The choice is read from the command's standard error, so that goes to a file while the
        // dialog stays on the terminal.
        startShell(session, torvaneCommand(arguments) + " 2>" + quotedPathOf("result"));
    }

    // The entry rows from row 3, trimmed, up to the first blank one.
    static std::vector<std::string> entries(const CScreen& screen)
    {
        std::vector<std::string> shown;
        // The last row is left out because the query line is drawn there; on ten rows this reads
        // rows 3 to 8, six entries at most.
        for (int row = 3; row < screen.Rows() - 1 && !screen.TrimmedRow(row).empty(); ++row) {
            const std::string text = screen.TrimmedRow(row);
            // With nothing but spaces find_first_not_of gives npos, and substr throws for a start
            // past the end; the min turns that into an empty string.
            shown.push_back(text.substr(std::min<std::size_t>(text.find_first_not_of(' '), text.size())));
        }
        return shown;
    }
    static bool showsEntries(const CScreen& screen, const std::vector<std::string>& expected)
    {
        return entries(screen) == expected;
    }
    static bool queryLineIs(const CScreen& screen, const std::string& query, const std::string& count)
    {
        const std::string row = screen.TrimmedRow(screen.Rows() - 1);
        // The query is compared at the row's start and the count at its end, whatever padding lies
        // between. The size test comes first because row.size() - count.size() would wrap round on
        // a shorter row.
        return row.compare(0, query.size() + 1, "/" + query) == 0 && row.size() >= count.size() &&
               row.compare(row.size() - count.size(), count.size(), count) == 0;
    }
    // The menu's highlight: black on white.
    static bool selected(const CScreen& screen, int row) { return screen.ColorsAt(row, 2) == CCellColors{0, 7}; }
};

TEST_F(TorvaneMenuQuery, SlashNarrowsTheMenuAndEscapeClosesTheLineBeforeItCancels)
{
    CPtyOptions options;
    options.Rows = Rows;
    CPtySession session(options);
    start(session, {"menu", "--no-keys", "--caption", "Fruit", "a", "Apple", "b", "Banana", "c", "Cherry", "v", "Avocado"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return showsEntries(s, {"Apple", "Banana", "Cherry", "Avocado"}); }))
        << session.Screen().Dump();
    session.Type("c");  // before "/": the jump to the entry whose key begins with c
    // Entries start at row 3, so Cherry, the third, is on row 5.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return selected(s, 5); })) << session.Screen().Dump();
    session.Type("/");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return queryLineIs(s, "", "4/4") && showsEntries(s, {"Apple", "Banana", "Cherry", "Avocado"}) && selected(s, 5);
    })) << session.Screen().Dump();
    session.Type("a");
    // Cherry has no "a" and drops out, taking the selection with it, so the highlight moves to
    // Apple on row 3.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return queryLineIs(s, "a", "3/4") && showsEntries(s, {"Apple", "Banana", "Avocado"}) && selected(s, 3);
    })) << "c no longer jumps: the selection goes to the first match\n" << session.Screen().Dump();
    session.Type("v o");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return queryLineIs(s, "av o", "1/4") && showsEntries(s, {"Avocado"}); }))
        << "space separates terms\n" << session.Screen().Dump();
    session.Type("zz");
    // The second term is now "ozz", which no entry holds. The notice stands where the first entry
    // would, so entries() returns it as the only one.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return queryLineIs(s, "av ozz", "0/4") && showsEntries(s, {"no match"}); }))
        << session.Screen().Dump();
    session.Type(KeyBackspace + KeyBackspace);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return showsEntries(s, {"Avocado"}) && selected(s, 3); }))
        << session.Screen().Dump();
    session.Type(KeyEscape);
    // Avocado was on row 3 as the only match and is on row 6 in the whole list: the selection
    // follows the entry, not the row. Waiting here also makes sure the next Esc meets a closed
    // line.
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return showsEntries(s, {"Apple", "Banana", "Cherry", "Avocado"}) && selected(s, 6) && s.TrimmedRow(Rows - 1).empty();
    })) << "every entry again, the selection kept\n" << session.Screen().Dump();
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

TEST_F(TorvaneMenuQuery, EnterOnTheQueryLineChoosesTheSelectedMatch)
{
    CPtyOptions options;
    options.Rows = Rows;
    CPtySession session(options);
    start(session, {"menu", "--no-keys", "1", "Apple", "2", "Banana", "3", "Cherry", "4", "Avocado"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return entries(s).size() == 4; })) << session.Screen().Dump();
    session.Type("/a");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return queryLineIs(s, "a", "3/4"); })) << session.Screen().Dump();
    // The matches are Apple, Banana and Avocado on rows 3 to 5. Avocado is third among them but
    // its key is 4, so the result shows that the key is written and not the position.
    session.Type(KeyEnd);  // the last match
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return selected(s, 5); })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "4\n");
}

TEST_F(TorvaneMenuQuery, ChecklistKeepsItsMarksThroughEveryChangeOfTheQuery)
{
    CPtyOptions options;
    options.Rows = Rows;
    CPtySession session(options);
    start(session, {"checklist", "--no-keys", "--on", "b", "a", "Apple", "b", "Banana", "c", "Cherry", "v", "Avocado"});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return showsEntries(s, {"[ ] Apple", "[x] Banana", "[ ] Cherry", "[ ] Avocado"});
    })) << session.Screen().Dump();
    session.Type("/a ");  // Space goes into the query, it turns nothing
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return queryLineIs(s, "a ", "3/4") && showsEntries(s, {"[ ] Apple", "[x] Banana", "[ ] Avocado"});
    })) << session.Screen().Dump();
    // The query is now "a v", two terms that only Avocado satisfies.
    session.Type("v");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return showsEntries(s, {"[ ] Avocado"}); })) << session.Screen().Dump();
    session.Type(KeyTab);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return showsEntries(s, {"[x] Avocado"}); })) << session.Screen().Dump();
    // Three backspaces empty the query, then "ch" leaves Cherry alone, with the marked Avocado out
    // of view.
    session.Type(KeyBackspace + KeyBackspace + KeyBackspace + "ch");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return showsEntries(s, {"[ ] Cherry"}); })) << session.Screen().Dump();
    // Shift-Tab has to come first, while Cherry is the only match; the new query "e" then shows it
    // marked beside Apple.
    session.Type(KeyShiftTab + KeyBackspace + KeyBackspace + "e");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return showsEntries(s, {"[ ] Apple", "[x] Cherry"}) && queryLineIs(s, "e", "2/4");
    })) << session.Screen().Dump();
    // Cherry is marked already and stays so: Alt-A does not flip each mark.
    session.Type(KeyAltA);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return showsEntries(s, {"[x] Apple", "[x] Cherry"}); }))
        << session.Screen().Dump();
    session.Type(KeyEscape);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return showsEntries(s, {"[x] Apple", "[x] Banana", "[x] Cherry", "[x] Avocado"});
    })) << "every mark kept\n" << session.Screen().Dump();
    // All four are marked, so Space takes one away whichever entry is selected, and three keys
    // remain, one to a line.
    session.Type(" " + KeyEnter);  // back on the list, Space turns the selected entry again
    EXPECT_EQ(finish(session), 0);
    const std::string result = readFile("result");
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 3) << result;
}

// The query line is an editor: the cursor shows at its insertion point while
// the line is open, and hides again once Esc closes it, for both dialogs.
TEST_F(TorvaneMenuQuery, TheCursorShowsAtTheInsertionPointWhileTheQueryLineIsOpen)
{
    for (const char* dialog : {"menu", "checklist"}) {
        SCOPED_TRACE(dialog);
        CPtyOptions options;
        options.Rows = Rows;
        CPtySession session(options);
        start(session, {dialog, "--no-keys", "a", "Apple", "b", "Banana", "c", "Cherry"});
        // The cursor must be seen hidden first, or its showing later would prove nothing about the
        // query line.
        ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return entries(s).size() == 3 && !s.CursorVisible(); }))
            << session.Screen().Dump();
        const auto cursorAt = [](const CScreen& s, int column) {
            return s.CursorVisible() && s.Cursor().Row == Rows - 1 && s.Cursor().Column == column;
        };
        session.Type("/an");
        // The "/" is in column 0 and "an" in columns 1 and 2, so the insertion point is column 3;
        // Left then takes it to 2.
        ASSERT_TRUE(session.WaitFor([&](const CScreen& s) { return queryLineIs(s, "an", "1/3") && cursorAt(s, 3); }))
            << "after \"/an\"\n" << session.Screen().Dump();
        session.Type(KeyLeft);
        ASSERT_TRUE(session.WaitFor([&](const CScreen& s) { return cursorAt(s, 2); })) << session.Screen().Dump();
        session.Type(KeyEscape);
        ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
            return entries(s).size() == 3 && s.TrimmedRow(Rows - 1).empty() && !s.CursorVisible();
        })) << "hidden again on the whole list\n" << session.Screen().Dump();
        session.Type(KeyEscape);
        EXPECT_EQ(finish(session), 1);
    }
}

} // namespace
} // namespace TorvaneTest
