// The command with a spinner: output read as it comes, Ctrl-C passed on as
// SIGINT and then SIGKILL, frames at most 30 a second.

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "CommandProcess.h"
#include "DialogSession.h"
#include "Kestrum/Message.h"
#include "Menu.h"
#include "OutputWindow.h"
#include "TextRows.h"
#include "Torvane/TaskDialogs.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Runs a command either behind a spinner, its output read from a pipe and shown if asked for, or
// with its output going on to the program's own. In both, the first interrupt sends SIGINT and
// later ones SIGKILL, and a failed log write is kept as the result's error while the command goes
// on. Both loops take host interrupts from one shared count, which InterruptRunningCommand raises
// and each run clears after its command has started.
const Kestrum::CMessage MSG_TORVANE_SPIN_KEYS(L"MSG_TORVANE_SPIN_KEYS");
const Kestrum::CMessage MSG_TORVANE_SPIN_INTERRUPTED(L"MSG_TORVANE_SPIN_INTERRUPTED");
const Kestrum::CMessage MSG_TORVANE_SPIN_KILLED(L"MSG_TORVANE_SPIN_KILLED");

using TClock = std::chrono::steady_clock;
// 1000 / 34 is a little over 29 frames; 33 would let slightly more than 30 through.
constexpr auto FrameInterval = std::chrono::milliseconds(34);  // at most 30 frames a second
constexpr auto SpinnerStep = std::chrono::milliseconds(100);
constexpr std::size_t ReadChunk = 1 << 16;
// 4 MiB, or 64 full chunks: without a bound, a command that writes without pause would keep the
// loop from its keys and frames.
constexpr std::size_t MostBytesBetweenLooks = 1 << 22;  // keys and frames are looked at in between
constexpr int KeptLines = 256;      // more rows than a terminal shows
constexpr int LongestLine = 1024;   // characters kept of one line
constexpr wchar_t SpinnerGlyphs[] = L"|/-\\";

// Of a type that a signal handler may write; the loops do the signalling themselves.
volatile sig_atomic_t interruptsFromHost = 0;

// The terminal's interrupt character off, so that Ctrl-C comes as a key;
// the other signal keys (Ctrl-Z, Ctrl-\) keep their effect.
class CInterruptKeyOff {
public:
    // With standard input redirected, the terminal is looked for on standard output. If neither is
    // one, Apply fails at tcgetattr, `saved` stays false and the destructor changes nothing.
    CInterruptKeyOff() : terminal(isatty(STDIN_FILENO) ? STDIN_FILENO : STDOUT_FILENO) { Apply(); }
    ~CInterruptKeyOff()
    {
        if (saved) {
            termios modes {};
            // The modes are read afresh and only the interrupt character is put back, so other
            // changes made in the meantime stay.
            if (tcgetattr(terminal, &modes) == 0) {
                modes.c_cc[VINTR] = savedInterrupt;
                tcsetattr(terminal, TCSANOW, &modes);
            }
        }
    }
    CInterruptKeyOff(const CInterruptKeyOff&) = delete;
    CInterruptKeyOff& operator=(const CInterruptKeyOff&) = delete;

    // Again after a stop and continue, which may have put the modes back.
    void Apply()
    {
        termios modes {};
        if (tcgetattr(terminal, &modes) != 0) {
            return;
        }
        // Saved the first time only: a later Apply may find the character already off, and saving
        // that would leave Ctrl-C dead after the dialog.
        if (!saved) {
            savedInterrupt = modes.c_cc[VINTR];
            saved = true;
        }
        modes.c_cc[VINTR] = _POSIX_VDISABLE;
        tcsetattr(terminal, TCSANOW, &modes);
    }

private:
    int terminal;
    bool saved = false;
    cc_t savedInterrupt = 0;
};

