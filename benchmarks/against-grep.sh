# The steps shared by the scripts that time one program of the benchmark
# build against grep on the varied text (filter-lines.sh, search-regex.sh,
# search-literals.sh); sourced by them, after `set -euo pipefail`.
#
#   startAgainstGrep NAME PROGRAM [PROGRAM_PATH] [LINES] [REPEAT]
#
# Sets root, program (PROGRAM_PATH, by default the benchmark build's
# PROGRAM), lines (1000000) and repeat (5), makes work (removed at exit) and
# exports them as ROOT, PROGRAM, LINES_WANTED, REPEAT and WORK for the
# measuring Python (benchmarks/peers/against_grep.py). NAME names the
# script in its errors.
startAgainstGrep() {
    local name=$1 built=$2
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    program=${3:-$root/build/benchmark/benchmarks/$built}
    lines=${4:-1000000}
    repeat=${5:-5}
    [ -x "$program" ] || { echo "$name: no $program (cmake --build --preset benchmark)" >&2; exit 2; }
    work=$(mktemp -d -t "torvane-$name.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    export ROOT=$root WORK=$work LINES_WANTED=$lines REPEAT=$repeat PROGRAM=$program
}
