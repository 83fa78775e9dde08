/// \file
/// How a control character is shown so that a terminal does not act on it:
/// the caret notation that `cat -v` uses.
#pragma once

#include "Kestrum/String.h"

namespace Torvane {
namespace ConsoleTools {

/// True for the C0 controls, DEL and the C1 controls (U+0080 to U+009F).
bool IsControlCharacter(wchar_t character) noexcept;

/// Writes the visible form of control `character` to `out` (room for 4) and
/// gives how many characters it wrote: U+0000 "^@", U+001B "^[", U+007F
/// "^?", a C1 control "M-" and the form of its 7-bit counterpart (U+009B
/// "M-^["). Any other character is written as it is (1).
int WriteCaretNotation(wchar_t character, wchar_t* out) noexcept;

/// `text` with each control character in its caret notation (WriteCaretNotation),
/// so that it shows on one row and the terminal acts on none of it.
Kestrum::CUnicodeString InCaretNotation(const Kestrum::CUnicodeString& text);

} // namespace ConsoleTools
} // namespace Torvane
