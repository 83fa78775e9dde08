// The form's field state, for any keys (decoded from the bytes as a
// terminal's) over any fields:
//   - the focus stays on a field; Tab/Down and Shift-Tab/Up move it by one
//     round the ends, Enter by one before the last field;
//   - Enter on the last field or Ctrl-D submits exactly when every required
//     field holds text, and a refused submit focuses the first empty one;
//   - no field holds a control character or more than the maximum;
//   - the window over `height` rows always shows the focused field;
//   - a click (a mouse report) focuses the field shown on its row, if any,
//     and scrolls nothing.
// Input: field-count byte, required-mask byte, maximum byte, height byte,
// then the keys' bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FieldList.h"
#include "FuzzCheck.h"
#include "KeyDecoder.h"
#include "Torvane/InertText.h"

namespace {

using namespace TorvaneFuzz;

constexpr int MostCheckedLength = 1 << 10;
using namespace Torvane::ConsoleTools;

std::vector<CKey> decodeKeys(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<CKey> keys;
    CKeyDecoder decoder;
    CKey key;
    for (std::size_t i = 0; i < count; ++i) {
        const TKeyDecodeStep step = decoder.Feed(bytes[i], key);
        if (step != KD_NeedMore) {
            keys.push_back(key);
        }
        if (step == KD_KeyBeforeByte) {
            --i;
        }
    }
    if (decoder.Finish(key)) {
        keys.push_back(key);
    }
    return keys;
}

int firstMissing(const CFieldList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Definition(i).Required && list.Editor(i).Length() == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    const int count = 1 + data[0] % 6;
    const int maximum = data[2] % 10 - 1;
    const int height = 1 + data[3] % 5;
    Kestrum::CArray<CFieldDefinition> definitions;
    for (int i = 0; i < count; ++i) {
        CFieldDefinition definition;
        definition.Label = L"F";
        definition.Initial = i % 2 == 0 ? L"ab" : L"";
        definition.Required = (data[1] >> i & 1) != 0;
        definition.Echo = i == 3 ? LE_Stars : LE_Text;
        definitions.Add(definition);
    }
    CFieldList list(definitions, maximum);
    const std::string context = "\n  fields " + std::to_string(count) + ", required mask " + std::to_string(data[1])
        + ", max " + std::to_string(maximum) + ", keys "
        + printable(std::string(reinterpret_cast<const char*>(data) + 4, size - 4));
    const std::vector<CKey> keys = decodeKeys(data + 4, size - 4);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const CKey& key = keys[k];
        const int focusBefore = list.Focus();
        const bool inPaste = list.Editor(focusBefore).InPaste();
        const int missingBefore = firstMissing(list);
        const std::string at = context + ", after key " + std::to_string(k);
        if (key.Code == KC_MouseReport) {
            // A click on a window of the fields from row 1: the field on its row takes the focus.
            const CFieldArea area{1, 0, height, 20};
            const CFieldCell cell = FieldAtCell(list, area, key.Mouse.Row, key.Mouse.Column);
            const int first = list.FirstShown(height);
            FUZZ_CHECK(cell.Field < 0 || (cell.Field == first + key.Mouse.Row - 1 && cell.Field < count),
                "clicked field " + std::to_string(cell.Field) + at);
            list.ClickField(cell.Field, cell.Column);
            FUZZ_CHECK(list.Focus() == (cell.Field >= 0 ? cell.Field : focusBefore), "focus after a click" + at);
            FUZZ_CHECK(list.FirstShown(height) == first, "a click on a shown field scrolls" + at);
            continue;
        }
        const TFieldListStep step = list.Apply(key);
        FUZZ_CHECK(list.Focus() >= 0 && list.Focus() < count, "focus off the fields" + at);
        const bool submitKey = !inPaste
            && ((key.Code == KC_Enter && focusBefore == count - 1)
                || (key.Code == KC_Control && key.Character == L'D' && key.Modifiers == KM_None));
        if (submitKey) {
            FUZZ_CHECK(step == (missingBefore < 0 ? FL_Submitted : FL_Refused), "submit step" + at);
            if (step == FL_Refused) {
                FUZZ_CHECK(list.Focus() == missingBefore && list.Missing() == missingBefore, "refused focus" + at);
            }
        } else if (!inPaste && key.Code == KC_Escape) {
            FUZZ_CHECK(step == FL_Cancelled, "escape" + at);
        } else {
            FUZZ_CHECK(step == FL_Editing, "a key that neither submits nor cancels" + at);
        }
        if (!inPaste && step == FL_Editing) {
            int expected = focusBefore;
            if (key.Code == KC_Down || (key.Code == KC_Tab && (key.Modifiers & KM_Shift) == 0)
                || key.Code == KC_Enter) {
                expected = (focusBefore + 1) % count;
            } else if (key.Code == KC_Up || (key.Code == KC_Tab && (key.Modifiers & KM_Shift) != 0)) {
                expected = (focusBefore + count - 1) % count;
            }
            FUZZ_CHECK(list.Focus() == expected, "focus moved to " + std::to_string(list.Focus()) + at);
        }
        for (int i = 0; i < count; ++i) {
            const Kestrum::CUnicodeString text = list.Editor(i).Text();
            FUZZ_CHECK(maximum < 0 || text.Length() <= maximum, "a field over the maximum" + at);
            for (int c = 0; c < text.Length(); ++c) {
                FUZZ_CHECK(!IsControlCharacter(text[c]), "a control in a field" + at);
            }
        }
        const int first = list.FirstShown(height);
        FUZZ_CHECK(first <= list.Focus() && list.Focus() < first + height, "the focused field out of the window" + at);
        if (step == FL_Submitted || step == FL_Cancelled) {
            break;
        }
        // Without a maximum, kills and yanks grow a field without end (each
        // Ctrl-U Ctrl-Y... round multiplies it); past this the checks above
        // learn nothing new and only cost time.
        if (maximum < 0 && list.Editor(list.Focus()).Length() > MostCheckedLength) {
            break;
        }
    }
    return 0;
}
