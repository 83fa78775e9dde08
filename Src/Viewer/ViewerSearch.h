// The viewer's search: the text searched last and its way, where "n" and "N"
// start, a search run in steps with the note it leaves in the footer, and the
// column that brings what was found into view. One pass over the lines is
// CLineSearch's (LineSearch.h); the prompt and the keys are the viewer's.
#pragma once

#include <chrono>
#include <cstdint>

#include "Kestrum/UnicodeString.h"
#include "SearchPattern.h"
#include "Torvane/ScrolledLines.h"
#include "ViewerPage.h"

namespace Torvane {
namespace ConsoleTools {

// What a running search needs of the viewer between its steps.
class CSearchHost {
public:
    // One LearnMore() step of the source, as the viewer counts it.
    virtual TLearnStep Learn() = 0;
    // The search has run for a while: show `note` (the frame is drawn again).
    virtual void ShowNote(const Kestrum::CUnicodeString& note) = 0;
    // True when a key came, which is read and taken for stopping the search;
    // a terminal change in the meantime is drawn.
    virtual bool KeyCame() = 0;

protected:
    ~CSearchHost() = default;
};

enum class TSearchOutcome {
    Found,     // Found() is the line
    NotFound,
    Stopped,   // a key stopped it
};

// How long the viewer's work (a search, End's count, a page's lines) runs
// before it counts as long, for as long as one lives. Where two runs are
// compared byte for byte, a limit that no run reaches keeps the machine's
// speed from changing what they draw.
class CLongWorkLimit {
public:
    explicit CLongWorkLimit(std::chrono::milliseconds limit);
    ~CLongWorkLimit();
    CLongWorkLimit(const CLongWorkLimit&) = delete;
    CLongWorkLimit& operator=(const CLongWorkLimit&) = delete;

private:
    std::chrono::milliseconds previous;
};

class CViewerSearch {
public:
    // A search only looks for keys once it has run this long (100 ms unless
    // a CLongWorkLimit says otherwise), so that keys typed ahead do not cut
    // short what takes no time.
    static std::chrono::milliseconds LongWork() noexcept;

    // A text typed at the prompt for a search `forward` or back becomes the
    // text searched. An empty one changes nothing (the prompt's way repeats
    // the last search, as "n" would).
    void Take(const Kestrum::CUnicodeString& typed, bool forward);
    // The same for a pattern of `kind`, with smart case when `smartCase`. A
    // regular expression that does not compile is taken too: its search
    // finds nothing and says why.
    void TakePattern(const Kestrum::CUnicodeString& typed, bool forward, TPatternKind kind, bool smartCase);

    // Searches for the last text taken from line `start` on (that line
    // included; before line 0 nothing is found), the way `forward` says.
    // Returns what came of it; Note() says it for the footer (empty when
    // found). Nothing is searched before a text was taken: not found.
    TSearchOutcome Run(CLineSource& source, bool forward, std::int64_t start, CSearchHost& host);

    // Where a search for the last text starts, the way `forward` says, on a
    // page that shows `page`: beyond the line found last while it is shown,
    // else the top line shown.
    std::int64_t RepeatStart(bool forward, const CViewerPage& page) const;

    // The first column that shows the first occurrence in `shownLine` (a line
    // as drawn) when the lines are seen `width` columns wide from `column` on:
    // `column` when it is in view already, else the half-width step that holds its start.
    std::int64_t ColumnShowingFound(const Kestrum::CUnicodeString& shownLine, std::int64_t column, int width) const;

    const Kestrum::CUnicodeString& Text() const { return text; }
    const CSearchPattern& Pattern() const { return pattern; }
    bool Forward() const { return forward; }
    std::int64_t Found() const { return found; }
    const Kestrum::CUnicodeString& Note() const { return note; }

private:
    TSearchOutcome finish(TSearchOutcome outcome, const Kestrum::CUnicodeString& footerNote);

    Kestrum::CUnicodeString text;  // the text of the last search
    CSearchPattern pattern;        // and how it matches
    bool forward = true;
    std::int64_t found = -1;       // the line found last
    Kestrum::CUnicodeString note;
};

// Half the console width in columns, at least 1: the sideways step.
std::int64_t HalfWidthStep(int width) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
