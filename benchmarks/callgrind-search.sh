#!/usr/bin/env bash
# Instruction counts of the viewer's search for a missing word against
# `grep -F -c`, both whole runs (process start included) under callgrind, on
# the 60 MB text of the peer comparison: a figure that load does not move.
#
#   benchmarks/callgrind-search.sh [SEARCH_ONCE] [LINES]
#
# SEARCH_ONCE is the search-once program of the benchmark build (default
# build/benchmark/benchmarks/search-once); LINES the text's lines (1000000).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
searchOnce=${1:-$root/build/benchmark/benchmarks/search-once}
lines=${2:-1000000}
word=xyzzy
command -v valgrind >/dev/null || { echo "callgrind-search: valgrind is not installed" >&2; exit 2; }
[ -x "$searchOnce" ] || { echo "callgrind-search: no $searchOnce (cmake --build --preset benchmark)" >&2; exit 2; }

work=$(mktemp -d -t torvane-callgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT
text=$(cd "$root/benchmarks" && python3 -c "
from peers.inputs import write_text
print(write_text('$work', $lines))")

# Total instructions ("Ir") of one run under callgrind.
instructions() {
    local out=$work/callgrind.out
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$work/valgrind.log" || true
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'
}

torvane=$(instructions "$searchOnce" "$text" "$word")
grep=$(instructions grep -F -c "$word" "$text")
python3 - "$torvane" "$grep" <<'PY'
import sys
torvane, grep = (int(value) for value in sys.argv[1:3])
ratio = torvane / grep
print("search for a missing word (instructions, whole runs, process start included):")
print("  torvane's search  %15s" % "{:,}".format(torvane))
print("  grep -F -c        %15s" % "{:,}".format(grep))
print("  ratio             %15.2fx  (target: at most 3x) %s" % (ratio, "holds" if ratio <= 3 else "MISSES"))
PY
