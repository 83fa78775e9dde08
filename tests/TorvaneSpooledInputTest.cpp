// Input that cannot be read at an offset, spooled to disk: each step reads
// what has arrived and never waits, memory stays bounded whatever the size,
// and a folder that cannot be written or a disk that fills gives a clear error.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "sources/SpooledInput.h"
#include "LineSourceTestHelpers.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using Torvane::Command::CSpooledLineSource;
using TorvaneTest::CProducer;
using TorvaneTest::ExpectedLines;
using TorvaneTest::HeapInUse;
using TorvaneTest::WriteAll;
using TorvaneTest::NumberedLines;
using namespace Torvane::ConsoleTools;

// Feeds pipes, named pipes and unreadable inputs to CSpooledLineSource and checks each step's
// result, the lines it then offers and the error it reports. The source never waits by itself:
// LearnMore takes one step, and the helpers below poll InputDescriptor when a step answers
// LS_MustWait. learnAll runs to the end or a failure, learnWhatHasArrived stops where waiting
// would begin, and learnUntilPaused also stops at the read-ahead limit that WantLines sets. The
// tests give every source a temporary folder of its own, which must be empty again before it is
// removed, so named pipes made there are unlinked first.
class CTemporaryFolder {
public:
    CTemporaryFolder()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/torvane-spool-test-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path = pattern;
    }
    // rmdir removes only an empty folder; a file left behind by a test would keep it on the disk.
    ~CTemporaryFolder() { rmdir(path.c_str()); }
    // A copy would remove the same folder a second time.
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::string& Path() const { return path; }

    int Entries() const
    {
        int count = 0;
        if (DIR* folder = opendir(path.c_str())) {
            while (const dirent* entry = readdir(folder)) {
                // Adds 1 for each name other than the folder's own two entries, so an empty folder
                // gives 0.
                count += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
            }
            closedir(folder);
        }
        return count;
    }

private:
    std::string path;
};

// Steps until the source is at its end or fails, waiting for input in
// between; calls `after` after every step.
TLearnStep learnAll(CLineSource& source, const std::function<void()>& after = [] {})
{
    for (;;) {
        const TLearnStep step = source.LearnMore();
        // Called before the result is looked at, so the last step is measured too.
        after();
        // LS_Paused does not end this loop, so it is meant for sources on which WantLines has not
        // set a limit; the others go through learnUntilPaused.
        if (step == LS_AtEnd || step == LS_Failed) {
            return step;
        }
        if (step == LS_MustWait) {
            // The wait has no time limit. It also ends when the writer closes its end, since poll
            // reports a hangup without being asked, and the next step then sees the end of the
            // input.
            pollfd arrival{source.InputDescriptor(), POLLIN, 0};
            EXPECT_GE(poll(&arrival, 1, -1), 0);
        }
    }
}

// `expected` may be longer than `count`: a test can build the final list once and compare only the
// lines that have arrived so far.
void expectLines(CLineSource& source, const CArray<CUnicodeString>& expected, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        ASSERT_TRUE(source.Line(i) == expected[static_cast<int>(i)]) << "line " << i;
    }
}

// Steps while they learn; returns the first other result.
TLearnStep learnWhatHasArrived(CLineSource& source)
{
    TLearnStep step = LS_Learned;
    while (step == LS_Learned) {
        step = source.LearnMore();
    }
    return step;
}

