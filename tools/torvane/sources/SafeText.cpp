#include "sources/SafeText.h"

#include "Kestrum/String.h"
#include "Kestrum/Utf8Step.h"
#include "sources/KeptBytes.h"
#include "sources/LocaleCharset.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/InertText.h"

namespace Torvane {
namespace Command {
namespace {

constexpr int TabStop = 8;

constexpr wchar_t Escape = L'\x1b';

bool needsChange(wchar_t character, bool keepEscapes)
{
    return ConsoleTools::IsControlCharacter(character) && character != L'\n' && character != L'\r'
        && !(keepEscapes && character == Escape);
}

// Whether `character` may stand inside "ESC [ ... m" (an SGR sequence that a
// viewer with -R writes as it is): such characters take no column.
bool continuesSgr(wchar_t character)
{
    return (character >= L'0' && character <= L'9') || character == L';' || character == L':' || character == L'['
        || character == L'm';
}

// Walks the text once, handing every output character to `emit`; the first
// pass counts, the second writes, so the result is allocated once and exactly.
template <class TEmit>
void forEachSafeCharacter(const wchar_t* chars, int length, bool keepEscapes, TEmit&& emit)
{
    // After a kept ESC, what may be its SGR sequence counts no column, so
    // that tabs after colours line up as the terminal shows them.
    bool inSgr = false;
    // Terminal columns since the last line start, kept below the tab stop:
    // only the remainder decides where the next tab ends.
    int column = 0;
    wchar_t shown[4];
    for (int i = 0; i < length; ++i) {
        const wchar_t character = chars[i];
        if (inSgr && continuesSgr(character)) {
            emit(character);
            inSgr = character != L'm';
            continue;
        }
        inSgr = keepEscapes && character == Escape;
        if (inSgr) {
            emit(character);
            continue;
        }
        if (character == L'\t') {
            const int spaces = TabStop - column;
            for (int s = 0; s < spaces; ++s) {
                emit(L' ');
            }
            column = 0;
        } else if (needsChange(character, false)) {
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

Kestrum::CUnicodeString MakeSafeForTerminal(const Kestrum::CUnicodeString& text, bool keepEscapes)
{
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    int first = 0;
    while (first < length && !needsChange(chars[first], keepEscapes)) {
        ++first;
    }
    if (first == length) {
        return text;
    }
    long long safeLength = 0;
    forEachSafeCharacter(chars, length, keepEscapes, [&safeLength](wchar_t) { ++safeLength; });
    if (safeLength > 0x3fffffffLL) {
        Kestrum::ThrowMemoryException();
    }
    Kestrum::CUnicodeString result;
    wchar_t* out = result.GetBufferSetLength(static_cast<int>(safeLength));
    forEachSafeCharacter(chars, length, keepEscapes, [&out](wchar_t character) { *out++ = character; });
    return result;
}

Kestrum::CUnicodeString DecodeSafeText(const char* utf8, int length, bool keepEscapes)
{
    if (LocaleCharset() != nullptr) {
        // The locale's set; a byte that makes no character shows as U+FFFD.
        Kestrum::CUnicodeString text = DecodeKeepingBytes(utf8, static_cast<std::size_t>(length));
        for (int i = 0; i < text.Length(); ++i) {
            if (text[i] >= 0xDC80 && text[i] <= 0xDCFF) {
                text.SetAt(i, static_cast<wchar_t>(Kestrum::Utf8::ReplacementCharacter));
            }
        }
        return MakeSafeForTerminal(text, keepEscapes);
    }
    return DecodeSafeUtf8Text(utf8, length, keepEscapes);
}

Kestrum::CUnicodeString DecodeSafeUtf8Text(const char* utf8, int length, bool keepEscapes)
{
    const Kestrum::CString bytes(utf8, length);
    return MakeSafeForTerminal(bytes.CreateUnicodeString(Kestrum::CP_UTF8), keepEscapes);
}

} // namespace Command
} // namespace Torvane
