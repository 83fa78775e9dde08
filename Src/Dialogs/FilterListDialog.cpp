// The filter list: a query line over the matches of a line store, searched
// and fed in slices between keys.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "DialogSession.h"
#include "FilterRows.h"
#include "LineEditor.h"
#include "Menu.h"
#include "Kestrum/Message.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/FilterList.h"
#include "Torvane/FilterSearch.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t SliceLines = 32768;  // a millisecond or two of matching between looks for a key
constexpr int FeedStepsPerSlice = 16;       // up to 1 MiB of input between looks for a key
constexpr int RedrawWhileReadingMilliseconds = 50;
const Kestrum::CMessage MSG_TORVANE_NO_MATCH(L"MSG_TORVANE_NO_MATCH");

// The modifiers must match exactly, so Enter with Alt held is not the plain Enter that chooses;
// actOnKey passes it on to the query editor.
bool isKey(const CKey& key, TKeyCode code, unsigned modifiers = KM_None)
{
    return key.Code == code && key.Modifiers == modifiers;
}

// The state of the dialog: the query, its search, the selection and the marks.
class CFilterListState {
public:
    // Lines and options are kept by reference and have to outlive this object. The starting text
    // is read back from the editor, so that QueryEdited later compares editor text with editor
    // text.
    CFilterListState(CLineStore& lines, const CFilterListOptions& options)
        : lines(lines), options(options), editor(options.Query, -1, LE_Text), search(lines, !options.NoSort, options.SearchThreads)
    {
        queryText = editor.Text();
        search.SetQuery(CFilterQuery(queryText, options.Exact));
    }

    CLineStore& Lines() { return lines; }
    CFilterSearch& Search() { return search; }
    CLineEditor& Editor() { return editor; }
    std::int64_t Selected() const { return selected; }
    // The first rank as WindowFor left it for the last frame, which is what lets a mouse row be
    // turned back into a rank.
    std::int64_t First() const { return first; }
    // A line past the end of `marks` counts as unmarked, since the vector grows when something is
    // marked and not when lines arrive.
    bool Marked(std::uint32_t line) const { return line < marks.size() && marks[line]; }

    // After the query's text may have changed: a new search when it did.
    void QueryEdited()
    {
        // Runs after every key the editor gets, cursor moves included; the comparison keeps those
        // from restarting the search and losing the selection.
        const CUnicodeString text = editor.Text();
        if (text == queryText) {
            return;
        }
        queryText = text;
        search.SetQuery(CFilterQuery(queryText, options.Exact));
        // Ranks of the old query mean nothing in the new ranking, so selection and window go back
        // to the top. Marks stay, because they are kept by line number.
        selected = 0;
        first = 0;
    }

    void MoveBy(std::int64_t steps)
    {
        // With 10 matches and rank 8 selected, three steps down give min(9, 11) = 9. With no
        // matches `last` is -1 and the outer max brings the selection to 0, so it is never
        // negative, but it names a match only while MatchCount is above 0.
        const std::int64_t last = search.MatchCount() - 1;
        selected = std::max<std::int64_t>(0, std::min(last, selected + steps));
    }
    void MoveTo(std::int64_t rank) { selected = std::max<std::int64_t>(0, std::min(search.MatchCount() - 1, rank)); }

    void ToggleSelected()
    {
        if (search.MatchCount() == 0) {
            return;
        }
        const std::uint32_t line = search.MatchLine(selected);
        markable(line);
        marks[line] = !marks[line];
        // Stays true even when this toggle removed the last mark; Chosen copes by falling back on
        // the selection when it finds no marked line.
        anyMarked = true;
    }

    void MarkAll()
    {
        // Takes the matches counted at this moment and adds to the marks already there, so lines
        // marked under an earlier query remain marked.
        for (std::int64_t rank = 0; rank < search.MatchCount(); ++rank) {
            const std::uint32_t line = search.MatchLine(rank);
            markable(line);
            marks[line] = true;
            anyMarked = true;
        }
    }

