/// \file
/// Multibyte text with a shared body, and its conversions to and from wide text.
#pragma once

#include "Kestrum/StringBase.h"
#include "Kestrum/UnicodeString.h"

namespace Kestrum {

/// \name Code pages
/// Windows code-page identifiers, the form the conversions take. Here 0, 1 and
/// 65001 all select UTF-8, so a line typed on a UTF-8 terminal comes back unchanged.
/// \{
constexpr unsigned CP_ACP = 0;      ///< the "ANSI" code page: UTF-8 here
constexpr unsigned CP_OEMCP = 1;    ///< the "OEM" code page: UTF-8 here
constexpr unsigned CP_UTF8 = 65001; ///< UTF-8
/// \}

/// Multibyte text (bytes, UTF-8 here) with a shared body; see Detail::CStringBase.
class CString : public Detail::CStringBase<char, CString> {
public:
    using CStringBase::CStringBase;
    /// An empty string; allocates nothing.
    CString() noexcept = default;

    /// Encodes wide text up to its NUL in `codePage`. Surrogates and values
    /// above U+10FFFF become the bytes of U+FFFD. Raises CException for a code
    /// page other than the above.
    CString(const wchar_t* text, unsigned codePage);
    /// Encodes `text` in `codePage`, as the constructor from a wide C string does.
    CString(const CUnicodeString& text, unsigned codePage);

    /// Decodes the bytes in `codePage`; every maximal ill-formed subsequence
    /// becomes one U+FFFD. Raises CException for an unknown code page.
    CUnicodeString CreateUnicodeString(unsigned codePage) const;
};

} // namespace Kestrum
