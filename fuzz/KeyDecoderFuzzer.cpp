// The key decoder, for any bytes:
//   - a byte is given back only when a key was pending, and the decoder is
//     as new after every key, so feeding the byte again always takes it;
//   - every key is well formed: a known code, a character only where the
//     code carries one (a printable scalar value for KC_Character), modifiers
//     within xterm's four bits;
//   - pauses between keys change nothing: a Finish wherever no key is pending
//     gives the same keys;
//   - text without controls decodes to the characters the framework's UTF-8
//     decoder gives, a C1 control as KC_Unknown;
//   - whatever a reply string holds, it is one KC_TerminalReply, and an X10
//     mouse report takes exactly three bytes, whatever they are: the keys
//     after either are the keys of the bytes after it alone;
//   - a mouse event names a cell (row and column from 0) exactly when it
//     names an action, and only a mouse report carries one; an SGR report
//     built from the input's numbers decodes as a model of xterm's bits says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "KeyDecoder.h"
#include "Utf8.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

std::string describe(const CKey& key)
{
    return "code " + std::to_string(key.Code) + " character " + std::to_string(static_cast<long>(key.Character))
        + " modifiers " + std::to_string(key.Modifiers);
}

void checkKey(const CKey& key, const std::string& input)
{
    FUZZ_CHECK(key.Code >= KC_Character && key.Code <= KC_TerminalReply, describe(key) + " from " + printable(input));
    FUZZ_CHECK((key.Modifiers & ~0xFu) == 0, describe(key) + " from " + printable(input));
    const std::uint32_t value = static_cast<std::uint32_t>(key.Character);
    switch (key.Code) {
    case KC_Character:
        FUZZ_CHECK(value >= 0x20 && value != 0x7F && !(value >= 0x80 && value < 0xA0) && value <= 0x10FFFF
                && !(value >= 0xD800 && value <= 0xDFFF),
            describe(key) + " from " + printable(input));
        break;
    case KC_Control:
        // The C0 controls that are no key of their own, as the byte + 0x40.
        FUZZ_CHECK(value >= 0x40 && value <= 0x5F && value != 0x48 && value != 0x49 && value != 0x4A
                && value != 0x4D && value != 0x5B,
            describe(key) + " from " + printable(input));
        break;
    default:
        FUZZ_CHECK(value == 0, describe(key) + " from " + printable(input));
        break;
    }
    const CMouseEvent& mouse = key.Mouse;
    FUZZ_CHECK(key.Code == KC_MouseReport || mouse == CMouseEvent(), describe(key) + " from " + printable(input));
    FUZZ_CHECK((mouse.Action == MA_None) == (mouse.Row < 0) && (mouse.Row < 0) == (mouse.Column < 0)
            && mouse.Button >= -1 && mouse.Button <= 2 && mouse.Action >= MA_None && mouse.Action <= MA_WheelDown,
        describe(key) + " from " + printable(input));
}

std::vector<CKey> decode(const std::string& input, bool pauses);

// What an SGR report of button bits `b` at the 1-based (x, y) says, by xterm's table.
CMouseEvent sgrModel(std::uint32_t b, std::uint32_t x, std::uint32_t y, bool release)
{
    CMouseEvent event;
    if (x < 1 || y < 1 || b >= 128) {
        return event;
    }
    const int low = static_cast<int>(b % 4);
    const bool motion = (b / 32) % 2 == 1;
    if (b >= 64) {
        if (low > 1 || motion) {
            return event;
        }
        event.Action = low == 0 ? MA_WheelUp : MA_WheelDown;
    } else if (motion) {
        if (low == 3) {
            return event;
        }
        event.Action = MA_Drag;
        event.Button = low;
    } else if (low == 3) {
        return event;
    } else if (release) {
        event.Action = MA_Release;
        event.Button = low;
    } else {
        event.Action = MA_Press;
        event.Button = low;
    }
    event.Row = static_cast<int>(y) - 1;
    event.Column = static_cast<int>(x) - 1;
    return event;
}

void checkSgrReport(const std::string& input)
{
    if (input.size() < 7) {
        return;
    }
    const auto number = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(input[at])) << 8
                   | static_cast<unsigned char>(input[at + 1])) % 70000;
    };
    const std::uint32_t b = number(0) % 300;
    const std::uint32_t x = number(2);
    const std::uint32_t y = number(4);
    const bool release = (input[6] & 1) != 0;
    const std::string report = "\x1b[<" + std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y)
        + (release ? "m" : "M");
    const std::vector<CKey> keys = decode(report, false);
    FUZZ_CHECK(keys.size() == 1 && keys[0].Code == KC_MouseReport, "not one report: " + printable(report));
    const bool inRange = b <= 65535 && x <= 65535 && y <= 65535;
    const CMouseEvent expected = inRange ? sgrModel(b, x, y, release) : CMouseEvent();
    FUZZ_CHECK(keys[0].Mouse == expected, "decoded otherwise: " + printable(report));
    const unsigned modifiers = expected.Action == MA_None ? keys[0].Modifiers
        : ((b & 4) != 0 ? KM_Shift : 0u) | ((b & 8) != 0 ? KM_Alt : 0u) | ((b & 16) != 0 ? KM_Control : 0u);
    FUZZ_CHECK(keys[0].Modifiers == modifiers, "modifiers of " + printable(report));
}

