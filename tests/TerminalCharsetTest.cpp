// A terminal whose character set is not UTF-8: the keys' bytes decoded to
// UTF-8 across reads, the screen's UTF-8 written in the set with "?" for what
// it lacks, and the scope that puts both at the terminal's edge.
#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "KeyTestHelpers.h"
#include "PtySession.h"
#include "TerminalCharset.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Keys.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;

// What each of a row of reads (or writes) gives, in order.
struct CPiecesCase {
    const char* Name;
    const char* Codeset;
    // Each piece is passed to Feed in a call of its own, so where a text is split here is where
    // the converter sees it cut.
    std::vector<std::string> Pieces;
    // An empty string means that the piece completes no character and nothing may come out yet.
    std::vector<std::string> Expected;  // one for each piece
    // True when the last piece ends inside a character. Where a test calls Finish, this also
    // decides what it must give: a replacement if true, nothing if false.
    bool PendingAtTheEnd;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of a dump of its bytes.
void PrintTo(const CPiecesCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique within its suite
// and made of letters, digits and underscores only.
std::string caseName(const ::testing::TestParamInfo<CPiecesCase>& info)
{
    return info.param.Name;
}

class TerminalInputDecoding : public ::testing::TestWithParam<CPiecesCase> {};

// One decoder serves all the reads of a case while the output string is new for each, so the
// comparison shows in which read a character came out. Finish then has to turn an unfinished start
// into a single U+FFFD and leave nothing pending.
TEST_P(TerminalInputDecoding, GivesUtf8AndKeepsACharacterCutBetweenReads)
{
    CCharsetConverter charset(GetParam().Codeset);
    ASSERT_TRUE(charset.Usable()) << GetParam().Codeset;
    CCharsetStreamDecoder decoder(charset);
    for (std::size_t i = 0; i < GetParam().Pieces.size(); ++i) {
        std::string out;
        decoder.Feed(GetParam().Pieces[i].data(), GetParam().Pieces[i].size(), out);
        EXPECT_EQ(out, GetParam().Expected[i]) << "read " << i;
    }
    EXPECT_EQ(decoder.Pending(), GetParam().PendingAtTheEnd);
    std::string rest;
    decoder.Finish(rest);
    EXPECT_EQ(rest, GetParam().PendingAtTheEnd ? "\xef\xbf\xbd" : "");
    EXPECT_FALSE(decoder.Pending());
}

// In EUC-JP the byte A4 starts a two-byte character. Cut after it, the first read gives just "a";
// the second read's A2 completes U+3042, written E3 81 82. When ESC follows instead, A4 becomes
// U+FFFD and the ESC is kept, so the Up key after it is not lost. The Latin-1 byte 9B becomes
// U+009B in its two-byte UTF-8 form.
INSTANTIATE_TEST_SUITE_P(Sets, TerminalInputDecoding,
    ::testing::Values(CPiecesCase{"Latin1Letters", "ISO-8859-1", {"K\xe4se \xdf"}, {"K\xc3\xa4se \xc3\x9f"}, false},
        CPiecesCase{"Latin1KeysStayAsTheyAre", "ISO-8859-1", {"\x1b[A\x7f\r\x1b[<0;3;4M"},
            {"\x1b[A\x7f\r\x1b[<0;3;4M"}, false},
        CPiecesCase{"Latin1C1ByteIsItsControl", "ISO-8859-1", {"\x9b"}, {"\xc2\x9b"}, false},
        CPiecesCase{"EucJpCutBetweenReads", "EUC-JP", {"a\xa4", "\xa2z"}, {"a", "\xe3\x81\x82z"}, false},
        CPiecesCase{"EucJpBadSecondByteBeforeAKey", "EUC-JP", {"\xa4\x1b[A"}, {"\xef\xbf\xbd\x1b[A"}, false},
        CPiecesCase{"EucJpStartLeftAtTheEnd", "EUC-JP", {"x\xa4"}, {"x"}, true},
        // The second and fourth bytes are ASCII digits: a cut never takes them as characters.
        CPiecesCase{"Gb18030FourBytesInThreeReads", "GB18030", {"\x94", "\x39\xfc", "\x36!"},
            {"", "", "\xf0\x9f\x98\x80!"}, false},
        CPiecesCase{"Big5SecondByteBelow0x80", "BIG5", {"\xa4", "\x40"}, {"", "\xe4\xb8\x80"}, false},
        CPiecesCase{"Koi8rLetters", "KOI8-R", {"\xe4\xc1"}, {"\xd0\x94\xd0\xb0"}, false}),
    caseName);

class TerminalKeyBytesDecoding : public ::testing::TestWithParam<CPiecesCase> {};

// An X10 mouse report is ESC [ M and three raw bytes, which are numbers and not text. Converting
// them would change the coordinates and their count, so this decoder has to recognise the report
// even when reads cut it.
TEST_P(TerminalKeyBytesDecoding, DecodesCharactersAndPassesAnX10MouseReportAsItCame)
{
    CCharsetConverter charset(GetParam().Codeset);
    ASSERT_TRUE(charset.Usable()) << GetParam().Codeset;
    CTerminalKeyBytesDecoder decoder(charset);
    for (std::size_t i = 0; i < GetParam().Pieces.size(); ++i) {
        std::string out;
        decoder.Feed(GetParam().Pieces[i].data(), GetParam().Pieces[i].size(), out);
        EXPECT_EQ(out, GetParam().Expected[i]) << "read " << i;
    }
    EXPECT_EQ(decoder.Pending(), GetParam().PendingAtTheEnd);
}

// In the first case the bytes 20 E4 FF after ESC [ M belong to the report and stay; the next E4 is
// typed text and becomes C3 A4. The second case spreads the same structure over four reads, so the
// count of report bytes has to survive between calls. In the last case A4 A2 would be a character
// in EUC-JP but stands inside a report, while the A4 left from the read before is given up as
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(Sets, TerminalKeyBytesDecoding,
    ::testing::Values(
        CPiecesCase{"ReportBytesAsTheyCame", "ISO-8859-1", {"\xe4\x1b[M \xe4\xff\xe4"},
            {"\xc3\xa4\x1b[M \xe4\xff\xc3\xa4"}, false},
        CPiecesCase{"ReportCutBetweenReads", "ISO-8859-1", {"\x1b[", "M", " \xe4", "\x80\xe4"},
            {"\x1b[", "M", " \xe4", "\x80\xc3\xa4"}, false},
        CPiecesCase{"SgrReportIsText", "ISO-8859-1", {"\x1b[<0;200;3M\xe4"}, {"\x1b[<0;200;3M\xc3\xa4"}, false},
        CPiecesCase{"CutCharacterBeforeAReport", "EUC-JP", {"\xa4", "\x1b[M!\xa4\xa2"},
            {"", "\xef\xbf\xbd\x1b[M!\xa4\xa2"}, false}),
    caseName);

class TerminalOutputEncoding : public ::testing::TestWithParam<CPiecesCase> {};

// The marks stand for columns rather than characters or bytes, so text after a character that the
// set lacks stays in the column where the program put it.
TEST_P(TerminalOutputEncoding, WritesTheSetAndAQuestionMarkPerColumnItLacks)
{
    CCharsetConverter charset(GetParam().Codeset);
    ASSERT_TRUE(charset.Usable()) << GetParam().Codeset;
    CTerminalOutputEncoder encoder(charset);
    for (std::size_t i = 0; i < GetParam().Pieces.size(); ++i) {
        std::string out;
        encoder.Feed(GetParam().Pieces[i].data(), GetParam().Pieces[i].size(), out);
        EXPECT_EQ(out, GetParam().Expected[i]) << "write " << i;
    }
    EXPECT_EQ(encoder.Pending(), GetParam().PendingAtTheEnd);
    std::string rest;
    encoder.Finish(rest);
    // An unfinished start gives one mark, as its width can't be known.
    EXPECT_EQ(rest, GetParam().PendingAtTheEnd ? "?" : "");
}

INSTANTIATE_TEST_SUITE_P(Sets, TerminalOutputEncoding,
    ::testing::Values(CPiecesCase{"Latin1Letters", "ISO-8859-1", {"K\xc3\xa4se \xc3\x9f"}, {"K\xe4se \xdf"}, false},
        CPiecesCase{"ControlSequencesAsTheyAre", "ISO-8859-1", {"\x1b[1;1H\x1b[31;40m\x1b]0;T\x07\r\n"},
            {"\x1b[1;1H\x1b[31;40m\x1b]0;T\x07\r\n"}, false},
        CPiecesCase{"EuroNotInLatin1", "ISO-8859-1", {"5 \xe2\x82\xac"}, {"5 ?"}, false},
        CPiecesCase{"EuroInLatin9CutBetweenWrites", "ISO-8859-15", {"\xe2\x82", "\xac."}, {"", "\xa4."}, false},
        CPiecesCase{"WideCharacterTakesTwoMarks", "ISO-8859-1", {"\xe4\xb8\xad|"}, {"??|"}, false},
        CPiecesCase{"ZeroWidthMarkTakesNone", "ISO-8859-1", {"e\xcc\x81|"}, {"e|"}, false},
        CPiecesCase{"BoxDrawingNotInLatin1", "ISO-8859-1", {"\xe2\x94\x8c\xe2\x94\x80"}, {"??"}, false},
        CPiecesCase{"C1ControlNeverRaw", "ISO-8859-1", {"\xc2\x9b" "2J"}, {"?2J"}, false},
        CPiecesCase{"IllFormedPartsOneMarkEach", "ISO-8859-1", {"a\xff" "b\xe2\x82z"}, {"a?b?z"}, false},
        CPiecesCase{"StartLeftAtTheEnd", "ISO-8859-1", {"ok\xc3"}, {"ok"}, true},
        CPiecesCase{"EucJpCharacter", "EUC-JP", {"\xe3\x81\x82"}, {"\xa4\xa2"}, false}),
    caseName);

TEST(CharsetConverterTest, EveryLatin1CharacterGoesBothWays)
{
    CCharsetConverter charset("ISO-8859-1");
    ASSERT_TRUE(charset.Usable());
    // Latin-1 bytes equal their code points, so the loop value serves both as the byte to decode
    // and as the character expected.
    for (unsigned value = 0x80; value <= 0xFF; ++value) {
        const char byte = static_cast<char>(value);
        std::uint32_t character = 0;
        std::size_t used = 0;
        // An ASSERT, so that the checks below don't look at a character that was never decoded.
        ASSERT_EQ(charset.DecodeOne(&byte, 1, character, used), CCharsetConverter::CD_Character) << value;
        EXPECT_EQ(character, value);
        EXPECT_EQ(used, 1u);
        char back[CCharsetConverter::MaxEncodedLength];
        ASSERT_EQ(charset.EncodeOne(character, back), 1u);
        EXPECT_EQ(back[0], byte);
    }
}

TEST(CharsetConverterTest, AnUnknownSetIsNotUsable)
{
    CCharsetConverter unknown("NO-SUCH-SET");
    EXPECT_FALSE(unknown.Usable());
    // A scope for an unknown set can still be constructed; it just converts nothing. The same
    // holds for UTF-8, where there is nothing to convert.
    const CTerminalCharsetScope scope("NO-SUCH-SET");
    EXPECT_FALSE(scope.Converting());
    const CTerminalCharsetScope utf8("UTF-8");
    EXPECT_FALSE(utf8.Converting());
}

// ---- At the terminal's edge ----------------------------------------------------

CKey readKey(int timeout = -1)
{
    CKeyReadOptions options;
    options.EscapeDelayMilliseconds = 5000;  // no load splits a key
    options.TimeoutMilliseconds = timeout;
    return ReadKey(options);
}

TEST(TerminalCharsetScopeTest, ALatin1TerminalGetsLatin1AndItsKeysAreDecoded)
{
    CPtySession session(CPtyOptions{80, 24, false, false, true});
    session.Start([] {
        const CTerminalCharsetScope scope("ISO-8859-1");
        // A separate exit code makes a scope that failed to start show up in WaitForExit as 2.
        if (!scope.Converting()) {
            return 2;
        }
        std::printf("Stra\xc3\x9f" "e \xe2\x82\xac\n");
        const CKey first = readKey();
        const CKey second = readKey();
        std::printf("keys: %s, %s\n", KeyName(first).c_str(), KeyName(second).c_str());
        return 0;
    });
    ASSERT_TRUE(session.WaitForText("Straße ?")) << session.Screen().Dump();
    // Nothing is typed until the session is reading a key.
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("\xe4\x1b[A");
    EXPECT_TRUE(session.WaitForText("keys: Char U+00E4, Up")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
    // C3 is the first byte of both U+00DF and U+00E4 in UTF-8, and no Latin-1 text printed here
    // contains it, so finding one means that output went out unconverted.
    EXPECT_EQ(session.Output().find("\xc3"), std::string::npos) << "UTF-8 reached the terminal";
}

TEST(TerminalCharsetScopeTest, AnX10MouseReportBeyondColumn95ReachesTheKeyDecoderAsItCame)
{
    CPtySession session(CPtyOptions{80, 24, false, false, true});
    session.Start([] {
        const CTerminalCharsetScope scope("ISO-8859-1");
        const CKey report = readKey();
        const CKey after = readKey();
        std::printf("keys: %s %s\n", KeyName(report).c_str(), KeyName(after).c_str());
        std::printf("at %d,%d\n", report.Mouse.Row, report.Mouse.Column);
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    // X10 adds 32 to each coordinate: E4 is 228, so column 196, and 30 is 48, so row 16. Beyond
    // column 95 the byte is 128 or more, where a charset decoder would change it. The key counts
    // from 0, hence 15,195 below.
    session.Type("\x1b[M \xe4\x30\xe4");  // a press at column 196, row 16; then a typed
    EXPECT_TRUE(session.WaitForText("keys: MouseReport Char U+00E4")) << session.Screen().Dump();
    EXPECT_TRUE(session.WaitForText("at 15,195")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalCharsetScopeTest, ACharacterCutBetweenReadsWaitsForItsRestWithoutHoldingUpATimeout)
{
    CPtySession session;
    session.Start([] {
        const CTerminalCharsetScope scope("EUC-JP");
        // Half a character is no key, so this read must still end at its timeout. The byte is not
        // dropped: the next read joins it with A2 to make U+3042.
        const CKey alone = readKey(100);
        std::printf("first: %s\n", KeyName(alone).c_str());
        const CKey whole = readKey();
        std::printf("then: %s\n", KeyName(whole).c_str());
        return 0;
    });
    ASSERT_TRUE(session.WaitForKeyRead());
    session.Type("\xa4");  // the first byte of a character alone
    // The second byte is typed only after the timeout has been printed, so the two can't meet in
    // the first read.
    ASSERT_TRUE(session.WaitForText("first: TimedOut")) << session.Screen().Dump();
    session.Type("\xa2");
    EXPECT_TRUE(session.WaitForText("then: Char U+3042")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
