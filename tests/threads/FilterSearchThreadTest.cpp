// The filter's search on threads of its own: lines are added between calls,
// queries typed and deleted in slices, and the matches ranked, while
// ThreadSanitizer watches every access; the ranks must be one thread's.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Kestrum/UnicodeString.h"
#include "Torvane/FilterSearch.h"

namespace {

using Torvane::ConsoleTools::CFilterQuery;
using Torvane::ConsoleTools::CFilterSearch;
using Torvane::ConsoleTools::CLineStore;

// Builds the path from `i` alone, so every run adds the same lines. It has 2 to 5 parts: 0 gives
// "src/test_0.c", and 9 gives "conf/usr_conf/9.c".
std::string pathOf(int i)
{
    static const char* const parts[] = {"src", "conf", "main", "test", "view", "lib", "Menu", "usr"};
    std::string path;
    for (int depth = 0; depth < 2 + i % 4; ++depth) {
        path += parts[(i / (depth + 1) + depth * 3) % 8];
        path += depth % 2 ? "_" : "/";
    }
    return path + std::to_string(i % 97) + ".c";
}

std::vector<std::uint32_t> ranked(CFilterSearch& search, const wchar_t* text, std::int64_t slice)
{
    search.SetQuery(CFilterQuery(Kestrum::CUnicodeString(text), false));
    // A slice may leave work over; the loop repeats until Step reports the search complete, so the
    // ranks read below are final.
    while (!search.Step(slice)) {
    }
    std::vector<std::uint32_t> lines;
    // At most the 200 best ranks are compared, in order.
    for (std::int64_t rank = 0; rank < search.MatchCount() && rank < 200; ++rank) {
        lines.push_back(search.MatchLine(rank));
    }
    return lines;
}

TEST(FilterSearchThreads, SharedSearchRanksAsOneThreadWhileLinesArrive)
{
    // Declared before the searches built on it, so it is destroyed after them.
    CLineStore store;
    CFilterSearch alone(store, true);
    CFilterSearch shared(store, true, 4);
    const wchar_t* const typed[] = {L"m", L"ma", L"mai", L"main", L"mai", L"ma", L"m", L"", L"s", L"sr", L"src", L"src c",
        L"src co", L"src c", L"src", L"!test", L"'conf", L"^usr .c$"};
    // Runs on across the rounds: the second adds 20000 to 39999, and the store ends with 60000
    // lines.
    int next = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20000; ++i, ++next) {
            const std::string line = pathOf(next);
            store.AddLine(line.data(), line.size());
        }
        for (const wchar_t* text : typed) {
            // The shared search gets slices of 5000, 25000 and 45000 by round, while the lone one
            // gets 1048576, more than the lines ever stored. The ranks must not depend on the
            // slice.
            ASSERT_EQ(ranked(shared, text, 5000 + round * 20000), ranked(alone, text, 1 << 20))
                << "round " << round;
        }
    }
}

} // namespace
