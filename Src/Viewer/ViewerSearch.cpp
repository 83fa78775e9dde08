/*
 * Runs a search over a line source in steps, then works out where a repeat starts and which column
 * brings a match into view. Take or TakePattern stores the text and sets the pattern; Run feeds
 * that pattern to a CLineSearch, lets the host learn more lines between steps, and leaves the line
 * found and a footer note behind. RepeatStart reads that line, and ColumnShowingFound uses the
 * same pattern. The time limit is one value shared by all searches, which CLongWorkLimit replaces
 * for its lifetime.
 */
#include "ViewerSearch.h"

#include <vector>

#include "Kestrum/Message.h"
#include "LineSearch.h"
#include "ViewerRows.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_VIEWER_NOT_FOUND(L"MSG_TORVANE_VIEWER_NOT_FOUND");
const Kestrum::CMessage MSG_TORVANE_VIEWER_SEARCHING(L"MSG_TORVANE_VIEWER_SEARCHING");
const Kestrum::CMessage MSG_TORVANE_VIEWER_SEARCH_STOPPED(L"MSG_TORVANE_VIEWER_SEARCH_STOPPED");
const Kestrum::CMessage MSG_TORVANE_VIEWER_BAD_PATTERN(L"MSG_TORVANE_VIEWER_BAD_PATTERN");
const Kestrum::CMessage MSG_TORVANE_VIEWER_MATCH_PAST_CUT(L"MSG_TORVANE_VIEWER_MATCH_PAST_CUT");

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds longWork{100};

} // namespace

// `previous` takes the old limit before the body overwrites it, so limits can nest as long as they
// end in the reverse order of their making.
CLongWorkLimit::CLongWorkLimit(std::chrono::milliseconds limit) : previous(longWork)
{
    longWork = limit;
}

CLongWorkLimit::~CLongWorkLimit()
{
    longWork = previous;
}

std::chrono::milliseconds CViewerSearch::LongWork() noexcept
{
    return longWork;
}

std::int64_t HalfWidthStep(int width) noexcept
{
    return width / 2 > 0 ? width / 2 : 1;
}

void CViewerSearch::Take(const Kestrum::CUnicodeString& typed, bool towardsEnd)
{
    if (typed.IsEmpty()) {
        return;
    }
    text = typed;
    forward = towardsEnd;
    pattern.Set(typed, TPatternKind::Literal, false);
}

void CViewerSearch::TakePattern(const Kestrum::CUnicodeString& typed, bool towardsEnd, TPatternKind kind,
    bool smartCase)
{
    if (typed.IsEmpty()) {
        return;
    }
    text = typed;
    forward = towardsEnd;
    pattern.Set(typed, kind, smartCase);
}

TSearchOutcome CViewerSearch::finish(TSearchOutcome outcome, const Kestrum::CUnicodeString& footerNote)
{
    note = footerNote;
    return outcome;
}

TSearchOutcome CViewerSearch::Run(CLineSource& source, bool towardsEnd, std::int64_t start, CSearchHost& host)
{
    const Kestrum::CUnicodeString about = Kestrum::CUnicodeString(L": ") + text;
    if (!pattern.Problem().IsEmpty()) {
        return finish(TSearchOutcome::NotFound, MSG_TORVANE_VIEWER_BAD_PATTERN.UnicodeStr() + about + L" (" + pattern.Problem() + L")");
    }
    if (text.IsEmpty() || (!towardsEnd && start < 0)) {
        return finish(TSearchOutcome::NotFound, MSG_TORVANE_VIEWER_NOT_FOUND.UnicodeStr() + about);
    }
    CLineSearch searching(pattern, towardsEnd, start);
    const Clock::time_point started = Clock::now();
    bool toldSearching = false;
    for (;;) {
        switch (searching.Step(source, [&host] { return host.Learn(); })) {
        case TSearchStep::Found:
            // Only a hit changes `found`; a failed or stopped search leaves the earlier line for
            // RepeatStart.
            found = searching.Found();
            // A line cut short may match only past the part drawn: the footer says so, as the highlight cannot.
            return finish(TSearchOutcome::Found,
                source.LineIsCut(found) && !pattern.Matches(shownText(source.Line(found)))
                    ? MSG_TORVANE_VIEWER_MATCH_PAST_CUT.UnicodeStr()
                    : Kestrum::CUnicodeString());
        case TSearchStep::NotFound:
            return finish(TSearchOutcome::NotFound, MSG_TORVANE_VIEWER_NOT_FOUND.UnicodeStr() + about);
        case TSearchStep::Searching:
            break;
        }
        // Below the limit the loop goes on without KeyCame, because that call consumes the key and
        // ends the search.
        if (Clock::now() - started < LongWork()) {
            continue;
        }
        if (!toldSearching) {
            toldSearching = true;
            note = MSG_TORVANE_VIEWER_SEARCHING.UnicodeStr() + about;
            host.ShowNote(note);
        }
        if (host.KeyCame()) {
            return finish(TSearchOutcome::Stopped, MSG_TORVANE_VIEWER_SEARCH_STOPPED.UnicodeStr() + about);
        }
    }
}

std::int64_t CViewerSearch::RepeatStart(bool towardsEnd, const CViewerPage& page) const
{
    const bool foundShown = found >= page.First && found < page.First + page.RowsShown;
    if (!foundShown) {
        return page.First;
    }
    return towardsEnd ? found + 1 : found - 1;
}

std::int64_t CViewerSearch::ColumnShowingFound(const Kestrum::CUnicodeString& shownLine, std::int64_t column,
    int width) const
{
    const std::vector<std::pair<int, int>> spans = pattern.Spans(shownLine);
    if (spans.empty()) {
        return column;
    }
    const std::int64_t start = columnOfCharacter(shownLine, spans.front().first);
    const std::int64_t end = columnOfCharacter(shownLine, spans.front().first + spans.front().second);
    // The whole match must be in view, not just its start. At width 80 from column 0, a match over
    // columns [95, 100) fails the test, and a step of 40 gives 95 / 40 * 40 = 80.
    if (start >= column && end <= column + width) {
        return column;
    }
    const std::int64_t step = HalfWidthStep(width);
    return start / step * step;
}

} // namespace ConsoleTools
} // namespace Torvane