// Decodes `input` as the reader does; with `pauses`, finishes the decoder
// wherever no key is pending, as a reader whose escape wait passes between keys.
std::vector<CKey> decode(const std::string& input, bool pauses)
{
    std::vector<CKey> keys;
    CKeyDecoder decoder;
    CKey key;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const bool wasPending = decoder.Pending();
        const TKeyDecodeStep step = decoder.Feed(static_cast<unsigned char>(input[i]), key);
        if (step == KD_KeyBeforeByte) {
            FUZZ_CHECK(wasPending, "a byte given back with no key pending, at " + std::to_string(i) + " of "
                + printable(input));
            FUZZ_CHECK(!decoder.Pending(), "pending after a key, at " + std::to_string(i) + " of " + printable(input));
            keys.push_back(key);
            const TKeyDecodeStep again = decoder.Feed(static_cast<unsigned char>(input[i]), key);
            FUZZ_CHECK(again != KD_KeyBeforeByte, "a byte given back twice in " + printable(input));
            if (again == KD_KeyDone) {
                keys.push_back(key);
            }
        } else if (step == KD_KeyDone) {
            FUZZ_CHECK(!decoder.Pending(), "pending after a key in " + printable(input));
            keys.push_back(key);
        }
        if (pauses && !decoder.Pending()) {
            FUZZ_CHECK(!decoder.Finish(key), "Finish gave a key with nothing pending in " + printable(input));
        }
    }
    if (decoder.Finish(key)) {
        keys.push_back(key);
    }
    FUZZ_CHECK(!decoder.Pending(), "pending after Finish in " + printable(input));
    return keys;
}

bool isControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

void checkTextAgainstTheFrameworksDecoder(const std::string& input, const std::vector<CKey>& keys)
{
    for (unsigned char byte : input) {
        if (isControlByte(byte)) {
            return;
        }
    }
    std::vector<wchar_t> characters(Kestrum::Utf8::DecodedLength(input.data(), input.size()));
    Kestrum::Utf8::Decode(input.data(), input.size(), characters.data());
    FUZZ_CHECK(keys.size() == characters.size(), std::to_string(keys.size()) + " keys for "
        + std::to_string(characters.size()) + " characters in " + printable(input));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint32_t value = static_cast<std::uint32_t>(characters[i]);
        const bool c1 = value >= 0x80 && value < 0xA0;
        const bool same = c1 ? keys[i].Code == KC_Unknown
                             : keys[i].Code == KC_Character && keys[i].Character == characters[i];
        FUZZ_CHECK(same && keys[i].Modifiers == KM_None, "key " + std::to_string(i) + " " + describe(keys[i])
            + " for U+" + std::to_string(value) + " in " + printable(input));
    }
}

bool sameKeys(const std::vector<CKey>& a, const std::vector<CKey>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// `wrapped` decodes to `event` and then to the keys of `after` alone.
void checkReadWhole(const std::string& wrapped, TKeyCode event, const std::string& after)
{
    const std::vector<CKey> keys = decode(wrapped, false);
    std::vector<CKey> expected;
    CKey whole;
    whole.Code = event;
    if (!keys.empty() && keys[0].Code == event) {
        whole = keys[0];  // what a mouse report says is checked elsewhere
    }
    expected.push_back(whole);
    const std::vector<CKey> rest = decode(after, false);
    expected.insert(expected.end(), rest.begin(), rest.end());
    FUZZ_CHECK(sameKeys(keys, expected), "not read whole: " + printable(wrapped));
}

void checkRepliesAndReportsAreReadWhole(const std::string& input)
{
    // The body of a string: anything but what ends one (ESC, BEL, CAN, SUB).
    std::string body;
    for (const char byte : input) {
        if (byte != '\x1b' && byte != '\x07' && byte != '\x18' && byte != '\x1a') {
            body += byte;
        }
    }
    checkReadWhole("\x1b]" + body + "\x07" + input, KC_TerminalReply, input);
    checkReadWhole("\x1bP" + body + "\x1b\\" + input, KC_TerminalReply, input);
    if (input.size() >= 3) {
        checkReadWhole("\x1b[M" + input, KC_MouseReport, input.substr(3));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<CKey> keys = decode(input, false);
    for (const CKey& key : keys) {
        checkKey(key, input);
    }
    const std::vector<CKey> paused = decode(input, true);
    bool same = paused.size() == keys.size();
    for (std::size_t i = 0; same && i < keys.size(); ++i) {
        same = paused[i] == keys[i];
    }
    FUZZ_CHECK(same, "pauses between keys changed the keys of " + printable(input));
    checkTextAgainstTheFrameworksDecoder(input, keys);
    checkRepliesAndReportsAreReadWhole(input);
    checkSgrReport(input);
    return 0;
}
