// torvane menu over a long items file, end to end on a pseudo-terminal: the
// entries are read where a frame needs them (the window near the selection,
// the position among all entries, type-ahead over every key), and a file
// cut short while it is shown reads as NUL bytes instead of ending torvane.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

const std::string KeyHome = "\x1b[H";

class TorvaneLongMenu : public TorvaneCommand {
protected:
    // Entries k1 to k`count`, "Item N of the menu", a comment every 1000.
    std::string writeItems(int count) const
    {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(count) * 32);
        for (int i = 1; i <= count; ++i) {
            const std::string number = std::to_string(i);
            bytes += "k" + number + "\tItem " + number + " of the menu\n";
            if (i % 1000 == 0) {
                bytes += "-- " + number + " done --\n";
            }
        }
        return writeFile("items", bytes);
    }
    void start(CPtySession& session, const std::vector<std::string>& arguments) const
    {
        startShell(session, torvaneCommand(arguments) + " 2>" + quotedPathOf("result"));
    }
    // The selection's place, at the right of the top row.
    static bool positionIs(const CScreen& screen, const std::string& position)
    {
        const std::string top = screen.TrimmedRow(0);
        return top.size() >= position.size() && top.compare(top.size() - position.size(), position.size(), position) == 0
            && (top.size() == position.size() || top[top.size() - position.size() - 1] == ' ');
    }
    // The row's text, the scroll hint in the last column aside.
    static bool rowIs(const CScreen& screen, int row, const std::string& text)
    {
        std::string shown = screen.TrimmedRow(row);
        if (shown.size() == static_cast<std::size_t>(screen.Columns()) && (shown.back() == '^' || shown.back() == 'v')) {
            shown = shown.substr(0, shown.find_last_not_of(' ', shown.size() - 2) + 1);
        }
        return shown == text;
    }
    static bool selected(const CScreen& screen, int row) { return screen.ColorsAt(row, 2) == CCellColors{0, 7}; }
};

TEST_F(TorvaneLongMenu, MovesThroughAHundredThousandEntriesAsThroughAFew)
{
    const std::string items = writeItems(100000);
    CPtySession session;
    start(session, {"menu", "--caption", "Pick one", "--items", items});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return positionIs(s, "1/100000") && rowIs(s, 3, "  k1       Item 1 of the menu") && selected(s, 3);
    })) << session.Screen().Dump();
    session.Type(KeyEnd);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return positionIs(s, "100000/100000") && rowIs(s, 22, "  k99999   Item 99999 of the menu")
            && rowIs(s, 23, "  k100000  Item 100000 of the menu") && selected(s, 23);
    })) << "the comment after the last entry lies below the window\n" << session.Screen().Dump();
    session.Type(KeyHome);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return positionIs(s, "1/100000") && selected(s, 3); }))
        << session.Screen().Dump();
    // Typed at once: one type-ahead search, across comments, far down the file.
    session.Type("k54321");
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return positionIs(s, "54321/100000") && rowIs(s, 23, "  k54321   Item 54321 of the menu") && selected(s, 23);
    })) << session.Screen().Dump();
    session.Type(KeyPageDown);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return positionIs(s, "54342/100000") && rowIs(s, 23, "  k54342   Item 54342 of the menu");
    })) << "a page is the window's 21 rows\n" << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "k54342\n");
}

TEST_F(TorvaneLongMenu, AFileCutShortWhileShownReadsAsNulBytes)
{
    const std::string items = writeItems(20000);
    CPtySession session;
    start(session, {"menu", "--no-keys", "--items", items});
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowIs(s, 3, "  Item 1 of the menu"); }))
        << session.Screen().Dump();
    ASSERT_EQ(truncate(items.c_str(), 4096), 0);
    session.Type(KeyEnd);  // the last entries lay past the cut
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) {
        return s.TrimmedRow(23).rfind("  ^@^@^@", 0) == 0 && selected(s, 23);
    })) << session.Screen().Dump();
    session.Type(KeyHome);
    ASSERT_TRUE(session.WaitFor([](const CScreen& s) { return rowIs(s, 3, "  Item 1 of the menu") && selected(s, 3); }))
        << "the pages before the cut stay\n" << session.Screen().Dump();
    session.Type(KeyEscape);
    EXPECT_EQ(finish(session), 1);
    EXPECT_EQ(readFile("result"), "");
}

} // namespace
} // namespace TorvaneTest
