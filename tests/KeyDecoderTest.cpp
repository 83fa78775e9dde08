// The key decoder: which bytes make which keys, as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyDecoder.h"
#include "KeyTestHelpers.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Feeds raw terminal bytes to the key decoder and compares the keys that come out with tables of
// expected ones. Each row is decoded from a fresh start by DecodeKeys, and the end of its bytes
// stands for the pause that settles an unfinished key. Many rows end in a plain letter, which must
// come out as its own key: this shows that the sequence before it took exactly its own bytes. The
// last test drives CKeyDecoder by hand instead, to check the result of each Feed and when a byte
// must be fed again.
struct CDecodeCase {
    const char* Name;
    // A std::string can hold a NUL byte, but a row that needs one must build it with a count,
    // since a plain literal would end at the zero.
    std::string Bytes;
    std::vector<CKey> Expected;
};

void expectDecoded(const std::vector<CDecodeCase>& cases)
{
    for (const CDecodeCase& c : cases) {
        const std::vector<CKey> keys = DecodeKeys(c.Bytes);
        // Comparing names first makes a failure readable; the rows after a failed one still run.
        EXPECT_EQ(KeyNames(keys), KeyNames(c.Expected)) << c.Name;
        EXPECT_EQ(keys, c.Expected) << c.Name;  // the names could hide a stray character
    }
}

TEST(KeyDecoderTest, CursorAndEditingKeysInEveryForm)
{
    // Terminals differ in how they send the same key, so Home and End each appear with a letter
    // after CSI, with a letter after SS3, and with two different numbers before a tilde. The paste
    // marks are keys of their own, and the text between them stays ordinary characters.
    expectDecoded({
        {"Up, CSI", "\x1b[A", {Key(KC_Up)}},
        {"Down, CSI", "\x1b[B", {Key(KC_Down)}},
        {"Right, CSI", "\x1b[C", {Key(KC_Right)}},
        {"Left, CSI", "\x1b[D", {Key(KC_Left)}},
        {"Up, SS3", "\x1bOA", {Key(KC_Up)}},
        {"Down, SS3", "\x1bOB", {Key(KC_Down)}},
        {"Right, SS3", "\x1bOC", {Key(KC_Right)}},
        {"Left, SS3", "\x1bOD", {Key(KC_Left)}},
        {"Home, xterm", "\x1b[H", {Key(KC_Home)}},
        {"Home, xterm application mode", "\x1bOH", {Key(KC_Home)}},
        {"Home, Linux console and tmux", "\x1b[1~", {Key(KC_Home)}},
        {"Home, rxvt", "\x1b[7~", {Key(KC_Home)}},
        {"End, xterm", "\x1b[F", {Key(KC_End)}},
        {"End, xterm application mode", "\x1bOF", {Key(KC_End)}},
        {"End, Linux console and tmux", "\x1b[4~", {Key(KC_End)}},
        {"End, rxvt", "\x1b[8~", {Key(KC_End)}},
        {"Insert", "\x1b[2~", {Key(KC_Insert)}},
        {"Delete", "\x1b[3~", {Key(KC_Delete)}},
        {"Page Up", "\x1b[5~", {Key(KC_PageUp)}},
        {"Page Down", "\x1b[6~", {Key(KC_PageDown)}},
        {"Shift-Tab", "\x1b[Z", {Key(KC_Tab, KM_Shift)}},
        {"bracketed paste around text", "\x1b[200~hi\x1b[201~",
            {Key(KC_PasteStart), Char(L'h'), Char(L'i'), Key(KC_PasteEnd)}},
    });
}

