// The boxes of output as it comes (dialog's progress, program and tail
// boxes) and the mixed gauge that only shows.

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "OutputWindow.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

constexpr int KeptLines = 1000;       // more than any window shows
constexpr int LongestLine = 4096;
constexpr int FollowMilliseconds = CBackgroundWindows::FollowMilliseconds;  // how often a followed file is looked at again

// Works on a copy, so the caller's own options keep their buttons for a later frame.
CBoxOptions withoutButtons(const CBoxOptions& options)
{
    CBoxOptions shown = options;
    for (bool& button : shown.Buttons.Shown) {
        button = false;
    }
    return shown;
}

// Reads what `descriptor` has now; false at its end or on an error.
bool readSome(int descriptor, COutputLines& lines)
{
    // One call takes at most this many bytes; callers loop to get the rest.
    char bytes[4096];
    for (;;) {
        const ssize_t count = read(descriptor, bytes, sizeof bytes);
        // A signal that interrupts the read is not the end of the output, so it is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end and a negative count an error. Callers are not told which, and what was
        // read before stays in `lines`.
        if (count <= 0) {
            return false;
        }
        lines.Append(bytes, static_cast<std::size_t>(count));
        return true;
    }
}

// Draws a whole frame afresh. A null `focus` means that no button is focused, as while the output
// is still being read.
void drawOutput(CDialogScreen& screen, const CUnicodeString& text, const COutputLines& lines,
    const CBoxOptions& options, CBoxFocus* focus)
{
    const CBoxLayout layout = layOutBox(text, CPoint(0, -1), options, screen.BeginFrame());
    if (focus != nullptr) {
        drawBoxFrame(layout, options, *focus, 0);
    } else {
        drawBoxFrame(layout, options, -1, 0);
    }
    UseWindowColors(WP_Window, options.Look);
    DrawOutputLines(lines, COutputArea{layout.Body.Row, layout.Body.Column, layout.Body.Rows, layout.Body.Columns});
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(0, 0);
}

} // namespace

// Works in up to two stages. Unless the output is followed, it is first read to its end without
// buttons, and OE_AtEnd returns right there. The second stage shows the buttons and reads keys,
// and when following it also looks for new output at a fixed interval.
CBoxResult ShowOutputBox(const CUnicodeString& text, int descriptor, TOutputEnd end, const CBoxOptions& options)
{
    CDialogScreen screen(TDialogCursor::Hidden);
    COutputLines lines(KeptLines, LongestLine);
    CBoxResult result;
    if (end != OE_Follow) {
        // Read to the end first, drawing as the lines come; no key is read meanwhile.
        const CBoxOptions reading = withoutButtons(options);
        for (;;) {
            drawOutput(screen, text, lines, reading, nullptr);
            const TKeyWait wait = WaitForKey(-1, descriptor);
            if (wait == KW_TerminalChanged) {
                screen.TerminalChanged();
                // Goes round to draw at the new size before anything more is read.
                continue;
            }
            if (wait == KW_KeyReady) {
                // A key typed meanwhile stays for later; the output is awaited alone.
                if (WaitForKey(-1, -1) == KW_TerminalChanged) {
                    screen.TerminalChanged();
                }
            }
            // An error ends the reading just as the end of the output does, and the box goes on
            // with the lines it has.
            if (!readSome(descriptor, lines)) {
                break;
            }
        }
        lines.Finish();
        if (end == OE_AtEnd) {
            // Drawn once more because the last frame came before Finish. No key is awaited, so the
            // box returns as soon as the output ends.
            drawOutput(screen, text, lines, reading, nullptr);
            result.End = BE_Ok;
            return result;
        }
    }
    CBoxFocus focus(options, BF_None);
    for (;;) {
        drawOutput(screen, text, lines, options, &focus);
        if (end == OE_Follow) {
            // Takes everything there is now. At the end of a regular file read gives 0, and a
            // later call goes on from that place, so only what was added since is read.
            while (readSome(descriptor, lines)) {
            }
        }
        CKeyReadOptions reading;
        reading.EscapeDelayMilliseconds = options.EscapeDelayMilliseconds;
        // When following, the timeout is the interval between looks at the file, not a limit on
        // the box.
        reading.TimeoutMilliseconds = end == OE_Follow ? FollowMilliseconds : options.TimeoutMilliseconds;
        const CKey key = ReadKey(reading);
        if (key.Code == KC_TerminalChanged) {
            screen.TerminalChanged();
            continue;
        }
        if (key.Code == KC_TimedOut && end == OE_Follow) {
            continue;  // look at the file again
        }
        bool ended = false;
        // A key can be taken without ending the box, as when it moves the focus; the loop then
        // draws again.
        if ((focus.TakeFirst(key, ended, result.End) || focus.TakeRest(key, ended, result.End)) && ended) {
            return result;
        }
    }
}

