// The gauge's cells and the smallest writes that bring the screen to them.

#include "GaugeLayout.h"

#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;

constexpr wchar_t LineFeed = L'\n';
constexpr wchar_t CarriageReturn = L'\r';
constexpr wchar_t Tab = L'\t';
constexpr wchar_t ReplacementCharacter = 0xFFFD;
constexpr const wchar_t* Ellipsis = L"...";
constexpr int EllipsisColumns = 3;
constexpr long long MostCells = 1 << 24;  // beyond any real terminal; keeps the arithmetic in range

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
void placeLine(CArray<CGaugeCell>& cells, int columns, int row, int column, const CUnicodeString& line)
{
    CGaugeCell* rowCells = cells.Ptr() + static_cast<long long>(row) * columns;
    int last = -1;  // the cell of the last character placed, for the zero-width ones after it
    for (int i = 0; i < line.Length(); ++i) {
        const int width = CharacterWidth(line[i]);
        if (width == 0) {
            if (last >= 0) {
                rowCells[last].Text += line[i];
            }
            continue;
        }
        rowCells[column].Text = CUnicodeString(line[i], 1);
        if (width == 2) {
            rowCells[column + 1].Continuation = true;
        }
        last = column;
        column += width;
    }
}

// "0%" to "100%".
CUnicodeString percentLabel(int percent)
{
    CUnicodeString label;
    if (percent >= 100) {
        label += static_cast<wchar_t>(L'0' + percent / 100);
    }
    if (percent >= 10) {
        label += static_cast<wchar_t>(L'0' + percent / 10 % 10);
    }
    label += static_cast<wchar_t>(L'0' + percent % 10);
    label += L'%';
    return label;
}

void placeBar(CArray<CGaugeCell>& cells, int columns, int row, int percent)
{
    const int width = columns - GaugeLayout::ColumnsBesidesBar;
    const int filled = static_cast<int>(static_cast<long long>(percent) * width / 100);
    const CUnicodeString label = percentLabel(percent);
    const int labelStart = (width - label.Length()) / 2;
    CGaugeCell* barCells = cells.Ptr() + static_cast<long long>(row) * columns + GaugeLayout::BarColumn;
    for (int i = 0; i < width; ++i) {
        barCells[i].Highlighted = i < filled;
        const int inLabel = i - labelStart;
        if (inLabel >= 0 && inLabel < label.Length()) {
            barCells[i].Text = CUnicodeString(label[inLabel], 1);
        }
    }
}

bool sameCell(const CGaugeCell& a, const CGaugeCell& b)
{
    return a.Text == b.Text && a.Continuation == b.Continuation && a.Highlighted == b.Highlighted;
}

const CGaugeCell& cellAt(const CArray<CGaugeCell>& cells, int rows, int columns, int row, int column)
{
    static const CGaugeCell blank;
    return row < rows ? cells[row * columns + column] : blank;
}

// Writes cells [from, to) of a row, changing colours where the highlight does.
void writeRun(const CArray<CGaugeCell>& cells, int rows, int columns, int row, int from, int to, bool& highlighted)
{
    MoveConsoleCursor(row, from);
    CUnicodeString pending;
    for (int column = from; column < to; ++column) {
        const CGaugeCell& cell = cellAt(cells, rows, columns, row, column);
        if (cell.Continuation) {
            continue;  // covered by the double-width character before it
        }
        if (cell.Highlighted != highlighted) {
            Write(pending, false);
            pending.Empty();
            SetConsoleColor(cell.Highlighted ? CC_Black : CC_Default, cell.Highlighted ? CC_White : CC_Default);
            highlighted = cell.Highlighted;
        }
        pending += cell.Text.IsEmpty() ? CUnicodeString(L" ") : cell.Text;
    }
    Write(pending, false);
}

} // namespace

void layOutGauge(const CUnicodeString& text, int percent, const CPoint& size, CArray<CGaugeCell>& cells, int& rows)
{
    rows = 0;
    cells.DeleteAll();
    if (size.x < GaugeLayout::MinimumColumns || size.y < GaugeLayout::MinimumRows) {
        return;
    }
    // The text's lines, as many as leave room for a blank row and the bar.
    const int mostTextRows = size.y - GaugeLayout::TextRow - 2;
    int textRows = 1;
    for (int i = 0; i < text.Length() && textRows < mostTextRows; ++i) {
        textRows += text[i] == LineFeed ? 1 : 0;
    }
    const int barRow = GaugeLayout::TextRow + textRows + 1;
    if (static_cast<long long>(barRow + 1) * size.x > MostCells) {
        return;
    }
    rows = barRow + 1;
    cells.SetSize(rows * size.x);

    const int textWidth = size.x - GaugeLayout::TextColumn - 1;  // the last column stays unwritten
    int lineStart = 0;
    for (int row = 0; row < textRows; ++row) {
        int lineEnd = text.Find(LineFeed, lineStart);
        if (lineEnd < 0) {
            lineEnd = text.Length();
        }
        const CUnicodeString line = fittedLine(cleanLine(text, lineStart, lineEnd), textWidth);
        placeLine(cells, size.x, GaugeLayout::TextRow + row, GaugeLayout::TextColumn, line);
        lineStart = lineEnd + 1;
    }
    placeBar(cells, size.x, barRow, percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

void drawChangedCells(const CArray<CGaugeCell>& drawn, int drawnRows, const CArray<CGaugeCell>& wanted,
    int wantedRows, int columns)
{
    bool highlighted = false;
    const int rows = drawnRows > wantedRows ? drawnRows : wantedRows;
    for (int row = 0; row < rows; ++row) {
        auto differs = [&](int column) {
            return !sameCell(cellAt(drawn, drawnRows, columns, row, column),
                cellAt(wanted, wantedRows, columns, row, column));
        };
        // A double-width character is written whole: a run that starts on its
        // right half, or ends before it, takes the whole character in.
        auto halfAt = [&](int column) {
            return cellAt(drawn, drawnRows, columns, row, column).Continuation
                || cellAt(wanted, wantedRows, columns, row, column).Continuation;
        };
        for (int column = 0; column < columns;) {
            if (!differs(column)) {
                ++column;
                continue;
            }
            int from = column;
            while (from > 0 && halfAt(from)) {
                --from;
            }
            int to = column + 1;
            while (to < columns && (differs(to) || halfAt(to))) {
                ++to;
            }
            writeRun(wanted, wantedRows, columns, row, from, to, highlighted);
            column = to;
        }
    }
    if (highlighted) {
        SetConsoleColor(CC_Default, CC_Default);
    }
}

} // namespace ConsoleTools
} // namespace Torvane
