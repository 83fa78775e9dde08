// The menu's row rule and the row counts of a menu's entries.

#include "MenuRows.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Columns.h"
#include "TextIo.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// One compare for the common case: the characters from U+000B (past the line
// feed) to U+02FF take one column each. The few below, the line feed among
// them, take the rule's step one by one, which counts the others as one
// column too.
bool isOneColumnPastLineFeed(wchar_t character)
{
    constexpr std::uint32_t first = LineFeed + 1;
    return static_cast<std::uint32_t>(character) - first < FirstCharacterOfOtherWidth - first;
}

// Where the run of such characters from `at` ends, at the latest at `end`.
// Blocks of four are looked at without a branch for each character, which
// the compiler turns into vector compares: most text is such runs.
int oneColumnRunEnd(const wchar_t* chars, int at, int end)
{
    constexpr int Block = 4;
    while (end - at >= Block) {
        bool wholeBlock = true;
        for (int k = 0; k < Block; ++k) {
            wholeBlock &= isOneColumnPastLineFeed(chars[at + k]);
        }
        if (!wholeBlock) {
            break;
        }
        at += Block;
    }
    while (at < end && isOneColumnPastLineFeed(chars[at])) {
        ++at;
    }
    return at;
}

} // namespace

bool CMenuRowBreaker::Next(CMenuRow& row)
{
    if (finished) {
        return false;
    }
    const wchar_t* const chars = text.Ptr();
    const int length = text.Length();
    int at = position;
    bool pending = breakPending;
    // Every row starts right after a line feed, the text's or the wrapping's,
    // or at the text's start: no column is taken yet but the indent of a line.
    std::int64_t columns = lineStart ? indent : 0;
    lineStart = false;
    row.Start = at;
    for (;;) {
        // Most text is a run of one-column characters on a row with room left.
        // A break is pending only once the row is full, so none comes before
        // them: the run is the rule below, taken a run at a time.
        if (columns < width) {
            const int runStart = at;
            const std::int64_t room = width - columns;
            const int runEnd = length - at > room ? at + static_cast<int>(room) : length;
            at = oneColumnRunEnd(chars, at, runEnd);
            if (at > runStart) {
                columns += at - runStart;
                pending = columns >= width;
            }
        }
        if (at == length) {
            row.End = at;
            row.EndedByLineFeed = pending;  // a break still pending is written at the end
            finished = !pending;
            pending = false;
            break;
        }
        const wchar_t character = chars[at];
        if (character == LineFeed) {
            row.End = at;
            row.EndedByLineFeed = true;
            if (pending) {
                pending = false;  // the pending break first; the line feed ends the next row
            } else {
                ++at;
                pending = width <= 0;  // the line feed too is a character after which columns >= width
                lineStart = true;
            }
            break;
        }
        const int characterColumns = columnsOf(character);
        // A zero-width character stays on the row of the character before it.
        if (characterColumns > 0 && (pending || (columns > 0 && columns + characterColumns > width))) {
            row.End = at;
            row.EndedByLineFeed = true;
            pending = false;
            break;
        }
        ++at;
        columns += characterColumns;
        pending = pending || columns >= width;
    }
    position = at;
    breakPending = pending;
    return true;
}

long long countWrappedRows(const CUnicodeString& text, int width, int indent)
{
    CMenuRowBreaker breaker(text, width, indent < width ? indent : 0);
    CMenuRow row;
    long long rows = 0;
    // The row that no line feed ends is the last: no call is needed to learn it.
    while (breaker.Next(row)) {
        ++rows;
        if (!row.EndedByLineFeed) {
            break;
        }
    }
    return rows;
}

CMenuRows::CMenuRows(const CArray<CMenuItem>& menuEntries) : entries(menuEntries)
{
    rowsBefore.SetSize(entries.Size() + 1);
}

CMenuRows::CMenuRows(const CArray<CMenuItem>& menuEntries, int indent, std::function<CUnicodeString(int)> textOf)
    : entries(menuEntries), activeIndent(indent), shownText(std::move(textOf))
{
    rowsBefore.SetSize(entries.Size() + 1);
}

long long countRowsBehindPrefix(const CUnicodeString& text, int indent, int width,
    const std::function<CUnicodeString()>& shownText)
{
    if (indent == 0) {
        return countWrappedRows(text, width);
    }
    // Behind a prefix narrower than the row only its width matters: it breaks nowhere.
    return indent < width ? countWrappedRows(text, width, indent) : countWrappedRows(shownText(), width);
}

long long CMenuRows::rowsOfEntry(int index, int width) const
{
    const CMenuItem& entry = entries[index];
    const int indent = entry.IsActive() ? activeIndent : 0;
    return countRowsBehindPrefix(entry.Text, indent, width, [this, index] { return shownText(index); });
}

void CMenuRows::Measure(int width)
{
    if (measured && width == measuredWidth) {
        return;
    }
    long long total = 0;
    for (int i = 0; i < entries.Size(); ++i) {
        rowsBefore[i] = total;
        total += rowsOfEntry(i, width);
    }
    rowsBefore[entries.Size()] = total;
    measuredWidth = width;
    measured = true;
}

int CMenuRows::FirstIndexFitting(int last, long long height) const
{
    // Entries first..last fit when rowsBefore[last + 1] - rowsBefore[first] <= height.
    // Every entry takes a row at least, so the totals rise strictly.
    const long long* totals = rowsBefore.Ptr();
    const long long* found = std::lower_bound(totals, totals + last + 1, totals[last + 1] - height);
    return static_cast<int>(found - totals);
}

// ---- Rows counted where asked ------------------------------------------------

constexpr int CLazyMenuRows::CacheSlots;

CLazyMenuRows::CLazyMenuRows(int entryCount, TRowsAt rowsOfEntry) : count(entryCount), rowsAt(std::move(rowsOfEntry))
{
}

void CLazyMenuRows::Measure(int newWidth)
{
    if (newWidth == width) {
        return;
    }
    width = newWidth;
    for (CSlot& slot : cache) {
        slot = CSlot();
    }
    fitRows = 0;
    fitCounted = 0;
}

long long CLazyMenuRows::RowsOf(int index) const
{
    CSlot& slot = cache[index % CacheSlots];
    if (slot.Index != index) {
        slot.Index = index;
        slot.Rows = rowsAt(index, width);
    }
    return slot.Rows;
}

bool CLazyMenuRows::FitIn(long long height) const
{
    while (fitCounted < count && fitRows <= height) {
        fitRows += RowsOf(fitCounted);
        ++fitCounted;
    }
    return fitRows <= height;
}

int CLazyMenuRows::FirstIndexFitting(int last, long long height) const
{
    long long taken = 0;
    int first = last + 1;
    while (first > 0 && taken + RowsOf(first - 1) <= height) {
        taken += RowsOf(first - 1);
        --first;
    }
    return first;
}

} // namespace ConsoleTools
} // namespace Torvane