    CArray<std::int64_t> Chosen()
    {
        CArray<std::int64_t> chosen;
        if (options.Multi && anyMarked) {
            for (std::size_t line = 0; line < marks.size(); ++line) {
                if (marks[line]) {
                    chosen.Add(static_cast<std::int64_t>(line));
                }
            }
        }
        // Without marks the selected match is the choice. The result is empty only when there are
        // neither marks nor matches.
        if (chosen.IsEmpty() && search.MatchCount() > 0) {
            chosen.Add(search.MatchLine(selected));
        }
        return chosen;
    }

    // The first rank shown in a list of `height` rows, so that the selection shows.
    std::int64_t WindowFor(int height)
    {
        // Scrolls no further than needed. With 10 rows and `first` at 0, selecting rank 12 gives
        // 12 - 10 + 1 = 3, which puts it on the bottom row; selecting rank 2 while `first` is 5
        // puts it on the top row.
        if (selected < first) {
            first = selected;
        } else if (height > 0 && selected >= first + height) {
            first = selected - height + 1;
        }
        return first;
    }

private:
    void markable(std::uint32_t line)
    {
        // Must run before `marks[line]` is written. It grows to the store's whole count rather
        // than to this one line, so that marking many lines does not resize each time.
        if (marks.size() <= line) {
            marks.resize(static_cast<std::size_t>(lines.Count()), false);
        }
    }

    CLineStore& lines;
    const CFilterListOptions& options;
    CLineEditor editor;
    CFilterSearch search;
    // The text the current search was started with, against which QueryEdited tells a real edit.
    CUnicodeString queryText;
    std::int64_t selected = 0;
    std::int64_t first = 0;
    std::vector<bool> marks;  // by line; grown as lines are marked
    bool anyMarked = false;
};

// ---- The frame --------------------------------------------------------------------

CUnicodeString countText(std::int64_t matches, std::int64_t known, bool moreMayCome)
{
    // Gives for example 12/3400+ while lines may still come. Digits and signs take one column
    // each, so drawQueryRow can use the text's length as its width.
    const std::wstring text = std::to_wstring(matches) + L"/" + std::to_wstring(known) + (moreMayCome ? L"+" : L"");
    return CUnicodeString(text.c_str());
}

// The query row: the top row, or below the caption as DrawCaption places what follows it.
int queryRow(const CUnicodeString& caption, const CPoint& size)
{
    if (caption.IsEmpty()) {
        return 0;
    }
    // The caption's rows and one blank row come first. Drawing, mouse clicks and page steps all
    // take the row from here, so that they agree on where the list starts.
    const int row = MenuLayout::CaptionRow + CaptionLines(caption, size.x).Size() + 1;
    // A long caption pushes the query no lower than the last row; drawFilterFrame then finds no
    // room for a list row and draws the too-small notice.
    return std::min(row, size.y - 1);
}

// `text` from the cursor on, then spaces up to `columns` in all.
void writeFilled(const CUnicodeString& text, int columns)
{
    Write(text, false);
    // Measured in columns, not characters, because a wide character takes two. The spaces cover
    // what the previous frame left there, as frames of the same size are drawn over each other
    // without clearing.
    const std::int64_t rest = columns - DisplayWidth(text);
    if (rest > 0) {
        Write(CUnicodeString(L' ', static_cast<int>(rest)), false);
    }
}

void drawQueryRow(CFilterListState& state, const CFilterListOptions& options, int row, int columns, bool moreMayCome,
    int& cursorColumn)
{
    const CUnicodeString count = countText(state.Search().MatchCount(), state.Lines().Count(), moreMayCome);
    const int promptColumns = static_cast<int>(DisplayWidth(options.Prompt));
    // With 79 columns, a prompt of 2 and a count of 8, the field gets 79 - 2 - 8 - 1 = 68. It is
    // written filled to 69, which leaves a blank before the count and ends the count in the last
    // of the 79 columns. A narrow terminal still leaves the editor one column.
    const int field = std::max(1, columns - promptColumns - count.Length() - 1);
    const CLineView view = state.Editor().View(field);
    MoveConsoleCursor(row, 0);
    SetConsoleColor(CC_Default, CC_Default);
    Write(options.Prompt, false);
    writeFilled(view.Shown, field + 1);
    Write(count, false);
    cursorColumn = promptColumns + view.CursorColumn;
}

