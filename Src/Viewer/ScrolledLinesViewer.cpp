// The viewer's loop (ShowScrolledLines): pages of a line source that may
// still be learning its lines, learned in steps between keys without threads,
// and the options beyond the classic viewer (whole keys, Escape, search,
// sideways scrolling, the position footer, following the end).
//
// One page is one frame: caption, blank row, text rows, footer (or the search
// prompt), drawn whole. A frame is drawn after every key of the table, after a
// terminal change, and when learning changed what the page shows.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "FullScreenInput.h"
#include "FullScreenKeys.h"
#include "Kestrum/Message.h"
#include "LineEditor.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/Keys.h"
#include "Viewer.h"
#include "FilteredLines.h"
#include "ViewerCommands.h"
#include "ViewerPage.h"
#include "SaturatingSum.h"
#include "ViewerRows.h"
#include "ViewerSearch.h"
#include "WrappedRows.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_VIEWER_MORE_COMING(L"MSG_TORVANE_VIEWER_MORE_COMING");
const Kestrum::CMessage MSG_TORVANE_VIEWER_LINE(L"MSG_TORVANE_VIEWER_LINE");
const Kestrum::CMessage MSG_TORVANE_VIEWER_CUT_SHORT(L"MSG_TORVANE_VIEWER_CUT_SHORT");
const Kestrum::CMessage MSG_TORVANE_VIEWER_HELP(L"MSG_TORVANE_VIEWER_HELP");
const Kestrum::CMessage MSG_TORVANE_VIEWER_LITERAL(L"MSG_TORVANE_VIEWER_LITERAL");
const Kestrum::CMessage MSG_TORVANE_VIEWER_BAD_PATTERN_HERE(L"MSG_TORVANE_VIEWER_BAD_PATTERN");
const Kestrum::CMessage MSG_TORVANE_VIEWER_SMART_CASE(L"MSG_TORVANE_VIEWER_SMART_CASE");
const Kestrum::CMessage MSG_TORVANE_VIEWER_CASE_COUNTS(L"MSG_TORVANE_VIEWER_CASE_COUNTS");
const Kestrum::CMessage MSG_TORVANE_VIEWER_NO_OPTION(L"MSG_TORVANE_VIEWER_NO_OPTION");
const Kestrum::CMessage MSG_TORVANE_VIEWER_LINES_CUT(L"MSG_TORVANE_VIEWER_LINES_CUT");
const Kestrum::CMessage MSG_TORVANE_VIEWER_LINES_WRAPPED(L"MSG_TORVANE_VIEWER_LINES_WRAPPED");

using Clock = std::chrono::steady_clock;

// The first page of an input that is still arriving waits at most this long
// after its first byte for a page of lines.
constexpr auto FirstPageWait = std::chrono::milliseconds(100);
// Without a byte, it waits this long: an input still awaited (a named pipe
// without a writer) then shows as an empty page that says more is coming.
constexpr auto EmptyFirstPageWait = std::chrono::milliseconds(500);
// Frames that only learning asks for come at most this often: a long count
// or a flood of input redraws ten times a second, not once a step.
constexpr auto LearningFrameInterval = std::chrono::milliseconds(100);
// A file followed at its end is looked at again this often; a pipe wakes the wait.
constexpr int FollowLookMilliseconds = 250;
// End's count looks for keys only once it has run as long as a search does.
std::chrono::milliseconds longWork()
{
    return CViewerSearch::LongWork();
}

constexpr wchar_t SearchForwardPrompt = L'/';
constexpr wchar_t FilterPrompt = L'&';
constexpr wchar_t SearchBackwardPrompt = L'?';

int millisecondsUntil(Clock::time_point when)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count() + 1;
    return left < 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// The terminal's modes while the viewer reads whole keys: the cursor hidden
// but in the search prompt, and bracketed paste on while a search can be
// typed; both put back on every way out, and set again after a continue.
// The classic viewer keeps its bytes: it changes no mode.
class CViewerModes {
public:
    CViewerModes(bool active, bool paste) : active(active), paste(active && paste)
    {
        Again();
    }
    ~CViewerModes() { Leave(); }
    CViewerModes(const CViewerModes&) = delete;
    CViewerModes& operator=(const CViewerModes&) = delete;

    // The terminal's own modes again, before the screen is left cleared.
    void Leave()
    {
        if (left) {
            return;
        }
        left = true;
        if (paste) {
            std::fputs(ControlSequence::BracketedPasteOff, stdout);
        }
        if (active && !cursorShown) {
            std::fputs(ControlSequence::ShowCursor, stdout);
        }
    }

    // After a terminal change: a stop and continue may have put them back.
    void Again()
    {
        if (paste) {
            std::fputs(ControlSequence::BracketedPasteOn, stdout);
        }
        if (active) {
            std::fputs(cursorShown ? ControlSequence::ShowCursor : ControlSequence::HideCursor, stdout);
        }
    }

    // The cursor shown at the prompt's insertion point, else hidden.
    void ShowCursor(bool shown)
    {
        if (active && shown != cursorShown) {
            cursorShown = shown;
            std::fputs(shown ? ControlSequence::ShowCursor : ControlSequence::HideCursor, stdout);
        }
    }

private:
    const bool active;
    const bool paste;
    bool cursorShown = false;
    bool left = false;
};

// One key as the viewer read it: a byte of the classic table, or a whole key.
struct CViewerKey {
    TViewerCommand Command = TViewerCommand::None;
    CKey Key;
    CLessAction Less;  // with LessKeys: the number and the letter that came with the command
};

