// How a line source learns its lines in steps (CLineSource::LearnMore,
// HasAtLeast, InputDescriptor): a source that knows its lines needs nothing,
// and the question "is there a page below this line" learns only as far as
// it must and never waits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Viewer.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using namespace Torvane::ConsoleTools;

TEST(LineSourceGrowth, AnArraySourceKnowsItsLinesFromTheStart)
{
    CArray<CUnicodeString> lines;
    lines.Add(L"one");
    lines.Add(L"two");
    lines.Add(L"three");
    CArrayLineSource source(lines);
    EXPECT_EQ(source.LearnMore(), LS_AtEnd);
    EXPECT_FALSE(source.MoreMayCome());
    EXPECT_EQ(source.InputDescriptor(), -1);
    EXPECT_TRUE(source.HasAtLeast(0));
    EXPECT_TRUE(source.HasAtLeast(3));
    EXPECT_FALSE(source.HasAtLeast(4));
    EXPECT_EQ(source.LineCount(), 3);
}

// One step of a scripted source: what it returns and how many lines it learned.
struct CScriptedStep {
    TLearnStep Result;
    int LinesLearned;
};

// Learns as its script says, one entry per LearnMore call; past the script's
// end every step says LS_AtEnd.
class CScriptedSource final : public CLineSource {
public:
    explicit CScriptedSource(std::vector<CScriptedStep> steps) : script(std::move(steps)) {}

    std::int64_t LineCount() override { return known; }
    CUnicodeString Line(std::int64_t index) override { return CUnicodeString(std::to_wstring(index).c_str()); }
    TLearnStep LearnMore() override
    {
        ++Steps;
        if (next == script.size()) {
            return LS_AtEnd;
        }
        known += script[next].LinesLearned;
        return script[next++].Result;
    }

    int Steps = 0;

private:
    std::vector<CScriptedStep> script;
    std::size_t next = 0;
    std::int64_t known = 0;
};

struct CHasAtLeastCase {
    const char* Name;
    std::vector<CScriptedStep> Script;
    std::int64_t Asked;
    bool Answer;
    std::int64_t KnownAfter;
    int StepsTaken;
};

void PrintTo(const CHasAtLeastCase& example, std::ostream* os)
{
    *os << example.Name;
}

class HasAtLeastTest : public ::testing::TestWithParam<CHasAtLeastCase> {};

TEST_P(HasAtLeastTest, LearnsOnlyAsFarAsItMust)
{
    const CHasAtLeastCase& example = GetParam();
    CScriptedSource source(example.Script);
    EXPECT_EQ(source.HasAtLeast(example.Asked), example.Answer);
    EXPECT_EQ(source.LineCount(), example.KnownAfter);
    EXPECT_EQ(source.Steps, example.StepsTaken);
}

const std::vector<CScriptedStep> TenAStep = {
    {LS_Learned, 10}, {LS_Learned, 10}, {LS_Learned, 10}, {LS_Learned, 10}, {LS_AtEnd, 0}};

INSTANTIATE_TEST_SUITE_P(Cases, HasAtLeastTest,
    ::testing::Values(
        CHasAtLeastCase{"NothingAskedLearnsNothing", TenAStep, 0, true, 0, 0},
        CHasAtLeastCase{"StopsAtTheStepThatReachesIt", TenAStep, 25, true, 30, 3},
        CHasAtLeastCase{"ExactlyAStepsWorth", TenAStep, 20, true, 20, 2},
        CHasAtLeastCase{"BeyondTheEnd", TenAStep, 41, false, 40, 5},
        CHasAtLeastCase{"StopsWhereItWouldWait", {{LS_Learned, 5}, {LS_MustWait, 0}, {LS_Learned, 5}}, 8, false, 5, 2},
        CHasAtLeastCase{"StopsAtAFailure", {{LS_Learned, 5}, {LS_Failed, 0}, {LS_Learned, 5}}, 8, false, 5, 2},
        // A step that reaches the end may learn the last lines on the way.
        CHasAtLeastCase{"LinesLearnedByTheLastStepCount", {{LS_Learned, 5}, {LS_AtEnd, 4}}, 9, true, 9, 2}),
    [](const ::testing::TestParamInfo<CHasAtLeastCase>& info) { return std::string(info.param.Name); });

TEST(LineSourceGrowth, AskingAgainAfterAWaitLearnsWhatCameMeanwhile)
{
    CScriptedSource source({{LS_Learned, 5}, {LS_MustWait, 0}, {LS_Learned, 5}, {LS_MustWait, 0}});
    EXPECT_FALSE(source.HasAtLeast(8));
    EXPECT_TRUE(source.HasAtLeast(8));
    EXPECT_EQ(source.LineCount(), 10);
    EXPECT_EQ(source.Steps, 3);
}

} // namespace
