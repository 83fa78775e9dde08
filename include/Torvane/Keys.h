/// \file
/// Whole keys from the terminal: ReadKey reads every byte of a key's escape
/// sequence or UTF-8 character and gives the key once, so that a typed "A" is
/// a letter and only ESC [ A is Up.
///
/// The sequences it knows, in their CSI (ESC [) and SS3 (ESC O) forms:
///
/// | key        | sequences                                              |
/// |------------|--------------------------------------------------------|
/// | Up/Down    | ESC [ A, ESC [ B; ESC O A, ESC O B                     |
/// | Right/Left | ESC [ C, ESC [ D; ESC O C, ESC O D                     |
/// | Home       | ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~                 |
/// | End        | ESC [ F, ESC O F, ESC [ 4 ~, ESC [ 8 ~                 |
/// | Insert     | ESC [ 2 ~                                              |
/// | Delete     | ESC [ 3 ~                                              |
/// | Page Up    | ESC [ 5 ~                                              |
/// | Page Down  | ESC [ 6 ~                                              |
/// | Shift-Tab  | ESC [ Z (Tab with KM_Shift)                            |
/// | paste      | ESC [ 200 ~ and ESC [ 201 ~ around bracketed paste     |
///
/// A modifier parameter (ESC [ 1 ; 5 C is Ctrl-Right, ESC [ 5 ; 2 ~ Shift-Page
/// Up, ESC O 5 C) gives the key with its modifiers. Every other sequence (F
/// keys, the Linux console's ESC [ [ A) is read to its final byte and given as
/// KC_Unknown.
///
/// What the terminal sends on its own is read whole too, so that none of it
/// is taken for typed text, and given as one event to pass over:
/// - a mouse report, KC_MouseReport: X10's ESC [ M and three bytes, SGR's
///   ESC [ < b ; x ; y M (or m), urxvt's ESC [ b ; x ; y M, decoded into
///   CKey::Mouse (a report cut off or malformed gives MA_None);
/// - a reply string, KC_TerminalReply: OSC (ESC ]), DCS (ESC P), SOS (ESC X),
///   PM (ESC ^) and APC (ESC _), up to ST (ESC \) or BEL, or cut off by CAN
///   or SUB. An ESC inside one that does not start ST ends it and starts a
///   key of its own. An introducer that nothing follows within the escape
///   wait is that letter with KM_Alt (Alt-] is ESC ]).
/// Like a key's bytes, the bytes of these may come in separate reads, each
/// within the escape wait of the one before.
///
/// Single bytes: LF and CR are Enter, HT is Tab, DEL and BS are Backspace, the
/// other C0 controls are Ctrl with a character (0x01 is Ctrl-A). A lone ESC is
/// Escape when nothing follows it within the escape wait; ESC followed by any
/// key other than ESC, "[" and "O" is that key with KM_Alt. UTF-8 is decoded
/// whole; an ill-formed part gives one U+FFFD, and a C1 control is KC_Unknown.
#pragma once

