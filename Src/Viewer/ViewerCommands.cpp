/*
 * Turns key presses into viewer commands, and scroll commands into a new first line. A key is
 * looked up as a single byte, as a whole key, or by CLessKeys::Feed, which falls back on the
 * whole-key table for keys less's own tables leave alone. firstLineAfter and firstLineAfterLess
 * then do the arithmetic, both through relativeStep, so a line or page step means the same in
 * either. CLessKeys alone keeps state between keys: a number being typed and a letter being waited
 * for. The resulting line is not held within the text, so the page must be settled from it
 * afterwards.
 */
#include "ViewerCommands.h"

#include <cstdint>
#include <cstdio>

#include "SaturatingSum.h"
#include "Torvane/KeyBytes.h"

namespace Torvane {
namespace ConsoleTools {

// Takes an int rather than a char so that EOF stays distinct from every byte value.
TViewerCommand viewerCommandOfByte(int byte) noexcept
{
    switch (byte) {
    case KeyByte::Up:
        return TViewerCommand::LineUp;
    case KeyByte::Down:
        return TViewerCommand::LineDown;
    case KeyByte::Home:
    case KeyByte::XtermHome:
        return TViewerCommand::Start;
    case KeyByte::End:
    case KeyByte::XtermEnd:
        return TViewerCommand::End;
    case KeyByte::PageUp:
        return TViewerCommand::PageUp;
    case KeyByte::PageDown:
    case KeyByte::Space:
        return TViewerCommand::PageDown;
    case KeyByte::Quit:
    case EOF:  // no key can come any more: leave as after "q" rather than wait forever
        return TViewerCommand::Close;
    default:
        return TViewerCommand::None;
    }
}

namespace {

// The search keys give None while options.Search is off; space and "q" work whatever the options
// are. Case matters: "n" repeats a search, "N" reverses it.
TViewerCommand commandOfCharacter(wchar_t character, const CScrolledLinesOptions& options) noexcept
{
    switch (character) {
    case L' ':
        return TViewerCommand::PageDown;
    case L'q':
        return TViewerCommand::Close;
    case L'/':
        return options.Search ? TViewerCommand::SearchForward : TViewerCommand::None;
    case L'?':
        return options.Search ? TViewerCommand::SearchBackward : TViewerCommand::None;
    case L'n':
        return options.Search ? TViewerCommand::RepeatSearch : TViewerCommand::None;
    case L'N':
        return options.Search ? TViewerCommand::RepeatSearchReversed : TViewerCommand::None;
    default:
        return TViewerCommand::None;
    }
}

} // namespace

TViewerCommand viewerCommandOfKey(const CKey& key, const CScrolledLinesOptions& options) noexcept
{
    // Keys with Ctrl or Alt are other keys; Shift only comes with a sequence's
    // modifier parameter, which changes nothing here.
    if ((key.Modifiers & ~static_cast<unsigned>(KM_Shift)) != 0) {
        // Without this return Alt-q would close the viewer as "q" does, because only the modifiers
        // tell the two apart.
        return TViewerCommand::None;
    }
    switch (key.Code) {
    case KC_Character:
        return commandOfCharacter(key.Character, options);
    case KC_Up:
        return TViewerCommand::LineUp;
    case KC_Down:
        return TViewerCommand::LineDown;
    case KC_PageUp:
        return TViewerCommand::PageUp;
    case KC_PageDown:
        return TViewerCommand::PageDown;
    case KC_Home:
        return TViewerCommand::Start;
    case KC_End:
        return TViewerCommand::End;
    case KC_Left:
        return options.Sideways ? TViewerCommand::Left : TViewerCommand::None;
    case KC_Right:
        return options.Sideways ? TViewerCommand::Right : TViewerCommand::None;
    case KC_Escape:
        return options.EscapeCloses ? TViewerCommand::Close : TViewerCommand::None;
    // Unlike Escape, this closes under any options, since no later key could do it.
    case KC_EndOfInput:
        return TViewerCommand::Close;
    default:
        return TViewerCommand::None;
    }
}

// `step` is written only when the result is true, so a caller must not read it as an answer after
// false.
bool relativeStep(TViewerCommand command, std::int64_t count, int pageHeight, std::int64_t& step) noexcept
{
    // A page of 24 rows steps 23 lines, which leaves one old line in view.
    const std::int64_t pageStep = static_cast<std::int64_t>(pageHeight) - 1;
    // 24 rows give 12. One row would give 1 / 2 = 0 and a key that moves nothing, hence the
    // minimum of 1.
    const std::int64_t half = pageHeight / 2 > 0 ? pageHeight / 2 : 1;
    // Zero counts as a typed number: "0" then "j" gives a step of 0, not the default of 1.
    const bool counted = count >= 0;
    switch (command) {
    case TViewerCommand::LineUp:
        step = counted ? -count : -1;
        return true;
    case TViewerCommand::LineDown:
        step = counted ? count : 1;
        return true;
    case TViewerCommand::PageUp:
        step = counted ? -count : -pageStep;
        return true;
    case TViewerCommand::PageDown:
        step = counted ? count : pageStep;
        return true;
    case TViewerCommand::HalfPageUp:
        step = counted ? -count : -half;
        return true;
    case TViewerCommand::HalfPageDown:
        step = counted ? count : half;
        return true;
    default:
        return false;
    }
}

std::int64_t firstLineAfter(TViewerCommand command, std::int64_t firstLine, int pageHeight,
    std::int64_t lineCount) noexcept
{
    std::int64_t step = 0;
    // relativeStep knows the half-page commands too, but here they must leave the line alone, so
    // they are kept from it and end in the default case below. The -1 asks for the steps without a
    // number.
    if (command != TViewerCommand::HalfPageUp && command != TViewerCommand::HalfPageDown
        && relativeStep(command, -1, pageHeight, step)) {
        return saturatingSum(firstLine, step);
    }
    switch (command) {
    case TViewerCommand::Start:
        return 0;
    case TViewerCommand::End:
        // One past the last line, as lines are numbered from 0; settling the page brings it back
        // into the text.
        return lineCount;
    default:
        return firstLine;
    }
}

bool readsWholeKeys(const CScrolledLinesOptions& options) noexcept
{
    return options.EscapeCloses || options.Search || options.Sideways || options.PositionFooter || options.Follow
        || options.LessKeys || options.PatternSearch || options.RawColors || options.WrapLines;
}

namespace {

// The largest number typed before a key: more digits are dropped.
constexpr std::int64_t LargestCount = 999999999999LL;

// Expects capital letters. Ctrl-N and a typed "N" carry the same letter, and Feed tells them apart
// by key.Code before it picks a table.
TViewerCommand lessCommandOfControl(wchar_t letter) noexcept
{
    switch (letter) {
    case L'N':
    case L'E':
    case L'J':  // Ctrl-J is Enter on some terminals' settings
        return TViewerCommand::LineDown;
    case L'P':
    case L'Y':
    case L'K':
        return TViewerCommand::LineUp;
    case L'F':
    case L'V':
        return TViewerCommand::PageDown;
    case L'B':
        return TViewerCommand::PageUp;
    case L'D':
        return TViewerCommand::HalfPageDown;
    case L'U':
        return TViewerCommand::HalfPageUp;
    default:
        return TViewerCommand::None;
    }
}

// Space, "q" and the search keys are absent on purpose of the fallback: None here sends them on to
// viewerCommandOfKey.
TViewerCommand lessCommandOfCharacter(wchar_t character, bool counted) noexcept
{
    switch (character) {
    case L'j':
    case L'e':
        return TViewerCommand::LineDown;
    case L'k':
    case L'y':
        return TViewerCommand::LineUp;
    case L'f':
    case L'z':
        return TViewerCommand::PageDown;
    case L'b':
    case L'w':
        return TViewerCommand::PageUp;
    case L'd':
        return TViewerCommand::HalfPageDown;
    case L'u':
        return TViewerCommand::HalfPageUp;
    case L'g':
    case L'<':
        // With a number "g" and "G" do the same; without one they go to opposite ends.
        return counted ? TViewerCommand::GoToLine : TViewerCommand::Start;
    case L'G':
    case L'>':
        return counted ? TViewerCommand::GoToLine : TViewerCommand::End;
    case L'%':
        return counted ? TViewerCommand::GoToPercent : TViewerCommand::Start;
    case L'=':
        return TViewerCommand::Info;
    case L'h':
        return TViewerCommand::Help;
    case L'r':
        return TViewerCommand::Repaint;
    case L'F':
        return TViewerCommand::FollowEnd;
    case L'&':
        return TViewerCommand::Filter;
    default:
        return TViewerCommand::None;
    }
}

bool isMarkLetter(const CKey& key) noexcept
{
    return key.Code == KC_Character && key.Modifiers == KM_None
        && ((key.Character >= L'a' && key.Character <= L'z') || (key.Character >= L'A' && key.Character <= L'Z'));
}

} // namespace

// The order of the checks matters. A pending letter comes first, or "mm" would start a new wait
// instead of setting mark m, and the digit in "-5" would start a number.
CLessAction CLessKeys::Feed(const CKey& key, const CScrolledLinesOptions& options) noexcept
{
    CLessAction action;
    if (waitingForLetter != TViewerCommand::None) {
        if (waitingForLetter == TViewerCommand::NextSource) {
            // ":n" and ":p"; anything else after ":" is dropped.
            const bool plainKey = key.Code == KC_Character && key.Modifiers == KM_None;
            // NextSource was only the sign that ":" came; the direction is decided here.
            action.Command = plainKey && key.Character == L'n' ? TViewerCommand::NextSource
                : plainKey && key.Character == L'p'            ? TViewerCommand::PreviousSource
                                                               : TViewerCommand::None;
        } else if (isMarkLetter(key) || (waitingForLetter == TViewerCommand::Option && key.Code == KC_Character
                                            && key.Modifiers == KM_None && key.Character > L' ')) {
            // The command waited for becomes the result: "m" then "a" gives SetMark with Letter
            // "a". Marks take ASCII letters only, an option any character above space.
            action.Command = waitingForLetter;
            action.Letter = key.Character;
        }
        // Both are cleared even when the key did not fit, so a number typed before "m" cannot
        // reach a later command.
        waitingForLetter = TViewerCommand::None;
        count = -1;
        return action;  // any other key drops the mark
    }
    const bool plain = (key.Modifiers & ~static_cast<unsigned>(KM_Shift)) == 0;
    if (key.Code == KC_Character && plain && key.Character >= L'0' && key.Character <= L'9') {
        const std::int64_t digit = key.Character - L'0';
        // The first digit replaces the -1, so "12" goes from -1 to 1 to 12. Once the count is
        // above 99999999999 further digits are ignored, which keeps it to 12 digits and far from
        // overflow.
        count = count < 0 ? digit : count > LargestCount / 10 ? count : count * 10 + digit;
        return action;
    }
    if (key.Code == KC_Character && plain && (key.Character == L'm' || key.Character == L'\'' || key.Character == L'-')) {
        waitingForLetter = key.Character == L'm' ? TViewerCommand::SetMark
            : key.Character == L'-'             ? TViewerCommand::Option
                                                : TViewerCommand::GoToMark;
        return action;
    }
    if (key.Code == KC_Character && plain && key.Character == L':' && options.FileKeys) {
        waitingForLetter = TViewerCommand::NextSource;
        return action;
    }
    const bool counted = count >= 0;
    if (key.Code == KC_Control) {
        action.Command = lessCommandOfControl(key.Character);
    } else if (key.Code == KC_Enter) {
        action.Command = TViewerCommand::LineDown;
    } else if (key.Code == KC_Character && plain) {
        action.Command = lessCommandOfCharacter(key.Character, counted);
    } else if (key.Code == KC_Character && (key.Modifiers & KM_Alt) != 0) {
        // Alt-v a page back, Alt-< and Alt-> the ends, as in Emacs and less.
        action.Command = key.Character == L'v' ? TViewerCommand::PageUp
            : key.Character == L'<'            ? TViewerCommand::Start
            : key.Character == L'>'            ? TViewerCommand::End
                                               : TViewerCommand::None;
    }
    if (action.Command == TViewerCommand::None) {
        // Arrows, space and "q" get here with their number intact: "5" then Down still moves five
        // lines.
        action.Command = viewerCommandOfKey(key, options);  // the table every viewer of whole keys has
    }
    action.Count = counted ? count : -1;
    // Reached by unknown keys as well, so they drop a typed number. The count must be copied into
    // the action before this.
    count = -1;
    return action;
}

std::int64_t firstLineAfterLess(const CLessAction& action, std::int64_t firstLine, int pageHeight,
    std::int64_t lineCount) noexcept
{
    std::int64_t step = 0;
    if (relativeStep(action.Command, action.Count, pageHeight, step)) {
        return saturatingSum(firstLine, step);
    }
    switch (action.Command) {
    case TViewerCommand::GoToLine:
        // Typed lines count from 1 and lines here from 0: 5 gives 4, and both 0 and 1 give the
        // first line.
        return action.Count > 0 ? action.Count - 1 : 0;
    case TViewerCommand::GoToPercent: {
        const std::int64_t percent = action.Count > 100 ? 100 : action.Count;
        // lineCount * percent / 100 without overflowing for any count of lines.
        return lineCount / 100 * percent + lineCount % 100 * percent / 100;
    }
    default:
        return firstLineAfter(action.Command, firstLine, pageHeight, lineCount);
    }
}

} // namespace ConsoleTools
} // namespace Torvane
