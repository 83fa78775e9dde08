// The viewer: splitString, cutLineScrolling (in terminal columns) and
// getCorrectedFirstLine agree with direct models for any text, width and numbers; for any key stream the
// first line, once corrected, stays within the text, each key moves it as the
// key table says, and ShowScrolledText ends.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Torvane/DisplayWidth.h"
#include "Viewer.h"
#include "FuzzCheck.h"
#include "StdinFromBytes.h"
#include "StdoutCapture.h"
#include "WideTextInput.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

// Copies by length, not up to a terminator, so a NUL inside the text still takes part in the
// comparisons.
std::wstring wide(const CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

// The model treats a separator as the end of a piece, so a trailing one adds no empty piece: with
// a line feed as separator, "a", two line feeds, "b" and a line feed give "a", "" and "b", and an
// empty text gives no pieces.
void checkSplit(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> expected;
    for (std::size_t position = 0; position < text.size();) {
        // With no separator left, find returns npos; min turns that into the text's end, and the
        // next position, one past it, ends the loop.
        const std::size_t end = std::min(text.find(separator, position), text.size());
        expected.push_back(text.substr(position, end - position));
        position = end + 1;
    }
    CArray<CUnicodeString> pieces;
    // The array starts with an element, so a split that appended to old contents instead of
    // replacing them would fail the count.
    pieces.Add(CUnicodeString(L"left over"));
    splitString(CUnicodeString(text.data(), static_cast<int>(text.size())), separator, pieces);
    bool same = pieces.Size() == static_cast<int>(expected.size());
    // A differing count leaves same false and skips the loop, so expected is not indexed past its
    // end.
    for (int i = 0; same && i < pieces.Size(); ++i) {
        same = wide(pieces[i]) == expected[static_cast<std::size_t>(i)];
    }
    FUZZ_CHECK(same, "splitString of " + printableWide(text.data(), text.size()) + " gave "
        + std::to_string(pieces.Size()) + " pieces, expected " + std::to_string(expected.size()));
}

long long columnsOf(const std::wstring& text)
{
    long long columns = 0;
    for (wchar_t character : text) {
        columns += CharacterWidth(character);
    }
    return columns;
}

// The line without carriage returns, in columns: a wider one keeps its longest
// prefix of at most width - 3 columns (none below a width of 4) and "..." cut
// to the width; spaces fill the rest.
void checkCut(const std::wstring& line, int width)
{
    std::wstring expected;
    for (wchar_t character : line) {
        if (character != L'\r') {
            expected += character;
        }
    }
    if (width <= 0) {
        expected.clear();
    } else if (columnsOf(expected) > width) {
        std::size_t kept = 0;
        long long keptColumns = 0;
        // At width 10, twelve one-column letters keep seven before the dots. At width 6, a
        // two-column character after "ab" would make 4 columns against a limit of 3, so only "ab"
        // stays and one space is padded after the dots. At width 2 nothing is kept and the result
        // is "..".
        while (width >= 4 && kept < expected.size()
            && keptColumns + CharacterWidth(expected[kept]) <= width - 3) {
            keptColumns += CharacterWidth(expected[kept++]);
        }
        expected = expected.substr(0, kept) + std::wstring(static_cast<std::size_t>(std::min(width, 3)), L'.');
    }
    if (width > 0) {
        // The difference must not be negative, as the cast would make it huge. A line that was not
        // cut has at most width columns, and a cut one has at most width - 3 plus three dots, or
        // just width dots below 4.
        expected.append(static_cast<std::size_t>(width - columnsOf(expected)), L' ');
    }
    const std::wstring fitted = wide(cutLineScrolling(CUnicodeString(line.data(), static_cast<int>(line.size())), width));
    FUZZ_CHECK(fitted == expected, "cutLineScrolling of " + printableWide(line.data(), line.size()) + " to width "
        + std::to_string(width) + " gave " + printableWide(fitted.data(), fitted.size()));
}

long long modelCorrected(long long firstLine, long long pageHeight, long long lineCount)
{
    const long long first = std::max(firstLine, 0LL);
    if (lineCount - first >= pageHeight) {
        return first;
    }
    return std::max(lineCount - pageHeight, 0LL);
}

// At 0 or more, and no further than the last full page; 0 for a text shorter than a page.
bool withinText(long long firstLine, long long pageHeight, long long lineCount)
{
    return firstLine >= 0 && (lineCount < pageHeight ? firstLine == 0 : firstLine <= lineCount - pageHeight);
}

// Compares with the model, then tests the range separately, so a mistake in the model's formula
// does not hide a position outside the text.
void checkCorrection(int firstLine, int pageHeight, int lineCount)
{
    const int corrected = getCorrectedFirstLine(firstLine, pageHeight, lineCount);
    FUZZ_CHECK(corrected == modelCorrected(firstLine, pageHeight, lineCount),
        "getCorrectedFirstLine(" + std::to_string(firstLine) + ", " + std::to_string(pageHeight) + ", "
            + std::to_string(lineCount) + ") gave " + std::to_string(corrected));
    FUZZ_CHECK(withinText(corrected, pageHeight, lineCount), "the corrected first line is outside the text");
}

long long clamp(long long value)
{
    return std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX);
}

