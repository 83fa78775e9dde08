// The key decoder: single bytes, escape sequences and UTF-8.
//
// Sequences follow ECMA-48's shape: CSI (ESC [) then parameter bytes 0x30 to
// 0x3F, intermediate bytes 0x20 to 0x2F and one final byte 0x40 to 0x7E; SS3
// (ESC O) then, as xterm sends modified keys, optional parameters and a final
// byte. A sequence is always read to its final byte, whatever it names, so
// that no part of an unknown key is taken for letters. What the terminal
// sends unasked is read whole the same way: mouse reports (X10's CSI M and
// three raw bytes, SGR's CSI < ... M or m) and the control strings of its
// replies (OSC, DCS, SOS, PM, APC), up to ST (ESC \) or BEL.

#include "KeyDecoder.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// ---- The input bytes and sequences, by name ---------------------------------

constexpr unsigned char Backspace = 0x08;         // BS, sent by some terminals for Backspace
constexpr unsigned char HorizontalTab = 0x09;     // HT
constexpr unsigned char LineFeed = 0x0A;          // LF: Enter through the usual CR-to-LF translation
constexpr unsigned char CarriageReturn = 0x0D;    // CR: Enter without that translation
constexpr unsigned char Escape = 0x1B;            // ESC
constexpr unsigned char Delete = 0x7F;            // DEL, sent by most terminals for Backspace
constexpr unsigned char ControlSequenceIntroducer = '[';  // ESC [
constexpr unsigned char SingleShiftThree = 'O';           // ESC O
constexpr unsigned char ControlCharacterOffset = 0x40;    // 0x01 + 0x40 = "A": Ctrl-A
constexpr unsigned char Bell = 0x07;              // BEL: xterm's end of an OSC string
constexpr unsigned char Cancel = 0x18;            // CAN: cuts a control string off
constexpr unsigned char Substitute = 0x1A;        // SUB: cuts a control string off
constexpr unsigned char StringTerminatorFinal = '\\';  // ESC \: ST

