// The viewer's patterns. The plain text keeps the classic search's own
// matching (ViewerRows.h); everything else goes through PCRE2 with UTF and
// Unicode properties, the literal kind with PCRE2_LITERAL, so that one engine
// decides what matches and what is highlighted.

#include "SearchPattern.h"

#include <pcre2.h>
#include <utf8proc.h>

#include "ViewerRows.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

pcre2_code_32* codeOf(void* code)
{
    return static_cast<pcre2_code_32*>(code);
}

pcre2_match_data_32* dataOf(void* data)
{
    return static_cast<pcre2_match_data_32*>(data);
}

Kestrum::CUnicodeString errorText(int error)
{
    PCRE2_UCHAR32 message[256];
    const int length = pcre2_get_error_message_32(error, message, sizeof message / sizeof message[0]);
    Kestrum::CUnicodeString text;
    for (int i = 0; i < length; ++i) {
        text += static_cast<wchar_t>(message[i]);
    }
    return text;
}

// A match that PCRE2 refuses (an ill-formed line: a lone surrogate) matches nothing.
constexpr unsigned MatchOptions = PCRE2_NO_UTF_CHECK;

} // namespace

bool HasUpperCase(const Kestrum::CUnicodeString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        const unsigned long value = static_cast<unsigned long>(text[i]);
        if (value > 0x10FFFF) {
            continue;
        }
        const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(value));
        if (category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT) {
            return true;
        }
    }
    return false;
}

CSearchPattern::~CSearchPattern()
{
    release();
}

void CSearchPattern::release()
{
    pcre2_match_data_free_32(dataOf(matchData));
    pcre2_code_free_32(codeOf(code));
    matchData = nullptr;
    code = nullptr;
}

bool CSearchPattern::Set(const Kestrum::CUnicodeString& typed, TPatternKind patternKind, bool smartCase)
{
    release();
    text = typed;
    kind = patternKind;
    problem = Kestrum::CUnicodeString();
    ignoreCase = smartCase && !HasUpperCase(typed);
    plain = kind == TPatternKind::Literal && !ignoreCase;
    if (plain) {
        return true;
    }
    // PCRE2_LITERAL takes no PCRE2_UCP; in UTF mode its caseless matching
    // folds every letter all the same.
    std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    options |= kind == TPatternKind::Literal ? PCRE2_LITERAL : PCRE2_UCP;
    options |= ignoreCase ? PCRE2_CASELESS : 0;
    int error = 0;
    PCRE2_SIZE offset = 0;
    static_assert(sizeof(wchar_t) == sizeof(PCRE2_UCHAR32), "wide strings are 32-bit code units");
    pcre2_code_32* compiled = pcre2_compile_32(reinterpret_cast<PCRE2_SPTR32>(typed.Ptr()),
        static_cast<PCRE2_SIZE>(typed.Length()), options, &error, &offset, nullptr);
    if (compiled == nullptr) {
        problem = errorText(error);
        return false;
    }
    pcre2_jit_compile_32(compiled, PCRE2_JIT_COMPLETE);  // without JIT it still matches, more slowly
    code = compiled;
    matchData = pcre2_match_data_create_from_pattern_32(compiled, nullptr);
    if (matchData == nullptr) {
        release();
        problem = L"out of memory";
        return false;
    }
    return true;
}

bool CSearchPattern::Matches(const Kestrum::CUnicodeString& shown) const
{
    if (!IsSet()) {
        return false;
    }
    if (plain) {
        return !occurrencesIn(shown, text).empty();
    }
    return pcre2_match_32(codeOf(code), reinterpret_cast<PCRE2_SPTR32>(shown.Ptr()),
               static_cast<PCRE2_SIZE>(shown.Length()), 0, MatchOptions, dataOf(matchData), nullptr)
        >= 0;
}

std::vector<std::pair<int, int>> CSearchPattern::Spans(const Kestrum::CUnicodeString& shown) const
{
    std::vector<std::pair<int, int>> spans;
    if (!IsSet()) {
        return spans;
    }
    if (plain) {
        for (const int start : occurrencesIn(shown, text)) {
            spans.emplace_back(start, text.Length());
        }
        return spans;
    }
    const PCRE2_SIZE length = static_cast<PCRE2_SIZE>(shown.Length());
    PCRE2_SIZE at = 0;
    while (at <= length) {
        const int result = pcre2_match_32(codeOf(code), reinterpret_cast<PCRE2_SPTR32>(shown.Ptr()), length, at,
            MatchOptions, dataOf(matchData), nullptr);
        if (result < 0) {
            break;
        }
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer_32(dataOf(matchData));
        const PCRE2_SIZE start = vector[0];
        const PCRE2_SIZE end = vector[1];
        if (end > start) {
            spans.emplace_back(static_cast<int>(start), static_cast<int>(end - start));
            at = end;
        } else {
            at = start + 1;  // an empty match shows nothing: look on from the next character
        }
    }
    return spans;
}

} // namespace ConsoleTools
} // namespace Torvane
