// Telling from a line's bytes, without decoding them, that the line as shown
// (ShownLine: UTF-8 decoded and made inert, then drawn without its carriage
// returns) cannot hold a text: what lets a search pass over most of a file at
// the speed of memmem.
//
// The shown line is the bytes' own characters, except where the inert form
// replaces something: a tab becomes spaces, another control (C0, DEL, C1)
// caret notation ("^A", "M-^["), an ill-formed sequence U+FFFD, and a
// carriage return goes. A text that a replacement can take no part in is
// shown only where its UTF-8 bytes are, or where a carriage return joins
// what stood around it. So the signs that a line may show a text are an
// occurrence of its bytes, a carriage return that joins something (not one
// before a line feed), and the bytes whose replacement can overlap the text:
// each is found with memchr or memmem, as the text itself is, so that a text
// with capitals, spaces or punctuation is searched as fast as a lowercase word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// Finds a string of bytes in bytes: memchr for its rarest byte (by how often
// bytes come in text), then a comparison there. As fast as memchr where that
// byte is rare, which it is for most texts.
class CByteFinder {
public:
    explicit CByteFinder(const std::string& text);
    // Where the first occurrence starts, or `length` when there is none.
    std::size_t First(const char* bytes, std::size_t length) const;
    // Where the last occurrence starts, or `length` when there is none.
    std::size_t Last(const char* bytes, std::size_t length) const;

private:
    std::string needle;
    std::size_t rare = 0;  // the index of its rarest byte
};

class CShownTextFilter {
public:
    explicit CShownTextFilter(const Kestrum::CUnicodeString& text);

    // False when the bytes tell nothing (the text is empty or holds U+FFFD,
    // which any ill-formed byte becomes): every line may show it.
    bool Useful() const { return useful; }

    // The offset of the first sign in `bytes` (see above), or `length` when
    // there is none. A sign is never a line feed.
    std::size_t FirstSign(const char* bytes, std::size_t length) const;

    // The offset of the last sign, or `length` when there is none.
    std::size_t LastSign(const char* bytes, std::size_t length) const;

    const Kestrum::CUnicodeString& Text() const { return text; }

    // Tells filters apart, for a search that keeps what it found with one:
    // odd, and never the same for two filters.
    std::uint64_t Identity() const { return identity; }

private:
    void addReplaced(const std::string& sequence);
    bool isReplaced(const char* bytes, std::size_t at, std::size_t length) const;
    static bool carriageReturnJoins(const char* bytes, std::size_t at, std::size_t length);
    // The first replaced byte that counts in bytes [0, end) (of `length`), or `end`.
    std::size_t firstReplaced(const char* bytes, std::size_t end, std::size_t length) const;
    // The last one in [from, length), or `length`.
    std::size_t lastReplaced(const char* bytes, std::size_t from, std::size_t length) const;

    Kestrum::CUnicodeString text;
    std::string utf8;
    CByteFinder finder;
    bool useful = false;
    // The byte sequences whose shown form may take part in an occurrence:
    // a tab when the text holds a space, the controls (one byte; a C1 control
    // its two bytes of UTF-8) whose caret notation overlaps the text. Most
    // texts have one or two: "Error" only "\x05" (^E) and C2 85 (M-^E).
    std::vector<CByteFinder> replaced;
    bool replacedByte[256] = {};
    bool replacedC1[32] = {};
    std::uint64_t identity;
};

// The filter of the text searched last, made again only for another text.
class CSearchFilterCache {
public:
    const CShownTextFilter& For(const Kestrum::CUnicodeString& text)
    {
        if (!filter || !(filter->Text() == text)) {
            filter.reset(new CShownTextFilter(text));
        }
        return *filter;
    }

private:
    std::unique_ptr<CShownTextFilter> filter;
};

} // namespace Command
} // namespace Torvane
