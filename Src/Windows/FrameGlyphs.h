// The characters of frames, dividers and scroll marks, in Unicode and in ASCII.
#pragma once

#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

struct CFrameGlyphs {
    wchar_t Horizontal;
    wchar_t Vertical;
    wchar_t TopLeft;
    wchar_t TopRight;
    wchar_t BottomLeft;
    wchar_t BottomRight;
    wchar_t LeftJoin;   // a divider meeting the left side
    wchar_t RightJoin;  // and the right side
    wchar_t MoreAbove;
    wchar_t MoreBelow;
};

// Box drawing (U+2500 block) and arrows; ASCII for any other terminal.
constexpr CFrameGlyphs UnicodeGlyphs{L'\u2500', L'\u2502', L'\u250c', L'\u2510', L'\u2514', L'\u2518', L'\u251c',
    L'\u2524', L'\u2191', L'\u2193'};
constexpr CFrameGlyphs AsciiGlyphs{L'-', L'|', L'+', L'+', L'+', L'+', L'+', L'+', L'^', L'v'};

inline const CFrameGlyphs& glyphsOf(const CWindowLook& look)
{
    return look.UnicodeLines ? UnicodeGlyphs : AsciiGlyphs;
}

// `count` copies of `character` (none for a count under 1).
CUnicodeString repeated(wchar_t character, int count);

} // namespace ConsoleTools
} // namespace Torvane
