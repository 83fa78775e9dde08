// One row of the filter list: a line's bytes shown inert, cut to a width,
// with its matched characters marked.
#pragma once

#include <cstddef>

#include "Kestrum/Array.h"

namespace Torvane {
namespace ConsoleTools {

// Writes the line of `length` bytes from the cursor on, at most `width`
// columns and then spaces to the width, in the colours set: a matched
// character (its index among the line's characters is in `positions`,
// ascending) in green. A line wider than the width shows "..." at its end.
// `selected`: the row is the selection, which the caller has put in negative
// image unless the theme in effect takes the selection's role.
void WriteFilterRow(const char* bytes, std::size_t length, const Kestrum::CArray<int>& positions, int width,
    bool selected = false);

} // namespace ConsoleTools
} // namespace Torvane