class CScrolledLinesViewer final : private CSearchHost {
public:
    CScrolledLinesViewer(const CUnicodeString& caption, CLineSource& source, const CScrolledLinesOptions& options)
        : caption(caption), original(source), shownLines(&source), options(options), wholeKeys(readsWholeKeys(options)),
          classicLook(!wholeKeys), following(options.Follow), wrapping(options.WrapLines)
    {
    }

    TScrolledLinesEnd Ending() const { return ending; }

    void Run()
    {
        ClearScreen();
        CViewerModes wanted(wholeKeys, options.Search);
        modes = &wanted;
        waitForFirstPage();
        if (following) {
            goToEnd();
        }
        drawFrame();
        while (!closing) {
            const CViewerKey key = nextKey();
            note = CUnicodeString();
            act(key);
            if (!closing) {
                drawFrame();
            }
        }
        wanted.Leave();
        modes = nullptr;
        MoveConsoleCursor(0, 0);
        ClearScreen();
    }

private:
    // ---- Learning -------------------------------------------------------------

    TLearnStep learnOnce()
    {
        lastStep = lines().LearnMore();
        if (lastStep != LS_MustWait && lastStep != LS_Paused) {
            rowCounts.clear();  // a line may have grown or gone
        }
        if (lastStep == LS_Learned && !learnedAnything) {
            learnedAnything = true;
            firstLearned = Clock::now();
        }
        return lastStep;
    }

    bool mayLearnNow() const { return lastStep == LS_Learned; }

    // Tells the source how far the viewer looks: to the end of the page
    // asked for, or every line while following or while End or a search runs.
    void wantLinesFor(const CPageRequest& request)
    {
        lines().WantLines(following || wantingEveryLine ? INT64_MAX : LinesForFullPage(request, lines().LineCount()));
    }

    // While it lives the source reads on without a read-ahead bound.
    class CEveryLineWanted {
    public:
        explicit CEveryLineWanted(CScrolledLinesViewer& viewer) : viewer(viewer)
        {
            viewer.wantingEveryLine = true;
            viewer.lines().WantLines(INT64_MAX);
            if (viewer.lastStep == LS_Paused) {
                viewer.lastStep = LS_Learned;
            }
        }
        ~CEveryLineWanted() { viewer.wantingEveryLine = false; }
        CEveryLineWanted(const CEveryLineWanted&) = delete;
        CEveryLineWanted& operator=(const CEveryLineWanted&) = delete;

    private:
        CScrolledLinesViewer& viewer;
    };

    // What HasAtLeast answers, stepping as it does, but for at most longWork():
    // a page whose lines take long to find (a file of one endless line) is
    // drawn with what is known, and the learning goes on between keys, so
    // that every key acts. The last step tells the viewer whether to wait
    // for input or to stop learning.
    bool hasAtLeast(std::int64_t count)
    {
        const Clock::time_point started = Clock::now();
        while (lines().LineCount() < count) {
            if (learnOnce() != LS_Learned || Clock::now() - started >= longWork()) {
                return lines().LineCount() >= count;
            }
        }
        return true;
    }

    // The first frame waits for a page of lines, the end, 100 ms after the
    // first byte (500 ms while none has come), or a key, whichever comes first.
    void waitForFirstPage()
    {
        // Keys are looked for as bytes come: in line mode one would wait for Enter.
        CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
        const Clock::time_point began = Clock::now();
        for (;;) {
            const Clock::time_point due = learnedAnything ? firstLearned + FirstPageWait : began + EmptyFirstPageWait;
            CPageRequest request;
            request.ConsoleSize = GetConsoleSize();
            wantLinesFor(request);
            if (lines().LineCount() >= PageHeight(request.ConsoleSize)) {
                return;
            }
            if (Clock::now() >= due) {
                return;
            }
            if (mayLearnNow()) {
                learnOnce();
                if (input.Poll(0, -1) == KW_KeyReady) {
                    return;
                }
                continue;
            }
            if (lastStep != LS_MustWait) {
                return;  // at the end, or failed: what there is makes the page
            }
            switch (input.Poll(millisecondsUntil(due), lines().InputDescriptor())) {
            case KW_KeyReady:
                return;
            case KW_DescriptorReady:
                lastStep = LS_Learned;
                break;
            case KW_TimedOut:
            case KW_TerminalChanged:
                break;
            }
        }
    }

    // End: every line there is, unless input must be waited for first, or a
    // key comes once it has counted for a while.
    void goToEnd()
    {
        const Clock::time_point started = Clock::now();
        CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
        const CEveryLineWanted everyLine(*this);
        if (lastStep == LS_AtEnd || lastStep == LS_MustWait) {
            lastStep = LS_Learned;  // look again: a file may have grown, a pipe delivered
        }
        while (mayLearnNow()) {
            if (learnOnce() != LS_Learned) {
                break;
            }
            if (Clock::now() - started >= longWork() && input.Poll(0, -1) == KW_KeyReady) {
                break;
            }
        }
        goToLine(lines().LineCount());
    }

    // Whether the frame last drawn no longer shows what the source knows now.
    bool learningChangedFrame(TLearnStep step)
    {
        const std::int64_t count = lines().LineCount();
        const CViewerPage& page = drawn.Page;
        const bool pageNotFull = page.TextRows < page.Height;
        if (step == LS_Learned && pageNotFull) {
            return true;  // a line may have come, or grown
        }
        if (count != page.Count && (pageNotFull || following || options.PositionFooter
                                       || count < saturatingSum(page.First, page.Height))) {
            return true;
        }
        return options.PositionFooter
            && (exactTotal() != drawn.Exact || moreComing() != drawn.MoreComing || lines().Notice() != drawn.Notice);
    }