TEST(SpooledInput, ReadsWhatHasArrivedAndNeverWaitsForMore)
{
    const CTemporaryFolder folder;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Written before anything reads, which works because 30 short lines fit into the pipe's
    // buffer; a larger text would block here and needs a producer of its own.
    ASSERT_TRUE(WriteAll(ends[1], NumberedLines(30)));
    CSpooledLineSource source;
    ASSERT_TRUE(source.Open(ends[0], folder.Path()));
    close(ends[0]);  // the source reads a copy of its own
    EXPECT_EQ(folder.Entries(), 0) << "the spool has no name";

    // The writer is still there: a step that waited would never return.
    EXPECT_TRUE(source.HasAtLeast(21));
    // The first step may already have learned everything, so the steps are repeated until one
    // finds the pipe empty.
    EXPECT_EQ(learnWhatHasArrived(source), LS_MustWait);
    const CArray<CUnicodeString> expected = ExpectedLines(NumberedLines(32));
    EXPECT_EQ(source.LineCount(), 30);
    expectLines(source, expected, 30);
    EXPECT_TRUE(source.MoreMayCome());
    ASSERT_GE(source.InputDescriptor(), 0);
    EXPECT_EQ(fcntl(source.InputDescriptor(), F_GETFL) & O_NONBLOCK, 0) << "the shell's input must stay blocking";

    // A line still being written is shown as far as it has come.
    ASSERT_TRUE(WriteAll(ends[1], "line 3"));
    EXPECT_EQ(source.LearnMore(), LS_Learned);
    EXPECT_EQ(source.LineCount(), 31);
    EXPECT_TRUE(source.Line(30) == L"line 3");
    ASSERT_TRUE(WriteAll(ends[1], "1\nline 32\n"));
    EXPECT_EQ(learnWhatHasArrived(source), LS_MustWait);
    EXPECT_EQ(source.LineCount(), 32);
    expectLines(source, expected, 32);

    close(ends[1]);
    // One step is enough here, because the pipe was emptied before and only its end is left to be
    // seen.
    EXPECT_EQ(source.LearnMore(), LS_AtEnd);
    EXPECT_FALSE(source.MoreMayCome());
    // After the end there is nothing to wait for, and -1 keeps a caller from polling a finished
    // input.
    EXPECT_EQ(source.InputDescriptor(), -1);
    EXPECT_EQ(source.LearnMore(), LS_AtEnd);
    expectLines(source, expected, 32);
    EXPECT_EQ(source.Failure(), Torvane::Command::SF_None);
}

// Line `index` of the large input: every line 64 bytes, line feed included.
std::string largeInputLine(long index)
{
    char line[80];
    // "line " and ten digits make 15 characters, and the rest with its line feed 49, together 64.
    // The fixed width lets the tests turn line counts into bytes by multiplying.
    std::snprintf(line, sizeof line, "line %010ld of an input too large to be kept in memory.....\n", index);
    return std::string(line, 64);
}

// The first `lines` lines of the large input to `output`, in blocks of 64
// KiB, until a write fails (the reader went away).
void writeLargeInput(int output, long lines)
{
    std::string block;
    for (long i = 0; i < lines; ++i) {
        block += largeInputLine(i);
        // A block is full at 65536 bytes, which is 1024 lines. The second condition sends what is
        // left after the last line, which need not fill a block.
        if (block.size() >= 1 << 16 || i == lines - 1) {
            if (!WriteAll(output, block)) {
                return;
            }
            block.clear();
        }
    }
}

TEST(SpooledInput, KeepsAnyAmountOfInputInBoundedMemory)
{
    // 2,097,152 lines of 64 bytes are 134,217,728 bytes.
    constexpr long Lines = 2L << 20;  // 128 MiB
    const CTemporaryFolder folder;
    const CProducer producer([](int output) { writeLargeInput(output, Lines); });
    CSpooledLineSource source;
    // Taken before Open, so that whatever opening allocates counts towards the peak.
    const std::size_t before = HeapInUse();
    std::size_t peak = before;
    ASSERT_TRUE(source.Open(producer.ReadEnd, folder.Path()));
    ASSERT_EQ(learnAll(source, [&] { peak = std::max(peak, HeapInUse()); }), LS_AtEnd);
    ASSERT_EQ(source.LineCount(), Lines);
    // Both ends and the middle: reading these back reaches far apart places in the spool, and the
    // memory this takes is added to the peak as well.
    for (const long index : {0L, 1L, Lines / 2, Lines - 2, Lines - 1}) {
        const std::string expected = largeInputLine(index);
        const Kestrum::CString shown(source.Line(index), Kestrum::CP_UTF8);
        // 63 characters, because a line is returned without its line feed.
        EXPECT_EQ(std::string(shown.Ptr()), expected.substr(0, 63)) << "line " << index;
        peak = std::max(peak, HeapInUse());
    }
    // The index takes 8 bytes per 64 KiB; the rest is a read buffer and a chunk's line feeds.
    EXPECT_LE(peak - before, std::size_t(1) << 20) << "for " << (Lines * 64 >> 20) << " MiB of input";
}