TEST(KeyDecoderTest, ModifierParameters)
{
    // The modifier parameter is 1 plus a sum of Shift 1, Alt 2, Control 4 and Meta 8. So 5 is
    // Control, 4 is Alt with Shift, and 16 is all four; 17 would need a fifth bit and makes the
    // key unknown. An empty first parameter counts as 1. A modifier standing alone is accepted
    // after SS3 but not after CSI, which is why the same "5C" gives Ctrl-Right in one row and an
    // unknown key in another.
    expectDecoded({
        {"Ctrl-Right", "\x1b[1;5C", {Key(KC_Right, KM_Control)}},
        {"Shift-Up", "\x1b[1;2A", {Key(KC_Up, KM_Shift)}},
        {"Alt-Shift-End", "\x1b[1;4F", {Key(KC_End, KM_Alt | KM_Shift)}},
        {"Ctrl-Page Up", "\x1b[5;5~", {Key(KC_PageUp, KM_Control)}},
        {"Alt-Delete", "\x1b[3;3~", {Key(KC_Delete, KM_Alt)}},
        {"Meta with all", "\x1b[1;16D", {Key(KC_Left, KM_Shift | KM_Alt | KM_Control | KM_Meta)}},
        {"an empty first parameter", "\x1b[;5C", {Key(KC_Right, KM_Control)}},
        {"modifier 1 is none", "\x1b[1;1A", {Key(KC_Up)}},
        {"old xterm SS3 with the modifier alone", "\x1bO5C", {Key(KC_Right, KM_Control)}},
        {"SS3 with 1 ; modifier", "\x1bO1;2B", {Key(KC_Down, KM_Shift)}},
        {"a modifier beyond the four bits", "\x1b[1;17C", {Key(KC_Unknown)}},
        {"a first parameter other than 1 before a letter", "\x1b[2;5C", {Key(KC_Unknown)}},
        {"CSI with the modifier alone is no xterm form", "\x1b[5C", {Key(KC_Unknown)}},
        {"three parameters", "\x1b[3;5;1~", {Key(KC_Unknown)}},
    });
}

TEST(KeyDecoderTest, UnknownSequencesAreReadWholeAndTheNextKeyStaysWhole)
{
    // The number is far too large for any integer type, so the decoder must read past its digits
    // without overflowing and still find the closing tilde.
    const std::string longNumber = "\x1b[" + std::string(500, '7') + "~";
    // An unknown sequence must still be read to its end, or its tail would be typed into a field
    // as text. The end is not the same everywhere: "[[" on the Linux console takes one more
    // letter, the space in "[1 q" is followed by a final byte, while rxvt's "$" closes the
    // sequence itself and leaves the x alone.
    expectDecoded({
        {"F1, SS3", "\x1bOPx", {Key(KC_Unknown), Char(L'x')}},
        {"F5", "\x1b[15~x", {Key(KC_Unknown), Char(L'x')}},
        {"Ctrl-F5", "\x1b[15;5~x", {Key(KC_Unknown), Char(L'x')}},
        {"F1 on the Linux console", "\x1b[[Ax", {Key(KC_Unknown), Char(L'x')}},
        {"a private reply", "\x1b[?1;2cx", {Key(KC_Unknown), Char(L'x')}},
        {"an intermediate byte", "\x1b[1 qx", {Key(KC_Unknown), Char(L'x')}},
        {"rxvt's Shift-Insert", "\x1b[2$x", {Key(KC_Unknown), Char(L'x')}},
        {"rxvt's Ctrl-Delete", "\x1b[3^x", {Key(KC_Unknown), Char(L'x')}},
        {"a number of 500 digits", longNumber + "x", {Key(KC_Unknown), Char(L'x')}},
        {"too many parameters", "\x1b[1;1;1;1;1;1Ax", {Key(KC_Unknown), Char(L'x')}},
        {"sub-parameters", "\x1b[1:5Ax", {Key(KC_Unknown), Char(L'x')}},
        {"two keys in a row", "\x1b[A\x1b[B", {Key(KC_Up), Key(KC_Down)}},
    });
}

