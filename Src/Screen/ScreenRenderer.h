// The renderer: the bytes that take a terminal from the state it was last
// left in to the state of a screen model, with few bytes.
//
// Only cells that differ are written. To reach one, the cheapest of CUP, CR,
// CR LF (or LF at column 0) and writing on through the unchanged cells
// between is taken, counting the colour changes each needs; a colour change
// is one SGR. Before the cells, the terminal may be scrolled (when the model
// scrolled), erased (when most cells change) or have a band of its rows moved
// up or down with DL and IL (when the model's rows show what the terminal
// shows a few rows lower or higher, as a list or a text scrolled by a key
// does), whichever makes the fewest bytes.
//
// A terminal's width table may differ from the model's, so after a character
// that is not one column wide (a double-width one, or one with zero-width
// characters on it) the renderer no longer trusts the column: the next run of
// text starts with CUP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ScreenGrid.h"
#include "ScreenModel.h"

namespace Torvane {
namespace ConsoleTools {

// What the model's screen went through since the last render, which the
// terminal may be made to go through the same way.
struct CScreenChanges {
    int Scrolls = 0;      // how often it scrolled up
    bool Erased = false;  // whether it was erased whole
};

class CScreenRenderer {
public:
    // A terminal whose screen and cursor are unknown, in its default colours.
    CScreenRenderer(int columns, int rows);

    // The terminal changed (a resize, a continue after a stop): its screen and
    // cursor are unknown, at the new size; its colours are taken as they were.
    void Forget(int columns, int rows);

    // Appends to `out` the bytes that make the terminal show `model`, which
    // must be fully known and of the renderer's size, after `changes`. The
    // terminal is then taken to be in the model's state.
    void Render(const CScreenModel& model, const CScreenChanges& changes, std::string& out);

    // Appends to `out` the bytes that make the terminal show `target`, known
    // in full, and end in `finalColors`; the cursor stays where the last cell
    // written left it. For a screen that is only cells, whose cursor nobody
    // looks at (the progress gauge's). A target of another size than the
    // renderer's makes the terminal's screen unknown first.
    void RenderCells(const CScreenGrid& target, const CScreenPen& finalColors, std::string& out);

    // The terminal was erased in its default colours with the cursor at the
    // top left, by bytes that did not go through the renderer; it is
    // `columns` by `rows` now.
    void Erased(int columns, int rows);

    // The bytes the model was given went to the terminal as they were: the
    // terminal is in the model's state, as far as the model knows it.
    void Adopt(const CScreenModel& model);

    // What the terminal is taken to show.
    const CScreenGrid& Shown() const { return shown; }
    const CScreenCursor& Cursor() const { return cursor; }

private:
    enum class TBase { AsShown, Scrolled, Erased, Moved };

    // The terminal's rows [Top, Bottom] move up by Shift rows (down when
    // negative); the rows they leave in the band come in blank.
    struct CRowMove {
        int Top = 0;
        int Bottom = 0;
        int Shift = 0;
    };

    TBase cheapestBase(const CScreenGrid& target, const CScreenChanges& changes);
    // The move of rows after which the fewest bytes make the terminal show
    // `target`, when one costs less than the changed cells alone, as `move`.
    bool findRowMove(const CScreenGrid& target, CRowMove& move);
    // The estimate of the move's bytes and then the cells that still differ.
    std::size_t rowMoveEstimate(const CScreenGrid& target, const CRowMove& move, std::size_t limit) const;
    void hashRows(const CScreenGrid& target);
    bool rowMatches(const CScreenGrid& target, int row, int shownRow) const;
    void establishBase(TBase base, int scrolls, std::string& out);
    void moveRows(const CRowMove& move, std::string& out);
    void writeChangedCells(const CScreenGrid& target, std::string& out);
    // The base and the changed cells: a render without the cursor.
    void renderCells(const CScreenGrid& target, const CScreenChanges& changes, std::string& out);
    void placeCursor(const CScreenModel& model, std::string& out);

    bool cursorAt(int row, int column) const
    {
        return cursor.Known && !cursor.PendingWrap && cursor.Row == row && cursor.Column == column;
    }
    // Moves the cursor to (row, column), where a cell that looks as `look`
    // (its colours and negative image) is to be written next.
    void moveTo(const CScreenGrid& target, int row, int column, const CScreenPen& look, std::string& out);
    // The bytes of writing the cells [from, to) of a row of `target` as they
    // are, with the colour changes between, from the colours now in effect;
    // `limit` or more when it costs that much or a cell cannot be written
    // through. `after` gets the colours in effect after them.
    std::size_t writeThroughCost(const CScreenGrid& target, int row, int from, int to, std::size_t limit,
        CScreenPen& after) const;
    void writeCell(const CScreenCell& cell, std::string& out);
    // The last bytes sent were the cell at the model's last character.
    bool lastWrittenIsGlyph(const CScreenModel& model) const;
    void selectColors(const CScreenPen& wanted, std::string& out);

    CScreenGrid shown;
    std::vector<CScreenCell> blankRow;  // a row of default blanks, for the estimates
    // For finding a move of rows: a hash of each row of the target and of the
    // terminal, and the votes for each shift.
    std::vector<std::uint64_t> targetHashes;
    std::vector<std::uint64_t> shownHashes;
    std::vector<int> shiftVotes;
    std::vector<std::size_t> shownRowCosts;  // each row's estimate without a move
    bool targetHashed = false;  // targetHashes are this render's
    bool shownHashed = false;   // shownHashes hold what the terminal shows
    CRowMove plannedMove;
    CScreenCursor cursor;
    CScreenPen colors;  // in effect on the terminal
    // Where the cell sent last is, while nothing else has been sent after it.
    bool lastSentWasCell = false;
    int lastCellRow = 0;
    int lastCellColumn = 0;
};

} // namespace ConsoleTools
} // namespace Torvane