struct CUnwritableFolderCase {
    const char* Name;
    std::string Folder;  // under the test's own folder
    int Error;
    const char* Reason;
};

void PrintTo(const CUnwritableFolderCase& example, std::ostream* os)
{
    *os << example.Name;
}

class SpoolFolderThatCannotBeWritten : public ::testing::TestWithParam<CUnwritableFolderCase> {};

TEST_P(SpoolFolderThatCannotBeWritten, IsReportedWithTheFolderAndTheReason)
{
    const CTemporaryFolder folder;
    const TorvaneTest::CTemporaryFile plainFile("not a folder");
    // "FILE" is a marker and not a path: it picks an existing plain file as the folder. Any other
    // value is appended to the temporary folder, so "/missing" names an entry that does not exist
    // there.
    const std::string spoolFolder = GetParam().Folder == "FILE" ? plainFile.Path() : folder.Path() + GetParam().Folder;
    CSpooledLineSource source;
    EXPECT_FALSE(source.Open(STDIN_FILENO, spoolFolder));
    EXPECT_EQ(source.Failure(), Torvane::Command::SF_CannotStore);
    EXPECT_EQ(source.Error(), GetParam().Error);
    // The object stays usable after a failed Open: it answers with a failure, no lines and nothing
    // more to come, so a caller can still ask it for the reason.
    EXPECT_EQ(source.LearnMore(), LS_Failed);
    EXPECT_EQ(source.LineCount(), 0);
    EXPECT_FALSE(source.MoreMayCome());
    EXPECT_EQ(Torvane::Command::DescribeSpoolFailure("-", source),
        "cannot keep '-' in a temporary file in '" + spoolFolder + "': " + GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpoolFolderThatCannotBeWritten,
    ::testing::Values(
        CUnwritableFolderCase{"Missing", "/missing", ENOENT, "No such file or directory"},
        CUnwritableFolderCase{"AFile", "FILE", ENOTDIR, "Not a directory"}),
    [](const ::testing::TestParamInfo<CUnwritableFolderCase>& info) { return std::string(info.param.Name); });

// Files may grow to `limit` bytes while it lives: a write beyond fails as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Else the signal for a write beyond the limit would end the test.
        savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limited.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~CFileSizeLimit()
    {
        // The limit goes back before the signal handler does; the other way round, a write between
        // the two could still raise SIGXFSZ with its default action, which ends the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);
    }
    // A second object made by copying would restore the saved values twice, perhaps while the
    // first still needs its limit.
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit saved{};
    sighandler_t savedHandler = SIG_DFL;
};

