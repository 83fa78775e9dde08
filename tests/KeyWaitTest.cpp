// Waiting for a key, a terminal change or another descriptor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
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

// A memory stream put in place of stdin has no descriptor to wait on; its
// next read returns at once, so the wait must not look at descriptor 0.
TEST(WaitForKeyTest, AStreamWithoutADescriptorIsReady)
{
    CEmptyPipeStdin input;  // descriptor 0 has nothing to read
    char bytes[] = "m";
    std::FILE* const memory = fmemopen(bytes, 1, "r");
    ASSERT_NE(memory, nullptr);
    std::FILE* const original = stdin;
    stdin = memory;
    const TKeyWait seen = WaitForKey(-1);
    const int read = std::getchar();
    std::fclose(stdin);
    stdin = original;
    EXPECT_EQ(seen, KW_KeyReady);
    EXPECT_EQ(read, 'm');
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

// A child forked without exec inherits the pipe that wakes the wait. A change
// the child notes, before or after it has waited itself, must not wake the
// parent's wait, even when the child ends without waiting for it; the child's
// own next wait sees it.
TEST(WaitForKeyTest, AForkedChildsChangeDoesNotWakeTheParent)
{
    struct Case {
        const char* Name;
        bool WaitBefore;
        bool WaitAfter;
    };
    CEmptyPipeStdin input;
    ASSERT_EQ(WaitForKey(0), KW_TimedOut);  // the parent's pipe is made
    for (const Case& c : {Case{"notifies and ends", false, false}, Case{"waits, notifies and ends", true, false},
             Case{"notifies and waits", false, true}, Case{"waits, notifies and waits", true, true}}) {
        SCOPED_TRACE(c.Name);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool right = !c.WaitBefore || WaitForKey(0) == KW_TimedOut;
            NotifyTerminalChanged();
            right = right && (!c.WaitAfter || (WaitForKey(0) == KW_TerminalChanged && WaitForKey(0) == KW_TimedOut));
            _exit(right ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's waits saw the wrong things";
        EXPECT_EQ(WaitForKey(0), KW_TimedOut) << "the child's change woke the parent";
    }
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
