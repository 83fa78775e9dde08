// The console toolkit: text output and line input, the menu and the
// scrolled-text viewer.
//
// Output goes to the buffered standard output stream (with fputs: printf's
// format machinery would cost more than the text) and is never flushed here:
// the standard streams flush it when input is requested, so whatever was
// drawn is on the screen before a key or a line is awaited.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "ConsoleToolsInternal.h"
#include "InternalErrorSites.h"
#include "MenuRows.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/Message.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CString;

namespace {

void reportInternalError(int line)
{
    Kestrum::GenerateInternalError(0, L"", L"", InternalErrorSite::ToolkitPath, line, 0);
}

// ---- Text output ----------------------------------------------------------

constexpr wchar_t CarriageReturn = L'\r';
constexpr wchar_t LineFeed = L'\n';

// The text as Write sends it: up to its first NUL, a carriage return before
// every line feed that does not follow one, and CR LF at the end when asked.
// The appended CR LF lies behind a NUL of the text and is then not sent either.
CUnicodeString withTerminalLineEnds(const CUnicodeString& text, bool addNewLine)
{
    const wchar_t* chars = text.Ptr();
    const int textLength = text.Length();
    const wchar_t* nul = std::wmemchr(chars, L'\0', static_cast<std::size_t>(textLength));
    const int sent = nul != nullptr ? static_cast<int>(nul - chars) : textLength;
    const bool appendLineEnd = addNewLine && sent == textLength;

    auto needsReturn = [chars](const wchar_t* lineFeed) {
        return lineFeed == chars || lineFeed[-1] != CarriageReturn;
    };
    const wchar_t* const end = chars + sent;
    int addedReturns = 0;
    for (const wchar_t* lf = std::wmemchr(chars, LineFeed, sent); lf != nullptr;
         lf = std::wmemchr(lf + 1, LineFeed, static_cast<std::size_t>(end - lf - 1))) {
        addedReturns += needsReturn(lf) ? 1 : 0;
    }
    if (addedReturns == 0 && sent == textLength && !appendLineEnd) {
        return text;  // nothing to change: share the caller's body
    }

    CUnicodeString output;
    wchar_t* out = output.GetBufferSetLength(sent + addedReturns + (appendLineEnd ? 2 : 0));
    const wchar_t* copied = chars;
    for (const wchar_t* lf = std::wmemchr(chars, LineFeed, sent); lf != nullptr;
         lf = std::wmemchr(lf + 1, LineFeed, static_cast<std::size_t>(end - lf - 1))) {
        if (needsReturn(lf)) {
            out = std::wmemcpy(out, copied, static_cast<std::size_t>(lf - copied)) + (lf - copied);
            *out++ = CarriageReturn;
            copied = lf;
        }
    }
    out = std::wmemcpy(out, copied, static_cast<std::size_t>(end - copied)) + (end - copied);
    if (appendLineEnd) {
        *out++ = CarriageReturn;
        *out++ = LineFeed;
    }
    return output;
}

} // namespace

void Write(const CUnicodeString& text, bool addNewLine)
{
    const CString encoded(withTerminalLineEnds(text, addNewLine), Kestrum::CP_UTF8);
    std::fputs(encoded.Ptr(), stdout);
}

// ---- Line input -----------------------------------------------------------

CUnicodeString ReadString(int maxLength)
{
    if (maxLength < 2) {
        return CUnicodeString();  // a buffer with room for the NUL alone takes no byte
    }
    CString line;
    char* buffer = line.GetBufferSetLength(maxLength);
    if (std::fgets(buffer, maxLength, stdin) == nullptr) {
        // Nothing was read: the buffer holds no byte of input, so none is returned.
        line.ReleaseBuffer(0);
        reportInternalError(InternalErrorSite::ReadStringNothingRead);
        return CUnicodeString();
    }
    int length = 0;
    while (length < maxLength && buffer[length] != 0) {
        ++length;
    }
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) {
        --length;
    }
    line.ReleaseBuffer(length);
    return line.CreateUnicodeString(Kestrum::CP_OEMCP);
}

// ---- Menu -----------------------------------------------------------------

