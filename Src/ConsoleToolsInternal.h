// The toolkit's internal functions, declared for the toolkit's own units and
// its tests. Not installed.
#pragma once

#include <cstdint>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

// ---- Terminal layer -------------------------------------------------------

// The ECMA-48 colour index of `color`; a colour outside the enumeration is an
// internal error and gives 0.
std::uint16_t getColorCode(TConsoleColor color);

} // namespace ConsoleTools
} // namespace Torvane
