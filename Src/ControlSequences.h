// Every control sequence the toolkit writes, under its ECMA-48 name.
#pragma once

namespace Torvane {
namespace ConsoleTools {
namespace ControlSequence {

// ED 2 (erase the whole display), then CUP 1;1 (cursor to the top left).
constexpr const char* EraseDisplayAndHome = "\x1b[2J\x1b[1;1H";

// CUP: cursor to line %i, column %i, both counted from 1.
constexpr const char* CursorPosition = "\x1b[%i;%iH";

// SGR: foreground 30 + index, background 40 + index (index 9: the terminal's default).
constexpr const char* SelectGraphicRendition = "\x1b[%i;%im";

// ---- Written by the torvane command when a signal ends it ------------------

// CAN: cancels a control sequence cut off halfway, so the bytes that follow
// are read as a sequence of their own.
constexpr const char* Cancel = "\x18";

// SGR 39;49: the terminal's default foreground and background.
constexpr const char* SelectDefaultColors = "\x1b[39;49m";

} // namespace ControlSequence
} // namespace ConsoleTools
} // namespace Torvane
