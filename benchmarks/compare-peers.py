#!/usr/bin/env python3
"""Drives `torvane` and its peer programs (dialog, whiptail, less) in an 80x24
pseudo-terminal with the same keys, and prints one table of what each costs.

Two suites:
  menu  a menu of 100,000 entries: open, 50 Down, 10 Page Down, Enter
        (torvane menu --items, dialog --menu, whiptail --menu)
  text  a text of 1,000,000 lines (about 60 MB): open, 20 Page Down, End, exit
        (torvane view, dialog --textbox, whiptail --textbox, less)
Every program also runs an "open+exit" scenario (open, then the exit key at
once), so that the cost of the keys alone can be told from the cost of opening.

Standard library only. See benchmarks/README.md for the method.
"""

import argparse
import ctypes
import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 24, 80
MIB = 1024 * 1024

# Key bytes per program. torvane reads the ECMA-48 sequences a terminal sends
# in normal cursor-key mode; the ncurses and slang programs switch the terminal
# to application mode (smkx) and expect what TERM=xterm's terminfo lists:
# kcud1 = ESC O B, knp = ESC [ 6 ~, kend = ESC O F.
TORVANE_KEYS = {"down": b"\x1b[B", "pgdn": b"\x1b[6~", "end": b"\x1b[4~", "enter": b"\r", "q": b"q"}
TERMINFO_KEYS = {"down": b"\x1bOB", "pgdn": b"\x1b[6~", "end": b"\x1bOF", "enter": b"\r", "q": b"q",
                 # whiptail's scrolling text box holds the focus: Tab to its Ok button, then Enter.
                 "tab+enter": b"\t\r"}

MENU_KEYS = ["down"] * 50 + ["pgdn"] * 10
TEXT_KEYS = ["pgdn"] * 20 + ["end"]

PR_SET_CHILD_SUBREAPER = 36


class _Timespec(ctypes.Structure):
    _fields_ = [("seconds", ctypes.c_long), ("nanoseconds", ctypes.c_long)]


_libc = ctypes.CDLL(None, use_errno=True)


def cpu_time_of(pid):
    """The CPU time a running process has used so far, to the nanosecond
    (its CPU-time clock), or None when it cannot be read."""
    clock = ctypes.c_int()
    moment = _Timespec()
    if _libc.clock_getcpuclockid(pid, ctypes.byref(clock)) != 0:
        return None
    if _libc.clock_gettime(clock, ctypes.byref(moment)) != 0:
        return None
    return moment.seconds + moment.nanoseconds / 1e9


class Program:
    """One program of one suite: how to start it and which bytes are its keys."""

    def __init__(self, name, suite, argv, keys, exit_key, slow=False, argv_file=None):
        self.name = name
        self.suite = suite
        self.argv = argv
        self.keys = keys
        self.exit_key = exit_key  # logical name of the key that closes it
        self.slow = slow
        self.argv_file = argv_file


class RunResult:
    def __init__(self):
        self.failed = None  # reason, when the run did not complete
        self.cpu = None  # seconds, user + sys
        self.first_frame = None  # seconds from spawn
        self.peak = None  # bytes
        self.bytes_after_first = 0
        self.keys_sent = 0
        self.result_text = ""  # what the program wrote to stderr (a menu's choice)
        self.saw_end_marker = False
        self.key_cpu = None  # seconds of CPU between the first frame and the exit key, per key


# ---- inputs -------------------------------------------------------------------

WORDS = "the quick brown fox jumps over a lazy dog while seven wizards box".split()


def menu_entry(index):
    # No runs of a repeated character, so that the text reaches the terminal as
    # written (ncurses would otherwise send a repeat sequence) and can be found.
    return "k%d" % index, "Item %d of the menu" % index


# Only the last line holds these letters, so they reach the terminal even from
# programs that leave unchanged cells alone: seeing them proves End worked.
END_MARKER = "ZQXJ end of the text"


def text_line(index, last=False):
    if last:
        return "Line %d: %s" % (index, END_MARKER)
    words = WORDS[index % 5:] + WORDS[:index % 5]
    line = "Line %d: %s" % (index, " ".join(words))
    return line[:59]


