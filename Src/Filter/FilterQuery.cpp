// A query split into its terms, and whether one query narrows another.

#include <algorithm>
#include <cstdint>

#include "FilterCharacters.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

// The words of `text` split at spaces; a backslash before a space makes the space part of its word.
CArray<CUnicodeString> splitAtSpaces(const CUnicodeString& text)
{
    CArray<CUnicodeString> words;
    CArray<wchar_t> word;
    auto endWord = [&] {
        if (!word.IsEmpty()) {
            words.Add(CUnicodeString(word.Ptr(), word.Size()));
            word = CArray<wchar_t>();
        }
    };
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const wchar_t character = text[i];
        if (character == L'\\' && i + 1 < length && text[i + 1] == L' ') {
            word.Add(L' ');
            ++i;
        } else if (character == L' ') {
            endWord();
        } else {
            word.Add(character);
        }
    }
    endWord();
    return words;
}

bool hasUpperOrTitle(const CUnicodeString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        if (IsUpperOrTitle(static_cast<std::uint32_t>(text[i]))) {
            return true;
        }
    }
    return false;
}

CFilterTerm plainTerm(const CUnicodeString& text, bool exact)
{
    CFilterTerm term;
    term.Kind = exact ? FT_Substring : FT_Fuzzy;
    term.Text = text;
    return term;
}

CFilterTerm parseTerm(const CUnicodeString& word, bool exact)
{
    int start = 0;
    int end = word.Length();
    CFilterTerm term;
    if (end - start > 1 && word[start] == L'!') {
        term.Negated = true;
        ++start;
    }
    bool prefix = false;
    bool quoted = false;
    if (end - start > 0 && word[start] == L'^') {
        prefix = true;
        ++start;
    } else if (end - start > 0 && word[start] == L'\'') {
        quoted = true;
        ++start;
    }
    bool suffix = false;
    if (end - start > 0 && word[end - 1] == L'$') {
        suffix = true;
        --end;
    }
    if (end <= start) {
        return plainTerm(word, exact);  // marks with nothing to act on stand for themselves
    }
    term.Text = CUnicodeString(word.Ptr() + start, end - start);
    if (prefix && suffix) {
        term.Kind = FT_Whole;
    } else if (prefix) {
        term.Kind = FT_Prefix;
    } else if (suffix) {
        term.Kind = FT_Suffix;
    } else if (quoted) {
        term.Kind = exact ? FT_Fuzzy : FT_Substring;
    } else {
        term.Kind = exact ? FT_Substring : FT_Fuzzy;
    }
    if (term.Negated && term.Kind == FT_Fuzzy) {
        term.Kind = FT_Substring;  // "not these characters somewhere in order" would exclude nearly every line
    }
    return term;
}

bool equalCharacter(wchar_t a, wchar_t b, bool ignoreCase)
{
    if (!ignoreCase) {
        return a == b;
    }
    return SimpleCaseFold(static_cast<std::uint32_t>(a)) == SimpleCaseFold(static_cast<std::uint32_t>(b));
}

// `prefix` begins `text`, compared as a term that ignores case when `ignoreCase`.
bool beginsWith(const CUnicodeString& text, const CUnicodeString& prefix, bool ignoreCase)
{
    if (prefix.Length() > text.Length()) {
        return false;
    }
    for (int i = 0; i < prefix.Length(); ++i) {
        if (!equalCharacter(text[i], prefix[i], ignoreCase)) {
            return false;
        }
    }
    return true;
}

bool endsWith(const CUnicodeString& text, const CUnicodeString& suffix, bool ignoreCase)
{
    const int offset = text.Length() - suffix.Length();
    if (offset < 0) {
        return false;
    }
    for (int i = 0; i < suffix.Length(); ++i) {
        if (!equalCharacter(text[offset + i], suffix[i], ignoreCase)) {
            return false;
        }
    }
    return true;
}