    bool exactTotal() { return !lines().MoreMayCome(); }
    bool moreComing() const { return lastStep == LS_MustWait; }

    // ---- Keys -------------------------------------------------------------------

    // Waits for the next key of the table (or any key while the prompt is
    // open), learning between keys and drawing what learning changes.
    CViewerKey nextKey()
    {
        if (lastStep == LS_AtEnd || lastStep == LS_Paused) {
            lastStep = LS_Learned;  // each key looks once more: a file may have changed, the page moved
        }
        CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
        for (;;) {
            if (redrawWanted && Clock::now() >= lastFrame + LearningFrameInterval) {
                drawFrame();
            }
            TKeyWait waited = KW_TimedOut;
            if (mayLearnNow()) {
                waited = input.Poll(0, -1);
                if (waited == KW_TimedOut) {
                    redrawWanted = learningChangedFrame(learnOnce()) || redrawWanted;
                    continue;
                }
            } else {
                waited = input.Poll(waitMilliseconds(), lastStep == LS_MustWait ? lines().InputDescriptor() : -1);
            }
            switch (waited) {
            case KW_KeyReady: {
                CViewerKey key;
                if (readKey(key)) {
                    return key;
                }
                break;
            }
            case KW_TerminalChanged:
                keyRead.SetFlags();  // a stop and continue may have put the modes back
                modes->Again();
                drawFrame();
                break;
            case KW_DescriptorReady:
                lastStep = LS_Learned;
                break;
            case KW_TimedOut:
                if (following && lastStep == LS_AtEnd) {
                    lastStep = LS_Learned;
                }
                break;
            }
        }
    }

    // How long to wait with nothing to learn: until a frame that learning
    // asked for is due, or the next look at a followed file.
    int waitMilliseconds() const
    {
        int wait = -1;
        if (redrawWanted) {
            wait = millisecondsUntil(lastFrame + LearningFrameInterval);
        }
        if (following && lastStep == LS_AtEnd && (wait < 0 || wait > FollowLookMilliseconds)) {
            wait = FollowLookMilliseconds;
        }
        return wait;
    }

    // Reads the key that is waiting; false when it is none of the table (or a
    // terminal change came first, which is then drawn).
    bool readKey(CViewerKey& key)
    {
        if (!wholeKeys) {
            key.Command = viewerCommandOfByte(GetChar());
            return key.Command != TViewerCommand::None;
        }
        CKeyReadOptions reading;
        reading.EscapeDelayMilliseconds = options.EscapeDelayMilliseconds;
        reading.TimeoutMilliseconds = 0;
        key.Key = ReadKey(reading);
        switch (key.Key.Code) {
        case KC_TerminalChanged:
            input.NoteTerminalChanged();
            modes->Again();
            drawFrame();
            return false;
        case KC_TimedOut:
            return false;
        default:
            break;
        }
        if (IsRepaintKey(key.Key)) {
            NotifyTerminalChanged();  // the next wait reports it, and the frame is drawn on a cleared screen
            return false;
        }
        const bool wheel = key.Key.Code == KC_MouseReport
            && (key.Key.Mouse.Action == MA_WheelUp || key.Key.Mouse.Action == MA_WheelDown);
        if (wheel && prompt == nullptr && !anyKeyWanted && !drawn.TooSmall) {
            // A turn of the wheel scrolls three lines, as "3j" or "3k" would.
            constexpr std::int64_t WheelLines = 3;
            key.Command = key.Key.Mouse.Action == MA_WheelUp ? TViewerCommand::LineUp : TViewerCommand::LineDown;
            key.Less = CLessAction();
            key.Less.Command = key.Command;
            key.Less.Count = WheelLines;
            return true;
        }
        if (options.LessKeys && prompt == nullptr && !anyKeyWanted) {
            const std::int64_t pendingBefore = lessKeys.PendingCount();
            key.Less = lessKeys.Feed(key.Key, options);
            key.Command = key.Less.Command;
            if (lessKeys.PendingCount() != pendingBefore && lessKeys.PendingCount() >= 0) {
                note = CUnicodeString((L":" + std::to_wstring(lessKeys.PendingCount())).c_str());  // the number as it is typed
                drawFrame();
            }
        } else {
            key.Command = viewerCommandOfKey(key.Key, options);
        }
        if (drawn.TooSmall) {
            // Nothing acts on what nobody sees; Escape may close.
            return ActsOnTooSmallTerminal(key.Key) && key.Command == TViewerCommand::Close;
        }
        return prompt != nullptr || anyKeyWanted || key.Command != TViewerCommand::None;
    }

    // ---- Commands ---------------------------------------------------------------

