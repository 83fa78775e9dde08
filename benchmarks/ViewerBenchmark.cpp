// The viewer on a text of a million lines: opening up to the first page
// against one pass that finds every line feed and copies each line, a page
// step at any size, the memory the call holds at its peak, and pages of long
// lines wrapped against the same pages cut.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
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

// Lines of 120 to 240 characters (two to four rows at 80 columns), words of
// varied lengths, so that rows break at every column.
CArray<CUnicodeString> longLines(int lineCount)
{
    CArray<CUnicodeString> lines;
    std::uint32_t seed = 2028;
    for (int line = 0; line < lineCount; ++line) {
        std::wstring text = L"Line " + std::to_wstring(line) + L":";
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = 120 + (seed >> 16) % 121;
        while (text.size() < length) {
            seed = seed * 1103515245u + 12345u;
            text += L' ';
            text += std::wstring(1 + (seed >> 16) % 9, static_cast<wchar_t>(L'a' + (seed >> 8) % 26));
        }
        text.resize(length);
        lines.Add(CUnicodeString(text.c_str()));
    }
    return lines;
}

// The torvane viewer (its options all on) paging through long lines with 40
// keys of a page each, wrapped (wrap:1) or cut (wrap:0): the keys come from a
// file as standard input, the frames go to /dev/null (80 x 24).
void BM_ViewerPagesOfLongLines(benchmark::State& state)
{
    const CArray<CUnicodeString> lines = longLines(2000);
    CArrayLineSource source(lines);
    CScrolledLinesOptions options;
    options.EscapeCloses = true;
    options.Search = true;
    options.Sideways = true;
    options.PositionFooter = true;
    options.LessKeys = true;
    options.PatternSearch = true;
    options.WrapLines = state.range(0) != 0;
    char path[] = "/tmp/torvane-benchmark-keys-XXXXXX";
    const int keys = mkstemp(path);
    const std::string typed = std::string(40, 'f') + "q";
    if (keys < 0 || write(keys, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        state.SkipWithError("no file for the keys");
        return;
    }
    unlink(path);
    const int savedStdin = dup(STDIN_FILENO);
    for (auto _ : state) {
        lseek(keys, 0, SEEK_SET);
        dup2(keys, STDIN_FILENO);
        std::clearerr(stdin);
        ShowScrolledLines(L"Long lines", source, options);
        std::fflush(stdout);
    }
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    close(keys);
    std::clearerr(stdin);
}

BENCHMARK(BM_ViewerOpenToFirstPage)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerReferenceFindAndCopyLines)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerPageStep)->Arg(1000)->Arg(1000000)->ArgName("lines")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewerPagesOfLongLines)->Arg(0)->Arg(1)->ArgName("wrap")->Unit(benchmark::kMillisecond);

} // namespace
