#include "peers/PeerRun.h"

#include <dirent.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "PtySession.h"
#include "Screen.h"

namespace TorvaneTest {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string commandOf(pid_t pid)
{
    std::string name = readFile("/proc/" + std::to_string(pid) + "/comm");
    while (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

// The first process below `root` running `program`; -1 when there is none yet.
pid_t descendantRunning(pid_t root, const std::string& program)
{
    std::vector<pid_t> waiting = ChildProcesses(root);
    while (!waiting.empty()) {
        const pid_t pid = waiting.back();
        waiting.pop_back();
        if (commandOf(pid) == program) {
            return pid;
        }
        const std::vector<pid_t> children = ChildProcesses(pid);
        waiting.insert(waiting.end(), children.begin(), children.end());
    }
    return -1;
}

// The bytes `pid` has read so far; 0 once it is gone.
unsigned long long bytesRead(pid_t pid)
{
    std::istringstream counts(readFile("/proc/" + std::to_string(pid) + "/io"));
    std::string line;
    while (std::getline(counts, line)) {
        unsigned long long bytes = 0;
        if (std::sscanf(line.c_str(), "rchar: %llu", &bytes) == 1) {
            return bytes;
        }
    }
    return 0;
}

bool gone(pid_t pid)
{
    const char state = ProcessState(pid);
    return state == '?' || state == 'Z';
}

// A key as a terminal sends it; cursor keys in the form the program asked
// for (DECCKM: ESC O A once it set the cursor keys' application mode).
std::string keyBytes(const std::string& key, bool applicationCursor)
{
    const std::string cursor = applicationCursor ? "\x1bO" : "\x1b[";
    struct {
        const char* Name;
        const char* Bytes;
        bool Cursor;
    } const named[] = {
        {"Up", "A", true}, {"Down", "B", true}, {"Right", "C", true}, {"Left", "D", true}, {"Home", "H", true},
        {"End", "F", true}, {"PgUp", "\x1b[5~", false}, {"PgDn", "\x1b[6~", false}, {"Enter", "\r", false},
        {"Tab", "\t", false}, {"BackTab", "\x1b[Z", false}, {"Esc", "\x1b", false}, {"Space", " ", false},
        {"BS", "\x7f", false}, {"Del", "\x1b[3~", false}, {"CtrlU", "\x15", false},
    };
    for (const auto& entry : named) {
        if (key == entry.Name) {
            return entry.Cursor ? cursor + entry.Bytes : entry.Bytes;
        }
    }
    return key;
}

bool inApplicationCursorMode(const std::string& output)
{
    const std::size_t on = output.rfind("\x1b[?1h");
    const std::size_t off = output.rfind("\x1b[?1l");
    return on != std::string::npos && (off == std::string::npos || off < on);
}

// Where the script writes its result and its status, emptied before it runs.
struct CScriptFiles {
    std::string Out;
    std::string Status;
};

// Starts `run`'s script on `session` with TERM=`term` and `more` in its
// environment, the program's directory first on PATH.
CScriptFiles startScript(CPtySession& session, const CPeerRun& run, const std::string& term,
    const std::vector<std::string>& more)
{
    const CScriptFiles files{run.WorkDirectory + "/out", run.WorkDirectory + "/status"};
    std::remove(files.Out.c_str());
    std::remove(files.Status.c_str());
    const std::string path = (run.ProgramDirectory.empty() ? "" : run.ProgramDirectory + ":") + "/usr/bin:/bin";
    std::vector<std::string> environment = {"PATH=" + path, "TERM=" + term, "OUT=" + files.Out,
        "STATUS=" + files.Status, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    environment.insert(environment.end(), more.begin(), more.end());
    session.StartProgram({"/bin/sh", "-c", run.Script + "\necho $? > \"$STATUS\""}, environment);
    return files;
}

// `outcome` with `problem` and the screen it went wrong on.
CPeerRunOutcome failed(CPeerRunOutcome outcome, const std::string& problem, CPtySession& session)
{
    outcome.Problem = problem;
    outcome.Screen = session.Screen().Dump();
    return outcome;
}

// Waits for the script's end; what it left in `files` and on the terminal.
CPeerRunOutcome finishScript(CPtySession& session, const CScriptFiles& files)
{
    CPeerRunOutcome outcome;
    const int exited = session.WaitForExit(std::chrono::seconds(20));
    if (exited != 0) {
        return failed(outcome, "the script ended with " + std::to_string(exited), session);
    }
    outcome.Status = readFile(files.Status);
    while (!outcome.Status.empty() && outcome.Status.back() == '\n') {
        outcome.Status.pop_back();
    }
    outcome.Result = readFile(files.Out);
    outcome.Ran = !outcome.Status.empty();
    outcome.Screen = session.Screen().Dump();
    outcome.Output = session.Output();
    if (!outcome.Ran) {
        outcome.Problem = "the script wrote no status";
    }
    return outcome;
}

} // namespace

std::vector<std::string> KeysOf(const std::string& words)
{
    std::istringstream split(words);
    std::vector<std::string> keys;
    for (std::string word; split >> word;) {
        keys.push_back(word);
    }
    return keys;
}

CPeerRunOutcome RunPeerScript(const CPeerRun& run)
{
    CPtySession session;
    const CScriptFiles files =
        startScript(session, run, "xterm", {"TORVANE_ESCAPE_DELAY_MS=50", "ESCDELAY=50"});
    auto fail = [&](const std::string& problem) { return failed(CPeerRunOutcome(), problem, session); };
    if (!run.Ready.empty()) {
        pid_t peer = -1;
        if (!session.WaitFor([&](const CScreen& screen) {
                peer = peer > 0 ? peer : descendantRunning(session.ChildPid(), run.Program);
                return peer > 0 && screen.Contains(run.Ready) && (session.Modes().c_lflag & (ICANON | ECHO)) == 0;
            })) {
            return fail("the box never showed \"" + run.Ready + "\" waiting for a key");
        }
        // The box is drawn and waits; whatever it read before is its own business.
        unsigned long long expected = bytesRead(peer);
        for (const std::string& key : run.Keys) {
            const std::string bytes = keyBytes(key, inApplicationCursorMode(session.Output()));
            session.Type(bytes);
            expected += bytes.size();
            if (!session.WaitFor([&](const CScreen&) { return gone(peer) || bytesRead(peer) >= expected; })) {
                return fail("the key " + key + " was never read");
            }
        }
    }
    return finishScript(session, files);
}

CPeerRunOutcome RunPlainPeerScript(const CPeerRun& run, const std::vector<std::string>& lines)
{
    CPtySession session;
    const CScriptFiles files = startScript(session, run, "dumb", {});
    auto fail = [&](const std::string& problem) { return failed(CPeerRunOutcome(), problem, session); };
    pid_t peer = -1;
    for (const std::string& line : lines) {
        // A line is read in the terminal's own line mode, once the program sleeps waiting for it.
        if (!session.WaitFor([&](const CScreen&) {
                peer = peer > 0 && !gone(peer) ? peer : descendantRunning(session.ChildPid(), run.Program);
                return peer > 0 && (session.Modes().c_lflag & ICANON) != 0;
            })
            || !session.WaitForBlockedRead(peer)) {
            return fail("the program never waited for the line \"" + line + "\"");
        }
        const unsigned long long expected = bytesRead(peer) + line.size();
        session.Type(line);
        if (!session.WaitFor([&](const CScreen&) { return gone(peer) || bytesRead(peer) >= expected; })) {
            return fail("the line \"" + line + "\" was never read");
        }
    }
    return finishScript(session, files);
}

} // namespace TorvaneTest
