// The terminal's character set at its edge (Torvane/TerminalCharset.h): the
// two conversions as pure steps, for the streams, the tests and the fuzz
// target, and what the key wait needs to know of the converting input.
#pragma once

#include <cstddef>
#include <string>

#include "Kestrum/Utf8Step.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {

// The bytes a terminal sends, in its set, to UTF-8, across reads.
class CTerminalInputDecoder {
public:
    // The longest start of a character kept for the next read; a longer one
    // cannot be a character's start in any set, and its first byte is bad.
    static constexpr std::size_t MaxKeptBytes = 8;

    explicit CTerminalInputDecoder(CCharsetConverter& charset) : converter(charset) {}

    // Appends the UTF-8 of `bytes`: each bad byte as U+FFFD, a character cut
    // off at the end kept back for the next call.
    void Feed(const char* bytes, std::size_t count, std::string& out);
    // The input ended: a kept start of a character becomes U+FFFD.
    void Finish(std::string& out);
    bool Pending() const noexcept { return !kept.empty(); }

private:
    CCharsetConverter& converter;
    std::string kept;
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
