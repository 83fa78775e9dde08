// The menu: for any entries (none, several lines, long, comments only), any
// selection and any window size, the window computation ends, never starts
// after the selection and shows the selected entry; the single steps end for
// every start and agree with a plain search; any key stream keeps the
// selection on an active entry, and ShowMenu returns the key the model chose.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Menu.h"
#include "FuzzCheck.h"
#include "Kestrum/InternalError.h"
#include "Torvane/DisplayWidth.h"
#include "StdinFromBytes.h"
#include "StdoutCapture.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

void ignoreReport(const wchar_t*, int) {}

const wchar_t* const Keys[] = {L"1", L"2", L"a", L"key"};
// Double-width characters and a combining mark among them: rows are counted in columns.
const wchar_t TextCharacters[] = {L'a', L'b', L'\n', L'\r', L' ', L'\u00e9', L'\t', L'\u9577', L'\U0001F600', L'\u0301'};

CArray<CMenuItem> entriesFrom(CByteReader& bytes)
{
    CArray<CMenuItem> entries;
    const int count = bytes.Next() % 40;
    for (int i = 0; i < count; ++i) {
        const unsigned char flags = bytes.Next();
        CMenuItem entry;
        if (flags & 1) {
            entry.Key = CUnicodeString(Keys[(flags >> 1) % 4]);
        }
        const int length = (flags & 0x80) ? bytes.Next() * 2 : bytes.Next() % 8;  // now and then a long one
        std::wstring text;
        for (int c = 0; c < length; ++c) {
            text += TextCharacters[bytes.Next() % (sizeof(TextCharacters) / sizeof(TextCharacters[0]))];
        }
        entry.Text = CUnicodeString(text.c_str());
        entries.Add(entry);
    }
    return entries;
}

bool isActive(const CArray<CMenuItem>& entries, int index)
{
    return index >= 0 && index < entries.Size() && !entries[index].Key.IsEmpty();
}

int modelStep(const CArray<CMenuItem>& entries, int start, int direction)
{
    const int count = entries.Size();
    for (int step = 1; step < count; ++step) {
        const int i = ((start + direction * step) % count + count) % count;
        if (isActive(entries, i)) {
            return i;
        }
    }
    return start;
}

// Rows an entry takes: its text wrapped to `width` columns, one row per line.
// With c the columns since the last line feed: before a character of w > 0
// columns, a break when one is pending or c > 0 and c + w > width; c >= width
// after a character makes a break pending; a line feed writes a pending break
// first; a break pending at the end is written there.
long long modelRows(const CUnicodeString& text, int width)
{
    long long rows = 1;
    long long columns = 0;
    bool pending = false;
    for (int i = 0; i < text.Length(); ++i) {
        if (text[i] == L'\n') {
            rows += pending ? 2 : 1;
            columns = 0;
            pending = columns >= width;
            continue;
        }
        const int w = CharacterWidth(text[i]);
        if (w > 0 && (pending || (columns > 0 && columns + w > width))) {
            ++rows;
            columns = 0;
            pending = false;
        }
        columns += w;
        pending = pending || columns >= width;
    }
    return rows + (pending ? 1 : 0);
}

void checkSteps(CArray<CMenuItem>& entries)
{
    for (int start = 0; start < entries.Size(); ++start) {
        FUZZ_CHECK(findNextActiveIndex(entries, start) == modelStep(entries, start, 1), "next from " + std::to_string(start));
        FUZZ_CHECK(findPreviousActiveIndex(entries, start) == modelStep(entries, start, -1),
            "previous from " + std::to_string(start));
    }
}

void checkWindow(CArray<CMenuItem>& entries, int selection, int height, int width)
{
    const int first = recalculateFirstIndex(entries, 0, selection, height, width);
    const std::string where = "selection " + std::to_string(selection) + ", height " + std::to_string(height)
        + ", width " + std::to_string(width) + ", first " + std::to_string(first);
    FUZZ_CHECK(first >= 0 && first <= selection, "the window starts after the selection: " + where);
    if (width < 1 || height < 1) {
        return;
    }
    long long total = 0;
    long long before = 0;
    for (int i = 0; i < entries.Size(); ++i) {
        const long long rows = modelRows(entries[i].Text, width);
        total += rows;
        before += i >= first && i < selection ? rows : 0;
    }
    if (total <= height) {
        FUZZ_CHECK(first == 0, "a menu that fits starts at 0: " + where);
    }
    FUZZ_CHECK(before < height, "the selected entry is below the window: " + where);
}

int selectionAfterKey(const CArray<CMenuItem>& entries, int selection, unsigned char key)
{
    switch (key) {
    case 'A':
        return modelStep(entries, selection, -1);
    case 'B':
        return modelStep(entries, selection, 1);
    case '1':
    case 'H':
        return modelStep(entries, entries.Size() - 1, 1);
    case '4':
    case 'F':
        return modelStep(entries, 0, -1);
    case '5':
    case '6':
        for (int i = 0; i < 15; ++i) {
            selection = modelStep(entries, selection, key == '6' ? 1 : -1);
        }
        return selection;
    default:
        return selection;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Kestrum::TInternalErrorHandler previous = Kestrum::SetInternalErrorHandler(ignoreReport);
    CByteReader bytes(data, size);
    CArray<CMenuItem> entries = entriesFrom(bytes);
    const CUnicodeString defaultKey(Keys[bytes.Next() % 4]);
    const int height = bytes.Int(-3, 40);
    const int width = bytes.Int(-3, 90);
    std::string keys = bytes.Rest().substr(0, 48);

    checkSteps(entries);
    const int first = calculateFirstActiveIndex(entries, defaultKey);
    int anyActive = -1;
    for (int i = 0; i < entries.Size() && anyActive < 0; ++i) {
        anyActive = isActive(entries, i) ? i : -1;
    }
    if (anyActive < 0) {
        FUZZ_CHECK(first == -1, "a menu without an active entry has a first selection");
    } else {
        FUZZ_CHECK(isActive(entries, first), "the first selection is not active");
        for (int selection = 0; selection < entries.Size(); ++selection) {
            checkWindow(entries, selection, height, width);
        }
    }

    int selection = first;
    bool chosen = false;
    for (unsigned char key : keys) {
        if (key == '\n' || key == '\r') {
            chosen = true;
            break;
        }
        if (selection >= 0) {
            selection = selectionAfterKey(entries, selection, key);
            FUZZ_CHECK(isActive(entries, selection), "a key left the selection on an inactive entry");
        }
    }
    CUnicodeString result;
    captureStdout([&] {
        CStdinFromBytes input(keys);
        result = ShowMenu(CUnicodeString(L"Caption"), entries, defaultKey);
    });
    const CUnicodeString expected = chosen && selection >= 0 ? entries[selection].Key : CUnicodeString();
    FUZZ_CHECK(result == expected, "ShowMenu returned another key than the model chose");
    Kestrum::SetInternalErrorHandler(previous);
    return 0;
}
