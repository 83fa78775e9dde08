// What the viewer searches for: a literal text, case-sensitive, as the
// classic search has it, or, with the options of less users, a regular
// expression (PCRE2, matched on the wide line as drawn) or a literal text
// (Ctrl-R at the prompt), either with smart case: case is ignored unless the
// pattern holds an upper-case letter. The same pattern matches a source's
// UTF-8 bytes too (CLineBytesMatcher), with the same engine in 8-bit code
// units, so that a search need not decode the lines it rules out.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Kestrum/UnicodeString.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace ConsoleTools {

enum class TPatternKind {
    Literal,  // the text as typed
    Regular,  // a regular expression, PCRE2's syntax
};

class CSearchPattern final : public CLineBytesMatcher {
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

    // The lines of `bytes` that may match (CLineBytesMatcher): the lines
    // whose bytes tell (ClearBytes.h) are matched in their bytes, each other
    // line is a candidate to look at.
    void LinesThatMayMatch(const char* bytes, std::size_t length, std::vector<CByteLineCandidate>& found) const override;
    std::uint64_t Identity() const override { return identity; }
    const Kestrum::CUnicodeString* LiteralText(bool& ignoresCase) const override;

private:
    void release();
    void compileForBytes(std::uint32_t options);
    // Whether the line `bytes` (without its line feed) matches, or -1 when
    // the engine gave up (a match limit): then the line is looked at.
    int lineMatches(const char* bytes, std::size_t length) const;
    // The lines of clear bytes [from, to) that match (every line of a
    // region is clear, and the region ends where a line does).
    void clearLinesThatMatch(const char* bytes, std::size_t from, std::size_t to,
        std::vector<CByteLineCandidate>& found) const;

    Kestrum::CUnicodeString text;
    Kestrum::CUnicodeString problem;
    bool plain = false;
    TPatternKind kind = TPatternKind::Literal;
    bool ignoreCase = false;
    void* code = nullptr;       // pcre2_code_32, when not plain
    void* matchData = nullptr;  // pcre2_match_data_32 for it
    void* code8 = nullptr;      // pcre2_code_8 for the bytes; none: every line is looked at
    void* matchData8 = nullptr;
    // A match over many lines at once ends in the line it starts in, as the
    // line's own would: no assertion looks past a line (see SearchPattern.cpp).
    bool localToLines = false;
    bool matchesAsText = false;  // a literal text, or an expression without metacharacters
    std::uint64_t identity = 0;
};

// Whether `text` holds an upper-case letter (utf8proc's categories Lu, Lt).
bool HasUpperCase(const Kestrum::CUnicodeString& text);

} // namespace ConsoleTools
} // namespace Torvane
