// The screen model: the bytes written to a terminal, applied to a grid of
// cells as an xterm-like terminal applies them, with the cursor and the colours.
//
// It knows what the toolkit and `torvane` write, and nothing more:
//   text        UTF-8; widths from CharacterWidth; a zero-width character
//               joins the character written just before it; autowrap at the
//               last column with the wrap pending as xterm keeps it; scrolling
//               at the bottom row (the whole screen: no margins are ever set)
//   CR, LF      LF only where it cannot depend on the driver's LF-to-CR-LF
//               translation: at column 0
//   CUP         any parameters, clamped to the screen
//   ED 2        the whole screen erased in the current colours
//   IL, DL      rows moved from the cursor's row down, blank rows in the
//               default colours coming in; the cursor's column is known
//               after only when it was the first
//   SGR         0 (or none), 30-37, 39, 40-47, 49, 7 and 27 (negative image)
//   DEC 1049    the alternate screen on and off, with the cursor save
//   DEC 25, DEC 2004
//               no effect on the cells; taken apart to reach the terminal
//               before the cells rendered with them
//   BEL, NUL, OSC, SOS, PM, APC
//               no effect on the cells; they must reach the terminal as written
//
// Anything else leaves something unknown, at one of two depths:
//   - the screen: the cells, the cursor and the colours are unknown until an
//     SGR gives both colours, an ED 2 erases every cell and a CUP places the
//     cursor (each full-screen call of the toolkit opens with those);
//   - the terminal: a sequence that may change how later bytes act (modes,
//     margins, character sets, a reset, an SGR rendition other than colours
//     once it is not undone by SGR 0) makes the model lost for good.
// So are the cases where terminals differ: a lone half of a double-width
// character, a third zero-width character in a cell, a zero-width character
// after a cursor move, a zero-width character that comes in a later write
// than the character in the last column it joins, LF in a wrap pending, an
// erase or a scroll in negative image.
//
// The model assumes that the terminal starts with its default colours and no
// other rendition, on the normal screen, with autowrap on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Kestrum/Utf8Step.h"
#include "ScreenGrid.h"

