// Waiting for a key, a terminal change or another descriptor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CaptureStdout.h"
#include "OneAlarm.h"
#include "PipeStdin.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

using TorvaneTest::WithStdin;

using CEmptyPipeStdin = TorvaneTest::CPipeStdin;

TEST(WaitForKeyTest, AKeyInThePipeIsReady)
{
    CEmptyPipeStdin input;
    input.Type("x");
    EXPECT_EQ(WaitForKey(-1), KW_KeyReady);
    EXPECT_EQ(std::getchar(), 'x');  // the wait read nothing
}

TEST(WaitForKeyTest, ABytePassedToTheStreamsBufferIsReadyWithoutTheDescriptor)
{
    CEmptyPipeStdin input;
    input.Type("ab");
    EXPECT_EQ(std::getchar(), 'a');  // the stream now buffers "b"; the pipe is empty
    EXPECT_EQ(WaitForKey(-1), KW_KeyReady);
    EXPECT_EQ(std::getchar(), 'b');
}

TEST(WaitForKeyTest, TimesOutWhenNothingComes)
{
    CEmptyPipeStdin input;
    EXPECT_EQ(WaitForKey(0), KW_TimedOut);
    EXPECT_EQ(WaitForKey(20), KW_TimedOut);
}

TEST(WaitForKeyTest, TheEndOfInputIsReady)
{
    WithStdin("", [] {
        EXPECT_EQ(WaitForKey(-1), KW_KeyReady);
        EXPECT_EQ(std::getchar(), EOF);
        EXPECT_EQ(WaitForKey(-1), KW_KeyReady);  // the end-of-file indicator stays
    });
}

TEST(WaitForKeyTest, AChangeComesFirstAndOnce)
{
    CEmptyPipeStdin input;
    input.Type("k");
    NotifyTerminalChanged();
    NotifyTerminalChanged();
    EXPECT_EQ(WaitForKey(-1), KW_TerminalChanged);
    EXPECT_EQ(WaitForKey(-1), KW_KeyReady);
}

TEST(WaitForKeyTest, NotifyKeepsErrno)
{
    errno = EBADF;
    NotifyTerminalChanged();
    EXPECT_EQ(errno, EBADF);
    CEmptyPipeStdin input;
    EXPECT_EQ(WaitForKey(0), KW_TerminalChanged);
}

TEST(WaitForKeyTest, AnotherDescriptorWakesTheWait)
{
    CEmptyPipeStdin input;
    int other[2];
    ASSERT_EQ(pipe(other), 0);
    EXPECT_EQ(WaitForKey(0, other[0]), KW_TimedOut);
    ASSERT_EQ(write(other[1], "d", 1), 1);
    EXPECT_EQ(WaitForKey(-1, other[0]), KW_DescriptorReady);
    input.Type("k");
    EXPECT_EQ(WaitForKey(-1, other[0]), KW_KeyReady);  // a key comes before the other descriptor
    close(other[0]);
    close(other[1]);
}

volatile sig_atomic_t alarms = 0;
extern "C" void countAlarm(int)
{
    ++alarms;
}
extern "C" void notifyOnAlarm(int)
{
    ++alarms;
    NotifyTerminalChanged();
}

using TorvaneTest::COneAlarm;

TEST(WaitForKeyTest, ASignalThatInterruptsTheWaitIsAChange)
{
    CEmptyPipeStdin input;
    alarms = 0;
    COneAlarm alarm(countAlarm);
    EXPECT_EQ(WaitForKey(-1), KW_TerminalChanged);
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(WaitForKey(0), KW_TimedOut);  // nothing is left pending
}

TEST(WaitForKeyTest, AHandlerThatNotifiesWakesTheWaitOnce)
{
    CEmptyPipeStdin input;
    alarms = 0;
    COneAlarm alarm(notifyOnAlarm);
    EXPECT_EQ(WaitForKey(-1), KW_TerminalChanged);
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(WaitForKey(0), KW_TimedOut);
}

TEST(WaitForKeyTest, FlushesStandardOutputBeforeWaiting)
{
    off_t onTheDescriptor = -1;
    TorvaneTest::CaptureStdout([&] {
        CEmptyPipeStdin input;
        std::fputs("frame", stdout);
        WaitForKey(0);
        struct stat status {};
        fstat(STDOUT_FILENO, &status);  // the capture's file: what left the stream's buffer
        onTheDescriptor = status.st_size;
    });
    EXPECT_EQ(onTheDescriptor, 5);
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
