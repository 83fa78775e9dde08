/*
 * Separates a line's SGR sequences from its visible text in one left-to-right pass. At each ESC a
 * candidate sequence is measured: a well-formed one is copied whole into the change list, and
 * anything else falls through to the ordinary character path, where controls become caret
 * notation. Positions therefore count characters of the text built so far, not of the input.
 */
#include "SgrFilter.h"

#include <string>

#include "Torvane/InertText.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

constexpr wchar_t Escape = L'\x1b';

bool isSgrParameterCharacter(wchar_t character) noexcept
{
    return (character >= L'0' && character <= L'9') || character == L';' || character == L':';
}

// The length of the SGR sequence at `chars[at]` (an ESC), or 0 when none is.
int sgrLengthAt(const wchar_t* chars, int length, int at) noexcept
{
    if (at + 2 >= length || chars[at + 1] != L'[') {
        return 0;
    }
    int end = at + 2;
    // Runs at most one character past the limit, so a 65th parameter character is enough to
    // reject.
    while (end < length && end - (at + 2) <= LongestSgrParameters && isSgrParameterCharacter(chars[end])) {
        ++end;
    }
    if (end >= length || chars[end] != L'm' || end - (at + 2) > LongestSgrParameters) {
        return 0;
    }
    return end + 1 - at;
}

// No parameter, or a first parameter of zeros: the default rendition first.
bool resetsRendition(const wchar_t* parameters, int length) noexcept
{
    // Only what precedes the first ';' counts: "0;31" and ";31" reset, "1;0" and "0:1" do not.
    for (int i = 0; i < length && parameters[i] != L';'; ++i) {
        if (parameters[i] != L'0') {
            return false;
        }
    }
    return true;
}

} // namespace

CStyledLine SplitSgr(const Kestrum::CUnicodeString& line)
{
    CStyledLine styled;
    const wchar_t* chars = line.Ptr();
    const int length = line.Length();
    std::wstring text;
    text.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length;) {
        const wchar_t character = chars[i];
        if (character == Escape) {
            if (const int sgr = sgrLengthAt(chars, length, i)) {
                CSgrChange change;
                change.At = static_cast<int>(text.size());
                change.Sequence = Kestrum::CUnicodeString(chars + i, sgr);
                // ESC, '[' and 'm' are not parameters: "ESC[1m" has sgr 4, leaving 1.
                change.Resets = resetsRendition(chars + i + 2, sgr - 3);
                styled.Changes.push_back(change);
                i += sgr;
                continue;
            }
        }
        if (IsControlCharacter(character)) {
            wchar_t shown[4];
            text.append(shown, static_cast<std::size_t>(WriteCaretNotation(character, shown)));
        } else {
            text += character;
        }
        // After a rejected ESC only the ESC is consumed, so what follows is read as text.
        ++i;
    }
    styled.Text = Kestrum::CUnicodeString(text.data(), static_cast<int>(text.size()));
    return styled;
}

} // namespace ConsoleTools
} // namespace Torvane
