/*
 * Turns key presses into viewer commands and works out where a scroll command leads. Two tables,
 * one for single bytes and one for decoded keys, give the same set of commands, so firstLineAfter
 * serves both. Nothing is remembered between calls: a result depends on the arguments alone. The
 * new first line is left uncorrected here; getCorrectedFirstLine brings it back into the text.
 */
#include "ViewerCommands.h"

#include <cstdint>
#include <cstdio>

#include "Torvane/KeyBytes.h"

namespace Torvane {
namespace ConsoleTools {

TViewerCommand viewerCommandOfByte(int byte) noexcept
{
    // Each byte is judged alone, so a sequence that arrives in several reads acts the same as one
    // that arrives whole.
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

// Space and q work under any options; the search characters give None while options.Search is off.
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
        // A q with Ctrl gives None here instead of Close, while Shift with Up still scrolls one
        // line.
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
    case KC_EndOfInput:
        return TViewerCommand::Close;
    default:
        return TViewerCommand::None;
    }
}

namespace {

// a + b, held at the ends of the 64-bit range instead of overflowing.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Only two numbers of the same sign can overflow, so the sign of b tells which end was
        // passed: INT64_MAX + 20 stays INT64_MAX.
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

} // namespace

std::int64_t firstLineAfter(TViewerCommand command, std::int64_t firstLine, int pageHeight,
    std::int64_t lineCount) noexcept
{
    const std::int64_t pageStep = static_cast<std::int64_t>(pageHeight) - 1;
    switch (command) {
    case TViewerCommand::LineUp:
        return saturatingAdd(firstLine, -1);
    case TViewerCommand::LineDown:
        return saturatingAdd(firstLine, 1);
    case TViewerCommand::PageUp:
        return saturatingAdd(firstLine, -pageStep);
    case TViewerCommand::PageDown:
        return saturatingAdd(firstLine, pageStep);
    case TViewerCommand::Start:
        return 0;
    case TViewerCommand::End:
        // One past the last index: for 300 lines and 21 rows the correction turns 300 into 279,
        // the start of the last full page.
        return lineCount;
    default:
        return firstLine;
    }
}

// PositionFooter and Follow count too, though viewerCommandOfKey looks at neither.
bool readsWholeKeys(const CScrolledLinesOptions& options) noexcept
{
    return options.EscapeCloses || options.Search || options.Sideways || options.PositionFooter || options.Follow;
}

} // namespace ConsoleTools
} // namespace Torvane
