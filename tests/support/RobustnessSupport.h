// Helpers of the robustness tests: snapshots of what a caller owns, terminal
// modes compared field by field, and scenarios run in a child process (on a
// pseudo-terminal or not) that hand a report of broken expectations back.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AllocatorTestHooks.h"
#include "PtySession.h"
#include "StringTestAccess.h"
#include "Torvane/ConsoleTools.h"

#if defined(__SANITIZE_ADDRESS__)
#define TORVANE_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVANE_TEST_LEAK_CHECK 1
#endif
#endif
#ifdef TORVANE_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace TorvaneTest {

using Kestrum::CArray;
using Kestrum::CUnicodeString;
using Torvane::ConsoleTools::CMenuItem;

inline std::size_t frameworkBytesHeld()
{
    return Kestrum::GetAllocationStatistics().CurrentBytes;
}

inline std::size_t frameworkAllocations()
{
    return Kestrum::GetAllocationStatistics().Allocations;
}

// What a caller can see of a string it owns: the text, the body the handle
// points to and how many handles share that body.
struct CStringSnapshot {
    std::wstring Text;
    const wchar_t* Body = nullptr;
    int Shares = 0;

    explicit CStringSnapshot(const CUnicodeString& text)
        : Text(text.Ptr(), static_cast<std::size_t>(text.Length())), Body(text.Ptr()),
          Shares(Kestrum::ShareCount(text)) {}

    // Empty when `now` is as it was; otherwise what changed.
    std::string ChangesIn(const CUnicodeString& now, const std::string& name) const
    {
        std::string changes;
        if (std::wstring(now.Ptr(), static_cast<std::size_t>(now.Length())) != Text) {
            changes += name + ": text changed; ";
        }
        if (now.Ptr() != Body) {
            changes += name + ": detached from its body; ";
        }
        if (Kestrum::ShareCount(now) != Shares) {
            changes += name + ": shared by " + std::to_string(Kestrum::ShareCount(now)) + " handles instead of "
                + std::to_string(Shares) + "; ";
        }
        return changes;
    }
};

// A menu array as its owner sees it: size, storage and every entry's strings.
struct CMenuSnapshot {
    int Size;
    int Capacity;
    const CMenuItem* Storage;
    std::vector<CStringSnapshot> Keys;
    std::vector<CStringSnapshot> Texts;

    explicit CMenuSnapshot(const CArray<CMenuItem>& entries)
        : Size(entries.Size()), Capacity(entries.BufferSize()), Storage(entries.Ptr())
    {
        for (int i = 0; i < entries.Size(); ++i) {
            Keys.emplace_back(entries[i].Key);
            Texts.emplace_back(entries[i].Text);
        }
    }

    std::string ChangesIn(const CArray<CMenuItem>& now) const
    {
        if (now.Size() != Size || now.BufferSize() != Capacity || now.Ptr() != Storage) {
            return "the menu array was resized or moved; ";
        }
        std::string changes;
        for (int i = 0; i < Size; ++i) {
            changes += Keys[static_cast<std::size_t>(i)].ChangesIn(now[i].Key, "entry " + std::to_string(i) + " key");
            changes += Texts[static_cast<std::size_t>(i)].ChangesIn(now[i].Text, "entry " + std::to_string(i) + " text");
        }
        return changes;
    }
};

inline termios terminalModes(int descriptor = STDOUT_FILENO)
{
    termios modes{};
    tcgetattr(descriptor, &modes);
    return modes;
}

// Empty when both hold the same modes; otherwise which parts differ.
inline std::string modeChanges(const termios& before, const termios& after)
{
    std::string changes;
    if (before.c_iflag != after.c_iflag) {
        changes += "input modes changed; ";
    }
    if (before.c_oflag != after.c_oflag) {
        changes += "output modes changed; ";
    }
    if (before.c_cflag != after.c_cflag) {
        changes += "control modes changed; ";
    }
    if (before.c_lflag != after.c_lflag) {
        changes += "local modes changed; ";
    }
    if (std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) != 0) {
        changes += "control characters changed; ";
    }
    if (cfgetispeed(&before) != cfgetispeed(&after) || cfgetospeed(&before) != cfgetospeed(&after)) {
        changes += "speeds changed; ";
    }
    return changes;
}

// Asks LeakSanitizer, where the build has it, for memory that nothing points
// to any more. A forked child ends with _exit, where no leak check runs by itself.
inline std::string leaksFound()
{
#ifdef TORVANE_TEST_LEAK_CHECK
    return __lsan_do_recoverable_leak_check() != 0 ? "LeakSanitizer found leaks (see its report above); " : "";
#else
    return "";
#endif
}

// The pipe through which a child hands its report back.
class CReportPipe {
public:
    CReportPipe()
    {
        if (pipe(fds) != 0) {
            fds[0] = fds[1] = -1;
        }
    }
    ~CReportPipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    CReportPipe(const CReportPipe&) = delete;
    CReportPipe& operator=(const CReportPipe&) = delete;

    // In the child: sends the report (kept short, the pipe is read only after the child ends).
    void Send(const std::string& report) const
    {
        const std::string sent = report.substr(0, 16000);
        std::size_t written = 0;
        while (written < sent.size()) {
            const ssize_t count = write(fds[1], sent.data() + written, sent.size() - written);
            if (count <= 0) {
                return;
            }
            written += static_cast<std::size_t>(count);
        }
    }
    // In the parent, after the child has ended.
    std::string Receive()
    {
        closeEnd(1);
        std::string report;
        char buffer[4096];
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
            report.append(buffer, static_cast<std::size_t>(got));
        }
        return report;
    }

private:
    void closeEnd(int end)
    {
        if (fds[end] >= 0) {
            close(fds[end]);
            fds[end] = -1;
        }
    }
    int fds[2] = {-1, -1};
};

struct CChildOutcome {
    int ExitStatus;
    std::string Report;  // what the scenario said was wrong; empty when nothing was
};

// Runs `scenario` in a child on a pseudo-terminal and returns what it reported,
// followed by any leaks LeakSanitizer finds. The exit status is 0 unless the
// scenario raised or the child did not end.
inline CChildOutcome runOnPty(const std::function<std::string()>& scenario, CPtyOptions options = CPtyOptions())
{
    CReportPipe pipe;
    CPtySession session(options);
    session.Start([&] {
        std::string report = scenario();
        report += leaksFound();
        pipe.Send(report);
        return 0;  // the report tells what went wrong
    });
    const int status = session.WaitForExit(std::chrono::seconds(100));
    std::string report = pipe.Receive();
    if (status < 0) {
        report += "the child did not end; screen:\n" + session.Screen().Dump();
    }
    return {status, report};
}

} // namespace TorvaneTest
