/// \file
/// Text broken into rows at word boundaries, as the dialogs show captions,
/// questions and messages.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

/// The rows `text` takes in `width` display columns (see DisplayWidth.h):
///
/// - Each line feed starts a new line; a carriage return is dropped.
/// - A line wider than `width` is broken at the last space that fits, and
///   the spaces at a break are dropped. A word wider than a row is broken at
///   the row's last column, never inside a character and its zero-width
///   marks; a character wider than a whole row gets a row of its own.
/// - The rows that continue a line begin with as many spaces as the line
///   begins with (its indent), so that they line up with its first row; an
///   indent of half the width or more is not repeated.
/// - No row is wider than `width`, except for a character wider than it.
///
/// An empty line gives an empty row; `width` below 1 gives no rows at all.
Kestrum::CArray<Kestrum::CUnicodeString> WrapWords(const Kestrum::CUnicodeString& text, int width);

} // namespace ConsoleTools
} // namespace Torvane
