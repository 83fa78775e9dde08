// Terminal columns as the menu and the viewer count them: the width of one
// character with the common case inline, and how a line is fitted to a width.
#pragma once

#include <cstdint>

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

// Every character below the combining diacritical marks is one column wide,
// controls included: most text never needs the table.
constexpr std::uint32_t FirstCharacterOfOtherWidth = 0x300;

// CharacterWidth, without a call for the characters below U+0300.
inline int columnsOf(wchar_t character) noexcept
{
    return static_cast<std::uint32_t>(character) < FirstCharacterOfOtherWidth ? 1 : CharacterWidth(character);
}

// Where a line is cut to fit `width` columns. A line wider than the width
// keeps its longest prefix of at most width - 3 columns (with the zero-width
// characters that follow it) and then shows "..."; below a width of 4 it
// keeps nothing and the "..." is cut to the width. The rest of the width is
// filled with spaces: one more when the cut stops before a wide character.
struct CColumnFit {
    bool Cut = false;         // the line is wider than the width
    int KeptEnd = 0;          // the line's characters [0, KeptEnd) are shown, all of them when not cut
    int KeptColumns = 0;      // the columns they take
    int EllipsisLength = 0;   // full stops after them: 3, fewer below a width of 3, 0 when not cut
    int FillColumns = 0;      // spaces after the shown text, up to the width
};

// Fits `length` characters at `chars` to `width` columns. With
// `dropCarriageReturns` the carriage returns take no column and are not shown
// (a caller copying [0, KeptEnd) leaves them out); otherwise they count as
// the controls they are. Reads only as far as it takes to tell whether the
// line is wider than the width.
CColumnFit fitToColumns(const wchar_t* chars, int length, int width, bool dropCarriageReturns) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
