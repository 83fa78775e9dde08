// The theme in effect and the SGR bytes of a role's colours.

#include "Torvane/Theme.h"

#include <cstdio>
#include <string>

#include "Torvane/ControlSequences.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Returned by ThemeInEffect while no scope has installed a theme, so callers get a reference and
// need no null check.
const CTheme noTheme;
// Points at the copy held by the installed scope, so it is valid only while that scope lives.
const CTheme* themeInEffect = nullptr;

// The SGR index of a TConsoleColor (blue in bit 0 there, red in SGR's).
int sgrIndexOf(TConsoleColor color)
{
    // Swaps bits 0 and 2 and keeps bit 1: 1 (blue) gives 4, 3 gives 6, 2 stays 2.
    static const int indexes[] = {0, 4, 2, 6, 1, 5, 3, 7};
    // As unsigned, a negative value becomes a large one, so the single comparison below rejects
    // both ends.
    const unsigned value = static_cast<unsigned>(color);
    return value < sizeof indexes / sizeof indexes[0] ? indexes[value] : CThemeColor::TerminalDefault;
}

// "31", "91", "38;5;208", "39" for a foreground; the same with 4 and 10 for a background.
void appendColorCode(std::string& out, int index, bool background)
{
    // TerminalDefault and the -1 for "no colour of its own" must stay outside 0 to 255 to end up
    // here.
    if (index < 0 || index > 255) {
        out += background ? "49" : "39";
    } else if (index < 8) {
        out += background ? '4' : '3';
        out += static_cast<char>('0' + index);
    } else if (index < 16) {
        // Index 9 gives "91" as a foreground and "101" as a background.
        out += background ? "10" : "9";
        out += static_cast<char>('0' + index - 8);
    } else {
        out += background ? "48;5;" : "38;5;";
        out += std::to_string(index);
    }
}

// The rendition that stands in for a role's colours on a terminal without them.
const char* noColorRendition(TThemeRole role)
{
    switch (role) {
    case TR_Selection:
    case TR_FocusedButton:
    case TR_Field:
        // The leading 0 drops the attributes of the role written before, which would otherwise add
        // up.
        return "\x1b[0;7m";
    case TR_Marked:
    case TR_Title:
    case TR_Error:
        return "\x1b[0;1m";
    case TR_Match:
        return "\x1b[0;4m";
    default:
        return ControlSequence::SelectDefaultRendition;
    }
}

bool roleIsValid(TThemeRole role)
{
    return role >= 0 && role < TR_RoleCount;
}

int resolved(const CThemeColor& themed, int fallback)
{
    return themed.IsSet() ? themed.Index : fallback;
}

} // namespace

const char* ThemeRoleName(TThemeRole role) noexcept
{
    // Indexed by role, so the order must follow TThemeRole; a new role needs its name at the same
    // position.
    static const char* const names[TR_RoleCount] = {"text", "caption", "selection", "marked", "match", "border",
        "title", "button", "focused-button", "footer", "error", "backdrop", "field", "scroll-mark"};
    return roleIsValid(role) ? names[role] : "";
}

bool CTheme::ChangesNothing() const noexcept
{
    // NoColor alone alters the output, even with no role colour set.
    if (NoColor) {
        return false;
    }
    for (const CRoleColors& colors : Roles) {
        if (colors.Foreground.IsSet() || colors.Background.IsSet()) {
            return false;
        }
    }
    return true;
}

// Keeps its own copy, so the caller's theme may go away. Scopes must end in reverse order, as each
// puts back the pointer it saw.
CThemeScope::CThemeScope(const CTheme& theme) : previous(themeInEffect), own(theme), installed(true)
{
    themeInEffect = &own;
}

// A null theme leaves the surrounding one in effect.
CThemeScope::CThemeScope(const CTheme* theme)
    : previous(themeInEffect), own(theme != nullptr ? *theme : CTheme()), installed(theme != nullptr)
{
    if (installed) {
        themeInEffect = &own;
    }
}

CThemeScope::~CThemeScope()
{
    if (installed) {
        themeInEffect = previous;
    }
}

const CTheme& ThemeInEffect() noexcept
{
    return themeInEffect != nullptr ? *themeInEffect : noTheme;
}

bool ThemeTakesRole(TThemeRole role) noexcept
{
    const CTheme& theme = ThemeInEffect();
    if (theme.NoColor) {
        return true;
    }
    // The validity check comes first because it guards the array index.
    return roleIsValid(role) && (theme.Roles[role].Foreground.IsSet() || theme.Roles[role].Background.IsSet());
}

void UseRoleColors(TThemeRole role, TConsoleColor foreground, TConsoleColor background)
{
    const CTheme& theme = ThemeInEffect();
    if (theme.NoColor) {
        std::fputs(noColorRendition(role), stdout);
        return;
    }
    // A theme that sets only the text role still matters here, because it replaces the dialog's
    // default colours.
    if (!ThemeTakesRole(role) && !ThemeTakesRole(TR_Text)) {
        SetConsoleColor(foreground, background);
        return;
    }
    // The dialog's own default colour is the text role's, when the theme sets that.
    const CRoleColors& text = theme.Roles[TR_Text];
    const int ownForeground = foreground == CC_Default ? resolved(text.Foreground, -1) : sgrIndexOf(foreground);
    const int ownBackground = background == CC_Default ? resolved(text.Background, -1) : sgrIndexOf(background);
    // An invalid role gets here when the text role is themed; it then takes the fallbacks.
    const CRoleColors none;
    const CRoleColors& colors = roleIsValid(role) ? theme.Roles[role] : none;
    std::string sequence = ControlSequence::ControlSequenceIntroducer;
    // The role's colour wins over the dialog's. With role foreground 9, no role background and a
    // dialog background of blue (index 4), the codes are "91;44".
    appendColorCode(sequence, resolved(colors.Foreground, ownForeground), false);
    sequence += ';';
    appendColorCode(sequence, resolved(colors.Background, ownBackground), true);
    sequence += ControlSequence::SelectGraphicRenditionFinal;
    std::fputs(sequence.c_str(), stdout);
}

void UseTerminalColors()
{
    // Without colours, roles are shown by bold, underline or reverse, which resetting colours
    // alone would leave on.
    std::fputs(ThemeInEffect().NoColor ? ControlSequence::SelectDefaultRendition
                                       : ControlSequence::SelectDefaultColors,
        stdout);
}

} // namespace ConsoleTools
} // namespace Torvane
