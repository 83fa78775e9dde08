#include "PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

namespace TorvaneTest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int ScenarioThrew = 125;
constexpr int ChildSetupFailed = 126;
constexpr int ProgramNotRun = 127;

[[noreturn]] void throwSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void closeDescriptor(int& descriptor)
{
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}



// A test runner may have started the suite with signals ignored or blocked
// (a background job ignores SIGINT); the child starts as a fresh program would.
void resetSignals()
{
    for (int signalNumber : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGHUP, SIGWINCH, SIGCHLD, SIGTERM}) {
        signal(signalNumber, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The streams were inherited from the test process: drop what they buffered
// and buffer them as a program started on these descriptors would.
void resetStandardStreams()
{
    __fpurge(stdin);
    clearerr(stdin);
    clearerr(stdout);
    std::setvbuf(stdin, nullptr, isatty(STDIN_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    std::setvbuf(stdout, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
}

struct CChildDescriptors {
    std::string SlaveName;
    int Master;
    int InputRead;   // -1: input comes from the terminal
    int InputWrite;
    int Ready;       // closed when the child is set up
    int Go;          // the child goes on at its end, once the parent has read the modes
};

// Makes the pty the child's controlling terminal and standard streams.
void becomeTerminalProcess(const CChildDescriptors& descriptors)
{
    setsid();
    const int slave = open(descriptors.SlaveName.c_str(), O_RDWR);
    if (slave < 0) {
        _exit(ChildSetupFailed);
    }
    ioctl(slave, TIOCSCTTY, 0);
    SetCookedModes(slave);
    dup2(descriptors.InputRead >= 0 ? descriptors.InputRead : slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    for (int descriptor : {slave, descriptors.Master, descriptors.InputRead, descriptors.InputWrite}) {
        if (descriptor > STDERR_FILENO) {
            close(descriptor);
        }
    }
    resetSignals();
    setenv("TERM", "xterm", 1);
    unsetenv("COLUMNS");
    unsetenv("LINES");
    resetStandardStreams();
    close(descriptors.Ready);
    char ignored;
    while (read(descriptors.Go, &ignored, 1) < 0 && errno == EINTR) {
    }
    close(descriptors.Go);
}

// Ignores SIGPIPE while it lives: typing into a pipe whose reader has gone
// must give EPIPE, not end the test process.
class CIgnoreBrokenPipe {
public:
    CIgnoreBrokenPipe()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous);
    }
    ~CIgnoreBrokenPipe() { sigaction(SIGPIPE, &previous, nullptr); }
    CIgnoreBrokenPipe(const CIgnoreBrokenPipe&) = delete;
    CIgnoreBrokenPipe& operator=(const CIgnoreBrokenPipe&) = delete;

private:
    struct sigaction previous {};
};

} // namespace

char ProcessState(pid_t pid)
{
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr) {
        return '?';
    }
    char state = '?';
    // pid (name) state ...; the name may hold spaces and parentheses, so the state follows the last ')'.
    char line[512];
    if (std::fgets(line, sizeof line, file) != nullptr) {
        const char* close = std::strrchr(line, ')');
        if (close != nullptr && close[1] == ' ') {
            state = close[2];
        }
    }
    std::fclose(file);
    return state;
}

std::vector<pid_t> ChildProcesses(pid_t parent)
{
    const std::string task = std::to_string(parent);
    std::FILE* file = std::fopen(("/proc/" + task + "/task/" + task + "/children").c_str(), "r");
    std::vector<pid_t> children;
    if (file == nullptr) {
        return children;
    }
    long pid = 0;
    while (std::fscanf(file, "%ld", &pid) == 1) {
        children.push_back(static_cast<pid_t>(pid));
    }
    std::fclose(file);
    return children;
}

namespace {

// The number of the call that `pid` sleeps in: /proc/PID/syscall names it
// for a sleeping task and says "running" otherwise (-1 then). -2 where it
// may not be read.
long sleepingCall(pid_t pid)
{
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/syscall").c_str(), "r");
    if (file == nullptr) {
        return -2;
    }
    char first[32] = {0};
    const bool read = std::fscanf(file, "%31s", first) == 1;
    std::fclose(file);
    if (!read) {
        return -2;
    }
    char* end = nullptr;
    const long number = std::strtol(first, &end, 10);
    return end == first ? -1 : number;
}

// True when `pid` sleeps in a call that waits for input. Where the call
// cannot be read, a sleeping state is taken as that wait.
bool sleepsWaitingForInput(pid_t pid)
{
    const long number = sleepingCall(pid);
    if (number == -2) {
        return ProcessState(pid) == 'S';
    }
    for (long waiting : {static_cast<long>(SYS_read), static_cast<long>(SYS_ppoll), static_cast<long>(SYS_pselect6)}) {
        if (number == waiting) {
            return true;
        }
    }
#if defined(SYS_poll) && defined(SYS_select)
    return number == SYS_poll || number == SYS_select;
#else
    return false;
#endif
}

// True when /proc/PID/status shows no signal pending for `pid`, for its thread
// (SigPnd) or for the whole process (ShdPnd).
bool noSignalPending(pid_t pid)
{
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    int pendingSets = 0;
    bool anyPending = false;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, "SigPnd:", 7) == 0 || std::strncmp(line, "ShdPnd:", 7) == 0) {
            ++pendingSets;
            anyPending = anyPending || std::strtoull(line + 7, nullptr, 16) != 0;
        }
    }
    std::fclose(file);
    return pendingSets == 2 && !anyPending;
}

