// Text broken into lines of a width, at spaces where it can be.

#include "Torvane/DisplayWidth.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Breaks one paragraph (no line feed in it) into `lines`.
void wrapParagraph(const wchar_t* chars, int length, int width, CArray<CUnicodeString>& lines)
{
    int start = 0;
    while (start < length) {
        int used = 0;
        int end = start;          // the characters [start, end) fit
        int lastSpace = -1;       // the last space among them
        while (end < length) {
            const int columns = CharacterWidth(chars[end]);
            if (used + columns > width) {
                break;
            }
            if (chars[end] == L' ') {
                lastSpace = end;
            }
            used += columns;
            ++end;
        }
        if (end == length) {
            lines.Add(CUnicodeString(chars + start, end - start));
            return;
        }
        int cut = end;
        if (chars[end] == L' ') {
            cut = end;  // the break falls on a space: the line is whole
        } else if (lastSpace > start) {
            cut = lastSpace;
        } else if (end == start) {
            cut = start + 1;  // not even one character fits: it goes alone
        }
        int lineEnd = cut;
        while (lineEnd > start && chars[lineEnd - 1] == L' ') {
            --lineEnd;
        }
        lines.Add(CUnicodeString(chars + start, lineEnd - start));
        start = cut;
        while (start < length && chars[start] == L' ') {
            ++start;
        }
    }
}

} // namespace

CArray<CUnicodeString> WrapText(const CUnicodeString& text, int width)
{
    const int columns = width < 1 ? 1 : width;
    CArray<CUnicodeString> lines;
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    int start = 0;
    while (start < length) {
        int end = start;
        while (end < length && chars[end] != L'\n') {
            ++end;
        }
        if (end == start) {
            lines.Add(CUnicodeString());
        } else {
            wrapParagraph(chars + start, end - start, columns, lines);
        }
        start = end + 1;
    }
    return lines;
}

int WidestLine(const CArray<CUnicodeString>& lines)
{
    long long widest = 0;
    for (int i = 0; i < lines.Size(); ++i) {
        const long long width = DisplayWidth(lines[i]);
        widest = width > widest ? width : widest;
    }
    return widest > 0x7fffffff ? 0x7fffffff : static_cast<int>(widest);
}

} // namespace ConsoleTools
} // namespace Torvane