    void act(const CViewerKey& key)
    {
        std::int64_t step = 0;
        if (wrapsNow() && relativeStep(key.Command, key.Less.Count, drawn.Page.Height, step)) {
            following = following && step >= 0;
            moveByRowsOnPage(step);
            return;
        }
        if ((options.LessKeys || key.Less.Count > 0) && actLess(key)) {
            return;
        }
        switch (key.Command) {
        case TViewerCommand::Close:
            closing = true;
            return;
        case TViewerCommand::End:
            following = options.Follow;
            goToEnd();
            return;
        case TViewerCommand::LineUp:
        case TViewerCommand::PageUp:
        case TViewerCommand::Start:
            following = false;
            goToLine(firstLineAfter(key.Command, firstLine, drawn.Page.Height, lines().LineCount()));
            return;
        case TViewerCommand::LineDown:
        case TViewerCommand::PageDown:
            goToLine(firstLineAfter(key.Command, firstLine, drawn.Page.Height, lines().LineCount()));
            return;
        case TViewerCommand::Left:
            column = column > halfWidth() ? column - halfWidth() : 0;
            return;
        case TViewerCommand::Right:
            if (pageReachesPastRightEdge()) {
                if (column == 0) {
                    firstRow = 0;  // wrapped lines are cut from here on, the top line from its start
                }
                column += halfWidth();
            }
            return;
        case TViewerCommand::SearchForward:
        case TViewerCommand::SearchBackward:
            askAndSearch(key.Command == TViewerCommand::SearchForward);
            return;
        case TViewerCommand::RepeatSearch:
        case TViewerCommand::RepeatSearchReversed:
            repeatSearch(key.Command == TViewerCommand::RepeatSearch ? search.Forward() : !search.Forward());
            return;
        case TViewerCommand::HalfPageUp:  // less's, acted on above
        case TViewerCommand::HalfPageDown:
        case TViewerCommand::GoToLine:
        case TViewerCommand::GoToPercent:
        case TViewerCommand::Info:
        case TViewerCommand::Help:
        case TViewerCommand::Repaint:
        case TViewerCommand::FollowEnd:
        case TViewerCommand::SetMark:
        case TViewerCommand::GoToMark:
        case TViewerCommand::Option:
        case TViewerCommand::NextSource:
        case TViewerCommand::PreviousSource:
        case TViewerCommand::Filter:
        case TViewerCommand::None:
            return;
        }
    }

    // less's commands, and the scroll commands with a number; false for the
    // rest, which act as in every viewer of whole keys.
    bool actLess(const CViewerKey& key)
    {
        const CLessAction& action = key.Less;
        switch (action.Command) {
        case TViewerCommand::LineUp:
        case TViewerCommand::PageUp:
        case TViewerCommand::HalfPageUp:
        case TViewerCommand::GoToLine:
            following = false;
            goToLine(firstLineAfterLess(action, firstLine, drawn.Page.Height, lines().LineCount()));
            return true;
        case TViewerCommand::LineDown:
        case TViewerCommand::PageDown:
        case TViewerCommand::HalfPageDown:
            goToLine(firstLineAfterLess(action, firstLine, drawn.Page.Height, lines().LineCount()));
            return true;
        case TViewerCommand::GoToPercent:
            following = false;
            goToEnd();  // the share of every line there is
            goToLine(firstLineAfterLess(action, firstLine, drawn.Page.Height, lines().LineCount()));
            return true;
        case TViewerCommand::Info:
            note = caption + L": " + positionText(drawn.Page.First, drawn.Page.RowsShown, drawn.Page.Count, drawn.Exact)
                + pageByteOffset();
            return true;
        case TViewerCommand::Help:
            showHelp();
            return true;
        case TViewerCommand::Repaint:
            NotifyTerminalChanged();  // the next wait reports it, and the frame is drawn on a cleared screen
            return true;
        case TViewerCommand::FollowEnd:
            following = true;
            goToEnd();
            return true;
        case TViewerCommand::SetMark:
            marks[markIndex(action.Letter)] = firstLine;
            return true;
        case TViewerCommand::GoToMark:
            if (marks[markIndex(action.Letter)] >= 0) {
                following = false;
                goToLine(marks[markIndex(action.Letter)]);
            }
            return true;
        case TViewerCommand::Option:
            toggleOption(action.Letter);
            return true;
        case TViewerCommand::NextSource:
        case TViewerCommand::PreviousSource:
            ending = action.Command == TViewerCommand::NextSource ? SL_NextSource : SL_PreviousSource;
            closing = true;
            return true;
        case TViewerCommand::Filter:
            if (options.PatternSearch) {
                askAndFilter();
            }
            return true;
        default:
            return false;
        }
    }

    // How far into the input's bytes the page reaches, and of how many once
    // the input is counted to its end (the whole input's, with "&" too).
    CUnicodeString pageByteOffset()
    {
        const CViewerPage& page = drawn.Page;
        const std::int64_t last = page.First + page.RowsShown - 1;
        const std::int64_t end = last >= 0 ? lines().LineEndByte(last) : 0;
        const std::int64_t count = original.LineCount();
        const std::int64_t total = original.MoreMayCome() ? -1 : count > 0 ? original.LineEndByte(count - 1) : 0;
        return byteOffsetText(end, total);
    }

    // "-N": line numbers on or off. "-i": smart case in searches on or off
    // (case then counts always); the last search's pattern follows at once,
    // so its highlight does too. The options that this viewer does not have
    // say so.
    void toggleOption(wchar_t letter)
    {
        if (letter == L'N') {
            lineNumbers = !lineNumbers;
            NotifyTerminalChanged();  // the rows move right or back: the page on a cleared screen
            return;
        }
        if (letter == L'S') {
            wrapping = !wrapping;
            column = 0;
            firstRow = 0;  // the top line's first row, as less starts it
            note = (wrapping ? MSG_TORVANE_VIEWER_LINES_WRAPPED : MSG_TORVANE_VIEWER_LINES_CUT).UnicodeStr();
            return;
        }
        if (letter != L'i' || !options.PatternSearch) {
            note = MSG_TORVANE_VIEWER_NO_OPTION.UnicodeStr() + CUnicodeString(L" -") + CUnicodeString(letter, 1);
            return;
        }
        smartCase = !smartCase;
        note = (smartCase ? MSG_TORVANE_VIEWER_SMART_CASE : MSG_TORVANE_VIEWER_CASE_COUNTS).UnicodeStr();
        if (!search.Text().IsEmpty()) {
            search.TakePattern(search.Text(), search.Forward(),
                search.Pattern().IsRegular() ? TPatternKind::Regular : TPatternKind::Literal, smartCase);
        }
    }

