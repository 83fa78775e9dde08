// Making outside text (file contents, arguments) harmless on a terminal.
#pragma once

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// Returns `text` with nothing left in it that a terminal would act on:
//   - line feed and carriage return stay;
//   - a tab becomes spaces up to the next multiple of 8 columns, counted in
//     terminal columns of the result (CharacterWidth: a wide character 2, a
//     combining mark 0) since the last line feed or carriage return;
//   - the other C0 controls and DEL become caret notation: U+0000 "^@",
//     U+001B "^[", U+007F "^?";
//   - C1 controls (U+0080 to U+009F) become "M-" and the caret notation of
//     their 7-bit counterpart, as `cat -v` shows them: U+009B (CSI) "M-^[";
//   - every other character stays as it is.
// Text without anything to change comes back sharing its body.
// With `keepEscapes` ESC stays too, for a viewer that keeps SGR sequences
// and makes the rest inert itself (-R); tabs then count no column for what
// may be an SGR sequence after it.
Kestrum::CUnicodeString MakeSafeForTerminal(const Kestrum::CUnicodeString& text, bool keepEscapes = false);

// Bytes read from outside as UTF-8 (each ill-formed subsequence becomes
// U+FFFD), or in the locale's set where it is not UTF-8 (LocaleCharset.h;
// each byte that makes no character becomes U+FFFD), and then made safe.
Kestrum::CUnicodeString DecodeSafeText(const char* utf8, int length, bool keepEscapes = false);

// The same for bytes that are UTF-8 whatever the locale (lines the filter's
// store holds: decoded from the locale's set as they were read).
Kestrum::CUnicodeString DecodeSafeUtf8Text(const char* utf8, int length, bool keepEscapes = false);

} // namespace Command
} // namespace Torvane