std::chrono::milliseconds timeLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

} // namespace

// Set explicitly so that no test depends on the terminal the suite was started
// from. IXON stays off: a typed Ctrl-S must reach the program, not stop its output.
void SetCookedModes(int terminal)
{
    termios modes{};
    tcgetattr(terminal, &modes);
    modes.c_iflag = ICRNL | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = (modes.c_cflag & ~(CSIZE | PARENB)) | CS8 | CREAD;
    modes.c_lflag = ISIG | ICANON | IEXTEN | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE;
    std::memset(modes.c_cc, 0, sizeof(modes.c_cc));
    modes.c_cc[VINTR] = 0x03;
    modes.c_cc[VQUIT] = 0x1c;
    modes.c_cc[VERASE] = 0x7f;
    modes.c_cc[VKILL] = 0x15;
    modes.c_cc[VEOF] = 0x04;
    modes.c_cc[VSTART] = 0x11;
    modes.c_cc[VSTOP] = 0x13;
    modes.c_cc[VSUSP] = 0x1a;
    modes.c_cc[VREPRINT] = 0x12;
    modes.c_cc[VWERASE] = 0x17;
    modes.c_cc[VLNEXT] = 0x16;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    cfsetispeed(&modes, B38400);
    cfsetospeed(&modes, B38400);
    tcsetattr(terminal, TCSANOW, &modes);
}

CPtySession::CPtySession(const CPtyOptions& sessionOptions)
    : options(sessionOptions), screen(sessionOptions.Columns, sessionOptions.Rows)
{
    if (options.Latin1Terminal) {
        screen.ShowAsLatin1();
    }
}

