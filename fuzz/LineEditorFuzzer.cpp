// The line editor, for any keys (decoded from the bytes as a terminal's),
// any field width, maximum, echo and default text:
//   - text and cursor follow a direct model of the editing keys on a plain
//     wide string;
//   - the text holds no control, never more characters than the maximum,
//     and the cursor stays at the start of an editing step;
//   - the view holds the cursor inside the field, shows a piece of the line
//     (or its stars) from the first shown character that fits the field, as
//     much of it as fits, and puts the cursor after the columns before it.
// Input: width byte, maximum byte, echo byte, default-text length byte, the
// default text's UTF-8, then the keys' bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "KeyDecoder.h"
#include "Kestrum/String.h"
#include "LineEditor.h"
#include "Torvane/DisplayWidth.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

// Covers the C0 controls, DEL and the C1 controls. It filters the default text on its way into the
// model, and later checks that the editor let none of these in.
bool isControl(wchar_t character)
{
    // Where wchar_t is signed, a negative value would pass as below 0x20; as unsigned it becomes a
    // large number instead.
    const std::uint32_t value = static_cast<std::uint32_t>(character);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

// The editing keys spelled out on a wide string.
struct CModel {
    std::wstring Text;
    // An index into Text from 0 to its size, counted in characters, not in columns.
    std::size_t Cursor = 0;
    // A negative maximum means no limit; 0 lets nothing in.
    int Max = -1;
    TLineEcho Echo = LE_Text;
    bool InPaste = false;

    // The columns one character takes in the view, which depends on the echo. It reads Text[i], so
    // the index must be below the size; StepStart tests for the end first for that reason.
    int Columns(std::size_t i) const
    {
        return Echo == LE_Nothing ? 0 : Echo == LE_Stars ? 1 : CharacterWidth(Text[i]);
    }
    // A step starts at the start, at the end, and before every character
    // that takes columns; with stars or nothing, before every character.
    bool StepStart(std::size_t i) const { return i == 0 || i == Text.size() || Echo != LE_Text || Columns(i) > 0; }
    // Goes back at least one character, then on past those that take no columns. In "a", U+0301,
    // "b", index 3 gives 2, and 2 gives 0 because the mark at 1 starts no step. Index 0 is a step
    // start, so the loop ends there at the latest.
    std::size_t Previous(std::size_t i) const
    {
        if (i == 0) {
            return 0;
        }
        do {
            --i;
        } while (!StepStart(i));
        return i;
    }
    std::size_t Next(std::size_t i) const
    {
        if (i == Text.size()) {
            return i;
        }
        do {
            ++i;
        } while (!StepStart(i));
        return i;
    }
    void Insert(wchar_t character)
    {
        // The maximum counts characters, so a combining mark uses up one place like a letter does.
        if (Max >= 0 && Text.size() >= static_cast<std::size_t>(Max)) {
            return;
        }
        Text.insert(Cursor, 1, character);
        ++Cursor;
        // With U+0301 alone in the text and the cursor at 0, typing "a" puts the cursor at 1,
        // before the mark; it moves on to 2, the end.
        while (!StepStart(Cursor)) {
            ++Cursor;  // a character typed before marks takes them
        }
    }
    // Needs from <= to <= the size, both at step starts, so that the cursor lands on one too.
    // Erasing 1 to 3 moves a cursor at 5 to 3 and one at 2 to 1, and leaves one at 0 alone.
    void Erase(std::size_t from, std::size_t to)
    {
        Text.erase(from, to - from);
        Cursor = Cursor >= to ? Cursor - (to - from) : Cursor > from ? from : Cursor;
    }
    void Apply(const CKey& key)
    {
        // Comes before the switch, so that pasted keys neither move the cursor nor erase.
        // Modifiers are not looked at here, and keys other than those named below are dropped.
        if (InPaste) {
            if (key.Code == KC_Character) {
                Insert(key.Character);
            } else if (key.Code == KC_Enter || key.Code == KC_Tab) {
                Insert(L' ');
            } else if (key.Code == KC_PasteEnd) {
                InPaste = false;
            }
            return;
        }
        // Shift alone still types; any other modifier makes a character key do nothing. The other
        // keys act whatever their modifiers.
        const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
        switch (key.Code) {
        case KC_Character:
            if (plain) {
                Insert(key.Character);
            }
            break;
        case KC_PasteStart:
            InPaste = true;
            break;
        case KC_Left:
            Cursor = Previous(Cursor);
            break;
        case KC_Right:
            Cursor = Next(Cursor);
            break;
        case KC_Home:
            Cursor = 0;
            break;
        case KC_End:
            Cursor = Text.size();
            break;
        case KC_Backspace:
            // At the start Previous gives 0, so the range is empty and nothing changes; Delete at
            // the end works the same way.
            Erase(Previous(Cursor), Cursor);
            break;
        case KC_Delete:
            Erase(Cursor, Next(Cursor));
            break;
        case KC_Control:
            if (key.Character == L'A') {
                Cursor = 0;
            } else if (key.Character == L'E') {
                Cursor = Text.size();
            } else if (key.Character == L'D') {
                Erase(Cursor, Next(Cursor));
            } else if (key.Character == L'K') {
                Erase(Cursor, Text.size());
            } else if (key.Character == L'U') {
                Erase(0, Cursor);
            } else if (key.Character == L'W') {
                // Passes the spaces before the cursor, then the word before them: "ab cd" and two
                // spaces, with the cursor at 7, goes back to 5, then to 3, and leaves "ab ".
                // Without start > 0 the loops could stay at 0 forever, as Previous(0) is 0.
                std::size_t start = Cursor;
                while (start > 0 && Text[Previous(start)] == L' ') {
                    start = Previous(start);
                }
                while (start > 0 && Text[Previous(start)] != L' ') {
                    start = Previous(start);
                }
                Erase(start, Cursor);
            }
            break;
        default:
            break;
        }
    }
};

std::wstring wideOf(const Kestrum::CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

// The first shown character is taken from the editor, not predicted; the rest of the view must
// then follow from it and the model.
void checkView(CLineEditor& editor, const CModel& model, int width, const std::string& context)
{
    const CLineView view = editor.View(width);
    const std::size_t first = static_cast<std::size_t>(editor.FirstShown());
    FUZZ_CHECK(view.CursorColumn >= 0 && view.CursorColumn < width, "cursor column "
        + std::to_string(view.CursorColumn) + " in a field of " + std::to_string(width) + context);
    FUZZ_CHECK(first <= model.Cursor && model.StepStart(first), "first shown " + std::to_string(first) + context);

    // What is shown: whole steps from the first shown character on, as many as fit.
    std::wstring expected;
    int columns = 0;
    int cursorColumn = 0;
    std::size_t at = first;
    while (at < model.Text.size()) {
        const std::size_t end = model.Next(at);
        int stepColumns = 0;
        for (std::size_t i = at; i < end; ++i) {
            stepColumns += model.Columns(i);
        }
        // The first step that does not fit ends the view, even if a narrower one follows: a
        // double-width character with one column left is not shown.
        if (columns + stepColumns > width) {
            break;
        }
        for (std::size_t i = at; i < end && model.Echo != LE_Nothing; ++i) {
            expected += model.Echo == LE_Stars ? L'*' : model.Text[i];
        }
        columns += stepColumns;
        at = end;
        // The cursor is at a step start, so the last update happens when the two meet, unless the
        // view ends earlier, which the check below catches.
        if (at <= model.Cursor) {
            cursorColumn = columns;
        }
    }
    FUZZ_CHECK(model.Cursor <= at, "the cursor is beyond what is shown" + context);
    const std::wstring shown = wideOf(view.Shown);
    FUZZ_CHECK(shown == expected, "shown " + printableWide(shown.data(), shown.size()) + ", expected "
        + printableWide(expected.data(), expected.size()) + context);
    FUZZ_CHECK(view.ShownColumns == columns, "shown columns " + std::to_string(view.ShownColumns) + context);
    FUZZ_CHECK(view.CursorColumn == cursorColumn, "cursor column " + std::to_string(view.CursorColumn) + ", expected "
        + std::to_string(cursorColumn) + context);
}

// Text and cursor are compared before the view, whose expected content is computed from the model
// alone.
void checkState(CLineEditor& editor, const CModel& model, int width, const std::string& context)
{
    const std::wstring text = wideOf(editor.Text());
    FUZZ_CHECK(text == model.Text, "text " + printableWide(text.data(), text.size()) + ", model "
        + printableWide(model.Text.data(), model.Text.size()) + context);
    FUZZ_CHECK(static_cast<std::size_t>(editor.Cursor()) == model.Cursor,
        "cursor " + std::to_string(editor.Cursor()) + ", model " + std::to_string(model.Cursor) + context);
    FUZZ_CHECK(model.Max < 0 || text.size() <= static_cast<std::size_t>(model.Max), "past the maximum" + context);
    FUZZ_CHECK(model.StepStart(model.Cursor), "the cursor inside a step" + context);
    for (wchar_t character : text) {
        FUZZ_CHECK(!isControl(character), "a control in the line" + context);
    }
    FUZZ_CHECK(editor.InPaste() == model.InPaste, "paste state" + context);
    checkView(editor, model, width, context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    const int width = 1 + data[0] % 40;
    CModel model;
    // Gives -1 to 22, so both no limit and a maximum of 0 occur.
    model.Max = data[1] % 24 - 1;
    model.Echo = static_cast<TLineEcho>(data[2] % 3);
    // Cut to the bytes there are: with 10 bytes and a length of 9, the default takes the remaining
    // 6 and no keys follow.
    const std::size_t defaultBytes = std::min<std::size_t>(data[3] % 16, size - 4);
    const std::string defaultText(reinterpret_cast<const char*>(data) + 4, defaultBytes);
    const std::string keyBytes(reinterpret_cast<const char*>(data) + 4 + defaultBytes, size - 4 - defaultBytes);
    const std::string context = "\n  width " + std::to_string(width) + ", max " + std::to_string(model.Max)
        + ", echo " + std::to_string(model.Echo) + ", default " + printable(defaultText) + ", keys "
        + printable(keyBytes);

    const Kestrum::CUnicodeString initial =
        Kestrum::CString(defaultText.data(), static_cast<int>(defaultText.size())).CreateUnicodeString(Kestrum::CP_UTF8);
    CLineEditor editor(initial, model.Max, model.Echo);
    // The default goes in as if typed, under the same maximum, which leaves the cursor at the end.
    for (wchar_t character : wideOf(initial)) {
        if (!isControl(character)) {
            model.Insert(character);
        }
    }
    checkState(editor, model, width, context);

    std::vector<CKey> keys;
    CKeyDecoder decoder;
    CKey key;
    for (std::size_t i = 0; i < keyBytes.size(); ++i) {
        const TKeyDecodeStep step = decoder.Feed(static_cast<unsigned char>(keyBytes[i]), key);
        if (step != KD_NeedMore) {
            keys.push_back(key);
        }
        if (step == KD_KeyBeforeByte) {
            // Cancels the loop's increment, so the same byte is fed again now that the key before
            // it is out.
            --i;
        }
    }
    if (decoder.Finish(key)) {
        keys.push_back(key);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool inPaste = model.InPaste;
        const TLineEditStep step = editor.Apply(keys[i]);
        // Computed before the model changes: the key that ends a paste still counts as inside it,
        // and Ctrl+D ends the input only on an empty line, otherwise it deletes.
        const TLineEditStep expected = inPaste ? LS_Editing
            : keys[i].Code == KC_Enter           ? LS_Accepted
            : keys[i].Code == KC_Escape          ? LS_Cancelled
            : keys[i].Code == KC_Control && keys[i].Character == L'D' && model.Text.empty() ? LS_Ended
                                                 : LS_Editing;
        FUZZ_CHECK(step == expected, "step " + std::to_string(step) + " for key " + std::to_string(i) + context);
        // After any other step the model stays as it was, so the check below also shows that
        // accepting or cancelling left the editor's line alone. Later keys still go to the same
        // editor.
        if (step == LS_Editing) {
            model.Apply(keys[i]);
        }
        checkState(editor, model, width, context + ", after key " + std::to_string(i));
    }
    return 0;
}
