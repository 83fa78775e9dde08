// The viewer's key step and its loop, fed from standard input, with what they
// write captured byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocatorTestHooks.h"
#include "CaptureStdout.h"
#include "Viewer.h"
#include "Kestrum/Exceptions.h"
#include "Kestrum/Message.h"

namespace {

using Kestrum::CArray;
using Kestrum::CPoint;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;

// These are the closing bytes: home, clear, home. The key step writes them itself when it says
// that the viewer should close.
const std::string HomeAndClear = "\x1b[1;1H\x1b[2J\x1b[1;1H";

// Lines are counted from 0 here, unlike in the position footer. An expected result of true means
// that the viewer stays open.
struct KeyCase {
    std::string Input;
    int FirstLine;
    int PageHeight;
    int LineCount;
    int ExpectedFirstLine;
    bool ExpectedResult;
    int NextChar;  // what the next read gives: the key step takes no byte after its key
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of KeyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << '"' << TorvaneTest::Printable(c.Input) << "\" from " << c.FirstLine;
}

class GetAndProcessPressedKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(GetAndProcessPressedKeyTest, AppliesTheKeyAndDrawsNothingButTheClosing)
{
    const KeyCase& c = GetParam();
    int firstLine = c.FirstLine;
    // The result starts as the opposite of what is expected, so a call that never sets it fails
    // the test.
    bool result = !c.ExpectedResult;
    int next = 0;
    const std::string written = TorvaneTest::CaptureStdout([&] {
        TorvaneTest::WithStdin(c.Input, [&] {
            result = getAndProcessPressedKey(firstLine, c.PageHeight, c.LineCount);
            // This reads through the same stdio stream as the key step and so shows the first byte
            // it left. For Home, "\x1b[1~", the step acts at the "1" and leaves the "~".
            next = std::getchar();
        });
    });
    EXPECT_EQ(result, c.ExpectedResult);
    EXPECT_EQ(firstLine, c.ExpectedFirstLine);
    EXPECT_EQ(next, c.NextChar);
    EXPECT_EQ(TorvaneTest::Printable(written), TorvaneTest::Printable(c.ExpectedResult ? "" : HomeAndClear));
}

// A page step is the page height less one: 0 + 20 = 20 and 79 - 20 = 59. At height 1 the step is
// 0, and at height 0 it is -1, which takes 4 to 3. End sets the first line to the line count, here
// 100. Neither that nor -1 is corrected by the key step; drawing the page does it.
INSTANTIATE_TEST_SUITE_P(Keys, GetAndProcessPressedKeyTest,
    testing::Values(
        KeyCase{"\x1b[A", 5, 21, 100, 4, true, EOF},       // Up
        KeyCase{"\x1b[B", 5, 21, 100, 6, true, EOF},       // Down
        KeyCase{"\x1b[1~", 50, 21, 100, 0, true, '~'},     // Home
        KeyCase{"\x1b[4~", 5, 21, 100, 100, true, '~'},    // End
        KeyCase{"\x1b[5~", 79, 21, 100, 59, true, '~'},    // Page Up
        KeyCase{"\x1b[6~", 0, 21, 100, 20, true, '~'},     // Page Down
        KeyCase{" ", 20, 21, 100, 40, true, EOF},
        KeyCase{"A", 0, 21, 100, -1, true, EOF},           // past the start: the next page corrects it
        KeyCase{"B", 79, 21, 100, 80, true, EOF},
        KeyCase{"6", 0, 1, 100, 0, true, EOF},             // one text row: a page step does not move
        KeyCase{"5", 3, 1, 100, 3, true, EOF},
        KeyCase{"6", 4, 0, 100, 3, true, EOF},             // no text row: a page step goes back one
        KeyCase{"\x1b[2~\x1b[3~B", 0, 21, 100, 1, true, EOF},  // Insert and Delete do nothing
        KeyCase{"Q\n\r\x1bxyz~[0239B", 7, 21, 100, 8, true, EOF},
        KeyCase{"\xff\x80\x72q", 7, 21, 100, 7, false, EOF},   // codes above "q" are ignored
        KeyCase{"q", 7, 21, 100, 7, false, EOF},
        KeyCase{"qB", 7, 21, 100, 7, false, 'B'},
        KeyCase{"", 7, 21, 100, 7, false, EOF},             // end of input closes as "q" does
        KeyCase{"Qx\x1b[", 7, 21, 100, 7, false, EOF}));

TEST(GetAndProcessPressedKey, PageStepsNearTheIntegerLimitsDoNotWrap)
{
    // A step of 20 from five below the largest int would overflow. It has to stop at the limit,
    // and likewise at the smallest int on the way back.
    int firstLine = INT_MAX - 5;
    TorvaneTest::WithStdin("6", [&] { getAndProcessPressedKey(firstLine, 21, INT_MAX); });
    EXPECT_EQ(firstLine, INT_MAX);
    firstLine = INT_MIN + 5;
    TorvaneTest::WithStdin("5", [&] { getAndProcessPressedKey(firstLine, 21, 10); });
    EXPECT_EQ(firstLine, INT_MIN);
}

// ---- The whole viewer, on a console of 80 x 24 (standard output is a file) ----

const wchar_t* const FooterKey = L"MSG_TORVANE_SCROLLING_TEXT_FOOTER";

// Rows are counted from 0 in these tests and from 1 by the terminal, so cup(23) gives
// "\x1b[24;1H", the footer row.
std::string cup(int row)
{
    return "\x1b[" + std::to_string(row + 1) + ";1H";
}

// The text must have at most 80 bytes: the subtraction is unsigned and would give a huge count for
// a longer one. Bytes are counted as columns, so this suits ASCII alone.
std::string fitted(const std::string& text)
{
    return text + std::string(80 - text.size(), ' ');
}

// One page of 80 x 24 as the viewer draws it.
std::string page(const std::string& caption, const std::vector<std::string>& lines, int firstLine)
{
    // The caption is indented by four blanks, and row 1 is written as a full row of blanks.
    std::string bytes = cup(0) + fitted("    " + caption) + "\r" + cup(1) + fitted("") + "\r";
    // Rows below the last line of a short text are not written at all: two lines give rows 2 and
    // 3, and then the footer follows.
    for (int i = firstLine; i < static_cast<int>(lines.size()) && i < firstLine + 21; ++i) {
        bytes += cup(2 + i - firstLine) + fitted(lines[i]);
    }
    return bytes + cup(23) + fitted("footer") + "\r" + cup(0);
}

class ShowScrolledTextBytesTest : public testing::Test {
protected:
    // The footer text is replaced, so the expected bytes do not depend on the wording of the real
    // message. TearDown puts it back for the tests that follow.
    void SetUp() override { Kestrum::SetMessageText(FooterKey, L"footer"); }
    void TearDown() override { Kestrum::ResetMessageText(FooterKey); }

