#!/usr/bin/env python3
"""torvane filter against fzf and fzy on 1,000,000 generated file paths
(about 60 MB), all measured in one run:

- `--filter`: CPU time (user + system, children's rusage) and peak memory
  (ru_maxrss) of `torvane filter --filter Q`, `fzf --filter Q` and
  `fzy -e Q`, the median of --repeat runs, with the result sets compared;
- typing in the dialog: CPU per key (the process's clock, /proc/PID/stat,
  threads that ended included) while a query is typed and deleted again in an
  80 x 24 pseudo-terminal, each key awaited until the screen is quiet; and the
  time from each key to the last byte of its frame, its 95th percentile, with
  the programs on two cores (taskset -c 0,1);
- the first screen: the time from the first line written to a pipe until it
  shows on the terminal, with nothing more coming, and with the rest of the
  lines following at once.

Standard library only. See benchmarks/README.md.
"""

import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ONE_TERM = ["main", "srvconf", "mtrx"]
SEVERAL_TERMS = ["src conf ^usr", "'Menu .c$ !test", "view render !node"]
TYPED = ["main", "srvc", "mtrx", "conf"]  # each typed, then deleted again
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--torvane", default=os.path.join(ROOT, "build/release/tools/torvane/torvane"),
                        help="the torvane binary (default: the release preset's)")
    parser.add_argument("--lines", type=int, default=1000000, help="generated paths (default 1,000,000)")
    parser.add_argument("--repeat", type=int, default=5, help="runs of each --filter (default 5)")
    parser.add_argument("--rounds", type=int, default=1, help="times the words are typed and deleted (default 1)")
    parser.add_argument("--quiet-ms", type=float, default=150.0, help="silence that ends a key's frames (default 150)")
    parser.add_argument("--skip-dialog", action="store_true", help="only the --filter figures")
    return parser.parse_args()


# ---- --filter ---------------------------------------------------------------------

def run_filter(argv, input_path):
    """CPU seconds, peak KiB and the lines written, of one run. GNU time starts
    the program: a child forked from this script would carry the script's
    memory into the peak until its exec."""
    with open(input_path, "rb") as source, tempfile.TemporaryFile() as sink, \
            tempfile.NamedTemporaryFile("r") as figures:
        subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", figures.name] + argv, stdin=source, stdout=sink,
                       stderr=subprocess.DEVNULL)
        user, system, peak = figures.read().split()[-3:]
        sink.seek(0)
        lines = sink.read().split(b"\n")
    return float(user) + float(system), int(peak), lines[:-1] if lines and lines[-1] == b"" else lines


def filter_programs(torvane, query):
    programs = [("torvane", [torvane, "--stdout", "filter", "--filter", query]), ("fzf", ["fzf", "--filter", query])]
    if " " not in query and query.isalnum():
        programs.append(("fzy", ["fzy", "-e", query]))  # fzy has no terms: one fuzzy query only
    return programs


def measure_filters(torvane, input_path, repeat):
    rows = []
    for query in ONE_TERM + SEVERAL_TERMS:
        figures = {}
        results = {}
        for _ in range(repeat):  # alternating, so that a slow moment falls on every program
            for name, argv in filter_programs(torvane, query):
                cpu, peak, lines = run_filter(argv, input_path)
                figures.setdefault(name, []).append((cpu, peak))
                results[name] = sorted(lines)
        same = all(result == results["torvane"] for result in results.values())
        for name, runs in figures.items():
            rows.append((query, name, statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs),
                         len(results[name]), same))
    return rows


# ---- The dialog on a pseudo-terminal -----------------------------------------------------