// What the terminal sends unasked never reaches a field as text: each report
// or reply is one event, and the key after it stays whole.
TEST(KeyDecoderTest, MouseReportsAndReplyStringsAreReadWhole)
{
    // The title is long enough to show that a reply's length does not make it spill out as
    // characters.
    const std::string longTitle = "\x1b]l" + std::string(5000, 't') + "\x1b\\";
    // An X10 report is CSI M and three bytes of whatever value, so ESC [ A inside one is data and
    // not Up. Cells are sent with 33 added: 0xff is column 222 and 0xc3 is row 162, in the order
    // column, row, while Mouse takes the row first. A string ends at BEL, ST, CAN or SUB; if
    // another key's ESC cuts it off, the row expects just that key. An introducer with nothing
    // behind it is an Alt key. The BEL literal is split because "b" would otherwise join the hex
    // escape.
    expectDecoded({
        {"X10 press", "\x1b[M !!x", {Mouse(MA_Press, 0, 0, 0), Char(L'x')}},
        {"X10 with bytes that look like keys", "\x1b[M\x1b[Ax", {Key(KC_MouseReport), Char(L'x')}},
        {"X10 release at a far column", "\x1b[M#\xff\xc3x", {Mouse(MA_Release, -1, 162, 222), Char(L'x')}},
        {"SGR press", "\x1b[<0;10;20Mx", {Mouse(MA_Press, 0, 19, 9), Char(L'x')}},
        {"SGR release", "\x1b[<0;10;20mx", {Mouse(MA_Release, 0, 19, 9), Char(L'x')}},
        {"SGR wheel", "\x1b[<65;300;40M", {Mouse(MA_WheelDown, -1, 39, 299)}},
        {"urxvt", "\x1b[32;10;20Mx", {Mouse(MA_Press, 0, 19, 9), Char(L'x')}},
        {"OSC 11 reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07" "b", {Key(KC_TerminalReply), Char(L'b')}},
        {"OSC 11 reply ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\b", {Key(KC_TerminalReply), Char(L'b')}},
        {"DCS reply (DECRQSS)", "\x1bP1$r0m\x1b\\x", {Key(KC_TerminalReply), Char(L'x')}},
        {"DCS of XTGETTCAP", "\x1bP1+r544e=787465726d\x1b\\", {Key(KC_TerminalReply)}},
        {"APC", "\x1b_Gi=1;OK\x1b\\x", {Key(KC_TerminalReply), Char(L'x')}},
        {"PM and SOS", "\x1b^p\x1b\\\x1bXs\x1b\\", {Key(KC_TerminalReply), Key(KC_TerminalReply)}},
        {"a reply with UTF-8 and controls in it", "\x1b]l\xc3\xa9\r\n\x1b\\x",
            {Key(KC_TerminalReply), Char(L'x')}},
        {"a title of 5000 bytes", longTitle + "x", {Key(KC_TerminalReply), Char(L'x')}},
        {"a string cut off by CAN", "\x1b]11;rgb\x18x", {Key(KC_TerminalReply), Char(L'x')}},
        {"a string cut off by SUB", "\x1bPq\x1ax", {Key(KC_TerminalReply), Char(L'x')}},
        {"a string ended by a key's ESC", "\x1b]11;rgb\x1b[A", {Key(KC_Up)}},
        {"a string cut off by the pause", "\x1b]11;rgb", {Key(KC_TerminalReply)}},
        {"a string's ESC cut off by the pause", "\x1b]11;rgb\x1b", {Key(KC_TerminalReply)}},
        {"Alt-] alone", "\x1b]", {Char(L']', KM_Alt)}},
        {"Alt-P alone", "\x1bP", {Char(L'P', KM_Alt)}},
        {"Alt-_ and Alt-^ alone", "\x1b_", {Char(L'_', KM_Alt)}},
        {"Alt-M is no mouse report", "\x1bM", {Char(L'M', KM_Alt)}},
        {"CSI M cut off by the pause", "\x1b[M !", {Key(KC_MouseReport)}},
    });
}

// Each report says what happened where, in cells counted from 0; one that
// names no cell or no known button is a report to pass over (MA_None).
TEST(KeyDecoderTest, MouseReportsAreDecoded)
{
    // In the button number the low two bits name the button, 4 is Shift, 8 Meta (given as KM_Alt),
    // 16 Control, 32 motion and 64 the wheel. So 20 is a left press with Shift and Control, and 32
    // a left drag. SGR counts cells from 1, column first: "<1;5;6m" is row 5, column 4. X10 and
    // urxvt add 32 to the button, so "@" (64) is 32, a drag, and urxvt's 35 is 3, a release that
    // names no button and gives -1. A urxvt button below 32 is therefore refused.
    expectDecoded({
        {"SGR right press", "\x1b[<2;1;1M", {Mouse(MA_Press, 2, 0, 0)}},
        {"SGR middle release", "\x1b[<1;5;6m", {Mouse(MA_Release, 1, 5, 4)}},
        {"SGR drag with the left button", "\x1b[<32;7;3M", {Mouse(MA_Drag, 0, 2, 6)}},
        {"SGR wheel up", "\x1b[<64;2;3M", {Mouse(MA_WheelUp, -1, 2, 1)}},
        {"SGR Shift and Control", "\x1b[<20;2;3M", {Mouse(MA_Press, 0, 2, 1, KM_Shift | KM_Control)}},
        {"SGR Meta", "\x1b[<8;2;3M", {Mouse(MA_Press, 0, 2, 1, KM_Alt)}},
        {"SGR sideways wheel", "\x1b[<66;2;3M", {Key(KC_MouseReport)}},
        {"SGR release of no button", "\x1b[<3;2;3m", {Key(KC_MouseReport)}},
        {"SGR motion without a button", "\x1b[<35;2;3M", {Key(KC_MouseReport)}},
        {"SGR column 0", "\x1b[<0;0;3M", {Key(KC_MouseReport)}},
        {"SGR two numbers", "\x1b[<0;3M", {Key(KC_MouseReport)}},
        {"SGR four numbers", "\x1b[<0;1;2;3M", {Key(KC_MouseReport)}},
        {"SGR a number too large", "\x1b[<0;99999;3M", {Key(KC_MouseReport)}},
        {"SGR a second marker", "\x1b[<0;<1;3M", {Key(KC_MouseReport)}},
        {"SGR a large screen", "\x1b[<0;65535;65535M", {Mouse(MA_Press, 0, 65534, 65534)}},
        {"X10 drag", "\x1b[M@%&", {Mouse(MA_Drag, 0, 5, 4)}},
        {"X10 wheel down", "\x1b[Ma!!", {Mouse(MA_WheelDown, -1, 0, 0)}},
        {"X10 a byte below 32", "\x1b[M\x01!!", {Key(KC_MouseReport)}},
        {"urxvt release", "\x1b[35;4;4M", {Mouse(MA_Release, -1, 3, 3)}},
        {"urxvt a button below 32", "\x1b[3;4;4M", {Key(KC_MouseReport)}},
        {"two clicks in a row", "\x1b[<0;1;1M\x1b[<0;1;1m", {Mouse(MA_Press, 0, 0, 0), Mouse(MA_Release, 0, 0, 0)}},
    });
}

