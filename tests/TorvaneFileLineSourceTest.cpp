// The viewer on a file's line index, and on a pipe spooled to disk, shows
// exactly what it shows for the whole text: same bytes for the same keys.
// Learned lazily, every step knows only lines of the whole text.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "sources/FileLineSource.h"
#include "sources/SafeText.h"
#include "sources/SpooledInput.h"
#include "CaptureStdout.h"
#include "Viewer.h"
#include "LineSourceTestHelpers.h"

namespace {

using Kestrum::CUnicodeString;
using Torvane::Command::CFileLineSource;

// Feeds the same bytes to the viewer along two paths and compares what comes out. One path decodes
// all of the bytes in memory, the other puts them in a temporary file or through a pipe and lets a
// line source fetch lines on demand. Both run with scripted keys as standard input and standard
// output captured, so a difference in any drawn page shows up as differing strings. One table of
// cases serves both parameterised suites; the plain tests at the end pin down counting, decoding,
// cutting, shrinking and error codes with hand-written values.
const CUnicodeString Caption(L"file");

// Keys that reach every kind of move: pages, lines, both ends, then q.
const std::string EveryMove = "\x1b[6~\x1b[6~BBA\x1b[4~\x1b[5~ \x1b[1~B\x1b[4~q";

// The tail ends each line, so a caller that wants longer lines passes one that still finishes with
// a line feed, as the large case does.
std::string numbered(int count, const std::string& tail = "\n")
{
    return TorvaneTest::NumberedLines(count, tail);
}

// Taken from the class under test, so that the cases built from it still hit the chunk's last and
// first byte when the chunk size changes.
constexpr int Chunk = CFileLineSource::IndexChunk;

// Text without line feeds whose characters tell where in it they are.
std::string filler(int length)
{
    std::string text(static_cast<std::size_t>(length), ' ');
    for (int i = 0; i < length; ++i) {
        // Index 0 gives a, 25 gives z and 26 gives a again, so text read from a wrong offset
        // differs unless the error is a multiple of 26.
        text[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
    }
    return text;
}

using TorvaneTest::CTemporaryFile;

// The reference side: the bytes are decoded in one go and no line source takes part. The length is
// passed as an int, which limits how large a case may be.
std::string viewWholeText(const std::string& bytes, const std::string& keys)
{
    return TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin(keys, [&] {
            Torvane::ConsoleTools::ShowScrolledText(
                Caption, Torvane::Command::DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())));
        });
    });
}

// The side under test. The file is declared before the line source and so outlives it, and both
// last until the viewer has returned.
std::string viewIndexedFile(const std::string& bytes, const std::string& keys)
{
    const CTemporaryFile file(bytes);
    CFileLineSource lines;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return a string.
    EXPECT_EQ(lines.Open(file.Path()), 0);
    return TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin(keys, [&] { Torvane::ConsoleTools::ShowScrolledLines(Caption, lines); });
    });
}

// A case holds the recipe of its bytes, not the bytes: parameters are built
// in every test process, so megabytes here would slow each one's start.
struct CFileCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    std::string (*MakeBytes)();
};

// Without this, GoogleTest would print the raw bytes of the struct, which are pointers and tell a
// reader nothing.
void PrintTo(const CFileCase& example, std::ostream* os)
{
    *os << example.Name;
}

// Tests of this suite stand both before and after its instantiation; the ones that open lazily run
// on the same files as the others.
class IndexedFileMatchesWholeText : public ::testing::TestWithParam<CFileCase> {};

