#include "SvgPicture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace TorvanePictures {
namespace {

using TorvaneTest::CCellColors;
using TorvaneTest::CScreen;

constexpr double CellWidth = 8.4;  // a 14 px monospace font's advance
constexpr double RowHeight = 18.0;
constexpr double BaselineOffset = 13.0;
constexpr double Margin = 12.0;
constexpr const char* DefaultForeground = "#d4d4d4";
constexpr const char* DefaultBackground = "#1e1e1e";

// The 16 palette colours, in ECMA-48 order, then their bright forms.
constexpr const char* Palette[16] = {
    "#000000", "#cd3131", "#0dbc79", "#e5e510", "#2472c8", "#bc3fbc", "#11a8cd", "#e5e5e5",
    "#666666", "#f14c4c", "#23d18b", "#f5f543", "#3b8eea", "#d670d6", "#29b8db", "#ffffff",
};

std::string hexColor(int red, int green, int blue)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
    return text;
}

// A palette index as xterm shows it: 16 colours, a 6x6x6 cube, 24 greys.
std::string colorOf(int index, const char* fallback)
{
    if (index < 0 || index > 255) {
        return fallback;  // the default colour, or a direct colour outside the palette
    }
    if (index < 16) {
        return Palette[index];
    }
    if (index < 232) {
        const int cube = index - 16;
        auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
        return hexColor(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
    }
    const int grey = 8 + 10 * (index - 232);
    return hexColor(grey, grey, grey);
}

std::string escaped(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// One column of a row: its character ("" for the right half of a double-width
// one, which belongs to the cell before) and its colours.
struct CCell {
    std::string Text;
    std::string Foreground;
    std::string Background;
};

std::vector<CCell> cellsOf(const CScreen& screen, int row)
{
    std::vector<CCell> cells;
    for (int column = 0; column < screen.Columns(); ++column) {
        const CCellColors colors = screen.ColorsAt(row, column);
        cells.push_back(CCell{screen.Text(row, column, 1), colorOf(colors.Foreground, DefaultForeground),
            colorOf(colors.Background, DefaultBackground)});
    }
    return cells;
}

// Runs of one background colour other than the screen's own.
void appendBackgrounds(std::string& svg, const std::vector<CCell>& cells, int row)
{
    std::size_t start = 0;
    while (start < cells.size()) {
        std::size_t end = start + 1;
        while (end < cells.size() && cells[end].Background == cells[start].Background) {
            ++end;
        }
        if (cells[start].Background != DefaultBackground) {
            svg += "<rect x=\"" + number(Margin + start * CellWidth) + "\" y=\"" + number(Margin + row * RowHeight)
                + "\" width=\"" + number((end - start) * CellWidth) + "\" height=\"" + number(RowHeight)
                + "\" fill=\"" + cells[start].Background + "\"/>\n";
        }
        start = end;
    }
}

// Runs of one foreground colour, without their leading and trailing blanks;
// each run is stretched to its cells, so columns line up in any monospace font.
void appendTexts(std::string& svg, const std::vector<CCell>& cells, int row)
{
    auto blank = [&](std::size_t column) { return cells[column].Text == " " || cells[column].Text.empty(); };
    std::size_t start = 0;
    while (start < cells.size()) {
        if (blank(start)) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        std::size_t lastInk = start;
        while (end < cells.size() && cells[end].Foreground == cells[start].Foreground) {
            if (!blank(end)) {
                lastInk = end;
            }
            ++end;
        }
        // A double-width character's right half belongs to its run.
        end = lastInk + 1;
        while (end < cells.size() && cells[end].Text.empty()) {
            ++end;
        }
        std::string text;
        for (std::size_t column = start; column < end; ++column) {
            text += cells[column].Text;
        }
        svg += "<text x=\"" + number(Margin + start * CellWidth) + "\" y=\""
            + number(Margin + row * RowHeight + BaselineOffset) + "\" textLength=\""
            + number((end - start) * CellWidth) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\""
            + cells[start].Foreground + "\">" + escaped(text) + "</text>\n";
        start = end;
    }
}

} // namespace

std::string RenderSvg(const CScreen& screen)
{
    const double width = 2 * Margin + screen.Columns() * CellWidth;
    const double height = 2 * Margin + screen.Rows() * RowHeight;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\""
        + number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\""
        + " font-family=\"'DejaVu Sans Mono', Menlo, Consolas, monospace\" font-size=\"14\""
        + " xml:space=\"preserve\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"" + std::string(DefaultBackground) + "\"/>\n";
    for (int row = 0; row < screen.Rows(); ++row) {
        const std::vector<CCell> cells = cellsOf(screen, row);
        appendBackgrounds(svg, cells, row);
        appendTexts(svg, cells, row);
    }
    return svg + "</svg>\n";
}

} // namespace TorvanePictures