    static int markIndex(wchar_t letter) { return letter >= L'a' ? letter - L'a' : 26 + (letter - L'A'); }

    // "h": the keys, one a row from the top of a cleared screen, until a key.
    void showHelp()
    {
        ClearScreen();
        SetConsoleColor(CC_Default, CC_Default);
        const CUnicodeString text = MSG_TORVANE_VIEWER_HELP.UnicodeStr();
        int row = 0;
        int start = 0;
        for (int i = 0; i <= text.Length() && row < consoleSize.y; ++i) {
            if (i == text.Length() || text[i] == L'\n') {
                MoveConsoleCursor(row++, 0);
                Write(cutLineScrolling(text.Mid(start, i - start), consoleSize.x - 1), false);
                start = i + 1;
            }
        }
        MoveConsoleCursor(0, 0);
        anyKeyWanted = true;
        const CViewerKey key = nextKey();
        anyKeyWanted = false;
        closing = closing || key.Key.Code == KC_EndOfInput;
        NotifyTerminalChanged();  // the page again on a cleared screen
    }

    std::int64_t halfWidth() const { return HalfWidthStep(consoleSize.x); }

    bool pageReachesPastRightEdge()
    {
        const std::int64_t rightEdge = column + consoleSize.x;
        for (std::int64_t i = drawn.Page.First; i < drawn.Page.First + drawn.Page.RowsShown; ++i) {
            if (reachesPast(searchedText(lines().Line(i), options.RawColors), rightEdge)) {
                return true;
            }
        }
        return false;
    }

    // ---- Search -----------------------------------------------------------------

    // The prompt on the footer row after `character`: true with the text typed
    // when Enter took it. Ctrl-R makes what is typed literal (literalPrompt).
    bool askText(wchar_t character, CUnicodeString& typed)
    {
        CLineEditor editor(CUnicodeString(), -1, LE_Text, options.LessKeys ? &searchHistory : nullptr);
        literalPrompt = false;
        prompt = &editor;
        promptCharacter = character;
        bool accepted = false;
        while (!closing && prompt != nullptr) {
            drawFrame();
            const CViewerKey key = nextKey();
            if (key.Key.Code == KC_EndOfInput) {
                closing = true;
                break;
            }
            if (options.PatternSearch && key.Key.Code == KC_Control && key.Key.Character == L'R') {
                literalPrompt = !literalPrompt;  // as less's Ctrl-R: no metacharacters in this search
                continue;
            }
            if (key.Key.Code == KC_MouseReport) {
                // A click on the prompt's field places its cursor; other reports do nothing here.
                const CMouseEvent& mouse = key.Key.Mouse;
                if (mouse.Action == MA_Press && mouse.Button == 0 && mouse.Row == consoleSize.y - 1
                    && promptFieldColumn > 0 && mouse.Column >= promptFieldColumn) {
                    editor.PlaceCursorAtColumn(mouse.Column - promptFieldColumn);
                }
                continue;
            }
            switch (editor.Apply(key.Key)) {
            case ED_Accepted:
                accepted = true;
                prompt = nullptr;
                break;
            case ED_Cancelled:
            case ED_Ended:  // Ctrl-D on an empty prompt gives up, as Escape does
                prompt = nullptr;
                break;
            case ED_Editing:
                break;
            }
        }
        prompt = nullptr;
        typed = editor.Text();
        if (accepted && !typed.IsEmpty()
            && (searchHistory.IsEmpty() || searchHistory[searchHistory.Size() - 1] != typed)) {
            searchHistory.Add(typed);  // for Up and Down at the next prompt
        }
        return accepted;
    }

    void askAndSearch(bool forward)
    {
        CUnicodeString typed;
        if (!askText(forward ? SearchForwardPrompt : SearchBackwardPrompt, typed)) {
            return;
        }
        if (typed.IsEmpty()) {
            repeatSearch(forward);  // as "n" would, the prompt's way
            return;
        }
        if (options.PatternSearch) {
            search.TakePattern(typed, forward, literalPrompt ? TPatternKind::Literal : TPatternKind::Regular, smartCase);
        } else {
            search.Take(typed, forward);
        }
        literalPrompt = false;
        runSearch(forward, firstLine);
    }

    // "&PATTERN": only the lines that match show, as a source of their own;
    // an empty pattern shows every line again.
    void askAndFilter()
    {
        CUnicodeString typed;
        if (!askText(FilterPrompt, typed)) {
            return;
        }
        following = false;
        goToLine(0);
        filter.reset();  // before its pattern changes
        shownLines = &original;
        rowCounts.clear();  // a new filter may live where the old one did
        lastStep = LS_Learned;
        if (typed.IsEmpty()) {
            return;
        }
        filterPattern.Set(typed, literalPrompt ? TPatternKind::Literal : TPatternKind::Regular, smartCase);
        literalPrompt = false;
        if (!filterPattern.Problem().IsEmpty()) {
            note = MSG_TORVANE_VIEWER_BAD_PATTERN_HERE.UnicodeStr() + L": " + typed + L" (" + filterPattern.Problem() + L")";
            return;
        }
        filter = std::make_unique<CFilteredLines>(original, filterPattern, options.RawColors);
        shownLines = filter.get();
    }

