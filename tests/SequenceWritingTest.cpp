// The decimal and CSI writers the terminal layer and the screen renderer share.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SequenceWriting.h"

namespace {

using namespace Torvane::ConsoleTools;

std::string decimal(long long value)
{
    char buffer[MaxDecimalLength];
    return std::string(buffer, AppendDecimal(buffer, value));
}

TEST(SequenceWriting, DecimalsAsPrintfWritesThem)
{
    for (const long long value : {0LL, 7LL, 10LL, 99LL, 100LL, 2147483648LL, -1LL, -10LL, LLONG_MAX, LLONG_MIN}) {
        EXPECT_EQ(decimal(value), std::to_string(value));
    }
}

TEST(SequenceWriting, TheIntroducerIsEscapeBracket)
{
    char buffer[2];
    EXPECT_EQ(std::string(buffer, AppendIntroducer(buffer)), "\x1b[");
}

} // namespace
