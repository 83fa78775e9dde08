// The line editor, for any keys (decoded from the bytes as a terminal's),
// any field width, maximum, echo, default text and history:
//   - text and cursor follow a direct model of the editing keys on a plain
//     wide string;
//   - the text holds no control, never more characters than the maximum,
//     and the cursor stays at the start of an editing step;
//   - the view holds the cursor inside the field, shows a piece of the line
//     (or its stars) from the first shown character that fits the field, as
//     much of it as fits, and puts the cursor after the columns before it;
//   - a click (a mouse report's press, its column taken as the field's) puts
//     the cursor before the step shown there, or after the last one shown.
// Input: width byte, maximum byte, echo-and-history byte (echo: the byte
// mod 3; the history lines: the bits of the byte / 3), default-text length
// byte, the default text's UTF-8, then the keys' bytes.

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "KeyDecoder.h"
#include "Kestrum/String.h"
#include "LineEditor.h"
#include "Torvane/DisplayWidth.h"

#include <utf8proc.h>

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

// Covers C0, DEL and C1, so 0x7F to 0x9F as well as everything below 0x20. The cast is unsigned,
// so a negative wchar_t becomes a large value and is no control.
bool isControl(wchar_t character)
{
    const std::uint32_t value = static_cast<std::uint32_t>(character);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

// Readline's words: letters, marks and digits.
bool isWordCharacter(wchar_t character)
{
    const std::uint32_t value = static_cast<std::uint32_t>(character);
    // A wchar_t may hold a value past the last code point. Such a value is settled here as no word
    // character, before utf8proc is asked.
    if (value > 0x10FFFF) {
        return false;
    }
    const char* const name = utf8proc_category_string(static_cast<utf8proc_int32_t>(value));
    // The first letter of the two-letter category is its major class, so "Lu", "Mn" and "Nd" all
    // count as word characters, while "Zs" and "Po" end a word.
    return name[0] == 'L' || name[0] == 'M' || name[0] == 'N';
}

// The editing keys spelled out on a wide string.
struct CModel {
    std::wstring Text;
    // An index into Text from 0 to Text.size(), kept on a step start between keys.
    std::size_t Cursor = 0;
    // Negative means no maximum; 0 is a real maximum, under which the line stays empty.
    int Max = -1;
    TLineEcho Echo = LE_Text;
    bool InPaste = false;
    // The last text a kill removed, for Ctrl-Y. A new kill replaces it rather than adding to it.
    std::wstring Killed;
    std::vector<std::wstring> History;
    std::size_t Position = 0;  // History.size(): the typed line
    // The typed line, put aside while a history entry is shown and loaded again when Position
    // returns to History.size().
    std::wstring Draft;
    bool Searching = false;
    bool Failed = false;
    std::wstring Query;
    std::size_t SearchStart = 0;
    // The history entry the search shows now, or -1 while it has found none.
    long Match = -1;
    // The line and cursor as they were when Ctrl-R began the search, to be put back when it is
    // cancelled or its query becomes empty.
    std::wstring TextBefore;
    std::size_t CursorBefore = 0;

    // The index must be below Text.size(), since the character is read when the echo is text.
    // StepStart tests both ends of the line first for that reason.
    int Columns(std::size_t i) const
    {
        return Echo == LE_Nothing ? 0 : Echo == LE_Stars ? 1 : CharacterWidth(Text[i]);
    }
    // A step starts at the start, at the end, and before every character
    // that takes columns; with stars or nothing, before every character.
    bool StepStart(std::size_t i) const { return i == 0 || i == Text.size() || Echo != LE_Text || Columns(i) > 0; }
    // Goes back over whole steps. In "e", U+0301, "t" the mark takes no columns, so from 2 this
    // gives 0, not 1. The loop ends at 0 at the latest, which counts as a step start whatever
    // character is there.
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
    // The counterpart of Previous: from 0 in "e", U+0301, "t" it gives 2. The end of the line is a
    // step start, so the loop can't run past it, and from the end it stays there.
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
        // A full line drops the character and leaves the cursor alone. The maximum counts
        // characters, not columns or steps, so a combining mark uses up one place.
        if (Max >= 0 && Text.size() >= static_cast<std::size_t>(Max)) {
            return;
        }
        Text.insert(Cursor, 1, character);
        ++Cursor;
        while (!StepStart(Cursor)) {
            ++Cursor;  // a character typed before marks takes them
        }
    }
    // A line as the editor starts from it: no controls, at most Max characters.
    void SetLine(const std::wstring& line)
    {
        // Building the line through Insert applies the maximum and leaves the cursor at the end.
        // Controls are dropped before they count: "a", tab, "b" with a maximum of 2 gives "ab".
        Text.clear();
        Cursor = 0;
        for (wchar_t character : line) {
            if (!isControl(character)) {
                Insert(character);
            }
        }
    }
    void Erase(std::size_t from, std::size_t to)
    {
        Text.erase(from, to - from);
        // A cursor behind the erased range moves left by its length, one inside it falls to its
        // start, and one before it stays. Erasing 2 to 5 takes a cursor at 7 to 4, at 3 to 2, and
        // leaves it at 1.
        Cursor = Cursor >= to ? Cursor - (to - from) : Cursor > from ? from : Cursor;
    }
    void Kill(std::size_t from, std::size_t to)
    {
        // An empty range must leave Killed as it is, so that Ctrl-K at the end of the line doesn't
        // lose what Ctrl-Y would insert.
        if (from < to) {
            Killed = Text.substr(from, to - from);
            Erase(from, to);
        }
    }
    bool WordAt(std::size_t i) const { return isWordCharacter(Text[i]); }
    // Skips back over steps that are no word, then over the word itself. In "git commit -m x" it
    // goes from 15 to 14, and from there past the space to 12, the "m" after the hyphen. A step is
    // judged by its first character.
    std::size_t WordBefore(std::size_t i) const
    {
        while (i > 0 && !WordAt(Previous(i))) {
            i = Previous(i);
        }
        while (i > 0 && WordAt(Previous(i))) {
            i = Previous(i);
        }
        return i;
    }
    // Stops at the end of a word, not at the start of the next. In "git commit -m x" it goes from
    // 0 to 3, then over the space to 10, then over the space and hyphen to 13.
    std::size_t WordAfter(std::size_t i) const
    {
        while (i < Text.size() && !WordAt(i)) {
            i = Next(i);
        }
        while (i < Text.size() && WordAt(i)) {
            i = Next(i);
        }
        return i;
    }
    void Transpose()
    {
        // Swaps the step before the cursor with the one at it, or the last two when the cursor is
        // at the end. "abc" with the cursor at 1 becomes "bac" with the cursor at 2; with the
        // cursor at 3 it becomes "acb" and the cursor stays at 3.
        const std::size_t after = Cursor == Text.size() ? Previous(Cursor) : Cursor;
        const std::size_t before = Previous(after);
        // Previous gives back its argument only at 0, so equal positions mean there is no earlier
        // step to swap with: the cursor at the start, or a line of a single step.
        if (before == after || after == Text.size()) {
            return;
        }
        const std::size_t end = Next(after);
        Text = Text.substr(0, before) + Text.substr(after, end - after) + Text.substr(before, after - before)
            + Text.substr(end);
        Cursor = end;
    }
    void Walk(long position)
    {
        // Up at the oldest entry asks for -1, and Down on the typed line for one past
        // History.size(). Both are refused here, and the position is signed so that the first can
        // be told apart.
        if (position < 0 || static_cast<std::size_t>(position) > History.size()
            || static_cast<std::size_t>(position) == Position) {
            return;
        }
        // Only the typed line is put aside. Changes made to a shown history entry are lost on
        // leaving it, because SetLine loads entries from History, which is not written to.
        if (Position == History.size()) {
            Draft = Text;
        }
        Position = static_cast<std::size_t>(position);
        SetLine(Position == History.size() ? Draft : History[Position]);
    }
    void Search(long newest)
    {
        if (Query.empty()) {
            SetLine(TextBefore);
            // SetLine leaves the cursor at the end, so the saved cursor has to be put back after
            // it. The saved line already obeys the maximum and holds no control, so it comes back
            // unchanged.
            Cursor = CursorBefore;
            Match = -1;
            Failed = false;
            return;
        }
        // Tries entries from `newest` towards older ones. A search begun on the typed line starts
        // with History.size(), which is no entry, so six entries are tried from 5 down. An empty
        // history gives -1 and the search simply fails.
        for (long entry = std::min(newest, static_cast<long>(History.size()) - 1); entry >= 0; --entry) {
            // The query is matched against the entry as it would stand in the field, without
            // controls and cut to the maximum. "make test" under a maximum of 6 becomes "make t",
            // so the query "test" doesn't find it.
            CModel shown;
            shown.Max = Max;
            shown.Echo = Echo;
            shown.SetLine(History[static_cast<std::size_t>(entry)]);
            const std::size_t found = shown.Text.find(Query);
            if (found != std::wstring::npos) {
                SetLine(History[static_cast<std::size_t>(entry)]);
                Cursor = found;
                while (!StepStart(Cursor)) {
                    --Cursor;  // a query that starts with a mark: the cursor before its character
                }
                Match = entry;
                Failed = false;
                return;
            }
        }
        // A failed search changes neither the line, the cursor nor Match, so the last line found
        // stays in view.
        Failed = true;
    }
    // True when the key was the search's own.
    bool ApplySearch(const CKey& key)
    {
        const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
        if (key.Code == KC_Character && plain) {
            Query += key.Character;
            // A longer query is tried first on the entry already shown, which may still contain
            // it. Without a match it starts where the search began.
            Search(Match >= 0 ? Match : static_cast<long>(SearchStart));
        } else if (key.Code == KC_Backspace && plain) {
            if (!Query.empty()) {
                Query.pop_back();
                // A shorter query may match a newer entry than the one shown, so the search starts
                // over from its beginning. When nothing is left of the query, Search puts back the
                // line from before.
                Search(static_cast<long>(SearchStart));
            }
        } else if (key.Code == KC_Control && key.Character == L'R') {
            // Ctrl-R again moves to the next older match, so it does nothing until there is a
            // first one.
            if (Match >= 0) {
                const long kept = Match;
                Search(Match - 1);
                if (Failed) {
                    Match = kept;
                }
            }
        } else if (key.Code == KC_Escape || (key.Code == KC_Control && key.Character == L'G')) {
            Searching = Failed = false;
            SetLine(TextBefore);
            Cursor = CursorBefore;
        } else {
            // Any other key ends the search, keeps the line shown and returns false, so that Apply
            // then carries out that same key on the line.
            Searching = Failed = false;
            if (Match >= 0) {
                // The found entry becomes the history position, so a following Up or Down goes on
                // from it.
                Position = static_cast<std::size_t>(Match);
            }
            return false;
        }
        return true;
    }
    // The step whose cells a view from `first`, `width` columns wide, draws
    // at `column`; past them, the end of the last step shown.
    std::size_t ClickedStep(std::size_t first, int column, int width) const
    {
        // Adds up whole steps from the first one shown. With three characters of two columns each
        // in a width of 5, column 3 falls in the second and gives 1. Column 4 gives 2, the end of
        // the last one shown, as the third doesn't fit.
        int columns = 0;
        std::size_t at = first;
        while (at < Text.size()) {
            const std::size_t end = Next(at);
            int stepColumns = 0;
            for (std::size_t i = at; i < end; ++i) {
                stepColumns += Columns(i);
            }
            if (columns + stepColumns > width || column < columns + stepColumns) {
                break;
            }
            columns += stepColumns;
            at = end;
        }
        return at;
    }

    TLineEditStep Apply(const CKey& key)
    {
        // Paste comes before search and editing keys, so a pasted line break becomes a space and
        // can't accept the line. Until KC_PasteEnd, other keys, Escape among them, have no effect.
        if (InPaste) {
            if (key.Code == KC_Character) {
                Insert(key.Character);
            } else if (key.Code == KC_Enter || key.Code == KC_Tab) {
                Insert(L' ');
            } else if (key.Code == KC_PasteEnd) {
                InPaste = false;
            }
            return ED_Editing;
        }
        if (Searching && ApplySearch(key)) {
            return ED_Editing;
        }
        const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
        // The modifiers are grouped differently: Control or Alt makes the arrows go by words,
        // while Alt or Meta selects the letter commands and the killing Backspace.
        const bool byWords = (key.Modifiers & (KM_Control | KM_Alt)) != 0;
        const bool alt = (key.Modifiers & (KM_Alt | KM_Meta)) != 0;
        const wchar_t lower = key.Character >= L'A' && key.Character <= L'Z' ? key.Character + 32 : key.Character;
        switch (key.Code) {
        case KC_Character:
            if (plain) {
                Insert(key.Character);
            } else if (alt && lower == L'b') {
                Cursor = WordBefore(Cursor);
            } else if (alt && lower == L'f') {
                Cursor = WordAfter(Cursor);
            } else if (alt && lower == L'd') {
                Kill(Cursor, WordAfter(Cursor));
            }
            break;
        case KC_Enter:
            return ED_Accepted;
        case KC_Escape:
            return ED_Cancelled;
        case KC_PasteStart:
            InPaste = true;
            break;
        case KC_Left:
            Cursor = byWords ? WordBefore(Cursor) : Previous(Cursor);
            break;
        case KC_Right:
            Cursor = byWords ? WordAfter(Cursor) : Next(Cursor);
            break;
        case KC_Up:
            Walk(static_cast<long>(Position) - 1);
            break;
        case KC_Down:
            Walk(static_cast<long>(Position) + 1);
            break;
        case KC_Home:
            Cursor = 0;
            break;
        case KC_End:
            Cursor = Text.size();
            break;
        case KC_Backspace:
            // With Alt or Meta the word goes into Killed and Ctrl-Y can bring it back. A plain
            // Backspace erases one step and leaves Killed alone.
            if (alt) {
                Kill(WordBefore(Cursor), Cursor);
            } else {
                Erase(Previous(Cursor), Cursor);
            }
            break;
        case KC_Delete:
            Erase(Cursor, Next(Cursor));
            break;
        case KC_Control:
            return ApplyControl(key.Character);
        default:
            break;
        }
        return ED_Editing;
    }
    TLineEditStep ApplyControl(wchar_t letter)
    {
        if (letter == L'A') {
            Cursor = 0;
        } else if (letter == L'E') {
            Cursor = Text.size();
        } else if (letter == L'B') {
            Cursor = Previous(Cursor);
        } else if (letter == L'F') {
            Cursor = Next(Cursor);
        } else if (letter == L'D') {
            // Ctrl-D ends the input only on an empty line. Otherwise it acts as Delete, and at the
            // end of the line it erases an empty range.
            if (Text.empty()) {
                return ED_Ended;
            }
            Erase(Cursor, Next(Cursor));
        } else if (letter == L'K') {
            Kill(Cursor, Text.size());
        } else if (letter == L'U') {
            Kill(0, Cursor);
        } else if (letter == L'W') {
            // Only spaces separate words here, unlike in WordBefore. At the end of "git commit -m"
            // Ctrl-W kills "-m", where Alt-Backspace kills just the "m".
            std::size_t start = Cursor;
            while (start > 0 && Text[Previous(start)] == L' ') {
                start = Previous(start);
            }
            while (start > 0 && Text[Previous(start)] != L' ') {
                start = Previous(start);
            }
            Kill(start, Cursor);
        } else if (letter == L'Y') {
            // Each character goes through Insert, so a line that becomes full drops the rest of
            // the killed text.
            for (wchar_t character : std::wstring(Killed)) {
                Insert(character);
            }
        } else if (letter == L'T') {
            Transpose();
        } else if (letter == L'P') {
            Walk(static_cast<long>(Position) - 1);
        } else if (letter == L'N') {
            Walk(static_cast<long>(Position) + 1);
        } else if (letter == L'R') {
            // Reached only when no search is running, since during one ApplySearch takes Ctrl-R
            // itself. The line and cursor are saved here for a cancel.
            Searching = true;
            Failed = false;
            Query.clear();
            SearchStart = Position;
            Match = -1;
            TextBefore = Text;
            CursorBefore = Cursor;
            // Ending the search on a match moves Position without going through Walk, so the typed
            // line has to be saved here for Down to bring it back.
            if (Position == History.size()) {
                Draft = Text;
            }
        }
        return ED_Editing;
    }
};

