// The gauge's cells.

#include "GaugeLayout.h"

#include "Kestrum/Utf8Step.h"
#include "SequenceWriting.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using Kestrum::CPoint;
using Kestrum::CUnicodeString;

constexpr wchar_t LineFeed = L'\n';
constexpr wchar_t CarriageReturn = L'\r';
constexpr wchar_t Tab = L'\t';
constexpr wchar_t ReplacementCharacter = static_cast<wchar_t>(Kestrum::Utf8::ReplacementCharacter);
constexpr const wchar_t* Ellipsis = L"...";
constexpr int EllipsisColumns = 3;

bool isControl(wchar_t character)
{
    const unsigned long value = static_cast<unsigned long>(character);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

// A character as the gauge shows it: inert, never a control.
wchar_t shownCharacter(wchar_t character)
{
    if (character == Tab) {
        return L' ';
    }
    return isControl(character) ? ReplacementCharacter : character;
}

// One line of the text, carriage returns dropped and controls made inert.
CUnicodeString cleanLine(const CUnicodeString& text, int from, int to)
{
    CUnicodeString line;
    for (int i = from; i < to; ++i) {
        if (text[i] != CarriageReturn) {
            line += shownCharacter(text[i]);
        }
    }
    return line;
}

// The line cut to `width` columns: when wider, the longest start that leaves
// room for "...", with the zero-width characters that follow it, then "...".
CUnicodeString fittedLine(const CUnicodeString& line, int width)
{
    if (DisplayWidth(line) <= width) {
        return line;
    }
    int columns = 0;
    int end = 0;
    while (end < line.Length()) {
        const int next = CharacterWidth(line[end]);
        if (columns + next > width - EllipsisColumns) {
            break;
        }
        columns += next;
        ++end;
    }
    return line.Mid(0, end) + Ellipsis;
}

// Puts `line` into the cells of `row` from `column` on.
void placeLine(CScreenGrid& cells, int row, int column, const CUnicodeString& line)
{
    CScreenCell* rowCells = cells.Row(row);
    int last = -1;  // the cell of the last character placed, for the zero-width ones after it
    for (int i = 0; i < line.Length(); ++i) {
        const std::uint32_t character = static_cast<std::uint32_t>(line[i]);
        const int width = CharacterWidth(line[i]);
        if (width == 0) {
            if (last >= 0) {
                for (std::uint32_t& mark : rowCells[last].Marks) {
                    if (mark == 0) {
                        mark = character;
                        break;
                    }
                }
            }
            continue;
        }
        rowCells[column].Character = character;
        if (width == 2) {
            rowCells[column].Width = 2;
            rowCells[column + 1].Character = 0;
            rowCells[column + 1].Width = 0;
        }
        last = column;
        column += width;
    }
}

// "0%" to "100%".
CUnicodeString percentLabel(int percent)
{
    char digits[MaxDecimalLength];
    const char* const end = AppendDecimal(digits, percent);
    CUnicodeString label;
    for (const char* digit = digits; digit < end; ++digit) {
        label += static_cast<wchar_t>(*digit);
    }
    label += L'%';
    return label;
}

namespace {

// A theme's colour as the cells hold one: the eight colours and the default;
// another (bright, 256) keeps the bar's own.
std::uint8_t cellColor(const CThemeColor& themed, std::uint8_t own)
{
    if (themed.Index == CThemeColor::TerminalDefault) {
        return DefaultColorIndex;
    }
    return themed.Index >= 0 && themed.Index < 8 ? static_cast<std::uint8_t>(themed.Index) : own;
}

// The filled part of the bar: black on white, a theme's field colours, or
// negative image without colours.
CScreenCell filledLook()
{
    const CTheme& theme = ThemeInEffect();
    CScreenCell look;
    if (theme.NoColor) {
        look.Flags = CF_Negative;
        return look;
    }
    look.Foreground = cellColor(theme.Roles[TR_Field].Foreground, GaugeLayout::FilledForeground);
    look.Background = cellColor(theme.Roles[TR_Field].Background, GaugeLayout::FilledBackground);
    return look;
}

} // namespace

void placeBar(CScreenGrid& cells, int row, int percent)
{
    const CScreenCell filledCell = filledLook();
    const int width = cells.Columns() - GaugeLayout::ColumnsBesidesBar;
    const int filled = static_cast<int>(static_cast<long long>(percent) * width / 100);
    const CUnicodeString label = percentLabel(percent);
    const int labelStart = (width - label.Length()) / 2;
    CScreenCell* barCells = cells.Row(row) + GaugeLayout::BarColumn;
    for (int i = 0; i < width; ++i) {
        if (i < filled) {
            barCells[i].Foreground = filledCell.Foreground;
            barCells[i].Background = filledCell.Background;
            barCells[i].Flags = filledCell.Flags;
        }
        const int inLabel = i - labelStart;
        if (inLabel >= 0 && inLabel < label.Length()) {
            barCells[i].Character = static_cast<std::uint32_t>(label[inLabel]);
        }
    }
}

} // namespace

bool gaugeFits(const CPoint& size)
{
    return size.x >= GaugeLayout::MinimumColumns && size.y >= GaugeLayout::MinimumRows
        && static_cast<long long>(size.x) * size.y <= GaugeLayout::MostCells;
}

int layOutGauge(const CUnicodeString& text, int percent, CScreenGrid& cells)
{
    cells.Fill(BlankCell(DefaultColorIndex, DefaultColorIndex));
    const CPoint size(cells.Columns(), cells.Rows());
    // The text's lines, as many as leave room for a blank row and the bar.
    const int mostTextRows = size.y - GaugeLayout::TextRow - 2;
    int textRows = 1;
    for (int i = 0; i < text.Length() && textRows < mostTextRows; ++i) {
        textRows += text[i] == LineFeed ? 1 : 0;
    }
    const int barRow = GaugeLayout::TextRow + textRows + 1;

    const int textWidth = size.x - GaugeLayout::TextColumn - 1;  // the last column stays unwritten
    int lineStart = 0;
    for (int row = 0; row < textRows; ++row) {
        int lineEnd = text.Find(LineFeed, lineStart);
        if (lineEnd < 0) {
            lineEnd = text.Length();
        }
        const CUnicodeString line = fittedLine(cleanLine(text, lineStart, lineEnd), textWidth);
        placeLine(cells, GaugeLayout::TextRow + row, GaugeLayout::TextColumn, line);
        lineStart = lineEnd + 1;
    }
    placeBar(cells, barRow, percent < 0 ? 0 : percent > 100 ? 100 : percent);
    return barRow + 1;
}

} // namespace ConsoleTools
} // namespace Torvane
