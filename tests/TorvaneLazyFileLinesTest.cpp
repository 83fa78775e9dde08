// A file's lines learned in steps: a first page reads about what it shows
// (counted through bytes the test controls), the index grows a bounded read
// at a time, and a file that grows, shrinks or is written anew while shown is
// shown as it is now, never with bytes that are not in it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sources/FileLineSource.h"
#include "sources/SpooledInput.h"
#include "CaptureStdout.h"
#include "LineSourceTestHelpers.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using Torvane::Command::CDescriptorBytes;
using Torvane::Command::CFileLineSource;
using Torvane::Command::CLineIndex;
using TorvaneTest::CCountingBytes;
using TorvaneTest::CMemoryBytes;
using TorvaneTest::CTemporaryFile;
using TorvaneTest::ExpectedLines;
using TorvaneTest::NumberedLines;
using namespace Torvane::ConsoleTools;

constexpr int Chunk = CLineIndex::Chunk;
constexpr int FirstRead = CLineIndex::FirstRead;
const CPoint ConsoleSize(80, 24);
constexpr int PageHeight = 24 - 3;
const CUnicodeString Caption(L"log");

// `count` lines of exactly `length` bytes each, line feed included.
std::string linesOfLength(int count, int length)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(static_cast<std::size_t>(length - 1), static_cast<char>('a' + i % 26));
        text += line + "\n";
    }
    return text;
}

// Where line `count` ends, its line feed included: what must be read to know
// that `count` lines are there.
std::uint64_t endOfLine(const std::string& text, int count)
{
    std::size_t at = 0;
    for (int i = 0; i < count && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        at = at == std::string::npos ? at : at + 1;
    }
    return at == std::string::npos ? text.size() : at;
}

std::string firstPage(CLineSource& source)
{
    return TorvaneTest::CaptureStdout([&] { printText(Caption, source, 0, PageHeight, ConsoleSize); });
}

std::string firstPageOfWholeText(const std::string& text)
{
    const CArray<CUnicodeString> lines = ExpectedLines(text);
    return TorvaneTest::CaptureStdout([&] { printText(Caption, lines, 0, PageHeight, ConsoleSize); });
}

// A source over bytes in memory, with the bytes left reachable for the test.
struct CLazyMemorySource {
    explicit CLazyMemorySource(const std::string& text)
    {
        std::unique_ptr<CMemoryBytes> owned(new CMemoryBytes(text));
        Bytes = owned.get();
        Source.OpenLazily(std::move(owned));
    }
    CMemoryBytes* Bytes;
    CFileLineSource Source;
};

// ---- The first page -------------------------------------------------------------

// Cases hold recipes, not bytes: parameters are built in every test process,
// so megabytes here would slow each one's start.
struct CFirstPageCase {
    const char* Name;
    std::string (*MakeText)();
};

void PrintTo(const CFirstPageCase& example, std::ostream* os)
{
    *os << example.Name;
}

class FirstPageOfALazyFile : public ::testing::TestWithParam<CFirstPageCase> {};

TEST_P(FirstPageOfALazyFile, ReadsAboutWhatThePageShowsAndShowsWhatTheWholeTextWould)
{
    const std::string text = GetParam().MakeText();
    CLazyMemorySource lazy(text);
    EXPECT_EQ(lazy.Bytes->BytesRead, 0u) << "opening reads nothing";
    lazy.Source.HasAtLeast(PageHeight);
    const std::string page = firstPage(lazy.Source);
    EXPECT_TRUE(page == firstPageOfWholeText(text)) << TorvaneTest::Printable(page).substr(0, 2000);
    // The index reads at most twice what it needs and at least one first read;
    // the page then reads the lines' chunks as far as counted, and the lines.
    const std::uint64_t needed = endOfLine(text, PageHeight);
    EXPECT_LE(lazy.Bytes->FurthestRead, std::max<std::uint64_t>(FirstRead, 2 * needed));
    EXPECT_LE(lazy.Bytes->BytesRead, 2 * FirstRead + 5 * needed) << "needed " << needed;
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPageOfALazyFile,
    ::testing::Values(
        CFirstPageCase{"ShortLines", [] { return linesOfLength(100000, 60); }},
        CFirstPageCase{"LongLines", [] { return linesOfLength(3000, 1000); }},
        CFirstPageCase{"LinesLongerThanAChunk", [] { return linesOfLength(40, Chunk + 1000); }},
        CFirstPageCase{"ShorterThanAPage", [] { return NumberedLines(5); }},
        CFirstPageCase{"NoLineFeedAtAll", [] { return std::string(3 * Chunk, 'x'); }}),
    [](const ::testing::TestParamInfo<CFirstPageCase>& info) { return std::string(info.param.Name); });