// Writes all of `bytes` to `descriptor`; the errno value of a failure, else 0.
int writeAll(int descriptor, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A write may take only part of the bytes; the next round goes on from the rest.
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Hours show only once there are some: 75 seconds give "1:15", 3725 give "1:02:05".
Kestrum::CUnicodeString elapsedText(TClock::duration elapsed)
{
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    const long long hours = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    std::wstring text;
    if (hours > 0) {
        text = std::to_wstring(hours) + L":" + (minutes < 10 ? L"0" : L"") + std::to_wstring(minutes) + L":";
    } else {
        text = std::to_wstring(minutes) + L":";
    }
    text += (seconds % 60 < 10 ? L"0" : L"") + std::to_wstring(seconds % 60);
    return Kestrum::CUnicodeString(text.c_str());
}

// Holds the caption, the options and the process by reference, so all three must outlive it. One
// thread does everything in turns: interrupts, the command's end, its output, a frame, then a
// wait.
class CSpinDialog {
public:
    CSpinDialog(const Kestrum::CUnicodeString& caption, const CRunCommandOptions& options, CCommandProcess& process)
        : caption(caption), options(options), process(process), lines(KeptLines, LongestLine), buffer(ReadChunk),
          started(TClock::now())
    {
    }

    CRunCommandResult Run()
    {
        interruptsFromHost = 0;
        // Lives as long as the loop, so the interrupt character is back when Run returns.
        CInterruptKeyOff interruptKey;
        draw();
        for (;;) {
            takeInterrupts();
            // Asked before the output is read: what the command wrote before it ended is then
            // already in the pipe, and the last read gets it. The other way round, output written
            // between the two steps could be lost.
            const bool commandEnded = process.Reap();
            readOutput(commandEnded);
            if (commandEnded) {
                break;
            }
            const TClock::time_point now = TClock::now();
            // With new output a frame is due after 34 ms, without it after 100 ms, when the
            // spinner turns. At 50 ms only new output draws.
            if (now - lastDraw >= FrameInterval && (outputChanged || now - lastDraw >= SpinnerStep)) {
                draw();
            }
            wait(interruptKey);
        }
        CRunCommandResult result;
        // Says that the command ran and ended, however it did; ExitStatus tells the rest.
        result.Status = DS_Chosen;
        result.ExitStatus = process.ExitStatus();
        result.LogError = logError;
        return result;
    }

private:
    void takeInterrupts()
    {
        while (interruptsFromHost > 0) {
            --interruptsFromHost;
            interrupt();
        }
    }

    void interrupt()
    {
        ++interrupts;
        process.Signal(interrupts == 1 ? SIGINT : SIGKILL);
        outputChanged = true;  // the keys' row changes
    }

    // Reads what the pipe holds, a bounded amount at a time, unless the
    // command has ended: then all of it.
    void readOutput(bool toTheEnd)
    {
        std::size_t taken = 0;
        while (toTheEnd || taken < MostBytesBetweenLooks) {
            const long got = process.Read(buffer.data(), buffer.size());
            if (got <= 0) {
                break;
            }
            const std::size_t count = static_cast<std::size_t>(got);
            // After the first failure the log is left alone, but reading goes on, so that the
            // command does not block on a full pipe.
            if (options.LogDescriptor >= 0 && logError == 0) {
                logError = writeAll(options.LogDescriptor, buffer.data(), count);
            }
            if (options.ShowOutput) {
                lines.Append(buffer.data(), count);
                outputChanged = true;
            }
            taken += count;
        }
    }

    // Until output, a key, a change or the next frame is due.
    void wait(CInterruptKeyOff& interruptKey)
    {
        // The same two intervals as in Run: 20 ms after a frame, 14 ms are left with new output
        // and 80 without.
        const auto untilFrame = std::chrono::duration_cast<std::chrono::milliseconds>(
            (outputChanged ? FrameInterval : SpinnerStep) - (TClock::now() - lastDraw));
        // At least 1 ms: a frame overdue gives a negative number, which poll would take as no time
        // limit.
        const int timeout = untilFrame.count() < 1 ? 1 : static_cast<int>(untilFrame.count());
        if (keysEnded) {
            pollfd ready{process.OutputDescriptor(), POLLIN, 0};
            // Without a descriptor poll gets no entries and just sleeps until the timeout.
            poll(&ready, process.OutputDescriptor() >= 0 ? 1 : 0, timeout);
            return;
        }
        switch (WaitForKey(timeout, process.OutputDescriptor())) {
        case KW_KeyReady:
            takeKey(interruptKey);
            break;
        case KW_TerminalChanged:
            // A resize or a continue, or a signal that interrupted the wait
            // (an interrupt the host passed on is taken at the top of the loop).
            changed(interruptKey);
            break;
        default:
            break;
        }
    }

    void takeKey(CInterruptKeyOff& interruptKey)
    {
        CKeyReadOptions read;
        // The wait has already reported a key, so the read need not wait for one.
        read.TimeoutMilliseconds = 0;
        read.EscapeDelayMilliseconds = options.EscapeDelayMilliseconds;
        const CKey key = ReadKey(read);
        // Comes as a key because the terminal's interrupt character is off. Other keys are read
        // and dropped.
        if (key.Code == KC_Control && key.Character == L'C') {
            interrupt();
        } else if (key.Code == KC_EndOfInput) {
            // From here on wait polls the output alone; the command runs on, and the host can
            // still interrupt it.
            keysEnded = true;
        } else if (key.Code == KC_TerminalChanged) {
            changed(interruptKey);
        }
    }

    void changed(CInterruptKeyOff& interruptKey)
    {
        screen.TerminalChanged();
        interruptKey.Apply();
        // The clock's zero lies far enough back that Run finds the next frame overdue.
        lastDraw = TClock::time_point();  // drawn again at once
        outputChanged = true;
    }

    void draw()
    {
        const TClock::time_point now = TClock::now();
        // Set before the size check, so that a screen too small to draw on still counts as a frame
        // and the loop keeps its pace.
        lastDraw = now;
        outputChanged = false;
        const CPoint size = screen.BeginFrame();
        if (size.y < 4 || size.x < 8) {
            MoveConsoleCursor(0, 0);
            return;
        }
        const int top = DrawCaption(caption, size);
        // One glyph for each 100 ms since the start: 730 ms give step 7, and 7 % 4 picks index 3,
        // the last glyph.
        const auto steps = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count() / 100;
        const wchar_t glyph = SpinnerGlyphs[steps % 4];
        const Kestrum::CMessage& keys =
            interrupts == 0 ? MSG_TORVANE_SPIN_KEYS : interrupts == 1 ? MSG_TORVANE_SPIN_INTERRUPTED : MSG_TORVANE_SPIN_KILLED;
        const int width = size.x - MenuLayout::ColumnsBesidesLine;
        SetConsoleColor(CC_Default, CC_Default);
        MoveConsoleCursor(top, MenuLayout::EntryColumn);
        WriteFitted(Kestrum::CUnicodeString(glyph, 1) + L" " + elapsedText(now - started) + L"  " + keys.UnicodeStr(),
            width);
        if (options.ShowOutput) {
            COutputArea area;
            // Leaves a blank row below the spinner's.
            area.Top = top + 2;
            area.Left = MenuLayout::EntryColumn;
            area.Rows = size.y - area.Top;
            area.Columns = width;
            DrawOutputLines(lines, area);
        }
        MoveConsoleCursor(0, 0);
    }

    const Kestrum::CUnicodeString& caption;
    const CRunCommandOptions& options;
    CCommandProcess& process;
    CDialogScreen screen{TDialogCursor::Hidden};
    COutputLines lines;
    std::vector<char> buffer;
    TClock::time_point started;
    TClock::time_point lastDraw;
    bool outputChanged = false;
    bool keysEnded = false;
    int interrupts = 0;
    int logError = 0;
};

} // namespace

