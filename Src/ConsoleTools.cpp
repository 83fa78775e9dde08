// The console toolkit: text output and line input, the menu and the
// scrolled-text viewer. One section per concern, each with its private
// helpers at its top:
//   Text output      Write
//   Line input       ReadString
//   Menu selection   the first selection, single steps, the key loop (ShowMenu)
//   Menu drawing     the window and one frame (printMenuText)
//   Page layout      splitting, fitting a row, one page (printText)
//   Viewer           the line source's defaults, the first line's correction
//                    and the classic key step; the loop is Src/Viewer's
//
// Output goes to the buffered standard output stream (with fputs: printf's
// format machinery would cost more than the text). GetChar, ReadString and
// the wait for a key of the menu and the viewer flush it before they read,
// whatever the stream's buffering, so whatever was drawn is on the screen
// before a key or a line is awaited.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "Columns.h"
#include "EntryKeys.h"
#include "FullScreenInput.h"
#include "InterruptedReads.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/Message.h"
#include "Kestrum/String.h"
#include "Menu.h"
#include "MenuRows.h"
#include "TextIo.h"
#include "Torvane/KeyBytes.h"
#include "Torvane/Theme.h"
#include "Viewer.h"
#include "ViewerCommands.h"

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CString;

void reportToolkitInternalError(int line)
{
    Kestrum::GenerateInternalError(0, L"", L"", InternalErrorSite::ToolkitPath, line, 0);
}

namespace {

// What the menu's lines and the viewer's rows are filled and cut with.
constexpr wchar_t Space = L' ';
constexpr wchar_t FullStop = L'.';

} // namespace

// ==== Text output ============================================================

namespace {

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

namespace {

// A terminal stacks every zero-width character it is sent onto the cell
// before it, however many come: a run of them beyond this many is left out,
// so that no text makes a cell cost more than a few dozen bytes (one letter
// with a million combining marks took 2 MB on every frame).
constexpr int MaxZeroWidthPerCell = 8;

// Characters below this one all take a column: the scan skips the table there.
constexpr wchar_t FirstZeroWidthCandidate = 0x300;  // U+0300, the first combining mark

bool isZeroWidth(wchar_t character)
{
    return character >= FirstZeroWidthCandidate && CharacterWidth(character) == 0;
}

CUnicodeString withBoundedZeroWidthRuns(const CUnicodeString& text)
{
    const wchar_t* chars = text.Ptr();
    const int length = text.Length();
    int run = 0;
    int firstDropped = -1;
    for (int i = 0; i < length && firstDropped < 0; ++i) {
        run = isZeroWidth(chars[i]) ? run + 1 : 0;
        if (run > MaxZeroWidthPerCell) {
            firstDropped = i;
        }
    }
    if (firstDropped < 0) {
        return text;  // the usual case: share the caller's body
    }
    CUnicodeString kept = text.Mid(0, firstDropped);
    for (int i = firstDropped; i < length; ++i) {
        run = isZeroWidth(chars[i]) ? run + 1 : 0;
        if (run <= MaxZeroWidthPerCell) {
            kept += chars[i];
        }
    }
    return kept;
}

} // namespace

void Write(const CUnicodeString& text, bool addNewLine)
{
    const CString encoded(withTerminalLineEnds(withBoundedZeroWidthRuns(text), addNewLine), Kestrum::CP_UTF8);
    std::fputs(encoded.Ptr(), stdout);
}

// ==== Line input =============================================================

namespace {

// Takes bytes of standard input into `buffer` as fgets would, at most `room`
// of them and through the first line feed, but byte by byte, so that a read a
// signal interrupts loses none of those already taken (fgets drops them) and
// is tried again. Returns how many were taken: 0 only when the input ended or
// failed before the first byte. What the line holds beyond `room` stays in
// the stream.
int takeLineBytes(char* buffer, int room)
{
    int taken = 0;
    while (taken < room) {
        const int byte = getcRetryingInterrupted(stdin, [] {});
        if (byte == EOF) {
            break;
        }
        buffer[taken++] = static_cast<char>(byte);
        if (byte == '\n') {
            break;
        }
    }
    return taken;
}

} // namespace

CUnicodeString ReadString(int maxLength)
{
    if (maxLength < 2) {
        return CUnicodeString();  // a buffer with room for the NUL alone takes no byte
    }
    CString line;
    char* buffer = line.GetBufferSetLength(maxLength);
    std::fflush(stdout);  // the prompt is on the screen whatever the stream's buffering
    const int taken = takeLineBytes(buffer, maxLength - 1);
    if (taken == 0) {
        // Nothing was read: the buffer holds no byte of input, so none is returned.
        line.ReleaseBuffer(0);
        reportToolkitInternalError(InternalErrorSite::ReadStringNothingRead);
        return CUnicodeString();
    }
    int length = 0;
    while (length < taken && buffer[length] != 0) {
        ++length;
    }
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) {
        --length;
    }
    line.ReleaseBuffer(length);
    return line.CreateUnicodeString(Kestrum::CP_OEMCP);
}

