// The look of windows: which lines the locale can show, and each part's colours.

#include <cctype>
#include <cstdio>

#include "Torvane/ConsoleTools.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/Theme.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

bool IsUtf8Codeset(const char* codeset) noexcept
{
    if (codeset == nullptr) {
        return false;
    }
    // "UTF-8", "utf8", "UTF8": letters and digits compared without case or hyphens.
    const char* wanted = "utf8";
    for (const char* at = codeset; *at != '\0'; ++at) {
        if (*at == '-' || *at == '_') {
            continue;
        }
        if (*wanted == '\0' || std::tolower(static_cast<unsigned char>(*at)) != *wanted) {
            return false;
        }
        ++wanted;
    }
    return *wanted == '\0';
}

namespace {

struct CPartColors {
    TConsoleColor Foreground;
    TConsoleColor Background;
    bool NegativeWithoutColors;  // how the part stands out on a terminal without colours
};

CPartColors colorsOf(TWindowPart part)
{
    switch (part) {
    case WP_Backdrop:
        return {CC_White, CC_Blue, false};
    case WP_Window:
    case WP_Button:
        return {CC_Black, CC_White, false};
    case WP_Title:
    case WP_ScrollMark:
        return {CC_Blue, CC_White, false};
    case WP_FocusedButton:
    case WP_Selection:
        return {CC_White, CC_Blue, true};
    case WP_Field:
        return {CC_White, CC_Blue, true};
    }
    return {CC_Default, CC_Default, false};
}

TThemeRole roleOf(TWindowPart part)
{
    switch (part) {
    case WP_Backdrop:
        return TR_Backdrop;
    case WP_Title:
        return TR_Title;
    case WP_Button:
        return TR_Button;
    case WP_FocusedButton:
        return TR_FocusedButton;
    case WP_Selection:
        return TR_Selection;
    case WP_Field:
        return TR_Field;
    case WP_ScrollMark:
        return TR_ScrollMark;
    case WP_Window:
        break;
    }
    return TR_Border;
}

// The full-screen dialogs' colours: the terminal's own, and the menu's
// highlight for what is focused or selected. Their screen is no window, so
// the window's and the backdrop's roles do not colour it.
void useTerminalColors(TWindowPart part)
{
    const TThemeRole role = roleOf(part);
    if (part == WP_FocusedButton || part == WP_Selection) {
        UseRoleColors(role, CC_Black, CC_White);
    } else if (part != WP_Window && part != WP_Backdrop && ThemeTakesRole(role)) {
        UseRoleColors(role, CC_Default, CC_Default);
    } else {
        SetConsoleColor(CC_Default, CC_Default);
    }
}

} // namespace

void UseWindowColors(TWindowPart part, const CWindowLook& look)
{
    const CPartColors colors = colorsOf(part);
    if (look.Colors && !ThemeInEffect().NoColor) {
        std::fputs(ControlSequence::SelectPositiveImage, stdout);
        if (look.TerminalColors) {
            useTerminalColors(part);
            return;
        }
        UseRoleColors(roleOf(part), colors.Foreground, colors.Background);
        return;
    }
    SetConsoleColor(CC_Default, CC_Default);
    std::fputs(colors.NegativeWithoutColors ? ControlSequence::SelectNegativeImage
                                            : ControlSequence::SelectPositiveImage,
        stdout);
}

} // namespace ConsoleTools
} // namespace Torvane
