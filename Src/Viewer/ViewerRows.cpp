// The rows of the viewer's options. The classic rows are drawn by the page
// layout (ConsoleTools.cpp); a row that needs none of this is handed to it,
// so that its bytes stay the same.

#include "ViewerRows.h"

#include <climits>
#include <cwchar>
#include <string>

#include "Columns.h"
#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"
#include "Torvane/ControlSequences.h"
#include "Viewer.h"
#include "WrappedRows.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_VIEWER_LINES(L"MSG_TORVANE_VIEWER_LINES");
const Kestrum::CMessage MSG_TORVANE_VIEWER_OF(L"MSG_TORVANE_VIEWER_OF");
const Kestrum::CMessage MSG_TORVANE_VIEWER_BYTE(L"MSG_TORVANE_VIEWER_BYTE");

constexpr wchar_t CarriageReturnCharacter = L'\r';
constexpr wchar_t AtLeast = L'\u2265';
constexpr wchar_t AtMost = L'\u2264';

// An SGR sequence as it came: its characters are ASCII (SplitSgr).
void writeSequence(const CUnicodeString& sequence)
{
    for (int i = 0; i < sequence.Length(); ++i) {
        std::fputc(static_cast<char>(sequence[i]), stdout);
    }
}

// Writes the input's SGR sequences (-R) as the characters they stand before
// are written, and puts the input's rendition back after a highlight.
class CSgrReplay {
public:
    explicit CSgrReplay(const std::vector<CSgrChange>& changes) : changes(changes) {}

    // Writes the sequences that stand before character `index`, not written
    // yet; true when there were any.
    bool CatchUp(int index)
    {
        const std::size_t before = next;
        while (next < changes.size() && changes[next].At <= index) {
            if (changes[next].Resets) {
                sinceReset = next;
            }
            writeSequence(changes[next++].Sequence);
        }
        return next != before;
    }

    // Where the next sequence stands, past the end when none is left.
    int NextAt() const { return next < changes.size() ? changes[next].At : INT_MAX; }

    // After a highlight: the default rendition, then the input's sequences
    // from its last reset on.
    void Restore()
    {
        std::fputs(ControlSequence::SelectDefaultRendition, stdout);
        for (std::size_t i = sinceReset; i < next; ++i) {
            writeSequence(changes[i].Sequence);
        }
    }

    // A wrapped line's next row, from character `index` on: the row starts in
    // the default rendition, so the input's sequences from its last reset
    // before `index` give the rendition back.
    void Resume(int index)
    {
        while (next < changes.size() && changes[next].At <= index) {
            if (changes[next].Resets) {
                sinceReset = next;
            }
            ++next;
        }
        for (std::size_t i = sinceReset; i < next; ++i) {
            writeSequence(changes[i].Sequence);
        }
    }

    // The row ends in the default rendition: no colour reaches the next.
    void Finish()
    {
        if (next > 0) {
            std::fputs(ControlSequence::SelectDefaultRendition, stdout);
        }
    }

private:
    const std::vector<CSgrChange>& changes;
    std::size_t next = 0;
    std::size_t sinceReset = 0;
};

// The characters [from, to) of `chars`, with the input's sequences among
// them; `select` (when set) is written again after each, so that a
// highlight outlasts the input's resets.
template <class TSelect>
void writeReplaying(const wchar_t* chars, int from, int to, CSgrReplay& replay, const TSelect& select)
{
    replay.CatchUp(from);
    select();
    while (from < to) {
        const int stop = replay.NextAt() < to ? replay.NextAt() : to;
        Write(CUnicodeString(chars + from, stop - from), false);
        from = stop;
        if (replay.CatchUp(from) && from < to) {
            select();
        }
    }
}

