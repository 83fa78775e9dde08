#!/usr/bin/env bash
# Robustness checks that need builds of their own: every fuzz target for a
# bounded time from its corpus (clang, libFuzzer, ASan + UBSan), and the
# string layer's thread test under ThreadSanitizer. The allocation-failure,
# exception and not-a-terminal tests are part of the normal test suite.
#
# The fuzzers' time (FUZZ_BUDGET, FUZZ_SECONDS, FUZZ_PARALLEL): see fuzz/run-all.sh.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The thread test's build is small: it runs first, and its log waits.
threadLog=$(mktemp -t torvane-threads.XXXXXX)
threadStatus=0
"$root/tests/threads/run.sh" >"$threadLog" 2>&1 || threadStatus=$?

fuzzStatus=0
"$root/fuzz/run-all.sh" || fuzzStatus=$?

if (( threadStatus != 0 )); then
    cat "$threadLog"
fi
threadTests=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$threadLog" | awk '{ n += $1 } END { print n + 0 }')

echo "robustness: fuzzing $([[ $fuzzStatus == 0 ]] && echo passed || echo FAILED)"
echo "robustness: thread tests under ThreadSanitizer $([[ $threadStatus == 0 ]] && echo "passed (${threadTests:-0} tests)" || echo FAILED)"
rm -f "$threadLog"
(( fuzzStatus == 0 && threadStatus == 0 ))
