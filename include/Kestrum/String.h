// Multibyte text with a shared body, and its conversions to and from wide text.
#pragma once

#include "Kestrum/StringBase.h"
#include "Kestrum/UnicodeString.h"

namespace Kestrum {

// Windows code-page identifiers, the form the conversions take. Here 0, 1 and
// 65001 all select UTF-8, so a line typed on a UTF-8 terminal comes back unchanged.
constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_OEMCP = 1;
constexpr unsigned CP_UTF8 = 65001;

class CString : public Detail::CStringBase<char, CString> {
public:
    using CStringBase::CStringBase;
    CString() noexcept = default;

    // Encodes wide text in `codePage`. Surrogates and values above U+10FFFF
    // become the bytes of U+FFFD. Raises CException for a code page other than the above.
    CString(const wchar_t* text, unsigned codePage);
    CString(const CUnicodeString& text, unsigned codePage);

    // Decodes the bytes in `codePage`; every maximal ill-formed subsequence becomes one U+FFFD.
    CUnicodeString CreateUnicodeString(unsigned codePage) const;
};

} // namespace Kestrum
