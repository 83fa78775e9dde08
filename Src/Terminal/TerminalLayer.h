// The terminal layer's internal declarations, for the layer itself and its tests.
#pragma once

#include <cstdint>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

// The ECMA-48 colour index of `color`; a colour outside the enumeration is an
// internal error and gives 0.
std::uint16_t getColorCode(TConsoleColor color);

// How often NotifyTerminalChanged was called, counting from 0 and wrapping
// round: a reader that saw another value last time knows that the terminal
// changed since. Async-signal-safe.
unsigned TerminalChangeCount() noexcept;

// Bytes the stdin stream holds already: the next getchar takes one without
// reading the descriptor, so polling the descriptor would wait in vain.
bool StdinHasBufferedBytes() noexcept;

namespace InternalErrorSite {

// Hosts triage internal-error reports by path and line, so these stay fixed
// whatever the code around them does.
constexpr const wchar_t* TerminalLayerPath = L"Src/ConsoleTools.Unix";
constexpr int ColorOutOfRange = 139;  // a colour outside TConsoleColor

} // namespace InternalErrorSite

} // namespace ConsoleTools
} // namespace Torvane
