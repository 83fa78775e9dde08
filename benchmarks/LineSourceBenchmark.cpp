// The command's line sources: the first page of a file opened lazily, at 60 MB
// and at 20 GiB (a sparse file whose first MiB holds lines), the whole count
// that End needs against one plain pass over the file, and a pipe spooled to
// disk against copying it to a file, with the heap the spool holds per line;
// a search for a missing word, in the bytes and line by line, against one
// plain pass of memmem over the file.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "sources/FileLineSource.h"
#include "sources/SpooledInput.h"
#include "SearchToTheEnd.h"
#include "Viewer.h"

namespace {

using namespace Torvane::ConsoleTools;
using Torvane::Command::CDescriptorBytes;
using Torvane::Command::CFileLineSource;
using Torvane::Command::CRandomAccessBytes;
using Torvane::Command::CSpooledLineSource;

constexpr int Lines = 1000000;
constexpr int LineLength = 60;  // line feed included: 60 MB
constexpr long long SparseSize = 20LL << 30;
const CPoint ConsoleSize(80, 24);
constexpr int PageHeight = 24 - 3;
constexpr std::size_t ReadSize = 64 * 1024;

std::string benchmarkLine(int index)
{
    char line[LineLength + 8];
    std::snprintf(line, sizeof line, "Line %07d of the benchmark text, plain words to fill it.", index % 10000000);
    line[LineLength - 1] = '\n';
    return std::string(line, LineLength);
}

const std::string& text()
{
    static const std::string built = [] {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(Lines) * LineLength);
        for (int i = 0; i < Lines; ++i) {
            bytes += benchmarkLine(i);
        }
        return bytes;
    }();
    return built;
}

// The two files, written once per run into $TMPDIR and removed at its end.
class CBenchmarkFiles {
public:
    CBenchmarkFiles()
    {
        Text = write("text", text(), 0);
        Sparse = write("sparse", text().substr(0, 1 << 20), SparseSize);
    }
    ~CBenchmarkFiles()
    {
        unlink(Text.c_str());
        unlink(Sparse.c_str());
    }

    std::string Text;
    std::string Sparse;

private:
    static std::string write(const char* name, const std::string& bytes, long long size)
    {
        std::string path = Torvane::Command::SpoolFolder() + "/torvane-benchmark-" + name + "-XXXXXX";
        const int descriptor = mkstemp(&path[0]);
        if (descriptor < 0 || ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())
            || (size > 0 && ftruncate(descriptor, size) != 0)) {
            std::perror(path.c_str());
            std::abort();
        }
        close(descriptor);
        return path;
    }
};

const CBenchmarkFiles& files()
{
    static const CBenchmarkFiles written;
    return written;
}

// Counts the bytes read through it.
class CCountedFile final : public CRandomAccessBytes {
public:
    explicit CCountedFile(const std::string& path) : file(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override
    {
        const std::size_t got = file.ReadAt(buffer, length, offset, error);
        BytesRead += got;
        return got;
    }
    std::uint64_t Size(int& error) override { return file.Size(error); }
    std::uint64_t DataFrom(std::uint64_t offset) override { return file.DataFrom(offset); }

    std::uint64_t BytesRead = 0;

private:
    CDescriptorBytes file;
};

// Opens the file lazily, corrects the first line and draws the first page, as
// the viewer does before its first key.
void firstPage(benchmark::State& state, const std::string& path)
{
    const CUnicodeString caption(L"Benchmark file");
    std::uint64_t bytesRead = 0;
    for (auto _ : state) {
        std::unique_ptr<CCountedFile> counted(new CCountedFile(path));
        CCountedFile* const file = counted.get();
        CFileLineSource source;
        source.OpenLazily(std::move(counted));
        source.HasAtLeast(PageHeight);
        const std::int64_t firstLine = getCorrectedFirstLine(0, PageHeight, source.LineCount());
        printText(caption, source, firstLine, PageHeight, ConsoleSize);
        std::fflush(stdout);
        bytesRead = file->BytesRead;
    }
    state.counters["bytes_read"] = static_cast<double>(bytesRead);
}

void BM_LazyFileFirstPage(benchmark::State& state)
{
    firstPage(state, files().Text);
}

void BM_LazyFileFirstPageSparse20GiB(benchmark::State& state)
{
    firstPage(state, files().Sparse);
}

// End: every line counted.
void BM_LazyFileCountToEnd(benchmark::State& state)
{
    for (auto _ : state) {
        CFileLineSource source;
        source.OpenLazily(files().Text.c_str());
        Torvane::Command::LearnAllLines(source);
        benchmark::DoNotOptimize(source.LineCount());
    }
}

// The reference: the file read in 64 KiB pieces, line feeds counted with memchr.
void BM_ReferenceReadAndCountLineFeeds(benchmark::State& state)
{
    std::unique_ptr<char[]> buffer(new char[ReadSize]);
    for (auto _ : state) {
        const int descriptor = open(files().Text.c_str(), O_RDONLY | O_CLOEXEC);
        std::uint64_t lineFeeds = 0;
        std::uint64_t offset = 0;
        for (;;) {
            const ssize_t got = pread(descriptor, buffer.get(), ReadSize, static_cast<off_t>(offset));
            if (got <= 0) {
                break;
            }
            offset += static_cast<std::uint64_t>(got);
            const char* at = buffer.get();
            const char* const end = at + got;
            while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
                ++lineFeeds;
                at = static_cast<const char*>(found) + 1;
            }
        }
        close(descriptor);
        benchmark::DoNotOptimize(lineFeeds);
    }
}

