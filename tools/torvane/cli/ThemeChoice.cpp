// Where the theme comes from, and which setting wins.

#include "cli/ThemeChoice.h"

#include <cerrno>
#include <cstdlib>

#include "cli/ThemeText.h"
#include "cli/Translated.h"
#include "sources/FileContents.h"

namespace Torvane {
namespace Command {

namespace {

const char* nonEmptyVariable(const char* name)
{
    // A variable set to an empty string counts as not set, so an empty XDG_CONFIG_HOME falls
    // through to HOME.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A larger file is no theme: its end would be read as items.
constexpr std::size_t LargestThemeFile = 64 * 1024;

} // namespace

std::string ThemeFilePath()
{
    if (const char* config = nonEmptyVariable("XDG_CONFIG_HOME")) {
        return std::string(config) + "/torvane/colors";
    }
    if (const char* home = nonEmptyVariable("HOME")) {
        return std::string(home) + "/.config/torvane/colors";
    }
    return std::string();
}

bool ChooseTheme(const CColorOptions& options, ConsoleTools::CTheme& theme, std::string& problem)
{
    // Starts from a default theme, so nothing the caller's object held before carries over.
    theme = ConsoleTools::CTheme();
    // Returns before any other source is read, so a broken theme file or variable cannot fail a
    // run with --no-color.
    if (options.NoColor) {
        theme.NoColor = true;
        return true;
    }
    const int palette = TerminalPaletteSize(std::getenv("COLORTERM"), std::getenv("TERM"));
    const std::string path = ThemeFilePath();
    // The sources are applied weakest first onto the same theme, so that a later one can override
    // an earlier one. The first that fails ends the call, and `theme` may then be partly filled.
    if (!path.empty()) {
        const CFileContents file = ReadWholeFile(path.c_str());
        if (file.Error == 0) {
            const std::string text(file.Bytes.Ptr(), static_cast<std::size_t>(file.Bytes.Length()));
            if (text.size() > LargestThemeFile) {
                problem = Filled(_("theme file '{1}' is larger than 64 KiB"), {path});
                return false;
            }
            if (!ApplyThemeText(text, palette, theme, problem)) {
                // The parser's message is wrapped in one that names the file; the new string is
                // complete before it replaces `problem`.
                problem = Filled(_("theme file '{1}': {2}"), {path, problem});
                return false;
            }
        } else if (file.Error != ENOENT && file.Error != ENOTDIR) {
            problem = DescribeReadError(path.c_str(), file.Error);
            return false;
        }
    }
    if (const char* variable = nonEmptyVariable("TORVANE_COLORS")) {
        if (!ApplyThemeText(variable, palette, theme, problem)) {
            problem = "TORVANE_COLORS: " + problem;
            return false;
        }
    }
    if (options.HasTheme && !ApplyThemeText(options.Theme, palette, theme, problem)) {
        problem = "--theme: " + problem;
        return false;
    }
    // Has to come last, since only now is it known whether a source set anything: with NO_COLOR=1
    // and a theme file that changes one role, the colours stay.
    if (theme.ChangesNothing() && nonEmptyVariable("NO_COLOR") != nullptr) {
        theme.NoColor = true;
    }
    return true;
}

} // namespace Command
} // namespace Torvane
