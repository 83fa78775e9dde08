// The box of a gauge fed through standard input, in the form that the
// whiptail and dialog gauges read.

#include <unistd.h>

#include <cerrno>
#include <string>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "GaugeInput.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// What the lines read so far say: the percentage, the text, and a block
// between two "XXX" lines that is being read.
class CGaugeFeed {
public:
    CGaugeFeed(const CUnicodeString& text, int percent) : text(text), percent(percent) {}

    void Take(const CGaugeLine& line)
    {
        const bool marker = line.HasText && line.Text == L"XXX";
        if (!inBlock) {
            if (marker) {
                inBlock = true;
                blockLines = 0;
                blockText = CUnicodeString();
            } else if (line.HasPercent) {
                percent = line.Percent;
            }
            return;
        }
        if (marker) {
            text = blockText;  // the block ends: its lines are the new text
            inBlock = false;
            return;
        }
        if (blockLines++ == 0 && line.HasPercent) {
            percent = line.Percent;
            return;
        }
        if (blockText.Length() > 0) {
            blockText += L"\n";
        }
        blockText += line.HasText ? line.Text : CUnicodeString(std::to_wstring(line.Percent).c_str());
    }

    const CUnicodeString& Text() const { return text; }
    int Percent() const { return percent; }

private:
    CUnicodeString text;
    int percent;
    bool inBlock = false;
    int blockLines = 0;
    CUnicodeString blockText;
};

} // namespace

TBoxEnd ShowGaugeBox(const CUnicodeString& text, int percent, const CBoxOptions& options)
{
    const CThemeScope theme(options.Theme);
    CBoxOptions shown = options;
    for (bool& button : shown.Buttons.Shown) {
        button = false;
    }
    CTerminalControlSwitcher echoOff(STDOUT_FILENO, ECHO, 0);  // typed keys do not spoil the bar
    CDialogScreen screen(TDialogCursor::Hidden);
    CGaugeFeed feed(text, percent);
    CGaugeLineSplitter splitter;
    bool ended = false;
    bool draw = true;
    while (!ended) {
        if (draw) {
            const CBoxLayout layout = layOutBox(feed.Text(), CPoint(0, 1), shown, screen.BeginFrame());
            drawBoxFrame(layout, shown, -1, 0);
            if (layout.Body.Rows > 0) {
                drawBar(layout.Body.Row, layout.Body.Column, layout.Body.Columns, feed.Percent(),
                    CUnicodeString((std::to_wstring(feed.Percent()) + L"%").c_str()), shown.Look);
            }
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        }
        draw = true;
        // Windows beneath that follow files are looked at while no line comes.
        const bool following = shown.Background != nullptr && shown.Background->OpenCount() > 0;
        const TKeyWait wait = WaitForKey(following ? CBackgroundWindows::FollowMilliseconds : -1);
        if (wait == KW_TerminalChanged) {
            screen.TerminalChanged();
            continue;
        }
        if (wait == KW_TimedOut) {
            draw = shown.Background->ReadNew();
            continue;
        }
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        CGaugeLine line;
        if (count <= 0) {
            if (splitter.Finish(line)) {
                feed.Take(line);
            }
            ended = true;
            continue;
        }
        for (ssize_t i = 0; i < count; ++i) {
            if (splitter.Feed(static_cast<unsigned char>(bytes[i]), line)) {
                feed.Take(line);
            }
        }
    }
    return BE_Ok;
}

} // namespace ConsoleTools
} // namespace Torvane