void drawList(CFilterListState& state, const CFilterListOptions& options, int top, const CPoint& size)
{
    const int height = size.y - top;
    const int width = size.x - MenuLayout::ColumnsBesidesLine;
    CFilterSearch& search = state.Search();
    const std::int64_t first = state.WindowFor(height);
    // Matches the shown rows a second time, to learn which characters to highlight. It takes the
    // search's own query, so the highlights belong to the ranking on screen.
    CFilterMatcher matcher(search.Query());
    CArray<int> positions;
    for (int row = 0; row < height; ++row) {
        MoveConsoleCursor(top + row, 0);
        const std::int64_t rank = first + row;
        if (rank >= search.MatchCount()) {
            const bool noMatch = row == 0 && search.MatchCount() == 0;
            // Rows past the last match are written as blanks, or a shorter list would leave old
            // matches standing below it.
            writeFilled(noMatch ? CUnicodeString(L"  ") + MSG_TORVANE_NO_MATCH.UnicodeStr() : CUnicodeString(), size.x - 1);
            continue;
        }
        const std::uint32_t line = search.MatchLine(rank);
        const CLineBytes shown = state.Lines().ShownLine(line);
        int score = 0;
        if (!matcher.MatchPositions(shown.Data, shown.Length, positions, score)) {
            // Drops whatever positions the failed match or the row before left, so that nothing is
            // highlighted wrongly.
            positions = CArray<int>();
        }
        const bool marked = options.Multi && state.Marked(line);
        // Both branches write exactly two columns, so the lines start in the same column whether
        // marked or not. Here the colours go back to default before the blank, so that only the
        // star carries the role.
        if (marked && ThemeTakesRole(TR_Marked)) {
            UseRoleColors(TR_Marked, CC_Default, CC_Default);
            Write(CUnicodeString(L"*"), false);
            SetConsoleColor(CC_Default, CC_Default);
            Write(CUnicodeString(L" "), false);
        } else {
            Write(CUnicodeString(marked ? L"* " : L"  "), false);
        }
        const bool selected = rank == state.Selected();
        // When the theme has a selection role, WriteFilterRow may colour the row itself; otherwise
        // the negative image makes the bar.
        if (selected && !ThemeTakesRole(TR_Selection)) {
            std::fputs(ControlSequence::SelectNegativeImage, stdout);
        }
        WriteFilterRow(shown.Data, shown.Length, positions, width, selected);
        // Sent for either kind of selection: without colours WriteFilterRow leaves the negative
        // image on at the row's end, and it would run into the next row.
        if (selected) {
            std::fputs(ControlSequence::SelectPositiveImage, stdout);
        }
        Write(CUnicodeString(L" "), false);
    }
}

void drawFilterFrame(CDialogScreen& screen, const CUnicodeString& caption, CFilterListState& state,
    const CFilterListOptions& options, bool moreMayCome)
{
    // Comes before any drawing, since it may clear the screen, and everything below is laid out by
    // the size it gives.
    const CPoint size = screen.BeginFrame();
    const int row = queryRow(caption, size);
    if (screen.TooSmall(size) || row + 1 >= size.y) {  // no room for a list row
        screen.DrawTooSmall();
        return;
    }
    SetConsoleColor(CC_Default, CC_Default);
    if (!caption.IsEmpty()) {
        DrawCaption(caption, size);
    }
    int cursorColumn = 0;
    drawQueryRow(state, options, row, size.x - 1, moreMayCome, cursorColumn);
    drawList(state, options, row + 1, size);
    // Has to be the last move: the list has carried the cursor down the screen, and the user
    // expects it in the query.
    MoveConsoleCursor(row, std::min(cursorColumn, size.x - 1));
}