def write_inputs(directory, entries, lines):
    items_path = os.path.join(directory, "menu-items.txt")
    with open(items_path, "w", encoding="utf-8") as items:
        for index in range(1, entries + 1):
            key, text = menu_entry(index)
            items.write("%s\t%s\n" % (key, text))
    text_path = os.path.join(directory, "text.txt")
    with open(text_path, "w", encoding="utf-8") as text:
        chunk = []
        for index in range(1, lines + 1):
            chunk.append(text_line(index, last=index == lines))
            if len(chunk) == 10000:
                text.write("\n".join(chunk) + "\n")
                chunk = []
        if chunk:
            text.write("\n".join(chunk) + "\n")
    return items_path, text_path


def menu_pairs(entries):
    pairs = []
    for index in range(1, entries + 1):
        pairs.extend(menu_entry(index))
    return pairs


# ---- running one program in a pseudo-terminal -----------------------------------

def set_window_size(fd):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))


def process_state(pid):
    try:
        with open("/proc/%d/stat" % pid, "rb") as stat:
            data = stat.read()
    except OSError:
        return "gone"
    return data[data.rindex(b")") + 2:][:1].decode()


# The measured program is started by /bin/sh as a grandchild of this script,
# never as a fork of it: Linux carries the RSS high-water mark of the forked
# image into ru_maxrss across exec, and this interpreter's pages would swamp a
# 3 MiB peer. The shell (the session leader, holding the pseudo-terminal as its
# controlling terminal) forks a small copy of itself that execs the program,
# and then becomes `sleep`, which never reaps: the program's exit leaves a
# zombie. Once it is one, the script ends the shell; the zombie passes to this
# script, a subreaper, and wait4 gives its rusage.
LAUNCHER = '"$@" 0<&4 4<&- 3>&- & echo $! >&3; exec 3>&- 4<&- 0</dev/null; exec sleep 2147483647'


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
            import resource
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

    def settle(self, since, quiet, marker=None, search_from=0):
        """Waits until the program has answered: (the marker has appeared and)
        nothing came for `quiet` seconds since the later of `since` and the last
        output, and the program sleeps (it waits for a key). Returns False on
        timeout or exit."""
        while True:
            now = time.monotonic()
            if now > self.deadline:
                return False
            if self.reap():
                return False
            found = marker is None or self.output.find(marker, search_from) >= 0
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


def environment_for_runs():
    environment = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.environ.get("HOME", "/tmp"),
        "TERM": "xterm",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "LESSHISTFILE": "-",
    }
    return environment


def run_once(program, with_keys, options, scratch):
    result = RunResult()
    master, slave = os.openpty()
    set_window_size(slave)
    stderr_path = os.path.join(scratch, "stderr.txt")
    environment = environment_for_runs()
    try:
        pid, shell, started = spawn(program.argv, environment, slave, stderr_path)
    finally:
        os.close(slave)
    session = Session(master, pid, shell, started, started + options.timeout)
    quiet = options.quiet_ms / 1000.0
    try:
        if not session.settle(started, quiet, program.first_marker):
            result.failed = "no first frame" if session.exit_status is None else "exited before its first frame"
            return result
        result.first_frame = session.last_output - started
        first_frame_bytes = len(session.output)
        names = (program.keys if with_keys else []) + [program.exit_key]
        cpu_at_first_frame = cpu_time_of(pid)
        for index, name in enumerate(names):
            if index == len(names) - 1 and with_keys:
                cpu_before_exit = cpu_time_of(pid)
                if cpu_at_first_frame is not None and cpu_before_exit is not None:
                    result.key_cpu = (cpu_before_exit - cpu_at_first_frame) / len(program.keys)
            os.write(master, program.key_bytes[name])
            result.keys_sent += 1
            sent = time.monotonic()
            if index + 1 < len(names) and not session.settle(sent, quiet):
                result.failed = "no answer to key %d (%s)" % (index + 1, name)
                return result
        if not session.wait_exit():
            result.failed = "did not exit"
            return result
        result.bytes_after_first = len(session.output) - first_frame_bytes
        if options.keep_output:
            name = "%s-%s-%s.out" % (program.suite, program.name, "keys" if with_keys else "open-exit")
            with open(os.path.join(options.keep_output, name), "wb") as kept:
                kept.write(session.output)
        if program.end_marker is not None:
            result.saw_end_marker = session.output.find(program.end_marker, first_frame_bytes) >= 0
        usage = session.rusage
        result.cpu = usage.ru_utime + usage.ru_stime
        result.peak = usage.ru_maxrss * 1024
        with open(stderr_path, "rb") as error:
            result.result_text = error.read(200).decode("utf-8", "replace").strip()
        return result
    finally:
        if session.exit_status is None:
            session.kill()
            if result.failed is None:
                result.failed = "killed"
        os.close(master)