// The characters [from, to) of `chars` in one Write, in negative image when
// asked; with `replay` (-R), the input's sequences among them.
void writePiece(const wchar_t* chars, int from, int to, bool highlighted, CSgrReplay* replay = nullptr)
{
    if (to <= from) {
        return;
    }
    // A theme's match colours where it has some; else (and without colours) negative image.
    const bool themed = highlighted && ThemeTakesRole(TR_Match) && !ThemeInEffect().NoColor;
    const auto select = [themed, highlighted] {
        if (themed) {
            UseRoleColors(TR_Match, CC_Default, CC_Default);
        } else if (highlighted) {
            std::fputs(ControlSequence::SelectNegativeImage, stdout);
        }
    };
    if (replay != nullptr) {
        writeReplaying(chars, from, to, *replay, select);
        if (highlighted) {
            replay->Restore();
        }
        return;
    }
    select();
    Write(CUnicodeString(chars + from, to - from), false);
    if (themed) {
        SetConsoleColor(CC_Default, CC_Default);
    } else if (highlighted) {
        std::fputs(ControlSequence::SelectPositiveImage, stdout);
    }
}

// The characters [from, end) of `chars`, the parts that `occurrences`
// (start, length) cover in negative image.
void writeRuns(const wchar_t* chars, int from, int end, const std::vector<std::pair<int, int>>& occurrences,
    CSgrReplay* replay)
{
    int at = from;
    for (const auto& occurrence : occurrences) {
        const int start = occurrence.first;
        const int begin = start > at ? start : at;
        const int to = start + occurrence.second < end ? start + occurrence.second : end;
        if (to <= begin) {
            continue;
        }
        writePiece(chars, at, begin, false, replay);
        writePiece(chars, begin, to, true, replay);
        at = to;
    }
    writePiece(chars, at, end, false, replay);
}

// A line as a row shows it: its text, its SGR sequences (-R) and where the
// look's text or pattern occurs in it.
struct CRowText {
    CStyledLine Styled;
    CUnicodeString Shown;
    std::vector<std::pair<int, int>> Occurrences;
};

CRowText rowTextOf(const CUnicodeString& line, const CRowLook& look)
{
    CRowText text;
    if (look.RawColors) {
        text.Styled = SplitSgr(shownText(line));
        text.Shown = text.Styled.Text;
    } else {
        text.Shown = shownText(line);
    }
    if (look.Pattern != nullptr) {
        text.Occurrences = look.Pattern->Spans(text.Shown);
    } else {
        for (const int start : occurrencesIn(text.Shown, look.Highlighted)) {
            text.Occurrences.emplace_back(start, look.Highlighted.Length());
        }
    }
    return text;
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
    // The full length is an upper bound; ReleaseBuffer then sets the length really filled, 2 for
    // "ab\r".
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

CUnicodeString searchedText(const CUnicodeString& line, bool rawColors)
{
    return rawColors ? SplitSgr(shownText(line)).Text : shownText(line);
}

std::vector<int> occurrencesIn(const CUnicodeString& shown, const CUnicodeString& text)
{
    std::vector<int> starts;
    const int textLength = text.Length();
    const int length = shown.Length();
    // A match of length 0 would not move `at` on, so the loop below could not be relied on to end.
    if (textLength == 0) {
        return starts;
    }
    const wchar_t* chars = shown.Ptr();
    const wchar_t* wanted = text.Ptr();
    // Compared by length, not as NUL-terminated strings: a line may hold a NUL.
    for (int at = 0; at + textLength <= length;) {
        // Searches just the places where the whole text still fits: for "bc" in "abcabc" that is 5
        // places from index 0, then, after the match at 1, 2 places from index 3.
        const wchar_t* first =
            std::wmemchr(chars + at, wanted[0], static_cast<std::size_t>(length - textLength - at + 1));
        if (first == nullptr) {
            break;
        }
        at = static_cast<int>(first - chars);
        if (std::wmemcmp(first, wanted, static_cast<std::size_t>(textLength)) == 0) {
            starts.push_back(at);
            // Going on behind the match keeps occurrences apart: "aa" in "aaa" is found once, at
            // 0.
            at += textLength;
        } else {
            ++at;
        }
    }
    return starts;
}

// Carriage returns go first, so "bc" is found in "ab\rcd", as it appears on the screen.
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
        // A line of exactly `columns` columns does not reach past them; the first character beyond
        // them ends the scan.
        if (taken > columns) {
            return true;
        }
    }
    return false;
}

