// Word wrapping: one line at a time, each row from the line's next
// character, broken at the last space that fits or, for a word too long, at
// the row's edge.

#include "Torvane/TextWrap.h"

#include "Columns.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;

constexpr wchar_t Space = L' ';

// The end of the step that starts at `start`: a character and the zero-width
// characters after it.
int stepEnd(const wchar_t* line, int length, int start)
{
    int end = start + 1;
    while (end < length && line[end] != Space && columnsOf(line[end]) == 0) {
        ++end;
    }
    return end;
}

int skipSpaces(const wchar_t* line, int length, int at)
{
    while (at < length && line[at] == Space) {
        ++at;
    }
    return at;
}

// The end of `[start, end)` without its trailing spaces.
int trimmedEnd(const wchar_t* line, int start, int end)
{
    while (end > start && line[end - 1] == Space) {
        --end;
    }
    return end;
}

void wrapLine(const wchar_t* line, int length, int width, CArray<CUnicodeString>& rows)
{
    const int indent = skipSpaces(line, length, 0);
    const CUnicodeString continuation(Space, indent * 2 < width ? indent : 0);
    bool first = true;
    int at = 0;
    for (;;) {
        const CUnicodeString prefix = first ? CUnicodeString() : continuation;
        const int room = width - prefix.Length();
        int end = at;
        int columns = 0;
        int lastBreak = -1;  // a space after a word of this row
        bool wordSeen = false;
        while (end < length) {
            const int next = stepEnd(line, length, end);
            int stepColumns = 0;
            for (int i = end; i < next; ++i) {
                stepColumns += columnsOf(line[i]);
            }
            if (columns + stepColumns > room) {
                break;
            }
            if (line[end] == Space) {
                if (wordSeen) {
                    lastBreak = end;
                }
            } else {
                wordSeen = true;
            }
            columns += stepColumns;
            end = next;
        }
        if (end == length) {
            rows.Add(prefix + CUnicodeString(line + at, length - at));
            return;
        }
        int rowEnd = end;
        int nextAt = end;
        if (line[end] == Space && wordSeen) {
            rowEnd = trimmedEnd(line, at, end);
            nextAt = skipSpaces(line, length, end);
        } else if (lastBreak >= 0) {
            rowEnd = trimmedEnd(line, at, lastBreak);
            nextAt = skipSpaces(line, length, lastBreak);
        } else if (end == at) {
            rowEnd = nextAt = stepEnd(line, length, at);  // wider than a whole row: a row of its own
        }
        rows.Add(prefix + CUnicodeString(line + at, rowEnd - at));
        if (nextAt >= length) {
            return;
        }
        at = nextAt;
        first = false;
    }
}

} // namespace

CArray<CUnicodeString> WrapWords(const CUnicodeString& text, int width)
{
    CArray<CUnicodeString> rows;
    if (width < 1) {
        return rows;
    }
    CUnicodeString line;
    const int length = text.Length();
    for (int i = 0; i <= length; ++i) {
        if (i == length || text[i] == L'\n') {
            wrapLine(line.Ptr(), line.Length(), width, rows);
            line = CUnicodeString();
        } else if (text[i] != L'\r') {
            line += text[i];
        }
    }
    return rows;
}

} // namespace ConsoleTools
} // namespace Torvane
