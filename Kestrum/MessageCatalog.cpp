// Default texts through gettext.

#include "MessageCatalog.h"

#include <libintl.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Kestrum/Message.h"
#include "Utf8.h"

#ifndef TORVANE_LOCALE_DIR
#define TORVANE_LOCALE_DIR "/usr/local/share/locale"
#endif

namespace Kestrum {
namespace {

// Lock guards both fields. While Bound is false, the next lookup has to bind Directory first.
struct CCatalogBinding {
    std::mutex Lock;
    std::string Directory = TORVANE_LOCALE_DIR;
    bool Bound = false;
};

CCatalogBinding& binding()
{
    static CCatalogBinding instance;
    return instance;
}

// Binds the domain before the first lookup (and again after the directory
// changed); the texts come as UTF-8 whatever the locale's character set.
void bindOnce()
{
    CCatalogBinding& catalogs = binding();
    std::lock_guard<std::mutex> guard(catalogs.Lock);
    if (!catalogs.Bound) {
        bindtextdomain(MessageTextDomain, catalogs.Directory.c_str());
        bind_textdomain_codeset(MessageTextDomain, "UTF-8");
        catalogs.Bound = true;
    }
}

} // namespace

// Binds nothing itself: clearing Bound makes the next lookup do it. Null or "" goes back to the
// built-in directory.
void SetMessageCatalogDirectory(const char* directory)
{
    CCatalogBinding& catalogs = binding();
    std::lock_guard<std::mutex> guard(catalogs.Lock);
    catalogs.Directory = directory != nullptr && *directory != '\0' ? directory : TORVANE_LOCALE_DIR;
    catalogs.Bound = false;
}

// The result is gettext's own string, or `english` itself without a translation, so the caller
// must not free or change it.
const char* CatalogText(const char* english)
{
    bindOnce();
    return dgettext(MessageTextDomain, english);
}

// gettext works on bytes, so the English goes out as UTF-8 and the translation comes back through
// Decode.
CUnicodeString TranslatedDefault(const wchar_t* english)
{
    bindOnce();
    const std::size_t length = std::wcslen(english);
    // The extra element holds the terminator, which Encode does not write.
    std::vector<char> key(Utf8::EncodedLength(english, length) + 1);
    *Utf8::Encode(english, length, key.data()) = '\0';
    const char* translated = dgettext(MessageTextDomain, key.data());
    // dgettext returns its argument when it finds nothing. A translation equal to the English
    // takes the same way out and needs no decoding.
    if (translated == key.data() || std::strcmp(translated, key.data()) == 0) {
        return CUnicodeString(english);
    }
    const std::size_t bytes = std::strlen(translated);
    std::vector<wchar_t> text(Utf8::DecodedLength(translated, bytes) + 1);
    *Utf8::Decode(translated, bytes, text.data()) = L'\0';
    return CUnicodeString(text.data());
}

} // namespace Kestrum
