// A theme as text: "role=FG[,BG]" items separated by ":" (and, in the theme
// file, by line feeds, with "#" lines as comments), e.g.
// "selection=black,yellow:caption=cyan". A colour is one of the eight names,
// bright-NAME, default, or 0 to 255; either may be left empty ("title=,blue"
// sets only the background). On a terminal of 16 colours an index from 16 on
// becomes the nearest of the 16.
#pragma once

#include <string>

#include "Torvane/Theme.h"

namespace Torvane {
namespace Command {

// How many colours the terminal has, from COLORTERM and TERM (either may be
// null): 256 when COLORTERM says truecolor or 24bit or TERM names 256 colours
// or direct colour, else 16.
int TerminalPaletteSize(const char* colorTerm, const char* term);

// The one of the 16 colours (0 to 15) nearest to `index` of xterm's 256 by
// their red, green and blue; an index under 16 stays.
int NearestOf16(int index);

// Sets the roles `text` names in `theme`, leaving the others as they are.
// False at the first bad item, with `problem` naming it ("bad theme item
// 'x=y': unknown colour 'y'"); `theme` then holds the items before it.
bool ApplyThemeText(const std::string& text, int paletteSize, ConsoleTools::CTheme& theme, std::string& problem);

} // namespace Command
} // namespace Torvane
