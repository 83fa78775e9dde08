// The menu that reads whole keys and can be cancelled.

#include "DialogMenu.h"
#include "Menu.h"
#include "Torvane/Dialogs.h"
#include "Torvane/Theme.h"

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
    return ShowMenuDialog(caption, CMenuItemEntries(entries), options);
}

CMenuDialogResult ShowMenuDialog(const CUnicodeString& caption, const CMenuEntries& entries,
    const CMenuDialogOptions& options)
{
    const CThemeScope theme(options.Theme);
    if (!HasActiveEntry(entries)) {
        return resultOf(DS_Failed);
    }
    int selection = calculateFirstActiveIndex(entries, options.DefaultKey);
    // The first selection is the default entry when there is one.
    const bool hasDefault = !options.DefaultKey.IsEmpty() && entries.Key(selection) == options.DefaultKey;
    const int defaultEntry = selection;

    // With the key column the texts shown differ from the entries' own.
    const CListTexts shown(entries, options.List.ShowKeys);
    CNoMarks noMarks;
    const TDialogStatus ended = runMenuKeyLoop(caption, shown, selection,
        options.TimeoutMilliseconds, options.EscapeDelayMilliseconds, options.List, [](const CKey&) { return false; },
        noMarks);
    if (ended == DS_Chosen) {
        return resultOf(DS_Chosen, entries.Key(selection));
    }
    if (ended == DS_TimedOut && hasDefault) {
        return resultOf(DS_Chosen, entries.Key(defaultEntry));
    }
    return resultOf(ended);
}

} // namespace ConsoleTools
} // namespace Torvane
