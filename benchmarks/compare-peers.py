#!/usr/bin/env python3
"""Drives `torvane` and its peer programs (dialog, whiptail, less) in an 80x24
pseudo-terminal with the same keys, and prints one table of what each costs.

The parts live in peers/: the suites (what is run, with which keys, checked
against which targets) in peers/suites/, one module each. Standard library
only. See benchmarks/README.md for the method.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile

from peers import install, suites
from peers.pty_driver import become_subreaper
from peers.runs import measure
from peers.table import print_key_bytes, print_legend, print_table
from peers.verdicts import print_verdicts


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
    parser.add_argument("--suite", choices=tuple(suite.name for suite in suites.ALL) + ("all", "both"), default="all",
                        help="one suite only (default all; 'both' is an older name for all)")
    parser.add_argument("--skip", action="append", default=[], metavar="PROGRAM",
                        help="leave a program out (torvane, dialog, whiptail, less); may be repeated")
    for suite in suites.ALL:
        suite.add_arguments(parser)
    parser.add_argument("--timeout", type=float, default=90.0, help="seconds one run may take (default 90)")
    parser.add_argument("--quiet-ms", type=float, default=30.0,
                        help="silence that ends a frame, in milliseconds (default 30)")
    parser.add_argument("--keep-output", metavar="DIR",
                        help="write what each program sent to the terminal into DIR (the last run of each)")
    parser.add_argument("--no-install", action="store_true", help="do not install missing peers")
    parser.add_argument("--jobs", type=int, default=4, help="build jobs (default 4)")
    return parser.parse_args()


def prepare(options):
    """Installs the peers and finds or builds torvane; returns its path, or
    None when it is not measured."""
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not options.no_install:
        install.install_peers()
    torvane = None
    if not options.without_torvane and "torvane" not in options.skip:
        torvane = os.path.abspath(options.torvane) if options.torvane else install.build_torvane(source, options.jobs)
        if not os.access(torvane, os.X_OK):
            raise RuntimeError("no torvane binary at %s" % torvane)
    install.require_commands(options.skip)
    return torvane


def write_inputs(directory, chosen, options):
    """The chosen suites' inputs, by suite name."""
    print("writing inputs: %s" % ", ".join(suite.input_summary(options) for suite in chosen), flush=True)
    paths, notes = {}, []
    for suite in chosen:
        paths[suite.name], written = suite.write_input(directory, options)
        notes += written
    for note in notes:
        print(note)
    return paths


def main():
    options = parse_arguments()
    # Stopped from outside, the run in progress still kills its program on the way out.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    try:
        torvane = prepare(options)
    except (RuntimeError, subprocess.CalledProcessError, OSError) as problem:
        print("compare-peers: %s" % problem, file=sys.stderr)
        return 2
    if not become_subreaper():
        print("compare-peers: cannot become a subreaper", file=sys.stderr)
        return 2

    print("machine: %s" % install.machine_description())
    print("peers: %s; torvane: %s" % (install.versions(), torvane or "not measured"))
    chosen = suites.ALL if options.suite in ("all", "both") else (suites.by_name(options.suite),)
    results = []
    with tempfile.TemporaryDirectory(prefix="compare-peers-") as scratch:
        paths = write_inputs(scratch, chosen, options)
        for suite in chosen:
            programs = [program for program in suite.programs(torvane, paths[suite.name], options)
                        if program.name not in options.skip]
            print("%s suite:" % suite.name, flush=True)
            results.append((suite, measure(programs, options, scratch)))
            suite.after_runs(options)
    print()
    print_legend()
    for suite, rows in results:
        print()
        print_table(suite, rows)
    if any(suite.line_keys for suite, _ in results):
        print()
        print("Bytes a key, by key (median of the runs' averages), and their time on a serial line:")
        for suite, rows in results:
            print_key_bytes(suite, rows)
    if torvane is not None:
        print()
        print("Targets for torvane:")
        for suite, rows in results:
            print_verdicts(suite.targets(rows, options))
    if any(row.failures() for _, rows in results for row in rows.values()):
        print("\nsome runs failed (see the check column)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
