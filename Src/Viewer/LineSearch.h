// A search of the viewer's lines for a text, in bounded steps, so that the
// viewer can look for a key between two of them.
#pragma once

#include <cstdint>

#include "SearchPattern.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace ConsoleTools {

enum class TSearchStep {
    Searching,  // not done yet: step again
    Found,      // Found() shows the text
    NotFound,   // no line from the start on shows it, as far as the source knows its lines now
};

class CLineSearch {
public:
    // Lines looked at in one step: ruled out by the source (which bounds its
    // own work, and may rule out more at once) or looked at whole.
    static constexpr std::int64_t LinesPerStep = 4096;

    // Searches for `text` (not empty) from line `start` on, that line
    // included: towards the end when `forward`, else towards the start.
    CLineSearch(const Kestrum::CUnicodeString& text, bool forward, std::int64_t start);
    // The same for `pattern` (set, and kept for the search's life): a plain
    // text is searched as above, anything else line by line.
    CLineSearch(const CSearchPattern& pattern, bool forward, std::int64_t start);

    // One step. Forward past the lines known it learns more with `learn`, a
    // callable that makes the source take one LearnMore() step and returns
    // its result; it gives up once a step learns nothing.
    template <class TLearn>
    TSearchStep Step(CLineSource& source, const TLearn& learn)
    {
        if (forward && next >= source.LineCount()) {
            const TLearnStep step = learn();
            return step == LS_Learned || source.LineCount() > next ? TSearchStep::Searching : TSearchStep::NotFound;
        }
        return lookAtKnownLines(source);
    }

    std::int64_t Found() const { return found; }

private:
    TSearchStep lookAtKnownLines(CLineSource& source);
    std::int64_t narrowed(CLineSource& source, std::int64_t from, std::int64_t to, bool& surely) const;
    bool matches(const Kestrum::CUnicodeString& line) const;
    bool matchesPastTheCut(CLineSource& source, std::int64_t line) const;

    Kestrum::CUnicodeString text;
    const CSearchPattern* pattern = nullptr;  // what the lines must match when the sources cannot tell
    const CSearchPattern* whole = nullptr;    // the pattern, whatever its kind: for a line cut short
    bool forward;
    std::int64_t next;  // the next line to look at
    std::int64_t found = -1;
};

} // namespace ConsoleTools
} // namespace Torvane