// ESC and these start a control string, which the terminal ends with ST:
// OSC (ESC ]), DCS (ESC P), SOS (ESC X), PM (ESC ^), APC (ESC _).
bool startsControlString(unsigned char byte)
{
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

// Mouse reports: CSI M and three bytes (X10, and xterm's normal tracking);
// CSI < button ; column ; row M or m (SGR); CSI button ; column ; row M (urxvt).
constexpr unsigned char MouseFinal = 'M';
constexpr unsigned char MouseReleaseFinal = 'm';
constexpr unsigned char SgrMouseMarker = '<';
constexpr int MouseX10Bytes = 3;
constexpr int UrxvtMouseParameters = 3;

// Final bytes of CSI and SS3 that name a key by themselves.
struct CFinalKey {
    unsigned char Final;
    TKeyCode Code;
};
constexpr CFinalKey LetterFinals[] = {
    {'A', KC_Up}, {'B', KC_Down}, {'C', KC_Right}, {'D', KC_Left}, {'H', KC_Home}, {'F', KC_End},
};
constexpr unsigned char BackTabFinal = 'Z';  // CSI Z: Shift-Tab
constexpr unsigned char TildeFinal = '~';    // CSI number ~ (VT220 editing keys)
// rxvt ends its Shift editing keys (ESC [ 2 $) with what ECMA-48 makes an
// intermediate byte; read as one, it would take the next key into the sequence.
constexpr unsigned char RxvtShiftFinal = '$';

// CSI number ~: the number names the key. 1 and 4 are what the Linux console
// and tmux send for Home and End, 7 and 8 what rxvt sends.
struct CNumberKey {
    std::uint32_t Number;
    TKeyCode Code;
};
constexpr CNumberKey TildeNumbers[] = {
    {1, KC_Home}, {2, KC_Insert}, {3, KC_Delete}, {4, KC_End}, {5, KC_PageUp}, {6, KC_PageDown},
    {7, KC_Home}, {8, KC_End}, {200, KC_PasteStart}, {201, KC_PasteEnd},
};

constexpr unsigned ModifierBits = KM_Shift | KM_Alt | KM_Control | KM_Meta;

bool isParameterByte(unsigned char byte)
{
    return byte >= 0x30 && byte <= 0x3F;
}

bool isIntermediateByte(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x2F;
}

bool isFinalByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

CKey keyOf(TKeyCode code, unsigned modifiers = KM_None, wchar_t character = 0)
{
    CKey key;
    key.Code = code;
    key.Character = character;
    key.Modifiers = modifiers;
    return key;
}

// A key that is one byte below 0x80.
CKey singleByteKey(unsigned char byte, unsigned modifiers)
{
    switch (byte) {
    case LineFeed:
    case CarriageReturn:
        return keyOf(KC_Enter, modifiers);
    case HorizontalTab:
        return keyOf(KC_Tab, modifiers);
    case Backspace:
    case Delete:
        return keyOf(KC_Backspace, modifiers);
    case Escape:
        return keyOf(KC_Escape, modifiers);
    default:
        break;
    }
    if (byte < 0x20) {
        return keyOf(KC_Control, modifiers, static_cast<wchar_t>(byte + ControlCharacterOffset));
    }
    return keyOf(KC_Character, modifiers, static_cast<wchar_t>(byte));
}

// A decoded character as a key: C1 controls are no characters to insert.
CKey characterKey(std::uint32_t codePoint, unsigned modifiers)
{
    if (codePoint >= 0x80 && codePoint < 0xA0) {
        return keyOf(KC_Unknown, modifiers);
    }
    return keyOf(KC_Character, modifiers, static_cast<wchar_t>(codePoint));
}

using Kestrum::Utf8::ReplacementCharacter;

// xterm's modifier parameter: 1 + the modifier bits. Empty (0) and 1 mean none.
bool modifiersFromParameter(std::uint32_t parameter, unsigned& modifiers)
{
    if (parameter <= 1) {
        return true;
    }
    if (parameter - 1 > ModifierBits) {
        return false;
    }
    modifiers |= static_cast<unsigned>(parameter - 1);
    return true;
}

} // namespace

CKey CKeyDecoder::done(CKey key) noexcept
{
    *this = CKeyDecoder();
    return key;
}

TKeyDecodeStep CKeyDecoder::Feed(unsigned char byte, CKey& key) noexcept
{
    switch (state) {
    case TState::Ground:
        return feedGround(byte, key);
    case TState::Escape:
        return feedEscape(byte, key);
    case TState::ControlString:
    case TState::LinuxFunction:
    case TState::SingleShift:
        return feedSequence(byte, key);
    case TState::Utf8:
        return feedUtf8(byte, key);
    case TState::String:
    case TState::StringEscape:
        return feedString(byte, key);
    case TState::MouseX10:
        return feedMouseX10(byte, key);
    }
    return KD_NeedMore;
}

TKeyDecodeStep CKeyDecoder::feedGround(unsigned char byte, CKey& key) noexcept
{
    if (byte == Escape) {
        state = TState::Escape;
        return KD_NeedMore;
    }
    if (byte < 0x80) {
        key = done(singleByteKey(byte, modifiers));
        return KD_KeyDone;
    }
    return feedUtf8(byte, key);
}

TKeyDecodeStep CKeyDecoder::feedEscape(unsigned char byte, CKey& key) noexcept
{
    switch (byte) {
    case Escape:  // Escape pressed twice: the first stands alone
        key = done(keyOf(KC_Escape));
        return KD_KeyBeforeByte;
    case ControlSequenceIntroducer:
        state = TState::ControlString;
        return KD_NeedMore;
    case SingleShiftThree:
        state = TState::SingleShift;
        return KD_NeedMore;
    default:
        if (startsControlString(byte)) {
            state = TState::String;
            stringIntroducer = byte;
            return KD_NeedMore;
        }
        // ESC before a key is how terminals send that key with Alt.
        modifiers = KM_Alt;
        state = TState::Ground;
        return feedGround(byte, key);
    }
}

