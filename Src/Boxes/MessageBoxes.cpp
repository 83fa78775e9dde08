// The boxes of a text and buttons: a message, a question, an information
// that stays on the screen, and a pause that counts down.

#include "BoxLayout.h"

#include <string>
#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// The first line of a text `lines` long shown in `rows` rows after a
// scrolling key, or -1 when the key does not scroll.
int scrolledLine(const CKey& key, int first, int rows, int lines)
{
    const int last = lines - rows > 0 ? lines - rows : 0;
    int line = -1;
    switch (key.Code) {
    case KC_Up:
        line = first - 1;
        break;
    case KC_Down:
        line = first + 1;
        break;
    case KC_PageUp:
        line = first - rows;
        break;
    case KC_PageDown:
        line = first + rows;
        break;
    case KC_Home:
        line = 0;
        break;
    case KC_End:
        line = last;
        break;
    default:
        return -1;
    }
    return line < 0 ? 0 : (line > last ? last : line);
}

// The key loop of a box whose body is drawn by `drawBody` and takes no keys:
// buttons, focus and scrolling of the text. `tick` is told of every key and
// timeout first and returns true to end the box with `tickEnd`.
template <class TDrawBody>
CBoxResult runTextBox(const CUnicodeString& text, const CPoint& body, const CBoxOptions& options,
    CDialogKeys& keys, const TDrawBody& drawBody)
{
    CDialogScreen screen(TDialogCursor::Hidden);
    CBoxFocus focus(options, BF_None);
    CBoxResult result;
    int firstLine = 0;
    CBoxLayout layout;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            layout = layOutBox(text, body, options, screen.BeginFrame());
            const int last = layout.TextLines.Size() - layout.TextRows;
            firstLine = firstLine > last ? (last > 0 ? last : 0) : firstLine;
            drawBoxFrame(layout, options, focus, firstLine);
            drawBody(layout);
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End) || focus.TakeRest(key, ended, result.End)) {
                return ended;
            }
            const int line = scrolledLine(key, firstLine, layout.TextRows, layout.TextLines.Size());
            if (line >= 0) {
                firstLine = line;
            }
            return false;
        });
    return result;
}

} // namespace

CBoxResult ShowMessageBox(const CUnicodeString& text, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    return runTextBox(text, CPoint(0, 0), options, keys, [](const CBoxLayout&) {});
}

void ShowInfoBox(const CUnicodeString& text, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CBoxOptions shown = options;
    for (bool& button : shown.Buttons.Shown) {
        button = false;
    }
    const CBoxLayout layout = layOutBox(text, CPoint(0, 0), shown, GetConsoleSize());
    drawBoxFrame(layout, shown, -1, 0);
    SetConsoleColor(CC_Default, CC_Default);
    MoveConsoleCursor(layout.Window.Row + layout.Window.Rows < layout.Screen.y ? layout.Window.Row + layout.Window.Rows
                                                                              : layout.Screen.y - 1,
        0);
}

CBoxResult ShowPauseBox(const CUnicodeString& text, int seconds, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    constexpr int Second = 1000;
    const int total = seconds > 0 ? (seconds > 1000000 ? 1000000 : seconds) : 0;
    const CDeadline end = CDeadline::In(total * Second);
    CDialogScreen screen(TDialogCursor::Hidden);
    CBoxFocus focus(options, BF_None);
    CBoxResult result;
    for (;;) {
        const int left = end.Left();
        if (left == 0) {
            result.End = BE_TimedOut;
            return result;
        }
        const int secondsLeft = (left + Second - 1) / Second;
        const CBoxLayout layout = layOutBox(text, CPoint(0, 1), options, screen.BeginFrame());
        drawBoxFrame(layout, options, focus, 0);
        if (layout.Body.Rows > 0) {
            const int percent = total > 0 ? static_cast<int>(100LL * secondsLeft / total) : 0;
            drawBar(layout.Body.Row, layout.Body.Column, layout.Body.Columns, percent,
                CUnicodeString(std::to_wstring(secondsLeft).c_str()), options.Look);
        }
        SetConsoleColor(CC_Default, CC_Default);
        MoveConsoleCursor(0, 0);
        CKeyReadOptions reading;
        reading.EscapeDelayMilliseconds = options.EscapeDelayMilliseconds;
        reading.TimeoutMilliseconds = left % Second == 0 ? Second : left % Second;  // until the count changes
        const CKey key = ReadKey(reading);
        if (key.Code == KC_TimedOut) {
            continue;
        }
        if (key.Code == KC_TerminalChanged) {
            screen.TerminalChanged();
            continue;
        }
        bool ended = false;
        if ((focus.TakeFirst(key, ended, result.End) || focus.TakeRest(key, ended, result.End)) && ended) {
            return result;
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
