// The theme torvane draws in, from its settings, strongest first: --no-color;
// then --theme over TORVANE_COLORS over the theme file, role by role; then
// NO_COLOR (any value but empty), which counts only when none of those three
// sets anything.
#pragma once

#include <string>

#include "Torvane/Theme.h"

namespace Torvane {
namespace Command {

// What the command line said about colours.
struct CColorOptions {
    bool NoColor = false;      // --no-color
    bool HasTheme = false;     // --theme was given
    std::string Theme;         // its SPEC
};

// $XDG_CONFIG_HOME/torvane/colors, else ~/.config/torvane/colors; empty
// when neither XDG_CONFIG_HOME nor HOME is set.
std::string ThemeFilePath();

// Builds `theme`. False with the problem (a bad item, named with where it
// came from; a theme file that exists but cannot be read).
bool ChooseTheme(const CColorOptions& options, ConsoleTools::CTheme& theme, std::string& problem);

} // namespace Command
} // namespace Torvane
