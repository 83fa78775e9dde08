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
// occurrence of its bytes, a carriage return, and, when the text holds a
// character that a replacement makes, the bytes that are replaced so.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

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

private:
    bool isReplaced(const char* bytes, std::size_t at, std::size_t length) const;
    std::size_t firstReplaced(const char* bytes, std::size_t length) const;
    std::size_t lastReplaced(const char* bytes, std::size_t length) const;

    Kestrum::CUnicodeString text;
    std::string utf8;
    bool useful = false;
    bool spacesMatter = false;  // the text holds a space: a tab's spaces may be part of it
    bool caretsMatter = false;  // the text holds a character of caret notation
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