void CKeyDecoder::takeParameterByte(unsigned char byte) noexcept
{
    if (byte >= '0' && byte <= '9') {
        if (parameterCount == 0) {
            parameterCount = 1;
        }
        std::uint32_t& value = parameters[parameterCount - 1];
        value = value * 10 + static_cast<std::uint32_t>(byte - '0');
        if (value > ParameterLimit) {
            unusable = true;
            unusableBeyondMarker = true;
            value = ParameterLimit;  // keeps the arithmetic bounded however long the number is
        }
    } else if (byte == ';') {
        if (parameterCount == 0) {
            parameterCount = 1;  // an empty first number
        }
        if (parameterCount == MaxParameters) {
            unusable = true;
            unusableBeyondMarker = true;
        } else {
            ++parameterCount;
        }
    } else {
        if (!anyParameterByte && byte >= '<') {
            privateMarker = byte;
        } else {
            unusableBeyondMarker = true;
        }
        unusable = true;  // ":" sub-parameters and the private markers "<", "=", ">", "?"
    }
}

TKeyDecodeStep CKeyDecoder::feedSequence(unsigned char byte, CKey& key) noexcept
{
    if (state == TState::LinuxFunction) {
        if (isFinalByte(byte)) {
            key = done(keyOf(KC_Unknown, modifiers));
            return KD_KeyDone;
        }
        key = done(keyOf(KC_Unknown, modifiers));
        return KD_KeyBeforeByte;
    }
    if (state == TState::ControlString && !anyParameterByte && byte == ControlSequenceIntroducer) {
        anyParameterByte = true;
        state = TState::LinuxFunction;
        return KD_NeedMore;
    }
    if (isParameterByte(byte)) {
        takeParameterByte(byte);
        anyParameterByte = true;
        return KD_NeedMore;
    }
    if (byte == RxvtShiftFinal && state == TState::ControlString && parameterCount > 0 && !unusable) {
        key = done(keyOf(KC_Unknown, modifiers));
        return KD_KeyDone;
    }
    if (isIntermediateByte(byte) && state == TState::ControlString) {
        anyParameterByte = true;
        unusable = true;  // no key of the table has intermediates
        unusableBeyondMarker = true;
        return KD_NeedMore;
    }
    if (byte == MouseFinal && state == TState::ControlString && !anyParameterByte) {
        state = TState::MouseX10;
        mouseBytesLeft = MouseX10Bytes;
        return KD_NeedMore;
    }
    if (isFinalByte(byte)) {
        key = done(finishedSequence(byte));
        return KD_KeyDone;
    }
    // A byte that no sequence holds (a control, DEL, a byte of UTF-8) cuts
    // the sequence off; it is a key of its own.
    return Finish(key) ? KD_KeyBeforeByte : KD_NeedMore;
}

