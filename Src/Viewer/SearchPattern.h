// What the viewer searches for: a literal text, case-sensitive, as the
// classic search has it, or, with the options of less users, a regular
// expression (PCRE2, matched on the wide line as drawn) or a literal text
// (Ctrl-R at the prompt), either with smart case: case is ignored unless the
// pattern holds an upper-case letter.
#pragma once

#include <utility>
#include <vector>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

enum class TPatternKind {
    Literal,  // the text as typed
    Regular,  // a regular expression, PCRE2's syntax
};

class CSearchPattern {
public:
    CSearchPattern() = default;
    ~CSearchPattern();
    CSearchPattern(const CSearchPattern&) = delete;
    CSearchPattern& operator=(const CSearchPattern&) = delete;

    // Takes `text` (not empty) as `kind`, with smart case when `smartCase`,
    // else with case as typed. False for a regular expression that does not
    // compile: Problem() says why, and nothing matches.
    bool Set(const Kestrum::CUnicodeString& text, TPatternKind kind, bool smartCase);

    // A literal text whose case counts: the sources can rule lines out from
    // their bytes (CLineSource::NextLineThatMayShow).
    bool IsPlainText() const { return plain; }
    const Kestrum::CUnicodeString& Text() const { return text; }
    const Kestrum::CUnicodeString& Problem() const { return problem; }
    bool IgnoresCase() const { return ignoreCase; }
    bool IsRegular() const { return kind == TPatternKind::Regular; }
    bool IsSet() const { return !text.IsEmpty() && problem.IsEmpty(); }

    // Whether `shown` (a line as drawn) holds a match.
    bool Matches(const Kestrum::CUnicodeString& shown) const;
    // The matches in `shown`, left to right without overlaps: start and
    // length of each, none empty (an empty match is passed over).
    std::vector<std::pair<int, int>> Spans(const Kestrum::CUnicodeString& shown) const;

private:
    void release();

    Kestrum::CUnicodeString text;
    Kestrum::CUnicodeString problem;
    bool plain = false;
    TPatternKind kind = TPatternKind::Literal;
    bool ignoreCase = false;
    void* code = nullptr;       // pcre2_code_32, when not plain
    void* matchData = nullptr;  // pcre2_match_data_32 for it
};

// Whether `text` holds an upper-case letter (utf8proc's categories Lu, Lt).
bool HasUpperCase(const Kestrum::CUnicodeString& text);

} // namespace ConsoleTools
} // namespace Torvane