TEST(SpooledInput, ASpoolThatCannotGrowFailsAndKeepsWhatItStored)
{
    constexpr rlim_t Room = 100000;
    const std::string text = NumberedLines(40000);  // about 500 KB
    const CTemporaryFolder folder;
    const CProducer producer([&](int output) { WriteAll(output, text); });
    CSpooledLineSource source;
    TLearnStep last = LS_Learned;
    {
        // The limit covers the whole process, so it is kept to this block: the checks that follow,
        // and whatever they print, run without it.
        const CFileSizeLimit limit(Room);
        ASSERT_TRUE(source.Open(producer.ReadEnd, folder.Path()));
        last = learnAll(source);
    }
    EXPECT_EQ(last, LS_Failed);
    EXPECT_EQ(source.Failure(), Torvane::Command::SF_CannotStore);
    // EFBIG is what a write beyond the limit reports when SIGXFSZ is ignored, in place of the
    // ENOSPC of a full disk.
    EXPECT_EQ(source.Error(), EFBIG);
    EXPECT_EQ(source.LearnMore(), LS_Failed) << "a failure is final";
    EXPECT_FALSE(source.MoreMayCome());
    EXPECT_EQ(source.InputDescriptor(), -1);
    // What was stored stays shown: every line wholly stored, and the start of the one cut.
    const CArray<CUnicodeString> stored = ExpectedLines(text.substr(0, Room));
    ASSERT_EQ(source.LineCount(), stored.Size());
    expectLines(source, stored, stored.Size());
    EXPECT_EQ(Torvane::Command::DescribeSpoolFailure("-", source),
        "cannot keep '-' in a temporary file in '" + folder.Path() + "': File too large");
    EXPECT_TRUE(source.Notice() == L"cut short: File too large");
}

// Steps, waiting for input when a step must, until one pauses or the input ends.
TLearnStep learnUntilPaused(CLineSource& source)
{
    for (;;) {
        const TLearnStep step = source.LearnMore();
        // Leaves on a pause, the end or a failure, and returns which of them it was, so each
        // caller checks for the one it expects.
        if (step != LS_Learned && step != LS_MustWait) {
            return step;
        }
        if (step == LS_MustWait) {
            pollfd arrival{source.InputDescriptor(), POLLIN, 0};
            EXPECT_GE(poll(&arrival, 1, -1), 0);
        }
    }
}

constexpr std::uint64_t ReadAhead = CSpooledLineSource::ReadAhead;
constexpr std::uint64_t ReadSize = CSpooledLineSource::ReadSize;

TEST(SpooledInput, ReadsOnlyItsReadAheadPastTheLinesWanted)
{
    // 262,144 lines of 64 bytes, chosen so that far more is on offer than a page and its
    // read-ahead.
    constexpr long Lines = 1L << 18;  // 16 MiB of 64-byte lines
    const CTemporaryFolder folder;
    const CProducer producer([](int output) { writeLargeInput(output, Lines); });
    CSpooledLineSource source;
    ASSERT_TRUE(source.Open(producer.ReadEnd, folder.Path()));
    // A page of 21 lines: the read-ahead past them, and not a step more.
    source.WantLines(21);
    ASSERT_EQ(learnUntilPaused(source), LS_Paused);
    const auto keptBytes = [&] { return static_cast<std::uint64_t>(source.LineCount()) * 64; };
    // 21 lines are 1344 bytes. The lower bound gives way by one line, since the amount read need
    // not end at a line's end; the upper one allows for a last read that began just below the
    // limit and brought in ReadSize bytes more.
    EXPECT_GE(keptBytes(), 21 * 64 + ReadAhead - 64);
    EXPECT_LE(keptBytes(), 21 * 64 + ReadAhead + ReadSize);
    EXPECT_TRUE(source.MoreMayCome());
    EXPECT_EQ(source.LearnMore(), LS_Paused) << "a pause holds until more is wanted";

    // The page moved past what is kept: the read-ahead counts from there.
    const std::int64_t further = source.LineCount() + 1000;
    source.WantLines(further);
    ASSERT_EQ(learnUntilPaused(source), LS_Paused);
    EXPECT_GE(keptBytes(), static_cast<std::uint64_t>(further) * 64 + ReadAhead - 64);
    EXPECT_LE(keptBytes(), static_cast<std::uint64_t>(further) * 64 + ReadAhead + ReadSize);

    // End, a search or following want every line: read to the end.
    source.WantLines(INT64_MAX);
    // INT64_MAX leaves no line unwanted, so the same helper that stopped at a pause twice now runs
    // to the end.
    ASSERT_EQ(learnUntilPaused(source), LS_AtEnd);
    EXPECT_EQ(source.LineCount(), Lines);
    EXPECT_EQ(std::string(Kestrum::CString(source.Line(Lines - 1), Kestrum::CP_UTF8).Ptr()),
        largeInputLine(Lines - 1).substr(0, 63));
}