TEST_P(IndexedFileMatchesWholeText, ForEveryMove)
{
    const std::string bytes = GetParam().MakeBytes();
    const std::string whole = viewWholeText(bytes, EveryMove);
    const std::string indexed = viewIndexedFile(bytes, EveryMove);
    // Two empty captures would compare equal, so a viewer that drew nothing must fail here first.
    ASSERT_FALSE(whole.empty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings in full; the message
    // keeps to the first 4000 characters of each.
    EXPECT_TRUE(whole == indexed) << "whole text:\n" << TorvaneTest::Printable(whole).substr(0, 4000)
                                  << "\nindexed:\n" << TorvaneTest::Printable(indexed).substr(0, 4000);
}

TEST_P(IndexedFileMatchesWholeText, AtEndOfInput)
{
    const std::string bytes = GetParam().MakeBytes();
    // One Page Down and no q: both viewers have to end because their input did.
    EXPECT_TRUE(viewWholeText(bytes, "\x1b[6~") == viewIndexedFile(bytes, "\x1b[6~"));
}

TEST_P(IndexedFileMatchesWholeText, LineByLineInAnyOrder)
{
    const std::string bytes = GetParam().MakeBytes();
    Kestrum::CArray<CUnicodeString> expected;
    // Decoding comes before splitting here, so an ill-formed sequence just before a line feed must
    // not swallow it on either side, or the counts below differ.
    Torvane::ConsoleTools::splitString(
        Torvane::Command::DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())), L'\n', expected);
    const CTemporaryFile file(bytes);
    CFileLineSource lines;
    ASSERT_EQ(lines.Open(file.Path()), 0);
    ASSERT_EQ(lines.LineCount(), expected.Size());
    const int count = expected.Size();
    // Forwards, backwards, then leaping between both ends: every way the
    // chunks last visited can be reused or replaced.
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(lines.Line(i) == expected[i]) << "forwards, line " << i;
    }
    for (int i = count - 1; i >= 0; --i) {
        ASSERT_TRUE(lines.Line(i) == expected[i]) << "backwards, line " << i;
    }
    for (int i = 0; i < count; ++i) {
        // Takes the lines alternately from the front and the back and visits each once: with five
        // lines the order is 0, 4, 1, 3, 2.
        const int leap = i % 2 == 0 ? i / 2 : count - 1 - i / 2;
        ASSERT_TRUE(lines.Line(leap) == expected[leap]) << "leaping, line " << leap;
    }
}

// Every kind of file: empty, tiny, line ends of every kind, lines and line
// feeds around the index's chunk boundaries.
std::vector<CFileCase> everyKindOfFile()
{
    // The position of a line feed follows from the filler before it. After Chunk - 1 characters it
    // is the last byte of the first chunk, after Chunk characters the first byte of the second. In
    // the last case \xc3 ends the first chunk and its line feed starts the second; the next filler
    // ends so that \xe2\x82 are the last two bytes of the second chunk and \xac the first of the
    // third, which splits a well-formed character.
    return {
        CFileCase{"Empty", [] { return std::string(""); }},
        CFileCase{"LineFeedAlone", [] { return std::string("\n"); }},
        CFileCase{"NoFinalLineFeed", [] { return std::string("one\ntwo\nthree"); }},
        CFileCase{"EmptyLastLine", [] { return std::string("a\n\n"); }},
        CFileCase{"EmptyLinesBetween", [] { return std::string("a\n\n\nb\n"); }},
        CFileCase{"CarriageReturnLineEnds", [] { return std::string("one\r\ntwo\r\n\r\nthree\r\n"); }},
        CFileCase{"HundredLines", [] { return numbered(100); }},
        CFileCase{"TabsAndEscapes",
            [] { return std::string("a\tb\n\x1b[2J\tx\n\x9b\n\x7f\t|\n\x1b]52;c;ZXZpbA==\x07\n"); }},
        CFileCase{"IllFormedUtf8AtLineEnds",
            [] { return std::string("caf\xc3\n\xa9 \xe2\x82\nabc\xff\n\xf0\x9f\x98\x80 ok\n"); }},
        CFileCase{"LongLines", [] { return std::string(500, 'x') + "\n" + std::string(81, 'y') + "\n"; }},
        // Past several index chunks, so that lines cross chunk boundaries.
        CFileCase{"LargerThanOneIndexChunk",
            [] { return numbered(60000, " and some more text to fill the line\n"); }},
        CFileCase{"LineFeedEndsAChunk", [] { return filler(Chunk - 1) + "\n" + numbered(3); }},
        CFileCase{"LineFeedStartsAChunk", [] { return filler(Chunk) + "\n" + numbered(3); }},
        CFileCase{"LineFeedsEndAndStartAChunk", [] { return filler(Chunk - 2) + "\n\n\n" + numbered(3); }},
        CFileCase{"LinesLongerThanAChunk",
            [] { return numbered(2) + filler(5 * Chunk / 2) + "\n" + numbered(2) + filler(Chunk + 1) + "\nlast"; }},
        CFileCase{"LineFeedsOnly", [] { return std::string(2 * Chunk + 3, '\n'); }},
        CFileCase{"ExactlyOneChunk", [] { return filler(Chunk - 1) + "\n"; }},
        CFileCase{"ExactlyOneChunkWithoutFinalLineFeed", [] { return filler(Chunk); }},
        CFileCase{"LastLineAcrossAChunkEnd", [] { return filler(Chunk - 3) + "\n" + filler(10); }},
        CFileCase{"CarriageReturnLineFeedAcrossAChunkEnd", [] { return filler(Chunk - 1) + "\r\nnext\r\n"; }},
        CFileCase{"IllFormedUtf8AcrossAChunkEnd",
            [] { return filler(Chunk - 1) + "\xc3\n" + filler(Chunk - 3) + "\xe2\x82\xac\n\xe2\x82\n\xff"; }}};
}

