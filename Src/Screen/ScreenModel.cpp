// What each character, control and sequence does to the screen model's
// cells, cursor and colours, and what it leaves unknown. The parser that
// finds them in the bytes is in ScreenModelParser.cpp.

#include "ScreenModel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

namespace Sequence = ControlSequence;

} // namespace

CScreenModel::CScreenModel(int columns, int rows) : primary(columns, rows), alternate(columns, rows) {}

// ---- Text ---------------------------------------------------------------------

const unsigned char* CScreenModel::applyText(const unsigned char* at, const unsigned char* end)
{
    while (at < end && IsPrintableAscii(*at)) {
        if (!cursor.Known || cursor.PendingWrap || !pen.Known()) {
            putGlyph(*at++, 1);
            continue;
        }
        // Most of a frame is runs of ASCII within a row: written cell by cell
        // at once, up to the column before the last, where putGlyph takes over.
        dependsOnCursorAndColors();
        CScreenGrid& cells = grid();
        const int row = cursor.Row;
        const int first = cursor.Column;
        const std::ptrdiff_t room = std::min<std::ptrdiff_t>(cells.Columns() - 1 - first, end - at);
        if (room <= 0) {
            putGlyph(*at++, 1);
            continue;
        }
        // A double-width character half overwritten at the start leaves its left half alone.
        if (cells.At(row, first).Width == 0 && first > 0) {
            cells.MarkUnknown(row, first - 1);
        }
        CScreenCell cell;
        cell.Foreground = pen.Foreground;
        cell.Background = pen.Background;
        cell.Flags = pen.Negative ? CF_Negative : 0;
        CScreenCell* const target = cells.Row(row) + first;
        std::ptrdiff_t count = 0;
        while (count < room && IsPrintableAscii(at[count])) {
            cell.Character = at[count];
            std::memcpy(target + count, &cell, sizeof cell);  // one store of the whole cell
            ++count;
        }
        // ... and at the end its right half.
        if (target[count].Width == 0) {
            cells.MarkLoneHalfUnknown(row, first + static_cast<int>(count));
        }
        cursor.Column = first + static_cast<int>(count);
        afterGlyph = true;
        glyphInThisWrite = true;
        glyphRow = row;
        glyphColumn = cursor.Column - 1;
        at += count;
    }
    return at;
}

void CScreenModel::putGlyph(std::uint32_t character, int width)
{
    dependsOnCursorAndColors();
    // Where a double-width or zero-width character lands may depend on what the cells held.
    thisWrite.Repeatable = thisWrite.Repeatable && width == 1;
    if (width == 0) {
        putMark(character);
        return;
    }
    if (!cursor.Known) {
        grid().ForgetAll();
        afterGlyph = false;
        return;
    }
    const int columns = grid().Columns();
    if (cursor.PendingWrap) {
        cursor.Column = 0;
        cursor.PendingWrap = false;
        lineFeed();
    }
    if (width == 2 && cursor.Column == columns - 1) {
        if (columns < 2) {
            screenUnknown();  // it fits nowhere
            return;
        }
        // It does not fit in the last column, which stays as it was.
        cursor.Column = 0;
        lineFeed();
    }
    writeCells(character, width);
    afterGlyph = true;
    glyphInThisWrite = true;
    glyphRow = cursor.Row;
    glyphColumn = cursor.Column;
    if (cursor.Column + width >= columns) {
        cursor.PendingWrap = true;
    } else {
        cursor.Column += width;
    }
}

void CScreenModel::writeCells(std::uint32_t character, int width)
{
    CScreenGrid& cells = grid();
    const int row = cursor.Row;
    const int column = cursor.Column;
    const int last = column + width - 1;
    // A double-width character partly overwritten leaves a lone half.
    if (cells.At(row, column).Width == 0 && column > 0) {
        cells.MarkUnknown(row, column - 1);
    }
    if (cells.At(row, last).Width == 2 && last + 1 < cells.Columns()) {
        cells.MarkUnknown(row, last);
    }
    if (!pen.Known()) {
        cells.MarkUnknown(row, column);
        if (width == 2) {
            cells.MarkUnknown(row, column + 1);
        }
        return;
    }
    CScreenCell cell;
    cell.Character = character;
    cell.Width = static_cast<std::uint8_t>(width);
    cell.Foreground = pen.Foreground;
    cell.Background = pen.Background;
    cell.Flags = pen.Negative ? CF_Negative : 0;
    cells.At(row, column) = cell;
    if (width == 2) {
        cell.Character = 0;
        cell.Width = 0;
        cells.At(row, column + 1) = cell;
    }
}