CPtySession::~CPtySession()
{
    if (child > 0 && !reaped) {
        kill(-child, SIGKILL);  // the child leads its own process group
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    closeDescriptor(childDescriptor);
    closeDescriptor(inputPipe);
    closeDescriptor(master);
}

void CPtySession::launch(const std::function<void()>& inChild)
{
    if (child > 0) {
        throw std::logic_error("a CPtySession runs one child");
    }
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throwSystemError("posix_openpt");
    }
    CChildDescriptors descriptors{ptsname(master), master, -1, -1, -1, -1};
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.Columns);
    size.ws_row = static_cast<unsigned short>(options.Rows);
    ioctl(master, TIOCSWINSZ, &size);

    int inputFds[2] = {-1, -1};
    if (options.InputThroughPipe && pipe2(inputFds, O_CLOEXEC) != 0) {
        throwSystemError("pipe2");
    }
    descriptors.InputRead = inputFds[0];
    descriptors.InputWrite = inputFds[1];
    int readyFds[2];
    if (pipe2(readyFds, O_CLOEXEC) != 0) {
        throwSystemError("pipe2");
    }
    descriptors.Ready = readyFds[1];
    int goFds[2];
    if (pipe2(goFds, O_CLOEXEC) != 0) {
        throwSystemError("pipe2");
    }
    descriptors.Go = goFds[0];
    if (options.WatchFlowControl) {
        int on = 1;
        ioctl(master, TIOCPKT, &on);
    }

    std::fflush(nullptr);  // or the child would write the parent's pending output again
    child = fork();
    if (child < 0) {
        throwSystemError("fork");
    }
    if (child == 0) {
        close(readyFds[0]);
        close(goFds[1]);
        becomeTerminalProcess(descriptors);
        inChild();
        _exit(ProgramNotRun);  // inChild ends the process itself; never return into the test
    }

    close(readyFds[1]);
    close(goFds[0]);
    closeDescriptor(inputFds[0]);
    inputPipe = inputFds[1];
    if (inputPipe >= 0) {
        fcntl(inputPipe, F_SETFL, O_NONBLOCK);
    }
    fcntl(master, F_SETFL, O_NONBLOCK);
    childDescriptor = openProcessDescriptor(child);

    // Until the child has opened the slave and set its modes, the master has
    // no other side and Modes() would read the defaults.
    pollfd ready{readyFds[0], POLLIN, 0};
    const auto deadline = Clock::now() + 10s;
    for (;;) {
        const int events = poll(&ready, 1, static_cast<int>(timeLeft(deadline).count()));
        if (events < 0 && errno == EINTR) {
            continue;
        }
        char ignored;
        if (events <= 0 || read(readyFds[0], &ignored, 1) <= 0) {
            break;  // set up (end of the pipe), failed, or out of time
        }
    }
    close(readyFds[0]);
    modesAtStart = Modes();
    close(goFds[1]);
}

void CPtySession::Start(const std::function<int()>& scenario)
{
    launch([&scenario] {
        int result = ScenarioThrew;
        try {
            result = scenario();
        } catch (const std::exception& error) {
            std::printf("\r\nscenario threw: %s\r\n", error.what());
        } catch (...) {
            std::printf("\r\nscenario threw\r\n");
        }
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(result);
    });
}

void CPtySession::StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    if (argv.empty()) {
        throw std::invalid_argument("StartProgram needs a program");
    }
    launch([&argv, &environment] {
        for (const std::string& assignment : environment) {
            const std::size_t equals = assignment.find('=');
            if (equals != std::string::npos) {
                setenv(assignment.substr(0, equals).c_str(), assignment.c_str() + equals + 1, 1);
            }
        }
        std::vector<char*> arguments;
        for (const std::string& argument : argv) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        std::fprintf(stderr, "cannot run %s: %s\r\n", arguments[0], std::strerror(errno));
        _exit(ProgramNotRun);
    });
}

void CPtySession::Type(const std::string& bytes)
{
    const int target = options.InputThroughPipe ? inputPipe : master;
    if (target < 0) {
        throw std::logic_error("Type: no input to type into");
    }
    CIgnoreBrokenPipe noSignal;
    std::size_t written = 0;
    auto deadline = Clock::now() + 10s;
    while (written < bytes.size()) {
        const ssize_t count = write(target, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            deadline = Clock::now() + 10s;
        } else if (count < 0 && errno == EAGAIN) {
            if (timeLeft(deadline).count() == 0) {
                throw std::runtime_error("Type: the child has stopped reading its input");
            }
            pump(10ms);  // the child is busy: let it write, and so read on
        } else if (!(count < 0 && errno == EINTR)) {
            return;  // the child has gone
        }
    }
}

