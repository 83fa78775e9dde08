// The screen model's cost per key on an 80 x 24 console: the toolkit's frames
// for a key applied to the model and the difference rendered, as the
// screen-model stream does at each flush. The frames are drawn once,
// beforehand, so only the model's own work is timed.
//
// A Down in the menu is three frames (one for each byte of ESC [ B), a Page
// Down four; a viewer page is one. The menu's entries are those of the peer
// comparison, "Item N of the menu".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Menu.h"
#include "MenuRows.h"
#include "ScreenUpdater.h"
#include "Viewer.h"

namespace {

using namespace Torvane::ConsoleTools;

constexpr int Columns = 80;  // standard output is /dev/null: the toolkit draws for 80 x 24
constexpr int Rows = 24;
const std::string OpeningClear = "\x1b[39;49m\x1b[2J\x1b[1;1H";

std::string drawn(const std::function<void()>& draw)
{
    std::fflush(stdout);
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&data, &size);
    std::FILE* const saved = stdout;
    stdout = memory;
    draw();
    std::fflush(memory);
    stdout = saved;
    std::fclose(memory);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

const CArray<CMenuItem>& menuEntries()
{
    static CArray<CMenuItem> entries;
    if (entries.IsEmpty()) {
        for (int i = 1; i <= 1000; ++i) {
            entries.Add(CMenuItem{CUnicodeString((L"k" + std::to_wstring(i)).c_str()),
                CUnicodeString((L"Item " + std::to_wstring(i) + L" of the menu").c_str())});
        }
    }
    return entries;
}

// The menu's frames for the selections first, first + step, ...
std::vector<std::string> menuFrames(int first, int step, int count)
{
    const CArray<CMenuItem>& entries = menuEntries();
    CMenuRows rows(entries);
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(drawn([&] { printMenuText(CUnicodeString(L"Choose"), entries, first + i * step, 0, rows); }));
    }
    return frames;
}

// One key after another: for each, the frames drawn before its last byte show
// the old selection, the last one the new selection.
void runKeys(benchmark::State& state, const std::vector<std::string>& frames, int framesPerKey)
{
    CScreenUpdater updater(Columns, Rows);
    std::string sent;
    const std::string opening = OpeningClear + frames[0];
    updater.Update(opening.data(), opening.size(), sent);
    std::size_t key = 0;
    std::size_t bytesSent = 0;
    for (auto _ : state) {
        const std::string& before = frames[key % frames.size()];
        const std::string& after = frames[(key + 1) % frames.size()];
        for (int frame = 1; frame < framesPerKey; ++frame) {
            sent.clear();
            updater.Update(before.data(), before.size(), sent);
            bytesSent += sent.size();
        }
        sent.clear();
        updater.Update(after.data(), after.size(), sent);
        bytesSent += sent.size();
        ++key;
    }
    state.counters["bytes_per_key"] = benchmark::Counter(static_cast<double>(bytesSent), benchmark::Counter::kAvgIterations);
}

// Down with the window still (selections 0 to 19) or scrolling with every step (from 40 on).
void BM_ScreenModelMenuDown(benchmark::State& state)
{
    const bool scrolling = state.range(0) != 0;
    runKeys(state, menuFrames(scrolling ? 40 : 0, 1, 20), 3);
}

void BM_ScreenModelMenuPageDown(benchmark::State& state)
{
    runKeys(state, menuFrames(40, MenuLayout::PageSteps, 20), 4);
}

// A page of a text in the peer comparison's style, 20 lines further each time.
void BM_ScreenModelViewerPageDown(benchmark::State& state)
{
    static const wchar_t* const words = L"the quick brown fox jumps over a lazy dog while seven wizards box";
    CArray<CUnicodeString> lines;
    for (int i = 1; i <= 2000; ++i) {
        lines.Add(CUnicodeString((L"Line " + std::to_wstring(100000 + i) + L": " + words).substr(0, 59).c_str()));
    }
    std::vector<std::string> frames;
    for (int page = 0; page < 20; ++page) {
        frames.push_back(drawn([&] { printText(CUnicodeString(L"text.txt"), lines, page * 20, Rows - 3, CPoint(Columns, Rows)); }));
    }
    runKeys(state, frames, 1);
}

// The first frame of a menu: the opening clear and the frame, for a terminal
// of which nothing is known.
void BM_ScreenModelMenuFirstFrame(benchmark::State& state)
{
    const std::string opening = OpeningClear + menuFrames(0, 1, 1)[0];
    CScreenUpdater updater(Columns, Rows);
    std::string sent;
    for (auto _ : state) {
        updater.TerminalChanged(Columns, Rows);
        sent.clear();
        updater.Update(opening.data(), opening.size(), sent);
        benchmark::DoNotOptimize(sent.data());
    }
}

BENCHMARK(BM_ScreenModelMenuDown)->Arg(0)->Arg(1)->ArgName("scrolling")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenModelMenuPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenModelViewerPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenModelMenuFirstFrame)->Unit(benchmark::kMicrosecond);

} // namespace