// Every line that `later` matches is matched by `earlier`: what typing
// further at the end of a term gives.
bool implies(const CFilterTerm& later, const CFilterTerm& earlier)
{
    if (later.Negated != earlier.Negated) {
        return false;
    }
    if (later.Negated) {
        // Not holding a shorter text means not holding a longer one that begins with it.
        return later.Kind == earlier.Kind && later.CaseSensitive == earlier.CaseSensitive &&
               beginsWith(earlier.Text, later.Text, false) &&
               (earlier.Kind == FT_Substring || earlier.Kind == FT_Prefix ? true : earlier.Text == later.Text);
    }
    // A term that ignores case is implied by one that does not; not the reverse.
    if (earlier.CaseSensitive && !later.CaseSensitive) {
        return false;
    }
    const bool ignoreCase = !earlier.CaseSensitive;
    switch (earlier.Kind) {
    case FT_Fuzzy:
        return beginsWith(later.Text, earlier.Text, ignoreCase);
    case FT_Substring:
        return later.Kind != FT_Fuzzy && beginsWith(later.Text, earlier.Text, ignoreCase);
    case FT_Prefix:
        return (later.Kind == FT_Prefix || later.Kind == FT_Whole) && beginsWith(later.Text, earlier.Text, ignoreCase);
    case FT_Suffix:
        return (later.Kind == FT_Suffix || later.Kind == FT_Whole) && endsWith(later.Text, earlier.Text, ignoreCase);
    case FT_Whole:
        return later.Kind == FT_Whole && later.Text.Length() == earlier.Text.Length() &&
               beginsWith(later.Text, earlier.Text, ignoreCase);
    }
    return false;
}

} // namespace

CFilterQuery::CFilterQuery(const CUnicodeString& text, bool exact)
{
    const CArray<CUnicodeString> words = splitAtSpaces(text);
    for (int i = 0; i < words.Size(); ++i) {
        CFilterTerm term = parseTerm(words[i], exact);
        term.CaseSensitive = hasUpperOrTitle(term.Text);
        terms.Add(term);
    }
}

bool CFilterQuery::Ranks() const
{
    for (int i = 0; i < terms.Size(); ++i) {
        if (!terms[i].Negated) {
            return true;
        }
    }
    return false;
}

bool CFilterQuery::SameAs(const CFilterQuery& other) const
{
    if (terms.Size() != other.terms.Size()) {
        return false;
    }
    for (int i = 0; i < terms.Size(); ++i) {
        const CFilterTerm& a = terms[i];
        const CFilterTerm& b = other.terms[i];
        if (a.Kind != b.Kind || a.Negated != b.Negated || a.CaseSensitive != b.CaseSensitive || !(a.Text == b.Text)) {
            return false;
        }
    }
    return true;
}

int CFilterQuery::ScoreGainOver(const CFilterQuery& earlier) const
{
    if (terms.Size() != earlier.terms.Size()) {
        return -1;
    }
    int gain = 0;
    int changed = 0;
    for (int i = 0; i < terms.Size(); ++i) {
        const CFilterTerm& later = terms[i];
        const CFilterTerm& before = earlier.terms[i];
        if (later.Kind == before.Kind && later.Negated == before.Negated &&
            later.CaseSensitive == before.CaseSensitive && later.Text == before.Text) {
            continue;
        }
        // Typed further: the first characters' best alignment scores at most
        // what the earlier term's best did (its characters ignore case at
        // least as much), and each new one adds at most a match.
        if (later.Kind != FT_Fuzzy || before.Kind != FT_Fuzzy || later.Negated || before.Negated ||
            !beginsWith(later.Text, before.Text, false) || ++changed > 1) {
            return -1;
        }
        const int perCharacter =
            FilterScore::Match + std::max(FilterScore::Consecutive, FilterScore::BonusLineStartOrSlash);
        gain = (later.Text.Length() - before.Text.Length()) * perCharacter;
    }
    return gain;
}

bool CFilterQuery::Narrows(const CFilterQuery& earlier) const
{
    for (int i = 0; i < earlier.terms.Size(); ++i) {
        bool impliedByOne = false;
        for (int j = 0; j < terms.Size() && !impliedByOne; ++j) {
            impliedByOne = implies(terms[j], earlier.terms[i]);
        }
        if (!impliedByOne) {
            return false;
        }
    }
    return true;
}

} // namespace ConsoleTools
} // namespace Torvane
