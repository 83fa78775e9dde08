// Theme text to roles and colours.

#include "cli/ThemeText.h"
#include "cli/Translated.h"

#include <cstring>

namespace Torvane {
namespace Command {

using ConsoleTools::CTheme;
using ConsoleTools::CThemeColor;
using ConsoleTools::TThemeRole;

namespace {

// The order is the meaning: a name's position is its colour index, 0 to 7, and colorNamed adds 8
// for the bright form, so "red" is 1 and "bright-red" is 9.
constexpr const char* colorNames[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
constexpr const char* BrightPrefix = "bright-";

struct CRgb {
    int Red, Green, Blue;
};

// xterm's default palette: the 16, then the 6x6x6 cube, then 24 greys.
CRgb rgbOf(int index)
{
    static const CRgb sixteen[16] = {{0, 0, 0}, {205, 0, 0}, {0, 205, 0}, {205, 205, 0}, {0, 0, 238},
        {205, 0, 205}, {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0}, {0, 255, 0},
        {255, 255, 0}, {92, 92, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The index must already lie in 0 to 255: a negative one would read before the table.
    // NearestOf16 sorts out the values beyond that range before it calls here.
    if (index < 16) {
        return sixteen[index];
    }
    if (index < 232) {
        static const int levels[6] = {0, 95, 135, 175, 215, 255};
        // The offset into the cube is read as three base-6 digits, red first. Index 110 gives 94,
        // whose digits are 2, 3 and 4, so the colour is 135, 175, 215.
        const int cube = index - 16;
        return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
    }
    // The greys climb in steps of 10, from 8 at index 232 to 238 at index 255.
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

std::string trimmed(const std::string& text)
{
    // The carriage return counts as a blank, so lines ending in CR LF leave no stray byte on the
    // last item.
    const char* blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    // Without this return, a text of blanks alone would hand npos to substr, which throws.
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool roleNamed(const std::string& name, TThemeRole& role)
{
    for (int i = 0; i < ConsoleTools::TR_RoleCount; ++i) {
        if (name == ConsoleTools::ThemeRoleName(static_cast<TThemeRole>(i))) {
            // The role is written only on a match, so the caller's value survives an unknown name.
            role = static_cast<TThemeRole>(i);
            return true;
        }
    }
    return false;
}

// An empty name leaves the colour unset.
bool colorNamed(const std::string& name, int paletteSize, CThemeColor& color)
{
    if (name.empty()) {
        color = CThemeColor();
        return true;
    }
    if (name == "default") {
        color.Index = CThemeColor::TerminalDefault;
        return true;
    }
    // The prefix is split off before the lookup. A bare "bright-" leaves an empty base, which
    // matches no name and is refused below.
    const bool bright = name.compare(0, std::strlen(BrightPrefix), BrightPrefix) == 0;
    const std::string base = bright ? name.substr(std::strlen(BrightPrefix)) : name;
    for (int i = 0; i < 8; ++i) {
        if (base == colorNames[i]) {
            color.Index = bright ? i + 8 : i;
            return true;
        }
    }
    // At most three digits get past this test, so std::stoi can neither overflow nor meet a text
    // without digits. "bright-3" is refused too: the prefix goes with names only.
    if (bright || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int index = std::stoi(name);
    if (index > 255) {
        return false;
    }
    // With a palette of 16, index 196 (255, 0, 0) is stored as 9, the bright red of the same
    // value.
    color.Index = paletteSize >= 256 ? index : NearestOf16(index);
    return true;
}

// What a problem shows of an item: its bytes, all but printable ASCII as "?", cut long.
std::string shownItem(const std::string& item)
{
    constexpr std::size_t Longest = 60;
    std::string shown;
    for (std::size_t i = 0; i < item.size() && i < Longest; ++i) {
        const unsigned char byte = static_cast<unsigned char>(item[i]);
        shown += byte < 0x20 || byte >= 0x7F ? '?' : item[i];  // names are ASCII: nothing else need show
    }
    return item.size() > Longest ? shown + "..." : shown;
}

bool applyItem(const std::string& item, int paletteSize, CTheme& theme, std::string& reason)
{
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) {
        reason = _("no '=' after the role");
        return false;
    }
    const std::string roleName = trimmed(item.substr(0, equals));
    TThemeRole role = ConsoleTools::TR_Text;
    if (!roleNamed(roleName, role)) {
        reason = Filled(_("unknown role '{1}'"), {shownItem(roleName)});
        return false;
    }
    const std::string colors = item.substr(equals + 1);
    const std::size_t comma = colors.find(',');
    // Without a comma the count is npos, and substr then takes the whole text as the foreground.
    const std::string foreground = trimmed(colors.substr(0, comma));
    const std::string background = comma == std::string::npos ? std::string() : trimmed(colors.substr(comma + 1));
    // The split was made at the first comma, so a third colour shows up as a comma still inside
    // the background.
    if (comma != std::string::npos && background.find(',') != std::string::npos) {
        reason = _("more than two colours");
        return false;
    }
    // Both colours are parsed into locals first, so a bad background cannot leave the role with
    // only its foreground changed.
    CThemeColor parsed[2];
    const std::string* names[2] = {&foreground, &background};
    for (int i = 0; i < 2; ++i) {
        if (!colorNamed(*names[i], paletteSize, parsed[i])) {
            reason = Filled(_("unknown colour '{1}'"), {shownItem(*names[i])});
            return false;
        }
    }
    // Each side may be empty, but not both: "title=" and "title=," end here.
    if (!parsed[0].IsSet() && !parsed[1].IsSet()) {
        reason = _("no colour");
        return false;
    }
    // Both halves are assigned, also an unset one, so a later item replaces an earlier one for the
    // same role: "title=red:title=,blue" ends with no foreground set.
    theme.Roles[role].Foreground = parsed[0];
    theme.Roles[role].Background = parsed[1];
    return true;
}

} // namespace

int TerminalPaletteSize(const char* colorTerm, const char* term)
{
    // COLORTERM has to match in full, while TERM is searched for a part, as in "xterm-256color".
    if (colorTerm != nullptr && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
        return 256;
    }
    if (term != nullptr && (std::strstr(term, "256color") != nullptr || std::strstr(term, "direct") != nullptr)) {
        return 256;
    }
    return 16;
}

int NearestOf16(int index)
{
    // Values outside the palette are clamped to 0 or 15, which also keeps rgbOf within its tables.
    if (index < 16 || index > 255) {
        return index < 0 ? 0 : (index > 255 ? 15 : index);
    }
    const CRgb wanted = rgbOf(index);
    int nearest = 0;
    long best = -1;
    for (int i = 0; i < 16; ++i) {
        const CRgb candidate = rgbOf(i);
        const long red = candidate.Red - wanted.Red;
        const long green = candidate.Green - wanted.Green;
        const long blue = candidate.Blue - wanted.Blue;
        const long distance = red * red + green * green + blue * blue;
        // A negative best means that nothing has been compared yet. The strict "<" keeps the lower
        // index on a tie. Index 244 is grey 128, at distance 3 from entry 8 (127, 127, 127), which
        // wins.
        if (best < 0 || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

bool ApplyThemeText(const std::string& text, int paletteSize, CTheme& theme, std::string& problem)
{
    // Lines first, so that a comment line may hold a ':'; then the items of each.
    std::size_t lineStart = 0;
    // The "<=" lets the end of the text count as the start of a last, empty line. The loop ends
    // because lineStart then becomes size + 1.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Only a line whose first non-blank character is "#" is skipped. After a ":" the mark has
        // no such meaning, so "title=red:#x" fails for want of a "=".
        if (trimmed(line).compare(0, 1, "#") == 0) {
            continue;
        }
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t end = line.find(':', start);
            if (end == std::string::npos) {
                end = line.size();
            }
            const std::string item = trimmed(line.substr(start, end - start));
            start = end + 1;
            std::string reason;
            // Empty items are passed over, so blank lines, doubled colons and a colon at the end
            // do no harm.
            if (!item.empty() && !applyItem(item, paletteSize, theme, reason)) {
                problem = Filled(_("bad theme item '{1}': {2}"), {shownItem(item), reason});
                return false;
            }
        }
    }
    return true;
}

} // namespace Command
} // namespace Torvane
