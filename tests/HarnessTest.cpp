// The test harness itself: the screen model, the pty session and the capture
// helpers that every terminal test relies on.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "CaptureStdout.h"
#include "PtySession.h"
#include "Screen.h"

namespace TorvaneTest {
namespace {

TEST(HarnessTest, SessionShowsWhatTheChildWrites)
{
    CPtySession session(CPtyOptions{40, 10, false});
    session.Start([] {
        std::printf("hello\n");
        return 3;
    });
    ASSERT_TRUE(session.WaitForText("hello")) << session.Screen().Dump();
    EXPECT_EQ(session.WaitForExit(), 3);
    EXPECT_EQ(session.Output(), "hello\r\n");
    EXPECT_EQ(session.Screen().TrimmedRow(0), "hello");
}

} // namespace
} // namespace TorvaneTest
