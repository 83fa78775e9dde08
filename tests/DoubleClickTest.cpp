// Telling a double click from single ones, without the clock: the second left
// press on the same target is one; a press elsewhere, a forgotten one and a
// third press start again.
#include <gtest/gtest.h>

#include "DialogSession.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

TEST(DoubleClickTest, TheSecondPressOnOneTargetIsADoubleClick)
{
    CDoubleClick clicks;
    EXPECT_FALSE(clicks.Press(3));
    EXPECT_TRUE(clicks.Press(3));
    EXPECT_FALSE(clicks.Press(3)) << "a third press starts a new pair";
    EXPECT_TRUE(clicks.Press(3));
    EXPECT_FALSE(clicks.Press(4)) << "another target";
    EXPECT_FALSE(clicks.Press(3));
    clicks.Forget();
    EXPECT_FALSE(clicks.Press(3)) << "forgotten: a mark was turned in between";
    EXPECT_FALSE(clicks.Press(-1));
    EXPECT_FALSE(clicks.Press(-1)) << "presses on no target are never a double click";
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