namespace Torvane {
namespace ConsoleTools {

/// What a key is.
enum TKeyCode : int {
    KC_Character = 0,  ///< a printable character, in CKey::Character
    KC_Enter,
    KC_Tab,
    KC_Backspace,
    KC_Escape,
    KC_Up,
    KC_Down,
    KC_Right,
    KC_Left,
    KC_Home,
    KC_End,
    KC_Insert,
    KC_Delete,
    KC_PageUp,
    KC_PageDown,
    KC_PasteStart,  ///< bracketed paste begins: the keys up to KC_PasteEnd were pasted
    KC_PasteEnd,
    KC_Control,  ///< a C0 control other than the above; CKey::Character is the byte + 0x40 ('A' for 0x01)
    KC_Unknown,  ///< a sequence or a character that is no key of this table, read whole
    KC_MouseReport,    ///< a mouse report, read whole; what it says is in CKey::Mouse
    KC_TerminalReply,  ///< a reply string of the terminal (OSC, DCS, ...), read whole
    // Not keys: why ReadKey gave none.
    KC_EndOfInput,       ///< standard input ended or failed: no key can come any more
    KC_TimedOut,         ///< no key came within the timeout
    KC_TerminalChanged,  ///< the terminal changed (resize, continue): redraw, then read again
};

/// Modifier bits of a key, as xterm numbers them (its parameter is 1 + these bits).
enum TKeyModifier : unsigned {
    KM_None = 0,
    KM_Shift = 1,
    KM_Alt = 2,
    KM_Control = 4,
    KM_Meta = 8,
};

/// What a mouse report says happened.
enum TMouseAction : int {
    MA_None = 0,    ///< nothing usable: a report cut off, malformed, or of a position only
    MA_Press,       ///< a button went down
    MA_Release,     ///< a button came up (X10 and urxvt do not say which: Button is -1)
    MA_Drag,        ///< the pointer moved with a button down
    MA_WheelUp,     ///< the wheel turned away from the user
    MA_WheelDown,   ///< the wheel turned towards the user
};

/// One mouse report, decoded.
struct CMouseEvent {
    TMouseAction Action = MA_None;  ///< what happened
    int Button = -1;  ///< 0 left, 1 middle, 2 right; -1 when none is named
    int Row = -1;     ///< the cell's row, counted from 0; -1 with MA_None
    int Column = -1;  ///< the cell's column, counted from 0; -1 with MA_None
};

/// Two events are equal when all four values are.
inline bool operator==(const CMouseEvent& left, const CMouseEvent& right)
{
    return left.Action == right.Action && left.Button == right.Button && left.Row == right.Row
        && left.Column == right.Column;
}

/// One key.
struct CKey {
    TKeyCode Code = KC_Unknown;  ///< which key
    /// KC_Character: the character; KC_Control: the byte + 0x40 ("A" to "Z",
    /// "@", "\", "]", "^", "_"); 0 for every other code.
    wchar_t Character = 0;
    unsigned Modifiers = KM_None;  ///< TKeyModifier bits; of a mouse report, the keys held with it
    CMouseEvent Mouse;  ///< KC_MouseReport: what the report says; MA_None for every other code
};

/// Two keys are equal when code, character, modifiers and mouse event are.
inline bool operator==(const CKey& left, const CKey& right)
{
    return left.Code == right.Code && left.Character == right.Character && left.Modifiers == right.Modifiers
        && left.Mouse == right.Mouse;
}
/// Not operator==.
inline bool operator!=(const CKey& left, const CKey& right)
{
    return !(left == right);
}

/// The usual wait after ESC for the rest of a sequence: long enough for the
/// bytes of one key over a slow link, short enough that Escape feels at once.
constexpr int DefaultEscapeDelayMilliseconds = 50;

/// How ReadKey waits.
struct CKeyReadOptions {
    /// The longest gap between two bytes of one key. A lone ESC is Escape when
    /// no byte follows within it; a sequence whose bytes come further apart is
    /// split (its first part is given as it stands). 0 or less: no wait, only
    /// bytes that are there already.
    int EscapeDelayMilliseconds = DefaultEscapeDelayMilliseconds;
    /// How long to wait for a key's first byte: negative for no limit, 0 to
    /// take only a key that is there already.
    int TimeoutMilliseconds = -1;
};

/// Reads one whole key from standard input, with canonical input and echo
/// off for the read (as GetChar), and gives it, or why there is none:
///
/// - KC_EndOfInput at the end of input or on a read error, and again on
///   every later call. A key cut off by the end of input is given as it
///   stands first (a lone ESC is Escape).
/// - KC_TimedOut when no byte came within the timeout.
/// - KC_TerminalChanged when NotifyTerminalChanged was called or a signal
///   interrupted the wait (see WaitForKey). A change noted while a key's bytes
///   were still arriving is given by the next call, after the key.
///
/// Reads no byte beyond the key (a byte that proves a key ended is put back
/// into the stdin stream), so that keys typed ahead stay for the next call,
/// for GetChar and for ReadString. Standard output is flushed before the wait.
/// Not for a signal handler; reads no environment variable.
CKey ReadKey(const CKeyReadOptions& options = CKeyReadOptions());

} // namespace ConsoleTools
} // namespace Torvane
