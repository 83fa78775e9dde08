// The screen model's parser: bytes into characters, controls and sequences,
// a sequence or a character cut between two writes carried over to the next.
// What each one does to the screen is in ScreenModel.cpp.

#include <algorithm>

#include "ScreenModel.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

namespace Sequence = ControlSequence;

constexpr unsigned char Escape = 0x1B;
constexpr unsigned char Delete = 0x7F;
constexpr int LargestParameter = 99999;  // larger values clamp to the screen just the same

bool isC1Control(std::uint32_t character)
{
    return character >= 0x80 && character < 0xA0;
}

} // namespace

void CScreenModel::Apply(const char* bytes, std::size_t count)
{
    const unsigned char* const begin = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = begin + count;
    const unsigned char* at = begin;
    const unsigned char* itemStart = nullptr;  // where an item begun in these bytes starts
    glyphInThisWrite = false;
    // An item carried over depends on the write before.
    thisWrite.Reset(state == TParserState::Ground, pen.Negative, grid().UnknownMarks());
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
        if (state == TParserState::Utf8) {
            if (!applyUtf8Byte(*at)) {
                continue;  // not a continuation: the byte starts afresh
            }
            ++at;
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

void CScreenModel::applyByte(unsigned char byte)
{
    switch (state) {
    case TParserState::Ground:
        applyGroundByte(byte);
        break;
    case TParserState::Utf8:
        applyUtf8Byte(byte);  // only Apply feeds a character's bytes, and feeds a refused one again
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
    if (IsPrintableAscii(byte)) {
        putGlyph(byte, 1);
    } else if (byte == Escape) {
        state = TParserState::Escape;
    } else if (byte < 0x20) {
        applyControl(byte);
    } else if (byte == Delete) {
        screenUnknown();  // most terminals ignore it, not all
    } else {
        applyUtf8Byte(byte);  // the first byte of a character: always taken
    }
}

bool CScreenModel::applyUtf8Byte(unsigned char byte)
{
    switch (utf8.Feed(byte)) {
    case Kestrum::Utf8::U8_NeedMore:
        state = TParserState::Utf8;
        return true;
    case Kestrum::Utf8::U8_Done:
        state = TParserState::Ground;
        applyCharacter(utf8.Character());
        return true;
    case Kestrum::Utf8::U8_IllFormed:
        state = TParserState::Ground;
        screenUnknown();  // not UTF-8: each terminal replaces it in its own way
        return true;
    case Kestrum::Utf8::U8_IllFormedBeforeByte:
        state = TParserState::Ground;
        screenUnknown();  // a broken character
        return false;
    }
    return true;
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
    dependsOnCursor();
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

bool CScreenModel::startParameters()
{
    if (hasIntermediate) {
        malformed = true;  // parameters come before intermediates
        return false;
    }
    if (!parameterStarted) {
        parameterStarted = true;
        parameterCount = 1;
        parameters[0] = 0;
    }
    return true;
}

void CScreenModel::applyControlSequenceByte(unsigned char byte)
{
    if (byte >= '0' && byte <= '9') {
        if (!startParameters()) {
            return;
        }
        int& value = parameters[parameterCount - 1];
        value = std::min(value * 10 + (byte - '0'), LargestParameter);
    } else if (byte == ';') {
        if (!startParameters()) {
            return;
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
    case Sequence::InsertLineFinal:
    case Sequence::DeleteLineFinal:
        if (malformed || parameterCount > 1) {
            screenUnknown();
        } else {
            moveLines(final == Sequence::InsertLineFinal);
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

} // namespace ConsoleTools
} // namespace Torvane
