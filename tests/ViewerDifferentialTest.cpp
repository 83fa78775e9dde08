// The viewer on a file learned lazily writes, byte for byte, what it writes on
// the same lines known whole from the start, for many files and key sequences:
//   - once the lazy source knows its count, for any keys and every option;
//   - with the classic options, from the first page on, for keys without End
//     (only End's count, which keys typed ahead may cut short, needs the
//     count; everything else needs only "is there a page below this line").
// And through a pseudo-terminal, with the count learned between keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sources/FileLineSource.h"
#include "CaptureStdout.h"
#include "LineSourceTestHelpers.h"
#include "PtySession.h"
#include "Viewer.h"
#include "ViewerSearch.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using Torvane::Command::CFileLineSource;
using namespace Torvane::ConsoleTools;

struct CFileShape {
    const char* Name;
    std::string Bytes;
};

// The running number makes the lines differ, so a page that starts at the wrong line gives
// different bytes.
std::string repeatedLines(int count, const std::string& line)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += line + std::to_string(i) + "\n";
    }
    return bytes;
}

// The shapes sit on the edges of a 21-line page (no line, exactly a page, one line more) and of
// the reading: 9000 lines make about 278 KB, and one line alone has 300 KiB. The others try line
// ends, control characters, wide and combining characters, ill-formed UTF-8 and empty lines.
std::vector<CFileShape> fileShapes()
{
    return {
        {"Empty", ""},
        {"OneLine", "just one\n"},
        {"NoFinalLineFeed", "first\nsecond\nthird"},
        {"FiveLines", TorvaneTest::NumberedLines(5)},
        {"APage", TorvaneTest::NumberedLines(21)},
        {"APageAndOne", TorvaneTest::NumberedLines(22)},
        {"Hundred", TorvaneTest::NumberedLines(100)},
        {"AcrossChunks", repeatedLines(9000, "a line of the log, number ")},
        {"LongLines", std::string(300 * 1024, 'x') + "\nshort\n" + std::string(70000, 'y') + "\n"
                + TorvaneTest::NumberedLines(40)},
        {"WindowsLineEnds", TorvaneTest::NumberedLines(60, "\r\n")},
        {"ControlsAndTabs", repeatedLines(50, "tab\there \x1b[2J esc \x01 ctrl ")},
        {"WideAndMarks", repeatedLines(50, "\xe6\x97\xa5\xe6\x9c\xac e\xcc\x81 \xf0\x9f\x98\x80 ")},
        {"IllFormed", repeatedLines(50, "bad \xff\xfe bytes ")},
        {"EmptyLines", std::string(80, '\n')},
    };
}

// No alphabet here holds "q", so a random sequence is not cut short by closing the viewer. It
// closes when the input ends.
const std::vector<std::string> ClassicKeys = {"A", "B", "1", "4", "5", "6", " ", "H", "F", "\x1b[A", "\x1b[B",
    "\x1b[5~", "\x1b[6~", "\x1b[4~", "\x1b[1~", "\x1bOF", "x", "\r"};
// This is the list above without "4", "F", "\x1b[4~" and "\x1bOF", the four ways to say End.
const std::vector<std::string> ClassicKeysWithoutEnd = {"A", "B", "1", "5", "6", " ", "H", "\x1b[A", "\x1b[B",
    "\x1b[5~", "\x1b[6~", "\x1b[1~", "x", "\r"};
// A search is one entry with its Enter, so a random sequence never leaves a prompt open. "/zzz\r"
// finds nothing in the shapes. "B" and "4" are plain letters to this viewer.
const std::vector<std::string> WholeKeys = {"\x1b[A", "\x1b[B", "\x1b[5~", "\x1b[6~", "\x1b[H", "\x1b[F", "\x1b[C",
    "\x1b[D", " ", "/line 1\r", "?e\r", "n", "N", "/zzz\r", "/\r", "B", "\x1b[1;5A", "4"};

// The same seed gives the same keys within one build. The standard fixes the numbers of mt19937
// but not those of the distribution, so another library may pick other keys. Both viewers always
// get the same string.
std::string randomKeys(std::mt19937& random, const std::vector<std::string>& alphabet, int count)
{
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    return keys;
}

