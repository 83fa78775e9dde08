// A filter list's row: decoded by the matcher's rule, so that positions and
// characters agree, then made inert as every shown text is.

#include "FilterRows.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "Columns.h"
#include "FilterCharacters.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/InertText.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

constexpr int TabStop = 8;
constexpr int EllipsisLength = 3;
// A row shows at most this many bytes' worth of a line: no terminal is wider.
constexpr std::size_t LongestShownBytes = 4096;

// The row's characters, each with whether it is highlighted.
struct CShownCharacter {
    wchar_t Character;
    bool Matched;
};

void shownForm(const std::uint32_t* characters, std::size_t count, const Kestrum::CArray<int>& positions,
    std::vector<CShownCharacter>& shown)
{
    int next = 0;
    int column = 0;
    for (std::size_t i = 0; i < count; ++i) {
        while (next < positions.Size() && positions[next] < static_cast<int>(i)) {
            ++next;
        }
        const bool matched = next < positions.Size() && positions[next] == static_cast<int>(i);
        const wchar_t character = static_cast<wchar_t>(characters[i]);
        if (character == L'\t') {
            const int spaces = TabStop - column % TabStop;
            for (int s = 0; s < spaces; ++s) {
                shown.push_back({L' ', matched});
            }
            column += spaces;
            continue;
        }
        wchar_t form[4];
        const int formLength = WriteCaretNotation(character, form);
        for (int f = 0; f < formLength; ++f) {
            shown.push_back({form[f], matched});
            column += columnsOf(form[f]);
        }
    }
}

// The look of a run of a row's characters: matched or not, on the selected row or not.
void useRunLook(bool matched, bool selected)
{
    if (ThemeInEffect().NoColor) {
        // Negative image for the selection, as its caller's; matches underlined.
        std::fputs(selected ? (matched ? "\x1b[0;4;7m" : "\x1b[0;7m") : (matched ? "\x1b[0;4m" : "\x1b[m"), stdout);
    } else if (selected && ThemeTakesRole(TR_Selection)) {
        UseRoleColors(matched ? TR_Match : TR_Selection, matched ? CC_Green : CC_Default, CC_Default);
    } else if (matched) {
        UseRoleColors(TR_Match, CC_Green, CC_Default);
    } else {
        SetConsoleColor(CC_Default, CC_Default);
    }
}

} // namespace

void WriteFilterRow(const char* bytes, std::size_t length, const Kestrum::CArray<int>& positions, int width,
    bool selected)
{
    const std::size_t taken = std::min(length, LongestShownBytes);
    std::vector<std::uint32_t> characters(taken);
    characters.resize(DecodeUtf8(bytes, taken, characters.data()));
    std::vector<CShownCharacter> shown;
    shownForm(characters.data(), characters.size(), positions, shown);

    std::vector<wchar_t> plain(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        plain[i] = shown[i].Character;
    }
    CColumnFit fit = fitToColumns(plain.data(), static_cast<int>(plain.size()), width, false);
    if (!fit.Cut && taken < length) {
        // Cut by the bytes read: the rest of the line is there, unshown.
        fit = fitToColumns(plain.data(), static_cast<int>(plain.size()), std::max(width - EllipsisLength, 0), false);
        fit.Cut = true;
        fit.EllipsisLength = width >= EllipsisLength ? EllipsisLength : width;
        fit.FillColumns = width - fit.KeptColumns - fit.EllipsisLength;
    }
    int start = 0;
    while (start < fit.KeptEnd) {
        int end = start;
        while (end < fit.KeptEnd && shown[end].Matched == shown[start].Matched) {
            ++end;
        }
        useRunLook(shown[start].Matched, selected);
        Write(CUnicodeString(plain.data() + start, end - start), false);
        start = end;
    }
    useRunLook(false, selected);
    const int fill = fit.Cut ? fit.FillColumns : width - fit.KeptColumns;
    CUnicodeString rest = CUnicodeString(L'.', fit.Cut ? fit.EllipsisLength : 0);
    if (fill > 0) {
        rest += CUnicodeString(L' ', fill);
    }
    Write(rest, false);
}

} // namespace ConsoleTools
} // namespace Torvane
