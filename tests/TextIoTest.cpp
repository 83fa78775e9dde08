// Write and ReadString: line ends, UTF-8, and lines taken from a stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "Torvane/ConsoleTools.h"
#include "Kestrum/Exceptions.h"
#include "RecordedInternalErrors.h"
#include "Screen.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CaptureStdout;
using TorvaneTest::CInternalErrorReport;
using TorvaneTest::CRecordedInternalErrors;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;
using TorvaneTest::WithStdin;

// Runs Write with standard output captured and compares the bytes, and runs ReadString with
// standard input replaced by a given text. Tables hold most cases; the tests after them cover what
// passes between calls, such as the rest of a long line, and what happens at the end of input.
// There, a recording handler lets ReadString return an empty string, while the default handler
// throws. This constant is the path and line that such a report carries.
const CInternalErrorReport NothingRead{L"Src/ConsoleTools", 92};

std::string written(const std::wstring& text, bool addNewLine)
{
    // The size is given explicitly because some cases have a NUL inside the text, and what follows
    // it must be part of the input for the test to mean anything.
    const CUnicodeString string(text.data(), static_cast<int>(text.size()));
    return CaptureStdout([&] { Write(string, addNewLine); });
}

std::wstring wide(const CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

TEST(WriteTest, GivesBareLineFeedsACarriageReturnAndEncodesUtf8)
{
    // The added line end is a CR LF of its own: "x\r" gives "x\r\r\n", where a bare line feed
    // joined to the text's CR would have given "x\r\n". Output ends at the first NUL, and the
    // added line end comes after that point, so "ab\0cd" gives "ab" with or without it.
    struct {
        const char* Name;
        std::wstring Text;
        bool AddNewLine;
        std::string Expected;
    } const cases[] = {
        {"bare line feed", L"a\nb", false, "a\r\nb"},
        {"CR LF kept", L"a\r\nb\r\n", false, "a\r\nb\r\n"},
        {"leading line feed", L"\nx", false, "\r\nx"},
        {"two line feeds", L"\n\n", false, "\r\n\r\n"},
        {"lone carriage return", L"a\rb", false, "a\rb"},
        {"empty with new line", L"", true, "\r\n"},
        {"empty without", L"", false, ""},
        {"x LF with new line", L"x\n", true, "x\r\n\r\n"},
        {"x CR with new line", L"x\r", true, "x\r\r\n"},
        {"accented letter", L"\u00e9", false, "\xc3\xa9"},
        {"three-byte character", L"\u20ac", false, "\xe2\x82\xac"},
        {"non-BMP character", L"\U0001F600", false, "\xf0\x9f\x98\x80"},
        {"surrogate", std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}, false, "a\xef\xbf\xbd" "b"},
        {"above U+10FFFF", std::wstring{static_cast<wchar_t>(0x110000)}, false, "\xef\xbf\xbd"},
        {"stops at NUL", std::wstring(L"ab\0cd", 5), false, "ab"},
        {"stops at NUL, new line not sent", std::wstring(L"ab\0cd", 5), true, "ab"},
        {"NUL before a line feed", std::wstring(L"ab\0\ncd", 6), false, "ab"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.Name);
        EXPECT_EQ(Printable(written(example.Text, example.AddNewLine)), Printable(example.Expected));
    }
}

