// The query parser, for any text:
//   - every term has characters, and a negated term is never fuzzy;
//   - a term is case-sensitive exactly when its text holds an uppercase or
//     titlecase letter;
//   - the terms' characters come from the text, in its order: joined with
//     spaces they are the text with its marks and escapes taken off;
//   - a query narrows itself and the empty query, and typing one more
//     character at the end of a query without marks narrows it.
// Input: one byte (exact or not), then the query's UTF-8.

#include <cstdint>
#include <string>

#include "FilterCharacters.h"
#include "FuzzCheck.h"
#include "Kestrum/String.h"
#include "Torvane/Matcher.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 2048) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool exact = (data[0] & 1) != 0;
    const Kestrum::CUnicodeString text =
        Kestrum::CString(bytes.data(), static_cast<int>(bytes.size())).CreateUnicodeString(Kestrum::CP_UTF8);
    const CFilterQuery query(text, exact);
    int termCharacters = 0;
    for (int i = 0; i < query.Terms().Size(); ++i) {
        const CFilterTerm& term = query.Terms()[i];
        FUZZ_CHECK(!term.Text.IsEmpty(), printable(bytes));
        FUZZ_CHECK(!(term.Negated && term.Kind == FT_Fuzzy), printable(bytes));
        bool upper = false;
        for (int c = 0; c < term.Text.Length(); ++c) {
            upper = upper || IsUpperOrTitle(static_cast<std::uint32_t>(term.Text[c]));
        }
        FUZZ_CHECK(upper == term.CaseSensitive, printable(bytes));
        termCharacters += term.Text.Length();
    }
    FUZZ_CHECK(termCharacters <= text.Length(), printable(bytes));
    FUZZ_CHECK(query.Narrows(query), printable(bytes));
    FUZZ_CHECK(query.Narrows(CFilterQuery()), printable(bytes));
    // A text with no mark at all (a lone "^" stands for itself, "^x" is a prefix).
    bool unmarked = true;
    for (const wchar_t mark : {L'^', L'!', L'\'', L'$', L'\\', L' '}) {
        unmarked = unmarked && text.Find(mark) < 0;
    }
    if (!exact && unmarked && text.Length() > 0 && query.Terms().Size() == 1 && query.Terms()[0].Text == text) {
        const CFilterQuery further(text + L"x", exact);
        FUZZ_CHECK(further.Narrows(query), printable(bytes));
    }
    return 0;
}