CScrolledLinesOptions everyOption()
{
    CScrolledLinesOptions options;
    options.EscapeCloses = true;
    options.Search = true;
    options.Sideways = true;
    options.PositionFooter = true;
    return options;
}

// The input ends after the keys, and that closes the viewer, so the call returns without a "q".
std::string viewerOutput(CLineSource& source, const CScrolledLinesOptions& options, const std::string& keys)
{
    return TorvaneTest::CaptureStdout(
        [&] { TorvaneTest::WithStdin(keys, [&] { ShowScrolledLines(L"Differential", source, options); }); });
}

// The lines known whole, which says of a line longer than the lazy source
// reads that it is cut, as the lazy source does: the footer names it.
class CWholeLines final : public CLineSource {
public:
    explicit CWholeLines(const std::string& bytes) : lines(TorvaneTest::ExpectedLines(bytes))
    {
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
            cut.push_back(end - start > static_cast<std::size_t>(CFileLineSource::LongestLineRead));
            start = end + 1;
        }
    }

    std::int64_t LineCount() override { return lines.Size(); }
    CUnicodeString Line(std::int64_t index) override { return lines[static_cast<int>(index)]; }
    bool LineIsCut(std::int64_t index) override { return cut[static_cast<std::size_t>(index)]; }

private:
    CArray<CUnicodeString> lines;
    std::vector<bool> cut;
};

std::string wholeOutput(const std::string& bytes, const CScrolledLinesOptions& options, const std::string& keys)
{
    CWholeLines whole(bytes);
    return viewerOutput(whole, options, keys);
}

std::string lazyOutput(const std::string& bytes, const CScrolledLinesOptions& options, const std::string& keys,
    bool countFirst)
{
    CFileLineSource lazy;
    lazy.OpenLazily(std::make_unique<TorvaneTest::CMemoryBytes>(bytes));
    // The loop has no body: each call learns a further piece until the source reports another
    // state. Without countFirst the viewer starts on a source that has learned nothing yet.
    while (countFirst && lazy.LearnMore() == LS_Learned) {
    }
    return viewerOutput(lazy, options, keys);
}

// The first difference, readable.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    // The excerpt starts 40 bytes before the difference. Near the start it begins at 0, as the
    // unsigned subtraction would wrap. For a difference at byte 100 it shows bytes 60 to 179. The
    // start never lies beyond the end of the shorter string, so substr cannot throw.
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "at byte " + std::to_string(at) + ": whole \"" + TorvaneTest::Printable(expected.substr(from, 120))
        + "\", lazy \"" + TorvaneTest::Printable(actual.substr(from, 120)) + "\"";
}

void compareOverKeySequences(const std::vector<std::string>& alphabet, const CScrolledLinesOptions& options,
    bool countFirst, unsigned seed)
{
    // The keys are all typed ahead: work that counted as long would show a
    // note and take the next key for a stop in one run and not in the other,
    // as the machine's load has it. No work here counts as long.
    const CLongWorkLimit noLongWork(std::chrono::hours(1));
    std::mt19937 random(seed);
    for (const CFileShape& shape : fileShapes()) {
        for (int sequence = 0; sequence < 12; ++sequence) {
            const std::string keys = randomKeys(random, alphabet, 1 + sequence * 3);
            const std::string whole = wholeOutput(shape.Bytes, options, keys);
            const std::string lazy = lazyOutput(shape.Bytes, options, keys, countFirst);
            ASSERT_TRUE(whole == lazy) << shape.Name << ", keys \"" << TorvaneTest::Printable(keys) << "\": "
                                       << firstDifference(whole, lazy);
        }
    }
}

TEST(ViewerDifferential, ClassicKeysOnceTheCountIsKnown)
{
    compareOverKeySequences(ClassicKeys, CScrolledLinesOptions(), true, 1);
}

TEST(ViewerDifferential, EveryOptionOnceTheCountIsKnown)
{
    compareOverKeySequences(WholeKeys, everyOption(), true, 2);
}

TEST(ViewerDifferential, WrappedLinesOnceTheCountIsKnown)
{
    // Long lines wrapped, keys that move by rows among them, -S and -N toggled.
    CScrolledLinesOptions options = everyOption();
    options.LessKeys = true;
    options.WrapLines = true;
    std::vector<std::string> keys = WholeKeys;
    keys.insert(keys.end(), {"j", "k", "5j", "3k", "d", "u", "G", "g", "50%", "-S", "-N", "ma", "'a"});
    compareOverKeySequences(keys, options, true, 4);
}

