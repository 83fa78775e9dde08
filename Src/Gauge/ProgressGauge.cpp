// The gauge on the screen, and the gauge fed by standard input.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "GaugeInput.h"
#include "GaugeLayout.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ProgressGauge.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

int heldToPercent(int percent)
{
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

} // namespace

CProgressGauge::CProgressGauge(const Kestrum::CUnicodeString& gaugeText, int initialPercent)
    : echoOff(STDOUT_FILENO, ECHO, 0), text(gaugeText), percent(heldToPercent(initialPercent))
{
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
}

CProgressGauge::~CProgressGauge()
{
    SetConsoleColor(CC_Default, CC_Default);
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
    Kestrum::CArray<CGaugeCell> wanted;
    int wantedRows = 0;
    layOutGauge(text, percent, size, wanted, wantedRows);
    if (!drawnWhole || size != drawnSize) {
        // Start from a cleared screen, which is what blank cells show.
        SetConsoleColor(CC_Default, CC_Default);
        ClearScreen();
        drawn.DeleteAll();
        drawnRows = 0;
        drawnSize = size;
        drawnWhole = true;
    }
    drawChangedCells(drawn, drawnRows, wanted, wantedRows, size.x);
    drawn = std::move(wanted);
    drawnRows = wantedRows;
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

// Reads what standard input holds now, without waiting, into the gauge.
// False once the input has ended.
bool takeAvailableLines(CGaugeLineSplitter& splitter, CProgressGauge& gauge)
{
    for (;;) {
        const int byte = std::getchar();
        if (byte == EOF) {
            if (std::ferror(stdin) != 0 && errno == EINTR) {
                std::clearerr(stdin);  // a signal, not the end: come back after a wait
                return true;
            }
            CGaugeLine line;
            if (splitter.Finish(line)) {
                applyLine(line, gauge);
            }
            return false;
        }
        CGaugeLine line;
        if (splitter.Feed(static_cast<unsigned char>(byte), line)) {
            applyLine(line, gauge);
        }
        // Only bytes that are there already: the gauge is drawn before waiting.
        const TKeyWait more = WaitForKey(0);
        if (more == KW_TerminalChanged) {
            gauge.TerminalChanged();
            return true;
        }
        if (more != KW_KeyReady) {
            return true;
        }
    }
}

} // namespace

TDialogStatus ShowProgressGauge(const Kestrum::CUnicodeString& text, int percent)
{
    CProgressGauge gauge(text, percent);
    CGaugeLineSplitter splitter;
    for (;;) {
        gauge.Draw();
        if (WaitForKey(-1) == KW_TerminalChanged) {
            gauge.TerminalChanged();
            continue;
        }
        if (!takeAvailableLines(splitter, gauge)) {
            return DS_Chosen;
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