    void repeatSearch(bool forward)
    {
        if (!search.Text().IsEmpty()) {
            runSearch(forward, search.RepeatStart(forward, drawn.Page));
        }
    }

    void runSearch(bool forward, std::int64_t start)
    {
        CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
        const CEveryLineWanted everyLine(*this);
        CSgrFreeLines withoutSgr(lines());
        CLineSource& searched = options.RawColors ? static_cast<CLineSource&>(withoutSgr) : lines();
        if (search.Run(searched, forward, start, *this) == TSearchOutcome::Found) {
            showFound(search.Found());
        }
        note = search.Note();
    }

    void showFound(std::int64_t line)
    {
        const bool wrapped = wrapsNow();
        goToLine(line, wrapped ? rowShowingFound(line) : 0);
        following = false;
        if (options.Sideways && !wrapped) {
            // So that the text found is in view: in half-width steps, as Left and Right go.
            column = search.ColumnShowingFound(searchedText(lines().Line(line), options.RawColors), column, consoleSize.x);
        }
    }

    // What a running search asks of the viewer.
    TLearnStep Learn() override { return learnOnce(); }

    void ShowNote(const CUnicodeString& searchNote) override
    {
        note = searchNote;
        drawFrame();
    }

    bool KeyCame() override
    {
        const TKeyWait waited = input.Poll(0, -1);
        if (waited == KW_KeyReady) {
            CKeyReadOptions reading;
            reading.EscapeDelayMilliseconds = options.EscapeDelayMilliseconds;
            reading.TimeoutMilliseconds = 0;
            ReadKey(reading);  // the key that stops the search does nothing else
            return true;
        }
        if (waited == KW_TerminalChanged) {
            drawFrame();
        }
        return false;
    }

    // ---- Frames -----------------------------------------------------------------

    // Learns as far as the page asked for needs, settles the page and draws it.
    void drawFrame()
    {
        if (anyKeyWanted) {
            return;  // the help screen stays until its key; the page comes back on a cleared screen
        }
        consoleSize = GetConsoleSize();
        const bool clearing = input.FrameNeedsClearing(consoleSize);
        drawn.TooSmall = !classicLook && TooSmallForDialog(consoleSize);
        if (drawn.TooSmall) {
            drawTooSmall();
            return;
        }
        CPageRequest request;
        request.FirstLine = firstLine;
        request.Following = following;
        request.ConsoleSize = consoleSize;
        wantLinesFor(request);
        hasAtLeast(LinesForFullPage(request, lines().LineCount()));
        const int width = textWidth();
        if (wrapsNow()) {
            keepTopRowAcrossWidths(width);
            request.FirstRow = firstRow;
        }
        const CViewerPage page = wrapsNow() ? SettleWrappedPage(request, lines().LineCount(), rowsOfLines(width))
                                          : SettlePage(request, lines().LineCount());
        firstLine = page.First;
        firstRow = page.FirstRow;
        drawn.TextWidth = width;
        // Rows that the last frame wrote and this one does not (the lines became
        // fewer) would keep their text: they go with a clearing. Lines known from
        // the start never become fewer, so the classic frames stay as they were.
        if (clearing || (framesDrawn && page.TextRows < drawn.Page.TextRows)) {
            ClearScreen();
        }
        framesDrawn = true;
        drawn.Page = page;
        drawn.Exact = exactTotal();
        drawn.MoreComing = moreComing();
        if (classicLook) {
            printText(caption, lines(), drawn.Page.First, drawn.Page.Height, consoleSize);
        } else {
            drawn.Notice = lines().Notice();
            drawn.CutLine = firstCutLineShown();
            drawPage();
        }
        lastFrame = Clock::now();
        redrawWanted = false;
    }

    // Only what fits, on a cleared screen; once the terminal grows, its new
    // size clears it again for the page.
    void drawTooSmall()
    {
        ClearScreen();
        framesDrawn = true;
        SetConsoleColor(CC_Default, CC_Default);
        MoveConsoleCursor(0, 0);
        Write(TooSmallNotice(consoleSize.x), false);
        MoveConsoleCursor(0, 0);
        modes->ShowCursor(false);
        lastFrame = Clock::now();
        redrawWanted = false;
    }

    void drawPage()
    {
        printPageTop(caption, consoleSize.x);
        CRowLook look;
        look.FirstColumn = column;
        look.RawColors = options.RawColors;
        look.Highlighted = options.Search ? search.Text() : CUnicodeString();
        look.Pattern = options.Search && search.Pattern().IsSet() ? &search.Pattern() : nullptr;
        look.LeftColumn = numberColumns();
        if (wrapsNow()) {
            drawWrappedRows(look);
        } else {
            for (std::int64_t i = 0; i < drawn.Page.RowsShown; ++i) {
                const int row = PageLayout::FirstTextRow + static_cast<int>(i);
                drawLineNumber(row, drawn.Page.First + i, look.LeftColumn);
                writeTextRow(row, lines().Line(drawn.Page.First + i), look, consoleSize.x - look.LeftColumn);
            }
        }
        if (prompt != nullptr) {
            drawPrompt();
            modes->ShowCursor(true);
            return;
        }
        printFooterRow(footerText(), consoleSize);
        MoveConsoleCursor(0, 0);
        modes->ShowCursor(false);
    }

    // Lines wrap while wrapping is on and the page is seen from the first
    // column: Right cuts them, seen from further right, as less does.
    bool wrapsNow() const { return wrapping && column == 0; }