CKey CKeyDecoder::finishedSequence(unsigned char final) const noexcept
{
    unsigned keyModifiers = modifiers;
    const bool sgrMouse = privateMarker == SgrMouseMarker && (final == MouseFinal || final == MouseReleaseFinal);
    const bool urxvtMouse = privateMarker == 0 && final == MouseFinal && parameterCount == UrxvtMouseParameters;
    if (state == TState::ControlString && (sgrMouse || urxvtMouse)) {
        // SGR: b ; x ; y as they are; urxvt's button has X10's 32 added.
        const bool usable = parameterCount == 3 && !unusableBeyondMarker && (sgrMouse || !unusable)
            && (sgrMouse || parameters[0] >= 32);
        if (!usable) {
            return keyOf(KC_MouseReport);
        }
        return mouseKey(sgrMouse ? parameters[0] : parameters[0] - 32, parameters[1], parameters[2], sgrMouse,
            final == MouseReleaseFinal);
    }
    if (unusable) {
        return keyOf(KC_Unknown, keyModifiers);
    }
    if (final == TildeFinal && state == TState::ControlString) {
        if (parameterCount < 1 || parameterCount > 2
            || (parameterCount == 2 && !modifiersFromParameter(parameters[1], keyModifiers))) {
            return keyOf(KC_Unknown, modifiers);
        }
        for (const CNumberKey& numbered : TildeNumbers) {
            if (numbered.Number == parameters[0]) {
                return keyOf(numbered.Code, keyModifiers);
            }
        }
        return keyOf(KC_Unknown, modifiers);
    }
    if (final == BackTabFinal && state == TState::ControlString) {
        return parameterCount == 0 ? keyOf(KC_Tab, keyModifiers | KM_Shift) : keyOf(KC_Unknown, modifiers);
    }
    for (const CFinalKey& lettered : LetterFinals) {
        if (lettered.Final != final) {
            continue;
        }
        // No parameters; "1 ; modifiers" as xterm sends; or, after SS3 only,
        // the modifiers alone as older xterms send them (ESC O 5 C).
        bool usable = parameterCount == 0;
        if (parameterCount == 1) {
            usable = (parameters[0] <= 1) || (state == TState::SingleShift
                && modifiersFromParameter(parameters[0], keyModifiers));
        } else if (parameterCount == 2) {
            usable = parameters[0] <= 1 && modifiersFromParameter(parameters[1], keyModifiers);
        }
        return usable ? keyOf(lettered.Code, keyModifiers) : keyOf(KC_Unknown, modifiers);
    }
    return keyOf(KC_Unknown, modifiers);  // F keys (SS3 P to S, CSI 11 ~ on) and anything else
}

TKeyDecodeStep CKeyDecoder::feedUtf8(unsigned char byte, CKey& key) noexcept
{
    switch (utf8.Feed(byte)) {
    case Kestrum::Utf8::U8_NeedMore:
        state = TState::Utf8;
        return KD_NeedMore;
    case Kestrum::Utf8::U8_Done:
        key = done(characterKey(utf8.Character(), modifiers));
        return KD_KeyDone;
    case Kestrum::Utf8::U8_IllFormed:  // a byte that starts no character
        key = done(characterKey(ReplacementCharacter, modifiers));
        return KD_KeyDone;
    case Kestrum::Utf8::U8_IllFormedBeforeByte:  // the bytes so far are one ill-formed part
        key = done(characterKey(ReplacementCharacter, modifiers));
        return KD_KeyBeforeByte;
    }
    return KD_NeedMore;
}

TKeyDecodeStep CKeyDecoder::feedString(unsigned char byte, CKey& key) noexcept
{
    if (state == TState::StringEscape) {
        if (byte == StringTerminatorFinal) {
            key = done(keyOf(KC_TerminalReply));
            return KD_KeyDone;
        }
        // Not ST: the string ended at that ESC, which starts what follows.
        // The string is passed over unreported, being nothing to act on.
        *this = CKeyDecoder();
        state = TState::Escape;
        return feedEscape(byte, key);
    }
    switch (byte) {
    case Bell:
    case Cancel:
    case Substitute:
        key = done(keyOf(KC_TerminalReply));
        return KD_KeyDone;
    case Escape:
        state = TState::StringEscape;
        return KD_NeedMore;
    default:
        anyStringByte = true;
        return KD_NeedMore;
    }
}

