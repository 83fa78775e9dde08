#!/usr/bin/env bash
# The viewer's search for regular expressions (as `torvane view` takes them:
# PCRE2, smart case) against `grep -E -c`, with -i where smart case ignores
# case, on a 60 MB text that does not repeat (peers/inputs.py,
# write_varied_text): for expressions it does not match and for ones that
# only a line near its end matches. Whole runs, process start included: the
# benchmark build's `search-once --regex FILE TEXT` and `grep -E -c`. For
# each: the median wall time of REPEAT runs. Target: at most 2x grep's.
#
#   benchmarks/search-regex.sh [SEARCH_ONCE] [LINES] [REPEAT]
#
# SEARCH_ONCE defaults to build/benchmark/benchmarks/search-once, LINES to
# 1000000 (about 60 MB), REPEAT to 5.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/against-grep.sh"
startAgainstGrep search-regex search-once "$@"
python3 - <<'PY'
import os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["ROOT"], "benchmarks"))
from peers.against_grep import median_wall, settings, write_planted_text

work, lines, repeat, search_once = settings()
path, near_end = write_planted_text(work, lines)
# (the expression, whether smart case ignores case, whether a line near the end matches)
expressions = [("xyz+zy", True, False), ("[0-9]{7}q", True, False), ("Plugh|Xyzzy", False, False),
               ("near the end: .*marker", True, True), ("Z\u00fcrich (Ende|Anfang)$", False, True)]

def wall(command, environment=None):
    return median_wall(command, repeat, environment)

grep_environment = dict(os.environ, LC_ALL="C.UTF-8")
print("search for regular expressions in %d varied lines (%.1f MB), whole runs, medians of %d:" % (
    lines, os.path.getsize(path) / 1e6, repeat))
print("  %-28s %-8s %11s %11s %7s  %s" % ("expression", "where", "torvane ms", "grep ms", "ratio", "target 2x"))
failed = False
for expression, caseless, present in expressions:
    grep = ["grep", "-E", "-c"] + (["-i"] if caseless else []) + [expression, path]
    counted = subprocess.run(grep, stdout=subprocess.PIPE, env=grep_environment, check=False).stdout.strip()
    if counted != (b"1" if present else b"0"):
        raise SystemExit("search-regex: grep counts %r lines matching %r" % (counted, expression))
    found = subprocess.run([search_once, "--regex", path, expression], stdout=subprocess.PIPE, text=True,
                           check=False).stdout.strip()
    if found != (str(near_end) if present else "not found"):
        raise SystemExit("search-regex: search-once says %r for %r" % (found, expression))
    torvane = wall([search_once, "--regex", path, expression])
    peer = wall(grep, grep_environment)
    ratio = torvane / peer
    failed = failed or ratio > 2
    print("  %-28s %-8s %11.1f %11.1f %6.2fx  %s" % (expression, "near end" if present else "nowhere",
        torvane * 1000, peer * 1000, ratio, "ok" if ratio <= 2 else "MISSED"))
sys.exit(1 if failed else 0)
PY