// Adds up the widths of the characters before `index`, which counts in the text without carriage
// returns, as occurrencesIn does. An index past the end gives the width of the whole text.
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
    const CRowText text = rowTextOf(line, look);
    CSgrReplay replayer(text.Styled.Changes);
    CSgrReplay* const replay = look.RawColors ? &replayer : nullptr;
    if (look.FirstColumn <= 0 && text.Occurrences.empty() && !look.RawColors) {
        MoveConsoleCursor(row, look.LeftColumn);
        Write(cutLineScrolling(line, width), false);
        return;
    }
    MoveConsoleCursor(row, look.LeftColumn);
    if (width <= 0) {
        return;
    }
    const wchar_t* chars = text.Shown.Ptr();
    const int length = text.Shown.Length();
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
    writeRuns(chars, first, first + fit.KeptEnd, text.Occurrences, replay);
    if (replay != nullptr) {
        replay->Finish();
    }
    if (fit.EllipsisLength > 0) {
        Write(CUnicodeString(L'.', fit.EllipsisLength), false);
    }
    if (fit.FillColumns > 0) {
        Write(CUnicodeString(L' ', fit.FillColumns), false);
    }
}

int writeWrappedRows(int screenRow, const CUnicodeString& line, const CRowLook& look, int width,
    std::int64_t fromRow, int rowCount)
{
    if (width <= 0 || rowCount <= 0) {
        return 0;
    }
    const CRowText text = rowTextOf(line, look);
    std::vector<CWrappedRow> rows;
    wrapRows(text.Shown, width, rows);
    CSgrReplay replayer(text.Styled.Changes);
    CSgrReplay* const replay = look.RawColors ? &replayer : nullptr;
    const bool plain = text.Occurrences.empty() && replay == nullptr;
    const wchar_t* chars = text.Shown.Ptr();
    int written = 0;
    for (std::int64_t index = fromRow < 0 ? 0 : fromRow;
         index < static_cast<std::int64_t>(rows.size()) && written < rowCount; ++index, ++written) {
        const CWrappedRow& row = rows[static_cast<std::size_t>(index)];
        MoveConsoleCursor(screenRow + written, look.LeftColumn);
        if (row.Columns > width) {
            // A character wider than the whole row (one column left beside
            // the line numbers): a blank row rather than a row that wraps.
            Write(CUnicodeString(L' ', width), false);
            continue;
        }
        const int fill = width - row.Columns;
        if (plain) {
            // The row and its fill in one piece, as a cut row is written.
            CUnicodeString piece;
            wchar_t* out = piece.GetBufferSetLength(row.End - row.Start + fill);
            std::wmemcpy(out, chars + row.Start, static_cast<std::size_t>(row.End - row.Start));
            std::wmemset(out + (row.End - row.Start), L' ', static_cast<std::size_t>(fill));
            piece.ReleaseBuffer(row.End - row.Start + fill);
            Write(piece, false);
            continue;
        }
        if (replay != nullptr) {
            replay->Resume(row.Start);
        }
        writeRuns(chars, row.Start, row.End, text.Occurrences, replay);
        if (replay != nullptr) {
            replay->Finish();
        }
        if (fill > 0) {
            Write(CUnicodeString(L' ', fill), false);
        }
    }
    return written;
}

CUnicodeString positionText(std::int64_t firstLine, std::int64_t rowsShown, std::int64_t total, bool exact)
{
    // The index after the last line shown, which is also that line's number counted from 1.
    const std::int64_t last = firstLine + rowsShown;
    // Rounds down, so 299 of 300 lines read 99%. An empty text counts as shown in full, which also
    // avoids dividing by zero.
    const std::int64_t percent = total <= 0 ? 100 : last * 100 / total;
    std::wstring text = std::wstring(MSG_TORVANE_VIEWER_LINES.UnicodeStr().Ptr()) + L' ';
    if (rowsShown > 0) {
        text += std::to_wstring(firstLine + 1) + L'-' + std::to_wstring(last);
    } else {
        text += L'0';
    }
    text += L' ' + std::wstring(MSG_TORVANE_VIEWER_OF.UnicodeStr().Ptr()) + L' ';
    // An inexact total is a lower bound; as it grows the share shrinks, hence the opposite signs
    // before the two numbers.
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
