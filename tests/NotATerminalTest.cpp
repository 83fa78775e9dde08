// Not a terminal: with standard input at its end, from /dev/null or from a
// pipe, and with standard output going to a file, every public call returns,
// without waiting for input that cannot come and without drawing frames for
// ever. Each call runs in a forked child with a watchdog alarm, so a hang or
// a spin fails the test instead of blocking it. Standard output goes to a file
// in every child, so nothing reaches the terminal the tests run in.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "Kestrum/InternalError.h"
#include "Kestrum/MessageHandler.h"
#include "Kestrum/String.h"
#include "RobustnessSupport.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"

namespace {

using namespace TorvaneTest;
namespace Tools = Torvane::ConsoleTools;

constexpr unsigned WatchdogSeconds = 10;
// A call that draws frames without end fills its output file; this stops it first.
constexpr rlim_t OutputLimitBytes = 16 << 20;

enum class TInput { AlreadyAtEnd, DevNull, PipeWithKeys };

// What the pipe holds: Down, Enter, and a line for ReadString; then its end.
const std::string PipedKeys = "B\nrest of the input\n";

const char* inputName(TInput input)
{
    switch (input) {
    case TInput::AlreadyAtEnd:
        return "standard input already at its end";
    case TInput::DevNull:
        return "standard input from /dev/null";
    default:
        return "standard input from a pipe";
    }
}

// Points standard input at `input`, standard output at a fresh file.
void redirectStandardStreams(TInput input)
{
    std::fflush(stdout);
    FILE* output = std::tmpfile();
    dup2(fileno(output), STDOUT_FILENO);
    if (input == TInput::DevNull) {
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    } else {
        int fds[2];
        if (pipe(fds) != 0) {
            _exit(90);
        }
        if (input == TInput::PipeWithKeys && write(fds[1], PipedKeys.data(), PipedKeys.size()) < 0) {
            _exit(91);
        }
        close(fds[1]);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
    }
    __fpurge(stdin);
    clearerr(stdin);
    if (input == TInput::AlreadyAtEnd) {
        std::getchar();  // meets the end: the stream's end-of-file indicator is set
    }
}

struct CChildResult {
    bool Ended = false;
    bool HungOrSpun = false;
    std::string Said;  // what the call returned, as the child put it
};

// Forks; the child redirects its streams, starts the watchdog and sends what
// `call` returned through a pipe.
CChildResult runWithoutTerminal(TInput input, const std::function<std::string()>& call)
{
    CReportPipe report;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        redirectStandardStreams(input);
        alarm(WatchdogSeconds);  // default action: the child ends by SIGALRM
        const rlimit outputLimit{OutputLimitBytes, OutputLimitBytes};
        setrlimit(RLIMIT_FSIZE, &outputLimit);  // past it the child ends by SIGXFSZ
        std::string said;
        try {
            said = call();
        } catch (const std::exception& error) {
            said = std::string("raised ") + error.what();
        }
        report.Send(said);
        std::fflush(stdout);
        _exit(0);
    }
    CChildResult result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return result;
    }
    result.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.HungOrSpun = WIFSIGNALED(status) && (WTERMSIG(status) == SIGALRM || WTERMSIG(status) == SIGXFSZ);
    result.Said = report.Receive();
    return result;
}

int reportedLine = 0;

void recordReport(const wchar_t* /*sourcePath*/, int line)
{
    reportedLine = line;
}

CArray<CMenuItem> twoChoices()
{
    CArray<CMenuItem> entries;
    entries.Add({CUnicodeString(L"1"), CUnicodeString(L"First")});
    entries.Add({CUnicodeString(), CUnicodeString(L"a comment")});
    entries.Add({CUnicodeString(L"2"), CUnicodeString(L"Second")});
    return entries;
}

std::string utf8(const CUnicodeString& text)
{
    return std::string(Kestrum::CString(text, Kestrum::CP_UTF8).Ptr());
}

struct CCallCase {
    const char* Name;
    std::function<std::string()> Call;
    std::string AtEnd;         // what it returns when no input can come
    std::string FromPipe;      // what it returns when the pipe holds PipedKeys
};

