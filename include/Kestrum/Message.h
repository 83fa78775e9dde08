/// \file
/// Message texts looked up by key in the message resources.
///
/// The resources hold a default English text for every key the toolkit uses,
/// translated through gettext's catalogs (text domain "torvane", German and
/// French shipped) into the language gettext chooses from LANGUAGE, LC_ALL,
/// LC_MESSAGES and LANG once the host has called setlocale(LC_MESSAGES, "")
/// (or LC_ALL); English where no catalog has the text. A host may replace
/// any text at run time; a key with no text gives the key itself.
#pragma once

#include "Kestrum/UnicodeString.h"

namespace Kestrum {

/// A message named by its key; its text is looked up each time it is asked for.
class CMessage {
public:
    /// The message of `key`; the key is copied.
    explicit CMessage(const wchar_t* key);

    /// The key, as given.
    const CUnicodeString& Key() const noexcept { return key; }

    /// The text for the key as the resources hold it now.
    CUnicodeString UnicodeStr() const;

private:
    CUnicodeString key;
};

/// Replaces the text of `key` for every later lookup; both are copied.
void SetMessageText(const wchar_t* key, const wchar_t* text);

/// Brings back the default text of `key`.
void ResetMessageText(const wchar_t* key);

/// Where the catalogs are: `directory`/LANG/LC_MESSAGES/torvane.mo; null or
/// empty for the installed ones (the default). Copied; later lookups use it.
void SetMessageCatalogDirectory(const char* directory);

/// `english` (UTF-8, a msgid of the "torvane" domain) in the language the
/// catalogs give for the locale, as UTF-8; `english` itself where no catalog
/// holds it. The text lives as long as the process (or as `english`).
const char* CatalogText(const char* english);

} // namespace Kestrum