// ==== Menu selection =========================================================

namespace {

// Looks at every other entry once, stepping by `direction` (+1 or -1) round the
// ends of the array, and gives the start back when none of them is active. So
// it ends even for a menu without an active entry, and a start outside the
// array reads nothing.
int nearestActiveIndex(const CMenuEntries& entries, int start, int direction)
{
    const int count = entries.Count();
    if (start < 0 || start >= count) {
        return start;
    }
    for (int step = 1; step < count; ++step) {
        const int i = ((start + direction * step) % count + count) % count;
        if (entries.IsActive(i)) {
            return i;
        }
    }
    return start;
}

// The menu clears the screen in the default colours, so that no colour of the
// terminal's fills it.
void clearInDefaultColors()
{
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
}

// The selection after `character`, by the menu's key table. Cursor and paging
// keys arrive as escape sequences one character at a time; only the character
// that tells them apart acts, the others change nothing.
int selectionAfterKey(CArray<CMenuItem>& entries, int selection, int character)
{
    switch (character) {
    case KeyByte::Up:
        return findPreviousActiveIndex(entries, selection);
    case KeyByte::Down:
        return findNextActiveIndex(entries, selection);
    case KeyByte::Home:
    case KeyByte::XtermHome:
        return findNextActiveIndex(entries, entries.Size() - 1);
    case KeyByte::End:
    case KeyByte::XtermEnd:
        return findPreviousActiveIndex(entries, 0);
    case KeyByte::PageUp:  // single steps, so it wraps past the first entry
        for (int step = 0; step < MenuLayout::PageSteps; ++step) {
            selection = findPreviousActiveIndex(entries, selection);
        }
        return selection;
    case KeyByte::PageDown:
        for (int step = 0; step < MenuLayout::PageSteps; ++step) {
            selection = findNextActiveIndex(entries, selection);
        }
        return selection;
    default:
        return selection;
    }
}

} // namespace

namespace {

// The default key's entry if it is active, else the first active entry. One
// rule for entries read through the interface and for an array, whose keys
// are compared where they are: copying each key out costs more than the
// comparison.
template <typename TIsActive, typename TKeyIs>
int firstActiveIndex(int count, TIsActive isActive, TKeyIs keyIs, const CUnicodeString& defaultKey)
{
    int result = -1;
    const bool anyKey = defaultKey.IsEmpty();  // no key to look for: the first active entry, no key read
    for (int i = 0; i < count; ++i) {
        if (!isActive(i)) {
            continue;
        }
        if (result == -1) {
            result = i;
            if (anyKey) {
                break;
            }
        } else if (keyIs(i)) {
            result = i;
        }
    }
    if (result == -1) {
        reportToolkitInternalError(InternalErrorSite::NoActiveMenuEntry);
    }
    return result;
}

} // namespace

int calculateFirstActiveIndex(const CMenuEntries& entries, const CUnicodeString& defaultKey)
{
    return firstActiveIndex(
        entries.Count(), [&](int i) { return entries.IsActive(i); },
        [&](int i) { return entryKeyIs(entries, i, defaultKey); }, defaultKey);
}

int calculateFirstActiveIndex(const CArray<CMenuItem>& entries, const CUnicodeString& defaultKey)
{
    return firstActiveIndex(
        entries.Size(), [&](int i) { return entries[i].IsActive(); },
        [&](int i) { return entries[i].Key == defaultKey; }, defaultKey);
}

bool HasActiveEntry(const CArray<CMenuItem>& entries)
{
    return HasActiveEntry(CMenuItemEntries(entries));
}

int findNextActiveIndex(const CMenuEntries& entries, int start)
{
    return nearestActiveIndex(entries, start, +1);
}

int findPreviousActiveIndex(const CMenuEntries& entries, int start)
{
    return nearestActiveIndex(entries, start, -1);
}

int findNextActiveIndex(const CArray<CMenuItem>& entries, int start)
{
    return findNextActiveIndex(CMenuItemEntries(entries), start);
}

int findPreviousActiveIndex(const CArray<CMenuItem>& entries, int start)
{
    return findPreviousActiveIndex(CMenuItemEntries(entries), start);
}

