// The rows of the viewer's options. The classic rows are drawn by the page
// layout (ConsoleTools.cpp); a row that needs none of this is handed to it,
// so that its bytes stay the same.

#include "ViewerRows.h"

#include <cwchar>
#include <string>

#include "Columns.h"
#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"
#include "Torvane/ControlSequences.h"
#include "Viewer.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_VIEWER_LINES(L"MSG_TORVANE_VIEWER_LINES");
const Kestrum::CMessage MSG_TORVANE_VIEWER_OF(L"MSG_TORVANE_VIEWER_OF");
const Kestrum::CMessage MSG_TORVANE_VIEWER_BYTE(L"MSG_TORVANE_VIEWER_BYTE");

constexpr wchar_t CarriageReturnCharacter = L'\r';
constexpr wchar_t AtLeast = L'\u2265';
constexpr wchar_t AtMost = L'\u2264';

// The characters [from, to) of `chars` in one Write, in negative image when asked.
void writePiece(const wchar_t* chars, int from, int to, bool highlighted)
{
    if (to <= from) {
        return;
    }
    // A theme's match colours where it has some; else (and without colours) negative image.
    const bool themed = highlighted && ThemeTakesRole(TR_Match) && !ThemeInEffect().NoColor;
    if (themed) {
        UseRoleColors(TR_Match, CC_Default, CC_Default);
    } else if (highlighted) {
        std::fputs(ControlSequence::SelectNegativeImage, stdout);
    }
    Write(CUnicodeString(chars + from, to - from), false);
    if (themed) {
        SetConsoleColor(CC_Default, CC_Default);
    } else if (highlighted) {
        std::fputs(ControlSequence::SelectPositiveImage, stdout);
    }
}

} // namespace

CUnicodeString shownText(const CUnicodeString& line)
{
    const wchar_t* chars = line.Ptr();
    const int length = line.Length();
    if (std::wmemchr(chars, CarriageReturnCharacter, static_cast<std::size_t>(length)) == nullptr) {
        return line;
    }
    CUnicodeString shown;
    wchar_t* out = shown.GetBufferSetLength(length);
    wchar_t* const start = out;
    for (int i = 0; i < length; ++i) {
        if (chars[i] != CarriageReturnCharacter) {
            *out++ = chars[i];
        }
    }
    shown.ReleaseBuffer(static_cast<int>(out - start));
    return shown;
}

std::vector<int> occurrencesIn(const CUnicodeString& shown, const CUnicodeString& text)
{
    std::vector<int> starts;
    const int textLength = text.Length();
    const int length = shown.Length();
    if (textLength == 0) {
        return starts;
    }
    const wchar_t* chars = shown.Ptr();
    const wchar_t* wanted = text.Ptr();
    // Compared by length, not as NUL-terminated strings: a line may hold a NUL.
    for (int at = 0; at + textLength <= length;) {
        const wchar_t* first =
            std::wmemchr(chars + at, wanted[0], static_cast<std::size_t>(length - textLength - at + 1));
        if (first == nullptr) {
            break;
        }
        at = static_cast<int>(first - chars);
        if (std::wmemcmp(first, wanted, static_cast<std::size_t>(textLength)) == 0) {
            starts.push_back(at);
            at += textLength;
        } else {
            ++at;
        }
    }
    return starts;
}

bool showsText(const CUnicodeString& line, const CUnicodeString& text)
{
    return !occurrencesIn(shownText(line), text).empty();
}

bool reachesPast(const CUnicodeString& line, std::int64_t columns)
{
    const wchar_t* chars = line.Ptr();
    std::int64_t taken = 0;
    for (int i = 0; i < line.Length(); ++i) {
        taken += chars[i] == CarriageReturnCharacter ? 0 : columnsOf(chars[i]);
        if (taken > columns) {
            return true;
        }
    }
    return false;
}

std::int64_t columnOfCharacter(const CUnicodeString& shown, int index)
{
    std::int64_t column = 0;
    for (int i = 0; i < index && i < shown.Length(); ++i) {
        column += columnsOf(shown[i]);
    }
    return column;
}