// However many zero-width characters follow a character, a cell gets at
// most eight: a terminal stacks them all on one cell.
TEST(WriteTest, KeepsAtMostEightZeroWidthCharactersInARow)
{
    const std::string acute = "\xcc\x81";  // U+0301
    auto repeated = [](const std::string& bytes, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            out += bytes;
        }
        return out;
    };
    // The limit counts a run of zero-width characters of whatever kind: five joiners and five
    // selectors keep 5 + 3. A character with a width starts the count again, which is why the
    // family emoji, with single joiners between its parts, passes whole.
    struct {
        const char* Name;
        std::wstring Text;
        std::string Expected;
    } const cases[] = {
        {"eight stay", L"a" + std::wstring(8, L'\u0301'), "a" + repeated(acute, 8)},
        {"nine lose one", L"a" + std::wstring(9, L'\u0301'), "a" + repeated(acute, 8)},
        {"a million lose all but eight", L"a" + std::wstring(1000000, L'\u0301') + L"b",
            "a" + repeated(acute, 8) + "b"},
        {"each cell its own eight", L"a" + std::wstring(10, L'\u0301') + L"b" + std::wstring(10, L'\u0301'),
            "a" + repeated(acute, 8) + "b" + repeated(acute, 8)},
        {"zero-width joiners and variation selectors count",
            L"x" + std::wstring(5, L'\u200d') + std::wstring(5, L'\ufe0f'),
            "x" + repeated("\xe2\x80\x8d", 5) + repeated("\xef\xb8\x8f", 3)},
        {"marks at the start", std::wstring(12, L'\u0301'), repeated(acute, 8)},
        {"a ZWJ sequence is untouched", L"\U0001F468\u200d\U0001F469\u200d\U0001F467",
            "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.Name);
        const std::string bytes = written(example.Text, false);
        EXPECT_EQ(bytes.size(), example.Expected.size());
        // Compared inside EXPECT_TRUE and cut to 200 bytes, so that a failure of the million-mark
        // case doesn't print some two megabytes.
        EXPECT_TRUE(bytes == example.Expected) << Printable(bytes.substr(0, 200));
    }
}

TEST(WriteTest, LinesStartInTheFirstColumnOnTheTerminal)
{
    // Four rows are just enough: three lines and the added line end leave the cursor on row 3
    // without scrolling the first line away.
    CScreen screen(20, 4);
    screen.Feed(CaptureStdout([] { Write(L"first\nsecond\n\u00e9t\u00e9", true); }));
    EXPECT_EQ(screen.TrimmedRow(0), "first") << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(1), "second") << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(2), "\xc3\xa9t\xc3\xa9") << screen.Dump();
    EXPECT_EQ(screen.Cursor().Row, 3);
    EXPECT_EQ(screen.Cursor().Column, 0);
}

TEST(WriteTest, LeavesTheCallersTextAlone)
{
    const CUnicodeString text(L"a\nb");
    CaptureStdout([&] { Write(text, true); });
    // Write sends "a\r\nb" and a line end here, but the string passed in must not show those
    // changes.
    EXPECT_EQ(wide(text), L"a\nb");
}

// Each line that successive ReadString(maxLength) calls return for `input`.
std::vector<std::wstring> readLines(const std::string& input, int maxLength, std::size_t count)
{
    std::vector<std::wstring> lines;
    // All the calls share one replaced input, so what one call leaves unread is there for the
    // next.
    WithStdin(input, [&] {
        // The number of calls is fixed by the caller, since an empty string can mean an empty line
        // as well as the end of input and so can't end the loop.
        for (std::size_t i = 0; i < count; ++i) {
            lines.push_back(wide(ReadString(maxLength)));
        }
    });
    return lines;
}

