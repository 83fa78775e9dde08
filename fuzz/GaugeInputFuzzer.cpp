// The gauge's input, for any bytes:
//   - one line per line feed, and one more for bytes after the last;
//   - a line is a percentage (0 to 100), a text, or nothing, never two;
//   - a line that is a number by a direct model of the grammar gives its
//     whole part held to 0 to 100, a blank line nothing, any other line its
//     bytes as text;
//   - a line longer than the limit keeps a prefix of at most the limit that
//     decodes to a prefix of the whole line's characters: no character split;
//   - then the gauge lays the lines out on a console whose size comes from
//     the first two bytes, and its cells stay inside the console.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "GaugeInput.h"
#include "GaugeLayout.h"
#include "ScreenGrid.h"
#include "Kestrum/String.h"
#include "Utf8.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

std::wstring decoded(const std::string& bytes)
{
    std::vector<wchar_t> characters(Kestrum::Utf8::DecodedLength(bytes.data(), bytes.size()));
    Kestrum::Utf8::Decode(bytes.data(), bytes.size(), characters.data());
    return std::wstring(characters.begin(), characters.end());
}

bool blank(char byte)
{
    return byte == ' ' || byte == '\t';
}

bool digit(char byte)
{
    return byte >= '0' && byte <= '9';
}

// The percentage a line's bytes name, by the grammar: blanks, a sign, digits,
// a fraction, "%", blanks. -1 when they name none.
int modelPercent(const std::string& line)
{
    std::size_t first = 0;
    std::size_t end = line.size();
    while (first < end && blank(line[first])) {
        ++first;
    }
    while (end > first && blank(line[end - 1])) {
        --end;
    }
    std::string number = line.substr(first, end - first);
    if (!number.empty() && number.back() == '%') {
        number.pop_back();
    }
    bool negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.erase(0, 1);
    }
    const std::size_t point = number.find('.');
    const std::string whole = number.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    if (whole.empty()) {
        return -1;
    }
    for (char byte : whole + fraction) {
        if (!digit(byte)) {
            return -1;
        }
    }
    if (negative) {
        return 0;
    }
    const std::size_t significant = whole.find_first_not_of('0');
    if (significant == std::string::npos) {
        return 0;
    }
    return whole.size() - significant > 3 ? 100 : std::min(100, std::stoi(whole.substr(significant)));
}

void checkLine(const CGaugeLine& line, const std::string& bytes, const std::string& input)
{
    FUZZ_CHECK(!(line.HasPercent && line.HasText), "a percentage and a text from " + printable(bytes));
    std::string kept = bytes.substr(0, utf8PrefixWithin(bytes.data(), bytes.size(), GaugeLineLimit));
    FUZZ_CHECK(kept.size() <= GaugeLineLimit, "a line past the limit in " + printable(input));
    const std::wstring keptCharacters = decoded(kept);
    FUZZ_CHECK(decoded(bytes).compare(0, keptCharacters.size(), keptCharacters) == 0,
        "the cut splits a character of " + printable(bytes));
    if (!kept.empty() && kept.back() == '\r') {
        kept.pop_back();
    }
    const int percent = modelPercent(kept);
    if (kept.find_first_not_of(" \t") == std::string::npos) {
        FUZZ_CHECK(!line.HasPercent && !line.HasText, "a blank line says something: " + printable(bytes));
    } else if (percent >= 0) {
        FUZZ_CHECK(line.HasPercent && line.Percent == percent, "percentage " + std::to_string(line.Percent)
            + " for " + printable(kept) + ", model " + std::to_string(percent));
    } else {
        const std::wstring text(line.Text.Ptr(), static_cast<std::size_t>(line.Text.Length()));
        FUZZ_CHECK(line.HasText && text == decoded(kept), "text of " + printable(kept));
    }
}

void checkLayout(const std::vector<CGaugeLine>& lines, const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return;
    }
    const Kestrum::CPoint console(data[0] % 100, data[1] % 30);
    Kestrum::CUnicodeString text(L"start");
    int percent = 0;
    for (const CGaugeLine& line : lines) {
        if (line.HasText) {
            text = line.Text;
        }
        if (line.HasPercent) {
            percent = line.Percent;
        }
    }
    if (!gaugeFits(console)) {
        return;
    }
    CScreenGrid cells(console.x, console.y);
    const int rows = layOutGauge(text, percent, cells);
    FUZZ_CHECK(rows > 0 && rows <= console.y, "rows outside the console");
    const CScreenCell blank = BlankCell(DefaultColorIndex, DefaultColorIndex);
    for (int row = 0; row < console.y; ++row) {
        const CScreenCell& last = cells.At(row, console.x - 1);
        FUZZ_CHECK(std::memcmp(&last, &blank, sizeof blank) == 0, "the last column written");
        FUZZ_CHECK(cells.At(row, 0).Width != 0, "a row starting with half a character");
        for (int column = 0; column < console.x; ++column) {
            const CScreenCell& cell = cells.At(row, column);
            FUZZ_CHECK(!cell.Unknown(), "a cell left unknown");
            FUZZ_CHECK(cell.Width != 2 || (column + 1 < console.x && cells.At(row, column + 1).Width == 0),
                "a double-width character without its right half");
            FUZZ_CHECK(row < rows || std::memcmp(&cell, &blank, sizeof blank) == 0, "a cell below the gauge written");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> expectedLines;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            expectedLines.push_back(input.substr(start));
            break;
        }
        expectedLines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::vector<CGaugeLine> lines;
    CGaugeLineSplitter splitter;
    CGaugeLine line;
    for (char byte : input) {
        if (splitter.Feed(static_cast<unsigned char>(byte), line)) {
            lines.push_back(line);
        }
    }
    if (splitter.Finish(line)) {
        lines.push_back(line);
    }
    FUZZ_CHECK(lines.size() == expectedLines.size(), std::to_string(lines.size()) + " lines, expected "
        + std::to_string(expectedLines.size()) + " in " + printable(input));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        checkLine(lines[i], expectedLines[i], input);
    }
    checkLayout(lines, data, size);
    return 0;
}
