// The boxes of whiptail and dialog shown through the toolkit's boxes
// (Torvane/Boxes.h): each front end gives its look and the parsed box, and
// maps what comes back onto its own results and statuses.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "cli/PeerRequest.h"
#include "commands/Commands.h"
#include "Torvane/Boxes.h"

namespace Torvane {
namespace Command {

// How one of the two programs draws and takes keys.
struct CPeerLook {
    TSubcommand Program;
    // The buttons' own labels, English (UTF-8); shown through OwnLabel.
    const char* OkLabel;
    const char* ExitLabel;  // the button of a box that only shows a file's text
    const char* CancelLabel;
    const char* YesLabel;
    const char* NoLabel;
    const char* ExtraLabel;
    const char* HelpLabel;
    ConsoleTools::TButtonStyle ButtonStyle;
    bool ButtonDivider;
    bool ButtonHotkeys;
    bool WrapButtons;
    bool ListTakesFocus;   // whiptail: Tab goes to the list too; dialog: the buttons only
    bool SpaceActivates;
    bool ChecklistHotkeys;  // a typed letter selects a checklist's entry by its tag
    bool ChecklistHomeEnd;  // Home and End move a checklist's selection
    bool MenuPageUpToFirstInView;  // Page Up in a menu goes to the first entry in view first
    bool RadioFirstOnWins;  // of several radio entries on at the start, the first stays on
    bool ListGrowsToWindow;
    bool DeleteAtEndErases;  // Delete at a field's end erases the character before the cursor
};

extern const CPeerLook WhiptailLook;
extern const CPeerLook DialogLook;

// One of the look's own labels (or another of the program's words) in the
// user's language, as that program shows it there.
Kestrum::CUnicodeString OwnLabel(const CPeerLook& look, const char* english);

// How a shown box ended, and what it gave.
struct CPeerOutcome {
    ConsoleTools::CBoxResult Box;
    bool Shown = false;      // false: the box could not be shown; Problem says why
    int FailureStatus = 0;   // with Shown false: ES_FileError for a file, else ES_Failed
    std::string Problem;
};

// Takes the terminal (the screen only for a gauge; nothing for an info box
// but the screen) and shows `box` with `options` in `look`.
// `background`, when given, holds the windows beneath the box.
CPeerOutcome ShowPeerBox(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, ConsoleTools::CBackgroundWindows* background = nullptr);

// dialog's tail box in the background: the file of `box`, read from
// `descriptor`, in a window of `background` as `options` and `look` draw
// it, for the boxes after it to be drawn over.
void FollowBeneath(const CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look, int descriptor, ConsoleTools::CBackgroundWindows& background);

// The same box on a plain terminal (PlainDialogs.h): lines written and lines
// read, never a control sequence, ending as the box on the screen would.
CPeerOutcome ShowPlainPeerBox(CCommandContext& context, const CPeerBox& box, const CPeerOptions& options,
    const CPeerLook& look);

// On a plain terminal, dialog's tail box in the background: the file's
// lines as they are now, written before the boxes after it. False with the
// problem when it cannot be read.
bool WritePlainTail(const CPeerBox& box, std::string& problem);

// What the screen and the plain boxes share: a box's text as shown, its
// list's entries, a time or range box's numbers, a calendar's date, a mixed
// gauge's state as dialog names it, and a prgbox's command started through
// sh with its output on the pipe whose end it gives (-1 with the problem).
Kestrum::CUnicodeString PeerBoxText(const CPeerBox& box, const CPeerOptions& options);
Kestrum::CArray<ConsoleTools::CListBoxEntry> PeerListEntries(const CPeerBox& box);
Kestrum::CArray<ConsoleTools::CNumberField> PeerNumberFields(const CPeerBox& box);
ConsoleTools::CCalendarDate PeerCalendarDate(const CPeerBox& box);
Kestrum::CUnicodeString PeerGaugeState(const std::string& code);
int StartPeerCommand(const std::string& command, pid_t& child, std::string& problem);

// The text of a box as both programs show it: inert (SafeText.h), with "\n"
// written as two characters starting a new line.
Kestrum::CUnicodeString PeerText(const std::string& text, bool expandNewlines = true);

} // namespace Command
} // namespace Torvane