// Lines are passed only with DS_Chosen; the other endings return none, even when lines were
// marked.
CFilterListResult resultOf(TDialogStatus status, CArray<std::int64_t> lines = CArray<std::int64_t>())
{
    CFilterListResult result;
    result.Status = status;
    result.Lines = std::move(lines);
    return result;
}

// ---- Keys ----------------------------------------------------------------------------

enum class TKeyOutcome { Continue, Chosen, Cancelled, Ended };

// The wheel moves the selection three matches; a click on a match selects
// it, a second soon after chooses it; a click on the query places its
// cursor. Anything else the mouse reports does nothing.
TKeyOutcome actOnMouse(CFilterListState& state, const CFilterListOptions& options, const CKey& key, int row,
    CDoubleClick& clicks)
{
    const CMouseEvent& mouse = key.Mouse;
    if (IsWheelTurn(key)) {
        state.MoveBy(mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep);
        return TKeyOutcome::Continue;
    }
    if (!IsLeftPress(key)) {
        return TKeyOutcome::Continue;
    }
    const int promptColumns = static_cast<int>(DisplayWidth(options.Prompt));
    // Columns are counted from the end of the prompt. A click on the prompt itself falls through
    // to the row test below and does nothing.
    if (mouse.Row == row && mouse.Column >= promptColumns) {
        state.Editor().PlaceCursorAtColumn(mouse.Column - promptColumns);
        return TKeyOutcome::Continue;
    }
    // The list starts one row below the query: with the query on row 4 and rank 20 shown first, a
    // click on row 7 means 20 + 7 - 4 - 1 = 22.
    const std::int64_t rank = state.First() + (mouse.Row - row - 1);
    if (mouse.Row <= row || rank >= state.Search().MatchCount()) {
        return TKeyOutcome::Continue;
    }
    // Selects before the double click is judged, so that without marks Chosen returns the match
    // under the pointer.
    state.MoveTo(rank);
    return clicks.Press(rank) ? TKeyOutcome::Chosen : TKeyOutcome::Continue;
}

TKeyOutcome actOnKey(CFilterListState& state, const CFilterListOptions& options, const CKey& key, int pageRows)
{
    if (isKey(key, KC_Enter)) {
        // Enter on an empty list keeps the dialog open, so a DS_Chosen result carries at least one
        // line.
        return state.Search().MatchCount() > 0 ? TKeyOutcome::Chosen : TKeyOutcome::Continue;
    }
    if (key.Code == KC_Escape) {
        return TKeyOutcome::Cancelled;
    }
    if (key.Code == KC_EndOfInput) {
        return TKeyOutcome::Ended;
    }
    // A page is at least one match, so that the page keys still move when the list has no rows.
    const std::int64_t page = std::max(1, pageRows);
    if (key.Code == KC_Up) {
        state.MoveBy(-1);
    } else if (key.Code == KC_Down) {
        state.MoveBy(1);
    } else if (key.Code == KC_PageUp) {
        state.MoveBy(-page);
    } else if (key.Code == KC_PageDown) {
        state.MoveBy(page);
    } else if (key.Code == KC_Home) {
        state.MoveTo(0);
    } else if (key.Code == KC_End) {
        // On an empty list this passes -1, which MoveTo turns into 0.
        state.MoveTo(state.Search().MatchCount() - 1);
    } else if (options.Multi && key.Code == KC_Tab) {
        // Toggles before moving, so that repeated Tab marks one match after another downwards, and
        // Shift-Tab upwards.
        state.ToggleSelected();
        state.MoveBy(key.Modifiers == KM_Shift ? -1 : 1);
    } else if (options.Multi && key.Code == KC_Character && key.Modifiers == KM_Alt &&
               (key.Character == L'a' || key.Character == L'A')) {
        state.MarkAll();
    } else if (key.Code == KC_Control && key.Character == L'D' && state.Editor().Length() == 0) {
        // The line editor's end of input: no meaning for a query.
    } else {
        // Whatever the list does not use goes to the editor, Tab and Alt-A too when marking is
        // off. QueryEdited finds out by itself whether the text changed.
        state.Editor().Apply(key);
        state.QueryEdited();
    }
    return TKeyOutcome::Continue;
}

