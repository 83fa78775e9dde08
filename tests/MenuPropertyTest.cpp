// Random menus, keys and console sizes, run in a pseudo-terminal: every frame
// is what the literal algorithm draws, keeps the selection in view, never
// writes the last column, and the call ends at Enter or at the end of input.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "MenuPtyHelpers.h"
#include "MenuReference.h"
#include "MenuTestHelpers.h"
#include "PtySession.h"
#include "Screen.h"

namespace {

using namespace Torvane::ConsoleTools;
using namespace MenuTest;
using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;

// The selection after one character, by the key table.
int modelStep(CArray<CMenuItem>& entries, int selection, char character)
{
    // Works on single characters, as the menu does, not on whole escape sequences. Of the four
    // characters of a Page Up sequence just the 5 moves the selection; the others fall to the
    // default and stand for a redraw of the same frame.
    switch (character) {
    case 'A': return findPreviousActiveIndex(entries, selection);
    case 'B': return findNextActiveIndex(entries, selection);
    case '1':
    // Searching onward from the last index relies on the search wrapping round to the top, which
    // finds the first active entry. The End case mirrors it from index 0.
    case 'H': return findNextActiveIndex(entries, entries.Size() - 1);
    case '4':
    case 'F': return findPreviousActiveIndex(entries, 0);
    case '5':
        // Fifteen single steps, so keyless entries do not count toward the fifteen, and the ends
        // of the list behave as they do for the same number of arrow keys.
        for (int i = 0; i < 15; ++i) {
            selection = findPreviousActiveIndex(entries, selection);
        }
        return selection;
    case '6':
        for (int i = 0; i < 15; ++i) {
            selection = findNextActiveIndex(entries, selection);
        }
        return selection;
    default: return selection;
    }
}

// Draws a test case from one generator. The values depend on the seed and on the order of the
// calls, so adding or moving a call changes what comes after it for the same seed.
class CRandomMenu {
public:
    explicit CRandomMenu(unsigned seed) : random(seed) {}

    // Both ends are included: Between(0, 5) takes a remainder by 6 and gives 0 to 5. The range
    // must hold at least one value, as the remainder is taken by its size.
    int Between(int low, int high) { return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)); }

    // About one character in eight is a space or an accented letter. Like the plain letters they
    // take one column, so count is also the width of the text on the screen.
    std::wstring Letters(int count)
    {
        std::wstring text;
        for (int i = 0; i < count; ++i) {
            text += Between(0, 7) == 0 ? (Between(0, 1) == 0 ? L' ' : L'\x00e9') : static_cast<wchar_t>(L'a' + Between(0, 25));
        }
        return text;
    }

    std::wstring EntryText(int width)
    {
        switch (Between(0, 5)) {
        case 0: return L"";
        case 1: return Letters(Between(width, 3 * width + 2));  // wraps
        case 2: return Letters(width);                          // exactly the width
        case 3: {
            std::wstring text = Letters(Between(0, width));
            // One to five further lines, each possibly empty or up to twice the width, so line
            // feeds of the text mix with breaks from wrapping.
            for (int lines = Between(1, 5); lines > 0; --lines) {
                text += L"\n" + Letters(Between(0, 2 * width));
            }
            return text;
        }
        // Shorter than the width where that is possible. At a width of 1 the upper end stays 1,
        // since Between(1, 0) would have no value to give.
        default: return Letters(Between(1, width > 1 ? width - 1 : 1));
        }
    }

    CArray<CMenuItem> Entries(int width)
    {
        CArray<CMenuItem> entries;
        const int count = Between(1, 25);
        for (int i = 0; i < count; ++i) {
            // About six entries in ten can be chosen. Their keys carry the index and so are
            // unique, which lets the child turn the returned key back into an index.
            const bool active = Between(0, 9) < 6;
            entries.Add(CMenuItem{active ? CUnicodeString((L"k" + std::to_wstring(i)).c_str()) : CUnicodeString(),
                EntryText(width).c_str()});
        }
        // Without an active entry ShowMenu would report and return without drawing, so the first
        // entry gets the key that its index would have given it.
        if (calculateFirstActiveIndexQuietly(entries) < 0) {
            entries[0].Key = L"k0";
        }
        return entries;
    }

    std::string Keys()
    {
        // Mixes whole escape sequences, their bare last characters and characters without a
        // meaning. A carriage return may end the menu early; the line feed is left out because the
        // test adds it itself.
        static const char* const tokens[] = {"A", "B", "1", "4", "5", "6", "\x1b[A", "\x1b[B", "\x1b[5~", "\x1b[6~",
            "\x1bOA", "\x1b[H", "\x1b[F", "\x1bOH", "H", "F", "x", "2", "\r", " ", "b"};
        std::string keys;
        for (int count = Between(0, 20); count > 0; --count) {
            keys += tokens[Between(0, sizeof(tokens) / sizeof(tokens[0]) - 1)];
        }
        return keys;
    }

