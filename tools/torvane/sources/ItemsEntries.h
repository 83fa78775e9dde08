// The entries of a menu or a checklist kept as the bytes they came as: the
// items file read once into one buffer, one offset and one byte a line, and
// the KEY TEXT arguments where they are. An entry is decoded (its key kept
// as its bytes, its text's escapes resolved and made safe, as ItemsFile.h
// says) only when a dialog asks for it, so a million entries open as fast
// as a screenful and take little more than the file's size.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Kestrum/Array.h"
#include "Kestrum/String.h"
#include "sources/MappedFile.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/MenuEntries.h"

namespace Torvane {
namespace Command {

class CItemsEntries final : public ConsoleTools::CMenuEntries {
public:
    // The most bytes of items, as a read file may have (FileContents.h):
    // so the offsets fit 32 bits and the entries' count an int.
    static constexpr std::size_t LargestItems = INT_MAX / 2;

    // Takes the bytes of an items file (the entries keep them): one entry a
    // line, as ItemsFile.h says. Only one file may be given, before any
    // argument; false, keeping no entry of it, when it is larger than
    // LargestItems.
    bool AdoptItemsFile(Kestrum::CString bytes);
    // The same for a regular file mapped (MappedFile.h), which the
    // descriptor may be closed after: false, keeping nothing, when it cannot
    // be mapped (the caller reads it then) or is too large.
    bool MapItemsFile(int descriptor);
    // Adds an entry of a KEY and a TEXT argument after the others. Keeps
    // references: the strings must outlive the entries.
    void AddArgumentEntry(const std::string& key, const std::string& text);

    int Count() const override { return static_cast<int>(lineEnds.size() + arguments.size()); }
    bool IsActive(int index) const override;
    Kestrum::CUnicodeString Key(int index) const override;
    Kestrum::CUnicodeString Text(int index) const override;
    // A key's width is at most its number of bytes: only keys longer than the widest so far are decoded.
    int WidestKeyColumns(int limit) const override;
    // A line's text of printable ASCII without a backslash is shown as it is.
    bool PlainText(int index, const char*& utf8, std::size_t& length) const override;
    // A key of ASCII is its bytes (keys are kept as given, controls too).
    bool PlainKey(int index, const char*& utf8, std::size_t& length) const override;

    // Every entry decoded, for the dialogs that take an array.
    Kestrum::CArray<ConsoleTools::CMenuItem> ToItems() const;

private:
    // Where a line's bytes or an argument's are.
    struct CBytes {
        const char* Data = nullptr;
        std::size_t Length = 0;
    };
    // Per line: no key (a comment or a separator), else its key's byte count, at most LongKey.
    static constexpr std::uint8_t NoKey = 0;
    static constexpr std::uint8_t LongKey = 255;

    // Line `index` without its line feed and a carriage return before it.
    CBytes line(int index) const;
    // The key of line `index`, and its text (the whole line when it has no tab).
    CBytes lineKey(int index) const;
    CBytes lineText(int index) const;
    int lineCount() const { return static_cast<int>(lineEnds.size()); }
    std::size_t keyBytesBound(int index) const;

    // Finds the lines of the file's bytes.
    void indexLines();

    Kestrum::CString readFile;
    CMappedFile mappedFile;
    const char* file = nullptr;  // the items file's bytes, read or mapped
    std::size_t fileLength = 0;
    std::uint32_t firstLine = 0;  // past a byte-order mark
    std::vector<std::uint32_t> lineEnds;  // per line: where its line feed is, or the file's end
    std::vector<std::uint8_t> keyBytes;   // per line: NoKey, or the key's byte count up to LongKey
    std::vector<std::pair<const std::string*, const std::string*>> arguments;
};

} // namespace Command
} // namespace Torvane
