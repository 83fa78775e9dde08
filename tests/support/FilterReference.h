// The matcher's documented rules written the slow way, for the differential
// test and the fuzz target: every alignment of a fuzzy term is tried, every
// start of a run, and the score of each is summed term by term as the
// matcher's header writes it down.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "FilterCharacters.h"
#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

// Match turns each term of a query into code points, sends fuzzy terms to bestFuzzy and the other
// kinds to bestRun, and adds up what they return. Both searches compare characters with equal and
// hand the matched positions to alignmentScore, so the two differ only in which positions they
// try. Characters holds the line and must be filled before Match is called; no method changes it.
struct CFilterReference {
    std::vector<std::uint32_t> Characters;

    static bool equal(std::uint32_t line, std::uint32_t term, bool sensitive)
    {
        const bool asciiLetter = IsAsciiLetter(term);
        if (sensitive) {
            return line == term || (asciiLetter && AsciiBaseLetter(line) == term);
        }
        // The base-letter comparison reduces only the line's character and needs an ASCII letter
        // in the term, so any other term character has to match directly or by case folding.
        return SimpleCaseFold(line) == SimpleCaseFold(term) ||
               (asciiLetter && AsciiFold(AsciiBaseLetter(line)) == AsciiFold(term));
    }

    int bonus(int j) const { return WordStartBonus(j > 0 ? Characters[j - 1] : 0, Characters[j], j == 0); }

    int alignmentScore(const std::vector<int>& at) const
    {
        int score = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            score += FilterScore::Match;
            if (i == 0) {
                score += bonus(at[0]) - FilterScore::Lead * at[0];
            } else if (at[i] == at[i - 1] + 1) {
                // A character right after the previous match earns the larger of the two values,
                // not their sum.
                score += std::max(FilterScore::Consecutive, bonus(at[i]));
            } else {
                // Matches at 2 and 5 skip 5 - 2 - 1 = 2 characters and so lose twice Gap.
                score += bonus(at[i]) - FilterScore::Gap * (at[i] - at[i - 1] - 1);
            }
        }
        return score;
    }

    // The best score of the term's characters in order from `from`, or INT_MIN.
    int bestFuzzy(const std::vector<std::uint32_t>& term, bool sensitive, std::vector<int>& at) const
    {
        // The size of `at` is also the index of the next term character, so an empty term ends
        // here at once with score 0.
        if (at.size() == term.size()) {
            return alignmentScore(at);
        }
        int best = INT_MIN;
        const int from = at.empty() ? 0 : at.back() + 1;
        for (int j = from; j < static_cast<int>(Characters.size()); ++j) {
            if (equal(Characters[j], term[at.size()], sensitive)) {
                at.push_back(j);
                best = std::max(best, bestFuzzy(term, sensitive, at));
                // Restores the shared prefix so that the next j extends the same earlier
                // positions.
                at.pop_back();
            }
        }
        return best;
    }

    int bestRun(const CFilterTerm& term, const std::vector<std::uint32_t>& text, bool& found) const
    {
        found = false;
        int best = INT_MIN;
        const int n = static_cast<int>(Characters.size());
        const int k = static_cast<int>(text.size());
        // A text longer than the line never enters the loop, which leaves found false.
        for (int start = 0; start + k <= n; ++start) {
            if ((term.Kind == FT_Prefix || term.Kind == FT_Whole) && start != 0) {
                continue;
            }
            if ((term.Kind == FT_Suffix || term.Kind == FT_Whole) && start + k != n) {
                continue;
            }
            bool all = true;
            for (int t = 0; t < k && all; ++t) {
                all = equal(Characters[start + t], text[t], term.CaseSensitive);
            }
            if (all) {
                std::vector<int> at;
                for (int t = 0; t < k; ++t) {
                    at.push_back(start + t);
                }
                found = true;
                best = std::max(best, alignmentScore(at));
            }
        }
        return best;
    }

    bool Match(const CFilterQuery& query, int& score) const
    {
        score = 0;
        for (int i = 0; i < query.Terms().Size(); ++i) {
            const CFilterTerm& term = query.Terms()[i];
            std::vector<std::uint32_t> text;
            for (int c = 0; c < term.Text.Length(); ++c) {
                text.push_back(static_cast<std::uint32_t>(term.Text[c]));
            }
            bool found = false;
            int termScore = 0;
            if (term.Kind == FT_Fuzzy) {
                std::vector<int> at;
                termScore = bestFuzzy(text, term.CaseSensitive, at);
                found = termScore != INT_MIN;
            } else {
                termScore = bestRun(term, text, found);
            }
            // Rejects both a plain term that is missing and a negated term that is present; score
            // then keeps the sum of the earlier terms.
            if (found == term.Negated) {
                return false;
            }
            // A negated term that passes carries INT_MIN from its search, which must not reach the
            // sum.
            score += term.Negated ? 0 : termScore;
        }
        return true;
    }
};

} // namespace ConsoleTools
} // namespace Torvane
