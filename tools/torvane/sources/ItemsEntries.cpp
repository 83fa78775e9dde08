#include "sources/ItemsEntries.h"

#include <cstdint>
#include <cstring>

#include "sources/ItemsFile.h"
#include "sources/KeptBytes.h"
#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CMenuItem;
using Kestrum::CUnicodeString;

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t ByteOrderMarkLength = sizeof ByteOrderMark - 1;
constexpr std::size_t NoTab = SIZE_MAX;
constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t LowBits = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of each byte of `word` that is zero, and of no other: exact,
// unlike the shorter test that only tells whether one is.
std::uint64_t zeroBytes(std::uint64_t word)
{
    return ~(((word & LowBits) + LowBits) | word | LowBits);
}

// The byte of the lowest address among those `mask` marks.
unsigned firstMarkedByte(std::uint64_t mask)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return static_cast<unsigned>(__builtin_clzll(mask)) / 8;
#else
    return static_cast<unsigned>(__builtin_ctzll(mask)) / 8;
#endif
}

// The lowest-address mark of `mask` taken off.
std::uint64_t withoutFirstMark(std::uint64_t mask)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return mask & ~(std::uint64_t(1) << (63 - __builtin_clzll(mask)));
#else
    return mask & (mask - 1);
#endif
}

// Calls `visit(offset, byte)` for each line feed and tab among `bytes`, in order.
template <class TVisit>
void forEachLineFeedAndTab(const char* bytes, std::size_t length, TVisit&& visit)
{
    // Eight bytes at a time: most bytes of an items file are neither.
    std::size_t at = 0;
    for (; length - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        for (std::uint64_t mask = zeroBytes(word ^ ('\n' * EveryByte)) | zeroBytes(word ^ ('\t' * EveryByte)); mask != 0;
             mask = withoutFirstMark(mask)) {
            const std::size_t offset = at + firstMarkedByte(mask);
            visit(offset, bytes[offset]);
        }
    }
    for (; at < length; ++at) {
        if (bytes[at] == '\n' || bytes[at] == '\t') {
            visit(at, bytes[at]);
        }
    }
}

} // namespace

constexpr std::size_t CItemsEntries::LargestItems;
constexpr std::uint8_t CItemsEntries::NoKey;
constexpr std::uint8_t CItemsEntries::LongKey;

bool CItemsEntries::AdoptItemsFile(Kestrum::CString bytes)
{
    const std::size_t length = static_cast<std::size_t>(bytes.Length());
    if (length > LargestItems || file != nullptr || Count() > 0) {
        return false;
    }
    readFile = std::move(bytes);
    file = readFile.Ptr();
    fileLength = length;
    indexLines();
    return true;
}

bool CItemsEntries::MapItemsFile(int descriptor)
{
    if (file != nullptr || Count() > 0 || !mappedFile.Map(descriptor)) {
        return false;
    }
    if (mappedFile.Length() > LargestItems) {
        return false;  // the mapping goes with the entries
    }
    file = mappedFile.Data();
    fileLength = mappedFile.Length();
    indexLines();
    return true;
}

void CItemsEntries::indexLines()
{
    const std::size_t start = fileLength >= ByteOrderMarkLength
            && std::memcmp(file, ByteOrderMark, ByteOrderMarkLength) == 0
        ? ByteOrderMarkLength : 0;
    firstLine = static_cast<std::uint32_t>(start);
    std::size_t lineStart = start;
    std::size_t tab = NoTab;  // the current line's first tab
    auto endLine = [&](std::size_t end) {
        lineEnds.push_back(static_cast<std::uint32_t>(end));
        const std::size_t key = tab != NoTab ? tab - lineStart : 0;
        keyBytes.push_back(static_cast<std::uint8_t>(key < LongKey ? key : LongKey));
        lineStart = end + 1;
        tab = NoTab;
    };
    forEachLineFeedAndTab(file + start, fileLength - start, [&](std::size_t offset, char found) {
        if (found == '\n') {
            endLine(start + offset);
        } else if (tab == NoTab) {
            tab = start + offset;
        }
    });
    if (lineStart < fileLength) {
        endLine(fileLength);  // a last line without a line feed
    }
}

void CItemsEntries::AddArgumentEntry(const std::string& key, const std::string& text)
{
    arguments.emplace_back(&key, &text);
}

CItemsEntries::CBytes CItemsEntries::line(int index) const
{
    const std::size_t start = index == 0 ? firstLine : lineEnds[static_cast<std::size_t>(index) - 1] + std::size_t(1);
    std::size_t end = lineEnds[static_cast<std::size_t>(index)];
    if (end > start && file[end - 1] == '\r') {
        --end;  // CR LF
    }
    return CBytes{file + start, end - start};
}

