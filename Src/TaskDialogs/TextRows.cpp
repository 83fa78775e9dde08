// Rows of a text for the task dialogs.

#include "TextRows.h"

#include "Columns.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

// Breaks a whole text into rows at once and writes single rows or one-line strings at the console
// cursor. Rows are index ranges into the text, so the same text must be passed when they are
// drawn.
Kestrum::CArray<CMenuRow> BreakIntoRows(const Kestrum::CUnicodeString& text, int width)
{
    Kestrum::CArray<CMenuRow> rows;
    CMenuRowBreaker breaker(text, width);
    CMenuRow row;
    while (breaker.Next(row)) {
        rows.Add(row);
    }
    return rows;
}

void WriteRowPadded(const Kestrum::CUnicodeString& text, const CMenuRow& row, int width)
{
    Kestrum::CUnicodeString shown;
    int columns = 0;
    for (int i = row.Start; i < row.End; ++i) {
        const wchar_t character = text[i];
        if (character == L'\n' || character == L'\r') {
            continue;
        }
        shown += character;
        columns += columnsOf(character);
    }
    // Nothing is cut here, so `row` should come from breaking at this same width; the spaces cover
    // what an earlier, longer row left in those cells.
    if (columns < width) {
        shown += Kestrum::CUnicodeString(L' ', width - columns);
    }
    Write(shown, false);
}

void WriteFitted(const Kestrum::CUnicodeString& text, int width, bool pad)
{
    if (width <= 0) {
        return;
    }
    const CColumnFit fit = fitToColumns(text.Ptr(), text.Length(), width, false);
    // FillColumns counts only with `pad`; otherwise the cells behind the text are left as they
    // were.
    Write(text.Left(fit.KeptEnd) + Kestrum::CUnicodeString(L'.', fit.EllipsisLength)
            + Kestrum::CUnicodeString(L' ', pad ? fit.FillColumns : 0),
        false);
}

} // namespace ConsoleTools
} // namespace Torvane