void writeTextRow(int row, const CUnicodeString& line, const CRowLook& look, int width)
{
    const CUnicodeString shown = shownText(line);
    std::vector<std::pair<int, int>> occurrences;
    if (look.Pattern != nullptr) {
        occurrences = look.Pattern->Spans(shown);
    } else {
        for (const int start : occurrencesIn(shown, look.Highlighted)) {
            occurrences.emplace_back(start, look.Highlighted.Length());
        }
    }
    if (look.FirstColumn <= 0 && occurrences.empty()) {
        MoveConsoleCursor(row, look.LeftColumn);
        Write(cutLineScrolling(line, width), false);
        return;
    }
    MoveConsoleCursor(row, look.LeftColumn);
    if (width <= 0) {
        return;
    }
    const wchar_t* chars = shown.Ptr();
    const int length = shown.Length();
    // The characters left of the first column go, with the zero-width ones
    // that belong to the last of them.
    int first = 0;
    std::int64_t column = 0;
    while (first < length && column < look.FirstColumn) {
        column += columnsOf(chars[first++]);
    }
    if (first > 0) {
        while (first < length && columnsOf(chars[first]) == 0) {
            ++first;
        }
    }
    const int cutWide = static_cast<int>(column > look.FirstColumn ? column - look.FirstColumn : 0);
    const int room = width - cutWide;
    if (cutWide > 0) {
        Write(CUnicodeString(L' ', cutWide < width ? cutWide : width), false);
    }
    if (room <= 0) {
        return;
    }
    const CColumnFit fit = fitToColumns(chars + first, length - first, room, false);
    const int end = first + fit.KeptEnd;
    // Runs of plain and highlighted characters, in the order they are drawn.
    int at = first;
    for (const auto& occurrence : occurrences) {
        const int start = occurrence.first;
        const int from = start > at ? start : at;
        const int to = start + occurrence.second < end ? start + occurrence.second : end;
        if (to <= from) {
            continue;
        }
        writePiece(chars, at, from, false);
        writePiece(chars, from, to, true);
        at = to;
    }
    writePiece(chars, at, end, false);
    if (fit.EllipsisLength > 0) {
        Write(CUnicodeString(L'.', fit.EllipsisLength), false);
    }
    if (fit.FillColumns > 0) {
        Write(CUnicodeString(L' ', fit.FillColumns), false);
    }
}

CUnicodeString positionText(std::int64_t firstLine, std::int64_t rowsShown, std::int64_t total, bool exact)
{
    const std::int64_t last = firstLine + rowsShown;
    const std::int64_t percent = total <= 0 ? 100 : last * 100 / total;
    std::wstring text = std::wstring(MSG_TORVANE_VIEWER_LINES.UnicodeStr().Ptr()) + L' ';
    if (rowsShown > 0) {
        text += std::to_wstring(firstLine + 1) + L'-' + std::to_wstring(last);
    } else {
        text += L'0';
    }
    text += L' ' + std::wstring(MSG_TORVANE_VIEWER_OF.UnicodeStr().Ptr()) + L' ';
    if (!exact) {
        text += std::wstring(1, AtLeast) + L' ';
    }
    text += std::to_wstring(total) + L" (";
    if (!exact) {
        text += std::wstring(1, AtMost) + L' ';
    }
    text += std::to_wstring(percent) + L"%)";
    return CUnicodeString(text.c_str());
}

CUnicodeString byteOffsetText(std::int64_t pageEnd, std::int64_t total)
{
    if (pageEnd < 0) {
        return CUnicodeString();
    }
    std::wstring text = L", " + std::wstring(MSG_TORVANE_VIEWER_BYTE.UnicodeStr().Ptr()) + L' ' + std::to_wstring(pageEnd);
    if (total >= 0) {
        text += L' ' + std::wstring(MSG_TORVANE_VIEWER_OF.UnicodeStr().Ptr()) + L' ' + std::to_wstring(total);
    }
    return CUnicodeString(text.c_str());
}

} // namespace ConsoleTools
} // namespace Torvane
