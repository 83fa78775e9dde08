// A gauge's input: lines, and what each of them says.

#include "GaugeInput.h"

#include <climits>
#include <cstring>

namespace Torvane {
namespace ConsoleTools {
namespace {

// Turns a gauge's input bytes into lines and decides whether each is blank, a percentage or text.
// The splitter gathers bytes up to a line feed, keeping a bounded number of them, and hands the
// line to ParseGaugeLine; Finish does the same for a last line without a line feed. Both forms of
// Feed share one buffer, so a line may begin in one call and end in another.
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// A percentage when the bytes are one number (see ParseGaugeLine), else -1.
int percentOf(const char* bytes, std::size_t count)
{
    std::size_t at = 0;
    while (at < count && isBlank(bytes[at])) {
        ++at;
    }
    bool negative = false;
    if (at < count && (bytes[at] == '+' || bytes[at] == '-')) {
        negative = bytes[at] == '-';
        ++at;
    }
    if (at == count || !isDigit(bytes[at])) {
        return -1;
    }
    int value = 0;
    for (; at < count && isDigit(bytes[at]); ++at) {
        // Stopping there also keeps a long run of digits from overflowing: "1000000" goes 1, 10,
        // 100, 1000 and then stays.
        value = value > 100 ? value : value * 10 + (bytes[at] - '0');  // past 100 it stays past 100
    }
    if (at < count && bytes[at] == '.') {
        // The fraction is skipped, not rounded: "42.9%" gives 42.
        for (++at; at < count && isDigit(bytes[at]); ++at) {
        }
    }
    if (at < count && bytes[at] == '%') {
        ++at;
    }
    while (at < count && isBlank(bytes[at])) {
        ++at;
    }
    // Anything left over makes the line text, as in "50 files".
    if (at != count) {
        return -1;
    }
    // A negative number counts as 0, which keeps -1 free to mean that this is no number.
    if (negative) {
        return 0;
    }
    return value > 100 ? 100 : value;
}

} // namespace

CGaugeLine ParseGaugeLine(const char* bytes, std::size_t count)
{
    CGaugeLine line;
    // Drops the first half of a CR LF line end, which would otherwise stop a number from being
    // recognized.
    if (count > 0 && bytes[count - 1] == CarriageReturn) {
        --count;
    }
    std::size_t blanks = 0;
    while (blanks < count && isBlank(bytes[blanks])) {
        ++blanks;
    }
    if (blanks == count) {
        return line;  // nothing to say
    }
    const int percent = percentOf(bytes, count);
    if (percent >= 0) {
        line.HasPercent = true;
        line.Percent = percent;
        return line;
    }
    line.HasText = true;
    const int length = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    line.Text = Kestrum::CString(bytes, length).CreateUnicodeString(Kestrum::CP_UTF8);
    return line;
}

// With a limit of 4 and "abc" followed by a two-byte character, the byte at 4 is a continuation
// byte, so the cut moves back to 3 and the character is dropped whole. That byte can be read
// because `count` is greater than `limit` here.
std::size_t utf8PrefixWithin(const char* bytes, std::size_t count, std::size_t limit)
{
    if (count <= limit) {
        return count;
    }
    // Back from the cut to the start of the character it falls in; a
    // character has at most three continuation bytes, and ill-formed ones
    // beyond that belong to no character.
    std::size_t end = limit;
    for (int step = 0; step < 3 && end > 0 && isContinuationByte(static_cast<unsigned char>(bytes[end])); ++step) {
        --end;
    }
    return isContinuationByte(static_cast<unsigned char>(bytes[end])) ? limit : end;
}

CGaugeLine CGaugeLineSplitter::takeLine()
{
    const std::size_t length = static_cast<std::size_t>(bytes.Length());
    const std::size_t kept = overLimit ? utf8PrefixWithin(bytes.Ptr(), length, GaugeLineLimit) : length;
    const CGaugeLine line = ParseGaugeLine(bytes.Ptr(), kept);
    // Emptied only after the parse, which reads these bytes in place; the next line then starts
    // afresh.
    bytes.Empty();
    overLimit = false;
    return line;
}

void CGaugeLineSplitter::keep(const char* data, std::size_t count)
{
    // One byte past the limit is kept, so that the cut can tell whether the
    // limit falls inside a character.
    const std::size_t kept = static_cast<std::size_t>(bytes.Length());
    // With a limit of 10 and 8 bytes kept there is room for 3, so the buffer stops at 11 however
    // long the line is.
    const std::size_t room = kept <= GaugeLineLimit ? GaugeLineLimit + 1 - kept : 0;
    const std::size_t adding = count < room ? count : room;
    if (adding > 0) {
        bytes.concatStr(data, static_cast<int>(adding));
    }
    overLimit = static_cast<std::size_t>(bytes.Length()) > GaugeLineLimit;
}

// Handles at most one line and returns the bytes consumed, line feed included, so the caller
// passes the rest again. `line` is set only when `ended` is true.
std::size_t CGaugeLineSplitter::Feed(const char* data, std::size_t count, CGaugeLine& line, bool& ended)
{
    const char* const lineFeed = static_cast<const char*>(std::memchr(data, LineFeed, count));
    const std::size_t lineBytes = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - data) : count;
    ended = lineFeed != nullptr;
    // A line that lies whole in `data` is parsed there, without a copy through the buffer.
    if (ended && bytes.IsEmpty()) {
        line = ParseGaugeLine(data, utf8PrefixWithin(data, lineBytes, GaugeLineLimit));
        return lineBytes + 1;
    }
    keep(data, lineBytes);
    if (!ended) {
        return count;
    }
    line = takeLine();
    return lineBytes + 1;
}

bool CGaugeLineSplitter::Feed(unsigned char byte, CGaugeLine& line)
{
    if (byte == static_cast<unsigned char>(LineFeed)) {
        line = takeLine();
        return true;
    }
    const char kept = static_cast<char>(byte);
    keep(&kept, 1);
    return false;
}

bool CGaugeLineSplitter::Finish(CGaugeLine& line)
{
    // Input that ended with a line feed leaves nothing here, so no extra empty line is reported.
    if (bytes.IsEmpty()) {
        return false;
    }
    line = takeLine();
    return true;
}

} // namespace ConsoleTools
} // namespace Torvane