def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class Terminal:
    """A program on an 80 x 24 pseudo-terminal, its output read as it comes."""

    def __init__(self, argv, stdin_path=None, stdin_fd=None, cores=None):
        if cores:
            argv = ["taskset", "-c", cores] + argv
        pid, master = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
            if stdin_path is not None:
                descriptor = os.open(stdin_path, os.O_RDONLY)
                os.dup2(descriptor, 0)
            elif stdin_fd is not None:
                os.dup2(stdin_fd, 0)
            os.environ["TERM"] = "xterm-256color"
            os.environ.pop("TORVANE_NO_SCREEN_MODEL", None)
            os.execvp(argv[0], argv)
        self.pid = pid
        self.master = master
        self.output = bytearray()
        self.last_byte = time.monotonic()

    def pump(self, seconds):
        """Reads what comes within `seconds`; True when anything came."""
        got = False
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return got
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                return got
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return got
            if not chunk:
                return got
            self.output += chunk
            self.last_byte = time.monotonic()
            got = True

    def settle(self, quiet):
        """Reads until no byte has come for `quiet` seconds and the CPU clock stood still."""
        while True:
            before = cpu_seconds(self.pid)
            if not self.pump(quiet) and cpu_seconds(self.pid) == before:
                return

    def wait_for(self, text, timeout):
        end = time.monotonic() + timeout
        while text not in self.output and time.monotonic() < end:
            self.pump(0.005)
        return text in self.output

    def type(self, data):
        os.write(self.master, data)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)


def dialog_programs(torvane):
    return [("torvane", [torvane, "filter"]), ("fzf", ["fzf"]), ("fzy", ["fzy"])]


def measure_keys(argv, input_path, rounds, quiet):
    """CPU seconds per key and each key's frame latency, on two cores."""
    terminal = Terminal(argv, stdin_path=input_path, cores="0,1")
    try:
        terminal.settle(0.5)  # every line read and the first query's list drawn
        keys = []
        for _ in range(rounds):
            for word in TYPED:
                keys += [c.encode() for c in word] + [b"\x7f"] * len(word)
        start = cpu_seconds(terminal.pid)
        latencies = []
        for key in keys:
            sent = time.monotonic()
            terminal.type(key)
            terminal.settle(quiet)
            latencies.append(terminal.last_byte - sent)
        per_key = (cpu_seconds(terminal.pid) - start) / len(keys)
    finally:
        terminal.close()
    latencies.sort()
    return per_key, latencies[int(0.95 * (len(latencies) - 1))], statistics.median(latencies)


def measure_first_screen(argv, input_path, rest_follows):
    """Seconds from the first line written until it shows."""
    first = b"first/line/of/the/input.txt\n"
    read_end, write_end = os.pipe()
    terminal = Terminal(argv, stdin_fd=read_end)
    os.close(read_end)
    try:
        terminal.pump(0.3)  # started, waiting for input
        sent = time.monotonic()
        try:
            os.write(write_end, first)
        except BrokenPipeError:
            return None  # the program ended without reading
        writer = None
        if rest_follows:
            def write_rest():
                with open(input_path, "rb") as rest:
                    try:
                        while True:
                            block = rest.read(1 << 16)
                            if not block:
                                break
                            os.write(write_end, block)
                    except OSError:
                        pass
            writer = threading.Thread(target=write_rest, daemon=True)
            writer.start()
        shown = terminal.wait_for(b"first/line/of/the/input.txt", 5.0)
        elapsed = time.monotonic() - sent
        return elapsed if shown else None
    finally:
        os.close(write_end)
        terminal.close()


# ---- The report -------------------------------------------------------------------------

def verdict(ok):
    return "met" if ok else "NOT met"



def ratio(mine, theirs):
    """mine / theirs; on inputs so small that a peer reads 0 (GNU time counts
    in 10 ms steps) the ratio is taken as 1 when both read 0, else infinite."""
    if theirs == 0:
        return 1.0 if mine == 0 else float("inf")
    return mine / theirs