CUnicodeString ShowMenu(const CUnicodeString& caption, CArray<CMenuItem>& entries, const CUnicodeString& defaultKey)
{
    if (entries.IsEmpty()) {
        reportToolkitInternalError(InternalErrorSite::EmptyMenu);
    }
    int selection = calculateFirstActiveIndex(entries, defaultKey);
    if (selection < 0) {
        return CUnicodeString();  // the report returned: there is nothing to choose
    }
    clearInDefaultColors();

    CMenuRows rows(entries);  // the entries do not change during the call
    CFullScreenInput input;
    bool chosen = false;
    for (;;) {
        const CPoint size = GetConsoleSize();
        if (input.FrameNeedsClearing(size)) {
            clearInDefaultColors();
        }
        printMenuText(caption, entries, selection, 0, rows, size);
        const int character = input.NextKey();
        if (character == FrameKey::TerminalChanged) {
            continue;  // the same frame again, for the terminal as it is now
        }
        if (character == EOF) {
            break;  // no key can come any more: nothing is chosen
        }
        if (character == KeyByte::Enter || character == KeyByte::EnterUntranslated) {
            chosen = true;
            break;
        }
        selection = selectionAfterKey(entries, selection, character);
    }

    clearInDefaultColors();
    return chosen ? entries[selection].Key : CUnicodeString();
}

// ==== Menu drawing ===========================================================

namespace {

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

// Writes one entry line at (row, column), `width` columns wide: the text,
// highlighted when selected, then spaces in the default colours. A text wider
// than the width is cut to end in "..." (fitToColumns), and its fill is one
// space longer when the cut stops before a wide character.
void writeCleanedLine(int row, int column, const CUnicodeString& text, int width, bool selected)
{
    MoveConsoleCursor(row, column);
    if (selected) {
        UseRoleColors(TR_Selection, CC_Black, CC_White);
    } else {
        SetConsoleColor(CC_Default, CC_Default);
    }
    const CColumnFit fit = fitToColumns(text.Ptr(), text.Length(), width, false);
    CUnicodeString shown = text;
    if (fit.Cut) {
        if (width < 4) {
            reportToolkitInternalError(InternalErrorSite::CutBelowMinimumWidth);
        }
        // Below a width of 4 nothing comes before the ellipsis, and below 3 the
        // ellipsis itself is cut: nothing passes the width.
        shown = text.Mid(0, fit.KeptEnd);
        shown += CUnicodeString(FullStop, fit.EllipsisLength);
    }
    Write(shown, false);
    SetConsoleColor(CC_Default, CC_Default);
    if (fit.FillColumns > 0) {
        Write(CUnicodeString(Space, fit.FillColumns), false);
    }
}

// Draws the rows of one entry from the row below `base`, at most `room` of
// them (room >= 1), and returns how far the next entry's base moves down.
int printMenuEntry(const CUnicodeString& text, int base, int room, int width, bool selected)
{
    CMenuRowBreaker breaker(text, width);
    CMenuRow row;
    int lineNumber = 1;
    while (breaker.Next(row)) {
        CUnicodeString line = text.Mid(row.Start, row.End - row.Start);
        // A text that wrapping leaves in one piece is drawn as it is; once it
        // is split, every line loses the carriage returns at its ends.
        if (lineNumber > 1 || row.EndedByLineFeed) {
            trimLF(line);
        }
        writeCleanedLine(base + lineNumber, MenuLayout::EntryColumn, line, width, selected);
        if (!row.EndedByLineFeed) {
            break;
        }
        ++lineNumber;
        if (lineNumber > room) {
            break;  // the rest of the entry does not fit
        }
    }
    return lineNumber;
}

} // namespace

int countSubstrings(const CUnicodeString& text, const CUnicodeString& pattern)
{
    int count = 0;
    for (int at = text.Find(pattern.Ptr()); at >= 0; at = text.Find(pattern.Ptr(), at + 1)) {
        ++count;
    }
    return count;
}

int incrementFirstIndexToShowActive(int firstIndex, int selection, int height, const CListRows& rows)
{
    const int fitting = rows.FirstIndexFitting(selection, height);
    const int first = firstIndex > fitting ? firstIndex : fitting;
    // An entry taller than the window starts it and shows what fits of it.
    return first < selection ? first : selection;
}

int recalculateFirstIndex(const CListRows& rows, int firstIndex, int selection, int height)
{
    if (rows.EntryCount() == 0 || rows.FitIn(height)) {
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
    printMenuText(caption, entries, selection, firstIndex, rows, GetConsoleSize());
}

void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex,
    CMenuRows& rows, const CPoint& size)
{
    printMenuText(caption, CMenuItemEntries(entries), selection, firstIndex, rows, size);
}

