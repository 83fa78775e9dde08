// Terminal columns of characters and texts.
#include <gtest/gtest.h>

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Two tables of expectations pin the width of single characters and of whole texts. A character
// counts zero, one or two columns, and controls and values that are not valid code points still
// count one, so a text's width is the plain sum over its characters, with no joining of sequences.
TEST(CharacterWidthTest, CountsTheColumnsAterminalGivesTheCharacter)
{
    struct {
        // Wider than wchar_t, so that -5 and 0x110000 can stand in the table as plain numbers; the
        // conversion happens only in the call.
        long long Value;
        int Expected;
        const char* What;
    } const cases[] = {
        {'A', 1, "a letter"},
        {0x07, 1, "a C0 control"},
        {0x7F, 1, "DEL"},
        {0x9B, 1, "a C1 control"},
        {0xE9, 1, "a Latin letter with an accent"},
        {0x301, 0, "a combining acute accent"},
        {0x200B, 0, "a zero-width space"},
        {0x200D, 0, "the zero-width joiner"},
        {0xFE0F, 0, "an emoji variation selector"},
        {0x9577, 2, "a CJK ideograph"},
        {0xAC00, 2, "a Hangul syllable"},
        {0x3000, 2, "the ideographic space"},
        {0xFF01, 2, "a fullwidth form"},
        {0x1F600, 2, "an emoji"},
        {0x1F970, 2, "an emoji of a later Unicode version"},
        {0x1161, 1, "a Hangul vowel jamo, which utf8proc counts as one column"},
        {0xD800, 1, "a surrogate, written as U+FFFD"},
        {0x110000, 1, "beyond Unicode, written as U+FFFD"},
        {-5, 1, "a negative value, written as U+FFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterWidth(static_cast<wchar_t>(c.Value)), c.Expected) << c.What << " U+" << std::hex << c.Value;
    }
}

TEST(DisplayWidthTest, SumsTheWidthsOfTheCodePoints)
{
    EXPECT_EQ(DisplayWidth(L""), 0);
    EXPECT_EQ(DisplayWidth(L"abc"), 3);
    // Two wide characters and a narrow one: 2 + 2 + 1.
    EXPECT_EQ(DisplayWidth(L"\u9577\u9577x"), 5);
    EXPECT_EQ(DisplayWidth(L"e\u0301"), 1);
    // A ZWJ sequence counts its parts: two emoji and a joiner.
    EXPECT_EQ(DisplayWidth(L"\U0001F468\u200D\U0001F469"), 4);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