def main():
    options = parse_arguments()
    for program in ("fzf", "fzy", "taskset", "/usr/bin/time"):
        if shutil.which(program) is None:
            sys.exit("compare-filter: %s is not installed (apt-get install -y fzf fzy util-linux time)" % program)
    if not os.access(options.torvane, os.X_OK):
        sys.exit("compare-filter: no torvane at %s: cmake --preset release && cmake --build --preset release"
                 % options.torvane)
    work = tempfile.mkdtemp(prefix="torvane-filter-bench.")
    try:
        paths = os.path.join(work, "paths.txt")
        with open(paths, "wb") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "generate-paths.py"), str(options.lines)],
                           stdout=out, check=True)
        print("input: %d lines, %.1f MB; %s, fzf %s, fzy %s; %d cores" % (
            options.lines, os.path.getsize(paths) / 1e6, options.torvane,
            subprocess.run(["fzf", "--version"], capture_output=True, text=True).stdout.split()[0],
            subprocess.run(["fzy", "--version"], capture_output=True, text=True).stdout.split()[1],
            os.cpu_count()))
        print()
        print("--filter (median of %d)" % options.repeat)
        print("%-22s %-8s %9s %10s %9s %s" % ("query", "program", "CPU s", "peak MiB", "matches", "same set"))
        rows = measure_filters(options.torvane, paths, options.repeat)
        for query, name, cpu, peak, count, same in rows:
            print("%-22s %-8s %9.3f %10.1f %9d %s" % (query, name, cpu, peak / 1024, count, "yes" if same else "NO"))
        by = {(q, n): (c, p) for q, n, c, p, _, _ in rows}
        print()
        for query in ONE_TERM:
            t, fz, fy = by[(query, "torvane")], by[(query, "fzf")], by[(query, "fzy")]
            print("target %-20s CPU <= fzy (%.2fx) and <= 0.25x fzf (%.2fx): %s; memory <= fzy (%.2fx) and "
                  "<= 0.5x fzf (%.2fx): %s" % (repr(query), ratio(t[0], fy[0]), ratio(t[0], fz[0]),
                                               verdict(t[0] <= fy[0] and t[0] <= 0.25 * fz[0]), ratio(t[1], fy[1]),
                                               ratio(t[1], fz[1]), verdict(t[1] <= fy[1] and t[1] <= 0.5 * fz[1])))
        for query in SEVERAL_TERMS:
            t, fz = by[(query, "torvane")], by[(query, "fzf")]
            print("target %-20s CPU <= 0.25x fzf (%.2fx): %s" % (repr(query), ratio(t[0], fz[0]),
                                                                 verdict(t[0] <= 0.25 * fz[0])))
        if options.skip_dialog:
            return 0
        print()
        print("typing each of %s and deleting it, %d time(s), on cores 0-1 (taskset)" % (", ".join(TYPED),
                                                                                    options.rounds))
        print("%-8s %12s %14s %14s" % ("program", "CPU ms/key", "frame p95 ms", "frame p50 ms"))
        keys = {}
        for name, argv in dialog_programs(options.torvane):
            keys[name] = measure_keys(argv, paths, options.rounds, options.quiet_ms / 1000)
            print("%-8s %12.1f %14.1f %14.1f" % (name, keys[name][0] * 1000, keys[name][1] * 1000,
                                                 keys[name][2] * 1000))
        t, fz, fy = keys["torvane"], keys["fzf"], keys["fzy"]
        print("target CPU per key <= fzy (%.2fx) and <= 0.5x fzf (%.2fx): %s; frame p95 <= 50 ms: %s" % (
            ratio(t[0], fy[0]), ratio(t[0], fz[0]), verdict(t[0] <= fy[0] and t[0] <= 0.5 * fz[0]), verdict(t[1] <= 0.050)))
        print()
        print("first screen after the first line (ms; '-' = not within 5 s)")
        print("%-8s %16s %22s" % ("program", "nothing follows", "60 MB follow at once"))
        first = {}
        for name, argv in dialog_programs(options.torvane):
            alone = measure_first_screen(argv, paths, False)
            flooded = measure_first_screen(argv, paths, True)
            first[name] = (alone, flooded)
            show = lambda s: "-" if s is None else "%.1f" % (s * 1000)
            print("%-8s %16s %22s" % (name, show(alone), show(flooded)))
        alone, flooded = first["torvane"]
        print("target first screen within 100 ms of the first line: %s" % verdict(
            alone is not None and flooded is not None and max(alone, flooded) <= 0.100))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