// Holds its own copy of the options and the lines read so far. The descriptor is only read from:
// nothing here closes it.
struct CFollowedFileWindow::CState {
    int Descriptor;
    CBoxOptions Options;
    COutputLines Lines{KeptLines, LongestLine};
};

CFollowedFileWindow::CFollowedFileWindow(int descriptor, const CBoxOptions& options)
    : state(new CState{descriptor, withoutButtons(options)})
{
}

// Defaulted here and not in the class, because an owning pointer to CState can be destroyed only
// where that type is complete.
CFollowedFileWindow::~CFollowedFileWindow() = default;

// True when at least one byte came. It reads until a read gives nothing, so the descriptor must
// not be one that blocks once drained; a regular file fits.
bool CFollowedFileWindow::ReadNew()
{
    bool gained = false;
    while (readSome(state->Descriptor, state->Lines)) {
        gained = true;
    }
    return gained;
}

void CFollowedFileWindow::Draw(const CPoint& screen)
{
    // Read before drawing, so the frame has the newest lines. A ReadNew called after this reports
    // only what came later.
    ReadNew();
    // What lies beneath is drawn first, so that the window covers it.
    if (state->Options.Beneath) {
        state->Options.Beneath(screen);
    }
    const CBoxLayout layout = layOutBox(CUnicodeString(), CPoint(0, -1), state->Options, screen);
    DrawWindow(layout.Window, state->Options.Title, state->Options.Look);
    if (layout.DividerRow >= 0) {
        DrawWindowDivider(layout.Window, layout.DividerRow, state->Options.Look);
    }
    UseWindowColors(WP_Window, state->Options.Look);
    DrawOutputLines(state->Lines,
        COutputArea{layout.Body.Row, layout.Body.Column, layout.Body.Rows, layout.Body.Columns});
}

struct CBackgroundWindows::CState {
    std::vector<std::unique_ptr<CFollowedFileWindow>> Open;  // the oldest first
};

CBackgroundWindows::CBackgroundWindows() : state(new CState) {}

CBackgroundWindows::~CBackgroundWindows() = default;

void CBackgroundWindows::Follow(int descriptor, const CBoxOptions& options)
{
    CBoxOptions own = options;
    own.Background = nullptr;  // the windows are drawn in order here, not through one another
    // Added at the end, so the newest window has the highest index and is drawn last.
    state->Open.push_back(std::unique_ptr<CFollowedFileWindow>(new CFollowedFileWindow(descriptor, own)));
}

int CBackgroundWindows::OpenCount() const
{
    return static_cast<int>(state->Open.size());
}

// With three windows, going forwards from the box gives 2, 1, 0 and then -1 again; backwards gives
// 0, 1, 2 and then -1.
int CBackgroundWindows::NextFocus(int focused, bool backwards) const
{
    // The ring: the box (-1), then the newest window down to the oldest.
    const int count = OpenCount();
    if (count == 0) {
        return -1;
    }
    // An index that no longer names a window, as after a Close, counts as the box.
    if (focused < 0 || focused >= count) {
        return backwards ? 0 : count - 1;
    }
    if (backwards) {
        return focused + 1 < count ? focused + 1 : -1;
    }
    // From the oldest window, 0, this gives -1, which is the box.
    return focused - 1;
}