// Lines for Up/Down and Ctrl-R to find: words, marks, wide characters, a
// control that is dropped, a line longer than small maxima, and an empty one.
const wchar_t* const historyLines[] = {L"make test", L"git commit -m x", L"e\u0301t\u00e9 \u9577\u9577", L"a\tb",
    L"", L"make install --prefix=/usr/local/lib"};

// The length is passed on, so a NUL inside the text doesn't cut the comparison short.
std::wstring wideOf(const Kestrum::CUnicodeString& text)
{
    return std::wstring(text.Ptr(), static_cast<std::size_t>(text.Length()));
}

void checkView(CLineEditor& editor, const CModel& model, int width, const std::string& context)
{
    // Which character is shown first is the editor's own choice. The model doesn't predict it but
    // takes it as given, checks that it is a step start not past the cursor, and works out
    // everything else from there.
    const CLineView view = editor.View(width);
    const std::size_t first = static_cast<std::size_t>(editor.FirstShown());
    // The cursor needs a column of its own, even at the end of the line. "abcde" in a field of 5
    // with the cursor after the "e" can't be shown from its first character.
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
        // A step is shown whole or not at all: a two-column character with one column left ends
        // the view and leaves that column unused.
        if (columns + stepColumns > width) {
            break;
        }
        for (std::size_t i = at; i < end && model.Echo != LE_Nothing; ++i) {
            expected += model.Echo == LE_Stars ? L'*' : model.Text[i];
        }
        columns += stepColumns;
        at = end;
        // Follows the columns up to the cursor and then stops changing. With a double-width
        // character, "a" and the cursor at 1, it becomes 2 and stays 2 after the "a".
        if (at <= model.Cursor) {
            cursorColumn = columns;
        }
    }
    // Without this, a view that ends before the cursor would leave the expected column at the last
    // step shown.
    FUZZ_CHECK(model.Cursor <= at, "the cursor is beyond what is shown" + context);
    const std::wstring shown = wideOf(view.Shown);
    FUZZ_CHECK(shown == expected, "shown " + printableWide(shown.data(), shown.size()) + ", expected "
        + printableWide(expected.data(), expected.size()) + context);
    FUZZ_CHECK(view.ShownColumns == columns, "shown columns " + std::to_string(view.ShownColumns) + context);
    FUZZ_CHECK(view.CursorColumn == cursorColumn, "cursor column " + std::to_string(view.CursorColumn) + ", expected "
        + std::to_string(cursorColumn) + context);
}

