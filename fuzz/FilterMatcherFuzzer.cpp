// The matcher and the sliced search, for any query and lines:
//   - a line matches exactly when the brute-force reference of the documented
//     rules says so, with the same score, on lines short enough for it;
//   - every reported position is a character of the line that matches a
//     character of a term, ascending and without repeats;
//   - a line that matches a term never matches that term negated;
//   - the search, run in slices of any size and narrowed from an earlier
//     query, finds exactly the lines the matcher matches, ranked by
//     RanksBefore (or in order with --no-sort), as --filter writes them.
// Input: one byte of options (exact, sorting, slice size, the earlier search
// whole or cut off), the query up to
// the first line feed, an earlier query up to the next, then the lines.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FilterCharacters.h"
#include "FilterReference.h"
#include "FuzzCheck.h"
#include "Kestrum/String.h"
#include "Torvane/FilterSearch.h"
#include "Torvane/Matcher.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

Kestrum::CUnicodeString decoded(const std::string& utf8)
{
    return Kestrum::CString(utf8.data(), static_cast<int>(utf8.size())).CreateUnicodeString(Kestrum::CP_UTF8);
}

std::string nextLine(const std::string& bytes, std::size_t& at)
{
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string line = bytes.substr(at, end - at);
    at = std::min(end + 1, bytes.size());
    return line;
}

// Long lines make the reference's every-alignment search too slow.
constexpr std::size_t ReferenceLimit = 24;

std::vector<std::uint32_t> charactersOf(const CLineBytes& line)
{
    std::vector<std::uint32_t> characters(line.Length);
    characters.resize(DecodeUtf8(line.Data, line.Length, characters.data()));
    return characters;
}

void checkLine(const CFilterQuery& query, CFilterMatcher& matcher, const CLineBytes& line)
{
    const std::string shown(line.Data, line.Length);
    int score = 0;
    Kestrum::CArray<int> positions;
    const bool matched = matcher.MatchPositions(line.Data, line.Length, positions, score);
    int plainScore = 0;
    FUZZ_CHECK(matcher.Matches(line.Data, line.Length, plainScore) == matched, printable(shown));
    FUZZ_CHECK(!matched || plainScore == score, printable(shown));
    const std::vector<std::uint32_t> characters = charactersOf(line);
    if (matched) {
        for (int p = 0; p < positions.Size(); ++p) {
            FUZZ_CHECK(positions[p] >= 0 && positions[p] < static_cast<int>(characters.size()), printable(shown));
            FUZZ_CHECK(p == 0 || positions[p - 1] < positions[p], printable(shown));
            bool matchesATermCharacter = false;
            for (int t = 0; t < query.Terms().Size() && !matchesATermCharacter; ++t) {
                const CFilterTerm& term = query.Terms()[t];
                for (int c = 0; c < term.Text.Length() && !matchesATermCharacter; ++c) {
                    matchesATermCharacter = !term.Negated &&
                        CFilterReference::equal(characters[positions[p]], static_cast<std::uint32_t>(term.Text[c]),
                            term.CaseSensitive);
                }
            }
            FUZZ_CHECK(matchesATermCharacter, printable(shown));
        }
    }
    if (characters.size() <= ReferenceLimit) {
        CFilterReference reference;
        reference.Characters = characters;
        int referenceScore = 0;
        FUZZ_CHECK(reference.Match(query, referenceScore) == matched, printable(shown));
        FUZZ_CHECK(!matched || referenceScore == score, printable(shown));
    }
}

// No line matches a term and that term negated.
void checkNegation(const CFilterTerm& term, const CLineBytes& line)
{
    if (term.Kind == FT_Fuzzy || term.Text.IsEmpty()) {
        return;
    }
    Kestrum::CUnicodeString text = term.Text;
    const wchar_t* marks[] = {L"'", L"^", L"", L"^"};
    const wchar_t* ends[] = {L"", L"", L"$", L"$"};
    const int kind = term.Kind == FT_Substring ? 0 : term.Kind == FT_Prefix ? 1 : term.Kind == FT_Suffix ? 2 : 3;
    if (text.Find(L" ") >= 0 || text[0] == L'!' || text[0] == L'^' || text[0] == L'\'' || text[text.Length() - 1] == L'$') {
        return;  // marks of its own would change what it means
    }
    const Kestrum::CUnicodeString positive = Kestrum::CUnicodeString(marks[kind]) + text + ends[kind];
    CFilterMatcher plain{CFilterQuery(positive)};
    CFilterMatcher negated{CFilterQuery(Kestrum::CUnicodeString(L"!") + positive)};
    int score = 0;
    FUZZ_CHECK(plain.Matches(line.Data, line.Length, score) != negated.Matches(line.Data, line.Length, score),
        printable(std::string(line.Data, line.Length)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool exact = (data[0] & 1) != 0;
    const bool sort = (data[0] & 2) == 0;
    const std::int64_t slice = 1 + ((data[0] >> 2) & 0x1F);
    const bool earlierComplete = (data[0] & 0x80) != 0;  // narrowed from a whole search: scores may be lazy
    std::size_t at = 0;
    const CFilterQuery query(decoded(nextLine(bytes, at)), exact);
    const CFilterQuery earlier(decoded(nextLine(bytes, at)), exact);
    CLineStore lines;
    while (at < bytes.size()) {
        const std::string line = nextLine(bytes, at);
        lines.AddLine(line.data(), line.size());
    }
    CFilterMatcher matcher(query);
    std::vector<std::uint32_t> expected;
    std::vector<int> scores;
    for (std::int64_t i = 0; i < lines.Count(); ++i) {
        const CLineBytes line = lines.ShownLine(i);
        checkLine(query, matcher, line);
        for (int t = 0; t < query.Terms().Size(); ++t) {
            checkNegation(query.Terms()[t], line);
        }
        int score = 0;
        if (matcher.Matches(line.Data, line.Length, score)) {
            expected.push_back(static_cast<std::uint32_t>(i));
            scores.push_back(score);
        }
    }
    std::vector<std::size_t> order(expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (sort && query.Ranks()) {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return RanksBefore(scores[a], lines.ShownLine(expected[a]).Length, expected[a], scores[b],
                lines.ShownLine(expected[b]).Length, expected[b]);
        });
    }
    CFilterSearch search(lines, sort);
    search.SetQuery(earlier);
    while (!search.Step(slice) && earlierComplete) {
    }
    search.SetQuery(query);  // narrowed from the earlier one where it may be
    while (!search.Step(slice)) {
    }
    FUZZ_CHECK(search.MatchCount() == static_cast<std::int64_t>(expected.size()), "match count");
    for (std::size_t r = 0; r < order.size(); ++r) {
        FUZZ_CHECK(search.MatchLine(static_cast<std::int64_t>(r)) == expected[order[r]], "rank " + std::to_string(r));
    }
    return 0;
}
