// Keys for the tests: building them, naming them in failure messages, and
// decoding a byte string as if it all arrived at once and then paused.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "KeyDecoder.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

inline CKey Key(TKeyCode code, unsigned modifiers = KM_None)
{
    CKey key;
    key.Code = code;
    key.Modifiers = modifiers;
    return key;
}

inline CKey Char(wchar_t character, unsigned modifiers = KM_None)
{
    CKey key = Key(KC_Character, modifiers);
    key.Character = character;
    return key;
}

// A decoded mouse report: what happened at (row, column), counted from 0.
inline CKey Mouse(TMouseAction action, int button, int row, int column, unsigned modifiers = KM_None)
{
    CKey key = Key(KC_MouseReport, modifiers);
    key.Mouse.Action = action;
    key.Mouse.Button = button;
    key.Mouse.Row = row;
    key.Mouse.Column = column;
    return key;
}

inline CKey Ctrl(char letter)
{
    CKey key = Key(KC_Control);
    key.Character = static_cast<wchar_t>(letter);
    return key;
}

// "Up", "Ctrl+Right", "Char U+00E9", "Ctrl-W", "Alt+Char x".
inline std::string KeyName(const CKey& key)
{
    static const char* const names[] = {"Char", "Enter", "Tab", "Backspace", "Escape", "Up", "Down", "Right",
        "Left", "Home", "End", "Insert", "Delete", "PageUp", "PageDown", "PasteStart", "PasteEnd", "Control",
        "Unknown", "MouseReport", "TerminalReply", "EndOfInput", "TimedOut", "TerminalChanged"};
    std::string name;
    if (key.Modifiers & KM_Shift) {
        name += "Shift+";
    }
    if (key.Modifiers & KM_Alt) {
        name += "Alt+";
    }
    if (key.Modifiers & KM_Control) {
        name += "Ctrl+";
    }
    if (key.Modifiers & KM_Meta) {
        name += "Meta+";
    }
    const int code = static_cast<int>(key.Code);
    if (key.Code == KC_Control) {
        return name + "Ctrl-" + std::string(1, static_cast<char>(key.Character));
    }
    name += code >= 0 && code < static_cast<int>(sizeof names / sizeof names[0]) ? names[code] : "?";
    if (key.Code == KC_Character) {
        const unsigned long value = static_cast<unsigned long>(key.Character);
        char shown[16];
        if (value >= 0x21 && value < 0x7F) {
            std::snprintf(shown, sizeof shown, " %c", static_cast<char>(value));
        } else {
            std::snprintf(shown, sizeof shown, " U+%04lX", value);
        }
        name += shown;
    } else if (key.Character != 0) {
        name += " with a character";  // never expected: only characters and controls carry one
    }
    return name;
}

inline std::string KeyNames(const std::vector<CKey>& keys)
{
    std::string names;
    for (const CKey& key : keys) {
        names += (names.empty() ? "" : ", ") + KeyName(key);
    }
    return names;
}

inline void PrintTo(const CKey& key, std::ostream* out)
{
    *out << KeyName(key);
}

// The keys in `bytes`, fed one at a time as the reader feeds them, with the
// pause at the end that lets a pending key finish.
inline std::vector<CKey> DecodeKeys(const std::string& bytes)
{
    std::vector<CKey> keys;
    CKeyDecoder decoder;
    CKey key;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        switch (decoder.Feed(static_cast<unsigned char>(bytes[i]), key)) {
        case KD_NeedMore:
            break;
        case KD_KeyDone:
            keys.push_back(key);
            break;
        case KD_KeyBeforeByte:
            keys.push_back(key);
            --i;  // the byte starts the next key
            break;
        }
    }
    if (decoder.Finish(key)) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace ConsoleTools
} // namespace Torvane
