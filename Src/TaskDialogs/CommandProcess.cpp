// Starting, reading and reaping the spin dialog's command.

#include "CommandProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

// Runs one command as a child process for a caller that polls it. Start spawns it and hands the
// object the parent's read ends, which stay open until readPipe meets the end or the destructor
// runs. Reads and Reap return at once, while WaitForEnd blocks. Signal, Reap, WaitForEnd and the
// destructor share child and ended: once the child is reaped its pid may belong to another
// process, so none of them uses it again.
extern char** environ;

namespace Torvane {
namespace ConsoleTools {
namespace {

// Closes a descriptor on every way out of Start.
class CDescriptor {
public:
    explicit CDescriptor(int descriptor = -1) : descriptor(descriptor) {}
    ~CDescriptor()
    {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return descriptor; }
    int Release()
    {
        const int kept = descriptor;
        descriptor = -1;
        return kept;
    }

private:
    int descriptor;
};

// The spawn's attributes and file actions, destroyed on every way out.
struct CSpawnSetup {
    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_t Actions;
    CSpawnSetup()
    {
        posix_spawnattr_init(&Attributes);
        posix_spawn_file_actions_init(&Actions);
    }
    ~CSpawnSetup()
    {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;
};

} // namespace

CCommandProcess::~CCommandProcess()
{
    if (child > 0 && !ended) {
        Signal(SIGKILL);
        int status = 0;
        // Without this wait the killed child would stay a zombie while the host runs; EINTR means
        // a signal cut the wait short, so it starts again.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (const int descriptor : {output, errors}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

bool CCommandProcess::Start(const Kestrum::CArray<Kestrum::CString>& command, int input, TOutput taken, int& error)
{
    error = 0;
    if (command.IsEmpty()) {
        error = ENOENT;
        return false;
    }
    std::vector<std::string> words;
    for (int i = 0; i < command.Size(); ++i) {
        words.emplace_back(command[i].Ptr(), static_cast<std::size_t>(command[i].Length()));
    }
    // argv points into the strings of words, so it is filled after words has stopped growing: a
    // reallocation would leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);

    // -1 marks an end that was not opened. With Inherited all four stay -1, so output and errors
    // do too.
    int ends[2] = {-1, -1};
    int errorEnds[2] = {-1, -1};
    if ((taken != Inherited && pipe2(ends, O_CLOEXEC) != 0)
        || (taken == TwoOutputPipes && pipe2(errorEnds, O_CLOEXEC) != 0)) {
        // Saved before the closing below, which may change errno. If the second pipe2 failed, the
        // first pipe is open and has no owner yet.
        error = errno;
        for (const int end : {ends[0], ends[1]}) {
            if (end >= 0) {
                close(end);
            }
        }
        return false;
    }
    CDescriptor readEnd(ends[0]);
    CDescriptor writeEnd(ends[1]);
    CDescriptor errorReadEnd(errorEnds[0]);
    CDescriptor errorWriteEnd(errorEnds[1]);
    CDescriptor nullInput(input < 0 ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1);
    const int inputDescriptor = input < 0 ? nullInput.Get() : input;
    if (inputDescriptor < 0) {
        error = errno;
        return false;
    }

    CSpawnSetup setup;
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.Attributes, &none);
    posix_spawnattr_setpgroup(&setup.Attributes, 0);  // a group of its own, for Ctrl-C to reach all of it
    // Without these flags posix_spawnp ignores the mask and the group set above. Group 0 makes the
    // child's pid the group's id, which Signal relies on.
    posix_spawnattr_setflags(&setup.Attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // The child runs the actions in the order added, so the copies to 0, 1 and 2 must come before
    // the close from 3 up, which takes away their sources.
    posix_spawn_file_actions_adddup2(&setup.Actions, inputDescriptor, STDIN_FILENO);
    if (taken != Inherited) {
        posix_spawn_file_actions_adddup2(&setup.Actions, writeEnd.Get(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(
            &setup.Actions, taken == TwoOutputPipes ? errorWriteEnd.Get() : writeEnd.Get(), STDERR_FILENO);
    }
    // Nothing of the dialog's (the terminal, a log, the kept originals) stays open in the command.
    posix_spawn_file_actions_addclosefrom_np(&setup.Actions, STDERR_FILENO + 1);
    pid_t started = -1;
    const int failed = posix_spawnp(&started, argv[0], &setup.Actions, &setup.Attributes, argv.data(), environ);
    if (failed != 0) {
        error = failed;
        return false;
    }
    child = started;
    // The write ends stay with their CDescriptor and close on return; if the parent kept one open,
    // read would not report the end of the pipe.
    output = readEnd.Release();
    errors = errorReadEnd.Release();
    for (const int descriptor : {output, errors}) {
        if (descriptor >= 0) {
            // The command's write end is a separate open file, so its writes still block when the
            // pipe is full.
            fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
        }
    }
    return true;
}

// size must be above 0, since read also gives 0 for an empty request and that would count as the
// end.
long CCommandProcess::readPipe(int& descriptor, char* buffer, std::size_t size)
{
    if (descriptor < 0) {
        return -1;
    }
    for (;;) {
        const ssize_t got = read(descriptor, buffer, size);
        if (got > 0) {
            return static_cast<long>(got);
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return 0;
        }
        close(descriptor);  // the end, or an error that no later read would mend
        descriptor = -1;
        return -1;
    }
}

void CCommandProcess::Signal(int signalNumber) const
{
    if (child > 0 && !ended) {
        // A negative pid addresses the group. The check above also keeps out child == -1, which
        // negated would be process 1.
        kill(-child, signalNumber);
    }
}

bool CCommandProcess::Reap()
{
    if (child <= 0 || ended) {
        return ended;
    }
    int status = 0;
    pid_t reaped = 0;
    // With WNOHANG a child still running gives 0, which neither branch below takes, so ended stays
    // false.
    do {
        reaped = waitpid(child, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == child) {
        ended = true;
        exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else if (reaped < 0) {
        ended = true;  // not our child any more (SIGCHLD ignored by the host): nothing to wait for
        exitStatus = 0;
    }
    return ended;
}

bool CCommandProcess::WaitForEnd()
{
    if (child <= 0 || ended) {
        return ended;
    }
    int status = 0;
    // EINTR is not retried here, unlike in Reap: the child stays unreaped and the caller may call
    // again.
    const pid_t reaped = waitpid(child, &status, 0);
    if (reaped == child) {
        ended = true;
        exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else if (reaped < 0 && errno != EINTR) {
        ended = true;
        exitStatus = 0;
    }
    return ended;
}

} // namespace ConsoleTools
} // namespace Torvane