    // The page's rows from its top row on, a line's rows after another's.
    void drawWrappedRows(const CRowLook& look)
    {
        const int width = consoleSize.x - look.LeftColumn;
        int row = PageLayout::FirstTextRow;
        const int end = PageLayout::FirstTextRow + static_cast<int>(drawn.Page.TextRows);
        for (std::int64_t i = 0; i < drawn.Page.RowsShown && row < end; ++i) {
            const std::int64_t line = drawn.Page.First + i;
            const std::int64_t fromRow = i == 0 ? drawn.Page.FirstRow : 0;
            const int written = writeWrappedRows(row, lines().Line(line), look, width, fromRow, end - row);
            for (int k = 0; k < written; ++k) {
                drawLineNumber(row + k, k == 0 && fromRow == 0 ? line : -1, look.LeftColumn);
            }
            row += written > 0 ? written : 1;
        }
    }

    // "-N": the line's number (counted from 1) at the start of `row`,
    // right-aligned to the count's width; blank for -1, a wrapped line's
    // further rows. Nothing without line numbers.
    void drawLineNumber(int row, std::int64_t line, int leftColumn)
    {
        if (leftColumn <= 0) {
            return;
        }
        std::wstring number = line >= 0 ? std::to_wstring(line + 1) : std::wstring();
        number.insert(0, static_cast<std::size_t>(leftColumn - 1) - number.size(), L' ');
        MoveConsoleCursor(row, 0);
        SetConsoleColor(CC_Default, CC_Default);
        Write(CUnicodeString((number + L' ').c_str()), false);
    }

    // The columns the line numbers take (the count's digits and a space), 0
    // without them or when the console is too narrow for them.
    int numberColumns()
    {
        const int numberWidth = lineNumbers ? static_cast<int>(std::to_wstring(lines().LineCount()).size()) : 0;
        return lineNumbers && numberWidth + 2 < consoleSize.x ? numberWidth + 1 : 0;
    }

    int textWidth() { return consoleSize.x - numberColumns(); }

    // The rows each line takes wrapped at `width` columns, each counted once
    // while the lines stay as they are: a page and the key before it ask
    // for the same lines several times.
    TRowsOfLine rowsOfLines(int width)
    {
        if (width != countedWidth || shownLines != countedLines) {
            rowCounts.clear();
            countedWidth = width;
            countedLines = shownLines;
        }
        return [this, width](std::int64_t line) {
            const auto known = rowCounts.find(line);
            if (known != rowCounts.end()) {
                return known->second;
            }
            if (rowCounts.size() >= MostRowCountsKept) {
                rowCounts.clear();
            }
            const std::int64_t rows = wrappedRowCount(searchedText(lines().Line(line), options.RawColors), width);
            rowCounts.emplace(line, rows);
            return rows;
        };
    }

    // A new width wraps the top line anew: the row holding the character
    // that began the top row comes to the top.
    void keepTopRowAcrossWidths(int width)
    {
        if (firstRow <= 0 || drawn.TextWidth <= 0 || width == drawn.TextWidth || firstLine < 0
            || firstLine >= lines().LineCount()) {
            return;
        }
        const CUnicodeString shown = searchedText(lines().Line(firstLine), options.RawColors);
        const std::vector<int> before = wrapRowStarts(shown, drawn.TextWidth);
        const int character = before[static_cast<std::size_t>(std::min<std::int64_t>(firstRow, before.size() - 1))];
        firstRow = rowHolding(wrapRowStarts(shown, width), character);
    }

    // Wrapped lines: the row of line `line` that holds the search's first
    // match on it, when it lies a page or more down the line; else 0, the
    // line on top as when lines are cut.
    std::int64_t rowShowingFound(std::int64_t line)
    {
        const CUnicodeString shown = searchedText(lines().Line(line), options.RawColors);
        int start = -1;
        if (search.Pattern().IsSet()) {
            const std::vector<std::pair<int, int>> spans = search.Pattern().Spans(shown);
            start = spans.empty() ? -1 : spans.front().first;
        } else {
            const std::vector<int> starts = occurrencesIn(shown, search.Text());
            start = starts.empty() ? -1 : starts.front();
        }
        if (start < 0) {
            return 0;
        }
        const std::int64_t row = rowHolding(wrapRowStarts(shown, textWidth()), start);
        return row < drawn.Page.Height ? 0 : row;
    }

    // The top of the page at line `line`'s row `row`.
    void goToLine(std::int64_t line, std::int64_t row = 0)
    {
        firstLine = line;
        firstRow = row;
    }

    // Wrapped lines: the top of the page `rows` rows on (back when negative).
    void moveByRowsOnPage(std::int64_t rows)
    {
        const CRowPosition top =
            moveByRows(CRowPosition{firstLine, firstRow}, rows, lines().LineCount(), rowsOfLines(drawn.TextWidth));
        goToLine(top.Line, top.Row);
    }

    // The first line of the page that the source cut, or -1.
    std::int64_t firstCutLineShown()
    {
        for (std::int64_t i = 0; i < drawn.Page.RowsShown; ++i) {
            if (lines().LineIsCut(drawn.Page.First + i)) {
                return drawn.Page.First + i;
            }
        }
        return -1;
    }