TEST(KeyDecoderTest, TypedLettersAreLetters)
{
    // These bytes also end or fill escape sequences; without an ESC before them they must stay
    // plain text.
    expectDecoded({
        {"A, B, F, H and O", "ABFHO", {Char(L'A'), Char(L'B'), Char(L'F'), Char(L'H'), Char(L'O')}},
        {"digits and tilde", "15~", {Char(L'1'), Char(L'5'), Char(L'~')}},
        {"space and [", " [", {Char(L' '), Char(L'[')}},
    });
}

TEST(KeyDecoderTest, SingleBytes)
{
    // A control byte is named by the character 0x40 above it: 0x0b is Ctrl-K and 0x1f is Ctrl-_.
    // The bytes for Tab, Enter and Backspace are taken by those keys first, so Ctrl-I, for
    // example, cannot be told from Tab.
    expectDecoded({
        {"Enter as a line feed", "\n", {Key(KC_Enter)}},
        {"Enter as a carriage return", "\r", {Key(KC_Enter)}},
        {"Tab", "\t", {Key(KC_Tab)}},
        {"Backspace as DEL", "\x7f", {Key(KC_Backspace)}},
        {"Backspace as BS", "\x08", {Key(KC_Backspace)}},
        {"Ctrl-A", "\x01", {Ctrl('A')}},
        {"Ctrl-E, K, U, W", "\x05\x0b\x15\x17", {Ctrl('E'), Ctrl('K'), Ctrl('U'), Ctrl('W')}},
        {"Ctrl-@ (NUL)", std::string(1, '\0'), {Ctrl('@')}},
        {"Ctrl-\\ and Ctrl-_", "\x1c\x1f", {Ctrl('\\'), Ctrl('_')}},
    });
}

TEST(KeyDecoderTest, Utf8CharactersWholeAndIllFormedPartsAsOneReplacementEach)
{
    // One replacement stands for each ill-formed part, not for each byte. 0xe9 0x95 is a good
    // beginning, so cutting it off gives one, and the ESC that cut it still starts Up. In 0xe0
    // 0x80 0xaf the second byte cannot follow the first, so all three fail separately. U+009B is
    // well-formed but a control, hence an unknown key. The four-byte row relies on a wchar_t wide
    // enough for 0x1F600, as on Linux.
    expectDecoded({
        {"two bytes", "\xc3\xa9", {Char(L'\u00e9')}},
        {"three bytes, wide", "\xe9\x95\xb7", {Char(L'\u9577')}},
        {"four bytes", "\xf0\x9f\x98\x80", {Char(static_cast<wchar_t>(0x1F600))}},
        {"a combining mark", "e\xcc\x81", {Char(L'e'), Char(L'\u0301')}},
        {"a lead byte alone at the end", "\xc3", {Char(L'\ufffd')}},
        {"a lead byte before a letter", "\xc3x", {Char(L'\ufffd'), Char(L'x')}},
        {"a truncated three-byte character before Up", "\xe9\x95\x1b[A", {Char(L'\ufffd'), Key(KC_Up)}},
        {"an overlong form", "\xe0\x80\xaf", {Char(L'\ufffd'), Char(L'\ufffd'), Char(L'\ufffd')}},
        {"a surrogate", "\xed\xa0\x80", {Char(L'\ufffd'), Char(L'\ufffd'), Char(L'\ufffd')}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80",
            {Char(L'\ufffd'), Char(L'\ufffd'), Char(L'\ufffd'), Char(L'\ufffd')}},
        {"a byte that starts nothing", "\xff\x80", {Char(L'\ufffd'), Char(L'\ufffd')}},
        {"a C1 control is no character", "\xc2\x9b" "x", {Key(KC_Unknown), Char(L'x')}},
    });
}

