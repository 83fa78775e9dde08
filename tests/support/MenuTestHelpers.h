// Building menus, recording internal-error reports and spelling the expected
// control sequences, for the menu's tests.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Menu.h"
#include "Kestrum/Exceptions.h"
#include "Kestrum/InternalError.h"
#include "RecordedInternalErrors.h"

namespace MenuTest {

using Torvane::ConsoleTools::CArray;
using Torvane::ConsoleTools::CMenuItem;
using Torvane::ConsoleTools::CUnicodeString;

// Entries as (key, text) pairs; an empty key makes an inactive entry.
inline CArray<CMenuItem> Menu(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> entries)
{
    CArray<CMenuItem> menu;
    for (const auto& entry : entries) {
        menu.Add(CMenuItem{CUnicodeString(entry.first), CUnicodeString(entry.second)});
    }
    return menu;
}

// `count` active one-line entries, keys "k0", "k1", ..., texts "Entry 0", ...
inline CArray<CMenuItem> OneLineMenu(int count)
{
    CArray<CMenuItem> menu;
    for (int i = 0; i < count; ++i) {
        const std::wstring number = std::to_wstring(i);
        menu.Add(CMenuItem{CUnicodeString((L"k" + number).c_str()), CUnicodeString((L"Entry " + number).c_str())});
    }
    return menu;
}

// Records the lines of internal-error reports and lets the reports return.
// A report from another unit shows as the negated line, so it never matches.
class CReportRecorder {
public:
    std::vector<int> Lines() const
    {
        std::vector<int> lines;
        for (const TorvaneTest::CInternalErrorReport& report : recorded.Reports()) {
            lines.push_back(report.SourcePath == L"Src/ConsoleTools" ? report.Line : -report.Line);
        }
        return lines;
    }

private:
    TorvaneTest::CRecordedInternalErrors recorded;
};

// CUP for a zero-based row and column.
inline std::string Cup(int row, int column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

const std::string DefaultColors = "\x1b[39;49m";
const std::string Highlight = "\x1b[30;47m";
const std::string ClearAndHome = "\x1b[2J\x1b[1;1H";

inline std::string Spaces(int count)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string();
}

// One entry line as the menu writes it: text (highlighted or not), then spaces.
inline std::string EntryLine(int row, const std::string& text, int width, bool selected)
{
    return Cup(row, 2) + (selected ? Highlight : DefaultColors) + text + DefaultColors
        + Spaces(width - static_cast<int>(text.size()));
}

// The start of every frame: default colours and the caption at (1, 4).
inline std::string CaptionPart(const std::string& caption)
{
    return DefaultColors + Cup(1, 4) + caption;
}

} // namespace MenuTest
