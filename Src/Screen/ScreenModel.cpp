#include "ScreenModel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Torvane/ControlSequences.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

namespace Sequence = ControlSequence;

constexpr unsigned char Escape = 0x1B;
constexpr unsigned char Delete = 0x7F;
constexpr int LargestParameter = 99999;  // larger values clamp to the screen just the same

bool isPrintableAscii(unsigned char byte)
{
    return byte >= 0x20 && byte < Delete;
}

bool isC1Control(std::uint32_t character)
{
    return character >= 0x80 && character < 0xA0;
}

} // namespace

CScreenModel::CScreenModel(int columns, int rows) : primary(columns, rows), alternate(columns, rows) {}

// ---- Bytes --------------------------------------------------------------------

void CScreenModel::Apply(const char* bytes, std::size_t count)
{
    const unsigned char* const begin = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = begin + count;
    const unsigned char* at = begin;
    const unsigned char* itemStart = nullptr;  // where an item begun in these bytes starts
    while (at < end && !lost) {
        if (state == TParserState::Ground) {
            at = applyText(at, end);
            if (at == end) {
                break;
            }
            applyGroundByte(*at);
            if (state != TParserState::Ground) {
                itemStart = at;
            }
            ++at;
            continue;
        }
        if (state == TParserState::Utf8 && (*at < utf8Low || *at > utf8High)) {
            // Not a continuation: the character is broken, and the byte starts afresh.
            state = TParserState::Ground;
            screenUnknown();
            continue;
        }
        applyByte(*at++);
    }
    if (lost || state == TParserState::Ground) {
        unfinished.clear();
        unfinishedTooLong = false;
        return;
    }
    const unsigned char* kept = begin;
    if (itemStart != nullptr) {
        unfinished.clear();
        unfinishedTooLong = false;
        kept = itemStart;
    }
    const std::size_t adding = static_cast<std::size_t>(end - kept);
    if (unfinishedTooLong || unfinished.size() + adding > MaxUnfinishedItem) {
        unfinished.clear();
        unfinishedTooLong = true;
    } else {
        unfinished.append(reinterpret_cast<const char*>(kept), adding);
    }
}

