// Internal declarations of the toolkit's text output and line input, which the
// menu and the viewer build on: the characters they treat specially and the
// toolkit's internal-error reports.
#pragma once

namespace Torvane {
namespace ConsoleTools {

constexpr wchar_t CarriageReturn = L'\r';
constexpr wchar_t LineFeed = L'\n';

namespace InternalErrorSite {

// Hosts triage internal-error reports by path and line, so these stay fixed
// whatever the code around them does.
constexpr const wchar_t* ToolkitPath = L"Src/ConsoleTools";
constexpr int ReadStringNothingRead = 92;  // end of input before any byte of a line
constexpr int CutBelowMinimumWidth = 157;  // a menu line to be cut to a width below 4
constexpr int NoActiveMenuEntry = 343;     // no entry of the menu can be selected
constexpr int EmptyMenu = 373;             // a menu without entries

} // namespace InternalErrorSite

// Reports a broken invariant of the toolkit at `line` of its source path. The
// report may raise; callers are written for the case that it returns.
void reportToolkitInternalError(int line);

} // namespace ConsoleTools
} // namespace Torvane