// GoogleTest needs names that are unique within the suite and free of spaces and punctuation, so
// new entries in the table have to keep to that.
std::string caseName(const ::testing::TestParamInfo<CFileCase>& info)
{
    return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Files, IndexedFileMatchesWholeText, ::testing::ValuesIn(everyKindOfFile()), caseName);

// ---- Learned in steps -------------------------------------------------------------

TEST_P(IndexedFileMatchesWholeText, FirstPageWhenOpenedLazily)
{
    const std::string bytes = GetParam().MakeBytes();
    const CTemporaryFile file(bytes);
    CFileLineSource lines;
    ASSERT_EQ(lines.OpenLazily(file.Path()), 0);
    const Kestrum::CArray<CUnicodeString> whole = TorvaneTest::ExpectedLines(bytes);
    const Kestrum::CPoint size(80, 24);
    const int pageHeight = size.y - 3;
    // The page is 24 - 3 = 21 lines high. A file of a hundred lines must answer true, one of three
    // lines false. LearnMore is not called before the drawing, so the page has to come out right
    // without it.
    EXPECT_EQ(lines.HasAtLeast(pageHeight), whole.Size() >= pageHeight);
    const std::string lazy = TorvaneTest::CaptureStdout(
        [&] { Torvane::ConsoleTools::printText(Caption, lines, 0, pageHeight, size); });
    const std::string expected = TorvaneTest::CaptureStdout(
        [&] { Torvane::ConsoleTools::printText(Caption, whole, 0, pageHeight, size); });
    EXPECT_TRUE(lazy == expected) << "whole text:\n" << TorvaneTest::Printable(expected).substr(0, 4000)
                                  << "\nlazily:\n" << TorvaneTest::Printable(lazy).substr(0, 4000);
}

TEST_P(IndexedFileMatchesWholeText, EveryStepKnowsOnlyLinesOfTheWholeText)
{
    const std::string bytes = GetParam().MakeBytes();
    const CTemporaryFile file(bytes);
    CFileLineSource lines;
    ASSERT_EQ(lines.OpenLazily(file.Path()), 0);
    const Kestrum::CArray<CUnicodeString> whole = TorvaneTest::ExpectedLines(bytes);
    // Starts as learned so that the loop runs at least once, which an empty file needs too.
    Torvane::ConsoleTools::TLearnStep step = Torvane::ConsoleTools::LS_Learned;
    while (step == Torvane::ConsoleTools::LS_Learned) {
        step = lines.LearnMore();
        const std::int64_t known = lines.LineCount();
        // Also guards the indexing of the whole text below.
        ASSERT_LE(known, whole.Size());
        // The first and the last line known: a line cut by a read is not known yet.
        for (const std::int64_t i : {std::int64_t(0), known - 1}) {
            // With nothing known yet the two candidates are 0 and -1, and both are passed over;
            // with one line known both are 0.
            if (i >= 0 && i < known) {
                ASSERT_TRUE(lines.Line(i) == whole[static_cast<int>(i)]) << "line " << i << " of " << known;
            }
        }
    }
    // The loop stops at any other result as well, so this tells a true end from a failure.
    EXPECT_EQ(step, Torvane::ConsoleTools::LS_AtEnd);
    EXPECT_EQ(lines.LineCount(), whole.Size());
}

// ---- A pipe spooled to disk -------------------------------------------------------

// The viewer on `bytes` arriving through a pipe, spooled, then shown with `keys`.
std::string viewSpooledPipe(const std::string& bytes, const std::string& keys)
{
    // The writing is left to a producer because a pipe holds a limited amount: writing a large
    // case here, before anything reads, would block for good.
    const TorvaneTest::CProducer producer([&](int output) { TorvaneTest::WriteAll(output, bytes); });
    Torvane::Command::CSpooledLineSource lines;
    EXPECT_TRUE(lines.Open(producer.ReadEnd, "/tmp"));
    // All lines are learned before the first key is read, so the output does not depend on how
    // fast the bytes arrive.
    EXPECT_EQ(Torvane::Command::LearnAllLines(lines), Torvane::ConsoleTools::LS_AtEnd);
    return TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin(keys, [&] { Torvane::ConsoleTools::ShowScrolledLines(Caption, lines); });
    });
}

