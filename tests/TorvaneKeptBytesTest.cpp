// Keys, default texts and lines read without a terminal go back to the script
// as the bytes they came as: the kept-bytes decoding as a table and a round
// trip, then each dialog end to end on a pseudo-terminal.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TorvaneCommandFixture.h"
#include "sources/KeptBytes.h"

namespace TorvaneTest {
namespace {

using Torvane::Command::DecodeKeepingBytes;
using Torvane::Command::EncodeKeepingBytes;

// Copies by the text's length instead of stopping at a terminator, so the NUL row of the table
// compares all three characters of "a\0b".
std::wstring decoded(const std::string& bytes)
{
    const Kestrum::CUnicodeString text = DecodeKeepingBytes(bytes.data(), bytes.size());
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

TEST(KeptBytesTest, WellFormedUtf8IsDecodedAndEveryOtherByteKept)
{
    // A byte that is no part of well-formed UTF-8 is expected as the code unit 0xDC00 plus its
    // value: 0xE9 gives 0xDCE9 and 0x80 gives 0xDC80. ED B3 BF has to be split into three such
    // units, because read as one character it would be 0xDCFF, which encodes as the single byte
    // 0xFF, and the round trip would lose two bytes.
    struct {
        const char* Name;
        std::string Bytes;
        std::wstring Text;
    } const cases[] = {
        {"ASCII", "key", L"key"},
        {"UTF-8", "caf\xc3\xa9 \xe9\x95\xb7 \xf0\x9f\x98\x80", L"caf\u00e9 \u9577 \U0001F600"},
        {"Latin-1", "caf\xe9", L"caf\xdce9"},
        {"0xFF and 0xFE stay apart", "\xff\xfe", L"\xdcff\xdcfe"},
        {"a lead byte cut short by the end", "a\xe9\x95", L"a\xdce9\xdc95"},
        {"a lead byte before ASCII", "\xc3x", L"\xdcc3x"},
        {"an overlong form", "\xc0\xaf", L"\xdcc0\xdcaf"},
        {"an encoded surrogate", "\xed\xa0\x80", L"\xdced\xdca0\xdc80"},
        {"what looks like a kept byte", "\xed\xb3\xbf", L"\xdced\xdcb3\xdcbf"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", L"\xdcf4\xdc90\xdc80\xdc80"},
        {"a continuation byte alone, then UTF-8", "\x80\xc3\xa9", L"\xdc80\u00e9"},
        {"NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.Name);
        EXPECT_EQ(decoded(example.Bytes), example.Text);
        const Kestrum::CUnicodeString text = DecodeKeepingBytes(example.Bytes.data(), example.Bytes.size());
        EXPECT_EQ(Printable(EncodeKeepingBytes(text)), Printable(example.Bytes)) << "the bytes given, back";
    }
}

// The first byte runs through all 256 values; the second starts at 0x70, so a few ASCII bytes and
// then all bytes from 0x80 up follow it. The third is a sample: NUL, a letter, both ends of the
// continuation range 0x80 to 0xBF, the step inside it from 0x9F to 0xA0, a lead byte and 0xFF.
TEST(KeptBytesTest, EveryTwoAndThreeByteStringComesBackAsGiven)
{
    std::string bytes(3, '\0');
    for (int first = 0; first < 256; ++first) {
        for (int second = 0x70; second < 256; ++second) {
            for (const int third : {0x00, 0x41, 0x80, 0x9f, 0xa0, 0xbf, 0xc3, 0xff}) {
                bytes[0] = static_cast<char>(first);
                bytes[1] = static_cast<char>(second);
                bytes[2] = static_cast<char>(third);
                const Kestrum::CUnicodeString text = DecodeKeepingBytes(bytes.data(), bytes.size());
                // ASSERT ends the test at the first mismatch, so a broken decoder reports one
                // string and not thousands.
                ASSERT_EQ(EncodeKeepingBytes(text), bytes) << Printable(bytes);
            }
        }
    }
}

TEST(KeptBytesTest, OtherSurrogatesAndValuesBeyondUnicodeEncodeAsTheReplacement)
{
    // 0xD800 is a leading surrogate, 0xDC7F lies just below the kept bytes, which start at 0xDC80,
    // and 0x110000 is one past the last Unicode value.
    const std::wstring text{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDC7F),
        static_cast<wchar_t>(0x110000), L'b'};
    // Each of the three bad values becomes EF BF BD, the UTF-8 form of U+FFFD. The expected
    // literal is split before "b" because that letter would otherwise be read as a further hex
    // digit of \xbd.
    EXPECT_EQ(Printable(EncodeKeepingBytes(Kestrum::CUnicodeString(text.data(), static_cast<int>(text.size())))),
        Printable("a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "b"));
}

// ---- End to end --------------------------------------------------------------

struct CBytesCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // Text that has to be on the screen before the keys are typed.
    const char* Shown;
    std::string Keys;
    // The whole content expected on descriptor 3, with the newline that ends each key or text.
    std::string Result;
};

void PrintTo(const CBytesCase& example, std::ostream* os)
{
    *os << example.Name;
}

// TorvaneCommand is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class TorvaneKeptBytes : public TorvaneCommand, public ::testing::WithParamInterface<CBytesCase> {};

TEST_P(TorvaneKeptBytes, TheResultIsTheBytesGivenOrTyped)
{
    // The answer goes to descriptor 3, which the shell line sends to a file, so it stays apart
    // from what the dialog draws on the terminal.
    std::vector<std::string> words = {"--output-fd", "3"};
    words.insert(words.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    CPtySession session;
    startShell(session, torvaneCommand(words) + " 3>" + quotedPathOf("result"));
    // Typing waits until the dialog is drawn and reading keys; the file is read after the shell
    // has finished, when the answer is complete.
    ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(GetParam().Keys);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable(GetParam().Result));
}

// The two menu keys are single bytes that are both invalid in UTF-8, so a decoder that replaced
// them with one character could not tell the items apart. In the last case "s" is typed at the
// end, \x01 (Ctrl-A) moves to the start and ">" goes in there, which leaves the kept byte in the
// middle: ">caf\xe9s".
INSTANTIATE_TEST_SUITE_P(Cases, TorvaneKeptBytes,
    ::testing::Values(
        CBytesCase{"MenuKeyFF", {"menu", "\xff", "Eff", "\xfe", "Fe"}, "Fe", "\r", "\xff\n"},
        CBytesCase{"MenuKeyFE", {"menu", "\xff", "Eff", "\xfe", "Fe"}, "Fe", KeyDown + "\r", "\xfe\n"},
        CBytesCase{"MenuDefaultKey", {"menu", "--default", "\xfe", "\xff", "Eff", "\xfe", "Fe"}, "Fe", "\r",
            "\xfe\n"},
        CBytesCase{"ChecklistKeys", {"checklist", "--on", "\xfe", "\xff", "Eff", "\xfe", "Fe"}, "Fe", "\x1b[A \r",
            "\xff\n\xfe\n"},
        CBytesCase{"InputDefaultLatin1", {"input", "--default", "caf\xe9", "Name: "}, "Name:", "\r", "caf\xe9\n"},
        CBytesCase{"InputDefaultEditedAround", {"input", "--default", "caf\xe9", "Name: "}, "Name:", "s\x01>\r",
            ">caf\xe9s\n"}),
    CaseName<CBytesCase>);

TEST_F(TorvaneCommand, InputWithoutATerminalGivesTheLineAsItsBytes)
{
    CPtySession session;
    // printf turns the octal \351 and \377 into the bytes E9 and FF. setsid starts the command in
    // a new session with no controlling terminal, and -w makes it wait and hand on the exit
    // status. Without --output-fd the line is collected from standard error.
    startShell(session, "printf 'caf\\351\\377\\n' | setsid -w " + torvaneLine({"input", "P"}) + " 2>"
            + quotedPathOf("result"));
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable("caf\xe9\xff\n"));
}

TEST_F(TorvaneCommand, AMenuKeyFromAnItemsFileComesBackAsGiven)
{
    // Each line of the file is a key, a tab and a label; down and Enter then choose the second
    // line, whose key is the byte FE.
    const std::string items = writeFile("items", "\xff\tEff\n\xfe\tFe\n");
    CPtySession session;
    startShell(session, torvaneCommand({"--output-fd", "3", "menu", "--items", items}) + " 3>" + quotedPathOf("result"));
    ASSERT_TRUE(session.WaitForText("Fe")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type(KeyDown + KeyEnter);
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(Printable(readFile("result")), Printable("\xfe\n"));
}

} // namespace
} // namespace TorvaneTest
