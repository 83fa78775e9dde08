#!/usr/bin/env bash
# The viewer's "&PATTERN" (only the lines that match show) against `grep -c`,
# on a text of 1,000,000 lines that does not repeat (peers/inputs.py,
# write_varied_text): for expressions that match nothing, a few lines or a
# large share of them, as `torvane view` takes them (PCRE2, smart case; an
# expression without metacharacters is a literal text). Whole runs, process
# start included: the benchmark build's `filter-once FILE EXPRESSION` (the
# file opened as `torvane view` opens it, every line that matches let through
# to the end, and how many printed) and `grep -E -c` (with -i where smart
# case ignores case), whose counts must agree. For each: the median wall time
# of REPEAT runs. Target: at most 1.5x grep's.
#
#   benchmarks/filter-lines.sh [FILTER_ONCE] [LINES] [REPEAT]
#
# FILTER_ONCE defaults to build/benchmark/benchmarks/filter-once, LINES to
# 1000000 (about 60 MB), REPEAT to 5.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/against-grep.sh"
startAgainstGrep filter-lines filter-once "$@"
python3 - <<'PY'
import os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["ROOT"], "benchmarks"))
from peers.against_grep import median_wall, settings, write_planted_text

work, lines, repeat, filter_once = settings()
path, _ = write_planted_text(work, lines)
# (the expression, whether smart case ignores case)
expressions = [("xyz+zy", True), ("near the end: .*marker", True), ("Z\u00fcrich", False), ("[0-9]{5}$", True),
               ("ra", True), ("caf\u00e9|\u00fcber", True), ("^[a-z]+ [a-z]+", True)]

# Output to a pipe, not /dev/null: GNU grep stops at the first match when
# what it writes goes nowhere, and a count needs every line looked at.
def wall(command, environment=None):
    return median_wall(command, repeat, environment, subprocess.PIPE)

grep_environment = dict(os.environ, LC_ALL="C.UTF-8")
print("&PATTERN over %d varied lines (%.1f MB), whole runs, medians of %d:" % (
    lines, os.path.getsize(path) / 1e6, repeat))
print("  %-26s %9s %11s %11s %7s  %s" % ("expression", "lines", "torvane ms", "grep ms", "ratio", "target 1.5x"))
failed = False
for expression, caseless in expressions:
    grep = ["grep", "-E", "-c"] + (["-i"] if caseless else []) + [expression, path]
    counted = subprocess.run(grep, stdout=subprocess.PIPE, env=grep_environment, check=False).stdout.strip()
    passed = subprocess.run([filter_once, path, expression], stdout=subprocess.PIPE, check=False).stdout.strip()
    if counted != passed:
        raise SystemExit("filter-lines: grep counts %r lines matching %r, filter-once %r" % (counted, expression, passed))
    torvane = wall([filter_once, path, expression])
    peer = wall(grep, grep_environment)
    ratio = torvane / peer
    failed = failed or ratio > 1.5
    print("  %-26s %9s %11.1f %11.1f %6.2fx  %s" % (expression, counted.decode(), torvane * 1000, peer * 1000, ratio,
        "ok" if ratio <= 1.5 else "MISSED"))
sys.exit(1 if failed else 0)
PY
