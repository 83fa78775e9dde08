// The cells of one terminal screen: what each shows, in which colours, and
// whether it is known at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Torvane {
namespace ConsoleTools {

// Colours as SGR numbers them: 0 to 7 (ECMA-48 order), 9 the terminal's default.
constexpr std::uint8_t DefaultColorIndex = 9;

// What a cell is besides its character and colours: the bits of CScreenCell::Flags.
enum TCellFlag : std::uint8_t {
    CF_Unknown = 1,   // what the terminal shows here cannot be known
    CF_Negative = 2,  // in negative image (SGR 7): the colours swapped
};

// One cell. Plain data without padding, so that rows compare with memcmp, and
// 16 bytes, which a frame's loops copy and compare as one vector register.
struct CScreenCell {
    std::uint32_t Character = U' ';   // 0 in the right half of a double-width character
    std::uint32_t Marks[2] = {0, 0};  // zero-width characters written onto it, 0 when none
    std::uint8_t Width = 1;           // 1; 2 for a double-width character; 0 for its right half
    std::uint8_t Foreground = DefaultColorIndex;
    std::uint8_t Background = DefaultColorIndex;
    std::uint8_t Flags = 0;           // TCellFlag bits

    bool Unknown() const { return (Flags & CF_Unknown) != 0; }
    bool Negative() const { return (Flags & CF_Negative) != 0; }
};

static_assert(sizeof(CScreenCell) == 16, "cells compare as bytes");

// A character's UTF-8 bytes appended to `out` (Kestrum::Utf8::EncodeOne's).
void AppendUtf8(std::uint32_t character, std::string& out);

// A blank cell as an erase leaves it, in the given colours.
inline CScreenCell BlankCell(std::uint8_t foreground, std::uint8_t background)
{
    CScreenCell cell;
    cell.Foreground = foreground;
    cell.Background = background;
    return cell;
}

// The cells of a screen, rows of `Columns()` cells. Scrolling moves rows, not
// cells. At least one column and one row.
class CScreenGrid {
public:
    CScreenGrid(int columns, int rows);

    int Columns() const { return columns; }
    int Rows() const { return rows; }

    CScreenCell* Row(int row) { return cells.data() + rowStart[static_cast<std::size_t>(row)]; }
    const CScreenCell* Row(int row) const { return cells.data() + rowStart[static_cast<std::size_t>(row)]; }
    CScreenCell& At(int row, int column) { return Row(row)[column]; }
    const CScreenCell& At(int row, int column) const { return Row(row)[column]; }

    // A new size, every cell unknown.
    void Resize(int columns, int rows);
    // Every cell unknown.
    void ForgetAll();
    // The character at (row, column) unknown, both halves of a double-width one.
    void MarkUnknown(int row, int column);
    // The one cell at (row, column) unknown: the right half of a double-width
    // character whose left half was overwritten.
    void MarkLoneHalfUnknown(int row, int column);
    // Every cell `blank`.
    void Fill(const CScreenCell& blank);
    // The rows move up by one; the top row goes, the bottom row is `blank`.
    void ScrollUp(const CScreenCell& blank);
    // `count` rows of `blank` come in at `row`; the rows from there down move
    // down and the bottom ones go (IL).
    void InsertRows(int row, int count, const CScreenCell& blank);
    // The rows from `row` on move up by `count`; as many rows of `blank`
    // come in at the bottom (DL).
    void DeleteRows(int row, int count, const CScreenCell& blank);
    // A copy of `other`'s cells; the sizes must agree.
    void CopyFrom(const CScreenGrid& other);

    // True when some cell is unknown. Remembers a negative answer until a
    // cell is marked again, so a screen without unknown cells costs nothing here.
    bool HasUnknownCells() const;
    // Counts every time cells were made unknown (a resize, a forget, a mark,
    // a fill or scroll in an unknown pen), wrapping: unchanged means none was.
    unsigned UnknownMarks() const { return unknownMarks; }

private:
    int columns;
    int rows;
    std::vector<CScreenCell> cells;
    std::vector<std::size_t> rowStart;  // where each row's cells begin in `cells`
    mutable bool mayHaveUnknownCells = true;
    unsigned unknownMarks = 0;
};

} // namespace ConsoleTools
} // namespace Torvane
