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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/UnicodeString.h"
#include "sources/StopBytes.h"

namespace Torvane {
namespace Command {

// Finds a string of bytes in bytes: memchr for its rarest byte (by how often
// bytes come in text), then a comparison there. As fast as memchr where that
// byte is rare, which it is for most texts. With `ignoreCase`, ASCII letters
// match either case (the rarest byte is looked for in both).
class CByteFinder {
public:
    explicit CByteFinder(const std::string& text, bool ignoreCase = false);
    // Where the first occurrence starts, or `length` when there is none.
    std::size_t First(const char* bytes, std::size_t length) const;
    // Where the last occurrence starts, or `length` when there is none.
    std::size_t Last(const char* bytes, std::size_t length) const;
    // Whether an occurrence starts at `at` and ends by `length`.
    bool StartsAt(const char* bytes, std::size_t at, std::size_t length) const
    {
        return !needle.empty() && at <= length && length - at >= needle.size() && equalsAt(bytes + at);
    }

    // The two rarest bytes as a pair for a scan to stop at: the scan stops
    // where the text's byte at AnchorIndex() would be.
    std::size_t AnchorIndex() const { return std::min(rare, rareSecond); }
    void AddAnchorTo(CStopBytes& stops) const;

private:
    bool equalsAt(const char* at) const;

    std::string needle;    // in lower case when case is ignored
    std::size_t rare = 0;  // the index of its rarest byte
    std::size_t rareSecond = 0;  // of the rarest at another index (the same for a text of one byte)
    bool ignoreCase = false;
    char rareOther = 0;    // the rarest byte's other case, when it is a letter and case is ignored
};

class CShownTextFilter {
public:
    // With `ignoreCase`, for a text of ASCII only: a shown line holds it in
    // either case of its letters (as the viewer's caseless literal matches:
    // K and S also as U+212A and U+017F, which are signs then).
    explicit CShownTextFilter(const Kestrum::CUnicodeString& text, bool ignoreCase = false);

    // False when the bytes tell nothing (the text is empty or holds U+FFFD,
    // which any ill-formed byte becomes; a text beyond ASCII whose case is
    // ignored): every line may show it.
    bool Useful() const { return useful; }
    bool IgnoresCase() const { return ignoreCase; }

    // The offset of the first sign in `bytes` (see above), or `length` when
    // there is none. A sign is never a line feed. `occurrence` is set to
    // whether it is an occurrence of the text's bytes, which the shown line
    // always holds: the text has no control character (else it is no sign).
    std::size_t FirstSign(const char* bytes, std::size_t length, bool& occurrence) const;
    std::size_t FirstSign(const char* bytes, std::size_t length) const
    {
        bool occurrence = false;
        return FirstSign(bytes, length, occurrence);
    }

    const Kestrum::CUnicodeString& Text() const { return text; }

    // Tells filters apart, for a search that keeps what it found with one:
    // odd, and never the same for two filters.
    std::uint64_t Identity() const { return identity; }

private:
    void addReplaced(const std::string& sequence);
    bool isReplaced(const char* bytes, std::size_t at, std::size_t length) const;
    static bool carriageReturnJoins(const char* bytes, std::size_t at, std::size_t length);
    // The first occurrence that starts in [from, before), or `before`.
    std::size_t occurrenceIn(const char* bytes, std::size_t from, std::size_t before, std::size_t length) const;

    Kestrum::CUnicodeString text;
    std::string utf8;
    CByteFinder finder;
    bool useful = false;
    // The byte sequences whose shown form may take part in an occurrence:
    // a tab when the text holds a space, the controls (one byte; a C1 control
    // its two bytes of UTF-8) whose caret notation overlaps the text. Most
    // texts have one or two: "Error" only "\x05" (^E) and C2 85 (M-^E).
    bool replacedByte[256] = {};
    bool replacedC1[32] = {};
    // Where a sign may begin: the finder's anchor in either case, a carriage
    // return and the first byte of each replaced sequence, found in one pass.
    CStopBytes stops;
    bool ignoreCase = false;
    bool occurrencesShow = false;  // an occurrence of its bytes is surely shown
    // Other sequences whose shown form may take part: the case partners beyond ASCII.
    std::vector<std::string> replacedOther;
    std::uint64_t identity;
};

// The filter of the text searched last, made again only for another text.
class CSearchFilterCache {
public:
    const CShownTextFilter& For(const Kestrum::CUnicodeString& text, bool ignoreCase = false)
    {
        if (!filter || !(filter->Text() == text) || filter->IgnoresCase() != ignoreCase) {
            filter.reset(new CShownTextFilter(text, ignoreCase));
        }
        return *filter;
    }

private:
    std::unique_ptr<CShownTextFilter> filter;
};

} // namespace Command
} // namespace Torvane
