// Text broken into lines of a width, at spaces where it can be.

#include "Torvane/DisplayWidth.h"
#include "Torvane/TextWrap.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

// The one rule of word wrapping is WrapWords'; a window's text differs only
// at its ends: no line for empty text, none after a final line feed.
CArray<CUnicodeString> WrapText(const CUnicodeString& text, int width)
{
    CArray<CUnicodeString> lines = WrapWords(text, width < 1 ? 1 : width);
    if (text.IsEmpty() || text[text.Length() - 1] == L'\n') {
        lines.SetSize(lines.Size() - 1);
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