# ---- programs -------------------------------------------------------------------

def programs_for(suite, torvane, items_path, text_path, entries, lines):
    menu_args = ["--menu", "Choose", str(ROWS), str(COLUMNS), str(ROWS - 8)]
    if suite == "menu":
        pairs = menu_pairs(entries)
        found = [
            ("torvane", [torvane, "menu", "--caption", "Choose", "--items", items_path], TORVANE_KEYS, "enter", False),
            ("dialog", ["dialog"] + menu_args + pairs, TERMINFO_KEYS, "enter", False),
            ("whiptail", ["whiptail"] + menu_args + pairs, TERMINFO_KEYS, "enter", True),
        ]
        first_marker = menu_entry(1)[1].encode()
        end_marker = None
    else:
        box = [text_path, str(ROWS), str(COLUMNS)]
        found = [
            ("torvane", [torvane, "view", text_path], TORVANE_KEYS, "q", False),
            ("dialog", ["dialog", "--textbox"] + box, TERMINFO_KEYS, "enter", False),
            ("whiptail", ["whiptail", "--scrolltext", "--textbox"] + box, TERMINFO_KEYS, "tab+enter", False),
            ("less", ["less", text_path], TERMINFO_KEYS, "q", False),
        ]
        first_marker = (text_line(1)[:20]).encode()
        end_marker = END_MARKER[:4].encode()
    result = []
    for name, argv, key_bytes, exit_key, slow in found:
        if name == "torvane" and torvane is None:
            continue
        program = Program(name, suite, argv, MENU_KEYS if suite == "menu" else TEXT_KEYS, exit_key, slow)
        program.key_bytes = key_bytes
        program.first_marker = first_marker
        program.end_marker = end_marker
        result.append(program)
    return result


# ---- setup ----------------------------------------------------------------------

def as_root(command):
    if os.geteuid() == 0:
        return command
    if shutil.which("sudo") is None:
        raise RuntimeError("not root and no sudo to run: %s" % " ".join(command))
    return ["sudo"] + command


def install_peers():
    wanted = {"dialog": "dialog", "whiptail": "whiptail", "less": "less"}
    missing = sorted({package for command, package in wanted.items() if shutil.which(command) is None})
    if not missing:
        return
    print("installing %s" % " ".join(missing), flush=True)
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    install = as_root(["apt-get", "install", "-y"] + missing)
    if subprocess.call(install, env=environment, stdout=subprocess.DEVNULL) != 0:
        subprocess.check_call(as_root(["apt-get", "update"]), env=environment, stdout=subprocess.DEVNULL)
        subprocess.check_call(install, env=environment, stdout=subprocess.DEVNULL)


def build_torvane(source, jobs):
    print("building torvane (release preset)", flush=True)
    quiet = {"stdout": subprocess.DEVNULL}
    subprocess.check_call(["cmake", "--preset", "release"], cwd=source, **quiet)
    subprocess.check_call(["cmake", "--build", "--preset", "release", "--target", "torvane", "-j", str(jobs)],
                          cwd=source, **quiet)
    return os.path.join(source, "build", "release", "tools", "torvane", "torvane")


