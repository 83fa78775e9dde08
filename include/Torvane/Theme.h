/// \file
/// Colour themes by roles, and dialogs without colour.
///
/// A theme names colours for the roles of what dialogs draw (the selection,
/// a button, a caption, ...). Each dialog's options may point at one
/// (`Theme`); a null pointer means the theme in effect: the one a
/// CThemeScope put in place, else none. With no theme at all, every dialog
/// keeps the colours it always had, byte for byte, and ShowMenu,
/// ShowScrolledText and the message handler draw with the theme in effect
/// only. Not for a signal handler; no environment variable is read (the
/// command builds its theme from NO_COLOR, TORVANE_COLORS and the theme file
/// itself).
#pragma once

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

/// What a dialog draws, each in colours of its own.
enum TThemeRole : int {
    TR_Text = 0,        ///< text in the dialog's default colours, and the screen's blank cells
    TR_Caption,         ///< a dialog's caption or question
    TR_Selection,       ///< the selected entry of a list
    TR_Marked,          ///< the mark of an entry that is on ("[x]", "*")
    TR_Match,           ///< what a query or a search found in a line
    TR_Border,          ///< a window's frame and inside
    TR_Title,           ///< a window's title in its frame
    TR_Button,          ///< a button that is not focused
    TR_FocusedButton,   ///< the focused button or answer
    TR_Footer,          ///< the viewer's footer and a list's count
    TR_Error,           ///< an error line or a field that is missing
    TR_Backdrop,        ///< the screen around windows, and the back title
    TR_Field,           ///< an input field, a gauge's bar
    TR_ScrollMark,      ///< the marks that say a list or a text goes on
    TR_RoleCount        ///< how many roles there are
};

/// The name of `role` as theme text spells it ("focused-button");
/// an empty string for a value outside the enumeration.
const char* ThemeRoleName(TThemeRole role) noexcept;

/// One colour of a theme: not set (the dialog's own), the terminal's
/// default, or an index of the 256-colour palette (0 to 7 the eight colours
/// in SGR order, 8 to 15 their bright forms, 16 to 255 xterm's cube and
/// greys). An index outside 0 to 255 counts as not set.
struct CThemeColor {
    static constexpr int NotSet = -2;        ///< the dialog's own colour
    static constexpr int TerminalDefault = -1;  ///< SGR 39 or 49
    int Index = NotSet;  ///< NotSet, TerminalDefault or 0 to 255

    /// True for TerminalDefault and 0 to 255.
    bool IsSet() const noexcept { return Index == TerminalDefault || (Index >= 0 && Index <= 255); }
};

/// The two colours of a role; either may be left as the dialog's own.
struct CRoleColors {
    CThemeColor Foreground;  ///< the characters' colour
    CThemeColor Background;  ///< the cells' colour
};

/// The colours of every role, or none at all.
struct CTheme {
    /// No colour sequence at all (NO_COLOR): every colour a dialog would
    /// set becomes the terminal's default, and what colour showed shows
    /// through renditions instead: the selection, the focused button and
    /// fields in negative image, marks, titles and errors in bold, matches
    /// underlined. The roles' colours are then not used.
    bool NoColor = false;
    /// Each role's colours, by TThemeRole; unset colours are the dialog's own.
    CRoleColors Roles[TR_RoleCount] = {};

    /// True when the theme changes nothing: no NoColor and no colour set.
    bool ChangesNothing() const noexcept;
};

/// Puts `theme` in effect for every dialog that names none, for the scope's
/// lifetime; the one in effect before comes back at its end. Scopes nest.
/// The theme is copied.
class CThemeScope {
public:
    /// Puts a copy of `theme` in effect.
    explicit CThemeScope(const CTheme& theme);
    /// A null pointer changes nothing: the theme in effect stays.
    explicit CThemeScope(const CTheme* theme);
    /// Puts the theme in effect before back.
    ~CThemeScope();

    CThemeScope(const CThemeScope&) = delete;
    CThemeScope& operator=(const CThemeScope&) = delete;

private:
    const CTheme* previous;
    CTheme own;
    bool installed;
};

/// The theme in effect; a theme that changes nothing when none is.
const CTheme& ThemeInEffect() noexcept;

/// Sets the colours of `role` for the next output: where the theme in effect
/// sets a colour of the role, that one, else `foreground` and `background`,
/// the dialog's own. When the theme sets neither, the bytes are exactly those
/// of SetConsoleColor(foreground, background). Under NoColor: SGR 0 and the
/// role's rendition (see CTheme::NoColor), no colour.
void UseRoleColors(TThemeRole role, TConsoleColor foreground, TConsoleColor background);

/// True when the theme in effect sets a colour of `role`, or has NoColor:
/// a dialog that shows the role in negative image by default asks this
/// before calling UseRoleColors instead.
bool ThemeTakesRole(TThemeRole role) noexcept;

/// SGR 39;49: the terminal's own colours, whatever the theme (a dialog's
/// way out); under NoColor, SGR 0 (no rendition left on).
void UseTerminalColors();

} // namespace ConsoleTools
} // namespace Torvane
