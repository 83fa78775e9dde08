// Character widths from utf8proc, with the toolkit's own rule for controls
// and for values that are written as U+FFFD.

#include "Torvane/DisplayWidth.h"

#include <utf8proc.h>

#include "Columns.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

bool isScalarValue(std::uint32_t value)
{
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

bool isControl(std::uint32_t value)
{
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

} // namespace

int CharacterWidth(wchar_t character) noexcept
{
    const std::uint32_t value = static_cast<std::uint32_t>(character);
    if (value < FirstCharacterOfOtherWidth || isControl(value) || !isScalarValue(value)) {
        return 1;
    }
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(value));
}

std::int64_t DisplayWidth(const Kestrum::CUnicodeString& text) noexcept
{
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    std::int64_t width = 0;
    for (int i = 0; i < length; ++i) {
        width += columnsOf(chars[i]);
    }
    return width;
}

} // namespace ConsoleTools
} // namespace Torvane
