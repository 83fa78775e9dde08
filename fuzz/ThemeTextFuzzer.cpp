// The theme text of the torvane command, for any bytes:
//   - it is taken or refused, never more; a refusal names an item in a line
//     of printable ASCII, and leaves what the items before it set;
//   - every colour it sets is the default or an index of 0 to 255, and on a
//     terminal of 16 colours below 16;
//   - taken twice it sets the same theme (items only set, never add up).

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "cli/ThemeText.h"

using namespace TorvaneFuzz;
using Torvane::ConsoleTools::CTheme;
using Torvane::ConsoleTools::CThemeColor;

namespace {

void checkColor(const CThemeColor& color, int palette, const std::string& text)
{
    FUZZ_CHECK(color.Index == CThemeColor::NotSet || color.Index == CThemeColor::TerminalDefault
            || (color.Index >= 0 && color.Index < palette),
        "colour " + std::to_string(color.Index) + " from " + printable(text));
}

bool sameTheme(const CTheme& left, const CTheme& right)
{
    for (int i = 0; i < Torvane::ConsoleTools::TR_RoleCount; ++i) {
        if (left.Roles[i].Foreground.Index != right.Roles[i].Foreground.Index
            || left.Roles[i].Background.Index != right.Roles[i].Background.Index) {
            return false;
        }
    }
    return left.NoColor == right.NoColor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const int palette : {16, 256}) {
        CTheme theme;
        std::string problem;
        const bool taken = Torvane::Command::ApplyThemeText(text, palette, theme, problem);
        if (!taken) {
            FUZZ_CHECK(problem.compare(0, 16, "bad theme item '") == 0, "problem: " + printable(problem));
            for (const char c : problem) {
                FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F,
                    "not printable ASCII in " + printable(problem));
            }
        }
        FUZZ_CHECK(!theme.NoColor, "NoColor from " + printable(text));
        for (const auto& role : theme.Roles) {
            checkColor(role.Foreground, palette, text);
            checkColor(role.Background, palette, text);
        }
        if (taken) {
            CTheme again = theme;
            std::string ignored;
            FUZZ_CHECK(Torvane::Command::ApplyThemeText(text, palette, again, ignored) && sameTheme(again, theme),
                "taken twice, another theme: " + printable(text));
        }
    }
    return 0;
}
