#include "ScreenRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Kestrum/Utf8Step.h"
#include "SequenceWriting.h"
#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

namespace Sequence = ControlSequence;

// What one more run of changed cells costs besides its cells, in the estimate
// that chooses how to begin: about one CUP.
constexpr std::size_t CostPerRun = 6;
constexpr std::size_t EraseCost = sizeof Sequence::EraseDisplay - 1 + sizeof Sequence::SelectDefaultRendition - 1;
constexpr std::size_t ScrollCost = 6 + sizeof Sequence::SelectDefaultRendition - 1;
// Below this many changed rows a frame is not looked at for moved rows: a
// move changes at least two, and most frames that change fewer move nothing.
constexpr int FewestChangedRowsForAMove = 3;
// How many of the shifts with the most rows that match are tried.
constexpr int ShiftsTried = 2;

const CScreenCell DefaultBlank = BlankCell(DefaultColorIndex, DefaultColorIndex);

constexpr std::uint32_t ZeroWidthJoiner = 0x200D;  // ZWJ: joins the next character into one emoji

// The character is followed by ZWJ, so a terminal that knows the sequence
// draws it and the next one as one emoji.
bool joinsNext(const CScreenCell& cell)
{
    const std::uint32_t last = cell.Marks[1] != 0 ? cell.Marks[1] : cell.Marks[0];
    return last == ZeroWidthJoiner;
}

// The columns a cell's character takes here: a double-width one its right half too.
int spanAt(const CScreenCell* cells, int column, int columns)
{
    return cells[column].Width == 2 && column + 1 < columns ? 2 : 1;
}

// The column after the piece that starts at `column`: one character, or a
// sequence of them joined by ZWJ, which must reach the terminal whole, with
// no cursor move between its parts.
int pieceEnd(const CScreenCell* cells, int column, int columns)
{
    for (int part = column;;) {
        const int end = part + spanAt(cells, part, columns);
        if (!joinsNext(cells[part]) || end >= columns || cells[end].Width == 0 || cells[end].Unknown()) {
            return end;
        }
        part = end;
    }
}

// The longest SGR colorSequence writes: CSI, then "0" or nothing, three codes
// of up to two digits with their separators, and the final byte.
constexpr std::size_t MaxColorSequence = 24;

bool sameCell(const CScreenCell& a, const CScreenCell& b)
{
    // As two words, not a call to memcmp: the estimates compare cells by the thousand.
    std::uint64_t first[2];
    std::uint64_t second[2];
    std::memcpy(first, &a, sizeof first);
    std::memcpy(second, &b, sizeof second);
    return ((first[0] ^ second[0]) | (first[1] ^ second[1])) == 0;
}

bool sameRow(const CScreenCell* a, const CScreenCell* b, int columns)
{
    return std::memcmp(a, b, sizeof(CScreenCell) * static_cast<std::size_t>(columns)) == 0;
}

char* appendColorCode(char* out, char kind, std::uint8_t index)
{
    *out++ = kind;
    *out++ = static_cast<char>('0' + index);
    return out;
}

// SGR 0 and then the codes of `to` that are not the default: right whatever
// renditions are on. Writes it to `out` and returns its length.
std::size_t resetAndSetSequence(const CScreenPen& to, char* out)
{
    char* end = AppendIntroducer(out);
    if (to.Foreground != DefaultColorIndex) {
        *end++ = ';';
        end = appendColorCode(end, '3', to.Foreground);
    }
    if (to.Background != DefaultColorIndex) {
        *end++ = ';';
        end = appendColorCode(end, '4', to.Background);
    }
    if (to.Negative) {
        *end++ = ';';
        *end++ = '7';
    }
    *end++ = Sequence::SelectGraphicRenditionFinal;
    return static_cast<std::size_t>(end - out);
}