std::vector<CCallCase> publicCalls()
{
    return {
        {"GetChar", [] { return std::to_string(Tools::GetChar()); }, "-1", "66"},
        {"ReadString",
            [] {
                Kestrum::SetInternalErrorHandler(recordReport);
                const CUnicodeString line = Tools::ReadString(80);
                return "\"" + utf8(line) + "\" report " + std::to_string(reportedLine);
            },
            "\"\" report 92", "\"B\" report 0"},
        {"ShowMenu",
            [] {
                CArray<CMenuItem> entries = twoChoices();
                return "\"" + utf8(Tools::ShowMenu(CUnicodeString(L"Menu"), entries, CUnicodeString())) + "\"";
            },
            "\"\"", "\"2\""},
        {"ShowScrolledText",
            [] {
                Tools::ShowScrolledText(CUnicodeString(L"Caption"), CUnicodeString(L"one\ntwo\nthree"));
                return std::string("returned");
            },
            "returned", "returned"},
        {"the message handler",
            [] {
                Torvane::CConsoleMessageHandlerWithPause handler;
                Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
                return std::to_string(Kestrum::ShowMessage(L"Saved.", L"", Kestrum::MB_YESNO));
            },
            "6", "6"},
        {"CTerminalControlSwitcher",
            [] {
                for (int descriptor : {STDIN_FILENO, STDOUT_FILENO}) {
                    Tools::CTerminalControlSwitcher switcher(descriptor, ICANON | ECHO, 0);
                    switcher.ResetFlags();
                    switcher.SetFlags();
                }
                return std::string("returned");
            },
            "returned", "returned"},
        {"the cursor, screen and colour calls",
            [] {
                Tools::ClearScreen();
                Tools::MoveConsoleCursor(3, 4);
                Tools::SetConsoleColor(Tools::CC_Black, Tools::CC_White);
                Tools::Write(CUnicodeString(L"text\n"), true);
                const Kestrum::CPoint size = Tools::GetConsoleSize();
                return std::to_string(size.x) + "x" + std::to_string(size.y);
            },
            "80x24", "80x24"},
    };
}

class NotATerminal : public ::testing::TestWithParam<TInput> {};

TEST_P(NotATerminal, EveryPublicCallReturns)
{
    for (const CCallCase& call : publicCalls()) {
        const CChildResult result = runWithoutTerminal(GetParam(), call.Call);
        EXPECT_FALSE(result.HungOrSpun) << call.Name << " did not return within " << WatchdogSeconds
                                        << " s or wrote without end, with " << inputName(GetParam());
        EXPECT_TRUE(result.Ended) << call.Name << " with " << inputName(GetParam());
        EXPECT_EQ(result.Said, GetParam() == TInput::PipeWithKeys ? call.FromPipe : call.AtEnd)
            << call.Name << " with " << inputName(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(StandardInput, NotATerminal,
    ::testing::Values(TInput::AlreadyAtEnd, TInput::DevNull, TInput::PipeWithKeys),
    [](const ::testing::TestParamInfo<TInput>& info) {
        switch (info.param) {
        case TInput::AlreadyAtEnd:
            return std::string("AlreadyAtEnd");
        case TInput::DevNull:
            return std::string("DevNull");
        default:
            return std::string("PipeWithKeys");
        }
    });

// Keys typed on a terminal while standard output goes to a file: the modes
// cannot be switched through standard output, so the terminal stays in line
// mode with echo, and every call still gets its keys once a line is ended.
struct CTypedCase {
    const char* Name;
    std::function<std::string()> Call;
    std::string Typed;
    std::string Expected;
};

TEST(NotATerminalOutput, EveryKeyReadingCallReturnsWithStandardOutputInAFile)
{
    const CTypedCase cases[] = {
        {"GetChar", [] { return std::to_string(Tools::GetChar()); }, "x\n", "120"},
        {"ReadString", [] { return utf8(Tools::ReadString(80)); }, "a line\n", "a line"},
        {"ShowMenu",
            [] {
                CArray<CMenuItem> entries = twoChoices();
                return utf8(Tools::ShowMenu(CUnicodeString(L"Menu"), entries, CUnicodeString()));
            },
            "B\n", "2"},
        {"ShowScrolledText",
            [] {
                Tools::ShowScrolledText(CUnicodeString(L"Caption"), CUnicodeString(L"one\ntwo"));
                return std::string("returned");
            },
            "Bq\n", "returned"},
        {"the message handler",
            [] {
                Torvane::CConsoleMessageHandlerWithPause handler;
                return std::to_string(handler.ShowMessage(nullptr, L"Saved.", L"", Kestrum::MB_OKCANCEL));
            },
            "k\n", "1"},
    };
    for (const CTypedCase& typed : cases) {
        CReportPipe report;
        CPtySession session;
        session.Start([&] {
            std::fflush(stdout);
            FILE* output = std::tmpfile();
            dup2(fileno(output), STDOUT_FILENO);
            report.Send(typed.Call());
            return 0;
        });
        const termios before = session.Modes();  // the child has set the terminal up by now
        session.Type(typed.Typed);
        EXPECT_EQ(session.WaitForExit(), 0) << typed.Name << "\n" << session.Screen().Dump();
        EXPECT_EQ(report.Receive(), typed.Expected) << typed.Name;
        const termios after = session.Modes();
        EXPECT_EQ(modeChanges(before, after), "") << typed.Name;
        EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << typed.Name;
        EXPECT_TRUE(session.Screen().Contains(typed.Typed.substr(0, typed.Typed.size() - 1)))
            << typed.Name << ": the terminal echoes in line mode\n" << session.Screen().Dump();
    }
}

} // namespace
