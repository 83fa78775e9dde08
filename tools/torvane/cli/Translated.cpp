/*
 * Looks up English texts in the message catalogs and fills numbered values into them. Callers
 * translate the whole sentence first and pass the result to Filled, so the values themselves are
 * never looked up.
 */
#include "cli/Translated.h"

#include <string>

#include "Kestrum/Message.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace Command {

const char* _(const char* english)
{
    return Kestrum::CatalogText(english);
}

const char* C_(const char* context, const char* english)
{
    // gettext's key of a text in a context: the context, EOT, the text.
    const std::string key = std::string(context) + '\004' + english;
    const char* translated = Kestrum::CatalogText(key.c_str());
    // An untranslated key comes back with its context in front, so the plain English is returned
    // instead. The pointer into key must not escape either, as key dies here.
    return translated == key.c_str() || key == translated ? english : translated;
}

std::string Filled(const char* text, std::initializer_list<std::string> values)
{
    std::string filled;
    for (const char* at = text; *at != '\0'; ++at) {
        const bool placeholder = at[0] == '{' && at[1] >= '1' && at[1] <= '9' && at[2] == '}';
        // A number without a value is treated like ordinary text: with two values, "{3}" is copied
        // as it stands.
        const std::size_t number = placeholder ? static_cast<std::size_t>(at[1] - '1') : values.size();
        if (number < values.size()) {
            filled += values.begin()[number];
            // Two steps here and one from the loop pass the three characters of the placeholder.
            at += 2;
        } else {
            filled += *at;
        }
    }
    return filled;
}

Kestrum::CUnicodeString DialogText(const std::string& utf8)
{
    return Kestrum::CString(utf8.c_str()).CreateUnicodeString(Kestrum::CP_UTF8);
}

std::string Utf8Of(const Kestrum::CUnicodeString& text)
{
    const Kestrum::CString bytes(text, Kestrum::CP_UTF8);
    return std::string(bytes.Ptr(), static_cast<std::size_t>(bytes.Length()));
}

} // namespace Command
} // namespace Torvane
