// Menu frames must not grow with the menu, and opening a menu must stay near
// one pass over its entries' texts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "Menu.h"
#include "MenuRows.h"

namespace {

using namespace Torvane::ConsoleTools;

enum TEntryShape { OneLine = 0, ThreeLines = 1, Wrapping = 2 };

CUnicodeString entryText(int index, TEntryShape shape)
{
    const std::wstring number = std::to_wstring(index);
    switch (shape) {
    case ThreeLines:
        return CUnicodeString((L"Entry " + number + L"\nsecond line\nthird line").c_str());
    case Wrapping:  // wider than the 77 columns of an 80-column console: two rows
        return CUnicodeString((L"Entry " + number + L" " + std::wstring(100, L'w')).c_str());
    default:
        return CUnicodeString((L"Entry " + number).c_str());
    }
}

// Menus are built once per size and shape and kept for the whole run.
CArray<CMenuItem>& menu(int size, TEntryShape shape)
{
    static std::map<std::pair<int, int>, CArray<CMenuItem>> built;
    CArray<CMenuItem>& entries = built[{size, shape}];
    if (entries.IsEmpty()) {
        entries.SetBufferSize(size);
        for (int i = 0; i < size; ++i) {
            entries.Add(CMenuItem{CUnicodeString(std::to_wstring(i).c_str()), entryText(i, shape)});
        }
    }
    return entries;
}

// One key of the loop: a Down step and the frame drawn after it (stdout is
// /dev/null, so the console is 80 x 24).
void BM_MenuFrameAfterDown(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const TEntryShape shape = static_cast<TEntryShape>(state.range(1));
    const int percent = static_cast<int>(state.range(2));
    CArray<CMenuItem>& entries = menu(size, shape);
    CMenuRows rows(entries);
    const CUnicodeString caption(L"Benchmark menu");
    const int start = static_cast<int>(static_cast<long long>(size - 2) * percent / 100);
    int selection = start;
    printMenuText(caption, entries, selection, 0, rows);  // counts the rows, as the call's first frame does
    for (auto _ : state) {
        selection = findNextActiveIndex(entries, selection);
        printMenuText(caption, entries, selection, 0, rows);
        if (selection > start + 50) {
            selection = start;  // stay in the same part of the menu
        }
    }
}

// Opening: ShowMenu at end of input draws its first frame and closes.
void BM_MenuOpen(benchmark::State& state)
{
    CArray<CMenuItem>& entries = menu(static_cast<int>(state.range(0)), OneLine);
    const CUnicodeString caption(L"Benchmark menu");
    const CUnicodeString defaultKey(L"500000");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShowMenu(caption, entries, defaultKey));
    }
}

// The reference for opening: one pass that reads every character of every entry's text.
void BM_MenuReferencePassOverTexts(benchmark::State& state)
{
    const CArray<CMenuItem>& entries = menu(static_cast<int>(state.range(0)), OneLine);
    for (auto _ : state) {
        long long lineFeeds = 0;
        for (int i = 0; i < entries.Size(); ++i) {
            const CUnicodeString& text = entries[i].Text;
            const wchar_t* chars = text.Ptr();
            for (int c = 0; c < text.Length(); ++c) {
                lineFeeds += chars[c] == L'\n';
            }
        }
        benchmark::DoNotOptimize(lineFeeds);
    }
}

void frameArguments(benchmark::internal::Benchmark* benchmark)
{
    for (int shape : {OneLine, ThreeLines, Wrapping}) {
        for (int size : {100, 1000000}) {
            for (int percent : {50, 95}) {
                benchmark->Args({size, shape, percent});
            }
        }
    }
}

BENCHMARK(BM_MenuFrameAfterDown)->Apply(frameArguments)->ArgNames({"entries", "shape", "at%"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOpen)->Arg(1000000)->ArgName("entries")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuReferencePassOverTexts)->Arg(1000000)->ArgName("entries")->Unit(benchmark::kMillisecond);

} // namespace