void printMenuText(const CUnicodeString& caption, const CMenuEntries& entries, int selection, int firstIndex,
    CListRows& rows, const CPoint& size)
{
    // One size for the whole frame: its window and every entry's wrapping.
    const int height = size.y - MenuLayout::RowsBesidesWindow;
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    rows.Measure(width);
    const int first = recalculateFirstIndex(rows, firstIndex, selection, height);

    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(MenuLayout::CaptionRow, MenuLayout::CaptionColumn);
    Write(caption, false);

    int base = MenuLayout::FirstEntryRow - 1;  // the row above the next entry's first line
    for (int index = first; index < entries.Count() && base - (MenuLayout::FirstEntryRow - 1) < height; ++index) {
        const int room = height - (base - (MenuLayout::FirstEntryRow - 1));
        base += printMenuEntry(entries.Text(index), base, room, width, index == selection);
    }
    MoveConsoleCursor(0, 0);
}

CMenuWindowDrawn printMenuWindow(const CArray<CMenuItem>& entries, int selection, int first, int top, int height,
    int width)
{
    CMenuWindowDrawn drawn;
    drawn.NextRow = top;
    drawn.LastIndex = first - 1;
    for (int index = first; index < entries.Size() && drawn.NextRow - top < height; ++index) {
        const int room = height - (drawn.NextRow - top);
        const int taken = printMenuEntry(entries[index].Text, drawn.NextRow - 1, room, width, index == selection);
        drawn.LastIndex = index;
        drawn.LastCut = taken > room;
        drawn.NextRow += drawn.LastCut ? room : taken;
    }
    return drawn;
}

void printMenuText(const CUnicodeString& caption, const CArray<CMenuItem>& entries, int selection, int firstIndex)
{
    CMenuRows rows(entries);
    printMenuText(caption, entries, selection, firstIndex, rows);
}

// ==== Page layout ============================================================

namespace {

// The footer row's text, fetched anew for every page so that a host's
// replacement shows at once.
const Kestrum::CMessage MSG_TORVANE_SCROLLING_TEXT_FOOTER(L"MSG_TORVANE_SCROLLING_TEXT_FOOTER");

constexpr const wchar_t* CaptionIndent = L"    ";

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
    const wchar_t* chars = line.Ptr();
    const CColumnFit fit = fitToColumns(chars, line.Length(), width, true);
    // Room for every character kept (carriage returns among them, though they
    // are left out), the ellipsis and the fill; the buffer is then cut to what was written.
    CUnicodeString fitted;
    wchar_t* const start = fitted.GetBufferSetLength(fit.KeptEnd + fit.EllipsisLength + fit.FillColumns);
    wchar_t* out = start;
    for (int i = 0; i < fit.KeptEnd; ++i) {
        if (chars[i] != CarriageReturn) {
            *out++ = chars[i];
        }
    }
    out = std::fill_n(out, fit.EllipsisLength, FullStop);
    out = std::fill_n(out, fit.FillColumns, Space);
    fitted.ReleaseBuffer(static_cast<int>(out - start));
    return fitted;
}

namespace {

// A row in a role's colours where the theme in effect gives it some; else as
// every row, in the default colours, byte for byte.
void writeFittedRowAs(TThemeRole role, int row, const CUnicodeString& text, int width)
{
    const bool themed = ThemeTakesRole(role) && !ThemeInEffect().NoColor;
    if (themed) {
        UseRoleColors(role, CC_Default, CC_Default);
    }
    writeFittedRow(row, text, width, true);
    if (themed) {
        SetConsoleColor(CC_Default, CC_Default);
    }
}

} // namespace

void printPageTop(const CUnicodeString& caption, int width)
{
    writeFittedRowAs(TR_Caption, PageLayout::CaptionRow, CUnicodeString(CaptionIndent) + caption, width);
    writeFittedRow(PageLayout::BlankRow, CUnicodeString(), width, true);
}

void printFooterRow(const CUnicodeString& text, const CPoint& consoleSize)
{
    writeFittedRowAs(TR_Footer, consoleSize.y - 1, text, consoleSize.x);
}

CUnicodeString footerMessage()
{
    return MSG_TORVANE_SCROLLING_TEXT_FOOTER.UnicodeStr();
}

