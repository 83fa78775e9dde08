// The console toolkit: text output and line input, the menu and the
// scrolled-text viewer.
//
// Output goes through printf to the buffered standard output stream and is
// never flushed here: the standard streams flush it when input is requested,
// so whatever was drawn is on the screen before a key or a line is awaited.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "ConsoleToolsInternal.h"
#include "InternalErrorSites.h"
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
    int sent = 0;
    int addedReturns = 0;
    for (; sent < textLength && chars[sent] != 0; ++sent) {
        if (chars[sent] == LineFeed && (sent == 0 || chars[sent - 1] != CarriageReturn)) {
            ++addedReturns;
        }
    }
    const bool appendLineEnd = addNewLine && sent == textLength;
    if (addedReturns == 0 && sent == textLength && !appendLineEnd) {
        return text;  // nothing to change: share the caller's body
    }
    CUnicodeString output;
    wchar_t* out = output.GetBufferSetLength(sent + addedReturns + (appendLineEnd ? 2 : 0));
    for (int i = 0; i < sent; ++i) {
        if (chars[i] == LineFeed && (i == 0 || chars[i - 1] != CarriageReturn)) {
            *out++ = CarriageReturn;
        }
        *out++ = chars[i];
    }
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
    std::printf("%s", encoded.Ptr());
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
