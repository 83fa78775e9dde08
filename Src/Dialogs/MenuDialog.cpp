// The menu that reads whole keys and can be cancelled.

#include "DialogMenu.h"
#include "Menu.h"
#include "Torvane/Dialogs.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

CMenuDialogResult resultOf(TDialogStatus status, const CUnicodeString& key = CUnicodeString())
{
    CMenuDialogResult result;
    result.Status = status;
    result.Key = key;
    return result;
}

} // namespace

CMenuDialogResult ShowMenuDialog(const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    const CMenuDialogOptions& options)
{
    if (!hasActiveEntry(entries)) {
        return resultOf(DS_Failed);
    }
    int selection = calculateFirstActiveIndex(entries, options.DefaultKey);
    // The first selection is the default entry when there is one.
    const bool hasDefault = !options.DefaultKey.IsEmpty() && entries[selection].Key == options.DefaultKey;
    const int defaultEntry = selection;

    CDialogScreen screen;
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CMenuRows rows(entries);  // the entries do not change during the call
    for (;;) {
        if (keys.DrawNow()) {
            drawMenuDialogFrame(screen, caption, entries, selection, rows);
        }
        const CKey key = keys.Next();
        switch (key.Code) {
        case KC_Enter:
            return resultOf(DS_Chosen, entries[selection].Key);
        case KC_Escape:
            return resultOf(DS_Cancelled);
        case KC_EndOfInput:
            return resultOf(DS_InputEnded);
        case KC_TimedOut:
            return hasDefault ? resultOf(DS_Chosen, entries[defaultEntry].Key) : resultOf(DS_TimedOut);
        case KC_TerminalChanged:
            screen.TerminalChanged();
            break;
        default:
            selection = selectionAfterWholeKey(entries, selection, key);
            break;
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
