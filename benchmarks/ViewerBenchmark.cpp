// The viewer on a text of a million lines: opening up to the first page
// against one pass that finds every line feed and copies each line, a page
// step at any size, and the memory the call holds at its peak.

#include <benchmark/benchmark.h>

#include <cwchar>
#include <map>
#include <vector>

#include "AllocatorTestHooks.h"
#include "Viewer.h"

namespace {

using namespace Torvane::ConsoleTools;

constexpr int LineLength = 59;  // with its line feed, 60 characters a line

// A text of `lineCount` numbered lines, built once per size.
const CUnicodeString& text(int lineCount)
{
    static std::map<int, CUnicodeString> built;
    CUnicodeString& result = built[lineCount];
    if (result.IsEmpty()) {
        wchar_t* out = result.GetBufferSetLength(lineCount * (LineLength + 1));
        for (int line = 0; line < lineCount; ++line) {
            std::swprintf(out, LineLength + 1, L"Line %07d of the benchmark text, plain words to fill it.", line);
            for (int i = static_cast<int>(std::wcslen(out)); i < LineLength; ++i) {
                out[i] = L'.';
            }
            out[LineLength] = L'\n';
            out += LineLength + 1;
        }
    }
    return result;
}

// ShowScrolledText at end of input: splits the text, draws the first page and closes.
void BM_ViewerOpenToFirstPage(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    const CUnicodeString& body = text(lineCount);
    const CUnicodeString caption(L"Benchmark text");
    std::size_t peakExtra = 0;
    // One untimed call first: the reference writes into memory it touched
    // before, so the viewer's lines get heap memory that is already mapped too.
    ShowScrolledText(caption, body);
    for (auto _ : state) {
        const std::size_t before = Kestrum::GetAllocationStatistics().CurrentBytes;
        Kestrum::ResetAllocationPeak();
        ShowScrolledText(caption, body);
        const std::size_t extra = Kestrum::GetAllocationStatistics().PeakBytes - before;
        peakExtra = extra > peakExtra ? extra : peakExtra;
    }
    const double textBytes = static_cast<double>(body.Length()) * sizeof(wchar_t);
    state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
    state.counters["budget_MB"] = (textBytes + 48.0 * lineCount) / 1e6;
}

// The reference: find every line feed and copy each line once into memory
// that was allocated beforehand.
void BM_ViewerReferenceFindAndCopyLines(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    const CUnicodeString& body = text(lineCount);
    std::vector<wchar_t> copies(static_cast<std::size_t>(body.Length()));
    std::vector<const wchar_t*> starts(static_cast<std::size_t>(lineCount) + 1);
    for (auto _ : state) {
        const wchar_t* at = body.Ptr();
        const wchar_t* const end = at + body.Length();
        wchar_t* out = copies.data();
        std::size_t line = 0;
        while (at < end) {
            const wchar_t* lineFeed = std::wmemchr(at, L'\n', static_cast<std::size_t>(end - at));
            const wchar_t* pieceEnd = lineFeed != nullptr ? lineFeed : end;
            starts[line++] = out;
            out = std::wmemcpy(out, at, static_cast<std::size_t>(pieceEnd - at)) + (pieceEnd - at);
            at = pieceEnd + 1;
        }
        benchmark::DoNotOptimize(copies.data());
        benchmark::ClobberMemory();
    }
}

// One Page Down as the viewer's loop does it: correct the first line, draw the page.
void BM_ViewerPageStep(benchmark::State& state)
{
    const int lineCount = static_cast<int>(state.range(0));
    CArray<CUnicodeString> lines;
    splitString(text(lineCount), L'\n', lines);
    CArrayLineSource source(lines);
    const CUnicodeString caption(L"Benchmark text");
    const CPoint size(80, 24);
    const int pageHeight = size.y - 3;
    int firstLine = lineCount / 2;
    for (auto _ : state) {
        firstLine = getCorrectedFirstLine(firstLine + pageHeight - 1, pageHeight, lineCount);
        printText(caption, source, firstLine, pageHeight, size);
        if (firstLine >= lineCount - pageHeight) {
            firstLine = lineCount / 2;
        }
    }
}

BENCHMARK(BM_ViewerOpenToFirstPage)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerReferenceFindAndCopyLines)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerPageStep)->Arg(1000)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMicrosecond);

} // namespace