// The codes that differ between `from` and `to` alone, for a terminal with no
// other rendition on. Writes it to `out` and returns its length.
std::size_t changedCodesSequence(const CScreenPen& from, const CScreenPen& to, char* out)
{
    char* end = AppendIntroducer(out);
    const char* separator = "";
    auto startCode = [&]() {
        end = std::copy(separator, separator + std::strlen(separator), end);
        separator = ";";
    };
    if (!(from.ForegroundKnown && from.Foreground == to.Foreground)) {
        startCode();
        end = appendColorCode(end, '3', to.Foreground);
    }
    if (!(from.BackgroundKnown && from.Background == to.Background)) {
        startCode();
        end = appendColorCode(end, '4', to.Background);
    }
    if (from.Negative != to.Negative) {
        startCode();
        if (!to.Negative) {
            *end++ = '2';
        }
        *end++ = '7';
    }
    *end++ = Sequence::SelectGraphicRenditionFinal;
    return static_cast<std::size_t>(end - out);
}

// The SGR that changes `from` to the colours and negative image of `to`, the
// shortest of: SGR 0 alone (both colours default, no negative image), the
// changed codes alone, or 0 and then the codes that are not the default (the
// only choice while another rendition may be on). The two last are written
// and the shorter kept. Writes it to `out` (room for MaxColorSequence bytes)
// and returns its length, 0 when no change is needed.
std::size_t colorSequence(const CScreenPen& from, const CScreenPen& to, char* out)
{
    const bool foregroundSet = from.ForegroundKnown && from.Foreground == to.Foreground;
    const bool backgroundSet = from.BackgroundKnown && from.Background == to.Background;
    const bool negativeSet = from.OtherRenditionOff && from.Negative == to.Negative;
    if (from.OtherRenditionOff && foregroundSet && backgroundSet && negativeSet) {
        return 0;
    }
    const std::size_t resetLength = resetAndSetSequence(to, out);
    if (!from.OtherRenditionOff) {
        return resetLength;
    }
    char changed[MaxColorSequence];
    const std::size_t changedLength = changedCodesSequence(from, to, changed);
    if (changedLength <= resetLength) {
        std::memcpy(out, changed, changedLength);
        return changedLength;
    }
    return resetLength;
}

std::size_t colorSequenceLength(const CScreenPen& from, const CScreenPen& to)
{
    char sequence[MaxColorSequence];
    return colorSequence(from, to, sequence);
}

// The colours and negative image a cell is written in.
CScreenPen penOf(const CScreenCell& cell)
{
    CScreenPen pen;
    pen.Foreground = cell.Foreground;
    pen.Background = cell.Background;
    pen.Negative = cell.Negative();
    return pen;
}

// CUP to a zero-based row and column, leaving out the parameters that are 1.
// Writes to `out` (room for 24 bytes) and returns the length.
std::size_t cursorSequence(int row, int column, char* out)
{
    char* end = AppendIntroducer(out);
    if (row > 0) {
        end = AppendDecimal(end, row + 1);
    }
    if (column > 0) {
        *end++ = ';';
        end = AppendDecimal(end, column + 1);
    }
    *end++ = Sequence::CursorPositionFinal;
    return static_cast<std::size_t>(end - out);
}

// The estimate of writing the cells of a row `wanted` that differ from `base`.
std::size_t rowChangeEstimate(const CScreenCell* wanted, const CScreenCell* base, int columns)
{
    if (sameRow(wanted, base, columns)) {
        return 0;
    }
    std::size_t cost = 0;
    bool inRun = false;
    for (int column = 0; column < columns; ++column) {
        const bool same = sameCell(wanted[column], base[column]);
        if (!same) {
            cost += inRun ? 1 : 1 + CostPerRun;
        }
        inRun = !same;
    }
    return cost;
}

// The estimate of writing every cell of `target` that differs from a base
// screen, whose rows `baseRow` gives; it stops counting at `limit`.
template <class TBaseRow>
std::size_t changeEstimate(const CScreenGrid& target, TBaseRow baseRow, std::size_t limit = SIZE_MAX)
{
    std::size_t cost = 0;
    for (int row = 0; row < target.Rows() && cost < limit; ++row) {
        cost += rowChangeEstimate(target.Row(row), baseRow(row), target.Columns());
    }
    return cost;
}

// CSI, the count unless it is 1, and the final byte (IL, DL).
std::size_t countedSequence(int count, char final, char* out)
{
    char* end = AppendIntroducer(out);
    if (count != 1) {
        end = AppendDecimal(end, count);
    }
    *end++ = final;
    return static_cast<std::size_t>(end - out);
}

