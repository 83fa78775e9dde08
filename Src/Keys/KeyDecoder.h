// Turning the bytes a terminal sends into whole keys, without any I/O: the
// reader (KeyReader.cpp) feeds bytes as they arrive and decides when a pause
// ends a key; the tests and the fuzz target feed bytes from tables.
#pragma once

#include <cstdint>

#include "Kestrum/Utf8Step.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// What one byte did to the key being decoded.
enum TKeyDecodeStep : int {
    KD_NeedMore = 0,    // the byte belongs to a key that is not complete yet
    KD_KeyDone,         // the byte completed `key`
    KD_KeyBeforeByte,   // the byte cannot continue the pending key: `key` is
                        // that key, and the byte was not taken (feed it again)
};

// Decodes keys one byte at a time. Holds only the key in progress: after a
// key is given, the decoder is as new. KD_KeyBeforeByte is given only when a
// key was pending, so feeding the byte again always takes it.
class CKeyDecoder {
public:
    TKeyDecodeStep Feed(unsigned char byte, CKey& key) noexcept;

    // No more byte comes in time (the escape wait passed, or input ended):
    // gives the pending bytes as the key they make so far. False when nothing
    // is pending.
    bool Finish(CKey& key) noexcept;

    // True while bytes of an unfinished key are held.
    bool Pending() const noexcept { return state != TState::Ground; }

private:
    enum class TState : std::uint8_t {
        Ground,
        Escape,         // after ESC
        ControlString,  // after ESC [: parameters, then a final byte
        LinuxFunction,  // after ESC [ [: one more byte (the Linux console's F1 to F5)
        SingleShift,    // after ESC O: optional parameters, then a final byte
        Utf8,           // inside a multibyte character
        String,         // after ESC ], P, X, ^ or _: a reply string up to ST or BEL
        StringEscape,   // an ESC inside a reply string: ST, or the end of the string
        MouseX10,       // after ESC [ M: three bytes of button and position
    };
    static constexpr int MaxParameters = 4;
    static constexpr std::uint32_t ParameterLimit = 65535;  // larger values name no key

    TKeyDecodeStep feedGround(unsigned char byte, CKey& key) noexcept;
    TKeyDecodeStep feedEscape(unsigned char byte, CKey& key) noexcept;
    TKeyDecodeStep feedSequence(unsigned char byte, CKey& key) noexcept;
    // A byte of a character from 0x80 on, the first one included.
    TKeyDecodeStep feedUtf8(unsigned char byte, CKey& key) noexcept;
    TKeyDecodeStep feedString(unsigned char byte, CKey& key) noexcept;
    TKeyDecodeStep feedMouseX10(unsigned char byte, CKey& key) noexcept;
    // The report of button bits `button` (with X10's 32 taken off) at the
    // 1-based `x`, `y`; `release` for SGR's final "m".
    static CKey mouseKey(std::uint32_t button, std::uint32_t x, std::uint32_t y, bool sgr, bool release) noexcept;
    void takeParameterByte(unsigned char byte) noexcept;
    CKey finishedSequence(unsigned char final) const noexcept;
    CKey done(CKey key) noexcept;

    TState state = TState::Ground;
    unsigned modifiers = KM_None;  // KM_Alt after ESC
    // A sequence's parameters: numbers separated by ";"; a missing number is 0.
    std::uint32_t parameters[MaxParameters] = {};
    int parameterCount = 0;         // numbers begun so far, at most MaxParameters
    bool anyParameterByte = false;  // something followed the introducer
    bool unusable = false;          // private parameters, intermediates, too many or too large numbers
    bool unusableBeyondMarker = false;  // unusable for a reason besides a first private marker
    unsigned char privateMarker = 0;  // "<", "=", ">" or "?" as the first parameter byte
    // A reply string: its introducer, and whether anything followed it; or
    // the bytes of an X10 mouse report still to come.
    unsigned char stringIntroducer = 0;
    bool anyStringByte = false;
    int mouseBytesLeft = 0;
    unsigned char mouseBytes[3] = {};
    Kestrum::Utf8::CStepDecoder utf8;  // the character in progress
};

} // namespace ConsoleTools
} // namespace Torvane