def machine_description():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d CPUs (nproc), Linux %s, %s" % (model, os.cpu_count() or 0, os.uname().release,
                                                   time.strftime("%Y-%m-%d"))


def versions():
    found = []
    for package in ("dialog", "whiptail", "less"):
        try:
            text = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                                  capture_output=True, text=True).stdout.strip()
        except OSError:
            text = ""
        found.append("%s %s" % (package, text or "?"))
    return ", ".join(found)


# ---- measuring and reporting ----------------------------------------------------

class Row:
    def __init__(self, program, scenario, keys):
        self.program = program
        self.scenario = scenario
        self.keys = keys
        self.runs = []

    def good(self):
        return [run for run in self.runs if run.failed is None]

    def median(self, field):
        values = [getattr(run, field) for run in self.good() if getattr(run, field) is not None]
        return statistics.median(values) if values else None

    def bytes_per_key(self):
        values = [run.bytes_after_first / run.keys_sent for run in self.good() if run.keys_sent]
        return statistics.median(values) if values else None

    def failures(self):
        return [run.failed for run in self.runs if run.failed is not None]


def measure(programs, options, scratch):
    rows = {}
    for program in programs:
        for scenario in ("keys", "open+exit"):
            keys = (len(program.keys) if scenario == "keys" else 0) + 1
            rows[(program.name, scenario)] = Row(program, scenario, keys)
    for repetition in range(options.repeat):
        # Alternating programs: one run of each in turn, scenarios interleaved.
        for scenario in ("keys", "open+exit"):
            for program in programs:
                if program.slow and repetition >= options.repeat_slow:
                    continue
                if program.name in options.skip:
                    continue
                row = rows[(program.name, scenario)]
                run = run_once(program, scenario == "keys", options, scratch)
                row.runs.append(run)
                state = run.failed or "cpu %.3f s" % run.cpu
                print("  %s %-8s %-9s run %d: %s" % (program.suite, program.name, scenario, repetition + 1, state),
                      flush=True)
    return rows


def per_key_cpu(rows, name):
    full = rows.get((name, "keys"))
    bare = rows.get((name, "open+exit"))
    if full is None or bare is None or full.median("cpu") is None or bare.median("cpu") is None:
        return None
    return (full.median("cpu") - bare.median("cpu")) / (full.keys - bare.keys)


def per_key_cpu_is_noise(rows, name):
    """Whether the difference behind per_key_cpu is smaller than the spread of
    either scenario's CPU over its runs (or there are too few runs to tell)."""
    full = rows.get((name, "keys"))
    bare = rows.get((name, "open+exit"))
    if full is None or bare is None or len(full.good()) < 3 or len(bare.good()) < 3:
        return True

    def spread(row):
        values = [run.cpu for run in row.good()]
        return max(values) - min(values)

    return abs(full.median("cpu") - bare.median("cpu")) <= max(spread(full), spread(bare))


def ratio(value, reference):
    if value is None or reference is None or reference <= 0:
        return "n/a"
    return "%.2fx" % (value / reference)


def number(value, format_text, scale=1.0):
    return "-" if value is None else format_text % (value * scale)


