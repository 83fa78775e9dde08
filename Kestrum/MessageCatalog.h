// The default texts translated through gettext's catalogs of the toolkit's
// text domain, in the language gettext chooses for the locale (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, once the host has called setlocale).
#pragma once

#include "Kestrum/UnicodeString.h"

namespace Kestrum {

// The text domain of the toolkit's catalogs: DIR/LANG/LC_MESSAGES/torvane.mo.
constexpr const char* MessageTextDomain = "torvane";

// `english` (a default text) in the catalog's language; the text itself when
// no catalog holds it.
CUnicodeString TranslatedDefault(const wchar_t* english);

} // namespace Kestrum
