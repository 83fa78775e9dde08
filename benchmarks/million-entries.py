#!/usr/bin/env python3
"""Opens a list of a million entries in torvane and in fzf, on an 80x24 pty.

    benchmarks/million-entries.py [--torvane PATH]... [--entries N] [--repeat N] [--checklist]

Each program gets the same lines (torvane as `menu --items FILE`, or
`checklist --items FILE`, fzf the file on its standard input). Per run:
  first   the time from the fork until the output holds the first entry's
          text (each program writes it in one piece);
  frame   the time of the last output before the program went quiet and
          asleep waiting for a key: its first complete frame (for fzf the
          count it updates while it reads comes later and is not part of a
          frame, so only `first` is compared with it);
  peak    the peak resident memory (wait4), after Esc ended the program;
  cpu     user + system time of the whole run.
Medians of the runs, with the lowest and highest, then the targets on the
medians: the frame at most fzf's first and under 60 ms, the peak at most half
fzf's and at most 1.5 times the items file. Several --torvane binaries
(say one built from main and one from a branch) are measured in one run.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from peers.inputs import menu_entry, write_menu_items  # noqa: E402
from peers.pty_driver import (Session, become_subreaper, environment_for_runs, set_window_size,  # noqa: E402
                              spawn)

QUIET = 0.25
TIMEOUT = 60.0


def run_once(argv, marker, scratch):
    master, slave = os.openpty()
    set_window_size(slave)
    try:
        pid, shell, started = spawn(argv, environment_for_runs(), slave, os.path.join(scratch, "stderr.txt"))
    finally:
        os.close(slave)
    session = Session(master, pid, shell, started, started + TIMEOUT)
    try:
        first = None
        while first is None:
            if time.monotonic() > session.deadline or session.reap():
                raise RuntimeError("%s: no first entry on the screen" % argv[0])
            if session.pump(0.05) and session.output.find(marker) >= 0:
                first = session.last_output - started
        if not session.settle(started, QUIET):
            raise RuntimeError("%s: never waited for a key" % argv[0])
        frame = session.last_output - started
        os.write(master, b"\x1b")
        if not session.wait_exit():
            raise RuntimeError("%s: did not exit on Esc" % argv[0])
        usage = session.rusage
        return first, frame, usage.ru_maxrss * 1024, usage.ru_utime + usage.ru_stime
    finally:
        if session.exit_status is None:
            session.kill()
        os.close(master)


def summary(values, scale, unit):
    values = sorted(v * scale for v in values)
    return "%8.1f %s (%.1f-%.1f)" % (statistics.median(values), unit, values[0], values[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--torvane", action="append", help="a torvane binary (default build/release's)")
    parser.add_argument("--entries", type=int, default=1000000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--checklist", action="store_true", help="torvane checklist instead of menu")
    options = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    binaries = options.torvane or [os.path.join(root, "build/release/tools/torvane/torvane")]
    if not become_subreaper():
        sys.exit("cannot become a subreaper: peak memory would be this script's")
    with tempfile.TemporaryDirectory() as scratch:
        items = write_menu_items(scratch, options.entries)
        size = os.path.getsize(items)
        marker = menu_entry(1)[1].encode()
        command = "checklist" if options.checklist else "menu"
        programs = [(path, [path, command, "--caption", "Pick one", "--items", items]) for path in binaries]
        programs.append(("fzf", ["/bin/sh", "-c", 'exec fzf < "$0" 2>&1', items]))
        print("%d entries, items file %.1f MB, torvane %s, 80x24, medians of %d" % (
            options.entries, size / 1e6, command, options.repeat))
        results = {name: [] for name, _ in programs}
        for _ in range(options.repeat):
            for name, argv in programs:  # interleaved: a busy moment hits each alike
                results[name].append(run_once(argv, marker, scratch))
        for name, runs in results.items():
            first, frame, peak, cpu = zip(*runs)
            print("%s\n  first %s  frame %s  peak %s  cpu %s  peak/file %.2f" % (
                name, summary(first, 1000, "ms"), summary(frame, 1000, "ms"), summary(peak, 1 / 2**20, "MiB"),
                summary(cpu, 1000, "ms"), statistics.median(peak) / size))
        print_verdicts(results, size)


def print_verdicts(results, size):
    """The targets, on the medians of this run: torvane's first complete frame at most fzf's
    first output and under 60 ms; its peak at most half fzf's and at most 1.5 times the file."""
    medians = {name: [statistics.median(values) for values in zip(*runs)] for name, runs in results.items()}
    fzf_first, _, fzf_peak, _ = medians["fzf"]
    for name, (first, frame, peak, _) in medians.items():
        if name == "fzf":
            continue
        checks = [
            ("frame %.1f <= fzf first %.1f ms" % (frame * 1000, fzf_first * 1000), frame <= fzf_first),
            ("frame %.1f < 60 ms" % (frame * 1000), frame < 0.060),
            ("peak %.2fx fzf's <= 0.5" % (peak / fzf_peak), peak <= 0.5 * fzf_peak),
            ("peak %.2fx the file <= 1.5" % (peak / size), peak <= 1.5 * size),
        ]
        print("%s targets: %s" % (name, ", ".join("%s %s" % (text, "met" if ok else "MISSED") for text, ok in checks)))


if __name__ == "__main__":
    main()