def print_table(suite, rows):
    header = ("suite", "program", "scenario", "runs", "CPU s", "1st frame ms", "peak MiB", "bytes/key",
              "key CPU ms", "key CPU' ms", "CPU/tv", "frame/tv", "mem/tv", "key/tv", "check")
    table = [header]
    torvane = {scenario: rows.get(("torvane", scenario)) for scenario in ("keys", "open+exit")}
    torvane_key = per_key_cpu(rows, "torvane")
    torvane_direct = torvane["keys"].median("key_cpu") if torvane.get("keys") else None
    for (name, scenario), row in rows.items():
        reference = torvane.get(scenario)
        key_cpu = per_key_cpu(rows, name) if scenario == "keys" else None
        check = ""
        if scenario == "keys" and row.good():
            if suite == "menu":
                check = "chose " + (row.good()[-1].result_text or "nothing")
            else:
                check = "end shown" if all(run.saw_end_marker for run in row.good()) else "END NOT SEEN"
        if row.failures():
            check = (check + "; " if check else "") + "failed: " + ", ".join(sorted(set(row.failures())))
        table.append((
            suite, name, scenario, "%d/%d" % (len(row.good()), len(row.runs)),
            number(row.median("cpu"), "%.3f"),
            number(row.median("first_frame"), "%.1f", 1000.0),
            number(row.median("peak"), "%.1f", 1.0 / MIB),
            number(row.bytes_per_key() if scenario == "keys" else None, "%.0f"),
            number(key_cpu, "%.3f", 1000.0) + ("?" if key_cpu is not None and per_key_cpu_is_noise(rows, name)
                                                else ""),
            number(row.median("key_cpu") if scenario == "keys" else None, "%.3f", 1000.0),
            ratio(row.median("cpu"), reference.median("cpu") if reference else None),
            ratio(row.median("first_frame"), reference.median("first_frame") if reference else None),
            ratio(row.median("peak"), reference.median("peak") if reference else None),
            ratio(row.median("key_cpu"), torvane_direct) if scenario == "keys" else "",
            check,
        ))
    widths = [max(len(str(line[column])) for line in table) for column in range(len(header))]
    for line in table:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())
    return torvane_key


def check_targets(suite, rows, lines):
    """Prints the issue's targets for torvane and whether each holds; returns them."""
    def value(name, scenario, field):
        row = rows.get((name, scenario))
        return row.median(field) if row else None

    checks = []
    if suite == "menu":
        cpu, dialog_cpu = value("torvane", "keys", "cpu"), value("dialog", "keys", "cpu")
        peak, dialog_peak = value("torvane", "keys", "peak"), value("dialog", "keys", "peak")
        key, dialog_key = per_key_cpu(rows, "torvane"), per_key_cpu(rows, "dialog")
        checks.append(("menu: torvane CPU <= 0.1x dialog's", cpu, dialog_cpu and 0.1 * dialog_cpu, "s"))
        checks.append(("menu: torvane peak memory <= 0.25x dialog's", peak, dialog_peak and 0.25 * dialog_peak,
                       "MiB"))
        noisy = per_key_cpu_is_noise(rows, "torvane") or per_key_cpu_is_noise(rows, "dialog")
        checks.append(("menu: torvane per-key CPU <= 0.5x dialog's", key, dialog_key and 0.5 * dialog_key, "ms",
                       noisy))
        direct, dialog_direct = value("torvane", "keys", "key_cpu"), value("dialog", "keys", "key_cpu")
        checks.append(("menu: the same, CPU read between first frame and exit key", direct,
                       dialog_direct and 0.5 * dialog_direct, "ms"))
    else:
        cpu, dialog_cpu = value("torvane", "keys", "cpu"), value("dialog", "keys", "cpu")
        peak = value("torvane", "keys", "peak")
        checks.append(("text: torvane CPU (open, 20 PgDn, End, q) <= 2x dialog --textbox's", cpu,
                       dialog_cpu and 2 * dialog_cpu, "s"))
        checks.append(("text: torvane peak memory <= 8 MiB + 16 B x %d lines" % lines, peak,
                       8 * MIB + 16 * lines, "MiB"))
    for check in checks:
        label, measured, limit, unit = check[:4]
        noisy = len(check) > 4 and check[4]
        scale = {"s": 1.0, "MiB": 1.0 / MIB, "ms": 1000.0}[unit]
        if measured is None or limit is None:
            verdict = "NOT MEASURED"
            detail = ""
        else:
            # A difference of two noisy runs decides nothing either way.
            verdict = "NOT TELLING" if noisy else "holds" if measured <= limit else "MISSES"
            detail = " (%.3f %s against a limit of %.3f %s)" % (measured * scale, unit, limit * scale, unit)
            if noisy:
                detail += ": a difference within the runs' spread; see the next line"
        print("  %-70s %s%s" % (label, verdict, detail))
    return checks


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--torvane", metavar="PATH", help="the torvane binary to measure (default: build it "
                        "with the release preset)")
    parser.add_argument("--without-torvane", action="store_true",
                        help="measure the peers only (no torvane rows, no target checks)")
    parser.add_argument("--repeat", type=int, default=5, help="repetitions per program and scenario (default 5)")
    parser.add_argument("--repeat-slow", type=int, default=1,
                        help="repetitions of the slow runs: whiptail's menu (default 1; 0 leaves it out)")
    parser.add_argument("--suite", choices=("menu", "text", "both"), default="both")
    parser.add_argument("--skip", action="append", default=[], metavar="PROGRAM",
                        help="leave a program out (torvane, dialog, whiptail, less); may be repeated")
    parser.add_argument("--entries", type=int, default=100000, help="menu entries (default 100000)")
    parser.add_argument("--lines", type=int, default=1000000, help="text lines (default 1000000)")
    parser.add_argument("--timeout", type=float, default=90.0, help="seconds one run may take (default 90)")
    parser.add_argument("--quiet-ms", type=float, default=30.0,
                        help="silence that ends a frame, in milliseconds (default 30)")
    parser.add_argument("--keep-output", metavar="DIR",
                        help="write what each program sent to the terminal into DIR (the last run of each)")
    parser.add_argument("--no-install", action="store_true", help="do not install missing peers")
    parser.add_argument("--jobs", type=int, default=4, help="build jobs (default 4)")
    return parser.parse_args()