private:
    static int calculateFirstActiveIndexQuietly(const CArray<CMenuItem>& entries)
    {
        for (int i = 0; i < entries.Size(); ++i) {
            if (!entries[i].Key.IsEmpty()) {
                return i;
            }
        }
        return -1;
    }

    std::mt19937 random;
};

// The selected entry's first line, as wrapping leaves it, is on a window row
// with the bar under it.
bool selectionShows(const CScreen& screen, const CMenuItem& selected, int width)
{
    const std::wstring wrapped = WrapLiterally(Wide(selected.Text), width);
    // Without a line feed, find gives npos and substr keeps the whole text.
    const std::wstring firstLine = wrapped.substr(0, wrapped.find(L'\n'));
    const int length = static_cast<int>(firstLine.size());
    if (length == 0) {
        return true;  // an empty line shows no bar to look for
    }
    const TorvaneTest::CCellColors bar{0, 7};
    for (int row = 3; row < screen.Rows(); ++row) {
        // Text alone could match another entry with the same words, so the bar is checked too, at
        // the first cell and at the last: length cells from column 2 end at column 1 + length.
        if (screen.Text(row, 2, length) == Utf8(firstLine) && screen.ColorsAt(row, 2) == bar
            && screen.ColorsAt(row, 1 + length) == bar) {
            return true;
        }
    }
    return false;
}

TEST(MenuProperty, RandomMenusOnRandomConsolesDrawWhatTheyShould)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        CRandomMenu make(seed);
        const int columns = make.Between(4, 100);
        const int rows = make.Between(4, 40);
        const int width = columns - 3;
        CArray<CMenuItem> entries = make.Entries(width);
        const std::wstring caption = make.Letters(make.Between(0, columns - 5));
        const std::string keys = make.Keys();
        const bool pressEnter = make.Between(0, 1) == 0;
        // May name an entry without a key or, when the number equals the size, none at all. Ten
        // entries end at k9, but k10 can be drawn, so defaults that match nothing are covered as
        // well.
        const CUnicodeString defaultKey = (L"k" + std::to_wstring(make.Between(0, entries.Size()))).c_str();

        CPtyOptions options;
        options.Columns = columns;
        options.Rows = rows;
        // A pipe can be closed, which is how the runs without Enter reach the end of input.
        options.InputThroughPipe = true;
        CPtySession session(options);
        session.Start(MenuScenario(caption.c_str(), entries, defaultKey));
        session.Type(pressEnter ? keys + "\n" : keys);
        // Without Enter or a carriage return the menu would go on waiting for a key, and the child
        // would not exit.
        if (!pressEnter) {
            session.CloseInput();
        }
        const int status = session.WaitForExit();

        // The frames the keys lead to, one before the first key and one after
        // each, up to a carriage return, which chooses as Enter does.
        std::vector<int> selections{calculateFirstActiveIndex(entries, defaultKey)};
        bool chosen = pressEnter;
        // Keys of B, carriage return, A lead to two frames, the opening one and the one after B;
        // what follows the carriage return is not read.
        for (char character : keys) {
            if (character == '\r') {
                chosen = true;
                break;
            }
            selections.push_back(modelStep(entries, selections.back(), character));
        }
        std::vector<std::string> frames;
        std::string expected = DefaultColors + ClearAndHome;
        for (int selection : selections) {
            frames.push_back(ReferenceFrame(caption, entries, selection, columns, rows));
            expected += frames.back();
        }
        expected += DefaultColors + ClearAndHome;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(columns) + " x " + std::to_string(rows)
            + ", keys " + Printable(keys));
        // Has to stop the test on a mismatch: the screen checks below replay the reference frames,
        // which stand for the real output just as long as the two are equal.
        ASSERT_EQ(Printable(session.Output()), Printable(expected));
        // The status is the index of the chosen entry. With at most 25 entries it cannot be
        // mistaken for NothingChosen, which is 200.
        EXPECT_EQ(status, chosen ? selections.back() : NothingChosen);

        // The session's own screen ends up cleared, so the frames are replayed on a second one to
        // look at each in turn. They are fed without a clear between them, so remains of an
        // earlier frame would show.
        CScreen screen(columns, rows);
        screen.Feed(DefaultColors + ClearAndHome);
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            screen.Feed(frames[frame]);
            EXPECT_TRUE(selectionShows(screen, entries[selections[frame]], width))
                << "frame " << frame << "\n" << screen.Dump();
            for (int row = 0; row < rows; ++row) {
                ASSERT_EQ(screen.Text(row, columns - 1, 1), " ") << "frame " << frame << "\n" << screen.Dump();
                // A space in the bar's colors would pass the text check above, so the colors are
                // compared separately.
                ASSERT_TRUE(screen.ColorsAt(row, columns - 1) == TorvaneTest::CCellColors{})
                    << "frame " << frame << ", row " << row;
            }
        }
        // The closing clear must leave nothing of the menu behind, whichever way it ended.
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(session.Screen().TrimmedRow(row), "") << session.Screen().Dump();
        }
    }
}

} // namespace