namespace {

bool isActive(const CMenuItem& entry)
{
    return !entry.Key.IsEmpty();
}

// Removes carriage returns from both ends; those inside and line feeds stay.
void trimLF(CUnicodeString& text)
{
    int first = 0;
    int end = text.Length();
    while (first < end && text[first] == CarriageReturn) {
        ++first;
    }
    while (end > first && text[end - 1] == CarriageReturn) {
        --end;
    }
    if (first > 0 || end < text.Length()) {
        text = text.Mid(first, end - first);
    }
}

// Writes one entry line at (row, column), exactly `width` characters: the text,
// highlighted when selected, then spaces in the default colours. A text longer
// than the width is cut to end in "...".
void writeCleanedLine(int row, int column, const CUnicodeString& text, int width, bool selected)
{
    MoveConsoleCursor(row, column);
    if (selected) {
        SetConsoleColor(CC_Black, CC_White);
    } else {
        SetConsoleColor(CC_Default, CC_Default);
    }
    CUnicodeString shown = text;
    if (text.Length() > width) {
        if (width < 4) {
            reportInternalError(InternalErrorSite::CutBelowMinimumWidth);
        }
        shown = text.Mid(0, width - 3);
        shown += L"...";
        // Below a width of 4 even the ellipsis is cut, so nothing passes the width.
        shown = shown.Mid(0, width);
    }
    Write(shown, false);
    SetConsoleColor(CC_Default, CC_Default);
    if (shown.Length() < width) {
        Write(CUnicodeString(L' ', width - shown.Length()), false);
    }
}

// The lines of an entry's text wrapped to a width, one at a time, so that a
// frame touches only the lines it draws. Wrapping inserts a line feed whenever
// `width` characters have followed the last line feed (carriage returns count
// like any character), so a line of exactly `width` characters is followed by
// an empty one. Each line is a part of the text: wrapping only splits it.
class CWrappedLines {
public:
    CWrappedLines(const CUnicodeString& wrapped, int lineWidth) : text(wrapped), width(lineWidth) {}

    // The next line, and whether a line feed (of the text or of the wrapping)
    // ended it; false for the last line, after which there is none.
    CUnicodeString Next(bool& endedByLineFeed)
    {
        const wchar_t* chars = text.Ptr();
        const int start = position;
        int sinceLineFeed = 0;
        for (;;) {
            if (breakPending) {
                breakPending = false;
                endedByLineFeed = true;
                return text.Mid(start, position - start);
            }
            if (position == text.Length()) {
                endedByLineFeed = false;
                return text.Mid(start, position - start);
            }
            const wchar_t character = chars[position++];
            // Every line starts right after a line feed, so the count starts at 0.
            sinceLineFeed = character == LineFeed ? 0 : sinceLineFeed + 1;
            breakPending = sinceLineFeed >= width;
            if (character == LineFeed) {
                endedByLineFeed = true;
                return text.Mid(start, position - 1 - start);
            }
        }
    }

private:
    const CUnicodeString& text;
    const int width;
    int position = 0;
    bool breakPending = false;  // the wrapping's line feed comes next
};

// Draws the lines of one entry, wrapped to `width`, from the row below `base`,
// at most `room` of them (room >= 1), and returns how far the next entry's
// base moves down.
int printMenuEntry(const CUnicodeString& text, int base, int room, int width, bool selected)
{
    CWrappedLines lines(text, width);
    int lineNumber = 1;
    for (;;) {
        bool endedByLineFeed = false;
        CUnicodeString line = lines.Next(endedByLineFeed);
        // A text that wrapping leaves in one piece is drawn as it is; once it
        // is split, every line loses the carriage returns at its ends.
        if (lineNumber > 1 || endedByLineFeed) {
            trimLF(line);
        }
        writeCleanedLine(base + lineNumber, 2, line, width, selected);
        if (!endedByLineFeed) {
            return lineNumber;
        }
        ++lineNumber;
        if (lineNumber > room) {
            return lineNumber;  // the rest of the entry does not fit
        }
    }
}

// The selection after `character`, by the menu's key table. Cursor and paging
// keys arrive as escape sequences one character at a time; only the character
// that tells them apart acts, the others change nothing.
int selectionAfterKey(CArray<CMenuItem>& entries, int selection, int character)
{
    constexpr int PageSteps = 15;
    switch (character) {
    case 'A':  // Up
        return findPreviousActiveIndex(entries, selection);
    case 'B':  // Down
        return findNextActiveIndex(entries, selection);
    case '1':  // Home
        return findNextActiveIndex(entries, entries.Size() - 1);
    case '4':  // End
        return findPreviousActiveIndex(entries, 0);
    case '5':  // Page Up: single steps, so it wraps past the first entry
        for (int step = 0; step < PageSteps; ++step) {
            selection = findPreviousActiveIndex(entries, selection);
        }
        return selection;
    case '6':  // Page Down
        for (int step = 0; step < PageSteps; ++step) {
            selection = findNextActiveIndex(entries, selection);
        }
        return selection;
    default:
        return selection;
    }
}

} // namespace

