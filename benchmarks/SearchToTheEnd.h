// A viewer's search run to its end without a terminal, for the benchmarks and
// the instruction count of search-once: the line found, or -1.
#pragma once

#include "LineSearch.h"

namespace Torvane {
namespace Command {

template <class TSearched>
std::int64_t SearchToTheEnd(ConsoleTools::CLineSource& source, const TSearched& searched)
{
    ConsoleTools::CLineSearch search(searched, true, 0);
    for (;;) {
        switch (search.Step(source, [&source] { return source.LearnMore(); })) {
        case ConsoleTools::TSearchStep::Found:
            return search.Found();
        case ConsoleTools::TSearchStep::NotFound:
            return -1;
        case ConsoleTools::TSearchStep::Searching:
            break;
        }
    }
}

} // namespace Command
} // namespace Torvane