// The first line after the keys up to the next one of the table; false after "q" or the end.
bool modelKey(std::string::const_iterator& key, std::string::const_iterator end, long long& firstLine,
    long long pageHeight, long long lineCount)
{
    // Bytes without a case are skipped, so in ESC [ A only the A counts, and the ~ that ends ESC [
    // 5 ~ is passed over by the next call. The iterator is the caller's and is left just after the
    // key used.
    for (; key != end; ++key) {
        switch (*key) {
        case 'A': firstLine = clamp(firstLine - 1); ++key; return true;
        case 'B': firstLine = clamp(firstLine + 1); ++key; return true;
        case '1':
        case 'H': firstLine = 0; ++key; return true;
        case '4':
        // This lies past the last full page until the next correction: 100 lines with a page of 20
        // go from 100 back to 80.
        case 'F': firstLine = lineCount; ++key; return true;
        // A page step keeps one line in view, so a page of 20 moves by 19. At a page height of 0
        // or less the step is negative and the direction reverses.
        case '5': firstLine = clamp(firstLine - (pageHeight - 1)); ++key; return true;
        case '6':
        case ' ': firstLine = clamp(firstLine + (pageHeight - 1)); ++key; return true;
        case 'q': ++key; return false;
        default: break;
        }
    }
    return false;
}

// Runs the viewer's key handling and the model in lockstep over the same bytes. Both positions are
// corrected before they are compared, since a key may leave them outside the text; the position
// left by the ending key is not compared.
void checkKeys(std::string keys, int pageHeight, int lineCount)
{
    long long expected = 0;
    std::string::const_iterator next = keys.cbegin();
    int firstLine = 0;
    captureStdout([&] {
        CStdinFromBytes input(keys);
        for (;;) {
            firstLine = getCorrectedFirstLine(firstLine, pageHeight, lineCount);
            expected = modelCorrected(expected, pageHeight, lineCount);
            FUZZ_CHECK(firstLine == expected, "the first line differs from the model's");
            FUZZ_CHECK(withinText(firstLine, pageHeight, lineCount), "the corrected first line is outside the text");
            const bool goesOn = getAndProcessPressedKey(firstLine, pageHeight, lineCount);
            const bool modelGoesOn = modelKey(next, keys.cend(), expected, pageHeight, lineCount);
            FUZZ_CHECK(goesOn == modelGoesOn, "the viewer ended at another key than the model");
            if (!goesOn) {
                break;
            }
        }
    });
}

} // namespace

// The first bytes choose the numbers; the rest is halved into text and keys, with at most 64 key
// bytes used. Of 200 remaining bytes, 100 make the text and the next 64 are the keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CByteReader bytes(data, size);
    const int width = bytes.Int(-4, 120);
    const int pageHeight = bytes.Int(-4, 60);
    const int firstLine = static_cast<int>(static_cast<std::uint32_t>(bytes.Next() << 24 | bytes.Next() << 16
        | bytes.Next() << 8 | bytes.Next()));
    const int lineCount = bytes.Int(0, 300);
    const std::string keys = bytes.Rest();
    const std::size_t split = keys.size() / 2;
    const std::string textBytes = keys.substr(0, split);
    const std::vector<wchar_t> characters = wideTextFromBytes(reinterpret_cast<const std::uint8_t*>(textBytes.data()),
        textBytes.size());
    const std::wstring text(characters.begin(), characters.end());

    checkSplit(text, L'\n');
    checkSplit(text, L'a');
    checkCut(text, width);
    checkCorrection(firstLine, pageHeight, lineCount);
    // Repeats the check with line counts within 300 of INT_MAX, where adding a page height to a
    // line number in int could overflow.
    checkCorrection(firstLine, pageHeight, INT_MAX - lineCount);
    checkKeys(keys.substr(split, 64), pageHeight, lineCount);

    // Nothing is compared here: the run passes when ShowScrolledText returns, even if the keys run
    // out without a "q".
    std::string viewerKeys = keys.substr(split, 64);
    captureStdout([&] {
        CStdinFromBytes input(viewerKeys);
        ShowScrolledText(CUnicodeString(L"Caption"), CUnicodeString(text.data(), static_cast<int>(text.size())));
    });
    return 0;
}