void CScreenModel::putMark(std::uint32_t character)
{
    if (!afterGlyph) {
        screenUnknown();  // it lands in a cell of its own on some terminals, nowhere on others
        return;
    }
    CScreenGrid& cells = grid();
    CScreenCell& cell = cells.At(glyphRow, glyphColumn);
    if (cell.Unknown()) {
        return;
    }
    if (cursor.PendingWrap && cell.Width == 2) {
        screenUnknown();  // some terminals wrap first
        return;
    }
    if (cursor.PendingWrap && !glyphInThisWrite) {
        // On the last column, and the character came with an earlier write:
        // xterm joins them, libvterm drops the mark.
        cells.MarkUnknown(glyphRow, glyphColumn);
        return;
    }
    if (cell.Marks[0] == 0) {
        cell.Marks[0] = character;
    } else if (cell.Marks[1] == 0) {
        cell.Marks[1] = character;
    } else {
        cells.MarkUnknown(glyphRow, glyphColumn);  // more than some terminals keep
    }
}

void CScreenModel::lineFeed()
{
    CScreenGrid& cells = grid();
    if (cursor.Row == cells.Rows() - 1) {
        cells.ScrollUp(blankInPen());
        ++scrolls;
        thisWrite.Repeatable = false;  // the rows move with what they held
    } else {
        ++cursor.Row;
    }
}

// ---- Sequences ----------------------------------------------------------------

void CScreenModel::cursorPosition()
{
    auto place = [this](int index, int size) {
        const int value = index < parameterCount ? parameters[index] : 0;
        return std::min(std::max(value, 1), size) - 1;
    };
    cursor.Row = place(0, grid().Rows());
    cursor.Column = place(1, grid().Columns());
    cursor.PendingWrap = false;
    cursor.Known = true;
    thisWrite.CursorPlaced = true;
}

void CScreenModel::eraseDisplay()
{
    dependsOnColors();  // the cells take the background in effect
    grid().Fill(blankInPen());
    erased = true;
    if (cursor.PendingWrap) {
        cursor.Known = false;  // whether the wrap stays pending differs between terminals
    }
}

void CScreenModel::moveLines(bool insert)
{
    dependsOnCursorAndColors();
    thisWrite.Repeatable = false;  // the rows move with what they held
    if (!cursor.Known) {
        screenUnknown();
        return;
    }
    const int count = parameterCount == 0 || parameters[0] == 0 ? 1 : parameters[0];
    // The rows that come in are blank in the default colours on every
    // terminal; in others they may keep the background or not.
    CScreenCell blank = BlankCell(DefaultColorIndex, DefaultColorIndex);
    if (!pen.Known() || pen.Negative || pen.Foreground != DefaultColorIndex || pen.Background != DefaultColorIndex) {
        blank.Flags = CF_Unknown;
    }
    if (insert) {
        grid().InsertRows(cursor.Row, count, blank);
    } else {
        grid().DeleteRows(cursor.Row, count, blank);
    }
    // Terminals differ in whether the column goes back to the first, so it
    // is known only when it was the first already; the row stays.
    cursor.Known = cursor.Column == 0 && !cursor.PendingWrap;
    cursor.PendingWrap = false;
    afterGlyph = false;
}

