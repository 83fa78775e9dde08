/*
 * Turns an items file into menu entries, from decoded text or straight from UTF-8 bytes. Both ways
 * end in appendLines, which cuts the text at line feeds and has parseLine split each line into key
 * and text. The byte path first cuts its input into blocks that end where a line does, so no line
 * is parsed in two halves. The line counts size the array beforehand and follow the same rule for
 * a last line as the cutting does.
 */
#include "sources/ItemsFile.h"

#include <cstring>
#include <cwchar>

#include "Kestrum/String.h"

#include "sources/KeptBytes.h"
#include "sources/SafeText.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using Kestrum::CUnicodeString;

namespace {

// Gives as many lines as appendLines adds entries: "a\nb" counts 2, "a\n" counts 1 and empty text
// 0.
int countLines(const wchar_t* chars, int length)
{
    int lines = 0;
    for (const wchar_t* lineFeed = std::wmemchr(chars, L'\n', length); lineFeed != nullptr;
         lineFeed = std::wmemchr(lineFeed + 1, L'\n', length - (lineFeed + 1 - chars))) {
        ++lines;
    }
    const bool lastLineUnterminated = length > 0 && chars[length - 1] != L'\n';
    return lines + (lastLineUnterminated ? 1 : 0);
}

CMenuItem parseLine(const wchar_t* line, int length)
{
    CMenuItem entry;
    if (length == 0) {
        return entry;  // a separator
    }
    // Only the first tab divides the line, so later tabs stay in the text. A tab in first place
    // leaves the key empty, as in a comment.
    const wchar_t* tab = std::wmemchr(line, L'\t', length);
    if (tab == nullptr) {
        entry.Text = DecodeItemText(line, length);
        return entry;
    }
    const int keyLength = static_cast<int>(tab - line);
    entry.Key = CUnicodeString(line, keyLength);
    entry.Text = DecodeItemText(tab + 1, length - keyLength - 1);
    return entry;
}

// Bytes decoded at once when reading a file: small enough to stay in the cache.
constexpr int DecodeBlockBytes = 64 * 1024;

int countByteLines(const char* bytes, int length)
{
    int lines = 0;
    for (const char* at = bytes; (at = static_cast<const char*>(std::memchr(at, '\n', bytes + length - at))) != nullptr;
         ++at) {
        ++lines;
    }
    return lines + (length > 0 && bytes[length - 1] != '\n' ? 1 : 0);
}

// The end of the block that starts at `start`: just after the last line feed
// within DecodeBlockBytes, or after the first line feed when a line is longer.
int blockEnd(const char* bytes, int length, int start)
{
    if (length - start <= DecodeBlockBytes) {
        return length;
    }
    const char* limit = bytes + start + DecodeBlockBytes;
    // Going back from the limit packs in as many whole lines as fit: from start 0, with line feeds
    // at 65000 and 70000, the result is 65001. It is always past `start`, so the caller's loop
    // moves on.
    for (const char* at = limit; at > bytes + start; --at) {
        if (at[-1] == '\n') {
            return static_cast<int>(at - bytes);
        }
    }
    const void* lineFeed = std::memchr(limit, '\n', static_cast<std::size_t>(bytes + length - limit));
    return lineFeed != nullptr ? static_cast<int>(static_cast<const char*>(lineFeed) - bytes) + 1 : length;
}

} // namespace

CUnicodeString DecodeItemText(const wchar_t* text, int length)
{
    if (std::wmemchr(text, L'\\', length) == nullptr) {
        return MakeSafeForTerminal(CUnicodeString(text, length));
    }
    CUnicodeString decoded;
    // An escape turns two characters into one, so the result never outgrows `length`.
    wchar_t* out = decoded.GetBufferSetLength(length);
    int written = 0;
    for (int i = 0; i < length; ++i) {
        // Pairs are taken from the left, so two backslashes and an n give a backslash and an n,
        // not a new line. A backslash that ends the text has no partner and is kept.
        if (text[i] == L'\\' && i + 1 < length && (text[i + 1] == L'n' || text[i + 1] == L'\\')) {
            ++i;
            out[written++] = text[i] == L'n' ? L'\n' : L'\\';
        } else {
            out[written++] = text[i];
        }
    }
    decoded.ReleaseBuffer(written);
    return MakeSafeForTerminal(decoded);
}

namespace {

constexpr wchar_t ByteOrderMark = 0xFEFF;
constexpr char ByteOrderMarkUtf8[] = "\xEF\xBB\xBF";

void appendLines(const wchar_t* chars, int length, Kestrum::CArray<CMenuItem>& entries)
{
    entries.SetBufferSize(entries.Size() + countLines(chars, length));
    int start = 0;
    while (start < length) {
        const wchar_t* lineFeed = std::wmemchr(chars + start, L'\n', length - start);
        const int end = lineFeed != nullptr ? static_cast<int>(lineFeed - chars) : length;
        int lineEnd = end;
        // A line of only CR LF becomes empty here, hence a separator.
        if (lineEnd > start && chars[lineEnd - 1] == L'\r') {
            --lineEnd;
        }
        entries.Add(parseLine(chars + start, lineEnd - start));
        start = end + 1;
    }
}

} // namespace

void AppendMenuItems(const CUnicodeString& fileText, Kestrum::CArray<CMenuItem>& entries)
{
    const int skipped = fileText.Length() > 0 && fileText[0] == ByteOrderMark ? 1 : 0;
    appendLines(fileText.Ptr() + skipped, fileText.Length() - skipped, entries);
}

void AppendMenuItemsFromUtf8(const char* bytes, int length, Kestrum::CArray<CMenuItem>& entries)
{
    // Less the literal's terminating zero: 3 bytes.
    const int markLength = static_cast<int>(sizeof ByteOrderMarkUtf8) - 1;
    if (length >= markLength && std::memcmp(bytes, ByteOrderMarkUtf8, markLength) == 0) {
        bytes += markLength;
        length -= markLength;
    }
    entries.SetBufferSize(entries.Size() + countByteLines(bytes, length));
    for (int start = 0; start < length;) {
        const int end = blockEnd(bytes, length, start);
        // A line feed is never part of a multibyte character, so blocks cut at
        // one decode alike. Keys come back as the bytes given (KeptBytes.h).
        const CUnicodeString block = DecodeKeepingBytes(bytes + start, static_cast<std::size_t>(end - start));
        // Not AppendMenuItems, which would also drop a mark that happens to begin a later block.
        appendLines(block.Ptr(), block.Length(), entries);
        start = end;
    }
}

} // namespace Command
} // namespace Torvane