std::uint64_t rowHash(const CScreenCell* cells, int columns)
{
    // A cell's two 8-byte halves folded into one word, and the words into
    // four independent lanes, so that the multiplications overlap: rows that
    // differ almost never meet, and the rows compared after are compared whole.
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u, 0x27D4EB2F165667C5u};
    for (int column = 0; column < columns; ++column) {
        std::uint64_t halves[2];
        std::memcpy(halves, &cells[column], sizeof halves);
        std::uint64_t& lane = lanes[column & 3];
        lane = (lane ^ (halves[0] + (halves[1] << 29 | halves[1] >> 35))) * 0x100000001B3u;
    }
    return lanes[0] ^ (lanes[1] << 17 | lanes[1] >> 47) ^ (lanes[2] << 31 | lanes[2] >> 33)
        ^ (lanes[3] << 47 | lanes[3] >> 17);
}

} // namespace

CScreenRenderer::CScreenRenderer(int columns, int rows) : shown(columns, rows)
{
    blankRow.assign(static_cast<std::size_t>(shown.Columns()), DefaultBlank);
}

void CScreenRenderer::Forget(int columns, int rows)
{
    shownHashed = false;
    shown.Resize(columns, rows);
    blankRow.assign(static_cast<std::size_t>(shown.Columns()), DefaultBlank);
    cursor = CScreenCursor();
}

void CScreenRenderer::Adopt(const CScreenModel& model)
{
    const CScreenGrid& grid = model.Grid();
    if (shown.Columns() != grid.Columns() || shown.Rows() != grid.Rows()) {
        Forget(grid.Columns(), grid.Rows());
    }
    shown.CopyFrom(grid);
    shownHashed = false;
    cursor = model.Cursor();
    colors = model.Pen();
}

void CScreenRenderer::Erased(int columns, int rows)
{
    Forget(columns, rows);  // which forgets the rows' hashes too
    shown.Fill(DefaultBlank);
    cursor = CScreenCursor{0, 0, false, true};
    colors = CScreenPen();
    lastSentWasCell = false;
}

void CScreenRenderer::Render(const CScreenModel& model, const CScreenChanges& changes, std::string& out)
{
    renderCells(model.Grid(), changes, out);
    placeCursor(model, out);
}

void CScreenRenderer::RenderCells(const CScreenGrid& target, const CScreenPen& finalColors, std::string& out)
{
    renderCells(target, CScreenChanges(), out);
    selectColors(finalColors, out);
}

void CScreenRenderer::renderCells(const CScreenGrid& target, const CScreenChanges& changes, std::string& out)
{
    if (shown.Columns() != target.Columns() || shown.Rows() != target.Rows()) {
        Forget(target.Columns(), target.Rows());
    }
    lastSentWasCell = false;
    targetHashed = false;
    const TBase base = cheapestBase(target, changes);
    establishBase(base, changes.Scrolls, out);
    writeChangedCells(target, out);
    // The terminal shows the target now, row for row.
    shownHashed = targetHashed;
    if (targetHashed) {
        shownHashes.swap(targetHashes);
    }
}

// ---- Where to begin -------------------------------------------------------------

CScreenRenderer::TBase CScreenRenderer::cheapestBase(const CScreenGrid& target, const CScreenChanges& changes)
{
    // Only a frame that scrolled or erased, or a terminal not known in full,
    // can be cheaper from another base than moved rows; other frames are
    // spared the estimates.
    const int scrolls = changes.Scrolls;
    if (scrolls == 0 && !changes.Erased && !shown.HasUnknownCells()) {
        int changedRows = 0;
        for (int row = 0; row < target.Rows() && changedRows < FewestChangedRowsForAMove; ++row) {
            changedRows += sameRow(target.Row(row), shown.Row(row), target.Columns()) ? 0 : 1;
        }
        if (changedRows < FewestChangedRowsForAMove) {
            return TBase::AsShown;
        }
        return findRowMove(target, plannedMove) ? TBase::Moved : TBase::AsShown;
    }
    const std::size_t asShown = changeEstimate(target, [this](int row) { return shown.Row(row); });
    TBase best = TBase::AsShown;
    std::size_t bestCost = asShown;
    const CScreenCell* blank = blankRow.data();
    if (asShown > EraseCost) {
        const std::size_t erased = EraseCost + changeEstimate(target, [blank](int) { return blank; }, bestCost);
        if (erased < bestCost) {
            best = TBase::Erased;
            bestCost = erased;
        }
    }
    const int rows = shown.Rows();
    if (scrolls > 0 && scrolls < rows && asShown > ScrollCost) {
        const std::size_t scrolled = ScrollCost + static_cast<std::size_t>(scrolls)
            + changeEstimate(
                target,
                [this, scrolls, rows, blank](int row) { return row + scrolls < rows ? shown.Row(row + scrolls) : blank; },
                bestCost);
        if (scrolled < bestCost) {
            best = TBase::Scrolled;
        }
    }
    return best;
}