int calculateFirstActiveIndex(const CArray<CMenuItem>& entries, const CUnicodeString& defaultKey)
{
    int result = -1;
    for (int i = 0; i < entries.Size(); ++i) {
        if (!isActive(entries[i])) {
            continue;
        }
        if (result == -1 || entries[i].Key == defaultKey) {
            result = i;
        }
    }
    if (result == -1) {
        reportInternalError(InternalErrorSite::NoActiveMenuEntry);
    }
    return result;
}

namespace {

// Looks at every other entry once, stepping by `direction` (+1 or -1) round the
// ends of the array, and gives the start back when none of them is active. So
// it ends even for a menu without an active entry, and a start outside the
// array reads nothing.
int nearestActiveIndex(const CArray<CMenuItem>& entries, int start, int direction)
{
    const int count = entries.Size();
    if (start < 0 || start >= count) {
        return start;
    }
    for (int step = 1; step < count; ++step) {
        const int i = ((start + direction * step) % count + count) % count;
        if (isActive(entries[i])) {
            return i;
        }
    }
    return start;
}

} // namespace

int findNextActiveIndex(CArray<CMenuItem>& entries, int start)
{
    return nearestActiveIndex(entries, start, +1);
}

int findPreviousActiveIndex(CArray<CMenuItem>& entries, int start)
{
    return nearestActiveIndex(entries, start, -1);
}

int countSubstrings(const CUnicodeString& text, const CUnicodeString& pattern)
{
    int count = 0;
    for (int at = text.Find(pattern.Ptr()); at >= 0; at = text.Find(pattern.Ptr(), at + 1)) {
        ++count;
    }
    return count;
}

int incrementFirstIndexToShowActive(int firstIndex, int selection, int height, const CMenuRows& rows)
{
    const int fitting = rows.FirstIndexFitting(selection, height);
    const int first = firstIndex > fitting ? firstIndex : fitting;
    // An entry taller than the window starts it and shows what fits of it.
    return first < selection ? first : selection;
}

int recalculateFirstIndex(const CMenuRows& rows, int firstIndex, int selection, int height)
{
    if (rows.TotalRows() <= height || rows.EntryCount() == 0) {
        return 0;
    }
    // Out of the array, the selection shows no entry; the window stays inside.
    if (selection < 0) {
        selection = 0;
    } else if (selection >= rows.EntryCount()) {
        selection = rows.EntryCount() - 1;
    }
    if (firstIndex >= selection) {
        return selection;
    }
    return incrementFirstIndexToShowActive(firstIndex, selection, height, rows);
}

int recalculateFirstIndex(const CArray<CMenuItem>& entries, int firstIndex, int selection, int height, int width)
{
    CMenuRows rows(entries);
    rows.Measure(width);
    return recalculateFirstIndex(rows, firstIndex, selection, height);
}

void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex,
    CMenuRows& rows)
{
    // The size is read once: the whole frame, its window and every entry's
    // wrapping, is drawn for one console size.
    const CPoint size = GetConsoleSize();
    const int height = size.y - 3;
    const int width = size.x - 3;
    rows.Measure(width);
    const int first = recalculateFirstIndex(rows, firstIndex, selection, height);

    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(1, 4);
    Write(caption, false);

    int base = 2;  // the row above the next entry's first line
    for (int index = first; index < entries.Size() && base - 2 < height; ++index) {
        base += printMenuEntry(entries[index].Text, base, height - (base - 2), width, index == selection);
    }
    MoveConsoleCursor(0, 0);
}