CItemsEntries::CBytes CItemsEntries::lineKey(int index) const
{
    if (keyBytes[static_cast<std::size_t>(index)] == NoKey) {
        return CBytes();
    }
    const CBytes whole = line(index);
    const void* tab = std::memchr(whole.Data, '\t', whole.Length);
    // Only a file cut short since its lines were found has lost the tab: no key then.
    return tab != nullptr ? CBytes{whole.Data, static_cast<std::size_t>(static_cast<const char*>(tab) - whole.Data)}
                          : CBytes();
}

CItemsEntries::CBytes CItemsEntries::lineText(int index) const
{
    const CBytes whole = line(index);
    const void* tab = std::memchr(whole.Data, '\t', whole.Length);
    if (tab == nullptr) {
        return whole;  // a comment: the whole line
    }
    const char* text = static_cast<const char*>(tab) + 1;
    return CBytes{text, whole.Length - static_cast<std::size_t>(text - whole.Data)};
}

bool CItemsEntries::IsActive(int index) const
{
    if (index < lineCount()) {
        return keyBytes[static_cast<std::size_t>(index)] != NoKey;
    }
    return !arguments[static_cast<std::size_t>(index - lineCount())].first->empty();
}

CUnicodeString CItemsEntries::Key(int index) const
{
    if (index < lineCount()) {
        const CBytes key = lineKey(index);
        return DecodeKeepingBytes(key.Data, key.Length);
    }
    const std::string& key = *arguments[static_cast<std::size_t>(index - lineCount())].first;
    return DecodeKeepingBytes(key.data(), key.size());
}

CUnicodeString CItemsEntries::Text(int index) const
{
    CBytes text;
    if (index < lineCount()) {
        text = lineText(index);
    } else {
        const std::string& argument = *arguments[static_cast<std::size_t>(index - lineCount())].second;
        text = CBytes{argument.data(), argument.size()};
    }
    const CUnicodeString decoded = DecodeKeepingBytes(text.Data, text.Length);
    return DecodeItemText(decoded.Ptr(), decoded.Length());
}

bool CItemsEntries::PlainText(int index, const char*& utf8, std::size_t& length) const
{
    if (index >= lineCount()) {
        return false;
    }
    const CBytes text = lineText(index);
    // No escape to resolve, nothing to make safe, the same in every locale's set.
    for (std::size_t i = 0; i < text.Length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text.Data[i]);
        if (byte < 0x20 || byte > 0x7E || byte == '\\') {
            return false;
        }
    }
    utf8 = text.Data;
    length = text.Length;
    return true;
}

bool CItemsEntries::PlainKey(int index, const char*& utf8, std::size_t& length) const
{
    CBytes key;
    if (index < lineCount()) {
        key = lineKey(index);
    } else {
        const std::string& argument = *arguments[static_cast<std::size_t>(index - lineCount())].first;
        key = CBytes{argument.data(), argument.size()};
    }
    for (std::size_t i = 0; i < key.Length; ++i) {
        if (static_cast<unsigned char>(key.Data[i]) >= 0x80) {
            return false;
        }
    }
    utf8 = key.Data;
    length = key.Length;
    return true;
}

std::size_t CItemsEntries::keyBytesBound(int index) const
{
    if (index < lineCount()) {
        const std::uint8_t bytes = keyBytes[static_cast<std::size_t>(index)];
        return bytes == LongKey ? lineKey(index).Length : bytes;
    }
    return arguments[static_cast<std::size_t>(index - lineCount())].first->size();
}

int CItemsEntries::WidestKeyColumns(int limit) const
{
    // A key takes a byte at least for each column: UTF-8 one for a narrow
    // character (a kept byte is one U+FFFD), three or four for a wide one;
    // the multibyte sets of other locales two for a wide one.
    long long widest = 0;
    for (int i = 0; i < Count() && widest < limit; ++i) {
        if (IsActive(i) && keyBytesBound(i) > static_cast<std::size_t>(widest)) {
            const long long width = ConsoleTools::DisplayWidth(Key(i));
            widest = width > widest ? width : widest;
        }
    }
    return static_cast<int>(widest < limit ? widest : limit);
}

Kestrum::CArray<CMenuItem> CItemsEntries::ToItems() const
{
    Kestrum::CArray<CMenuItem> items;
    items.SetBufferSize(Count());
    for (int i = 0; i < Count(); ++i) {
        CMenuItem item;
        if (IsActive(i)) {
            item.Key = Key(i);
        }
        item.Text = Text(i);
        items.Add(item);
    }
    return items;
}

} // namespace Command
} // namespace Torvane