TKeyDecodeStep CKeyDecoder::feedMouseX10(unsigned char byte, CKey& key) noexcept
{
    // Button and position, each a byte of any value: none of them is a key.
    mouseBytes[MouseX10Bytes - mouseBytesLeft] = byte;
    if (--mouseBytesLeft > 0) {
        return KD_NeedMore;
    }
    // Each byte is 32 more than its value; one below 32 is no report xterm sends.
    const bool wellFormed = mouseBytes[0] >= 32 && mouseBytes[1] > 32 && mouseBytes[2] > 32;
    key = done(wellFormed ? mouseKey(mouseBytes[0] - 32u, mouseBytes[1] - 32u, mouseBytes[2] - 32u, false, false)
                          : keyOf(KC_MouseReport));
    return KD_KeyDone;
}

CKey CKeyDecoder::mouseKey(std::uint32_t button, std::uint32_t x, std::uint32_t y, bool sgr, bool release) noexcept
{
    // Button bits as xterm sends them: the low two the button (3: released,
    // in X10's form), 4 Shift, 8 Meta (Alt), 16 Control, 32 motion, 64 the wheel.
    constexpr std::uint32_t ShiftBit = 4, MetaBit = 8, ControlBit = 16, MotionBit = 32, WheelBit = 64;
    CKey key = keyOf(KC_MouseReport);
    if (x < 1 || y < 1 || button >= 128) {
        return key;  // a position off the screen, or buttons no terminal reports
    }
    key.Modifiers = ((button & ShiftBit) != 0 ? KM_Shift : 0u) | ((button & MetaBit) != 0 ? KM_Alt : 0u)
        | ((button & ControlBit) != 0 ? KM_Control : 0u);
    const int low = static_cast<int>(button & 3u);
    CMouseEvent& mouse = key.Mouse;
    if ((button & WheelBit) != 0) {
        if (low > 1 || (button & MotionBit) != 0) {
            return key;  // buttons 6 and 7 (sideways), or a wheel "moving": nothing to do
        }
        mouse.Action = low == 0 ? MA_WheelUp : MA_WheelDown;
    } else if ((button & MotionBit) != 0) {
        if (low == 3) {
            return key;  // motion with no button: not asked for
        }
        mouse.Action = MA_Drag;
        mouse.Button = low;
    } else if (sgr && low == 3) {
        return key;  // SGR names the button released: it has no "button 3"
    } else if (release || low == 3) {
        mouse.Action = MA_Release;
        mouse.Button = sgr ? low : -1;
    } else {
        mouse.Action = MA_Press;
        mouse.Button = low;
    }
    constexpr std::uint32_t Largest = 1u << 20;  // far past any screen: keeps the ints small
    mouse.Row = static_cast<int>((y < Largest ? y : Largest) - 1);
    mouse.Column = static_cast<int>((x < Largest ? x : Largest) - 1);
    return key;
}

bool CKeyDecoder::Finish(CKey& key) noexcept
{
    switch (state) {
    case TState::Ground:
        return false;
    case TState::Escape:
        key = done(keyOf(KC_Escape));
        return true;
    case TState::ControlString:
    case TState::SingleShift: {
        // ESC [ or ESC O and nothing more: Alt with "[" or "O".
        const unsigned char introducer = state == TState::ControlString ? ControlSequenceIntroducer : SingleShiftThree;
        key = done(anyParameterByte ? keyOf(KC_Unknown, modifiers) : singleByteKey(introducer, KM_Alt));
        return true;
    }
    case TState::LinuxFunction:
        key = done(keyOf(KC_Unknown, modifiers));
        return true;
    case TState::Utf8:
        key = done(characterKey(ReplacementCharacter, modifiers));
        return true;
    case TState::String:
        // ESC and an introducer alone: Alt with that letter (Alt-] is ESC ]).
        key = done(anyStringByte ? keyOf(KC_TerminalReply) : singleByteKey(stringIntroducer, KM_Alt));
        return true;
    case TState::StringEscape:
        key = done(keyOf(KC_TerminalReply));
        return true;
    case TState::MouseX10:
        key = done(keyOf(KC_MouseReport));  // cut off, but plainly a report
        return true;
    }
    return false;
}

} // namespace ConsoleTools
} // namespace Torvane