TEST(ReadStringTest, ReturnsEachLineWithoutItsLineEnd)
{
    // At most MaxLength - 1 bytes are taken per call, counted before decoding. With 8,
    // "abcdefghij" comes as seven bytes and then "hij". A line of exactly seven leaves its line
    // feed behind, and the next call returns that as an empty line. With 2, each call takes one
    // byte, so "ab\n" needs three calls.
    struct {
        const char* Name;
        std::string Input;
        int MaxLength;
        std::vector<std::wstring> Expected;
    } const cases[] = {
        {"short line", "abc\n", 8, {L"abc"}},
        {"long line split across reads", "abcdefghij\n", 8, {L"abcdefg", L"hij"}},
        {"exactly maxLength - 1 leaves its line feed", "abcdefg\nnext\n", 8, {L"abcdefg", L"", L"next"}},
        {"CR CR LF stripped", "ab\r\r\n", 8, {L"ab"}},
        {"CR LF CR LF line ends", "ab\r\ncd\r\n", 8, {L"ab", L"cd"}},
        {"empty lines", "\n\nx\n", 8, {L"", L"", L"x"}},
        {"NUL cuts the line, the rest of it is dropped", std::string("ab\0cd\nnext\n", 11), 16, {L"ab", L"next"}},
        {"last line without a line end", "one\nlast", 8, {L"one", L"last"}},
        {"UTF-8 decoded", "h\xc3\xa9llo \xe2\x82\xac\n", 16, {L"h\u00e9llo \u20ac"}},
        {"non-BMP decoded", "\xf0\x9f\x98\x80!\n", 8, {L"\U0001F600!"}},
        {"ill-formed byte", "a\xffz\n", 8, {L"a\uFFFDz"}},
        {"truncated sequence gives one replacement", "a\xe2\x82z\n", 8, {L"a\uFFFDz"}},
        {"buffer of two takes one byte", "ab\n", 2, {L"a", L"b", L""}},
    };
    CRecordedInternalErrors errors;
    for (const auto& example : cases) {
        SCOPED_TRACE(example.Name);
        EXPECT_EQ(readLines(example.Input, example.MaxLength, example.Expected.size()), example.Expected);
    }
    // A last line without a line end is not an error: a report is due only when a call finds
    // nothing to read.
    EXPECT_TRUE(errors.Reports().empty());
}

TEST(ReadStringTest, WhatALongLineLeavesIsWhatGetCharReadsNext)
{
    std::wstring first;
    int next = 0;
    std::wstring rest;
    CaptureStdout([&] {  // standard output is no terminal: GetChar leaves all modes alone
        // ReadString and GetChar have to draw on the same buffered input; if either kept bytes to
        // itself, the h would be missing or out of order.
        WithStdin("abcdefghij\n", [&] {
            first = wide(ReadString(8));
            next = GetChar();
            rest = wide(ReadString(8));
        });
    });
    EXPECT_EQ(first, L"abcdefg");
    EXPECT_EQ(next, 'h');
    EXPECT_EQ(rest, L"ij");
}

TEST(ReadStringTest, EndOfInputIsReportedAndGivesAnEmptyString)
{
    CRecordedInternalErrors errors;
    // One line and three calls: the second and third both meet the end, and each makes its own
    // report.
    std::vector<std::wstring> lines = readLines("abc\n", 8, 3);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"abc", L"", L""}));
    EXPECT_EQ(errors.Reports(), (std::vector<CInternalErrorReport>{NothingRead, NothingRead}));
}

TEST(ReadStringTest, EndOfInputRaisesWithTheDefaultHandler)
{
    std::wstring sourcePath;
    int line = 0;
    WithStdin("", [&] {
        // With no recorder installed the error is thrown. It is caught inside the callback, so it
        // doesn't pass through WithStdin.
        try {
            ReadString(8);
            ADD_FAILURE() << "no CInternalError was raised";
        } catch (const Kestrum::CInternalError& error) {
            sourcePath = error.SourcePath();
            line = error.Line();
        }
    });
    EXPECT_EQ(sourcePath, L"Src/ConsoleTools");
    EXPECT_EQ(line, 92);
}

TEST(ReadStringTest, ABufferBelowTwoBytesReadsNothing)
{
    CRecordedInternalErrors errors;
    // One byte leaves no room for text by the MaxLength - 1 rule, and zero or less must not be
    // turned into a huge size.
    for (int maxLength : {1, 0, -1, -1000}) {
        SCOPED_TRACE(maxLength);
        std::wstring tooSmall;
        std::wstring next;
        WithStdin("abc\n", [&] {
            tooSmall = wide(ReadString(maxLength));
            // The whole line is still there, so the refused call took nothing from the input;
            // unlike the end of input, it makes no report either.
            next = wide(ReadString(8));
        });
        EXPECT_EQ(tooSmall, L"");
        EXPECT_EQ(next, L"abc");
    }
    EXPECT_TRUE(errors.Reports().empty());
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