TEST(SpooledInput, AnEndlessLineIsReadOnlyItsReadAheadAndShownCut)
{
    const CTemporaryFolder folder;
    // As /dev/zero gives: zero bytes and never a line feed.
    const CProducer producer([](int output) {
        const std::string zeros(1 << 16, '\0');
        // Ends only when a write fails, which happens once the source has closed its end of the
        // pipe.
        while (WriteAll(output, zeros)) {
        }
    });
    CSpooledLineSource source;
    ASSERT_TRUE(source.Open(producer.ReadEnd, folder.Path()));
    source.WantLines(21);
    ASSERT_EQ(learnUntilPaused(source), LS_Paused);
    // With no line feed the line count cannot grow, so the read-ahead has to be measured in bytes;
    // otherwise reading would never pause.
    EXPECT_EQ(source.LineCount(), 1);
    EXPECT_TRUE(source.LineIsCut(0));
    // Asking about a line past the last one is allowed and answers false.
    EXPECT_FALSE(source.LineIsCut(1));
    // Each zero byte takes two characters, so the length is twice the number of bytes read for a
    // line, however much of it the spool holds.
    EXPECT_EQ(source.Line(0).Length(), 2 * Torvane::Command::CLineIndex::LongestLineRead) << "each zero byte as ^@";
}

TEST(SpooledInput, StopsAtItsLimitWithANoticeAndLeavesTheProducerWaiting)
{
    const CTemporaryFolder folder;
    const std::string text = NumberedLines(40000);  // about 500 KB
    const CProducer producer([&](int output) { WriteAll(output, text); });
    CSpooledLineSource source;
    source.SetSpoolLimit(100000);
    ASSERT_TRUE(source.Open(producer.ReadEnd, folder.Path()));
    // Reaching the limit ends the steps with LS_Failed just as an error does. ReachedLimit and
    // Failure tell the two apart, so a caller must not report an error on the step's result alone.
    EXPECT_EQ(learnAll(source), LS_Failed);
    EXPECT_TRUE(source.ReachedLimit());
    EXPECT_EQ(source.Failure(), Torvane::Command::SF_None) << "a limit reached is no failure to report";
    EXPECT_FALSE(source.MoreMayCome());
    EXPECT_GE(source.InputDescriptor(), 0) << "closing the input would kill the producer";
    EXPECT_EQ(source.LearnMore(), LS_Failed);
    // The limit is exact to the byte: the stored text is the first 100,000 bytes, not a whole
    // number of reads.
    const CArray<CUnicodeString> stored = ExpectedLines(text.substr(0, 100000));
    ASSERT_EQ(source.LineCount(), stored.Size());
    expectLines(source, stored, stored.Size());
    EXPECT_TRUE(source.Notice() == L"cut short at --spool-max 100000 bytes");
}

TEST(SpooledInput, SizesAreNamedInTheirLargestWholeUnit)
{
    using Torvane::Command::DescribeSize;
    EXPECT_EQ(DescribeSize(0), "0 bytes");
    // Not a multiple of 1024, so it stays in bytes and is not rounded.
    EXPECT_EQ(DescribeSize(1000), "1000 bytes");
    EXPECT_EQ(DescribeSize(64 * 1024), "64 KiB");
    // 1536 KiB would be one and a half MiB. A unit is used only when it divides the size evenly,
    // so the smaller one stays.
    EXPECT_EQ(DescribeSize(1536 * 1024), "1536 KiB");
    EXPECT_EQ(DescribeSize(std::uint64_t(1) << 30), "1 GiB");
    // The cast comes before the shift, because shifting a plain int by 40 bits is undefined.
    EXPECT_EQ(DescribeSize(std::uint64_t(3) << 40), "3 TiB");
}

