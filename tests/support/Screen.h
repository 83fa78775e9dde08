// A terminal screen as libvterm sees it: characters, colours and the cursor.
#pragma once

#include <iosfwd>
#include <string>

struct VTerm;
struct VTermScreen;

namespace TorvaneTest {

// A cell's colours: a palette index 0 to 7 (ECMA-48 order: 0 black, 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white) or the terminal's default.
// Bright and 256-colour selections give their palette index as is; a direct
// RGB colour that is not in the palette gives Other.
struct CCellColors {
    static constexpr int Default = -1;
    static constexpr int Other = -2;
    int Foreground = Default;
    int Background = Default;

    bool operator==(const CCellColors& other) const
    {
        return Foreground == other.Foreground && Background == other.Background;
    }
};

// For GoogleTest's failure messages: "fg 0 / bg 7", "fg default / bg default".
void PrintTo(const CCellColors& colors, std::ostream* out);

struct CCursor {
    int Row = 0;
    int Column = 0;
};

class CScreen {
public:
    CScreen(int columns, int rows);
    ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Feeds bytes the program wrote to the terminal. A UTF-8 character cut
    // at the end waits for the rest, as a terminal keeps it (libvterm 0.1.4
    // would show U+FFFD for it); a pty read may cut one anywhere.
    void Feed(const std::string& bytes);
    // From now on each byte fed is one ISO-8859-1 character, as on a Latin-1
    // terminal (libvterm itself knows UTF-8 and 7-bit sets alone): bytes
    // from 0xA0 on are the characters U+00A0 to U+00FF, and 0x80 to 0x9F
    // the C1 controls. The rows still read back as UTF-8.
    void ShowAsLatin1() { latin1 = true; }
    void Resize(int columns, int rows);
    // Gives the emulator an alternate screen, so that DEC mode 1049 switches
    // screens (without it, 1049 acts on the one screen there is).
    void EnableAlternateScreen();

    int Columns() const { return columns; }
    int Rows() const { return rows; }

    // The row's characters as UTF-8, every column (blank cells as spaces).
    std::string Row(int row) const;
    // The same without trailing spaces.
    std::string TrimmedRow(int row) const;
    // Columns [first, first + count) of a row as UTF-8.
    std::string Text(int row, int firstColumn, int count) const;
    // A cell's colours; the cell that a double-width character's second half
    // covers has that character's.
    CCellColors ColorsAt(int row, int column) const;
    // The columns the character in a cell takes, as the emulator placed it:
    // 2 for the first half of a double-width character, 0 for the cell that
    // its second half covers, 1 for any other cell (a blank one too, and one
    // holding a character with combining marks). 1 outside the screen.
    int CellWidth(int row, int column) const;
    // Whether the cell is drawn in negative image (SGR 7, foreground and background swapped).
    bool NegativeImageAt(int row, int column) const;
    // Whether the cell is drawn bold (SGR 1), underlined (SGR 4 and its kinds).
    bool BoldAt(int row, int column) const;
    bool UnderlineAt(int row, int column) const;
    // The columns of `row` in negative image, as a string of "x" (negative) and "." (not).
    std::string NegativeImageRow(int row) const;
    CCursor Cursor() const;
    // True while the program has the terminal's alternate screen (DEC
    // private mode 1047, 1048 or 1049) switched on; the rows read above are
    // then the alternate screen's.
    bool OnAlternateScreen() const { return watched.AlternateScreen; }
    // True unless the program hid the cursor (DECTCEM, DEC private mode 25).
    bool CursorVisible() const { return watched.CursorVisible; }
    // True when some row holds `utf8`.
    bool Contains(const std::string& utf8) const;
    // Every row in quotes, then the cursor: for failure messages.
    std::string Dump() const;

private:
    VTerm* terminal;
    VTermScreen* screen;
    int columns;
    int rows;
    // What libvterm reports of the terminal's modes as they change.
    struct CWatched {
        bool AlternateScreen = false;
        bool CursorVisible = true;
    };
    CWatched watched;
    bool latin1 = false;
    std::string unfinishedCharacter;  // the start of a UTF-8 character the last Feed cut
};

// What differs between two screens of one size, empty when nothing does: the
// rows whose characters differ, then in the others the first cell whose
// colours or negative image differ, then the cursor. The right half of a double-width character
// shows its left half's colours, whatever the emulator keeps in it, so only
// left halves are compared for colour.
std::string ScreenDifference(const CScreen& expected, const CScreen& actual);

} // namespace TorvaneTest
