#include "sources/SafeText.h"

#include "Kestrum/String.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/InertText.h"

namespace Torvane {
namespace Command {
namespace {

constexpr int TabStop = 8;

bool needsChange(wchar_t character)
{
    return ConsoleTools::IsControlCharacter(character) && character != L'\n' && character != L'\r';
}

// Walks the text once, handing every output character to `emit`; the first
// pass counts, the second writes, so the result is allocated once and exactly.
template <class TEmit>
void forEachSafeCharacter(const wchar_t* chars, int length, TEmit&& emit)
{
    // Terminal columns since the last line start, kept below the tab stop:
    // only the remainder decides where the next tab ends.
    int column = 0;
    wchar_t shown[4];
    for (int i = 0; i < length; ++i) {
        const wchar_t character = chars[i];
        if (character == L'\t') {
            const int spaces = TabStop - column;
            for (int s = 0; s < spaces; ++s) {
                emit(L' ');
            }
            column = 0;
        } else if (needsChange(character)) {
            const int count = ConsoleTools::WriteCaretNotation(character, shown);
            for (int s = 0; s < count; ++s) {
                emit(shown[s]);
            }
            column = (column + count) % TabStop;
        } else {
            emit(character);
            const bool lineStart = character == L'\n' || character == L'\r';
            column = lineStart ? 0 : (column + ConsoleTools::CharacterWidth(character)) % TabStop;
        }
    }
}

} // namespace

Kestrum::CUnicodeString MakeSafeForTerminal(const Kestrum::CUnicodeString& text)
{
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    int first = 0;
    while (first < length && !needsChange(chars[first])) {
        ++first;
    }
    if (first == length) {
        return text;
    }
    long long safeLength = 0;
    forEachSafeCharacter(chars, length, [&safeLength](wchar_t) { ++safeLength; });
    if (safeLength > 0x3fffffffLL) {
        Kestrum::ThrowMemoryException();
    }
    Kestrum::CUnicodeString result;
    wchar_t* out = result.GetBufferSetLength(static_cast<int>(safeLength));
    forEachSafeCharacter(chars, length, [&out](wchar_t character) { *out++ = character; });
    return result;
}

Kestrum::CUnicodeString DecodeSafeText(const char* utf8, int length)
{
    const Kestrum::CString bytes(utf8, length);
    return MakeSafeForTerminal(bytes.CreateUnicodeString(Kestrum::CP_UTF8));
}

} // namespace Command
} // namespace Torvane