def main():
    options = parse_arguments()
    # Stopped from outside, the run in progress still kills its program on the way out.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        if not options.no_install:
            install_peers()
        torvane = None
        if not options.without_torvane and "torvane" not in options.skip:
            torvane = os.path.abspath(options.torvane) if options.torvane else build_torvane(source, options.jobs)
            if not os.access(torvane, os.X_OK):
                raise RuntimeError("no torvane binary at %s" % torvane)
        for command in ("dialog", "whiptail", "less", "sleep"):
            if shutil.which(command) is None and command not in options.skip:
                raise RuntimeError("%s is not installed" % command)
    except (RuntimeError, subprocess.CalledProcessError, OSError) as problem:
        print("compare-peers: %s" % problem, file=sys.stderr)
        return 2

    if _libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("compare-peers: cannot become a subreaper", file=sys.stderr)
        return 2

    print("machine: %s" % machine_description())
    print("peers: %s; torvane: %s" % (versions(), torvane or "not measured"))
    suites = ("menu", "text") if options.suite == "both" else (options.suite,)
    anything_failed = False
    with tempfile.TemporaryDirectory(prefix="compare-peers-") as scratch:
        print("writing inputs: %d menu entries, %d text lines" % (options.entries, options.lines), flush=True)
        items_path, text_path = write_inputs(scratch, options.entries, options.lines)
        print("text file: %.1f MB" % (os.path.getsize(text_path) / 1e6))
        results = []
        for suite in suites:
            programs = [program for program in
                        programs_for(suite, torvane, items_path, text_path, options.entries, options.lines)
                        if program.name not in options.skip]
            print("%s suite:" % suite, flush=True)
            rows = measure(programs, options, scratch)
            rows = {key: row for key, row in rows.items() if row.runs}
            anything_failed |= any(row.failures() for row in rows.values())
            results.append((suite, rows))
    print()
    print("Medians. CPU = user+sys of the program (wait4). key CPU = (CPU with keys - CPU of open+exit) / keys;")
    print("A '?' marks a key CPU whose difference is within the spread of the runs (noise, not a figure).")
    print("key CPU' = CPU used from the first frame to the exit key / keys (the program's CPU clock, read live).")
    print("bytes/key = output after the first frame / keys sent (exit key included). x/tv = ratio to torvane.")
    for suite, rows in results:
        print()
        print_table(suite, rows)
    if torvane is not None:
        print()
        print("Targets for torvane:")
        for suite, rows in results:
            check_targets(suite, rows, options.lines)
    if anything_failed:
        print("\nsome runs failed (see the check column)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
