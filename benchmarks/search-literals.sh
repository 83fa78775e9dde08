#!/usr/bin/env bash
# The viewer's search for literal texts of every kind (capitals, spaces,
# punctuation, non-ASCII) against `grep -F -c`, on a 60 MB text that does not
# repeat (peers/inputs.py, write_varied_text), for texts it does not hold and
# for texts that only a line near its end holds. Both are whole runs, process
# start included: the benchmark build's `search-once --literal FILE TEXT` (the
# file opened as `torvane view` opens it, then "/TEXT" as a literal text with
# smart case, as Ctrl-R at the prompt or a text without metacharacters makes
# it, run until it finds a line or the end) and `LC_ALL=C grep -F -c TEXT
# FILE`, with -i where smart case ignores case (a text without capitals). For each text: the median wall time
# of REPEAT runs of each, and the instructions of one run of each under
# callgrind (the figure that load does not move). Target: at most 1.5x grep's,
# in both.
#
#   benchmarks/search-literals.sh [SEARCH_ONCE] [LINES] [REPEAT]
#
# SEARCH_ONCE defaults to build/benchmark/benchmarks/search-once, LINES to
# 1000000 (about 60 MB), REPEAT to 5. Without valgrind only the times are given.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/against-grep.sh"
startAgainstGrep search-literals search-once "$@"
python3 - <<'PY'
import os, shutil, statistics, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["ROOT"], "benchmarks"))
from peers.against_grep import settings, wall_times, write_planted_text

work, lines, repeat, search_once = settings()
path, near_end = write_planted_text(work, lines)
# (the text, whether the file holds it near its end)
texts = [("xyzzy", False), ("Xyzzy Plugh", False), ("no-such: Thing!", False), ("\u00c6r\u00f8sk\u00f8bing", False),
         ("no such thing, here", False), ("Near The End", True), ("end-of-file, Marker!", True),
         ("Z\u00fcrich Ende", True), ("near the end", True), ("end-of-file, marker!", True)]
grep_environment = dict(os.environ, LC_ALL="C")

def wall(command, environment=None):
    times = wall_times(command, repeat, environment)
    return statistics.median(times), (max(times) - min(times))

def instructions(command, environment=None):
    if shutil.which("valgrind") is None:
        return None
    out = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment, check=False)
    annotated = subprocess.run(["callgrind_annotate", out], stdout=subprocess.PIPE, text=True, check=False).stdout
    for line in annotated.splitlines():
        if "PROGRAM TOTALS" in line:
            return int(line.split()[0].replace(",", ""))
    return None

print("search for literal texts in %d varied lines (%.1f MB), whole runs, medians of %d:" % (
    lines, os.path.getsize(path) / 1e6, repeat))
print("  %-24s %-8s %13s %13s %7s %15s %15s %7s  %s" % (
    "text", "where", "torvane ms", "grep ms", "wall", "torvane instr", "grep instr", "instr", "target 1.5x"))
failed = False
for text, present in texts:
    # Smart case: a text without capitals ignores case, and grep is told so.
    grep = ["grep", "-F", "-c"] + ([] if any(c.isupper() for c in text) else ["-i"]) + [text, path]
    search = [search_once, "--literal", path, text]
    counted = subprocess.run(grep, stdout=subprocess.PIPE, env=grep_environment, check=False).stdout.strip()
    if counted != (b"1" if present else b"0"):
        raise SystemExit("search-literals: grep counts %r lines holding %r" % (counted, text))
    found = subprocess.run(search, stdout=subprocess.PIPE, text=True, check=False).stdout.strip()
    if found != (str(near_end) if present else "not found"):
        raise SystemExit("search-literals: search-once says %r for %r" % (found, text))
    torvane_wall, torvane_spread = wall(search)
    grep_wall, grep_spread = wall(grep, grep_environment)
    torvane_instructions = instructions(search)
    grep_instructions = instructions(grep, grep_environment)
    wall_ratio = torvane_wall / grep_wall
    instruction_ratio = torvane_instructions / grep_instructions if torvane_instructions and grep_instructions else None
    holds = wall_ratio <= 1.5 and (instruction_ratio is None or instruction_ratio <= 1.5)
    failed = failed or not holds
    print("  %-24s %-8s %7.1f \u00b1%4.1f %7.1f \u00b1%4.1f %6.2fx %15s %15s %6sx  %s" % (
        repr(text), "near end" if present else "missing", torvane_wall * 1000, torvane_spread * 1000,
        grep_wall * 1000, grep_spread * 1000, wall_ratio,
        "{:,}".format(torvane_instructions) if torvane_instructions else "-",
        "{:,}".format(grep_instructions) if grep_instructions else "-",
        "%.2f" % instruction_ratio if instruction_ratio else "-", "holds" if holds else "MISSES"))
print("  (\u00b1: the spread of the runs, slowest minus fastest)")
sys.exit(1 if failed else 0)
PY