TEST(LazyFileLines, ASparseFileOf20GiBShowsItsFirstPageReadingOnlyItsStart)
{
    const std::string start = linesOfLength(1 << 14, 64);  // the first MiB holds lines, the rest is a hole
    const CTemporaryFile file(start);
    ASSERT_EQ(truncate(file.Path(), static_cast<off_t>(20) << 30), 0);
    const int descriptor = open(file.Path(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    std::unique_ptr<CCountingBytes> counted(
        new CCountingBytes(std::unique_ptr<CDescriptorBytes>(new CDescriptorBytes(descriptor))));
    CCountingBytes* const bytes = counted.get();
    CFileLineSource source;
    source.OpenLazily(std::move(counted));
    EXPECT_TRUE(source.HasAtLeast(PageHeight));
    EXPECT_TRUE(firstPage(source) == firstPageOfWholeText(start.substr(0, endOfLine(start, PageHeight))));
    EXPECT_TRUE(source.MoreMayCome());
    EXPECT_LE(bytes->FurthestRead, static_cast<std::uint64_t>(FirstRead));
    EXPECT_LE(bytes->BytesRead, 3u * FirstRead);

    // End: the hole holds no line feed, so counting passes over it unread.
    // Its zero bytes are one last line. The index grows with the data, not
    // with the 20 GiB (one count per chunk of it would be 2.5 MiB).
    const std::size_t heapBefore = TorvaneTest::HeapInUse();
    EXPECT_EQ(Torvane::Command::LearnAllLines(source), LS_AtEnd);
    EXPECT_LT(TorvaneTest::HeapInUse() - std::min(heapBefore, TorvaneTest::HeapInUse()), std::size_t(256) << 10);
    EXPECT_EQ(source.LineCount(), (1 << 14) + 1);
    EXPECT_LE(bytes->FurthestRead, start.size() + Chunk);
    const CUnicodeString last = source.Line(1 << 14);
    ASSERT_EQ(last.Length(), 2 * CLineIndex::LongestLineRead) << "cut, each zero byte shown as ^@";
    EXPECT_TRUE(last.Mid(0, 4) == L"^@^@");
}

// ---- Learning in steps ------------------------------------------------------------

TEST(LazyFileLines, LearnsInReadsThatDoubleUpToAChunkAndKnowsOnlyWholeLinesUntilTheEnd)
{
    const std::string text = NumberedLines(200000, " of a text counted in steps\n") + "a last line without line feed";
    const CArray<CUnicodeString> expected = ExpectedLines(text);
    CLazyMemorySource lazy(text);
    std::vector<std::uint64_t> readSizes;
    std::int64_t known = 0;
    for (;;) {
        const std::uint64_t readsBefore = lazy.Bytes->Reads;
        const std::uint64_t bytesBefore = lazy.Bytes->BytesRead;
        ASSERT_TRUE(lazy.Source.MoreMayCome());
        const TLearnStep step = lazy.Source.LearnMore();
        EXPECT_LE(lazy.Bytes->Reads - readsBefore, 1u) << "one read a step";
        if (step == LS_AtEnd) {
            break;
        }
        ASSERT_EQ(step, LS_Learned);
        readSizes.push_back(lazy.Bytes->BytesRead - bytesBefore);
        ASSERT_GE(lazy.Source.LineCount(), known);
        known = lazy.Source.LineCount();
        // The last line known is whole: a line cut by the read is not counted yet.
        if (known > 0) {
            ASSERT_TRUE(lazy.Source.Line(known - 1) == expected[static_cast<int>(known - 1)]) << "line " << known - 1;
        }
    }
    EXPECT_FALSE(lazy.Source.MoreMayCome());
    ASSERT_EQ(lazy.Source.LineCount(), expected.Size());
    EXPECT_TRUE(lazy.Source.Line(expected.Size() - 1) == L"a last line without line feed");
    const std::vector<std::uint64_t> start(readSizes.begin(), readSizes.begin() + 6);
    EXPECT_EQ(start, (std::vector<std::uint64_t>{4096, 4096, 8192, 16384, 32768, 65536}));
    EXPECT_EQ(*std::max_element(readSizes.begin(), readSizes.end()), static_cast<std::uint64_t>(Chunk));
    std::uint64_t counted = 0;
    for (const std::uint64_t size : readSizes) {
        counted += size;
    }
    EXPECT_EQ(counted, text.size()) << "each byte is counted once";
}

TEST(LazyFileLines, AStepThatCannotReadFailsAndKeepsWhatItKnew)
{
    const std::string text = NumberedLines(20000);
    const CArray<CUnicodeString> expected = ExpectedLines(text);
    CLazyMemorySource lazy(text);
    ASSERT_TRUE(lazy.Source.HasAtLeast(1000));
    const std::int64_t known = lazy.Source.LineCount();
    lazy.Bytes->FailWith = EIO;
    EXPECT_EQ(lazy.Source.LearnMore(), LS_Failed);
    EXPECT_EQ(lazy.Source.Error(), EIO);
    lazy.Bytes->FailWith = 0;
    EXPECT_EQ(lazy.Source.LearnMore(), LS_Failed) << "a failure is final";
    EXPECT_FALSE(lazy.Source.MoreMayCome());
    EXPECT_EQ(lazy.Source.LineCount(), known);
    EXPECT_TRUE(lazy.Source.Line(known - 1) == expected[static_cast<int>(known - 1)]);
}

TEST(LazyFileLines, StandardInputRedirectedFromAFileIsShownFromItsOffset)
{
    const CTemporaryFile file("skipped\nline a\nline b\n");
    const int descriptor = open(file.Path(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(lseek(descriptor, 8, SEEK_SET), 8);
    CFileLineSource source;
    ASSERT_EQ(source.OpenLazily(descriptor), 0);
    close(descriptor);  // the source keeps a copy of its own
    EXPECT_EQ(Torvane::Command::LearnAllLines(source), LS_AtEnd);
    ASSERT_EQ(source.LineCount(), 2);
    EXPECT_TRUE(source.Line(0) == L"line a");
    EXPECT_TRUE(source.Line(1) == L"line b");

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    CFileLineSource fromPipe;
    EXPECT_EQ(fromPipe.OpenLazily(pipeEnds[0]), ENOTSUP);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// ---- Files that change while shown -----------------------------------------------

void expectLinesOf(CLineSource& source, const std::string& text)
{
    const CArray<CUnicodeString> expected = ExpectedLines(text);
    ASSERT_EQ(source.LineCount(), expected.Size());
    for (int i = 0; i < expected.Size(); ++i) {
        ASSERT_TRUE(source.Line(i) == expected[i]) << "line " << i;
    }
}

struct CChangeCase {
    const char* Name;
    std::string (*MakeBefore)();
    std::string (*MakeAfter)();  // what the file holds when End is pressed again
};

void PrintTo(const CChangeCase& example, std::ostream* os)
{
    *os << example.Name;
}

class AFileThatChanges : public ::testing::TestWithParam<CChangeCase> {};

TEST_P(AFileThatChanges, ShowsWhatItHoldsNowOnceAskedAgain)
{
    const std::string before = GetParam().MakeBefore();
    const std::string after = GetParam().MakeAfter();
    const CTemporaryFile file(before);
    CFileLineSource source;
    ASSERT_EQ(source.OpenLazily(file.Path()), 0);
    ASSERT_EQ(Torvane::Command::LearnAllLines(source), LS_AtEnd);
    expectLinesOf(source, before);
    EXPECT_FALSE(source.MoreMayCome());

    file.Write(after);
    // Until asked, what was learned stays; any line read meanwhile holds only bytes of the file.
    const std::int64_t countBefore = source.LineCount();
    for (std::int64_t i = 0; i < countBefore; ++i) {
        const std::wstring line(source.Line(i).Ptr());
        EXPECT_EQ(line.find(L'\n'), std::wstring::npos);
    }
    EXPECT_EQ(Torvane::Command::LearnAllLines(source), LS_AtEnd);
    expectLinesOf(source, after);
}

std::string threeChunks()
{
    return NumberedLines(25000);  // about 3.3 chunks
}

INSTANTIATE_TEST_SUITE_P(Cases, AFileThatChanges,
    ::testing::Values(
        CChangeCase{"GrowsByLines", threeChunks, [] { return threeChunks() + NumberedLines(30000); }},
        CChangeCase{"ItsLastLineGrows", [] { return std::string("one\ntwo"); },
            [] { return std::string("one\ntwo and more\nthree"); }},
        CChangeCase{"GrowsFromEmpty", [] { return std::string(); }, [] { return NumberedLines(3); }},
        CChangeCase{"ShrinksToNothing", threeChunks, [] { return std::string(); }},
        CChangeCase{"ShrinksIntoItsFirstChunk", threeChunks, [] { return threeChunks().substr(0, 1000); }},
        CChangeCase{"ShrinksToAChunkBoundary", threeChunks, [] { return threeChunks().substr(0, 2 * Chunk); }},
        CChangeCase{"ShrinksToJustPastAChunkBoundary", threeChunks,
            [] { return threeChunks().substr(0, 2 * Chunk + 1); }},
        CChangeCase{"ShrinksIntoALine", [] { return std::string("one\ntwo\nthree\n"); },
            [] { return std::string("one\ntw"); }},
        CChangeCase{"WrittenAnewLonger", threeChunks, [] { return NumberedLines(40000, " of the new log\n"); }},
        CChangeCase{"WrittenAnewShorter", threeChunks, [] { return NumberedLines(9000, " of the new\n"); }},
        CChangeCase{"WrittenAnewWithTheSameLastBytes", [] { return std::string("old old\nend\n"); },
            [] { return std::string("new new new\nend\n"); }}),
    [](const ::testing::TestParamInfo<CChangeCase>& info) { return std::string(info.param.Name); });

TEST(LazyFileLines, ALineNeverHoldsBytesThatAreNotInTheFileNowEvenWhenTheIndexIsStale)
{
    // Written anew with the same size, so nothing tells the index; the lines
    // it gives are still pieces of what the file holds, without line feeds.
    const std::string before = linesOfLength(3000, 50);
    std::string after = linesOfLength(6000, 25);
    after.resize(before.size(), '\n');
    CMemoryBytes bytes(before);
    CLineIndex index(bytes);
    while (index.Step() == Torvane::Command::IS_Learned) {
    }
    bytes.Content = after;
    for (std::int64_t i = 0; i < index.LineCount(); ++i) {
        const Kestrum::CString line = index.LineBytes(i);
        const std::string got(line.Ptr(), static_cast<std::size_t>(line.Length()));
        ASSERT_EQ(got.find('\n'), std::string::npos) << "line " << i;
        ASSERT_NE(after.find(got), std::string::npos) << "line " << i << ": " << got;
    }
}

// Bytes whose size says more than reading them gives, as sysfs files say a page.
class CSizeThatSaysMore final : public Torvane::Command::CRandomAccessBytes {
public:
    explicit CSizeThatSaysMore(std::string content) : content(std::move(content)) {}
    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override
    {
        error = 0;
        if (offset >= content.size()) {
            return 0;
        }
        const std::size_t got = std::min<std::size_t>(length, content.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, content.data() + offset, got);
        return got;
    }
    std::uint64_t Size(int& error) override
    {
        error = 0;
        return 4096;
    }

private:
    std::string content;
};

TEST(LazyFileLines, BytesShorterThanTheirSizeAreCaughtUpWithNotSteppedForever)
{
    CSizeThatSaysMore bytes("always [madvise] never\nsecond");
    CLineIndex index(bytes);
    Torvane::Command::TIndexStep step = Torvane::Command::IS_Learned;
    int steps = 0;
    for (; step == Torvane::Command::IS_Learned && steps < 100; ++steps) {
        step = index.Step();
    }
    EXPECT_EQ(step, Torvane::Command::IS_CaughtUp) << "after " << steps << " steps";
    ASSERT_EQ(index.LineCount(), 2);
    EXPECT_EQ(std::string(index.LineBytes(0).Ptr()), "always [madvise] never");
    EXPECT_EQ(std::string(index.LineBytes(1).Ptr()), "second");
    EXPECT_EQ(index.Step(), Torvane::Command::IS_CaughtUp) << "each later look too";
}

TEST(LazyFileLines, FilesWhoseSizeSaysNothingAreToBeReadAsStreams)
{
    const CTemporaryFile empty("");
    const CTemporaryFile text("some text\n");
    struct CCase {
        const char* Path;
        bool SaysNothing;
    };
    for (const CCase& example : {CCase{empty.Path(), false}, CCase{text.Path(), false},
             CCase{"/proc/version", true}, CCase{"/sys/devices/system/cpu/online", true}}) {
        const int descriptor = open(example.Path, O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            continue;  // not on this system
        }
        EXPECT_EQ(Torvane::Command::FileSizeSaysNothing(descriptor, 0), example.SaysNothing) << example.Path;
        close(descriptor);
    }
    CFileLineSource source;
    EXPECT_EQ(source.OpenLazily("/proc/version"), ENOTSUP) << "the command spools it instead";
}

} // namespace
