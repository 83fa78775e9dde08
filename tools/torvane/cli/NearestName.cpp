/*
 * Finds the known option name closest to a mistyped word. NearestName strips leading dashes from
 * both sides, runs editDistance against each name in turn and keeps the smallest distance within a
 * limit set by the typed length. Names are compared without dashes but returned as they stand in
 * the list.
 */
#include "cli/NearestName.h"

#include <algorithm>

namespace Torvane {
namespace Command {
namespace {

std::string withoutDashes(const std::string& name)
{
    const std::size_t first = name.find_first_not_of('-');
    return first == std::string::npos ? std::string() : name.substr(first);
}

// The optimal string alignment distance (Damerau-Levenshtein without
// editing a substring twice), on bytes: option names are ASCII.
std::size_t editDistance(const std::string& from, const std::string& to)
{
    const std::size_t rows = from.size() + 1;
    const std::size_t columns = to.size() + 1;
    // One flat table, row after row: cell (i, j) is the cost of turning the first i bytes of
    // `from` into the first j of `to`.
    std::vector<std::size_t> cost(rows * columns);
    auto at = [columns, &cost](std::size_t i, std::size_t j) -> std::size_t& { return cost[i * columns + j]; };
    for (std::size_t i = 0; i < rows; ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j < columns; ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            const std::size_t change = from[i - 1] == to[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // Two swapped neighbours cost one edit: for "ab" and "ba" the three steps above give
            // 2, and this brings it to 0 + 1 = 1.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(rows - 1, columns - 1);
}

} // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& names)
{
    const std::string typed = withoutDashes(word);
    // Long words come from the command line: past this length no option is near.
    if (typed.size() <= 2 || typed.size() > 64) {
        return std::string();
    }
    const std::size_t allowed = typed.size() <= 5 ? 1 : 2;
    std::string nearest;
    // One above the limit, so the strict comparison below refuses anything farther: four typed
    // characters allow 1, best starts at 2, and a distance of 2 is not taken.
    std::size_t best = allowed + 1;
    for (const std::string& name : names) {
        const std::size_t distance = editDistance(typed, withoutDashes(name));
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

} // namespace Command
} // namespace Torvane