void CPtySession::CloseTerminal()
{
    closeDescriptor(master);
    outputEnded = true;
}

void CPtySession::CloseInput()
{
    if (!options.InputThroughPipe) {
        throw std::logic_error("CloseInput needs InputThroughPipe");
    }
    closeDescriptor(inputPipe);
}

bool CPtySession::reap()
{
    if (reaped) {
        return true;
    }
    if (child <= 0) {
        return false;
    }
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    if (result != child) {
        return false;
    }
    reaped = true;
    exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    closeDescriptor(childDescriptor);
    return true;
}

bool CPtySession::pump(std::chrono::milliseconds wait)
{
    pollfd watched[2];
    nfds_t count = 0;
    if (!outputEnded && master >= 0) {
        watched[count++] = pollfd{master, POLLIN, 0};
    }
    if (!reaped && childDescriptor >= 0) {
        watched[count++] = pollfd{childDescriptor, POLLIN, 0};
    }
    if (poll(watched, count, static_cast<int>(wait.count())) <= 0) {
        return false;
    }
    reap();  // an ended child stays readable on its pidfd until it is reaped
    return readAvailable();
}

bool CPtySession::readAvailable()
{
    if (outputEnded || master < 0) {
        return false;
    }
    bool gotOutput = false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof(buffer));
        if (got > 0 && options.WatchFlowControl && buffer[0] != TIOCPKT_DATA) {
            // A status packet: one byte of flags, no output.
            if ((buffer[0] & TIOCPKT_STOP) != 0) {
                outputStopped = true;
            }
            if ((buffer[0] & TIOCPKT_START) != 0) {
                outputStopped = false;
            }
        } else if (got > 0) {
            const std::size_t header = options.WatchFlowControl ? 1 : 0;
            const std::string bytes(buffer + header, static_cast<std::size_t>(got) - header);
            output += bytes;
            screen.Feed(bytes);
            gotOutput = true;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN: nothing more for now. EIO (or 0): the slave is closed
            // everywhere, and Linux hands out all that was written before that.
            if (!(got < 0 && errno == EAGAIN)) {
                outputEnded = true;
            }
            break;
        }
    }
    return gotOutput;
}

bool CPtySession::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
    std::chrono::milliseconds slice)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done()) {
            return true;
        }
        const auto left = timeLeft(deadline);
        if (left.count() == 0 || (outputEnded && reap())) {
            return false;  // nothing can change any more
        }
        pump(std::min(left, slice));
    }
}

bool CPtySession::WaitFor(const std::function<bool(const CScreen&)>& condition, std::chrono::milliseconds timeout)
{
    return pumpUntil([&] { return condition(screen); }, timeout, 100ms);
}

bool CPtySession::WaitForText(const std::string& utf8, std::chrono::milliseconds timeout)
{
    return WaitFor([&utf8](const CScreen& current) { return current.Contains(utf8); }, timeout);
}

bool CPtySession::WaitForOutput(const std::string& bytes, std::size_t from, std::chrono::milliseconds timeout)
{
    return pumpUntil([&] { return output.size() >= from && output.find(bytes, from) != std::string::npos; },
        timeout, 100ms);
}

bool CPtySession::WaitForModes(const std::function<bool(const termios&)>& condition, std::chrono::milliseconds timeout)
{
    // A mode change sends no notice to the master side, so the modes are
    // looked at again after each short wait for output.
    return pumpUntil([&] { return condition(Modes()); }, timeout, 2ms);
}

bool CPtySession::WaitForKeyRead(std::chrono::milliseconds timeout)
{
    return WaitForModes([](const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }, timeout);
}

bool CPtySession::WaitForBlockedRead(pid_t process, std::chrono::milliseconds timeout)
{
    const pid_t reader = process > 0 ? process : child;
    return pumpUntil([this, reader] { return reader > 0 && !reaped && sleepsWaitingForInput(reader); }, timeout, 2ms);
}