CRunCommandResult RunCommandDialog(const Kestrum::CUnicodeString& caption, const CRunCommandOptions& options)
{
    const CThemeScope theme(options.Theme);
    CCommandProcess process;
    CRunCommandResult result;
    if (!process.Start(options.Command, options.InputDescriptor, CCommandProcess::OneOutputPipe, result.Error)) {
        result.Status = DS_Failed;
        return result;
    }
    // Made only once the command has started, so a failed start returns before the dialog's screen
    // is set up.
    CSpinDialog dialog(caption, options, process);
    return dialog.Run();
}

namespace {

// Copies what `read` gives to `descriptor` and to the log, until nothing is
// there; false once the pipe ended.
template <class TRead>
bool passOn(TRead read, int descriptor, int log, std::vector<char>& buffer, int& logError)
{
    for (;;) {
        const long got = read(buffer.data(), buffer.size());
        if (got <= 0) {
            return got == 0;
        }
        writeAll(descriptor, buffer.data(), static_cast<std::size_t>(got));  // a closed output is the script's choice
        if (log >= 0 && logError == 0) {
            logError = writeAll(log, buffer.data(), static_cast<std::size_t>(got));
        }
    }
}

} // namespace

// Without a log the command inherits the outputs and the loop just waits for its end. With one,
// both outputs come through pipes and are copied to their own descriptor and to the log. Each
// round empties the output pipe before the error pipe, so the log keeps the order within each
// stream but not between the two.
CRunCommandResult RunCommandPassingOutput(const CRunCommandOptions& options)
{
    CCommandProcess process;
    CRunCommandResult result;
    const bool logged = options.LogDescriptor >= 0;
    const CCommandProcess::TOutput taken = logged ? CCommandProcess::TwoOutputPipes : CCommandProcess::Inherited;
    if (!process.Start(options.Command, options.InputDescriptor, taken, result.Error)) {
        result.Status = DS_Failed;
        return result;
    }
    interruptsFromHost = 0;
    int interrupts = 0;
    std::vector<char> buffer(ReadChunk);
    for (;;) {
        while (interruptsFromHost > 0) {
            --interruptsFromHost;
            process.Signal(++interrupts == 1 ? SIGINT : SIGKILL);
        }
        // Again before the reading, so that the round which sees the end also passes on the last
        // output.
        const bool ended = logged ? process.Reap() : process.WaitForEnd();
        if (logged) {
            // The return value is not needed: the loop ends with the command, not with its pipes.
            passOn([&](char* to, std::size_t size) { return process.Read(to, size); }, STDOUT_FILENO,
                options.LogDescriptor, buffer, result.LogError);
            passOn([&](char* to, std::size_t size) { return process.ReadErrors(to, size); }, STDERR_FILENO,
                options.LogDescriptor, buffer, result.LogError);
        }
        if (ended) {
            break;
        }
        if (!logged) {
            continue;  // a signal interrupted the wait: an interrupt to pass on, maybe
        }
        pollfd ready[2] = {{process.OutputDescriptor(), POLLIN, 0}, {process.ErrorDescriptor(), POLLIN, 0}};
        // The time limit brings the loop back to Reap every 100 ms, even when the command ends or
        // goes on without writing.
        poll(ready, 2, static_cast<int>(SpinnerStep.count()));  // a negative descriptor is passed over
    }
    result.Status = DS_Chosen;
    result.ExitStatus = process.ExitStatus();
    return result;
}

// Only counts; the running loop sends the signal on its next round. A call made while no command
// runs has no effect, as the next run starts again from zero.
void InterruptRunningCommand() noexcept
{
    interruptsFromHost = interruptsFromHost + 1;
}

} // namespace ConsoleTools
} // namespace Torvane
