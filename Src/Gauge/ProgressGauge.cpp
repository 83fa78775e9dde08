// The gauge on the screen, and the gauge fed by standard input.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "GaugeInput.h"
#include "GaugeLayout.h"
#include "ScreenGrid.h"
#include "ScreenRenderer.h"
#include "TerminalCharset.h"
#include "TerminalLayer.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Theme.h"
#include "Torvane/ProgressGauge.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

int heldToPercent(int percent)
{
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

} // namespace

class CProgressGauge::CCells {
public:
    // The screen was just cleared, at `size`.
    void Cleared(const Kestrum::CPoint& size)
    {
        fits = gaugeFits(size);
        if (fits) {
            wanted.Resize(size.x, size.y);
            renderer.Erased(size.x, size.y);
        }
    }

    void Draw(const Kestrum::CUnicodeString& text, int percent)
    {
        if (!fits) {
            return;  // too small (or too large) to show anything
        }
        layOutGauge(text, percent, wanted);
        out.clear();
        renderer.RenderCells(wanted, CScreenPen(), out);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }

private:
    bool fits = false;
    CScreenGrid wanted{1, 1};
    CScreenRenderer renderer{1, 1};
    std::string out;
};

CProgressGauge::CProgressGauge(const Kestrum::CUnicodeString& gaugeText, int initialPercent)
    : echoOff(STDOUT_FILENO, ECHO, 0), text(gaugeText), percent(heldToPercent(initialPercent)), cells(new CCells)
{
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
}

CProgressGauge::~CProgressGauge()
{
    UseTerminalColors();
    ClearScreen();
}

void CProgressGauge::SetPercent(int newPercent)
{
    percent = heldToPercent(newPercent);
}

void CProgressGauge::SetText(const Kestrum::CUnicodeString& newText)
{
    text = newText;
}

void CProgressGauge::TerminalChanged()
{
    drawnWhole = false;
}

void CProgressGauge::Draw()
{
    const Kestrum::CPoint size = GetConsoleSize();
    if (!drawnWhole || size != drawnSize) {
        // Start from a cleared screen, which is what blank cells show.
        SetConsoleColor(CC_Default, CC_Default);
        ClearScreen();
        cells->Cleared(size);
        drawnSize = size;
        drawnWhole = true;
    }
    cells->Draw(text, percent);
}

namespace {

void applyLine(const CGaugeLine& line, CProgressGauge& gauge)
{
    if (line.HasPercent) {
        gauge.SetPercent(line.Percent);
    }
    if (line.HasText) {
        gauge.SetText(line.Text);
    }
}

// What one read of standard input came to.
enum class TRead { Bytes, Interrupted, Ended };

// Reads what standard input has now into `buffer`, after a wait said it is
// ready: the bytes its stream holds already, else one read of the descriptor
// (a pipe gives what it holds, up to the buffer), so that a fast producer is
// read a block at a time.
TRead readAvailable(char* buffer, std::size_t capacity, std::size_t& count)
{
    count = 0;
    // No descriptor: a memory stream, or the stream that converts the
    // terminal's character set, which is read through the stream alone.
    const int descriptor = fileno(stdin);
    const bool neverWaits = KeyInputDescriptor() < 0;  // a memory stream's next read returns at once
    if (descriptor < 0 || StdinHasBufferedBytes() || std::feof(stdin) != 0 || std::ferror(stdin) != 0) {
        while (count < capacity && (count == 0 || neverWaits || StdinHasBufferedBytes())) {
            const int byte = std::getchar();
            if (byte == EOF) {
                break;
            }
            buffer[count++] = static_cast<char>(byte);
        }
        if (count > 0) {
            return TRead::Bytes;
        }
        if (std::ferror(stdin) != 0 && errno == EINTR) {
            std::clearerr(stdin);  // a signal, not the end: come back after a wait
            return TRead::Interrupted;
        }
        return TRead::Ended;
    }
    const ssize_t got = read(descriptor, buffer, capacity);
    if (got > 0) {
        count = static_cast<std::size_t>(got);
        return TRead::Bytes;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return TRead::Interrupted;
    }
    if (got < 0) {
        // The stream reads again so that it records the error, as the
        // caller's ferror(stdin) expects of a failed read.
        static_cast<void>(std::getchar());
    }
    return TRead::Ended;
}

// Takes the lines of `count` bytes into the gauge.
void takeLines(CGaugeLineSplitter& splitter, const char* bytes, std::size_t count, CProgressGauge& gauge)
{
    while (count > 0) {
        CGaugeLine line;
        bool ended = false;
        const std::size_t taken = splitter.Feed(bytes, count, line, ended);
        if (ended) {
            applyLine(line, gauge);
        }
        bytes += taken;
        count -= taken;
    }
}

} // namespace

TDialogStatus ShowProgressGauge(const Kestrum::CUnicodeString& text, int percent)
{
    return ShowProgressGauge(text, percent, nullptr);
}

TDialogStatus ShowProgressGauge(const Kestrum::CUnicodeString& text, int percent, CCharsetConverter* inputCharset)
{
    // As much as a pipe holds: a producer that writes faster than the
    // terminal shows is read a pipeful at a time, between two frames.
    constexpr std::size_t ReadBytes = 64 * 1024;
    CProgressGauge gauge(text, percent);
    CGaugeLineSplitter splitter;
    std::unique_ptr<char[]> buffer(new char[ReadBytes]);
    std::unique_ptr<CCharsetStreamDecoder> decoder(
        inputCharset != nullptr ? new CCharsetStreamDecoder(*inputCharset) : nullptr);
    std::string decoded;  // the UTF-8 of what was read, with a decoder
    for (;;) {
        gauge.Draw();
        if (WaitForKey(-1) == KW_TerminalChanged) {
            gauge.TerminalChanged();
            continue;
        }
        std::size_t count = 0;
        switch (readAvailable(buffer.get(), ReadBytes, count)) {
        case TRead::Bytes:
            if (decoder != nullptr) {
                decoded.clear();
                decoder->Feed(buffer.get(), count, decoded);
                takeLines(splitter, decoded.data(), decoded.size(), gauge);
            } else {
                takeLines(splitter, buffer.get(), count, gauge);
            }
            break;
        case TRead::Interrupted:
            break;
        case TRead::Ended: {
            if (decoder != nullptr) {
                decoded.clear();
                decoder->Finish(decoded);
                takeLines(splitter, decoded.data(), decoded.size(), gauge);
            }
            CGaugeLine line;
            if (splitter.Finish(line)) {
                applyLine(line, gauge);
            }
            return DS_Chosen;
        }
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