    CUnicodeString footerText() const
    {
        if (!options.PositionFooter) {
            return !note.IsEmpty() ? note : !drawn.Notice.IsEmpty() ? drawn.Notice : footerMessage();
        }
        CUnicodeString footer = positionText(drawn.Page.First, drawn.Page.RowsShown, drawn.Page.Count, drawn.Exact);
        if (drawn.MoreComing) {
            footer += CUnicodeString(L", ") + MSG_TORVANE_VIEWER_MORE_COMING.UnicodeStr();
        }
        if (!drawn.Notice.IsEmpty()) {
            footer += CUnicodeString(L"  ") + drawn.Notice;
        }
        if (drawn.CutLine >= 0) {
            footer += CUnicodeString(L"  ") + MSG_TORVANE_VIEWER_LINE.UnicodeStr() + CUnicodeString(L" ")
                + CUnicodeString(std::to_wstring(drawn.CutLine + 1).c_str()) + CUnicodeString(L" ")
                + MSG_TORVANE_VIEWER_CUT_SHORT.UnicodeStr();
        }
        if (filter) {
            footer += CUnicodeString(L"  &") + filterPattern.Text();  // the lines shown are those that match
        }
        if (!note.IsEmpty()) {
            footer += CUnicodeString(L"  ") + note;
        }
        return footer;
    }

    // The footer row as the prompt: its character, then the line editor's
    // field up to the column before the last, the cursor in it.
    void drawPrompt()
    {
        const int row = consoleSize.y - 1;
        MoveConsoleCursor(row, 0);
        if (consoleSize.x <= 0) {
            return;
        }
        // Ctrl-R's literal search says so before the prompt's character, while it fits.
        CUnicodeString start = CUnicodeString(promptCharacter, 1);
        if (literalPrompt && MSG_TORVANE_VIEWER_LITERAL.UnicodeStr().Length() + 3 < consoleSize.x) {
            start = MSG_TORVANE_VIEWER_LITERAL.UnicodeStr() + start;
        }
        const int fieldWidth = consoleSize.x - 1 - start.Length();
        Write(start, false);
        promptFieldColumn = -1;
        if (fieldWidth < 1) {
            return;
        }
        promptFieldColumn = start.Length();
        const CLineView view = prompt->View(fieldWidth);
        Write(view.Shown, false);
        Write(CUnicodeString(L' ', consoleSize.x - start.Length() - view.ShownColumns), false);
        MoveConsoleCursor(row, start.Length() + view.CursorColumn);
    }

    // ---- State ------------------------------------------------------------------

    // What the last frame showed, to tell whether learning changed it.
    struct CDrawnFrame {
        CViewerPage Page;
        bool Exact = true;
        bool MoreComing = false;
        CUnicodeString Notice;      // the source's, when the frame was drawn
        std::int64_t CutLine = -1;  // the first line in view that the source cut
        int TextWidth = 0;          // the columns of a text row, beside the line numbers
        bool TooSmall = false;      // the terminal could not show the page
    };

    const CUnicodeString& caption;
    CLineSource& original;
    CLineSource* shownLines;  // the source's lines, or those "&" lets through
    CSearchPattern filterPattern;
    std::unique_ptr<CFilteredLines> filter;  // while "&" narrows the lines

    CLineSource& lines() { return *shownLines; }
    const CScrolledLinesOptions& options;
    const bool wholeKeys;
    const bool classicLook;
    CFullScreenInput input;

    std::int64_t firstLine = 0;
    std::int64_t firstRow = 0;  // wrapped lines: the row of the first line on top
    std::int64_t column = 0;  // the first terminal column of the lines in view
    CPoint consoleSize;
    bool following;
    bool wrapping;  // long lines wrapped, as less shows them; "-S" toggles
    // The rows of the lines counted at countedWidth among countedLines.
    static constexpr std::size_t MostRowCountsKept = 4096;
    std::unordered_map<std::int64_t, std::int64_t> rowCounts;
    int countedWidth = 0;
    const CLineSource* countedLines = nullptr;
    bool wantingEveryLine = false;  // End or a search runs
    bool closing = false;

    TLearnStep lastStep = LS_Learned;  // LS_Learned: a step may learn more at once
    bool learnedAnything = false;
    Clock::time_point firstLearned;
    Clock::time_point lastFrame;
    bool redrawWanted = false;
    CDrawnFrame drawn;
    bool framesDrawn = false;

    CViewerSearch search;
    CArray<CUnicodeString> searchHistory;  // the texts searched in this call, oldest first
    CLessKeys lessKeys;
    bool anyKeyWanted = false;  // the help screen: any key goes back
    std::int64_t marks[52] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1};  // the top line of each letter's mark, -1 while unset
    CUnicodeString note;  // shown in the footer until the next key
    CLineEditor* prompt = nullptr;  // the search prompt while it is open
    int promptFieldColumn = -1;     // where the last frame drew the prompt's field; -1 for none
    wchar_t promptCharacter = SearchForwardPrompt;
    bool literalPrompt = false;  // Ctrl-R at the prompt: the text searched as it is
    bool smartCase = true;       // "-i" turns it off and on
    bool lineNumbers = false;    // "-N"
    TScrolledLinesEnd ending = SL_Closed;
    CViewerModes* modes = nullptr;  // while Run runs
};

} // namespace

void ShowScrolledLines(const CUnicodeString& caption, CLineSource& source, const CScrolledLinesOptions& options)
{
    ShowScrolledLinesOf(caption, source, options);
}

TScrolledLinesEnd ShowScrolledLinesOf(const CUnicodeString& caption, CLineSource& source,
    const CScrolledLinesOptions& options)
{
    const CThemeScope theme(options.Theme);
    CScrolledLinesViewer viewer(caption, source, options);
    viewer.Run();
    return viewer.Ending();
}

} // namespace ConsoleTools
} // namespace Torvane