    static std::string run(const CUnicodeString& caption, const CUnicodeString& text, const std::string& keys)
    {
        return TorvaneTest::CaptureStdout([&] { TorvaneTest::WithStdin(keys, [&] { ShowScrolledText(caption, text); }); });
    }
};

// Opening clears first and then goes home, while closing also goes home before it clears. The two
// strings are therefore kept apart.
const std::string ClearScreenBytes = "\x1b[2J\x1b[1;1H";

TEST_F(ShowScrolledTextBytesTest, ClearsDrawsAPagePerTableKeyAndClearsOnQuit)
{
    std::vector<std::string> lines;
    std::wstring text;
    for (int i = 0; i < 30; ++i) {
        lines.push_back("line " + std::to_string(i));
        text += L"line " + std::to_wstring(i) + L"\n";
    }
    // Down, an ignored "x", Page Down (its ESC, "[" and "~" ignored), then q.
    const std::string written = run(L"Caption", CUnicodeString(text.c_str()), "\x1b[Bx\x1b[6~q");
    const std::string expected = ClearScreenBytes + page("Caption", lines, 0) + page("Caption", lines, 1)
        + page("Caption", lines, 9) + HomeAndClear;
    EXPECT_EQ(TorvaneTest::Printable(expected), TorvaneTest::Printable(written));
}

TEST_F(ShowScrolledTextBytesTest, EmptyTextShowsCaptionBlankRowAndFooterOnEveryPage)
{
    const std::string written = run(L"Nothing", L"", "B6 q");
    // Three keys before the "q" and the first page make four equal pages. A key of the table draws
    // again even if there is nowhere to go.
    const std::string empty = page("Nothing", {}, 0);
    EXPECT_EQ(TorvaneTest::Printable(ClearScreenBytes + empty + empty + empty + empty + HomeAndClear),
        TorvaneTest::Printable(written));
}

TEST_F(ShowScrolledTextBytesTest, EndOfInputClosesTheViewer)
{
    const std::string written = run(L"C", L"a\nb", "B");
    const std::vector<std::string> lines = {"a", "b"};
    EXPECT_EQ(TorvaneTest::Printable(ClearScreenBytes + page("C", lines, 0) + page("C", lines, 0) + HomeAndClear),
        TorvaneTest::Printable(written));
}

TEST_F(ShowScrolledTextBytesTest, WritesNoLineFeedAndNoCarriageReturnOfTheText)
{
    const std::string written = run(L"C", L"one\r\ntwo\r\n", "q");
    EXPECT_EQ(written.find('\n'), std::string::npos) << TorvaneTest::Printable(written);
    // The footer's row must follow the second line directly, so the line end after "two" does not
    // start a third line.
    EXPECT_NE(written.find(cup(2) + fitted("one") + cup(3) + fitted("two") + cup(23)), std::string::npos)
        << TorvaneTest::Printable(written);
}

// Every allocation of a viewer call failing in turn: the memory exception
// reaches the caller and whatever the call held is released (the sanitizer
// build reports a leak otherwise).
TEST_F(ShowScrolledTextBytesTest, OutOfMemoryPassesToTheCallerAndReleasesTheLines)
{
    const CUnicodeString caption(L"Caption");
    const CUnicodeString text(L"one\ntwo\r\nthree\n\nfive");
    int failures = 0;
    // The loop has no upper bound. It ends with the first ordinal beyond the number of allocations
    // the call makes, because then nothing is thrown.
    for (std::size_t ordinal = 1;; ++ordinal) {
        const std::size_t heldBefore = Kestrum::GetAllocationStatistics().CurrentBytes;
        bool threw = false;
        TorvaneTest::CaptureStdout([&] {
            TorvaneTest::WithStdin("Bq", [&] {
                Kestrum::FailAllocationAfter(ordinal);
                try {
                    ShowScrolledText(caption, text);
                } catch (const Kestrum::CMemoryException&) {
                    threw = true;
                }
                // The last round never reaches its ordinal. The pending failure is therefore
                // cancelled here, before it can hit an allocation of the test itself.
                Kestrum::FailAllocationAfter(0);
            });
        });
        EXPECT_EQ(Kestrum::GetAllocationStatistics().CurrentBytes, heldBefore) << "allocation " << ordinal;
        if (!threw) {
            break;
        }
        ++failures;
    }
    // This guards against a test that passes without a single failed allocation, as the loop would
    // also end at once if the hook did nothing.
    EXPECT_GT(failures, 5);
}

// A source that remembers which lines were asked for.
class CRecordingLineSource : public CLineSource {
public:
    explicit CRecordingLineSource(int count) : count(count) {}
    std::int64_t LineCount() override { return count; }
    CUnicodeString Line(std::int64_t index) override
    {
        // Each request is recorded in order, repeats included, so a line fetched twice or ahead of
        // need would show in the comparison.
        requested.push_back(static_cast<int>(index));
        return CUnicodeString(std::to_wstring(index).c_str());
    }
    std::vector<int> requested;

private:
    int count;
};

TEST(ShowScrolledLines, AsksTheSourceOnlyForTheLinesOfEachPage)
{
    CRecordingLineSource source(1000000);
    // The keys are End and Up, and then the input ends. That makes three pages.
    const std::string written = TorvaneTest::CaptureStdout(
        [&] { TorvaneTest::WithStdin("\x1b[4~\x1b[A", [&] { ShowScrolledLines(L"Big", source); }); });
    std::vector<int> expected;
    for (int i = 0; i < 21; ++i) {
        expected.push_back(i);
    }
    // The pages after the first start at 999979 and 999978. Up moves by one line, but the viewer
    // asks for all 21 lines again.
    for (int page : {1000000 - 21, 1000000 - 22}) {
        for (int i = 0; i < 21; ++i) {
            expected.push_back(page + i);
        }
    }
    EXPECT_EQ(source.requested, expected);
    EXPECT_NE(written.find(cup(22) + fitted("999998")), std::string::npos);
}

} // namespace
