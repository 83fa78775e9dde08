// Output split into inert lines, the last of them kept.

#include "OutputWindow.h"

#include <cstring>

#include "Columns.h"
#include "Kestrum/String.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/InertText.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Append first lets skipDroppedLines count the lines that cannot survive the chunk, then decodes
// the rest and hands each character to takeCharacter. That builds up `current`, which endLine
// moves into `ring`, a circular buffer once it is full. Count and Line read both, so
// DrawOutputLines can show an unfinished line between two chunks. Finish belongs after the last
// chunk, to settle what the decoder still holds.
constexpr int TabStop = 8;

} // namespace

COutputLines::COutputLines(int kept, int longest) : keptLines(kept > 0 ? kept : 1), longestLine(longest > 0 ? longest : 1)
{
}

std::size_t COutputLines::skipDroppedLines(const char* bytes, std::size_t count)
{
    // The line feed that ends the last line to be dropped: the (kept + 1)-th from the end.
    const char* found = bytes + count;
    // Runs keptLines + 1 times. With keptLines 2 and "a\nb\nc\nd" the third search finds the feed
    // after "a": that line is only counted, and "b\nc\nd" is left to decode. With one feed fewer
    // the search comes up empty and nothing is skipped.
    for (int seen = 0; seen <= keptLines; ++seen) {
        const void* previous = found > bytes ? memrchr(bytes, '\n', static_cast<std::size_t>(found - bytes)) : nullptr;
        if (previous == nullptr) {
            return 0;
        }
        found = static_cast<const char*>(previous);
    }
    // Every line up to it is dropped once the chunk is taken: only counted.
    for (const char* at = bytes; at <= found;) {
        const void* next = std::memchr(at, '\n', static_cast<std::size_t>(found - at + 1));
        if (next == nullptr) {
            break;
        }
        ++completed;
        at = static_cast<const char*>(next) + 1;
    }
    // A line feed is never part of a UTF-8 sequence (it ends one pending as
    // ill-formed), and it ends any pending carriage return: after it
    // everything starts afresh.
    ring.DeleteAll();
    // The bytes left hold exactly keptLines line feeds, so the emptied ring fills again from index
    // 0 within this Append.
    start = 0;
    current.DeleteAll();
    currentColumns = 0;
    pendingReturn = false;
    utf8 = Kestrum::Utf8::CStepDecoder();
    return static_cast<std::size_t>(found - bytes) + 1;
}

void COutputLines::Append(const char* bytes, std::size_t count)
{
    const std::size_t skipped = skipDroppedLines(bytes, count);
    bytes += skipped;
    count -= skipped;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // While a sequence is pending even an ASCII byte must go through the decoder, which then
        // reports the sequence as ill-formed before it.
        if (byte < 0x80 && !utf8.Pending()) {
            takeCharacter(static_cast<wchar_t>(byte));
            continue;
        }
        switch (utf8.Feed(byte)) {
        case Kestrum::Utf8::U8_NeedMore:
            break;
        case Kestrum::Utf8::U8_Done:
            takeCharacter(static_cast<wchar_t>(utf8.Character()));
            break;
        case Kestrum::Utf8::U8_IllFormed:
            takeCharacter(static_cast<wchar_t>(Kestrum::Utf8::ReplacementCharacter));
            break;
        case Kestrum::Utf8::U8_IllFormedBeforeByte:
            takeCharacter(static_cast<wchar_t>(Kestrum::Utf8::ReplacementCharacter));
            --i;  // the byte starts the next character
            break;
        }
    }
}

void COutputLines::Finish()
{
    if (utf8.Finish()) {
        takeCharacter(static_cast<wchar_t>(Kestrum::Utf8::ReplacementCharacter));
    }
    // A carriage return at the very end has no character after it to start the line over, so a
    // last "100%\r" stays shown.
    pendingReturn = false;
}

void COutputLines::takeCharacter(wchar_t character)
{
    // The return is settled only here, by the next character, so CR LF works even when split
    // between two chunks, and "10%\r" stays visible until the next figure arrives.
    if (pendingReturn) {
        pendingReturn = false;
        if (character != L'\n') {
            current.DeleteAll();  // the line starts over
            currentColumns = 0;
        }
    }
    if (character == L'\n') {
        endLine();
        return;
    }
    if (character == L'\r') {
        pendingReturn = true;
        return;
    }
    wchar_t shown[TabStop];
    int count = 0;
    if (character == L'\t') {
        // From 1 to 8 spaces: at column 3 it gives 5, at column 8 a full 8.
        count = TabStop - currentColumns % TabStop;
        for (int i = 0; i < count; ++i) {
            shown[i] = L' ';
        }
    } else {
        count = WriteCaretNotation(character, shown);
    }
    // The limit is tested for each cell written, so a tab or a caret pair can be cut partway. Past
    // it, currentColumns stands still too.
    for (int i = 0; i < count && current.Size() < longestLine; ++i) {
        current.Add(shown[i]);
        currentColumns += CharacterWidth(shown[i]);
    }
}

void COutputLines::endLine()
{
    Kestrum::CUnicodeString line(current.Ptr(), current.Size());
    // `start` stays 0 until the ring is full; after that the oldest line is overwritten. With
    // three kept, a b c becomes d b c with `start` 1, and Line(0) reads b, Line(2) reads d.
    if (ring.Size() < keptLines) {
        ring.Add(line);
    } else {
        ring[start] = line;
        start = (start + 1) % keptLines;
    }
    current.DeleteAll();
    currentColumns = 0;
    ++completed;
}

int COutputLines::Count() const
{
    return ring.Size() + (current.IsEmpty() ? 0 : 1);
}

Kestrum::CUnicodeString COutputLines::Line(int index) const
{
    // An index below the ring's size also means the ring is not empty, so the remainder has no
    // zero divisor. Any index past it gives the line being written.
    if (index < ring.Size()) {
        return ring[(start + index) % ring.Size()];
    }
    return Kestrum::CUnicodeString(current.Ptr(), current.Size());
}

void DrawOutputLines(const COutputLines& lines, const COutputArea& area)
{
    if (area.Rows <= 0 || area.Columns <= 0) {
        return;
    }
    const int count = lines.Count();
    const int first = count > area.Rows ? count - area.Rows : 0;
    for (int row = 0; row < area.Rows; ++row) {
        MoveConsoleCursor(area.Top + row, area.Left);
        const int index = first + row;
        if (index >= count) {
            // Rows without a line are written as blanks, to cover what stood there before.
            Write(Kestrum::CUnicodeString(L' ', area.Columns), false);
            continue;
        }
        const Kestrum::CUnicodeString line = lines.Line(index);
        const CColumnFit fit = fitToColumns(line.Ptr(), line.Length(), area.Columns, false);
        Write(line.Left(fit.KeptEnd), false);
        Write(Kestrum::CUnicodeString(L'.', fit.EllipsisLength) + Kestrum::CUnicodeString(L' ', fit.FillColumns), false);
    }
}

} // namespace ConsoleTools
} // namespace Torvane