// ---- Moved rows ------------------------------------------------------------------

void CScreenRenderer::hashRows(const CScreenGrid& target)
{
    const int rows = target.Rows();
    targetHashes.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        targetHashes[static_cast<std::size_t>(row)] = rowHash(target.Row(row), target.Columns());
    }
    targetHashed = true;
    if (shownHashed) {
        return;  // the last render's target, which the terminal shows now
    }
    shownHashes.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        shownHashes[static_cast<std::size_t>(row)] = rowHash(shown.Row(row), shown.Columns());
    }
}

bool CScreenRenderer::rowMatches(const CScreenGrid& target, int row, int shownRow) const
{
    return shownRow >= 0 && shownRow < target.Rows()
        && targetHashes[static_cast<std::size_t>(row)] == shownHashes[static_cast<std::size_t>(shownRow)]
        && sameRow(target.Row(row), shown.Row(shownRow), target.Columns());
}

std::size_t CScreenRenderer::rowMoveEstimate(const CScreenGrid& target, const CRowMove& move, std::size_t limit) const
{
    const int rows = target.Rows();
    const int count = move.Shift > 0 ? move.Shift : -move.Shift;
    // Two CUPs and two counted sequences at most, then the default colours;
    // a band that reaches the bottom row needs one of each.
    std::size_t cost = colorSequenceLength(colors, CScreenPen());
    char sequence[24];
    const bool toBottom = move.Bottom == rows - 1;
    if (move.Shift > 0 || !toBottom) {
        cost += cursorSequence(move.Shift > 0 ? move.Top : move.Bottom - count + 1, 0, sequence)
            + countedSequence(count, Sequence::DeleteLineFinal, sequence);
    }
    if (move.Shift < 0 || !toBottom) {
        cost += cursorSequence(move.Shift > 0 ? move.Bottom - count + 1 : move.Top, 0, sequence)
            + countedSequence(count, Sequence::InsertLineFinal, sequence);
    }
    if (cost >= limit) {
        return limit;
    }
    // Rows outside the band cost what they cost as shown; inside it, what
    // they cost from the row that moves to them.
    const CScreenCell* blank = blankRow.data();
    for (int row = 0; row < rows && cost < limit; ++row) {
        if (row < move.Top || row > move.Bottom) {
            cost += shownRowCosts[static_cast<std::size_t>(row)];
            continue;
        }
        const int from = row + move.Shift;
        cost += rowChangeEstimate(target.Row(row), from >= move.Top && from <= move.Bottom ? shown.Row(from) : blank,
            target.Columns());
    }
    return cost < limit ? cost : limit;
}

