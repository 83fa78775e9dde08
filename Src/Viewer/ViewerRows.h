// What the viewer's options add to a page's rows: a text row seen from a
// column further right, the occurrences of a searched text in negative
// image, and the footer that says where the page is.
#pragma once

#include <cstdint>
#include <vector>

#include "Kestrum/UnicodeString.h"
#include "SearchPattern.h"
#include "SgrFilter.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace ConsoleTools {

// A line as the viewer draws it and searches it: without its carriage returns.
Kestrum::CUnicodeString shownText(const Kestrum::CUnicodeString& line);

// A line as searched and measured: shownText, and with -R (`rawColors`)
// also without its SGR sequences (SplitSgr).
Kestrum::CUnicodeString searchedText(const Kestrum::CUnicodeString& line, bool rawColors);

// The lines of a source as -R searches them: searchedText of each. The
// source's bytes hold the sequences, so it rules out no line for a text;
// a matcher takes a line with ESC for one it cannot judge, so for a
// pattern the source's bytes serve all the same.
class CSgrFreeLines final : public CLineSource {
public:
    explicit CSgrFreeLines(CLineSource& source) : source(source) {}
    std::int64_t LineCount() override { return source.LineCount(); }
    bool MoreMayCome() override { return source.MoreMayCome(); }
    Kestrum::CUnicodeString Line(std::int64_t index) override { return searchedText(source.Line(index), true); }
    TLearnStep LearnMore() override { return source.LearnMore(); }
    void WantLines(std::int64_t count) override { source.WantLines(count); }
    int InputDescriptor() override { return source.InputDescriptor(); }
    bool LineIsCut(std::int64_t index) override { return source.LineIsCut(index); }
    std::int64_t NextLineThatMayMatch(const CLineBytesMatcher& matcher, std::int64_t from, std::int64_t to,
        bool forward, bool& surely) override
    {
        return source.NextLineThatMayMatch(matcher, from, to, forward, surely);
    }

private:
    CLineSource& source;
};

// Where `text` occurs in `shown`, left to right without overlaps: the index
// of each occurrence's first character. Nothing for an empty text.
std::vector<int> occurrencesIn(const Kestrum::CUnicodeString& shown, const Kestrum::CUnicodeString& text);

// Whether `line`, as drawn, holds `text` (not empty).
bool showsText(const Kestrum::CUnicodeString& line, const Kestrum::CUnicodeString& text);

// Whether `line`, as drawn, takes more than `columns` terminal columns.
bool reachesPast(const Kestrum::CUnicodeString& line, std::int64_t columns);

// The terminal column at which character `index` of `shown` starts.
std::int64_t columnOfCharacter(const Kestrum::CUnicodeString& shown, int index);

// How a text row is drawn: from which column of the line on, and which text
// to show in negative image wherever it occurs.
struct CRowLook {
    std::int64_t FirstColumn = 0;
    Kestrum::CUnicodeString Highlighted;
    // When set, what it matches is shown in negative image instead of Highlighted.
    const CSearchPattern* Pattern = nullptr;
    // The screen column the row starts at (after a line number).
    int LeftColumn = 0;
    // -R: the line's SGR sequences are written where they stand (SplitSgr),
    // the row starting and ending in the default rendition.
    bool RawColors = false;
};

// Writes `line` at the start of `row`, `width` columns wide: its columns from
// look.FirstColumn on (a double-width character that the left edge cuts shows
// as a space), fitted as cutLineScrolling fits a line, with look.Highlighted
// in negative image. With neither a first column nor an occurrence it writes
// exactly what the classic page writes for the row.
void writeTextRow(int row, const Kestrum::CUnicodeString& line, const CRowLook& look, int width);

// Writes rows [fromRow, fromRow + rowCount) of `line` wrapped at `width`
// columns (wrapRowStarts of the text as measured) on the screen rows from
// `screenRow` on, each from look.LeftColumn and filled with spaces to the
// width; look.FirstColumn plays no part. Highlights and -R's colours run on
// across the rows; each row starts and ends in the default rendition.
// Returns the rows written: fewer when the line has fewer.
int writeWrappedRows(int screenRow, const Kestrum::CUnicodeString& line, const CRowLook& look, int width,
    std::int64_t fromRow, int rowCount);

// "lines 1-21 of 300 (7%)": the first and last line shown (counted from 1),
// the total and the share of the lines up to the last one shown. An inexact
// total reads "≥ N" and its share "≤ P%"; with nothing shown, "lines 0 of N".
Kestrum::CUnicodeString positionText(std::int64_t firstLine, std::int64_t rowsShown, std::int64_t total, bool exact);

// less's byte offset after the position: ", byte END" where the page ends in
// the input's bytes, then " of TOTAL" when the total is known (0 or more);
// empty when the source does not count bytes (`pageEnd` < 0).
Kestrum::CUnicodeString byteOffsetText(std::int64_t pageEnd, std::int64_t total);

} // namespace ConsoleTools
} // namespace Torvane