void printText(const CUnicodeString& caption, CLineSource& lines, std::int64_t firstLine, int pageHeight,
    const CPoint& consoleSize)
{
    const int width = consoleSize.x;
    printPageTop(caption, width);
    const std::int64_t lineCount = lines.LineCount();
    // A negative first line is not the viewer's; its rows before the text stay unwritten.
    for (std::int64_t i = std::max<std::int64_t>(firstLine, 0); i < lineCount && i < firstLine + pageHeight; ++i) {
        writeFittedRow(PageLayout::FirstTextRow + static_cast<int>(i - firstLine), lines.Line(i), width, false);
    }
    printFooterRow(footerMessage(), consoleSize);
    MoveConsoleCursor(0, 0);
}

void printText(const CUnicodeString& caption, const CArray<CUnicodeString>& lines, int firstLine, int pageHeight,
    const CPoint& consoleSize)
{
    CArrayLineSource source(lines);
    printText(caption, source, firstLine, pageHeight, consoleSize);
}

// ==== Viewer =================================================================

CLineSource::~CLineSource() = default;

bool CLineSource::MoreMayCome()
{
    return false;
}

TLearnStep CLineSource::LearnMore()
{
    return LS_AtEnd;
}

bool CLineSource::HasAtLeast(std::int64_t count)
{
    while (LineCount() < count) {
        if (LearnMore() != LS_Learned) {
            return LineCount() >= count;  // a step may have learned the last lines
        }
    }
    return true;
}

int CLineSource::InputDescriptor()
{
    return -1;
}

void CLineSource::WantLines(std::int64_t /*count*/)
{
}

CUnicodeString CLineSource::Notice()
{
    return CUnicodeString();
}

std::int64_t CLineSource::LineEndByte(std::int64_t /*index*/)
{
    return -1;
}

bool CLineSource::LineIsCut(std::int64_t /*index*/)
{
    return false;
}

std::int64_t CLineSource::NextLineThatMayShow(const CUnicodeString& /*text*/, std::int64_t from, std::int64_t to,
    bool forward)
{
    return forward ? from : to - 1;
}

const CUnicodeString* CLineBytesMatcher::LiteralText(bool& ignoresCase) const
{
    ignoresCase = false;
    return nullptr;
}

std::int64_t CLineSource::NextLineThatMayMatch(const CLineBytesMatcher& matcher, std::int64_t from, std::int64_t to,
    bool forward, bool& surely)
{
    surely = false;
    // A literal text whose case counts is what NextLineThatMayShow narrows for.
    bool ignoresCase = false;
    const CUnicodeString* literal = matcher.LiteralText(ignoresCase);
    if (literal != nullptr && !ignoresCase) {
        return NextLineThatMayShow(*literal, from, to, forward);
    }
    return forward ? from : to - 1;
}

namespace {

int clampToInt(std::int64_t value)
{
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

std::int64_t getCorrectedFirstLine(std::int64_t firstLine, int pageHeight, std::int64_t lineCount)
{
    const std::int64_t first = firstLine < 0 ? 0 : firstLine;
    if (lineCount - first >= pageHeight) {
        return first;
    }
    const std::int64_t lastPageStart = lineCount - pageHeight;
    return lastPageStart < 0 ? 0 : lastPageStart;
}

bool getAndProcessPressedKey(CFullScreenInput& input, std::int64_t& firstLine, int pageHeight, std::int64_t lineCount)
{
    for (;;) {
        const int key = input.NextKey();
        if (key == FrameKey::TerminalChanged) {
            return true;  // the same page again, for the terminal as it is now
        }
        const TViewerCommand command = viewerCommandOfByte(key);
        if (command == TViewerCommand::Close) {
            MoveConsoleCursor(0, 0);
            ClearScreen();
            return false;
        }
        if (command != TViewerCommand::None) {
            firstLine = firstLineAfter(command, firstLine, pageHeight, lineCount);
            return true;
        }
        // not a key of the viewer: nothing is drawn
    }
}

bool getAndProcessPressedKey(std::int64_t& firstLine, int pageHeight, std::int64_t lineCount)
{
    CFullScreenInput input;
    return getAndProcessPressedKey(input, firstLine, pageHeight, lineCount);
}

bool getAndProcessPressedKey(int& firstLine, int pageHeight, int lineCount)
{
    std::int64_t wide = firstLine;
    const bool goesOn = getAndProcessPressedKey(wide, pageHeight, static_cast<std::int64_t>(lineCount));
    firstLine = clampToInt(wide);
    return goesOn;
}

void ShowScrolledText(const CUnicodeString& caption, const CUnicodeString& text)
{
    CArray<CUnicodeString> lines;
    splitString(text, LineFeed, lines);
    CArrayLineSource source(lines);
    ShowScrolledLines(caption, source);
}

} // namespace ConsoleTools
} // namespace Torvane