bool CScreenRenderer::findRowMove(const CScreenGrid& target, CRowMove& move)
{
    const int rows = target.Rows();
    if (rows < 2) {
        return false;
    }
    hashRows(target);
    // Each changed row votes for the shifts that bring a row showing its
    // cells to it.
    shiftVotes.assign(static_cast<std::size_t>(2 * rows), 0);
    for (int row = 0; row < rows; ++row) {
        const std::uint64_t wanted = targetHashes[static_cast<std::size_t>(row)];
        if (wanted == shownHashes[static_cast<std::size_t>(row)]) {
            continue;
        }
        for (int from = 0; from < rows; ++from) {
            if (from != row && shownHashes[static_cast<std::size_t>(from)] == wanted) {
                ++shiftVotes[static_cast<std::size_t>(from - row + rows)];
            }
        }
    }
    bool found = false;
    std::size_t best = 0;  // what the cells cost without a move, once a shift has votes
    for (int tried = 0; tried < ShiftsTried; ++tried) {
        int shift = 0;
        int votes = 0;
        for (int candidate = 1 - rows; candidate < rows; ++candidate) {
            int& candidateVotes = shiftVotes[static_cast<std::size_t>(candidate + rows)];
            const bool nearer = candidateVotes == votes && std::abs(candidate) < std::abs(shift);
            if (candidate != 0 && (candidateVotes > votes || (votes > 0 && nearer))) {
                shift = candidate;
                votes = candidateVotes;
            }
        }
        if (votes == 0) {
            break;
        }
        if (tried == 0) {
            shownRowCosts.resize(static_cast<std::size_t>(rows));
            for (int row = 0; row < rows; ++row) {
                shownRowCosts[static_cast<std::size_t>(row)] =
                    rowChangeEstimate(target.Row(row), shown.Row(row), target.Columns());
                best += shownRowCosts[static_cast<std::size_t>(row)];
            }
        }
        shiftVotes[static_cast<std::size_t>(shift + rows)] = 0;
        // The longest run of rows that the shift brings in place, and the
        // span from the first to the last, each also with a row more at
        // either end (a row that changed a little, as a selection leaving it).
        int runFirst = -1;
        int runLast = -2;
        int spanFirst = -1;
        int spanLast = -2;
        for (int row = 0; row < rows;) {
            if (!rowMatches(target, row, row + shift)) {
                ++row;
                continue;
            }
            int last = row;
            while (last + 1 < rows && rowMatches(target, last + 1, last + 1 + shift)) {
                ++last;
            }
            if (last - row > runLast - runFirst) {
                runFirst = row;
                runLast = last;
            }
            spanFirst = spanFirst < 0 ? row : spanFirst;
            spanLast = last;
            row = last + 1;
        }
        if (runFirst < 0) {
            continue;
        }
        const int count = std::abs(shift);
        const int bands = spanFirst == runFirst && spanLast == runLast ? 1 : 2;
        const std::pair<int, int> bandsTried[] = {{runFirst, runLast}, {spanFirst, spanLast}};
        for (int bandIndex = 0; bandIndex < bands; ++bandIndex) {
            const std::pair<int, int>& band = bandsTried[bandIndex];
            for (int before = 0; before <= 1; ++before) {
                for (int after = 0; after <= 1; ++after) {
                    // The target's rows [first, last] come from `shift` rows lower (or higher).
                    const int first = band.first - before;
                    const int last = band.second + after;
                    CRowMove candidate;
                    candidate.Shift = shift;
                    candidate.Top = shift > 0 ? first : first - count;
                    candidate.Bottom = shift > 0 ? last + count : last;
                    if (candidate.Top < 0 || candidate.Bottom >= rows) {
                        continue;
                    }
                    const std::size_t cost = rowMoveEstimate(target, candidate, best);
                    if (cost < best) {
                        best = cost;
                        move = candidate;
                        found = true;
                    }
                }
            }
        }
    }
    return found;
}

void CScreenRenderer::moveRows(const CRowMove& move, std::string& out)
{
    // The rows that come in are blank in the colours in effect on some
    // terminals, in the default ones on others: default colours agree.
    selectColors(CScreenPen(), out);
    const int rows = shown.Rows();
    const int count = std::abs(move.Shift);
    char sequence[24];
    auto deleteAt = [&](int row) {
        out.append(sequence, cursorSequence(row, 0, sequence));
        out.append(sequence, countedSequence(count, Sequence::DeleteLineFinal, sequence));
        shown.DeleteRows(row, count, DefaultBlank);
    };
    auto insertAt = [&](int row) {
        out.append(sequence, cursorSequence(row, 0, sequence));
        out.append(sequence, countedSequence(count, Sequence::InsertLineFinal, sequence));
        shown.InsertRows(row, count, DefaultBlank);
    };
    // Deleting at the band's top pulls the rows below it up too; inserting
    // at its bottom puts those back (and the other way round for a move down).
    if (move.Shift > 0) {
        deleteAt(move.Top);
        if (move.Bottom < rows - 1) {
            insertAt(move.Bottom - count + 1);
        }
    } else {
        if (move.Bottom < rows - 1) {
            deleteAt(move.Bottom - count + 1);
        }
        insertAt(move.Top);
    }
    // Each went from the first column, which terminals agree IL and DL leave
    // the cursor in, on its row.
    const int lastRow = move.Shift > 0 ? (move.Bottom < rows - 1 ? move.Bottom - count + 1 : move.Top) : move.Top;
    cursor = CScreenCursor{lastRow, 0, false, true};
    lastSentWasCell = false;
}

