// The checklist: the menu's frames with a mark before each active entry.

#include <utility>

#include "DialogMenu.h"
#include "EntryKeys.h"
#include "Menu.h"
#include "Torvane/Dialogs.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Marks of one width, so that turning an entry on or off changes no row count.
constexpr const wchar_t* CheckedMark = L"[x] ";
constexpr const wchar_t* UncheckedMark = L"[ ] ";
constexpr const wchar_t* RadioOnMark = L"(*) ";
constexpr const wchar_t* RadioOffMark = L"( ) ";

// Whether entry `index`'s key is among `keys`.
bool listed(const CArray<CUnicodeString>& keys, const CMenuEntries& entries, int index)
{
    const CEntryKey key(entries, index);
    for (int i = 0; i < keys.Size(); ++i) {
        if (key.Is(keys[i])) {
            return true;
        }
    }
    return false;
}

// Which entries are on, and the entries as the checklist draws them.
class CChecklistState {
public:
    CChecklistState(const CMenuEntries& entries, const CChecklistOptions& options)
        : source(entries), radio(options.Radio),
          shown(entries, options.List.ShowKeys, [this](int index) { return markOf(index); })
    {
        on.SetSize(entries.Count());
        bool anyOn = false;
        // Keys are read only when some are to be on: a long list's are decoded one by one.
        for (int i = 0; i < entries.Count() && !options.InitiallyOn.IsEmpty(); ++i) {
            on[i] = entries.IsActive(i) && !(radio && anyOn) && listed(options.InitiallyOn, entries, i);
            anyOn = anyOn || on[i];
        }
        if (radio && !anyOn) {
            on[firstActive()] = true;
        }
    }

    // The marks are of one width, so that a toggle changes no entry's rows.
    const CListTexts& Shown() const { return shown; }

    // The first entry that is on, else the first active entry.
    int FirstSelection() const
    {
        for (int i = 0; i < on.Size(); ++i) {
            if (on[i]) {
                return i;
            }
        }
        return firstActive();
    }

    void Toggle(int index)
    {
        if (radio) {
            for (int i = 0; i < on.Size(); ++i) {
                on[i] = false;
            }
            on[index] = true;
            return;
        }
        on[index] = !on[index];
    }

    bool IsOn(int index) const { return on[index]; }

    CArray<CUnicodeString> KeysOn() const
    {
        CArray<CUnicodeString> keys;
        for (int i = 0; i < on.Size(); ++i) {
            if (on[i]) {
                keys.Add(source.Key(i));
            }
        }
        return keys;
    }

private:
    int firstActive() const
    {
        for (int i = 0; i < source.Count(); ++i) {
            if (source.IsActive(i)) {
                return i;
            }
        }
        return 0;
    }

    const wchar_t* markOf(int index) const
    {
        return radio ? (on[index] ? RadioOnMark : RadioOffMark) : (on[index] ? CheckedMark : UncheckedMark);
    }

    const CMenuEntries& source;
    const bool radio;
    CArray<bool> on;
    const CListTexts shown;
};

// The query line's Tab and Alt-A on the checklist's marks.
struct CChecklistMarks {
    CChecklistState& State;
    bool Radio;
    bool Toggle(int index)
    {
        State.Toggle(index);
        return true;
    }
    // Every match on: not in radio mode, where one entry is on; comments have no mark.
    bool TurnOn(int index)
    {
        if (Radio || !State.Shown().Entries().IsActive(index) || State.IsOn(index)) {
            return false;
        }
        State.Toggle(index);
        return true;
    }
};

CChecklistResult resultOf(TDialogStatus status, CArray<CUnicodeString> keys = CArray<CUnicodeString>())
{
    CChecklistResult result;
    result.Status = status;
    result.Keys = std::move(keys);
    return result;
}

} // namespace

CChecklistResult ShowChecklist(const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    const CChecklistOptions& options)
{
    return ShowChecklist(caption, CMenuItemEntries(entries), options);
}

CChecklistResult ShowChecklist(const CUnicodeString& caption, const CMenuEntries& entries,
    const CChecklistOptions& options)
{
    const CThemeScope theme(options.Theme);
    if (!HasActiveEntry(entries)) {
        return resultOf(DS_Failed);
    }
    CChecklistState state(entries, options);
    int selection = state.FirstSelection();

    CChecklistMarks marks{state, options.Radio};
    const TDialogStatus ended = runMenuKeyLoop(caption, state.Shown(), selection, options.TimeoutMilliseconds,
        options.EscapeDelayMilliseconds, options.List, [&state, &selection](const CKey& key) {
            if (key.Code == KC_Character && key.Character == L' ' && key.Modifiers == KM_None) {
                state.Toggle(selection);
                return true;
            }
            return false;
        }, marks);
    return ended == DS_Chosen ? resultOf(DS_Chosen, state.KeysOn()) : resultOf(ended);
}

} // namespace ConsoleTools
} // namespace Torvane