void checkState(CLineEditor& editor, const CModel& model, int width, const std::string& context)
{
    // Text and cursor are compared first, because checkView afterwards computes the expected view
    // from the model's text and cursor alone.
    const std::wstring text = wideOf(editor.Text());
    FUZZ_CHECK(text == model.Text, "text " + printableWide(text.data(), text.size()) + ", model "
        + printableWide(model.Text.data(), model.Text.size()) + context);
    FUZZ_CHECK(static_cast<std::size_t>(editor.Cursor()) == model.Cursor,
        "cursor " + std::to_string(editor.Cursor()) + ", model " + std::to_string(model.Cursor) + context);
    // These limits are tested on the editor's text itself, so they hold even if model and editor
    // were to agree on a wrong line.
    FUZZ_CHECK(model.Max < 0 || text.size() <= static_cast<std::size_t>(model.Max), "past the maximum" + context);
    FUZZ_CHECK(model.StepStart(model.Cursor), "the cursor inside a step" + context);
    for (wchar_t character : text) {
        FUZZ_CHECK(!isControl(character), "a control in the line" + context);
    }
    FUZZ_CHECK(editor.InPaste() == model.InPaste, "paste state" + context);
    FUZZ_CHECK(editor.Searching() == model.Searching && editor.SearchFailed() == model.Failed, "search state" + context);
    // The query is compared only while a search runs; the model keeps its old Query after one
    // ends.
    FUZZ_CHECK(!model.Searching || wideOf(editor.SearchQuery()) == model.Query, "search query" + context);
    FUZZ_CHECK(editor.HistoryPosition() == static_cast<int>(model.Position), "history position "
        + std::to_string(editor.HistoryPosition()) + ", model " + std::to_string(model.Position) + context);
    checkView(editor, model, width, context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The four header bytes are read below without further checks.
    if (size < 4) {
        return 0;
    }
    const int width = 1 + data[0] % 40;
    CModel model;
    // Gives -1 to 22: no maximum, a line that can hold nothing, and small maxima that the history
    // lines exceed.
    model.Max = data[1] % 24 - 1;
    model.Echo = static_cast<TLineEcho>(data[2] % 3);
    Kestrum::CArray<Kestrum::CUnicodeString> history;
    for (std::size_t i = 0; i < sizeof historyLines / sizeof historyLines[0]; ++i) {
        // A byte of 10 gives echo 1 and history bits 3, so the first two lines are used. The same
        // lines go to editor and model in the same order, which lets their positions be compared
        // as numbers.
        if ((data[2] / 3) & (1u << i)) {
            history.Add(Kestrum::CUnicodeString(historyLines[i]));
            model.History.push_back(historyLines[i]);
        }
    }
    model.Position = model.History.size();
    // The length is held to the bytes there are: an input of 10 bytes asking for 12 gives a
    // default text of 6 and no keys.
    const std::size_t defaultBytes = std::min<std::size_t>(data[3] % 16, size - 4);
    const std::string defaultText(reinterpret_cast<const char*>(data) + 4, defaultBytes);
    const std::string keyBytes(reinterpret_cast<const char*>(data) + 4 + defaultBytes, size - 4 - defaultBytes);
    const std::string context = "\n  width " + std::to_string(width) + ", max " + std::to_string(model.Max)
        + ", echo " + std::to_string(model.Echo) + ", history " + std::to_string(model.History.size()) + ", default " + printable(defaultText) + ", keys "
        + printable(keyBytes);

    const Kestrum::CUnicodeString initial =
        Kestrum::CString(defaultText.data(), static_cast<int>(defaultText.size())).CreateUnicodeString(Kestrum::CP_UTF8);
    CLineEditor editor(initial, model.Max, model.Echo, &history);
    // The model starts from the text as decoded for the editor, so malformed UTF-8 can't make the
    // two differ. The check that follows tests the default text before any key.
    model.SetLine(wideOf(initial));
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
            // The key ended before this byte, which the decoder did not take. Stepping back makes
            // the loop feed it again, so it can begin the next key.
            --i;
        }
    }
    if (decoder.Finish(key)) {
        keys.push_back(key);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].Code == KC_MouseReport && keys[i].Mouse.Action == MA_Press) {
            // A click on the field, its column as the report's: the cursor
            // before the step drawn there, after the last one shown past them.
            const std::size_t first = static_cast<std::size_t>(editor.FirstShown());
            // The click refers to the view drawn before it, the one the last checkState asked for,
            // so the first shown character is read before the cursor moves.
            editor.PlaceCursorAtColumn(keys[i].Mouse.Column);
            // With nothing echoed, in a paste or during a search the model stays as it is, so
            // checkState then requires that the click changed nothing.
            if (model.Echo != LE_Nothing && !model.InPaste && !model.Searching) {
                model.Cursor = model.ClickedStep(first, keys[i].Mouse.Column, width);
            }
            checkState(editor, model, width, context + ", after click " + std::to_string(i));
            continue;
        }
        // Both get the same key and must agree on the step before their states are compared.
        // Releases, drags and wheel reports come this way too, as only presses are taken as
        // clicks.
        const TLineEditStep step = editor.Apply(keys[i]);
        const TLineEditStep expected = model.Apply(keys[i]);
        FUZZ_CHECK(step == expected, "step " + std::to_string(step) + " for key " + std::to_string(i) + context);
        if (step != ED_Editing) {
            break;  // the dialog ends here
        }
        checkState(editor, model, width, context + ", after key " + std::to_string(i));
    }
    return 0;
}
