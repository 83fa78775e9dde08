#!/usr/bin/env bash
# Builds the thread tests (the string layer's, the filter's search) with
# ThreadSanitizer and runs them.
# Fails on a failed check and on any data race ThreadSanitizer reports.
#   THREADS_BUILD_DIR  build folder (default build/threads)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
buildDir=${THREADS_BUILD_DIR:-$root/build/threads}
compiler=${CXX:-$(command -v clang++ || command -v g++)}

mkdir -p "$buildDir"
cmake -S "$root/tests/threads" -B "$buildDir" -DCMAKE_CXX_COMPILER="$compiler" >"$buildDir/configure.log" 2>&1 \
    || { cat "$buildDir/configure.log" >&2; exit 1; }
cmake --build "$buildDir" -j "$(nproc)" >"$buildDir/build.log" 2>&1 || { tail -n 60 "$buildDir/build.log" >&2; exit 1; }

for test in TorvaneThreadTests TorvaneFilterThreadTests; do
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" "$buildDir/$test"
done
