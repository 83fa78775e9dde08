// The templates of torvane's own lines, for any bytes a catalog may hold:
//   - a template with no values, or with no brace, comes back as it is;
//   - each {1}..{9} that names a value is that value: placeholders filled
//     with themselves give the template back, the result is never longer than
//     the template with every placeholder a longest value, and a value that no
//     placeholder names changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "cli/Translated.h"

using namespace TorvaneFuzz;
using Torvane::Command::Filled;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* templateText = text.c_str();  // as a catalog gives it: up to its first NUL
    const std::string given(templateText);

    FUZZ_CHECK(Filled(templateText, {}) == given, printable(given));
    if (given.find('{') == std::string::npos) {
        FUZZ_CHECK(Filled(templateText, {"a", "b"}) == given, printable(given));
    }

    const std::string same = Filled(templateText, {"{1}", "{2}", "{3}"});
    FUZZ_CHECK(same == given, printable(given) + " -> " + printable(same));

    const std::string longest = "0123456789";
    const std::string filled = Filled(templateText, {longest, "x", ""});
    FUZZ_CHECK(filled.size() <= given.size() / 3 * longest.size() + given.size(), printable(given));
    if (given.find("{1}") == std::string::npos) {
        FUZZ_CHECK(Filled(templateText, {"other", "x", ""}) == filled, printable(given));
    }
    return 0;
}
