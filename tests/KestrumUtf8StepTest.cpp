// The UTF-8 step decoder and the one-character encoder: what each byte does,
// and the characters a whole input gives when fed as readers feed it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Kestrum/Utf8Step.h"

using namespace Kestrum::Utf8;

namespace {

const char* stepName(TStep step)
{
    switch (step) {
    case U8_NeedMore:
        return "more";
    case U8_Done:
        return "done";
    case U8_IllFormed:
        return "ill";
    case U8_IllFormedBeforeByte:
        return "ill-before";
    }
    return "?";
}

// Feeds `bytes` as a reader does (a byte refused is fed again) and writes each
// step, with the character after "done" in hex, and "end-ill" when Finish
// found bytes pending.
std::string stepsOf(const std::string& bytes)
{
    CStepDecoder decoder;
    std::string steps;
    for (std::size_t i = 0; i < bytes.size();) {
        const TStep step = decoder.Feed(static_cast<unsigned char>(bytes[i]));
        if (!steps.empty()) {
            steps += ' ';
        }
        steps += stepName(step);
        if (step == U8_Done) {
            char hex[16];
            std::snprintf(hex, sizeof hex, ":%X", static_cast<unsigned>(decoder.Character()));
            steps += hex;
        }
        if (step != U8_IllFormedBeforeByte) {
            ++i;
        }
    }
    if (decoder.Finish()) {
        steps += steps.empty() ? "end-ill" : " end-ill";
    }
    return steps;
}

struct CStepCase {
    const char* name;
    std::string bytes;
    const char* steps;
};

class Utf8StepTest : public testing::TestWithParam<CStepCase> {};

TEST_P(Utf8StepTest, EachByteGivesItsStep)
{
    EXPECT_EQ(stepsOf(GetParam().bytes), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8StepTest, testing::Values(
    // Well-formed, each length at its edges.
    CStepCase{"Nul", std::string(1, '\0'), "done:0"},
    CStepCase{"Ascii", "A\x7F", "done:41 done:7F"},
    CStepCase{"TwoBytesFirst", "\xC2\x80", "more done:80"},
    CStepCase{"TwoBytesLast", "\xDF\xBF", "more done:7FF"},
    CStepCase{"ThreeBytesFirst", "\xE0\xA0\x80", "more more done:800"},
    CStepCase{"ThreeBytesBeforeSurrogates", "\xED\x9F\xBF", "more more done:D7FF"},
    CStepCase{"ThreeBytesAfterSurrogates", "\xEE\x80\x80", "more more done:E000"},
    CStepCase{"ThreeBytesLast", "\xEF\xBF\xBF", "more more done:FFFF"},
    CStepCase{"FourBytesFirst", "\xF0\x90\x80\x80", "more more more done:10000"},
    CStepCase{"FourBytesLast", "\xF4\x8F\xBF\xBF", "more more more done:10FFFF"},
    CStepCase{"Emoji", "\xF0\x9F\x98\x80", "more more more done:1F600"},
    // Bytes that start nothing: each is one ill-formed part by itself.
    CStepCase{"LoneContinuation", "\x80", "ill"},
    CStepCase{"LastContinuation", "\xBF", "ill"},
    CStepCase{"OverlongLeadC0", "\xC0\x80", "ill ill"},
    CStepCase{"OverlongLeadC1", "\xC1\xBF", "ill ill"},
    CStepCase{"LeadBeyondUnicode", "\xF5\x80\x80\x80", "ill ill ill ill"},
    CStepCase{"ByteFF", "\xFF", "ill"},
    // A second byte out of the lead's range: the lead alone is the part, and
    // the byte is looked at again.
    CStepCase{"OverlongThreeBytes", "\xE0\x80\x80", "more ill-before ill ill"},
    CStepCase{"Surrogate", "\xED\xA0\x80", "more ill-before ill ill"},
    CStepCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", "more ill-before ill ill ill"},
    CStepCase{"BeyondUnicode", "\xF4\x90\x80\x80", "more ill-before ill ill ill"},
    // Cut short by another character: the bytes so far are one part.
    CStepCase{"CutByAscii", "\xE2\x82" "A", "more more ill-before done:41"},
    CStepCase{"CutByLead", "\xF0\x9F\xC3\xA9", "more more ill-before more done:E9"},
    CStepCase{"CutAfterThreeOfFour", "\xF0\x9F\x98" "z", "more more more ill-before done:7A"},
    // Cut short by the end of input.
    CStepCase{"EndAfterLead", "\xC3", "more end-ill"},
    CStepCase{"EndAfterTwoOfFour", "\xF0\x9F", "more more end-ill"},
    CStepCase{"EndAfterComplete", "\xC3\xA9", "more done:E9"},
    // The decoder is as new after each step but "more".
    CStepCase{"AfterIllFormed", "\xE2\x28\xA1", "more ill-before done:28 ill"},
    CStepCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<CStepCase>& info) { return std::string(info.param.name); });

TEST(Utf8Step, PendingWhileACharacterIsUnfinished)
{
    CStepDecoder decoder;
    EXPECT_FALSE(decoder.Pending());
    decoder.Feed(0xE2);
    EXPECT_TRUE(decoder.Pending());
    decoder.Feed(0x82);
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.Feed(0xAC), U8_Done);
    EXPECT_FALSE(decoder.Pending());
    EXPECT_FALSE(decoder.Finish());
}

// The encoder against the decoder over every scalar value, and its length.
TEST(Utf8Step, EncodeOneRoundTripsEveryScalarValue)
{
    for (std::uint32_t character = 0; character <= 0x10FFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF) {
            continue;
        }
        char bytes[MaxEncodedLength];
        const char* end = EncodeOne(character, bytes);
        ASSERT_EQ(static_cast<std::size_t>(end - bytes), EncodedLengthOne(character)) << std::hex << character;
        CStepDecoder decoder;
        TStep step = U8_NeedMore;
        for (const char* at = bytes; at < end; ++at) {
            ASSERT_EQ(step, U8_NeedMore) << std::hex << character;
            step = decoder.Feed(static_cast<unsigned char>(*at));
        }
        ASSERT_EQ(step, U8_Done) << std::hex << character;
        ASSERT_EQ(decoder.Character(), character);
    }
}

TEST(Utf8Step, EncodeOneWritesReplacementForNoScalarValue)
{
    for (const std::uint32_t value : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        char bytes[MaxEncodedLength];
        const char* end = EncodeOne(value, bytes);
        EXPECT_EQ(std::string(static_cast<const char*>(bytes), end), "\xEF\xBF\xBD") << std::hex << value;
        EXPECT_EQ(EncodedLengthOne(value), 3u) << std::hex << value;
    }
}

} // namespace