const unsigned char* CScreenModel::applyText(const unsigned char* at, const unsigned char* end)
{
    while (at < end && isPrintableAscii(*at)) {
        if (!cursor.Known || cursor.PendingWrap || !pen.Known()) {
            putGlyph(*at++, 1);
            continue;
        }
        // Most of a frame is runs of ASCII within a row: written cell by cell
        // at once, up to the column before the last, where putGlyph takes over.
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
        CScreenCell* const target = cells.Row(row) + first;
        std::ptrdiff_t count = 0;
        while (count < room && isPrintableAscii(at[count])) {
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
        glyphRow = row;
        glyphColumn = cursor.Column - 1;
        at += count;
    }
    return at;
}

void CScreenModel::applyByte(unsigned char byte)
{
    switch (state) {
    case TParserState::Ground:
        applyGroundByte(byte);
        break;
    case TParserState::Utf8:
        applyUtf8Byte(byte);
        break;
    case TParserState::Escape:
        applyEscapeByte(byte);
        break;
    case TParserState::ControlSequence:
        applyControlSequenceByte(byte);
        break;
    case TParserState::String:
    case TParserState::StringEscape:
        applyStringByte(byte);
        break;
    }
}

void CScreenModel::applyGroundByte(unsigned char byte)
{
    if (isPrintableAscii(byte)) {
        putGlyph(byte, 1);
    } else if (byte == Escape) {
        state = TParserState::Escape;
    } else if (byte < 0x20) {
        applyControl(byte);
    } else if (byte == Delete) {
        screenUnknown();  // most terminals ignore it, not all
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        // The first byte gives the length and the range of the second byte.
        state = TParserState::Utf8;
        utf8Low = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
        utf8High = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
        utf8Remaining = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        utf8Value = byte & (byte < 0xE0 ? 0x1Fu : byte < 0xF0 ? 0x0Fu : 0x07u);
    } else {
        screenUnknown();  // not UTF-8: each terminal replaces it in its own way
    }
}

void CScreenModel::applyUtf8Byte(unsigned char byte)
{
    utf8Value = (utf8Value << 6) | (byte & 0x3Fu);
    utf8Low = 0x80;
    utf8High = 0xBF;
    if (--utf8Remaining == 0) {
        state = TParserState::Ground;
        applyCharacter(utf8Value);
    }
}

void CScreenModel::applyCharacter(std::uint32_t character)
{
    if (isC1Control(character)) {
        screenUnknown();
        return;
    }
    const int width = CharacterWidth(static_cast<wchar_t>(character));
    if (width < 0 || width > 2) {
        screenUnknown();
        return;
    }
    putGlyph(character, width);
}

void CScreenModel::applyControl(unsigned char byte)
{
    afterGlyph = false;
    switch (byte) {
    case '\r':
        cursor.Column = 0;
        cursor.PendingWrap = false;
        break;
    case '\n':
        if (!cursor.Known) {
            grid().ForgetAll();  // it may have scrolled
        } else if (cursor.Column != 0 || cursor.PendingWrap) {
            // Where it goes depends on the driver's LF-to-CR-LF translation
            // and, in a pending wrap, on the terminal.
            screenUnknown();
        } else {
            lineFeed();
        }
        break;
    case 0x00:  // NUL and BEL change no cell but belong to the terminal
    case 0x07:
        mustPassThrough = true;
        break;
    case 0x0E:  // SO and SI: another character set for what follows
    case 0x0F:
        lost = true;
        break;
    default:
        screenUnknown();
        break;
    }
}

void CScreenModel::applyEscapeByte(unsigned char byte)
{
    state = TParserState::Ground;
    afterGlyph = false;
    switch (byte) {
    case '[':
        startControlSequence();
        return;
    case ']':  // OSC: a title, a colour, a link; no cell changes
    case 'X':  // SOS, PM, APC: ignored by terminals
    case '^':
    case '_':
        state = TParserState::String;
        stringKind = TStringKind::NoEffect;
        return;
    case 'P':  // DCS: may draw (sixel) or change settings
        state = TParserState::String;
        stringKind = TStringKind::Unknown;
        return;
    case 'c':  // RIS: resets modes and screens
        lost = true;
        return;
    default:
        break;
    }
    if (byte >= 0x30 && byte < Delete) {
        screenUnknown();  // a cursor save or restore, an index, a keypad mode, ...
    } else {
        lost = true;      // an intermediate (character sets) or a control in the middle
    }
}

void CScreenModel::startControlSequence()
{
    state = TParserState::ControlSequence;
    parameterCount = 0;
    parameterStarted = false;
    privateMarker = 0;
    hasIntermediate = false;
    malformed = false;
}

void CScreenModel::applyControlSequenceByte(unsigned char byte)
{
    if (byte >= '0' && byte <= '9') {
        if (hasIntermediate) {
            malformed = true;
            return;
        }
        if (!parameterStarted) {
            parameterStarted = true;
            parameterCount = 1;
            parameters[0] = 0;
        }
        int& value = parameters[parameterCount - 1];
        value = std::min(value * 10 + (byte - '0'), LargestParameter);
    } else if (byte == ';') {
        if (hasIntermediate) {
            malformed = true;
            return;
        }
        if (!parameterStarted) {
            parameterStarted = true;
            parameterCount = 1;
            parameters[0] = 0;
        }
        if (parameterCount == MaxParameters) {
            malformed = true;
            return;
        }
        parameters[parameterCount++] = 0;
    } else if (byte == ':') {
        malformed = true;  // sub-parameters (extended colours and the like)
    } else if (byte >= 0x3C && byte <= 0x3F) {
        if (parameterStarted || privateMarker != 0 || hasIntermediate) {
            malformed = true;
        } else {
            privateMarker = byte;
        }
    } else if (byte >= 0x20 && byte <= 0x2F) {
        hasIntermediate = true;
    } else if (byte >= 0x40 && byte < Delete) {
        state = TParserState::Ground;
        finishControlSequence(byte);
    } else {
        lost = true;  // a control or a non-ASCII byte inside: terminals part ways
    }
}

void CScreenModel::finishControlSequence(unsigned char final)
{
    if (hasIntermediate) {
        lost = true;
        return;
    }
    if (privateMarker == static_cast<unsigned char>(Sequence::PrivateModeMarker)
        && (final == Sequence::SetModeFinal || final == Sequence::ResetModeFinal)) {
        setPrivateModes(final == Sequence::SetModeFinal);
        return;
    }
    if (privateMarker != 0) {
        lost = true;
        return;
    }
    switch (final) {
    case Sequence::SetModeFinal:
    case Sequence::ResetModeFinal:
    case 'r':  // scrolling margins
        lost = true;
        return;
    case Sequence::SelectGraphicRenditionFinal:
        if (malformed) {
            pen.OtherRenditionOff = false;
        } else {
            selectGraphicRendition();
        }
        return;
    case Sequence::CursorPositionFinal:
        if (malformed || parameterCount > 2) {
            screenUnknown();
        } else {
            cursorPosition();
        }
        return;
    case Sequence::EraseDisplayFinal:
        if (!malformed && parameterCount == 1 && parameters[0] == 2) {
            eraseDisplay();
        } else {
            screenUnknown();
        }
        return;
    default:
        screenUnknown();
        return;
    }
}

void CScreenModel::applyStringByte(unsigned char byte)
{
    const bool afterEscape = state == TParserState::StringEscape;
    state = TParserState::String;
    if (afterEscape) {
        if (byte != '\\') {
            lost = true;  // ESC inside a string ends it on some terminals only
            return;
        }
    } else if (byte == Escape) {
        state = TParserState::StringEscape;
        return;
    } else if (byte == 0x07 && stringKind == TStringKind::NoEffect) {
        // BEL ends an OSC as ST does.
    } else if (byte == 0x07 || byte == 0x18 || byte == 0x1A) {
        lost = true;  // BEL elsewhere, CAN and SUB: terminals part ways
        return;
    } else {
        return;  // the string's content
    }
    state = TParserState::Ground;
    if (stringKind == TStringKind::NoEffect) {
        mustPassThrough = true;
    } else {
        screenUnknown();
    }
}

// ---- Text ---------------------------------------------------------------------

void CScreenModel::putGlyph(std::uint32_t character, int width)
{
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
    if (cell.Unknown != 0) {
        return;
    }
    if (cursor.PendingWrap && cell.Width == 2) {
        screenUnknown();  // some terminals wrap first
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
}

void CScreenModel::eraseDisplay()
{
    grid().Fill(blankInPen());
    erased = true;
    if (cursor.PendingWrap) {
        cursor.Known = false;  // whether the wrap stays pending differs between terminals
    }
}

void CScreenModel::selectGraphicRendition()
{
    const int count = parameterCount == 0 ? 1 : parameterCount;  // none at all means 0
    for (int i = 0; i < count; ++i) {
        const int value = parameterCount == 0 ? 0 : parameters[i];
        if (value == 0) {
            pen = CScreenPen();
        } else if ((value >= 30 && value <= 37) || value == 39) {
            pen.Foreground = static_cast<std::uint8_t>(value - 30);
            pen.ForegroundKnown = true;
        } else if ((value >= 40 && value <= 47) || value == 49) {
            pen.Background = static_cast<std::uint8_t>(value - 40);
            pen.BackgroundKnown = true;
        } else {
            pen.OtherRenditionOff = false;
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
        } else if (parameters[i] == Sequence::CursorVisibleMode) {
            mustPassThrough = true;
        } else {
            lost = true;
        }
    }
}

void CScreenModel::switchScreen(bool toAlternate)
{
    mustPassThrough = true;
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
    blank.Unknown = pen.Known() ? 0 : 1;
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

bool CScreenModel::TakeMustPassThrough()
{
    const bool taken = mustPassThrough;
    mustPassThrough = false;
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
