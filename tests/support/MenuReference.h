// The menu frame spelled out the long way, for differential tests: every
// entry's text wrapped in terminal columns into a new string, split and
// trimmed line by line, the window found by walking the whole list. Slow on purpose and independent of
// the toolkit's row cache and line cursor.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Kestrum/String.h"
#include "MenuTestHelpers.h"
#include "Torvane/DisplayWidth.h"

namespace MenuTest {

inline std::string Utf8(const std::wstring& text)
{
    const Kestrum::CString bytes(CUnicodeString(text.data(), static_cast<int>(text.size())), Kestrum::CP_UTF8);
    return std::string(bytes.Ptr(), static_cast<std::size_t>(bytes.Length()));
}

inline std::wstring Wide(const CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

// The wrapping rule word for word, with c the columns since the last line
// feed: before a character of w > 0 columns, a line feed when a break is
// pending or c > 0 and c + w > width; c >= width after a character makes a
// break pending; a line feed of the text writes a pending break first; a
// break pending at the end is written there.
inline std::wstring WrapLiterally(const std::wstring& text, int width)
{
    std::wstring wrapped;
    long long c = 0;
    bool pending = false;
    for (wchar_t character : text) {
        if (character == L'\n') {
            if (pending) {
                wrapped += L'\n';
            }
            wrapped += L'\n';
            c = 0;
            pending = c >= width;
            continue;
        }
        const int w = Torvane::ConsoleTools::CharacterWidth(character);
        if (w > 0 && (pending || (c > 0 && c + w > width))) {
            wrapped += L'\n';
            c = 0;
            pending = false;
        }
        wrapped += character;
        c += w;
        pending = pending || c >= width;
    }
    if (pending) {
        wrapped += L'\n';
    }
    return wrapped;
}

inline long long Columns(const std::wstring& text)
{
    long long columns = 0;
    for (wchar_t character : text) {
        columns += Torvane::ConsoleTools::CharacterWidth(character);
    }
    return columns;
}

inline std::wstring TrimCarriageReturns(std::wstring text)
{
    while (!text.empty() && text.front() == L'\r') {
        text.erase(0, 1);
    }
    while (!text.empty() && text.back() == L'\r') {
        text.pop_back();
    }
    return text;
}

// The first entry of the window: 0 when all fits, else the smallest index whose
// entries through the selection fit, else the selection.
inline int ReferenceFirstIndex(const std::vector<int>& rows, int selection, int height)
{
    long long total = 0;
    for (int count : rows) {
        total += count;
    }
    if (total <= height) {
        return 0;
    }
    for (int first = 0; first <= selection; ++first) {
        long long sum = 0;
        for (int i = first; i <= selection; ++i) {
            sum += rows[static_cast<std::size_t>(i)];
        }
        if (sum <= height) {
            return first;
        }
    }
    return selection;
}

// A line wider than the width keeps its longest prefix of at most width - 3
// columns (nothing below a width of 4), then "..." cut to the width; spaces
// fill the rest.
inline std::string ReferenceLine(int row, const std::wstring& text, int width, bool selected)
{
    std::wstring shown = text;
    if (Columns(text) > width) {
        std::size_t kept = 0;
        while (width >= 4 && kept < text.size() && Columns(text.substr(0, kept + 1)) <= width - 3) {
            ++kept;
        }
        shown = text.substr(0, kept) + std::wstring(static_cast<std::size_t>(std::clamp(width, 0, 3)), L'.');
    }
    return Cup(row, 2) + (selected ? Highlight : DefaultColors) + Utf8(shown) + DefaultColors
        + Spaces(width - static_cast<int>(Columns(shown)));
}

// One frame on a console of `columns` x `rows`; the caption holds no line feed.
inline std::string ReferenceFrame(const std::wstring& caption, const CArray<CMenuItem>& entries, int selection,
    int columns, int consoleRows)
{
    const int height = consoleRows - 3;
    const int width = columns - 3;
    std::vector<std::wstring> wrapped;
    std::vector<int> rows;
    for (int i = 0; i < entries.Size(); ++i) {
        wrapped.push_back(WrapLiterally(Wide(entries[i].Text), width));
        rows.push_back(1 + static_cast<int>(std::count(wrapped.back().begin(), wrapped.back().end(), L'\n')));
    }
    std::string frame = CaptionPart(Utf8(caption));
    int base = 2;
    for (int index = ReferenceFirstIndex(rows, selection, height); index < entries.Size() && base - 2 < height;
         ++index) {
        const bool selected = index == selection;
        const int room = height - (base - 2);
        std::wstring rest = wrapped[static_cast<std::size_t>(index)];
        int n = 1;
        for (;;) {
            const std::size_t lineFeed = rest.find(L'\n');
            if (lineFeed == std::wstring::npos) {
                frame += ReferenceLine(base + n, rest, width, selected);
                break;
            }
            const std::wstring line = TrimCarriageReturns(rest.substr(0, lineFeed));
            rest = TrimCarriageReturns(rest.substr(lineFeed + 1));
            frame += ReferenceLine(base + n, line, width, selected);
            ++n;
            if (n > room) {
                break;
            }
        }
        base += n;
    }
    return frame + Cup(0, 0);
}

} // namespace MenuTest