class SpooledPipeMatchesWholeText : public ::testing::TestWithParam<CFileCase> {};

TEST_P(SpooledPipeMatchesWholeText, ForEveryMove)
{
    const std::string bytes = GetParam().MakeBytes();
    const std::string whole = viewWholeText(bytes, EveryMove);
    const std::string spooled = viewSpooledPipe(bytes, EveryMove);
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(whole == spooled) << "whole text:\n" << TorvaneTest::Printable(whole).substr(0, 4000)
                                  << "\nspooled:\n" << TorvaneTest::Printable(spooled).substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Files, SpooledPipeMatchesWholeText, ::testing::ValuesIn(everyKindOfFile()), caseName);

TEST(FileLineSource, CountsLinesAsSplittingAtLineFeedsDoes)
{
    // A line feed ends a line and does not begin another, so "a" and "a\n" both count one, while
    // text after the last line feed counts as a line of its own.
    const std::pair<std::string, int> cases[] = {
        {"", 0}, {"\n", 1}, {"a", 1}, {"a\n", 1}, {"a\n\n", 2}, {"\n\nb", 3}, {numbered(70000), 70000}};
    for (const auto& example : cases) {
        const CTemporaryFile file(example.first);
        CFileLineSource lines;
        ASSERT_EQ(lines.Open(file.Path()), 0);
        // Cut to 20 characters, since the last case has 70000 lines.
        EXPECT_EQ(lines.LineCount(), example.second) << TorvaneTest::Printable(example.first.substr(0, 20));
    }
}

TEST(FileLineSource, GivesEachLineDecodedAndMadeSafe)
{
    const CTemporaryFile file("plain\n\x1b[31m\tred\xff\n\nlast");
    CFileLineSource lines;
    ASSERT_EQ(lines.Open(file.Path()), 0);
    ASSERT_EQ(lines.LineCount(), 4);
    EXPECT_TRUE(lines.Line(0) == L"plain");
    // The escape character shows as two characters, so the tab starts at column 6 and fills up to
    // column 8 with two spaces. The ill-formed byte becomes U+FFFD.
    EXPECT_TRUE(lines.Line(1) == L"^[[31m  red\xfffd");
    EXPECT_TRUE(lines.Line(2) == L"");
    EXPECT_TRUE(lines.Line(3) == L"last");
}

TEST(FileLineSource, CutsALineLongerThanAnyTerminal)
{
    const CTemporaryFile file(std::string(CFileLineSource::LongestLineRead + 10, 'z') + "\nnext\n");
    CFileLineSource lines;
    ASSERT_EQ(lines.Open(file.Path()), 0);
    EXPECT_EQ(lines.Line(0).Length(), CFileLineSource::LongestLineRead);
    // The next line begins after the real line feed; the ten characters cut off must not turn up
    // as a line.
    EXPECT_TRUE(lines.Line(1) == L"next");
}

TEST(FileLineSource, ShowsWhatIsLeftOfAFileThatShrank)
{
    const std::string bytes = numbered(30000);
    const CTemporaryFile file(bytes);
    CFileLineSource lines;
    ASSERT_EQ(lines.Open(file.Path()), 0);
    const int count = lines.LineCount();
    // One and a half chunks, so one chunk stays whole and the next is cut in the middle. The value
    // must stay below the size of the text, or truncate would lengthen the file and the decoding
    // below would read past the string.
    const std::string::size_type cut = Chunk + Chunk / 2;
    ASSERT_EQ(truncate(file.Path(), static_cast<off_t>(cut)), 0);
    Kestrum::CArray<CUnicodeString> left;
    Torvane::ConsoleTools::splitString(Torvane::Command::DecodeSafeText(bytes.data(), static_cast<int>(cut)), L'\n', left);
    // Every line still wholly there is as it was, the one cut shows its
    // beginning, and those gone are empty.
    for (int i = 0; i < count; ++i) {
        // The count was taken before the cut, so i runs past the lines that are left.
        const CUnicodeString expected = i < left.Size() ? left[i] : CUnicodeString();
        ASSERT_TRUE(lines.Line(i) == expected) << "line " << i;
    }
}

TEST(FileLineSource, ReportsWhyAFileCannotBeIndexed)
{
    CFileLineSource missing;
    EXPECT_EQ(missing.Open("/nonexistent/file"), ENOENT);
    CFileLineSource directory;
    // A directory exists and still cannot be indexed, which gets its own code and not the one for
    // a missing path.
    EXPECT_EQ(directory.Open("/"), ENOTSUP);
}

} // namespace