TEST(SpooledInput, AnInputThatCannotBeReadIsReportedAsSuch)
{
    const CTemporaryFolder folder;
    CSpooledLineSource missing;
    EXPECT_FALSE(missing.OpenPath("/nonexistent/input", folder.Path()));
    EXPECT_EQ(missing.Failure(), Torvane::Command::SF_CannotRead);
    EXPECT_EQ(Torvane::Command::DescribeSpoolFailure("/nonexistent/input", missing),
        "cannot read '/nonexistent/input': No such file or directory");

    CSpooledLineSource directory;
    // A directory can be opened for reading, so OpenPath succeeds; the error shows only when the
    // first read fails with EISDIR.
    ASSERT_TRUE(directory.OpenPath("/", folder.Path()));
    EXPECT_EQ(learnAll(directory), LS_Failed);
    EXPECT_EQ(directory.Failure(), Torvane::Command::SF_CannotRead);
    EXPECT_EQ(directory.Error(), EISDIR);
    EXPECT_EQ(Torvane::Command::DescribeSpoolFailure("/", directory), "cannot read '/': Is a directory");
}

TEST(SpooledInput, ANamedPipeOpensBeforeItsWriterAndWaitsForIt)
{
    const CTemporaryFolder folder;
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        CSpooledLineSource source;
        // No writer yet: opening must not wait for one, nor see an end.
        ASSERT_TRUE(source.OpenPath(fifo.c_str(), folder.Path()));
        EXPECT_EQ(source.LearnMore(), LS_MustWait);
        // Opening without a wait must not leave the descriptor non-blocking afterwards.
        EXPECT_EQ(fcntl(source.InputDescriptor(), F_GETFL) & O_NONBLOCK, 0);
        // Opening a named pipe for writing waits until it has a reader. It returns at once here,
        // because the source already holds the other end.
        const int writer = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ASSERT_TRUE(WriteAll(writer, "late\n"));
        close(writer);
        EXPECT_EQ(learnAll(source), LS_AtEnd);
        ASSERT_EQ(source.LineCount(), 1);
        EXPECT_TRUE(source.Line(0) == L"late");
    }
    // After the block, so that the source is closed, and before `folder` is destroyed, whose rmdir
    // needs it empty.
    unlink(fifo.c_str());
}

TEST(SpooledInput, ANamedPipeIsSpooledAsItArrives)
{
    const CTemporaryFolder folder;
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = NumberedLines(5000);
    const pid_t writer = fork();
    if (writer == 0) {
        // The child waits here until the parent opens the pipe, so either of the two may come
        // first.
        const int output = open(fifo.c_str(), O_WRONLY);
        // _exit skips the destructors and exit handlers copied from the parent; run in the child,
        // they could act on things that still belong to the parent.
        _exit(output >= 0 && WriteAll(output, text) ? 0 : 1);
    }
    {
        // The block closes the source before waitpid. Should the source stop early, the writer's
        // next write fails and does not block for ever on a full pipe, so the parent can still
        // collect it.
        CSpooledLineSource source;
        ASSERT_TRUE(source.OpenPath(fifo.c_str(), folder.Path()));
        EXPECT_EQ(learnAll(source), LS_AtEnd);
        const CArray<CUnicodeString> expected = ExpectedLines(text);
        ASSERT_EQ(source.LineCount(), expected.Size());
        expectLines(source, expected, expected.Size());
    }
    int status = 0;
    EXPECT_EQ(waitpid(writer, &status, 0), writer);
    // A wait status of 0 means a normal exit with code 0, so the writer delivered its whole text
    // and was not ended by a signal.
    EXPECT_EQ(status, 0);
    unlink(fifo.c_str());
}

} // namespace
