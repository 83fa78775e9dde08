// The places that internal-error reports name. Hosts triage reports by these
// paths and line numbers, so they stay fixed whatever the code around them does.
#pragma once

namespace Torvane {
namespace ConsoleTools {
namespace InternalErrorSite {

constexpr const wchar_t* TerminalLayerPath = L"Src/ConsoleTools.Unix";
constexpr const wchar_t* ToolkitPath = L"Src/ConsoleTools";

constexpr int ColorOutOfRange = 139;          // terminal layer: a colour outside TConsoleColor
constexpr int ReadStringNothingRead = 92;     // toolkit: end of input before any byte of a line
constexpr int CutBelowMinimumWidth = 157;     // toolkit: a menu line to be cut to a width below 4
constexpr int NoActiveMenuEntry = 343;        // toolkit: no entry of the menu can be selected
constexpr int EmptyMenu = 373;                // toolkit: a menu without entries

} // namespace InternalErrorSite
} // namespace ConsoleTools
} // namespace Torvane
