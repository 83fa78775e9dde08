// Rows of a text for the task dialogs.

#include "TextRows.h"

#include "Columns.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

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

Kestrum::CArray<CMenuRow> BreakAtWords(const Kestrum::CUnicodeString& text, int width)
{
    width = width < 1 ? 1 : width;
    Kestrum::CArray<CMenuRow> rows;
    const int length = text.Length();
    int start = 0;
    while (start <= length) {
        CMenuRow row;
        row.Start = start;
        int columns = 0;
        int lastSpace = -1;  // the last space of the row that a break may follow
        int i = start;
        for (; i < length && text[i] != L'\n'; ++i) {
            const int w = text[i] == L'\r' ? 0 : columnsOf(text[i]);
            if (columns + w > width && w > 0 && i > start) {
                break;
            }
            if (text[i] == L' ') {
                lastSpace = i;
            }
            columns += w;
        }
        if (i >= length || text[i] == L'\n') {
            row.End = i;
            row.EndedByLineFeed = i < length;
            rows.Add(row);
            start = i + 1;
            if (i >= length) {
                break;
            }
            continue;
        }
        // The row is full: break after its last space when it has one.
        int next = i;
        if (text[i] != L' ' && lastSpace > start) {
            row.End = lastSpace;
            next = lastSpace + 1;
        } else {
            row.End = i;
        }
        while (row.End > row.Start && text[row.End - 1] == L' ') {
            --row.End;  // nor shown at its end
        }
        while (next < length && text[next] == L' ') {
            ++next;  // spaces at a break are not carried to the next row
        }
        row.EndedByLineFeed = true;
        rows.Add(row);
        start = next;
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
    Write(text.Left(fit.KeptEnd) + Kestrum::CUnicodeString(L'.', fit.EllipsisLength)
            + Kestrum::CUnicodeString(L' ', pad ? fit.FillColumns : 0),
        false);
}

} // namespace ConsoleTools
} // namespace Torvane