void CBackgroundWindows::Draw(const CPoint& screen)
{
    // The oldest comes first, so that newer windows lie over older ones where they overlap.
    for (const std::unique_ptr<CFollowedFileWindow>& window : state->Open) {
        window->Draw(screen);
    }
}

void CBackgroundWindows::DrawOne(int index, const CPoint& screen)
{
    // An index without a window, such as the box's -1, draws nothing.
    if (index >= 0 && index < OpenCount()) {
        state->Open[static_cast<std::size_t>(index)]->Draw(screen);
    }
}

bool CBackgroundWindows::ReadNew()
{
    bool gained = false;
    for (const std::unique_ptr<CFollowedFileWindow>& window : state->Open) {
        // ReadNew stands on the left of || so that it runs for each window; the other way round,
        // the windows after the first gain would not be read.
        gained = window->ReadNew() || gained;
    }
    return gained;
}

void CBackgroundWindows::Close(int index)
{
    if (index >= 0 && index < OpenCount()) {
        // The windows after it move down by one, so an index kept by the caller may then name
        // another window: closing 0 of three turns 1 and 2 into 0 and 1.
        state->Open.erase(state->Open.begin() + index);
    }
}

// Draws once and returns without reading a key; to show progress, the caller calls it again with
// new values.
void ShowMixedGaugeBox(const CUnicodeString& text, int percent, const CArray<CListBoxEntry>& entries,
    const CBoxOptions& options)
{
    const CBoxOptions shown = withoutButtons(options);
    long long widest = 0;
    for (int i = 0; i < entries.Size(); ++i) {
        // The 4 columns are the two brackets around the entry's text and two blanks between it and
        // the key.
        const long long width = DisplayWidth(entries[i].Key) + DisplayWidth(entries[i].Text) + 4;
        widest = width > widest ? width : widest;
    }
    // The entries, then the text, then the bar, as dialog stacks them.
    const int rows = entries.Size() + 2;
    const CBoxLayout layout = layOutBox(text, CPoint(static_cast<int>(widest > 200 ? 200 : widest), rows), shown,
        GetConsoleSize());
    drawBoxFrame(layout, shown, -1, 0);
    UseWindowColors(WP_Window, shown.Look);
    const CWindowRect& body = layout.Body;
    // The last two rows of the body are kept free of entries, and entries that do not fit above
    // them are left out.
    for (int i = 0; i < entries.Size() && i < body.Rows - 2; ++i) {
        DrawTextCut(body.Row + i, body.Column, entries[i].Key, body.Columns);
        const CUnicodeString state = L"[" + entries[i].Text + L"]";
        const long long width = DisplayWidth(state);
        // The state is set against the right edge: 8 columns wide in a body of 40, it starts at
        // column 32. It is drawn after the key and covers the end of a long one; a state as wide
        // as the body is left out.
        if (width < body.Columns) {
            DrawTextCut(body.Row + i, body.Column + body.Columns - static_cast<int>(width), state,
                static_cast<int>(width));
        }
    }
    if (body.Rows > 0) {
        drawBar(body.Row + body.Rows - 1, body.Column, body.Columns, percent,
            CUnicodeString((std::to_wstring(percent < 0 ? 0 : (percent > 100 ? 100 : percent)) + L"%").c_str()),
            shown.Look);
    }
    SetConsoleColor(CC_Default, CC_Default);
    const int below = layout.Window.Row + layout.Window.Rows;
    // Leaves the cursor under the window so that later output does not begin inside it, or on the
    // last row when the window reaches the bottom.
    MoveConsoleCursor(below < layout.Screen.y ? below : layout.Screen.y - 1, 0);
}

} // namespace ConsoleTools
} // namespace Torvane
