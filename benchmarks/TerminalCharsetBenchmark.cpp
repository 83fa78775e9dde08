// The cost of a terminal whose character set is not UTF-8: a whole 80 x 24
// frame converted at the terminal's edge, as WriteToTerminal does for each
// flush. German text (a few letters in twenty beyond ASCII) for Latin-1, and
// Russian text (every letter beyond ASCII) for KOI8-R, each cell with the
// cursor move and colours a frame holds.

#include <benchmark/benchmark.h>

#include <string>

#include "TerminalCharset.h"

namespace {

using namespace Torvane::ConsoleTools;

std::string frameOf(const std::string& rowText)
{
    std::string frame = "\x1b[39;49m\x1b[2J\x1b[1;1H";
    for (int row = 1; row <= 24; ++row) {
        frame += "\x1b[" + std::to_string(row) + ";1H\x1b[37;44m" + rowText;
    }
    return frame;
}

void convertFrame(benchmark::State& state, const char* codeset, const std::string& rowText)
{
    CCharsetConverter charset(codeset);
    CTerminalOutputEncoder encoder(charset);
    const std::string frame = frameOf(rowText);
    std::string out;
    for (auto _ : state) {
        out.clear();
        encoder.Feed(frame.data(), frame.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
    state.counters["written_bytes"] = static_cast<double>(out.size());
}

// A row of 68 to 75 columns each.
const std::string germanRow =
    "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln: die \xc3\x84pfel und Birnen sind reif, "
    "wir w\xc3\xa4hlen die sch\xc3\xb6nsten   ";
const std::string russianRow =
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xb8\xd0\xb7 \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd1\x8b "
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xb8\xd0\xb7 \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd1\x8b "
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xb8\xd0\xb7 \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd1\x8b "
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xb8\xd0\xb7 \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd1\x8b ";

void BM_FrameToLatin1(benchmark::State& state)
{
    convertFrame(state, "ISO-8859-1", germanRow);
}
BENCHMARK(BM_FrameToLatin1);

void BM_FrameToKoi8r(benchmark::State& state)
{
    convertFrame(state, "KOI8-R", russianRow);
}
BENCHMARK(BM_FrameToKoi8r);

} // namespace
