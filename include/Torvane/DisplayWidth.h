/// \file
/// How many terminal columns text takes, as the menu and the viewer count it.
///
/// Double-width characters (CJK ideographs, Hangul syllables, most emoji) take
/// two columns, combining marks and other zero-width characters none, every
/// other character one. The table is utf8proc's, of its Unicode version and
/// independent of the locale; a terminal's own table may differ for a few
/// characters.
#pragma once

#include <cstdint>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

/// The columns `character` takes: 0, 1 or 2. Controls (C0, DEL, C1) count 1.
/// A value that is no Unicode scalar value (a surrogate, a value beyond
/// U+10FFFF, a negative one) is written as U+FFFD and counts 1.
int CharacterWidth(wchar_t character) noexcept;

/// The sum of the widths of `text`'s characters. Widths are per code point:
/// a ZWJ sequence counts the sum of its parts.
std::int64_t DisplayWidth(const Kestrum::CUnicodeString& text) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