void CScreenRenderer::establishBase(TBase base, int scrolls, std::string& out)
{
    if (base == TBase::Moved) {
        moveRows(plannedMove, out);
        return;
    }
    if (base == TBase::Erased) {
        selectColors(CScreenPen(), out);
        out += Sequence::EraseDisplay;
        shown.Fill(DefaultBlank);
        if (cursor.PendingWrap) {
            cursor.Known = false;  // terminals differ in whether the wrap stays pending
        }
    } else if (base == TBase::Scrolled) {
        // Line feeds on the bottom row scroll the whole screen, with blank
        // rows in the default colours at the bottom.
        char sequence[24];
        out.append(sequence, cursorSequence(shown.Rows() - 1, 0, sequence));
        selectColors(CScreenPen(), out);
        out.append(static_cast<std::size_t>(scrolls), '\n');
        for (int i = 0; i < scrolls; ++i) {
            shown.ScrollUp(DefaultBlank);
        }
        cursor = CScreenCursor{shown.Rows() - 1, 0, false, true};
    }
}

// ---- Cells --------------------------------------------------------------------

void CScreenRenderer::writeChangedCells(const CScreenGrid& target, std::string& out)
{
    const int columns = target.Columns();
    for (int row = 0; row < target.Rows(); ++row) {
        const CScreenCell* wanted = target.Row(row);
        CScreenCell* have = shown.Row(row);
        if (sameRow(wanted, have, columns)) {
            continue;
        }
        for (int column = 0; column < columns;) {
            const CScreenCell& cell = wanted[column];
            if (cell.Width == 0) {  // a right half goes with its left
                ++column;
                continue;
            }
            const int end = pieceEnd(wanted, column, columns);
            const bool changed = !sameRow(wanted + column, have + column, end - column);
            if (changed) {
                if (!cursorAt(row, column)) {  // most changed cells follow the one written last
                    moveTo(target, row, column, penOf(cell), out);
                }
                for (int part = column; part < end; part += spanAt(wanted, part, columns)) {
                    writeCell(wanted[part], out);
                }
            }
            column = end;
        }
        std::memcpy(have, wanted, sizeof(CScreenCell) * static_cast<std::size_t>(columns));
    }
}

void CScreenRenderer::writeCell(const CScreenCell& cell, std::string& out)
{
    selectColors(penOf(cell), out);
    lastSentWasCell = cursor.Known;
    lastCellRow = cursor.Row;
    lastCellColumn = cursor.Column;
    if (cell.Character < 0x80) {
        out += static_cast<char>(cell.Character);  // most cells: no encoding to do
    } else {
        AppendUtf8(cell.Character, out);
    }
    for (const std::uint32_t mark : cell.Marks) {
        if (mark != 0) {
            AppendUtf8(mark, out);
        }
    }
    if (cell.Width != 1 || cell.Marks[0] != 0) {
        cursor.Known = false;  // the terminal may count this character otherwise
    } else if (cursor.Column + 1 >= shown.Columns()) {
        cursor.PendingWrap = true;
    } else {
        ++cursor.Column;
    }
}

void CScreenRenderer::selectColors(const CScreenPen& wanted, std::string& out)
{
    // Most cells of a frame are written in the colours of the one before.
    if (colors.Known() && colors.Foreground == wanted.Foreground && colors.Background == wanted.Background
        && colors.Negative == wanted.Negative) {
        return;
    }
    char sequence[MaxColorSequence];
    const std::size_t length = colorSequence(colors, wanted, sequence);
    if (length > 0) {
        out.append(sequence, length);
        lastSentWasCell = false;
    }
    colors = CScreenPen();
    colors.Foreground = wanted.Foreground;
    colors.Background = wanted.Background;
    colors.Negative = wanted.Negative;
}

bool CScreenRenderer::lastWrittenIsGlyph(const CScreenModel& model) const
{
    return lastSentWasCell && lastCellRow == model.GlyphRow() && lastCellColumn == model.GlyphColumn();
}

