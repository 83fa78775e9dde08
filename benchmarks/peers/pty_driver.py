"""Runs one program in an 80x24 pseudo-terminal and tells when it has answered.

The program is started so that wait4 reports its own peak memory, not this
interpreter's (see LAUNCHER), and "answered" is read from what it did: its
output has gone quiet and it sleeps waiting for a key, never from a fixed delay.
"""

import ctypes
import fcntl
import os
import resource
import select
import signal
import struct
import termios
import time

ROWS, COLUMNS = 24, 80

PR_SET_CHILD_SUBREAPER = 36

# The measured program is started by /bin/sh as a grandchild of this script,
# never as a fork of it: Linux carries the RSS high-water mark of the forked
# image into ru_maxrss across exec, and this interpreter's pages would swamp a
# 3 MiB peer. The shell (the session leader, holding the pseudo-terminal as its
# controlling terminal) forks a small copy of itself that execs the program,
# and then becomes `sleep`, which never reaps: the program's exit leaves a
# zombie. Once it is one, the script ends the shell; the zombie passes to this
# script, a subreaper, and wait4 gives its rusage.
LAUNCHER = '"$@" 0<&4 4<&- 3>&- & echo $! >&3; exec 3>&- 4<&- 0</dev/null; exec sleep 2147483647'


def become_subreaper():
    """Makes this process the one that inherits the launched programs once
    their shell has gone (see LAUNCHER); False when the kernel refuses."""
    return ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0


def environment_for_runs():
    """The same few variables for every program, nothing else from the caller."""
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.environ.get("HOME", "/tmp"),
        "TERM": "xterm",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "LESSHISTFILE": "-",
    }


def set_window_size(fd):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))


def process_state(pid):
    """The state letter of /proc/PID/stat (S: asleep, Z: zombie), or "gone"."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as stat:
            data = stat.read()
    except OSError:
        return "gone"
    return data[data.rindex(b")") + 2:][:1].decode()


def spawn(argv, environment, slave, stderr_path):
    """Starts argv under the launcher; returns the program's pid, the shell's
    pid and the time the program was forked."""
    pid_read, pid_write = os.pipe()
    shell = os.fork()
    if shell == 0:
        try:
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            # Out of the way first: the descriptors may already be 0 to 4.
            slave, pid_write = os.dup(slave), os.dup(pid_write)
            error = os.open(stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            for source, target in ((slave, 0), (slave, 1), (error, 2), (pid_write, 3), (slave, 4)):
                os.dup2(source, target, inheritable=True)
            os.closerange(5, 1 << 16)
            # A whole menu on the command line needs more than the default
            # quarter of an 8 MiB stack for the arguments.
            resource.setrlimit(resource.RLIMIT_STACK, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
            os.execve("/bin/sh", ["sh", "-c", LAUNCHER, "sh"] + argv, environment)
        except BaseException:
            os._exit(127)
    os.close(pid_write)
    text = b""
    while True:
        piece = os.read(pid_read, 64)
        if not piece:
            break
        text += piece
    spawned = time.monotonic()
    os.close(pid_read)
    if not text.strip():
        os.waitpid(shell, 0)
        raise RuntimeError("the launcher did not start %s" % argv[0])
    return int(text), shell, spawned


class Session:
    """The master side of one run: reads output, notes when it settles."""

    def __init__(self, master, pid, shell, started, deadline):
        self.master = master
        self.pid = pid
        self.shell = shell
        self.started = started
        self.deadline = deadline
        self.output = bytearray()
        self.last_output = started
        self.exit_status = None
        self.rusage = None
        self.screen = None  # made on the first wait for a text on the screen
        self.fed = 0  # the output the screen has been fed

    def shows(self, text):
        """Whether the terminal's screen shows `text` (bytes, UTF-8) now."""
        if self.screen is None:
            from .screen import Screen  # libvterm only where a run needs it
            self.screen = Screen(ROWS, COLUMNS)
        self.screen.feed(self.output[self.fed:])
        self.fed = len(self.output)
        return text in self.screen.text()

    def pump(self, timeout):
        """Reads what the program wrote within `timeout` seconds."""
        ready, _, _ = select.select([self.master], [], [], max(0.0, timeout))
        if not ready:
            return False
        try:
            data = os.read(self.master, 1 << 16)
        except OSError:  # EIO: the slave side is closed
            data = b""
        if not data:
            time.sleep(min(timeout, 0.005))
            return False
        self.output += data
        self.last_output = time.monotonic()
        return True

    def reap(self):
        """Collects the program once it has exited; True when it has."""
        if self.exit_status is None and process_state(self.pid) in ("Z", "X", "gone"):
            self.collect()
        return self.exit_status is not None

    def collect(self):
        os.kill(self.shell, signal.SIGKILL)
        os.waitpid(self.shell, 0)
        _, self.exit_status, self.rusage = os.wait4(self.pid, 0)

    def settle(self, since, quiet, marker=None, search_from=0, on_screen=False):
        """Waits until the program has answered: (the marker has appeared and)
        nothing came for `quiet` seconds since the later of `since` and the last
        output, and the program sleeps (it waits for a key). The marker is
        looked for in the output from `search_from` on, or, `on_screen`, on
        the screen that the output draws. Returns False on timeout or exit."""
        while True:
            now = time.monotonic()
            if now > self.deadline:
                return False
            if self.reap():
                return False
            found = marker is None or (self.shows(marker) if on_screen
                                       else self.output.find(marker, search_from) >= 0)
            calm_since = max(since, self.last_output)
            if found and now - calm_since >= quiet and process_state(self.pid) == "S":
                return True
            wait = quiet - (now - calm_since) if found else quiet
            self.pump(max(0.001, min(wait, self.deadline - now)))

    def wait_exit(self):
        while not self.reap():
            now = time.monotonic()
            if now > self.deadline:
                return False
            self.pump(min(0.02, self.deadline - now))
        # Drain what the program wrote while closing.
        while self.pump(0.0):
            pass
        return True

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except OSError:
            pass
        if self.exit_status is None:
            self.collect()
