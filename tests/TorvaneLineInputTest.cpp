// The line `torvane input` keeps: bytes to one line, cut in characters, and
// read from a descriptor without taking anything past its line feed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "sources/LineInput.h"

namespace {

using Torvane::Command::CLineCollector;
using Torvane::Command::CLineRead;
using Torvane::Command::ReadLine;

// Feeds the bytes one at a time until Add returns false or they run out. The byte that stops it is
// counted too: "ab\ncd\n" gives the line "ab" with 3 taken.
std::wstring lineOf(const std::string& bytes, int maxCharacters, std::size_t* taken = nullptr)
{
    CLineCollector collector(maxCharacters);
    std::size_t count = 0;
    for (const char byte : bytes) {
        ++count;
        if (!collector.Add(byte)) {
            break;
        }
    }
    if (taken != nullptr) {
        *taken = count;
    }
    const Kestrum::CUnicodeString line = collector.Line();
    // Built from pointer and length, so that a NUL in the line could not cut the comparison short.
    return std::wstring(line.Ptr(), static_cast<std::size_t>(line.Length()));
}

struct CLineCase {
    // Also the suffix of the test's name, so it must be unique, with letters, digits and
    // underscores only.
    const char* Name;
    std::string Bytes;
    int Max;
    std::wstring Line;
    std::size_t Taken;  // bytes taken before the collector stopped
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CLineCase.
void PrintTo(const CLineCase& example, std::ostream* os)
{
    *os << example.Name;
}

class LineCollectorTable : public ::testing::TestWithParam<CLineCase> {};

TEST_P(LineCollectorTable, KeepsTheseCharacters)
{
    std::size_t taken = 0;
    EXPECT_EQ(lineOf(GetParam().Bytes, GetParam().Max, &taken), GetParam().Line);
    EXPECT_EQ(taken, GetParam().Taken);
}

// Max limits what is kept, not what is taken: "abcdef\n" with 4 keeps "abcd" but takes 7 bytes,
// and three 3-byte characters with a line feed take 10 while 2 are kept.
INSTANTIATE_TEST_SUITE_P(Cases, LineCollectorTable,
    ::testing::Values(
        CLineCase{"EndsAtTheFirstLineFeed", "ab\ncd\n", 10, L"ab", 3},
        CLineCase{"CarriageReturnBeforeTheLineFeedGoes", "ab\r\n", 10, L"ab", 4},
        CLineCase{"CarriageReturnInsideStays", "a\rb\n", 10, L"a\rb", 4},
        CLineCase{"LastLineWithoutLineFeed", "abc", 10, L"abc", 3},
        CLineCase{"EmptyLine", "\nmore", 10, L"", 1},
        CLineCase{"CutAtMax", "abcdef\n", 4, L"abcd", 7},
        CLineCase{"WideCharactersCountOnce", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n", 2, L"\u65e5\u672c", 10},
        CLineCase{"FourByteCharacters", "\xf0\x9f\x98\x80\xf0\x9f\x98\x81\n", 1, L"\U0001F600", 9},
        // Kept as bytes, so that the line comes back as typed (KeptBytes.h).
        CLineCase{"IllFormedBytesAreKeptOneEach", "\xff\xfe" "a\n", 2, L"\xdcff\xdcfe", 4},
        CLineCase{"LongLineIsTakenToItsEndButKeptShort", std::string(10000, 'x') + "\nnext", 3, L"xxx", 10001}),
    [](const ::testing::TestParamInfo<CLineCase>& info) { return std::string(info.param.Name); });

// A pipe holding `bytes`, its writing end closed.
int pipeHolding(const std::string& bytes)
{
    int ends[2];
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(pipe(ends), 0);
    // Nothing reads yet, so the bytes must fit in the pipe's buffer or this write would block.
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // With no writer left, a reader gets end of input after the bytes instead of waiting; rest()
    // needs that to finish. The caller closes the reading end.
    close(ends[1]);
    return ends[0];
}

std::string rest(int descriptor)
{
    std::string bytes;
    char buffer[64];
    for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

TEST(LineInput, ReadLineLeavesWhatFollowsTheLineFeed)
{
    const int descriptor = pipeHolding("alice\nbob\n");
    const CLineRead first = ReadLine(descriptor, 100);
    EXPECT_FALSE(first.Ended);
    EXPECT_EQ(first.Error, 0);
    EXPECT_EQ(std::wstring(first.Line.Ptr()), L"alice");
    // A pipe cannot be rewound, so bytes read ahead of the line feed would be missing here.
    EXPECT_EQ(rest(descriptor), "bob\n");
    close(descriptor);
}

TEST(LineInput, ReadLineAtTheEndOfInputGivesNoLine)
{
    const int descriptor = pipeHolding("");
    const CLineRead read = ReadLine(descriptor, 100);
    EXPECT_TRUE(read.Ended);
    EXPECT_EQ(read.Line.Length(), 0);
    close(descriptor);
}

TEST(LineInput, ReadLineReportsAReadError)
{
    // A directory opens read-only, but read() on it fails with EISDIR.
    const int descriptor = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0);
    const CLineRead read = ReadLine(descriptor, 100);
    EXPECT_EQ(read.Error, EISDIR);
    close(descriptor);
}

} // namespace