// ---- The cursor -----------------------------------------------------------------

std::size_t CScreenRenderer::writeThroughCost(const CScreenGrid& target, int row, int from, int to,
    std::size_t limit, CScreenPen& after) const
{
    after = colors;
    std::size_t cost = 0;
    const CScreenCell* cells = target.Row(row);
    for (int column = from; column < to && cost < limit; ++column) {
        const CScreenCell& cell = cells[column];
        if (cell.Width != 1 || cell.Marks[0] != 0 || cell.Unknown()) {
            return limit;
        }
        const CScreenPen look = penOf(cell);
        cost += colorSequenceLength(after, look) + Kestrum::Utf8::EncodedLengthOne(cell.Character);
        after = look;
    }
    return cost < limit ? cost : limit;
}

void CScreenRenderer::moveTo(const CScreenGrid& target, int row, int column, const CScreenPen& look,
    std::string& out)
{
    if (cursorAt(row, column)) {
        return;
    }
    enum class TMove { Position, Forward, Return, LineFeed, ReturnLineFeed };
    char position[24];
    const std::size_t positionLength = cursorSequence(row, column, position);
    TMove choice = TMove::Position;
    std::size_t best = positionLength + colorSequenceLength(colors, look);
    // Each other way: its control bytes, then the cells from `from` written through.
    auto consider = [&](TMove move, std::size_t controls, int from) {
        if (controls >= best) {
            return;
        }
        CScreenPen after;
        const std::size_t through = writeThroughCost(target, row, from, column, best - controls, after);
        const std::size_t total = controls + through + colorSequenceLength(after, look);
        if (controls + through < best && total < best) {
            best = total;
            choice = move;
        }
    };
    if (cursor.Known) {
        if (cursor.Row == row && !cursor.PendingWrap && column > cursor.Column) {
            consider(TMove::Forward, 0, cursor.Column);
        }
        if (cursor.Row == row) {
            consider(TMove::Return, 1, 0);
        }
        if (cursor.Row + 1 == row) {  // never on the bottom row, so nothing scrolls
            if (cursor.Column == 0 && !cursor.PendingWrap) {
                consider(TMove::LineFeed, 1, 0);
            }
            consider(TMove::ReturnLineFeed, 2, 0);
        }
    }
    int from = 0;
    lastSentWasCell = false;
    switch (choice) {
    case TMove::Position:
        out.append(position, positionLength);
        cursor = CScreenCursor{row, column, false, true};
        return;
    case TMove::Forward:
        from = cursor.Column;
        break;
    case TMove::Return:
        out += '\r';
        break;
    case TMove::LineFeed:
        out += '\n';
        break;
    case TMove::ReturnLineFeed:
        out += "\r\n";
        break;
    }
    cursor = CScreenCursor{row, from, false, true};
    for (int through = from; through < column; ++through) {
        writeCell(target.At(row, through), out);
    }
}

void CScreenRenderer::placeCursor(const CScreenModel& model, std::string& out)
{
    const CScreenCursor& target = model.Cursor();
    const CScreenPen& pen = model.Pen();
    const bool there = cursor.Known && cursor.Row == target.Row && cursor.Column == target.Column
        && cursor.PendingWrap == target.PendingWrap;
    if (model.AfterGlyph() && !(there && lastWrittenIsGlyph(model))) {
        // The character written last is written again, last, so that a
        // zero-width character still to come joins it on the terminal too;
        // that also puts the terminal into a pending wrap where the model is.
        const CScreenCell& glyph = model.Grid().At(model.GlyphRow(), model.GlyphColumn());
        moveTo(model.Grid(), model.GlyphRow(), model.GlyphColumn(), penOf(glyph), out);
        writeCell(glyph, out);
    } else if (!there && target.PendingWrap) {
        // Only writing the last character again puts the terminal into the pending wrap.
        const CScreenCell& last = model.Grid().At(target.Row, target.Column);
        moveTo(model.Grid(), target.Row, target.Column, penOf(last), out);
        writeCell(last, out);
    } else if (!there) {
        moveTo(model.Grid(), target.Row, target.Column, pen, out);
    }
    selectColors(pen, out);
    cursor = target;
}

} // namespace ConsoleTools
} // namespace Torvane
