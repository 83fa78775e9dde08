// The viewer's patterns. The plain text keeps the classic search's own
// matching (ViewerRows.h); everything else goes through PCRE2 with UTF and
// Unicode properties, the literal kind with PCRE2_LITERAL, so that one engine
// decides what matches and what is highlighted. The bytes of a source are
// matched by the same engine on 8-bit code units, compiled from the same
// text with the same options: in UTF mode both match characters alike.

#include "SearchPattern.h"

#include <atomic>
#include <cwchar>
#include <string>

#include <pcre2.h>
#include <utf8proc.h>

#include "ClearBytes.h"
#include "Kestrum/String.h"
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

pcre2_code_8* code8Of(void* code)
{
    return static_cast<pcre2_code_8*>(code);
}

pcre2_match_data_8* data8Of(void* data)
{
    return static_cast<pcre2_match_data_8*>(data);
}

std::uint64_t nextIdentity()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Whether a match that PCRE2 finds in many lines at once starts in a line
// that matches on its own whenever one does, so that the lines need not be
// matched one by one. True unless the expression holds what may look past a
// line's ends or cut a search short: a group of the (? kinds (lookaround,
// atomic, options, conditions), a verb (*, \A \z \Z \G \K, a possessive
// quantifier. Read from the text without parsing it, so a backslash before
// such a sequence counts too, which errs only towards matching line by line.
bool staysInLines(const std::wstring& expression)
{
    static const wchar_t* const sequences[] = {
        L"(?", L"(*", L"\\A", L"\\z", L"\\Z", L"\\G", L"\\K", L"*+", L"++", L"?+", L"}+"};
    for (const wchar_t* sequence : sequences) {
        for (std::size_t at = expression.find(sequence); at != std::wstring::npos;
             at = expression.find(sequence, at + 1)) {
            if (std::wcscmp(sequence, L"(?") != 0 || expression.compare(at, 3, L"(?:") != 0) {
                return false;
            }
        }
    }
    return true;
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
    pcre2_match_data_free_8(data8Of(matchData8));
    pcre2_code_free_8(code8Of(code8));
    matchData = nullptr;
    code = nullptr;
    matchData8 = nullptr;
    code8 = nullptr;
    localToLines = false;
    matchesAsText = false;
}

bool CSearchPattern::Set(const Kestrum::CUnicodeString& typed, TPatternKind patternKind, bool smartCase)
{
    release();
    text = typed;
    kind = patternKind;
    problem = Kestrum::CUnicodeString();
    ignoreCase = smartCase && !HasUpperCase(typed);
    plain = kind == TPatternKind::Literal && !ignoreCase;
    identity = nextIdentity();
    // PCRE2_LITERAL takes no PCRE2_UCP; in UTF mode its caseless matching
    // folds every letter all the same.
    std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    options |= kind == TPatternKind::Literal ? PCRE2_LITERAL : PCRE2_UCP;
    options |= ignoreCase ? PCRE2_CASELESS : 0;
    compileForBytes(options);
    if (plain) {
        return true;
    }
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

// The bytes' code: the same options, and with many lines in one subject ^
// and $ at each line's ends (a carriage return before a line feed ends it
// too). \C, one code unit, differs between the widths and is refused: then
// every line is looked at.
void CSearchPattern::compileForBytes(std::uint32_t options)
{
    const bool literal = (options & PCRE2_LITERAL) != 0;
    pcre2_compile_context_8* context = pcre2_compile_context_create_8(nullptr);
    if (context == nullptr) {
        return;
    }
    pcre2_set_newline_8(context, PCRE2_NEWLINE_ANYCRLF);
    const Kestrum::CString utf8(text, Kestrum::CP_UTF8);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_8* compiled = pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(utf8.Ptr()),
        static_cast<PCRE2_SIZE>(utf8.Length()), options | (literal ? 0 : PCRE2_MULTILINE | PCRE2_NEVER_BACKSLASH_C),
        &error, &offset, context);
    pcre2_compile_context_free_8(context);
    if (compiled == nullptr) {
        return;
    }
    pcre2_jit_compile_8(compiled, PCRE2_JIT_COMPLETE);
    matchData8 = pcre2_match_data_create_8(1, nullptr);
    if (matchData8 == nullptr) {
        pcre2_code_free_8(compiled);
        return;
    }
    code8 = compiled;
    const std::wstring wide(text.Ptr(), static_cast<std::size_t>(text.Length()));
    localToLines = literal || staysInLines(wide);
    // An expression without metacharacters matches as its text does.
    matchesAsText = literal || wide.find_first_of(L"\\^$.[|()?*+{") == std::wstring::npos;
}

const Kestrum::CUnicodeString* CSearchPattern::LiteralText(bool& ignoresCase) const
{
    ignoresCase = ignoreCase;
    return matchesAsText && IsSet() ? &text : nullptr;
}

int CSearchPattern::lineMatches(const char* bytes, std::size_t length) const
{
    const int result = pcre2_match_8(code8Of(code8), reinterpret_cast<PCRE2_SPTR8>(bytes),
        static_cast<PCRE2_SIZE>(ShownLength(bytes, length)), 0, 0, data8Of(matchData8), nullptr);
    return result >= 0 ? 1 : result == PCRE2_ERROR_NOMATCH ? 0 : -1;
}

void CSearchPattern::clearLinesThatMatch(const char* bytes, std::size_t from, std::size_t to,
    std::vector<CByteLineCandidate>& found) const
{
    std::size_t at = from;
    while (at < to) {
        std::size_t start = at;
        if (localToLines) {
            // The first match of the region, then its line on its own: a
            // match may run on over a line feed that the line's own cannot.
            const int result = pcre2_match_8(code8Of(code8), reinterpret_cast<PCRE2_SPTR8>(bytes),
                static_cast<PCRE2_SIZE>(to), static_cast<PCRE2_SIZE>(at), 0, data8Of(matchData8), nullptr);
            if (result == PCRE2_ERROR_NOMATCH) {
                return;
            }
            if (result >= 0) {
                const PCRE2_SIZE matchStart = pcre2_get_ovector_pointer_8(data8Of(matchData8))[0];
                start = LineStartOf(bytes, static_cast<std::size_t>(matchStart), at);
                if (start >= to) {
                    return;  // an empty match after the last line feed: no line of the region
                }
            }
        }
        const std::size_t end = LineEndOf(bytes, start, to);
        const int matches = lineMatches(bytes + start, end - start);
        if (matches != 0) {
            found.push_back(CByteLineCandidate{start, matches > 0});
        }
        at = end + 1;
    }
}

void CSearchPattern::LinesThatMayMatch(const char* bytes, std::size_t length,
    std::vector<CByteLineCandidate>& found) const
{
    if (!IsSet()) {
        return;  // nothing matches
    }
    if (code8 == nullptr) {
        for (std::size_t at = 0; at < length; at = LineEndOf(bytes, at, length) + 1) {
            found.push_back(CByteLineCandidate{at, false});
        }
        return;
    }
    for (std::size_t at = 0; at < length;) {
        const std::size_t unclear = at + FirstUnclearByte(bytes + at, length - at);
        const std::size_t clearEnd = unclear < length ? LineStartOf(bytes, unclear, at) : length;
        clearLinesThatMatch(bytes, at, clearEnd, found);
        if (unclear >= length) {
            return;
        }
        found.push_back(CByteLineCandidate{clearEnd, false});
        at = LineEndOf(bytes, unclear, length) + 1;
    }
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