namespace Torvane {
namespace ConsoleTools {

// Printable ASCII: one column, no table needed.
inline bool IsPrintableAscii(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

struct CScreenCursor {
    int Row = 0;
    int Column = 0;            // in a pending wrap: the first column of the character written last
    bool PendingWrap = false;  // the last column was written; the next character goes to the next row
    bool Known = false;
};

// What the bytes of one Apply did, as far as LastWriteRepeatable asks: would
// the same bytes, coming again, leave the screen as they left it?
struct CWriteRepeat {
    bool Repeatable = false;        // nothing ruled it out yet
    bool CursorPlaced = false;      // by CUP, before anything depended on the cursor
    bool ForegroundSet = false;
    bool BackgroundSet = false;
    bool NegativeSet = false;       // by SGR 0, 7 or 27
    bool CellWrittenBeforeNegativeSet = false;
    bool NegativeAtStart = false;   // the negative image the write found
    unsigned UnknownMarksAtStart = 0;

    // A new write starts: repeatable unless it continues an item of the
    // write before (`atGround` false), on a screen with this pen and these marks.
    void Reset(bool atGround, bool negative, unsigned unknownMarks)
    {
        *this = CWriteRepeat();
        Repeatable = atGround;
        NegativeAtStart = negative;
        UnknownMarksAtStart = unknownMarks;
    }
    // What follows depends on the cursor this write found, unless it placed it.
    void DependsOnCursor() { Repeatable = Repeatable && CursorPlaced; }
    // A cell follows, in the colours this write found unless it set them.
    // Cells written before the write set the negative image take the one it
    // found: the same bytes again find the one they leave, so these must agree.
    void DependsOnColors()
    {
        Repeatable = Repeatable && ForegroundSet && BackgroundSet;
        CellWrittenBeforeNegativeSet = CellWrittenBeforeNegativeSet || !NegativeSet;
    }
    // Nothing the write did rules out its coming again, now that it ended
    // with this negative image and these unknown marks: it made no cell
    // unknown, and the cells it wrote before it set the negative image find
    // the same one again.
    bool Holds(bool negativeNow, unsigned unknownMarksNow) const
    {
        return Repeatable && unknownMarksNow == UnknownMarksAtStart
            && (!CellWrittenBeforeNegativeSet || negativeNow == NegativeAtStart);
    }
};

struct CScreenPen {
    std::uint8_t Foreground = DefaultColorIndex;
    std::uint8_t Background = DefaultColorIndex;
    bool ForegroundKnown = true;
    bool BackgroundKnown = true;
    bool Negative = false;          // negative image (SGR 7); known while the other renditions are
    bool OtherRenditionOff = true;  // no bold, underline, ...: only SGR 0 proves it again

    bool Known() const { return ForegroundKnown && BackgroundKnown && OtherRenditionOff; }
};

class CScreenModel {
public:
    CScreenModel(int columns, int rows);

    // Applies bytes in the order written, one call for each write to the
    // terminal. A sequence or a character may be cut anywhere between two calls.
    void Apply(const char* bytes, std::size_t count);

    // The terminal changed behind the model's back (a resize, a continue after
    // a stop): every cell and the cursor are unknown, at the new size. The
    // colours are kept. A lost model stays lost.
    void Forget(int columns, int rows);

    // Makes the model lost: for output it cannot follow any more.
    void Abandon() { lost = true; }


    bool Lost() const { return lost; }
    // Every cell of the screen shown, the cursor and the colours known.
    bool FullyKnown() const;

    // True when a byte applied since the last call must reach the terminal as
    // it was written (a bell, a switch of screens, a title).
    bool TakeMustPassThrough();
    // The sequences of the modes that change nothing on the screen (the
    // cursor shown or hidden, bracketed paste), as applied since the last
    // call: they must reach the terminal, but need not hold back a render.
    std::string TakeModeChanges();
    // How often the screen shown scrolled up since the last call.
    int TakeScrolls();
    // True when the screen shown was erased (ED 2) since the last call.
    bool TakeErased();

    // True when the bytes of the last Apply would leave the screen as they
    // left it however often they came again: they placed the cursor with CUP
    // and set both colours before anything depended on either, wrote only
    // one-column characters, scrolled nothing, made no cell unknown and ended
    // outside a sequence, on a screen known in full. A frame of the toolkit's
    // is such bytes; the same frame again changes nothing.
    bool LastWriteRepeatable() const;

    // True when the bytes applied so far end inside a sequence or a character.
    bool InsideItem() const { return state != TParserState::Ground; }
    // The bytes of that unfinished sequence or character, from its start;
    // empty when it grew too long to keep (then it is not known either).
    const std::string& UnfinishedItem() const { return unfinished; }
    bool UnfinishedItemTooLong() const { return unfinishedTooLong; }

    const CScreenGrid& Grid() const { return onAlternateScreen ? alternate : primary; }
    const CScreenCursor& Cursor() const { return cursor; }
    const CScreenPen& Pen() const { return pen; }
    bool OnAlternateScreen() const { return onAlternateScreen; }
    // True when the last thing applied was a character (or a zero-width one
    // on it), at GlyphRow(), GlyphColumn(): a zero-width character that comes
    // next joins it.
    bool AfterGlyph() const { return afterGlyph; }
    int GlyphRow() const { return glyphRow; }
    int GlyphColumn() const { return glyphColumn; }

private:
    enum class TParserState : std::uint8_t { Ground, Utf8, Escape, ControlSequence, String, StringEscape };
    enum class TStringKind : std::uint8_t { NoEffect, Unknown };

    static constexpr int MaxParameters = 16;
    static constexpr std::size_t MaxUnfinishedItem = 64;

    CScreenGrid& grid() { return onAlternateScreen ? alternate : primary; }

    const unsigned char* applyText(const unsigned char* at, const unsigned char* end);
    void applyByte(unsigned char byte);
    void applyGroundByte(unsigned char byte);
    // A byte of a character from 0x80 on; false when it was not taken, as it
    // cannot continue the character before it (then feed it again).
    bool applyUtf8Byte(unsigned char byte);
    void applyEscapeByte(unsigned char byte);
    void applyControlSequenceByte(unsigned char byte);
    void applyStringByte(unsigned char byte);
    void applyControl(unsigned char byte);
    void applyCharacter(std::uint32_t character);
    void finishControlSequence(unsigned char final);
    void startControlSequence();
    // The first parameter byte starts the first parameter; false when
    // parameters come too late to be taken.
    bool startParameters();

    void putGlyph(std::uint32_t character, int width);
    void putMark(std::uint32_t character);
    void writeCells(std::uint32_t character, int width);
    void lineFeed();
    void cursorPosition();
    void eraseDisplay();
    void moveLines(bool insert);  // IL or DL
    void selectGraphicRendition();
    void setPrivateModes(bool on);
    void switchScreen(bool toAlternate);

    // Something the model does not follow happened on the screen.
    void screenUnknown();
    // What follows depends on the cursor (and, for a cell, the colours) this
    // write found, unless it set them itself.
    void dependsOnCursor() { thisWrite.DependsOnCursor(); }
    void dependsOnColors() { thisWrite.DependsOnColors(); }
    void dependsOnCursorAndColors()
    {
        thisWrite.DependsOnCursor();
        thisWrite.DependsOnColors();
    }
    CScreenCell blankInPen() const;

    CScreenGrid primary;
    CScreenGrid alternate;
    bool onAlternateScreen = false;
    CScreenCursor cursor;
    CScreenPen pen;
    CScreenCursor savedCursor;  // DEC 1049's cursor save
    CScreenPen savedPen;
    bool lost = false;
    bool mustPassThrough = false;
    std::string modeChanges;
    int scrolls = 0;
    bool erased = false;
    // A zero-width character joins the character written just before it,
    // with nothing in between.
    bool afterGlyph = false;
    int glyphRow = 0;
    int glyphColumn = 0;
    bool glyphInThisWrite = false;  // that character came with the bytes of this Apply

    CWriteRepeat thisWrite;  // what LastWriteRepeatable needs to know of the last Apply

    TParserState state = TParserState::Ground;
    Kestrum::Utf8::CStepDecoder utf8;  // the character in progress
    // A control sequence: its parameters (empty ones are 0), a private marker,
    // intermediates, and whether a part of it is beyond what is kept.
    int parameters[MaxParameters] = {};
    int parameterCount = 0;
    bool parameterStarted = false;
    unsigned char privateMarker = 0;
    bool hasIntermediate = false;
    bool malformed = false;
    TStringKind stringKind = TStringKind::NoEffect;

    std::string unfinished;
    bool unfinishedTooLong = false;
};

} // namespace ConsoleTools
} // namespace Torvane
