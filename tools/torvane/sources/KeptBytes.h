// Text whose bytes go back to the script as they came: keys, the default
// text of a line, a line read without a terminal. A result is the bytes given
// or typed, whatever is shown.
//
// Each byte that is no part of well-formed UTF-8 is kept as one of the 128
// code points U+DC80 to U+DCFF (0x80 to 0xFF; bytes below 0x80 are always
// well formed), lone low surrogates that no UTF-8 decodes to. So two keys
// that differ in such bytes stay apart, the toolkit shows each such byte as
// U+FFFD (as it shows any surrogate), and the text encodes back to the bytes
// given.
//
// In a locale whose set is not UTF-8 (LocaleCharset.h) the bytes are that
// set's: its characters are decoded, each byte that makes none, or none that
// encodes back to the same bytes, is kept as above, and a character the set
// lacks is written as "?".
#pragma once

#include <cstddef>
#include <string>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// Well-formed UTF-8 decoded, every other byte kept as above.
Kestrum::CUnicodeString DecodeKeepingBytes(const char* bytes, std::size_t count);

// The inverse: UTF-8, with each kept byte written as itself; any other
// surrogate, or a value beyond U+10FFFF, as U+FFFD. In a locale whose set is
// not UTF-8, that set instead (above).
std::string EncodeKeepingBytes(const Kestrum::CUnicodeString& text);

// The UTF-8 form whatever the locale, for text that goes to the screen
// through the toolkit's stream, which converts at the terminal's edge.
std::string EncodeUtf8KeepingBytes(const Kestrum::CUnicodeString& text);

} // namespace Command
} // namespace Torvane
