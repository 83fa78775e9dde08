#!/usr/bin/env python3
"""Instructions a key, under callgrind: the peer comparison's menu (100,000
entries, 50 Down, 10 Page Down, Enter) and text (1,000,000 lines, 20 Page
Down, End, q) for torvane, torvane with full frames and dialog, driven in the
same 80x24 pseudo-terminal with the same keys.

A key's figure is (instructions of the "keys" scenario - instructions of
"open+exit") / the keys between, as the comparison's key CPU, but counted in
user-space instructions, which load does not move; the kernel's side (mode
switches, the terminal driver's output processing) is not in it.

    benchmarks/callgrind-keys.py [--torvane PATH] [--suite menu|text|all] [--entries N] [--lines N]
"""

import argparse
import os
import re
import sys
import tempfile
import types

from peers import suites
from peers.pty_driver import become_subreaper
from peers.runs import Program, run_once
from peers.suites.base import FULL_FRAMES

# Under callgrind a program runs some 50 times slower: an answer is awaited longer.
QUIET_MS = 400.0
TIMEOUT_S = 1800.0
MEASURED = ("torvane", FULL_FRAMES, "dialog")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--torvane", default=os.path.join(root, "build", "release", "tools", "torvane", "torvane"),
                        help="the torvane binary (default: the release preset's)")
    parser.add_argument("--suite", choices=("menu", "text", "all"), default="all")
    parser.add_argument("--entries", type=int, default=100000, help="menu entries (default 100000)")
    parser.add_argument("--lines", type=int, default=1000000, help="text lines (default 1000000)")
    return parser.parse_args()


def instructions(path):
    """The total of a callgrind output file ("summary:" or "totals:")."""
    with open(path, encoding="utf-8", errors="replace") as out:
        for line in out:
            match = re.match(r"(?:summary|totals):\s+(\d+)", line)
            if match:
                return int(match.group(1))
    raise RuntimeError("no total in %s" % path)


def under_callgrind(program, out_path):
    argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=%s" % out_path] + program.argv
    measured = Program(program.name, program.suite, argv, program.keys, program.key_bytes, program.exit_key,
                       program.first_marker, program.end_marker)
    measured.environment = program.environment
    return measured


def count(program, with_keys, scratch):
    options = types.SimpleNamespace(timeout=TIMEOUT_S, quiet_ms=QUIET_MS, keep_output=None)
    out_path = os.path.join(scratch, "callgrind.out")
    result = run_once(under_callgrind(program, out_path), with_keys, options, scratch)
    if result.failed:
        raise RuntimeError("%s %s: %s" % (program.name, "keys" if with_keys else "open+exit", result.failed))
    return instructions(out_path)


def main():
    options = parse_arguments()
    if not become_subreaper():
        print("callgrind-keys: cannot become a subreaper", file=sys.stderr)
        return 2
    chosen = suites.ALL if options.suite == "all" else (suites.by_name(options.suite),)
    chosen = [suite for suite in chosen if suite.name in ("menu", "text")]
    comparison = types.SimpleNamespace(entries=options.entries, lines=options.lines)
    with tempfile.TemporaryDirectory(prefix="callgrind-keys-") as scratch:
        for suite in chosen:
            path, _ = suite.write_input(scratch, comparison)
            figures = {}
            for program in suite.programs(os.path.abspath(options.torvane), path, comparison):
                if program.name not in MEASURED:
                    continue
                keys, bare = count(program, True, scratch), count(program, False, scratch)
                figures[program.name] = (keys, bare, (keys - bare) / len(program.keys))
                print("%s %-13s keys %15s  open+exit %15s  a key %12s" % (
                    suite.name, program.name, "{:,}".format(keys), "{:,}".format(bare),
                    "{:,.0f}".format(figures[program.name][2])), flush=True)
            if "torvane" in figures and "dialog" in figures:
                ratio = figures["torvane"][2] / figures["dialog"][2]
                print("%s: torvane's instructions a key %.2fx dialog's (target: at most 0.4x) %s" % (
                    suite.name, ratio, "holds" if ratio <= 0.4 else "MISSES"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