bool CPtySession::WaitForBlockedWrite(pid_t process, std::chrono::milliseconds timeout)
{
    const pid_t writer = process > 0 ? process : child;
    return pumpUntil([this, writer] { return writer > 0 && !reaped && sleepingCall(writer) == SYS_write; }, timeout,
        2ms);
}

bool CPtySession::WaitForSignalsTaken(std::chrono::milliseconds timeout)
{
    return pumpUntil([this] { return child > 0 && !reaped && noSignalPending(child); }, timeout, 2ms);
}

bool CPtySession::WaitForOutputStopped(std::chrono::milliseconds timeout)
{
    if (!options.WatchFlowControl) {
        throw std::logic_error("WaitForOutputStopped needs WatchFlowControl");
    }
    return pumpUntil([this] { return outputStopped; }, timeout, 100ms);
}

unsigned long long CPtySession::ChildBytesRead(pid_t process) const
{
    if (child <= 0 || reaped) {
        return 0;
    }
    const std::string path = "/proc/" + std::to_string(process > 0 ? process : child) + "/io";
    FILE* counts = std::fopen(path.c_str(), "r");
    if (counts == nullptr) {
        return 0;
    }
    unsigned long long bytes = 0;
    char line[128];
    while (std::fgets(line, sizeof line, counts) != nullptr) {
        if (std::sscanf(line, "rchar: %llu", &bytes) == 1) {
            break;
        }
    }
    std::fclose(counts);
    return bytes;
}

void CPtySession::ReadWritten()
{
    // A read of the master that finds nothing first waits for the slave's
    // output still being passed on, so one pass takes all that was written.
    readAvailable();
}

bool CPtySession::WaitForChildBytesRead(unsigned long long atLeast, std::chrono::milliseconds timeout, pid_t process)
{
    // Reading sends no notice to the master side, so the count is looked at
    // again after each short wait for output. A child that ended after its
    // last read (its count is gone with it) reads nothing more: what it made
    // of the bytes shows in its output.
    return pumpUntil([&] { return ChildBytesRead(process) >= atLeast; }, timeout, 2ms) || reaped;
}

bool CPtySession::WaitForFrame(pid_t process, std::chrono::milliseconds timeout)
{
    const bool waits = WaitForBlockedRead(process, timeout);
    ReadWritten();
    return waits;
}

bool CPtySession::TypeAndWaitForFrame(const std::string& bytes, std::chrono::milliseconds timeout)
{
    const unsigned long long before = ChildBytesRead();
    Type(bytes);
    // A carriage return reaches a program in raw mode as one byte, and in
    // cooked mode as a line feed: one byte all the same.
    return WaitForChildBytesRead(before + bytes.size(), timeout) && WaitForFrame(-1, timeout);
}

bool CPtySession::ResizeAndWaitForFrame(int columns, int rows, std::chrono::milliseconds timeout)
{
    const unsigned long long before = ChildBytesRead();
    Resize(columns, rows);
    return WaitForChildBytesRead(before + 1, timeout) && WaitForFrame(-1, timeout);
}

termios CPtySession::Modes() const
{
    termios modes{};
    if (master >= 0) {
        tcgetattr(master, &modes);  // on a pty master this reads the slave's modes
    }
    return modes;
}

void CPtySession::Resize(int columns, int rows)
{
    options.Columns = columns;
    options.Rows = rows;
    screen.Resize(columns, rows);
    if (master >= 0) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ioctl(master, TIOCSWINSZ, &size);
    }
}

void CPtySession::Signal(int signalNumber)
{
    if (child > 0 && !reaped) {
        kill(child, signalNumber);
    }
}

int CPtySession::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    if (!pumpUntil([this] { return reap(); }, timeout, 20ms)) {
        return reap() ? exitStatus : -1;
    }
    // Gone: read the rest of what it wrote, up to the end of the output.
    while (!outputEnded && timeLeft(deadline).count() > 0) {
        pump(std::min(timeLeft(deadline), std::chrono::milliseconds(100)));
    }
    return exitStatus;
}

} // namespace TorvaneTest
