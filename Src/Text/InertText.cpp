// The caret notation of control characters.

#include "Torvane/InertText.h"

namespace Torvane {
namespace ConsoleTools {

// Makes control characters visible: InCaretNotation hands each character to WriteCaretNotation,
// which spells out those IsControlCharacter accepts and copies the rest.
bool IsControlCharacter(wchar_t character) noexcept
{
    // A negative wchar_t becomes a huge value here, so it is no control.
    const auto code = static_cast<unsigned long>(character);
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Writes up to 4 characters without a terminator and returns their number: 0x9B gives "M-^[".
int WriteCaretNotation(wchar_t character, wchar_t* out) noexcept
{
    if (!IsControlCharacter(character)) {
        out[0] = character;
        return 1;
    }
    auto code = static_cast<unsigned long>(character);
    int written = 0;
    if (code >= 0x80) {
        out[written++] = L'M';
        out[written++] = L'-';
        code -= 0x80;
    }
    out[written++] = L'^';
    // Caret notation flips bit 6: 0x00-0x1F show as "@" to "_", 0x7F as "?".
    out[written++] = static_cast<wchar_t>(code ^ 0x40);
    return written;
}

Kestrum::CUnicodeString InCaretNotation(const Kestrum::CUnicodeString& text)
{
    Kestrum::CUnicodeString shown;
    wchar_t visible[4];
    for (int i = 0; i < text.Length(); ++i) {
        shown += Kestrum::CUnicodeString(visible, WriteCaretNotation(text[i], visible));
    }
    return shown;
}

} // namespace ConsoleTools
} // namespace Torvane
