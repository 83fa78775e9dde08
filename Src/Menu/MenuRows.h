// Where the menu breaks an entry's text into screen rows, and how many rows
// the entries of one menu take.
//
// The rule lives in CMenuRowBreaker alone: the drawing takes its rows one by
// one, and the window counts them, so the two cannot disagree.
#pragma once

#include <functional>

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

// One screen row of an entry's text: the characters [Start, End).
struct CMenuRow {
    int Start = 0;
    int End = 0;
    // A line feed ends the row, the text's own or one the wrapping adds; the
    // text's last row is not ended by one.
    bool EndedByLineFeed = false;
};

// Breaks a text into rows of at most `width` terminal columns (DisplayWidth.h).
// With c the columns since the last line feed, the text's or the wrapping's:
//   - before a character of w > 0 columns, a break is written when one is
//     pending or when c > 0 and c + w > width;
//   - a zero-width character stays on the current row and never starts one;
//   - after a character, c >= width makes a break pending;
//   - a line feed of the text first writes a pending break, then ends its
//     row; a break still pending at the end of the text is written there.
// So text of one-column characters breaks after every `width` of them
// (carriage returns count as one column, as any control), a line of exactly
// `width` columns is followed by an empty row, a wide character that does not
// fit starts the next row, and a width of 0 or less breaks after every
// character. A wide character alone is wider than a width of 1. Each row is a
// part of the text: breaking only splits it.
class CMenuRowBreaker {
public:
    // Keeps a reference: `text` must outlive the breaker. With an `indent`
    // (less than `width`), each of the text's lines is broken as if it began
    // after that many one-column characters: the rows of a text shown behind
    // a prefix, counted without the prefixed copy.
    CMenuRowBreaker(const CUnicodeString& text, int width, int indent = 0)
        : text(text), width(width), indent(indent)
    {
    }

    // The next row; false when the text's last row was given already.
    bool Next(CMenuRow& row);

private:
    const CUnicodeString& text;
    const int width;
    const int indent;
    int position = 0;
    bool breakPending = false;  // the wrapping's line feed comes next
    bool lineStart = true;  // the next row begins one of the text's lines
    bool finished = false;
};

// The rows that `text` takes in the menu at `width`; with an `indent` below
// `width`, as if each of its lines began after that many columns.
long long countWrappedRows(const CUnicodeString& text, int width, int indent = 0);

// The rows of an entry's `text` drawn behind a prefix of `indent` columns
// before each of its lines (0: none), at `width`. A prefix narrower than the
// row breaks nowhere, so only its width counts; at a narrower width its own
// characters decide the breaks, and `shownText` gives the prefixed text.
long long countRowsBehindPrefix(const CUnicodeString& text, int indent, int width,
    const std::function<CUnicodeString()>& shownText);

// The rows of a list's entries as a window asks for them: each entry's rows
// at the frame's width, whether the whole list fits, and where a window
// through an entry can begin. Every entry takes one row at least.
class CListRows {
public:
    virtual ~CListRows() = default;
    // The width of the frame to come; rows counted at another width are forgotten.
    virtual void Measure(int width) = 0;
    virtual int EntryCount() const = 0;
    virtual long long RowsOf(int index) const = 0;
    // True when all the entries together take at most `height` rows.
    virtual bool FitIn(long long height) const = 0;
    // The smallest index from which the entries through `last` take at most
    // `height` rows; last + 1 when entry `last` alone takes more.
    virtual int FirstIndexFitting(int last, long long height) const = 0;
};

// The rows that the entries of one menu take, counted once per menu call
// instead of once per frame. An entry's rows change only with the width.
// Running totals let a frame find the first entry of its window by binary
// search, so a frame costs the rows it draws plus a logarithm of the menu's
// size, however long the menu is.
class CMenuRows final : public CListRows {
public:
    // Keeps a reference: `entries` must outlive this object and stay unchanged.
    explicit CMenuRows(const CArray<CMenuItem>& entries);
    // The rows of `entries` as a list shows them with a prefix of
    // `activeIndent` columns before each line of an active entry's text
    // (inactive entries show their own); see countRowsBehindPrefix.
    CMenuRows(const CArray<CMenuItem>& entries, int activeIndent, std::function<CUnicodeString(int)> shownText);

    // Counts every entry's rows at `width`, unless they were counted at that
    // width already.
    void Measure(int width) override;

    int EntryCount() const override { return entries.Size(); }
    // Rows of the entries before `index`; `index` from 0 to EntryCount().
    long long RowsBefore(int index) const { return rowsBefore[index]; }
    long long RowsOf(int index) const override { return rowsBefore[index + 1] - rowsBefore[index]; }
    long long TotalRows() const { return rowsBefore[entries.Size()]; }
    bool FitIn(long long height) const override { return TotalRows() <= height; }

    int FirstIndexFitting(int last, long long height) const override;

private:
    long long rowsOfEntry(int index, int width) const;

    const CArray<CMenuItem>& entries;
    const int activeIndent = 0;
    const std::function<CUnicodeString(int)> shownText;
    CArray<long long> rowsBefore;  // EntryCount() + 1 running totals, from 0
    int measuredWidth = 0;
    bool measured = false;
};

// The rows of a list counted only where a frame asks: near the selection,
// never for every entry, so that a list of a million entries opens as fast
// as one of twenty. A frame asks about a window's worth of entries (each
// entry's rows are kept for the frames after it in a small cache), and
// whether the whole list fits counts at most `height` + 1 rows.
class CLazyMenuRows final : public CListRows {
public:
    // The rows of entry `index` at `width`.
    using TRowsAt = std::function<long long(int index, int width)>;

    CLazyMenuRows(int count, TRowsAt rowsAt);

    void Measure(int width) override;
    int EntryCount() const override { return count; }
    long long RowsOf(int index) const override;
    bool FitIn(long long height) const override;
    int FirstIndexFitting(int last, long long height) const override;

private:
    static constexpr int CacheSlots = 256;  // a few windows' entries
    struct CSlot {
        int Index = -1;
        long long Rows = 0;
    };

    int count;
    TRowsAt rowsAt;
    int width = 0;
    mutable CSlot cache[CacheSlots];
    // What FitIn learned at this width: the rows from the start counted
    // through `fitCounted` entries, all of them when that is every entry.
    mutable long long fitRows = 0;
    mutable int fitCounted = 0;
};

} // namespace ConsoleTools
} // namespace Torvane