void CScreenModel::selectGraphicRendition()
{
    const int count = parameterCount == 0 ? 1 : parameterCount;  // none at all means 0
    for (int i = 0; i < count; ++i) {
        const int value = parameterCount == 0 ? 0 : parameters[i];
        if (value == 0) {
            pen = CScreenPen();
            thisWrite.ForegroundSet = true;
            thisWrite.BackgroundSet = true;
            thisWrite.NegativeSet = true;
        } else if (value == 7 || value == 27) {
            pen.Negative = value == 7;
            thisWrite.NegativeSet = true;
        } else if ((value >= 30 && value <= 37) || value == 39) {
            pen.Foreground = static_cast<std::uint8_t>(value - 30);
            pen.ForegroundKnown = true;
            thisWrite.ForegroundSet = true;
        } else if ((value >= 40 && value <= 47) || value == 49) {
            pen.Background = static_cast<std::uint8_t>(value - 40);
            pen.BackgroundKnown = true;
            thisWrite.BackgroundSet = true;
        } else {
            pen.OtherRenditionOff = false;
            thisWrite.Repeatable = false;
        }
    }
}

void CScreenModel::setPrivateModes(bool on)
{
    if (malformed || parameterCount == 0) {
        lost = true;
        return;
    }
    for (int i = 0; i < parameterCount && !lost; ++i) {
        if (parameters[i] == Sequence::AlternateScreenMode) {
            switchScreen(on);
        } else if (parameters[i] == Sequence::CursorVisibleMode || parameters[i] == Sequence::BracketedPasteMode) {
            modeChanges += Sequence::ControlSequenceIntroducer;
            modeChanges += Sequence::PrivateModeMarker;
            modeChanges += std::to_string(parameters[i]);
            modeChanges += on ? Sequence::SetModeFinal : Sequence::ResetModeFinal;
        } else {
            lost = true;
        }
    }
}

void CScreenModel::switchScreen(bool toAlternate)
{
    mustPassThrough = true;
    thisWrite.Repeatable = false;
    if (toAlternate == onAlternateScreen) {
        screenUnknown();  // a second switch the same way: terminals part ways
        return;
    }
    if (toAlternate) {
        if (cursor.PendingWrap) {
            cursor.Known = false;  // whether the save keeps a pending wrap differs between terminals
        }
        savedCursor = cursor;
        savedPen = pen;
        onAlternateScreen = true;
        alternate.ForgetAll();  // cleared, in colours that differ between terminals
    } else {
        onAlternateScreen = false;
        cursor = savedCursor;
        pen = savedPen;
    }
}

// ---- Knowledge ----------------------------------------------------------------

void CScreenModel::screenUnknown()
{
    grid().ForgetAll();
    cursor.Known = false;
    cursor.PendingWrap = false;
    // A cursor restore brings back colours of its own; another rendition
    // shows in an SGR, which is followed, so it stays as it was.
    pen.ForegroundKnown = false;
    pen.BackgroundKnown = false;
    afterGlyph = false;
}

CScreenCell CScreenModel::blankInPen() const
{
    CScreenCell blank = BlankCell(pen.Foreground, pen.Background);
    // Whether an erase in negative image leaves negative cells differs between terminals.
    if (!pen.Known() || pen.Negative) {
        blank.Flags = CF_Unknown;
    }
    return blank;
}

void CScreenModel::Forget(int columns, int rows)
{
    primary.Resize(columns, rows);
    alternate.Resize(columns, rows);
    cursor = CScreenCursor();
    savedCursor = CScreenCursor();
    afterGlyph = false;
    scrolls = 0;
    erased = false;
}

bool CScreenModel::FullyKnown() const
{
    return !lost && cursor.Known && pen.Known() && !Grid().HasUnknownCells();
}

bool CScreenModel::LastWriteRepeatable() const
{
    return thisWrite.Holds(pen.Negative, Grid().UnknownMarks()) && state == TParserState::Ground && FullyKnown();
}

bool CScreenModel::TakeMustPassThrough()
{
    const bool taken = mustPassThrough;
    mustPassThrough = false;
    return taken;
}

std::string CScreenModel::TakeModeChanges()
{
    std::string taken;
    taken.swap(modeChanges);
    return taken;
}

int CScreenModel::TakeScrolls()
{
    const int taken = scrolls;
    scrolls = 0;
    return taken;
}

bool CScreenModel::TakeErased()
{
    const bool taken = erased;
    erased = false;
    return taken;
}

} // namespace ConsoleTools
} // namespace Torvane
