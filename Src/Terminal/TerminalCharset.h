// The terminal's character set at its edge (Torvane/TerminalCharset.h): the
// conversions as pure steps, for the streams, the tests and the fuzz target, and what the key wait needs to know of the converting input.
#pragma once

#include <cstddef>
#include <string>

#include "Kestrum/Utf8Step.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {

// The bytes the keys send, in the terminal's set, to UTF-8, across reads:
// characters through CCharsetStreamDecoder, except the three bytes after
// ESC [ M, which are an X10 mouse report's button and position, not
// characters, and reach the key decoder as they came.
class CTerminalKeyBytesDecoder {
public:
    explicit CTerminalKeyBytesDecoder(CCharsetConverter& charset) : text(charset) {}

    void Feed(const char* bytes, std::size_t count, std::string& out);
    void Finish(std::string& out) { text.Finish(out); }
    bool Pending() const noexcept { return text.Pending(); }

private:
    CCharsetStreamDecoder text;
    int introducerBytesSeen = 0;  // of ESC [ M
    int reportBytesLeft = 0;
};

// UTF-8 the toolkit writes to the terminal's set, across writes: ASCII as it
// is, a character the set lacks as "?" per column, a C1 control or an
// ill-formed part as one "?" (never a raw byte), a character cut off at the
// end kept for the next call.
class CTerminalOutputEncoder {
public:
    explicit CTerminalOutputEncoder(CCharsetConverter& charset) : converter(charset) {}

    void Feed(const char* bytes, std::size_t count, std::string& out);
    // Nothing more comes: a kept start of a character becomes "?".
    void Finish(std::string& out);
    bool Pending() const noexcept { return utf8.Pending(); }

private:
    void putCharacter(std::uint32_t character, std::string& out);

    CCharsetConverter& converter;
    Kestrum::Utf8::CStepDecoder utf8;
};

// The descriptor that key reads wait on: that of the stdin stream, or 0 when
// the stream is the converting one (a cookie stream has none); -1 for a
// stream without a descriptor.
int KeyInputDescriptor() noexcept;

// The converting stdin stream holds decoded bytes that its buffer had no
// room for: the next read gives them without waiting.
bool ConvertedInputWaiting() noexcept;

} // namespace ConsoleTools
} // namespace Torvane