// ---- The loop ----------------------------------------------------------------------

class CFilterListLoop {
public:
    // A null Feed means that all lines are in the store already, so `feeding` starts false and the
    // loop waits for keys alone.
    CFilterListLoop(const CUnicodeString& caption, CLineStore& lines, const CFilterListOptions& options)
        : caption(caption), options(options), state(lines, options), feeding(options.Feed != nullptr)
    {
    }

    // Each pass feeds and searches, draws if a frame is due, then waits and handles at most one
    // key. Anything that is not a key leads back to work().
    CFilterListResult Run()
    {
        // Lives as long as Run, so each return below restores the terminal through its destructor.
        CDialogScreen screen(TDialogCursor::InsertionPoint);
        bool firstQueryDecided = false;
        for (;;) {
            work();
            // Judged once, when no more lines can come and the search has finished; earlier, a
            // later line could still add a match. After that, typing the query down to one match
            // or none does not end the dialog.
            if (!firstQueryDecided && !feeding && state.Search().Complete()) {
                firstQueryDecided = true;
                const std::int64_t matches = state.Search().MatchCount();
                if (options.SelectOne && matches == 1) {
                    return resultOf(DS_Chosen, state.Chosen());
                }
                if (options.ExitZero && matches == 0) {
                    return resultOf(DS_No);
                }
            }
            if (drawDue()) {
                drawFilterFrame(screen, caption, state, options, feeding);
                lastDraw = Clock::now();
                dirty = false;
                keyActed = false;
            }
            const TKeyWait wait = waitForKeyOrInput();
            if (wait == KW_TerminalChanged) {
                screen.TerminalChanged();
                dirty = true;
                continue;
            }
            // The wait ran out or input arrived: there is no key to read, and the next pass's
            // work() takes up what came.
            if (wait != KW_KeyReady) {
                continue;
            }
            CKeyReadOptions read;
            read.EscapeDelayMilliseconds = options.EscapeDelayMilliseconds;
            const CKey key = ReadKey(read);
            // The change can also show up during the read, after the wait had reported a key, so
            // it is handled here as well.
            if (key.Code == KC_TerminalChanged) {
                screen.TerminalChanged();
                dirty = true;
                continue;
            }
            // Set for any key, even one that changes nothing. `keyActed` lets its frame skip the
            // redraw pace while lines still arrive.
            dirty = true;
            keyActed = true;
            if (IsRepaintKey(key)) {
                screen.Repaint();
                continue;
            }
            if (screen.TooSmall(GetConsoleSize()) && !ActsOnTooSmallTerminal(key)) {
                continue;  // a key must not choose what nobody sees
            }
            // The rows of the list: what Page Up/Page Down step by.
            const CPoint size = GetConsoleSize();
            const int row = queryRow(caption, size);
            // The last argument equals the height drawList works with, so a page is one screenful
            // of matches.
            const TKeyOutcome outcome = key.Code == KC_MouseReport ? actOnMouse(state, options, key, row, clicks)
                                                                   : actOnKey(state, options, key, size.y - row - 1);
            switch (outcome) {
            case TKeyOutcome::Chosen:
                return resultOf(DS_Chosen, state.Chosen());
            case TKeyOutcome::Cancelled:
                return resultOf(DS_Cancelled);
            case TKeyOutcome::Ended:
                return resultOf(DS_InputEnded);
            case TKeyOutcome::Continue:
                break;
            }
        }
    }

private:
    // A terminal change counts as waiting too, since it is not a time-out; work() then stops and
    // Run handles it promptly.
    bool keyWaiting() { return WaitForKey(0) != KW_TimedOut; }