// The text through a pipe, written by a thread as fast as the pipe takes it.
class CPipeFeed {
public:
    CPipeFeed()
    {
        int ends[2];
        if (pipe(ends) != 0) {
            std::abort();
        }
        ReadEnd = ends[0];
        writer = std::thread([output = ends[1]] {
            const std::string& bytes = text();
            std::size_t written = 0;
            while (written < bytes.size()) {
                const ssize_t put = ::write(output, bytes.data() + written, bytes.size() - written);
                if (put <= 0) {
                    break;
                }
                written += static_cast<std::size_t>(put);
            }
            close(output);
        });
    }
    ~CPipeFeed()
    {
        close(ReadEnd);
        writer.join();
    }
    CPipeFeed(const CPipeFeed&) = delete;
    CPipeFeed& operator=(const CPipeFeed&) = delete;

    int ReadEnd = -1;

private:
    std::thread writer;
};

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The pipe spooled and counted to its end, as `cat FILE | torvane view -` and End.
void BM_SpoolPipe(benchmark::State& state)
{
    text();
    // One untimed run measures the heap the spool holds at its peak.
    std::size_t peak = 0;
    {
        const CPipeFeed feed;
        const std::size_t before = heapInUse();
        CSpooledLineSource source;
        source.Open(feed.ReadEnd, Torvane::Command::SpoolFolder());
        TLearnStep step = LS_Learned;
        while (step != LS_AtEnd && step != LS_Failed) {
            step = source.LearnMore();
            peak = std::max(peak, heapInUse() - before);
            if (step == LS_MustWait) {
                pollfd arrival{source.InputDescriptor(), POLLIN, 0};
                poll(&arrival, 1, -1);
            }
        }
    }
    for (auto _ : state) {
        const CPipeFeed feed;
        CSpooledLineSource source;
        source.Open(feed.ReadEnd, Torvane::Command::SpoolFolder());
        Torvane::Command::LearnAllLines(source);
        benchmark::DoNotOptimize(source.LineCount());
    }
    state.counters["heap_peak_bytes"] = static_cast<double>(peak);
    state.counters["heap_bytes_per_line"] = static_cast<double>(peak) / Lines;
    state.counters["heap_budget_bytes"] = static_cast<double>((1 << 20) + Lines);
}

// The reference: the pipe copied into an unlinked file, 64 KiB a read.
void BM_ReferencePipeToFile(benchmark::State& state)
{
    text();
    std::unique_ptr<char[]> buffer(new char[ReadSize]);
    for (auto _ : state) {
        const CPipeFeed feed;
        std::string path = Torvane::Command::SpoolFolder() + "/torvane-benchmark-copy-XXXXXX";
        const int copy = mkstemp(&path[0]);
        unlink(path.c_str());
        for (;;) {
            const ssize_t got = read(feed.ReadEnd, buffer.get(), ReadSize);
            if (got <= 0 || ::write(copy, buffer.get(), static_cast<std::size_t>(got)) != got) {
                break;
            }
        }
        close(copy);
    }
}

// "/xyzzy" on the 60 MB file just opened: the search learns the lines as it
// goes and looks at their bytes (CShownTextFilter), as the viewer's search does.
void BM_LazyFileSearchMissingWord(benchmark::State& state)
{
    const std::string path = files().Text;
    for (auto _ : state) {
        CFileLineSource source;
        source.OpenLazily(path.c_str());
        benchmark::DoNotOptimize(Torvane::Command::SearchToTheEnd(source, L"xyzzy"));
    }
}

// The same with every line decoded and looked at, for a source without a byte filter.
void BM_DecodedLinesSearchMissingWord(benchmark::State& state)
{
    const std::string path = files().Text;
    CFileLineSource counted;
    counted.OpenLazily(path.c_str());
    Torvane::Command::LearnAllLines(counted);
    // Only the lines: the base class's narrowing, which passes over nothing.
    class CLinesOnly final : public CLineSource {
    public:
        explicit CLinesOnly(CFileLineSource& lines) : lines(lines) {}
        std::int64_t LineCount() override { return lines.LineCount(); }
        CUnicodeString Line(std::int64_t index) override { return lines.Line(index); }

    private:
        CFileLineSource& lines;
    } linesOnly(counted);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Torvane::Command::SearchToTheEnd(linesOnly, L"xyzzy"));
    }
}

// The reference, as `grep -F -c` reads a file: 64 KiB preads, memmem in each,
// with the word's length kept across the edge of two reads.
void BM_ReferenceReadAndFindWord(benchmark::State& state)
{
    const std::string word = "xyzzy";
    std::unique_ptr<char[]> buffer(new char[ReadSize + 16]);
    for (auto _ : state) {
        const int descriptor = open(files().Text.c_str(), O_RDONLY | O_CLOEXEC);
        std::uint64_t found = 0;
        std::uint64_t offset = 0;
        std::size_t kept = 0;
        for (;;) {
            const ssize_t got = pread(descriptor, buffer.get() + kept, ReadSize, static_cast<off_t>(offset));
            if (got <= 0) {
                break;
            }
            offset += static_cast<std::uint64_t>(got);
            const std::size_t length = kept + static_cast<std::size_t>(got);
            found += memmem(buffer.get(), length, word.data(), word.size()) != nullptr;
            kept = std::min(length, word.size() - 1);
            std::memmove(buffer.get(), buffer.get() + length - kept, kept);
        }
        close(descriptor);
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_LazyFileFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LazyFileFirstPageSparse20GiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LazyFileCountToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceReadAndCountLineFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpoolPipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferencePipeToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LazyFileSearchMissingWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodedLinesSearchMissingWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceReadAndFindWord)->Unit(benchmark::kMillisecond);

} // namespace
