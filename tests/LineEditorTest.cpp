// The line editor's state: keys in, text, cursor and the field's view out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestHelpers.h"
#include "KeyTestHelpers.h"
#include "LineEditor.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

std::vector<CKey> typed(const std::wstring& text)
{
    std::vector<CKey> keys;
    for (wchar_t character : text) {
        keys.push_back(Char(character));
    }
    return keys;
}

// Joins key sequences in the tables below. A braced list cannot be an operand of +, which is why
// the cases spell out std::vector<CKey>{...} beside it.
std::vector<CKey> operator+(std::vector<CKey> first, const std::vector<CKey>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The count must not be negative, since the cast would turn it into a huge size.
std::vector<CKey> times(int count, const CKey& key)
{
    return std::vector<CKey>(static_cast<std::size_t>(count), key);
}

struct CEditCase {
    const char* Name;
    const wchar_t* Initial;
    std::vector<CKey> Keys;
    const wchar_t* Text;  // after the keys
    int Cursor;           // characters before the cursor
    int Width;            // of the field
    const wchar_t* Shown;
    int CursorColumn;
    // The default of -1 sets no maximum, whereas 0 is a real one that leaves no room at all.
    int MaxCharacters = -1;
    TLineEcho Echo = LE_Text;
};

// Runs each case through a new editor, so no case starts from the text or cursor of the one
// before. The editor begins with the cursor at the end of the initial text, which is where the
// keys of a case start from.
void expectEdits(const std::vector<CEditCase>& cases)
{
    for (const CEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CLineEditor editor(c.Initial, c.MaxCharacters, c.Echo);
        for (const CKey& key : c.Keys) {
            // A key that accepts, cancels or ends the edit fails here, so such keys need a test of
            // their own.
            EXPECT_EQ(editor.Apply(key), ED_Editing) << KeyName(key);
        }
        EXPECT_EQ(Utf8Of(editor.Text()), Utf8Of(Kestrum::CUnicodeString(c.Text)));
        EXPECT_EQ(editor.Cursor(), c.Cursor);
        // The width reaches the editor only through View, and View is called once, after the last
        // key. The expected scroll therefore follows from the final cursor and not from the places
        // it passed on the way.
        const CLineView view = editor.View(c.Width);
        EXPECT_EQ(Utf8Of(view.Shown), Utf8Of(Kestrum::CUnicodeString(c.Shown)));
        EXPECT_EQ(view.CursorColumn, c.CursorColumn);
        // The cursor needs a column of its own inside the field, so its column is strictly below
        // the width, while the text may fill the whole width.
        EXPECT_LT(view.CursorColumn, c.Width);
        EXPECT_LE(view.ShownColumns, c.Width);
    }
}

TEST(LineEditorTest, MovingAndDeleting)
{
    // Ctrl-U in "hello world" after five Lefts acts at 11 - 5 = 6 and removes "hello ". Ctrl-W in
    // "foo barbaz" after three Lefts acts at 10 - 3 = 7 and removes only "bar", so "baz" stays and
    // the cursor ends at 4.
    expectEdits({
        {"typing goes in at the cursor", L"", typed(L"ab") + std::vector<CKey>{Key(KC_Left)} + typed(L"c"), L"acb", 2,
            20, L"acb", 2},
        {"Home and End", L"abc", {Key(KC_Home)}, L"abc", 0, 20, L"abc", 0},
        {"End from the start", L"abc", {Key(KC_Home), Key(KC_End)}, L"abc", 3, 20, L"abc", 3},
        {"Ctrl-A and Ctrl-E", L"abc", {Ctrl('A'), Key(KC_Right), Ctrl('E'), Key(KC_Left)}, L"abc", 2, 20, L"abc", 2},
        {"Left and Right stop at the ends", L"ab", times(5, Key(KC_Right)) + times(5, Key(KC_Left)), L"ab", 0, 20,
            L"ab", 0},
        {"Backspace", L"abc", {Key(KC_Left), Key(KC_Backspace)}, L"ac", 1, 20, L"ac", 1},
        {"Backspace at the start does nothing", L"abc", {Key(KC_Home), Key(KC_Backspace)}, L"abc", 0, 20, L"abc", 0},
        {"Delete", L"abc", {Key(KC_Home), Key(KC_Delete)}, L"bc", 0, 20, L"bc", 0},
        {"Delete at the end does nothing", L"abc", {Key(KC_Delete)}, L"abc", 3, 20, L"abc", 3},
        {"Ctrl-D removes the character under the cursor", L"abc", {Key(KC_Home), Ctrl('D')}, L"bc", 0, 20, L"bc", 0},
        {"Ctrl-D at the end of a line does nothing", L"abc", {Ctrl('D')}, L"abc", 3, 20, L"abc", 3},
        {"Ctrl-K removes the rest", L"hello world", {Ctrl('A'), Key(KC_Right), Ctrl('K')}, L"h", 1, 20, L"h", 1},
        {"Ctrl-U removes what is before the cursor", L"hello world", times(5, Key(KC_Left)) + std::vector<CKey>{Ctrl('U')},
            L"world", 0, 20, L"world", 0},
        {"Ctrl-W removes the word before the cursor and the spaces after it", L"foo bar  ", {Ctrl('W')}, L"foo ", 4, 20,
            L"foo ", 4},
        {"Ctrl-W inside a word removes its start", L"foo barbaz", times(3, Key(KC_Left)) + std::vector<CKey>{Ctrl('W')},
            L"foo baz", 4, 20, L"foo baz", 4},
        {"Ctrl-W at the start does nothing", L"foo", {Key(KC_Home), Ctrl('W')}, L"foo", 0, 20, L"foo", 0},
        {"other keys do nothing", L"ab", {Key(KC_Up), Key(KC_Tab), Key(KC_Insert), Key(KC_Unknown), Ctrl('G'),
            Char(L'x', KM_Alt), Key(KC_PageDown)}, L"ab", 2, 20, L"ab", 2},
    });
}

CKey alt(wchar_t letter)
{
    return Char(letter, KM_Alt);
}

// Readline's keys, each against the line and cursor it leaves.
TEST(LineEditorTest, ReadlineKeys)
{
    // The modifier picks another notion of a word: Alt-Backspace stops at the slash in
    // "path/to/file" and leaves "path/to/", whereas Ctrl-W stops only at spaces and removes the
    // whole line.
    const CKey altBackspace = Key(KC_Backspace, KM_Alt);
    const CKey ctrlLeft = Key(KC_Left, KM_Control);
    const CKey ctrlRight = Key(KC_Right, KM_Control);
    expectEdits({
        {"Ctrl-B and Ctrl-F move by one character", L"abc", {Ctrl('B'), Ctrl('B'), Ctrl('F')}, L"abc", 2, 20, L"abc", 2},
        {"Ctrl-B passes a character with its marks", L"ae\u0301", {Ctrl('B')}, L"ae\u0301", 1, 20, L"ae\u0301", 1},
        {"Alt-B goes to the start of the word", L"foo bar-baz", {alt(L'b')}, L"foo bar-baz", 8, 20, L"foo bar-baz", 8},
        {"Alt-B twice passes punctuation", L"foo bar-baz", {alt(L'b'), alt(L'b')}, L"foo bar-baz", 4, 20,
            L"foo bar-baz", 4},
        {"Ctrl-Left as Alt-B", L"foo bar", {ctrlLeft, ctrlLeft, ctrlLeft}, L"foo bar", 0, 20, L"foo bar", 0},
        {"Alt-F goes to the end of the word", L"foo bar", {Key(KC_Home), alt(L'f')}, L"foo bar", 3, 20, L"foo bar", 3},
        {"Ctrl-Right from a space to the end of the next word", L"foo  bar baz", {Key(KC_Home), ctrlRight, ctrlRight},
            L"foo  bar baz", 8, 20, L"foo  bar baz", 8},
        {"words hold letters of any script and their marks", L"\u00e9t\u00e9 e\u0301x \u9577\u9577",
            {Key(KC_Home), alt(L'f'), alt(L'f')}, L"\u00e9t\u00e9 e\u0301x \u9577\u9577", 7, 20,
            L"\u00e9t\u00e9 e\u0301x \u9577\u9577", 6},
        {"Alt-D kills to the end of the word", L"foo bar baz", {Key(KC_Home), alt(L'f'), alt(L'd')}, L"foo baz", 3,
            20, L"foo baz", 3},
        {"Alt-Backspace kills back to the start of the word", L"path/to/file", {altBackspace}, L"path/to/", 8, 20,
            L"path/to/", 8},
        {"Alt-Backspace and Ctrl-W differ on punctuation", L"path/to/file", {Ctrl('W')}, L"", 0, 20, L"", 0},
        {"Ctrl-Y yanks what Ctrl-K killed", L"hello world", {alt(L'b'), Ctrl('K'), Key(KC_Home), Ctrl('Y')},
            L"worldhello ", 5, 20, L"worldhello ", 5},
        {"Ctrl-Y yanks the last kill only", L"one two", {Ctrl('W'), Ctrl('W'), Ctrl('Y'), Ctrl('Y')}, L"one one ", 8,
            20, L"one one ", 8},
        {"Ctrl-Y twice yanks twice", L"ab", {Ctrl('U'), Ctrl('Y'), Ctrl('Y')}, L"abab", 4, 20, L"abab", 4},
        {"a kill of nothing keeps what was killed", L"ab", {Ctrl('U'), Ctrl('U'), Ctrl('Y')}, L"ab", 2, 20, L"ab", 2},
        {"Ctrl-Y after Alt-D", L"ab cd", {Key(KC_Home), alt(L'd'), Key(KC_End), Ctrl('Y')}, L" cdab", 5, 20, L" cdab",
            5},
        {"Ctrl-T at the end swaps the last two", L"abc", {Ctrl('T')}, L"acb", 3, 20, L"acb", 3},
        {"Ctrl-T inside swaps and moves on", L"abcd", {Key(KC_Home), Key(KC_Right), Ctrl('T')}, L"bacd", 2, 20,
            L"bacd", 2},
        {"Ctrl-T at the start does nothing", L"abc", {Key(KC_Home), Ctrl('T')}, L"abc", 0, 20, L"abc", 0},
        {"Ctrl-T on one character does nothing", L"a", {Ctrl('T')}, L"a", 1, 20, L"a", 1},
        {"Ctrl-T keeps marks with their characters", L"ae\u0301", {Ctrl('T')}, L"e\u0301a", 3, 20, L"e\u0301a", 2},
        {"Tab inserts nothing", L"ab", {Key(KC_Tab)}, L"ab", 2, 20, L"ab", 2},
    });
}

// KeyRefused speaks of the latest key only: the Tab sets it, and the next key that is taken clears
// it.
TEST(LineEditorTest, TabIsRefusedAndOtherKeysAreNot)
{
    CLineEditor editor(L"ab", -1, LE_Text);
    editor.Apply(Key(KC_Tab));
    EXPECT_TRUE(editor.KeyRefused());
    editor.Apply(Char(L'x'));
    EXPECT_FALSE(editor.KeyRefused());
}

// Lines go in oldest first, the order the editor expects: Up starts from the last one added.
Kestrum::CArray<Kestrum::CUnicodeString> historyOf(const std::vector<const wchar_t*>& lines)
{
    Kestrum::CArray<Kestrum::CUnicodeString> history;
    for (const wchar_t* line : lines) {
        history.Add(Kestrum::CUnicodeString(line));
    }
    return history;
}

// What a run of keys over the history must leave. While a search is on, Text is the line found and
// Cursor the place in it where the query begins.
struct CHistoryCase {
    const char* Name;
    std::vector<CKey> Keys;
    const wchar_t* Text;
    int Cursor;
    bool Searching = false;
    bool Failed = false;
};

TEST(LineEditorTest, HistoryWalkAndSearch)
{
    // The editors below are given a pointer to this array, so it has to outlive them. The tab in
    // the newest line is there to be dropped: "ls\t-l" is shown as "ls-l", four characters.
    const Kestrum::CArray<Kestrum::CUnicodeString> history =
        historyOf({L"make test", L"git commit", L"make install", L"ls\t-l"});
    // A search leaves the walk at the line it found: "git" finds the second line, so Up goes to
    // "make test", the one before it. In "gx" the x makes the search fail, and Backspace searches
    // again for "g", which the two newest lines do not hold. For "inst" the cursor is at 5, Ctrl-E
    // ends the search and moves it to 12, and "!" makes it 13.
    const std::vector<CHistoryCase> cases = {
        {"Up shows the newest, controls dropped", {Key(KC_Up)}, L"ls-l", 4},
        {"Up twice", {Key(KC_Up), Key(KC_Up)}, L"make install", 12},
        {"Up stops at the oldest", times(9, Key(KC_Up)), L"make test", 9},
        {"Down below the newest brings the typed line back", typed(L"dr") + std::vector<CKey>{Key(KC_Up), Key(KC_Up),
            Key(KC_Down), Key(KC_Down)}, L"dr", 2},
        {"Down at the typed line does nothing", typed(L"x") + std::vector<CKey>{Key(KC_Down)}, L"x", 1},
        {"Ctrl-P and Ctrl-N as Up and Down", {Ctrl('P'), Ctrl('P'), Ctrl('N')}, L"ls-l", 4},
        {"Ctrl-R finds the newest holding the query", std::vector<CKey>{Ctrl('R')} + typed(L"make"), L"make install",
            0, true},
        {"the cursor where the query begins", std::vector<CKey>{Ctrl('R')} + typed(L"com"), L"git commit", 4, true},
        {"Ctrl-R again looks further back", std::vector<CKey>{Ctrl('R')} + typed(L"make") + std::vector<CKey>{Ctrl('R')},
            L"make test", 0, true},
        {"nothing older: failed, the match stays", std::vector<CKey>{Ctrl('R')} + typed(L"make")
            + std::vector<CKey>{Ctrl('R'), Ctrl('R')}, L"make test", 0, true, true},
        {"a query nothing holds fails", std::vector<CKey>{Ctrl('R')} + typed(L"zz"), L"", 0, true, true},
        {"the query's case counts", std::vector<CKey>{Ctrl('R')} + typed(L"Make"), L"", 0, true, true},
        {"Backspace shrinks the query and searches again", std::vector<CKey>{Ctrl('R')} + typed(L"gx")
            + std::vector<CKey>{Key(KC_Backspace)}, L"git commit", 0, true},
        {"Escape brings the line back", typed(L"ab") + std::vector<CKey>{Ctrl('R')} + typed(L"git")
            + std::vector<CKey>{Key(KC_Escape)}, L"ab", 2},
        {"Ctrl-G brings the line back", typed(L"ab") + std::vector<CKey>{Ctrl('R')} + typed(L"git")
            + std::vector<CKey>{Ctrl('G')}, L"ab", 2},
        {"another key keeps the match and acts", std::vector<CKey>{Ctrl('R')} + typed(L"inst")
            + std::vector<CKey>{Ctrl('E')} + typed(L"!"), L"make install!", 13},
        {"Up after a search goes on from the match", std::vector<CKey>{Ctrl('R')} + typed(L"git")
            + std::vector<CKey>{Key(KC_Up)}, L"make test", 9},
        {"Down after a search comes back to the typed line", typed(L"ab") + std::vector<CKey>{Ctrl('R')} + typed(L"ls")
            + std::vector<CKey>{Key(KC_Right), Key(KC_Down)}, L"ab", 2},
    };
    for (const CHistoryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CLineEditor editor(L"", -1, LE_Text, &history);
        for (const CKey& key : c.Keys) {
            EXPECT_EQ(editor.Apply(key), ED_Editing) << KeyName(key);
        }
        // After a failed search the text is the last line found, or the line as it was before the
        // search if nothing was found.
        EXPECT_EQ(Utf8Of(editor.Text()), Utf8Of(Kestrum::CUnicodeString(c.Text)));
        EXPECT_EQ(editor.Cursor(), c.Cursor);
        EXPECT_EQ(editor.Searching(), c.Searching);
        EXPECT_EQ(editor.SearchFailed(), c.Failed);
    }
    // Control characters are dropped from the line shown and not from the stored one, so the tab
    // is still here.
    EXPECT_EQ(Utf8Of(history[3]), "ls\t-l") << "the editor never changes the history";
}

TEST(LineEditorTest, EnterDuringASearchAcceptsTheLineFound)
{
    // Only "first" holds an f, so the search has to pass over the newer "second".
    const Kestrum::CArray<Kestrum::CUnicodeString> history = historyOf({L"first", L"second"});
    CLineEditor editor(L"", -1, LE_Text, &history);
    editor.Apply(Ctrl('R'));
    editor.Apply(Char(L'f'));
    // One Enter both leaves the search and accepts the line; it is not used up by closing the
    // search.
    EXPECT_EQ(editor.Apply(Key(KC_Enter)), ED_Accepted);
    EXPECT_EQ(Utf8Of(editor.Text()), "first");
    EXPECT_FALSE(editor.Searching());
}

TEST(LineEditorTest, HistoryLinesAreCutToTheMaximum)
{
    const Kestrum::CArray<Kestrum::CUnicodeString> history = historyOf({L"abcdef"});
    // With a maximum of 3 the stored "abcdef" comes up as "abc".
    CLineEditor editor(L"", 3, LE_Text, &history);
    editor.Apply(Key(KC_Up));
    EXPECT_EQ(Utf8Of(editor.Text()), "abc");
    // A new editor searches from the newest line, untouched by the walk above. The e is the fifth
    // character, beyond the cut, and a match there would put the cursor outside the text.
    CLineEditor searching(L"", 3, LE_Text, &history);
    searching.Apply(Ctrl('R'));
    searching.Apply(Char(L'e'));
    EXPECT_TRUE(searching.SearchFailed()) << "what is cut away is not found";
}

TEST(LineEditorTest, WithoutHistoryUpAndCtrlRChangeNothing)
{
    CLineEditor editor(L"ab", -1, LE_Text);
    editor.Apply(Key(KC_Up));
    // As no search begins, the next letter goes into the line and not into a query.
    editor.Apply(Ctrl('R'));
    EXPECT_FALSE(editor.Searching()) << "no search where there is no history, as on a query line";
    editor.Apply(Char(L'a'));
    EXPECT_EQ(Utf8Of(editor.Text()), "aba");
    EXPECT_EQ(editor.Cursor(), 3);
}

TEST(LineEditorTest, AnEmptyHistoryIsSearchedAndHoldsNothing)
{
    // An empty history is not the same as none: Ctrl-R does begin a search, the letter goes into
    // the query, and Escape brings back both the text and the cursor.
    const Kestrum::CArray<Kestrum::CUnicodeString> history;
    CLineEditor editor(L"ab", -1, LE_Text, &history);
    editor.Apply(Ctrl('R'));
    editor.Apply(Char(L'a'));
    EXPECT_TRUE(editor.SearchFailed());
    editor.Apply(Key(KC_Escape));
    EXPECT_EQ(Utf8Of(editor.Text()), "ab");
    EXPECT_EQ(editor.Cursor(), 2);
}

TEST(LineEditorTest, DisplayColumns)
{
    const wchar_t* wide = L"\u9577";  // 長, two columns
    expectEdits({
        {"a combining mark goes with its character", L"e\u0301x", {Key(KC_Left), Key(KC_Left)}, L"e\u0301x", 0, 20,
            L"e\u0301x", 0},
        {"Right passes a character with its marks", L"e\u0301x", {Key(KC_Home), Key(KC_Right)}, L"e\u0301x", 2, 20,
            L"e\u0301x", 1},
        {"Backspace removes a character with its marks", L"ae\u0301", {Key(KC_Backspace)}, L"a", 1, 20, L"a", 1},
        {"a mark typed after a character joins it", L"", typed(L"e\u0301"), L"e\u0301", 2, 20, L"e\u0301", 1},
        {"a character typed before a mark that starts the line takes it", L"\u0301b", std::vector<CKey>{Key(KC_Home)}
            + typed(L"x"), L"x\u0301b", 2, 20, L"x\u0301b", 1},
        {"wide characters take two columns", L"\u9577\u9577", {Key(KC_Left)}, L"\u9577\u9577", 1, 20, L"\u9577\u9577", 2},
        {"a wide character at the edge is not shown in halves", L"abc\u9577d", {Key(KC_Home)}, L"abc\u9577d", 0, 4,
            L"abc", 0},
        {"the cursor's wide character fits at the edge", L"ab\u9577", {Key(KC_Left)}, L"ab\u9577", 2, 4, L"ab\u9577", 2},
        {"scrolled to the cursor after a wide character", (std::wstring(L"abc") + wide).c_str(), {}, L"abc\u9577", 4, 4,
            L"c\u9577", 3},
    });
}

TEST(LineEditorTest, ALongLineScrollsSideways)
{
    // At the end of the line the cursor takes the last of the 5 columns, which leaves 4 for
    // "ghij". At position 6 the cursor is on "g" instead, so that character shares its column and
    // five are shown, "cdefg". In one column a wide character cannot be shown, and the cursor
    // stands alone at column 0.
    expectEdits({
        {"the end in view, the cursor after it", L"abcdefghij", {}, L"abcdefghij", 10, 5, L"ghij", 4},
        {"Home shows the start", L"abcdefghij", {Key(KC_Home)}, L"abcdefghij", 0, 5, L"abcde", 0},
        {"moving right from the start scrolls at the edge", L"abcdefghij", std::vector<CKey>{Key(KC_Home)} + times(6, Key(KC_Right)),
            L"abcdefghij", 6, 5, L"cdefg", 4},
        {"deleting at the end brings the text back into view", L"abcdefghij", times(3, Key(KC_Backspace)),
            L"abcdefg", 7, 5, L"defg", 4},
        {"a field of one column shows the cursor alone", L"abc", {}, L"abc", 3, 1, L"", 0},
        {"a wide character in a field of one column", L"\u9577", {Key(KC_Home)}, L"\u9577", 0, 1, L"", 0},
    });
}

TEST(LineEditorTest, AMarkTypedWhereTheViewStartsGoesWithTheCharacterBeforeIt)
{
    CLineEditor editor(L"xa", -1, LE_Text);
    // View also moves and keeps the place where the shown part starts, and FirstShown reports it,
    // so View must run first even though its result is not used here.
    editor.View(1);  // only the cursor, after "a", is in view
    EXPECT_EQ(editor.FirstShown(), 2);
    // The mark goes in at 2 and the cursor moves to 3. A view still starting at 2 would begin with
    // the mark, cut off from its "a".
    editor.Apply(Char(L'\u0301'));
    const CLineView view = editor.View(1);
    EXPECT_EQ(editor.FirstShown(), 3) << "never from the middle of a character and its mark";
    EXPECT_EQ(Utf8Of(view.Shown), "");
    EXPECT_EQ(view.CursorColumn, 0);
}

// A click on the field puts the cursor before the character drawn at the
// column, counted in display columns from where the view begins.
TEST(LineEditorTest, AClickPlacesTheCursorByDisplayColumn)
{
    // Cursor is the position in the text and Column the place in the field, so scrolling, marks
    // and wide characters set them apart.
    struct CClickCase {
        const char* Name;
        const wchar_t* Initial;
        std::vector<CKey> Keys;  // before the view that the click falls on
        int Width;
        int Column;
        int Cursor;  // after the click
        TLineEcho Echo = LE_Text;
    };
    const std::vector<CClickCase> cases = {
        {"on the first character", L"ab\u9577c", {}, 20, 0, 0},
        {"on the second", L"ab\u9577c", {}, 20, 1, 1},
        {"on the left half of a wide character", L"ab\u9577c", {}, 20, 2, 2},
        {"on its right half", L"ab\u9577c", {}, 20, 3, 2},
        {"after it", L"ab\u9577c", {}, 20, 4, 3},
        {"past the end", L"ab\u9577c", {Key(KC_Home)}, 20, 12, 4},
        {"a character with its mark is one step", L"e\u0301x", {}, 20, 1, 2},
        {"scrolled: from the first character shown", L"abcdefghij", {}, 5, 0, 6},
        {"scrolled: further on", L"abcdefghij", {}, 5, 2, 8},
        {"scrolled to the start", L"abcdefghij", {Key(KC_Home)}, 5, 3, 3},
        {"stars are a column each", L"p\u00e4ss", {Key(KC_Home)}, 20, 2, 2, LE_Stars},
        {"nothing shown: the cursor stays", L"secret", {Key(KC_Home)}, 20, 3, 0, LE_Nothing},
        {"a column left of the field does nothing", L"abc", {}, 20, -1, 3},
    };
    for (const CClickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CLineEditor editor(c.Initial, -1, c.Echo);
        for (const CKey& key : c.Keys) {
            editor.Apply(key);
        }
        // The click is read against the latest view, so the view must be made after the keys and
        // before the click; its width decides where the shown part starts.
        editor.View(c.Width);
        editor.PlaceCursorAtColumn(c.Column);
        EXPECT_EQ(editor.Cursor(), c.Cursor);
        // A click must not leave the cursor outside the field when it is drawn next.
        EXPECT_LT(editor.View(c.Width).CursorColumn, c.Width);
    }
}

TEST(LineEditorTest, PasswordEchoes)
{
    // Echo comes after MaxCharacters in the struct, so it is set by name here and the maximum
    // keeps its default.
    CEditCase stars{"stars, one per character", L"", typed(L"p\u00e4ss"), L"p\u00e4ss", 4, 20, L"****", 4};
    stars.Echo = LE_Stars;
    // Under stars a mark is a step and a star of its own: one Left goes from 2 to 1, where plain
    // text would go to 0.
    CEditCase starsMoving{"stars follow the cursor", L"e\u0301", {Key(KC_Left)}, L"e\u0301", 1, 20, L"**", 1};
    starsMoving.Echo = LE_Stars;
    // The cursor still moves in the text, from 6 to 5, while the column stays 0 and so gives away
    // nothing about the length.
    CEditCase nothing{"nothing at all", L"", typed(L"secret") + std::vector<CKey>{Key(KC_Left)}, L"secret", 5, 20, L"",
        0};
    nothing.Echo = LE_Nothing;
    CEditCase starsScroll{"stars scroll as text does", L"abcdefghij", {}, L"abcdefghij", 10, 5, L"****", 4};
    starsScroll.Echo = LE_Stars;
    expectEdits({stars, starsMoving, nothing, starsScroll});
}

TEST(LineEditorTest, TheMaximumCountsCharactersAndNeverSplitsOne)
{
    // A key beyond the maximum is dropped without ending the edit, so Apply still returns
    // ED_Editing for the fourth letter.
    CEditCase typedPast{"typing stops at the maximum", L"", typed(L"abcd"), L"abc", 3, 20, L"abc", 3};
    typedPast.MaxCharacters = 3;
    // The maximum counts characters and not columns: two wide ones reach a maximum of 2 and take 4
    // columns.
    CEditCase wide{"wide characters count one each", L"", typed(L"\u65e5\u672c\u8a9e"), L"\u65e5\u672c", 2, 20,
        L"\u65e5\u672c", 4};
    wide.MaxCharacters = 2;
    CEditCase initialCut{"a longer default is cut", L"abcdef", {}, L"abcd", 4, 20, L"abcd", 4};
    initialCut.MaxCharacters = 4;
    // Backspace leaves "ab", x fills the third place again and y finds no room.
    CEditCase room{"room comes back after a deletion", L"abc", std::vector<CKey>{Key(KC_Backspace)} + typed(L"xy"), L"abx", 3, 20,
        L"abx", 3};
    room.MaxCharacters = 3;
    CEditCase zero{"a maximum of 0 takes nothing", L"abc", typed(L"x"), L"", 0, 20, L"", 0};
    zero.MaxCharacters = 0;
    expectEdits({typedPast, wide, initialCut, room, zero});
}

TEST(LineEditorTest, TheDefaultTextLosesItsControls)
{
    // Only the control characters go, and the printable rest of an escape sequence stays as text:
    // without the escape, "[31m" remains, and the line break, U+009B and DEL vanish, which leaves
    // 8 characters.
    expectEdits({
        {"controls dropped", L"a\x1b[31mb\nc\u009bd\x7f", {}, L"a[31mbcd", 8, 20, L"a[31mbcd", 8},
    });
}

TEST(LineEditorTest, PastedTextGoesInAsTextWithLineEndsAsSpaces)
{
    CLineEditor editor(L"x", -1, LE_Text);
    // Home comes before the paste and so still moves the cursor in front of "x". Inside it, Enter
    // and Tab each become a space, Alt-b goes in as a plain "b", and Left, Escape, Ctrl-U and the
    // unknown key are dropped. That gives "a", two spaces, "b" and "c" before "x", with the cursor
    // at 5.
    const std::vector<CKey> paste = std::vector<CKey>{Key(KC_Home), Key(KC_PasteStart)} + typed(L"a")
        + std::vector<CKey>{Key(KC_Enter), Key(KC_Tab), Key(KC_Left), Key(KC_Escape), Ctrl('U'),
              Char(L'b', KM_Alt), Key(KC_Unknown)}
        + typed(L"c") + std::vector<CKey>{Key(KC_PasteEnd)};
    for (const CKey& key : paste) {
        EXPECT_EQ(editor.Apply(key), ED_Editing) << "inside a paste no key ends the edit: " << KeyName(key);
    }
    EXPECT_FALSE(editor.InPaste());
    EXPECT_EQ(Utf8Of(editor.Text()), "a  bcx");
    EXPECT_EQ(editor.Cursor(), 5);
    // Had the end of the paste been missed, this Enter would become one more space and the edit
    // would never finish.
    EXPECT_EQ(editor.Apply(Key(KC_Enter)), ED_Accepted) << "after the paste Enter is Enter again";
}

TEST(LineEditorTest, EnterAcceptsAndEscapeCancels)
{
    CLineEditor accepting(L"abc", -1, LE_Text);
    EXPECT_EQ(accepting.Apply(Key(KC_Enter)), ED_Accepted);
    EXPECT_EQ(Utf8Of(accepting.Text()), "abc");
    CLineEditor cancelling(L"abc", -1, LE_Text);
    EXPECT_EQ(cancelling.Apply(Key(KC_Escape)), ED_Cancelled);
    CLineEditor empty(L"", -1, LE_Text);
    // The same key deletes under the cursor when the line holds text, so the result depends on the
    // line being empty at that moment.
    EXPECT_EQ(empty.Apply(Ctrl('D')), ED_Ended) << "Ctrl-D on an empty line ends the input";
    CLineEditor emptied(L"a", -1, LE_Text);
    EXPECT_EQ(emptied.Apply(Key(KC_Backspace)), ED_Editing);
    EXPECT_EQ(emptied.Apply(Ctrl('D')), ED_Ended) << "a line emptied by editing is empty too";
}

// Every cursor position of a line of mixed widths, in every field width
// from 1 to beyond the line: the cursor is in the field, the shown part
// fits, and it is a piece of the line that starts where the view says.
TEST(LineEditorTest, TheViewHoldsTheCursorAtEveryPositionAndWidth)
{
    // The line has 11 characters in 13 columns: three wide ones take two each and the mark none.
    // The cursor after the end needs a 14th, so widths 14 to 16 show the line without scrolling.
    const Kestrum::CUnicodeString line(L"a\u9577b\u0301cd\u9577\u9577e f");
    for (int width = 1; width <= 16; ++width) {
        CLineEditor editor(line, -1, LE_Text);
        editor.Apply(Key(KC_Home));
        // The mark joins its "b", so 10 steps to the right reach the end; the steps left over
        // check that Right stays there.
        for (int step = 0; step <= line.Length(); ++step) {
            SCOPED_TRACE("width " + std::to_string(width) + ", cursor " + std::to_string(editor.Cursor()));
            // One editor serves all steps of a width, so each view starts from the scroll position
            // the last one left, which a single view per editor would not test.
            const CLineView view = editor.View(width);
            EXPECT_GE(view.CursorColumn, 0);
            EXPECT_LT(view.CursorColumn, width);
            EXPECT_LE(view.ShownColumns, width);
            EXPECT_LE(editor.FirstShown(), editor.Cursor());
            // Nothing may be shown at all, as in one column with the cursor on a wide character;
            // then there is no piece to compare.
            if (view.Shown.Length() > 0) {
                EXPECT_EQ(Utf8Of(line.Mid(editor.FirstShown(), view.Shown.Length())), Utf8Of(view.Shown));
            }
            editor.Apply(Key(KC_Right));
        }
    }
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