void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex)
{
    CMenuRows rows(entries);
    printMenuText(caption, entries, selection, firstIndex, rows);
}

CUnicodeString ShowMenu(const CUnicodeString& caption, CArray<CMenuItem>& entries, const CUnicodeString& defaultKey)
{
    if (entries.IsEmpty()) {
        reportInternalError(InternalErrorSite::EmptyMenu);
    }
    int selection = calculateFirstActiveIndex(entries, defaultKey);
    if (selection < 0) {
        return CUnicodeString();  // the report returned: there is nothing to choose
    }
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();

    CMenuRows rows(entries);  // the entries do not change during the call
    bool chosen = false;
    for (;;) {
        printMenuText(caption, entries, selection, 0, rows);
        const int character = GetChar();
        if (character == EOF) {
            break;  // no key can come any more: nothing is chosen
        }
        if (character == '\n') {
            chosen = true;
            break;
        }
        selection = selectionAfterKey(entries, selection, character);
    }

    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
    return chosen ? entries[selection].Key : CUnicodeString();
}

// ---- Scrolled-text viewer -------------------------------------------------

CLineSource::~CLineSource() = default;

namespace {

// The footer row's text, fetched anew for every page so that a host's
// replacement shows at once.
const Kestrum::CMessage MSG_TORVANE_SCROLLING_TEXT_FOOTER(L"MSG_TORVANE_SCROLLING_TEXT_FOOTER");

// Rows a page takes besides the text: the caption, the blank row under it and the footer.
constexpr int RowsBesidesText = 3;
constexpr int CaptionRow = 0;
constexpr int BlankRow = 1;
constexpr int FirstTextRow = 2;

constexpr wchar_t Space = L' ';
constexpr wchar_t FullStop = L'.';
constexpr int EllipsisLength = 3;

int clampToInt(long long value)
{
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// One row: the cursor to its start, then the text fitted to the width in one
// Write. The rows around the text end in a carriage return; a text row does not.
void writeFittedRow(int row, const CUnicodeString& text, int width, bool endWithReturn)
{
    MoveConsoleCursor(row, 0);
    CUnicodeString fitted = cutLineScrolling(text, width);
    if (endWithReturn) {
        fitted += CarriageReturn;
    }
    Write(fitted, false);
}

} // namespace

void splitString(const CUnicodeString& text, wchar_t separator, CArray<CUnicodeString>& pieces)
{
    const CUnicodeString source(text);  // the text may be one of the pieces about to go
    pieces.DeleteAt(0, pieces.Size());
    const int length = source.Length();
    if (length == 0) {
        return;
    }
    // One pass, the array growing as it goes: counting the pieces first would
    // cost a second pass over the whole text, dearer than the moves of the
    // array's growth, whose old and new storage together stay within 20 bytes a line.
    const wchar_t* chars = source.Ptr();
    int position = 0;
    while (position < length) {
        const wchar_t* found = std::wmemchr(chars + position, separator, static_cast<std::size_t>(length - position));
        const int pieceEnd = found != nullptr ? static_cast<int>(found - chars) : length;
        pieces.Add(source.Mid(position, pieceEnd - position));
        position = pieceEnd + 1;
    }
}

CUnicodeString cutLineScrolling(const CUnicodeString& line, int width)
{
    if (width <= 0) {
        return CUnicodeString();
    }
    // Only the first width + 1 characters other than carriage returns matter:
    // they tell whether the line is longer than the width.
    CUnicodeString fitted;
    wchar_t* out = fitted.GetBufferSetLength(width);
    const wchar_t* chars = line.Ptr();
    const int length = line.Length();
    int kept = 0;
    bool tooLong = false;
    for (int i = 0; i < length; ++i) {
        if (chars[i] == CarriageReturn) {
            continue;
        }
        if (kept == width) {
            tooLong = true;
            break;
        }
        out[kept++] = chars[i];
    }
    if (tooLong) {
        // Below a width of 3 the ellipsis itself is cut to the width.
        for (int i = std::max(0, width - EllipsisLength); i < width; ++i) {
            out[i] = FullStop;
        }
    } else {
        std::fill(out + kept, out + width, Space);
    }
    fitted.ReleaseBuffer(width);
    return fitted;
}

void printText(const CUnicodeString& caption, const CLineSource& lines, int firstLine, int pageHeight,
    const CPoint& consoleSize)
{
    const int width = consoleSize.x;
    writeFittedRow(CaptionRow, CUnicodeString(L"    ") + caption, width, true);
    writeFittedRow(BlankRow, CUnicodeString(), width, true);
    const int lineCount = lines.LineCount();
    // A negative first line is not the viewer's; its rows before the text stay unwritten.
    for (long long i = std::max(firstLine, 0); i < lineCount && i < static_cast<long long>(firstLine) + pageHeight;
         ++i) {
        writeFittedRow(FirstTextRow + static_cast<int>(i - firstLine), lines.Line(static_cast<int>(i)), width, false);
    }
    writeFittedRow(consoleSize.y - 1, MSG_TORVANE_SCROLLING_TEXT_FOOTER.UnicodeStr(), width, true);
    MoveConsoleCursor(0, 0);
}

void printText(const CUnicodeString& caption, const CArray<CUnicodeString>& lines, int firstLine, int pageHeight,
    const CPoint& consoleSize)
{
    printText(caption, CArrayLineSource(lines), firstLine, pageHeight, consoleSize);
}

int getCorrectedFirstLine(int firstLine, int pageHeight, int lineCount)
{
    const long long first = firstLine < 0 ? 0 : firstLine;
    if (lineCount - first >= pageHeight) {
        return static_cast<int>(first);
    }
    const long long lastPageStart = static_cast<long long>(lineCount) - pageHeight;
    return lastPageStart < 0 ? 0 : clampToInt(lastPageStart);
}

bool getAndProcessPressedKey(int& firstLine, int pageHeight, int lineCount)
{
    // A page step keeps one line of the old page in view.
    const long long pageStep = static_cast<long long>(pageHeight) - 1;
    for (;;) {
        // Cursor and paging keys arrive as escape sequences, one byte per read;
        // the byte that tells them apart acts, ESC, "[" and "~" are ignored.
        switch (GetChar()) {
        case 'A':  // Up
            firstLine = clampToInt(firstLine - 1LL);
            return true;
        case 'B':  // Down
            firstLine = clampToInt(firstLine + 1LL);
            return true;
        case '1':  // Home
            firstLine = 0;
            return true;
        case '4':  // End
            firstLine = lineCount;
            return true;
        case '5':  // Page Up
            firstLine = clampToInt(firstLine - pageStep);
            return true;
        case '6':  // Page Down
        case ' ':
            firstLine = clampToInt(firstLine + pageStep);
            return true;
        case 'q':
        case EOF:  // no key can come any more: leave as after "q" rather than wait forever
            MoveConsoleCursor(0, 0);
            ClearScreen();
            return false;
        default:  // not a key of the viewer: nothing is drawn
            break;
        }
    }
}

void showScrolledLines(const CUnicodeString& caption, const CLineSource& lines)
{
    const int lineCount = lines.LineCount();
    ClearScreen();
    int firstLine = 0;
    int pageHeight = 0;
    do {
        // Read for every page, so that a resized terminal shows at the next key.
        const CPoint consoleSize = GetConsoleSize();
        pageHeight = consoleSize.y - RowsBesidesText;
        firstLine = getCorrectedFirstLine(firstLine, pageHeight, lineCount);
        printText(caption, lines, firstLine, pageHeight, consoleSize);
    } while (getAndProcessPressedKey(firstLine, pageHeight, lineCount));
}

void ShowScrolledText(const CUnicodeString& caption, const CUnicodeString& text)
{
    CArray<CUnicodeString> lines;
    splitString(text, LineFeed, lines);
    showScrolledLines(caption, CArrayLineSource(lines));
}

} // namespace ConsoleTools
} // namespace Torvane
