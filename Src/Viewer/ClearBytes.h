// Where a line's bytes stop being the line as the viewer draws it. A line of
// well-formed UTF-8 without control characters is shown as its characters,
// decoded; anything else (a control's caret notation, a tab's spaces, U+FFFD
// for an ill-formed sequence, a carriage return dropped from inside a line)
// is shown otherwise, and a byte-level match cannot judge such a line.
#pragma once

#include <cstddef>

namespace Torvane {
namespace ConsoleTools {

// The offset of the first byte in `bytes` (whole lines: the last may lack its
// line feed) that makes its line unclear: a C0 control but the line feed and
// a carriage return just before a line feed or at the very end (which the
// shown line drops), DEL, a C1 control's UTF-8, or a byte of an ill-formed
// sequence. `length` when every line is clear.
std::size_t FirstUnclearByte(const char* bytes, std::size_t length) noexcept;

// The start of the line that holds offset `at` of `bytes`, looking back no
// further than `floor` (a line start).
std::size_t LineStartOf(const char* bytes, std::size_t at, std::size_t floor) noexcept;

// The end of that line: the offset of its line feed, or `length`.
std::size_t LineEndOf(const char* bytes, std::size_t at, std::size_t length) noexcept;

// `length` less a carriage return that ends the line `bytes` (without its
// line feed) and that the shown line drops.
std::size_t ShownLength(const char* line, std::size_t length) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
