#!/usr/bin/env bash
# Robustness checks that need builds of their own: every fuzz target for a
# bounded time from its corpus (clang, libFuzzer, ASan + UBSan), and the
# string layer's thread test under ThreadSanitizer. The allocation-failure,
# exception and not-a-terminal tests are part of the normal test suite.
#
#   FUZZ_SECONDS   seconds per fuzz target (default 60)
#   FUZZ_PARALLEL  fuzz targets run at once (default 3)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export FUZZ_SECONDS=${FUZZ_SECONDS:-60}
export FUZZ_PARALLEL=${FUZZ_PARALLEL:-3}

fuzzStatus=0
"$root/fuzz/run-all.sh" || fuzzStatus=$?

threadLog=$(mktemp -t torvane-threads.XXXXXX)
threadStatus=0
"$root/tests/threads/run.sh" >"$threadLog" 2>&1 || threadStatus=$?
if (( threadStatus != 0 )); then
    cat "$threadLog"
fi
threadTests=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$threadLog")

echo "robustness: fuzzing $([[ $fuzzStatus == 0 ]] && echo passed || echo FAILED)"
echo "robustness: thread test under ThreadSanitizer $([[ $threadStatus == 0 ]] && echo "passed (${threadTests:-0} tests)" || echo FAILED)"
rm -f "$threadLog"
(( fuzzStatus == 0 && threadStatus == 0 ))