TEST(ViewerDifferential, ClassicKeysWithoutEndFromTheFirstPage)
{
    // The lazy source starts unlearned here, which is why the keys without End are used.
    compareOverKeySequences(ClassicKeysWithoutEnd, CScrolledLinesOptions(), false, 3);
}

TEST(ViewerDifferential, TheLazyFirstPageReadsOnlyWhatItShows)
{
    const std::string bytes = repeatedLines(200000, "a line of the log, number ");
    CFileLineSource lazy;
    auto counted = std::make_unique<TorvaneTest::CCountingBytes>(std::make_unique<TorvaneTest::CMemoryBytes>(bytes));
    // The reference is taken before the pointer is moved. The move hands over ownership and leaves
    // the object in place, so the counter can still be read while the source holds it.
    TorvaneTest::CCountingBytes& reads = *counted;
    lazy.OpenLazily(std::move(counted));
    const std::string lazyBytes = viewerOutput(lazy, CScrolledLinesOptions(), "q");
    EXPECT_EQ(lazyBytes, wholeOutput(bytes, CScrolledLinesOptions(), "q"));
    // The text has about 6.5 MB, while the 21 lines of the first page take about 600 bytes. The
    // limit leaves room for reading in blocks but not for a pass through the file.
    EXPECT_LT(reads.FurthestRead, 16u * 1024) << "the first page read " << reads.FurthestRead << " bytes in";
}

// Through a pty: the viewer learns the file's count between keys; once it
// waits for a key with nothing left to learn, the keys typed then give the
// bytes of the whole path.
TEST(ViewerDifferential, KeysAfterTheCountWasLearnedBetweenKeys)
{
    const std::string bytes = repeatedLines(30000, "learned between keys ");
    TorvaneTest::CTemporaryFile file(bytes);
    const std::string path = file.Path();
    std::mt19937 random(4);
    for (int round = 0; round < 4; ++round) {
        // Even rounds use the classic keys and options, odd rounds the whole keys with every
        // option. Both runs of a round get the same keys.
        const std::string keys = randomKeys(random, round % 2 == 0 ? ClassicKeys : WholeKeys, 12);
        const CScrolledLinesOptions options = round % 2 == 0 ? CScrolledLinesOptions() : everyOption();
        std::string outputs[2];
        // Run 0 shows the lines known whole and run 1 the lazy file.
        for (int lazy = 0; lazy < 2; ++lazy) {
            TorvaneTest::CPtySession session(TorvaneTest::CPtyOptions{80, 24, true});
            session.Start([&] {
                if (lazy == 1) {
                    CFileLineSource source;
                    source.OpenLazily(path.c_str());
                    ShowScrolledLines(L"Differential", source, options);
                } else {
                    const CArray<CUnicodeString> lines = TorvaneTest::ExpectedLines(bytes);
                    CArrayLineSource source(lines);
                    ShowScrolledLines(L"Differential", source, options);
                }
                return 0;
            });
            ASSERT_TRUE(session.WaitForOutput("\x1b[1;1H", 0)) << session.Screen().Dump();
            if (options.PositionFooter) {
                // The footer's total is exact once the count is: the frame that says so is the last before the keys.
                ASSERT_TRUE(session.WaitForText("of 30000 (0%)")) << session.Screen().Dump();
            }
            // A viewer blocked in its read has nothing left to learn. Keys typed earlier could
            // meet a count that is still growing and draw other footers.
            ASSERT_TRUE(session.WaitForBlockedRead()) << "the viewer never waited for a key";
            session.ReadWritten();
            // What was written up to here is left out: the lazy viewer may draw its first page
            // more than once as the count grows. Reading all pending output first puts the mark
            // behind the last of those frames.
            const std::size_t mark = session.Output().size();
            session.Type(keys);
            // The keys hold no "q", so the end of the input is what closes the viewer.
            session.CloseInput();
            ASSERT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
            outputs[lazy] = session.Output().substr(mark);
        }
        EXPECT_TRUE(outputs[0] == outputs[1]) << "keys \"" << TorvaneTest::Printable(keys) << "\": "
                                              << firstDifference(outputs[0], outputs[1]);
    }
}

} // namespace
