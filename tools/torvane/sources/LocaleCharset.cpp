/*
 * Keeps one process-wide converter and its codeset name, stored together by ChooseLocaleCharset or
 * both left empty, so that a null converter means text passes unchanged.
 */
#include "sources/LocaleCharset.h"

#include <memory>

#include "Torvane/Windows.h"

namespace Torvane {
namespace Command {
namespace {

struct CLocaleCharset {
    std::string Codeset;
    std::unique_ptr<ConsoleTools::CCharsetConverter> Converter;
};

CLocaleCharset& chosen()
{
    static CLocaleCharset charset;
    return charset;
}

bool isAscii(const std::string& codeset)
{
    // glibc names the C locale's set ANSI_X3.4-1968; the match is exact, case included.
    return codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII";
}

} // namespace

void ChooseLocaleCharset()
{
    const std::string codeset = ConsoleTools::EnvironmentCodeset();
    if (ConsoleTools::IsUtf8Codeset(codeset.c_str()) || isAscii(codeset)) {
        return;
    }
    auto converter = std::make_unique<ConsoleTools::CCharsetConverter>(codeset.c_str());
    // Tested before anything is stored, so an unknown set leaves no name without a converter.
    if (!converter->Usable()) {
        return;
    }
    chosen().Codeset = codeset;
    chosen().Converter = std::move(converter);
}

ConsoleTools::CCharsetConverter* LocaleCharset()
{
    // Still owned by the static: a later successful ChooseLocaleCharset destroys what this points
    // to.
    return chosen().Converter.get();
}

const std::string& LocaleCodeset()
{
    return chosen().Codeset;
}

std::string InLocaleCharset(const std::string& utf8)
{
    ConsoleTools::CCharsetConverter* charset = LocaleCharset();
    return charset == nullptr ? utf8 : ConsoleTools::EncodeForTerminal(*charset, utf8.data(), utf8.size());
}

} // namespace Command
} // namespace Torvane
