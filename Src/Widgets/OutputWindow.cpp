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

constexpr int TabStop = 8;

// The bytes a sequence that starts with `lead` takes; 1 for a byte that
// cannot start one (the decoder makes it U+FFFD).
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

// How many bytes at the end of `bytes` begin a sequence that is not complete
// yet: they wait for the next chunk.
int incompleteTail(const char* bytes, std::size_t count)
{
    const std::size_t look = count < 3 ? count : 3;
    for (std::size_t back = 1; back <= look; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[count - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: its lead is further back
        }
        return sequenceLength(byte) > static_cast<int>(back) ? static_cast<int>(back) : 0;
    }
    return 0;
}

} // namespace

COutputLines::COutputLines(int kept, int longest) : keptLines(kept > 0 ? kept : 1), longestLine(longest > 0 ? longest : 1)
{
}

void COutputLines::decode(const char* bytes, std::size_t count)
{
    constexpr std::size_t Block = 1 << 16;
    // Blocks cut before a lead byte, so that no sequence is split between two.
    std::size_t offset = 0;
    while (offset < count) {
        std::size_t end = offset + Block < count ? offset + Block : count;
        while (end < count && end > offset && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
            --end;
        }
        if (end == offset) {
            end = offset + Block < count ? offset + Block : count;  // no lead byte in a whole block
        }
        const Kestrum::CUnicodeString decoded = Kestrum::CString(bytes + offset, static_cast<int>(end - offset))
                                                    .CreateUnicodeString(Kestrum::CP_UTF8);
        const wchar_t* characters = decoded.Ptr();
        for (int i = 0; i < decoded.Length(); ++i) {
            takeCharacter(characters[i]);
        }
        offset = end;
    }
}

std::size_t COutputLines::skipDroppedLines(const char* bytes, std::size_t count)
{
    // The line feed that ends the last line to be dropped: the (kept + 1)-th from the end.
    const char* end = bytes + count;
    const char* found = end;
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
    // A line feed is never part of a UTF-8 sequence, and it ends any pending
    // carriage return: after it everything starts afresh.
    ring.DeleteAll();
    start = 0;
    current.DeleteAll();
    currentColumns = 0;
    pendingReturn = false;
    pendingCount = 0;
    return static_cast<std::size_t>(found - bytes) + 1;
}

void COutputLines::Append(const char* bytes, std::size_t count)
{
    if (count == 0) {
        return;
    }
    std::size_t used = 0;
    const std::size_t skipped = skipDroppedLines(bytes, count);
    if (skipped > 0) {
        bytes += skipped;
        count -= skipped;
    }
    if (pendingCount > 0) {
        // Complete the held sequence with the continuation bytes that follow.
        const int needed = sequenceLength(static_cast<unsigned char>(pendingBytes[0]));
        while (pendingCount < needed && used < count && (static_cast<unsigned char>(bytes[used]) & 0xC0) == 0x80) {
            pendingBytes[pendingCount++] = bytes[used++];
        }
        if (pendingCount < needed && used == count) {
            return;  // still not complete
        }
        decode(pendingBytes, static_cast<std::size_t>(pendingCount));
        pendingCount = 0;
    }
    const int tail = incompleteTail(bytes + used, count - used);
    decode(bytes + used, count - used - static_cast<std::size_t>(tail));
    for (int i = 0; i < tail; ++i) {
        pendingBytes[pendingCount++] = bytes[count - static_cast<std::size_t>(tail) + static_cast<std::size_t>(i)];
    }
}

void COutputLines::Finish()
{
    if (pendingCount > 0) {
        decode(pendingBytes, static_cast<std::size_t>(pendingCount));
        pendingCount = 0;
    }
    pendingReturn = false;
}

void COutputLines::takeCharacter(wchar_t character)
{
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
        count = TabStop - currentColumns % TabStop;
        for (int i = 0; i < count; ++i) {
            shown[i] = L' ';
        }
    } else {
        count = WriteCaretNotation(character, shown);
    }
    for (int i = 0; i < count && current.Size() < longestLine; ++i) {
        current.Add(shown[i]);
        currentColumns += CharacterWidth(shown[i]);
    }
}

void COutputLines::endLine()
{
    Kestrum::CUnicodeString line(current.Ptr(), current.Size());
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