TEST(KeyDecoderTest, EscapeAloneAndWithAlt)
{
    // What an unfinished ESC becomes depends on how far it got. Alone it is Escape, with just "["
    // or "O" behind it an Alt key, and with parameters already read an unknown key. A control byte
    // or a new ESC that cuts it off is not lost: it gives its own key or starts the next one. For
    // Alt-Ctrl-A the expected modifiers are replaced by KM_Alt alone, so KM_Control must not be
    // set there.
    expectDecoded({
        {"a lone ESC at the pause", "\x1b", {Key(KC_Escape)}},
        {"ESC twice", "\x1b\x1b", {Key(KC_Escape), Key(KC_Escape)}},
        {"ESC then Up", "\x1b\x1b[A", {Key(KC_Escape), Key(KC_Up)}},
        {"Alt-x", "\x1bx", {Char(L'x', KM_Alt)}},
        {"Alt-Enter", "\x1b\r", {Key(KC_Enter, KM_Alt)}},
        {"Alt-Backspace", "\x1b\x7f", {Key(KC_Backspace, KM_Alt)}},
        {"Alt-Ctrl-A", "\x1b\x01", {[] { CKey key = Ctrl('A'); key.Modifiers = KM_Alt; return key; }()}},
        {"Alt with a two-byte character", "\x1b\xc3\xa9", {Char(L'\u00e9', KM_Alt)}},
        {"ESC [ and the pause: Alt-[", "\x1b[", {Char(L'[', KM_Alt)}},
        {"ESC O and the pause: Alt-O", "\x1bO", {Char(L'O', KM_Alt)}},
        {"a sequence cut off by the pause", "\x1b[1;5", {Key(KC_Unknown)}},
        {"the Linux console's prefix cut off", "\x1b[[", {Key(KC_Unknown)}},
        {"a sequence cut off by a line feed", "\x1b[1\n", {Key(KC_Unknown), Key(KC_Enter)}},
        {"ESC [ cut off by ESC", "\x1b[\x1b[A", {Char(L'[', KM_Alt), Key(KC_Up)}},
        {"ESC O cut off by a control", "\x1bO\x01", {Char(L'O', KM_Alt), Ctrl('A')}},
    });
}

TEST(KeyDecoderTest, AByteIsGivenBackOnlyWhenAKeyWasPending)
{
    // One decoder is used throughout, so each step depends on the state the previous ones left.
    CKeyDecoder decoder;
    CKey key;
    EXPECT_FALSE(decoder.Pending());
    EXPECT_FALSE(decoder.Finish(key)) << "nothing to finish";
    EXPECT_EQ(decoder.Feed('\x1b', key), KD_NeedMore);
    EXPECT_TRUE(decoder.Pending());
    // The second ESC completes the first as Escape but is not taken in itself, so the caller has
    // to feed it again.
    EXPECT_EQ(decoder.Feed('\x1b', key), KD_KeyBeforeByte);
    EXPECT_EQ(key, Key(KC_Escape));
    EXPECT_FALSE(decoder.Pending()) << "the decoder is as new after a key";
    EXPECT_EQ(decoder.Feed('\x1b', key), KD_NeedMore) << "the byte given back starts the next key";
    EXPECT_EQ(decoder.Feed('[', key), KD_NeedMore);
    // Here the byte belongs to the key, so KD_KeyDone tells the caller to go on to the next byte.
    EXPECT_EQ(decoder.Feed('B', key), KD_KeyDone);
    EXPECT_EQ(key, Key(KC_Down));
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