    // A frame when something changed and no key waits: once a key's search
    // is complete (its final ranking), and while lines arrive at most every
    // RedrawWhileReadingMilliseconds, complete or not, so that the count grows.
    bool drawDue()
    {
        if (!dirty) {
            return false;
        }
        const bool complete = state.Search().Complete();
        // Finished and not feeding: draw at once. Finished while feeding: at once after a key,
        // otherwise when 50 ms have passed. Unfinished while feeding: when 50 ms have passed.
        // Unfinished with the feed over: not until the search completes.
        const bool due = complete ? !feeding || keyActed || readingRedrawDue() : feeding && readingRedrawDue();
        return due && !keyWaiting();
    }

    // Feeds and searches slice by slice until a key waits, or nothing is left
    // to do; marks the frame for drawing when what it shows changed.
    void work()
    {
        for (;;) {
            bool progressed = false;
            if (feeding) {
                for (int step = 0; step < FeedStepsPerSlice && feeding; ++step) {
                    const TLearnStep fed = options.Feed->FeedMore(state.Lines());
                    // End and failure are treated alike: the lines read so far stay usable, and a
                    // new frame drops the plus sign from the count.
                    if (fed == LS_AtEnd || fed == LS_Failed) {
                        feeding = false;
                        dirty = true;
                    }
                    // A step that learned nothing ends this slice but leaves `feeding` on, so that
                    // waitForKeyOrInput can wait for more.
                    if (fed != LS_Learned) {
                        break;
                    }
                    progressed = true;
                }
            }
            if (!state.Search().Complete()) {
                state.Search().Step(SliceLines * std::max(1, options.SearchThreads));  // the same time a slice on more threads
                progressed = true;
                if (state.Search().Complete()) {
                    dirty = true;
                }
            }
            if (progressed && feeding && readingRedrawDue()) {
                dirty = true;
                return;  // a frame now and then while lines arrive
            }
            // Without progress another round would only spin, so control goes back to Run, which
            // waits.
            if (!progressed || keyWaiting()) {
                return;
            }
        }
    }

    bool readingRedrawDue() const
    {
        return Clock::now() - lastDraw >= std::chrono::milliseconds(RedrawWhileReadingMilliseconds);
    }

    // Waits for a key, or, while lines may come, for input (drawn again at
    // most every RedrawWhileReadingMilliseconds); does not wait while work is left.
    TKeyWait waitForKeyOrInput()
    {
        // Only a poll, because the search still has slices to do and the loop must get back to
        // work().
        if (!state.Search().Complete()) {
            return WaitForKey(0);
        }
        if (!feeding) {
            return WaitForKey(-1);
        }
        // The time limit matters even when no input comes: a frame held back by the redraw pace is
        // drawn on the next pass.
        const TKeyWait wait = WaitForKey(RedrawWhileReadingMilliseconds, options.Feed->InputDescriptor());
        // Nothing is read here. Input counts as a time-out, and FeedMore takes it in the next
        // work().
        return wait == KW_DescriptorReady ? KW_TimedOut : wait;
    }

    const CUnicodeString& caption;
    const CFilterListOptions& options;
    CFilterListState state;
    bool feeding;
    // True from the start, so that the first frame is drawn without waiting for a change.
    bool dirty = true;
    bool keyActed = false;  // a key acted since the last frame
    CDoubleClick clicks;
    Clock::time_point lastDraw;
};

} // namespace

CFilterListResult ShowFilterList(const CUnicodeString& caption, CLineStore& lines, const CFilterListOptions& options)
{
    // Declared before the loop, so the theme is in effect for everything the loop draws and is
    // released after it.
    const CThemeScope theme(options.Theme);
    CFilterListLoop loop(caption, lines, options);
    return loop.Run();
}

} // namespace ConsoleTools
} // namespace Torvane
